// The one place that plays sound: an effects player, a music player and the game's named sound cues.
#pragma once
#include <string>
#include <vector>

#include "engine/AudioSource.h"
#include "engine/Component.h"

namespace game {

/// Every cue is played as `AudioManager::instance->PlaySound(AudioManager::instance->Tap)`. Each cue
/// field holds the name of its clip (by default the cue's own name; the clips are made from
/// assets/sounds/cues.json). The saved sound switch (GameManager::Record().isSoundOn) is honoured on
/// every play: with sound off a cue still starts, at volume 0.
class AudioManager : public eng::Component {
  public:
    static AudioManager* instance;

    /// Effects player: cues start on it as one-shots, so several can sound at once.
    eng::AudioSource* AS_SOUND = nullptr;
    /// Music player: one clip at a time.
    eng::AudioSource* AS_MUSIC = nullptr;
    /// Whether the music player's clip starts when the manager starts (a scene setting).
    bool playMusicOnStart = true;

    // Line clears and pieces
    std::string AC_MATCH_1 = "AC_MATCH_1";
    std::string AC_MATCH_2 = "AC_MATCH_2";
    std::string AC_MATCH_3 = "AC_MATCH_3";
    std::string AC_MATCH_4 = "AC_MATCH_4";
    std::string AC_MATCH_5 = "AC_MATCH_5";
    std::string AC_MATCH_6 = "AC_MATCH_6";
    std::string AC_TAKE_BLOCK = "AC_TAKE_BLOCK";
    std::string AC_PUT_BLOCK = "AC_PUT_BLOCK";
    std::string BlockSelect = "BlockSelect";
    std::string PutBlock = "PutBlock";
    std::string CrushBlock = "CrushBlock";
    // Buttons and popups
    std::string Tap = "Tap";
    std::string Tap_back = "Tap_back";
    std::string Common_click = "Common_click";
    std::string AC_Popup_Open_Close = "AC_Popup_Open_Close";
    std::string PopupQuest = "PopupQuest";
    std::string GameOverAndWinIn = "GameOverAndWinIn";
    std::string GameOverAndWinOut = "GameOverAndWinOut";
    std::string ScoreRun = "ScoreRun";
    std::string BestScore = "BestScore";
    // Game flow
    std::string StartGame = "StartGame";
    std::string TimeOver = "TimeOver";
    std::string WarningMove = "WarningMove";
    std::string GameNoSpace = "GameNoSpace";
    std::string QuestTheEnd = "QuestTheEnd";
    std::string PopupClear = "PopupClear";
    std::string EatGoal = "EatGoal";
    std::string UiStar = "UiStar";
    // Items breaking
    std::string IceDestroy = "IceDestroy";
    std::string Crushice = "Crushice";
    std::string BubbleBreak = "BubbleBreak";
    std::string BoxIron = "BoxIron";
    std::string BoxRandom = "BoxRandom";
    std::string Broken_Woodblock = "Broken_Woodblock";
    std::string CrashBoxcolour = "CrashBoxcolour";
    std::string splashbrick = "splashbrick";
    std::string DestroyEmptyBall = "DestroyEmptyBall";
    std::string BigBubble_Splash = "BigBubble_Splash";
    std::string Chocolate_Remove = "Chocolate_Remove";
    // Boosters, bombs and rockets
    std::string BombBooster = "BombBooster";
    std::string NinjaBooster = "NinjaBooster";
    std::string HammerBooster = "HammerBooster";
    std::string BoosterActive = "BoosterActive";
    std::string RocketCreat = "RocketCreat";
    std::string RocketDestroy = "RocketDestroy";
    std::string RocketRandom = "RocketRandom";
    // Items appearing
    std::string Creatboom = "Creatboom";
    std::string Creatbubble = "Creatbubble";
    std::string CreateBox_Cotton_Random = "CreateBox_Cotton_Random";
    std::string Createghos = "Createghos";
    std::string Createice = "Createice";
    std::string Createironbox = "Createironbox";
    std::string Ice_spread = "Ice_spread";
    std::string BigBubble_Appear = "BigBubble_Appear";
    std::string Chocolate_Create = "Chocolate_Create";
    std::string creatbrick = "creatbrick";
    std::string CreatBoxcolour = "CreatBoxcolour";
    std::string LifeFill = "LifeFill";

    /// Sets the effects player's volume (0 with sound off), then starts `clip` on it as a one-shot. The
    /// volume is the player's own, so it stays until the next cue sets it again.
    void PlaySound(const std::string& clip, float volume = 1.f);
    /// Stops the music player, sets its volume (0 with sound off), puts `clip` on it and starts it.
    void PlayMusic(const std::string& clip, float volume = 1.f);

    /// Every cue field, in the order of the cue table (for checks and the driver).
    std::vector<const std::string*> Cues() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static void ResetStatics() { instance = nullptr; }
};

}  // namespace game
