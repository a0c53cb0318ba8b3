// Sound playing with the saved sound switch, the one-manager rule and the start volumes.
#include "services/AudioManager.h"

#include "data/GameManager.h"
#include "engine/World.h"

namespace game {

// Plays the game's effects and music through two separate players, reading the saved sound switch
// each time a volume is set. The first live manager claims the shared pointer in Awake and
// outlasts scene loads, Start then sets both players' volumes and may begin the music, and later
// calls go through that pointer until OnDestroy clears it.
AudioManager* AudioManager::instance = nullptr;

namespace {
// The switch overrides the requested volume: 0.5 stays 0.5 with sound on and becomes 0 with it
// off. Music already playing keeps its volume until something sets it again.
float SwitchedVolume(float volume) {
    return GameManager::Record().isSoundOn ? volume : 0.f;
}
}  // namespace

void AudioManager::Awake() {
    // A manager whose object is already marked destroyed does not count, so a new one can take
    // over before the old one's OnDestroy has run.
    if (instance && instance != this && !instance->gameObject()->IsDestroyed()) {
        // A later scene's manager: the first one keeps playing.
        gameObject()->SetActive(false);
        world().Destroy(gameObject());
        return;
    }
    instance = this;
    gameObject()->dontDestroyOnLoad = true;
}

void AudioManager::Start() {
    const float v = SwitchedVolume(1.f);
    if (AS_SOUND) AS_SOUND->SetVolume(v);
    if (AS_MUSIC) {
        AS_MUSIC->SetVolume(v);
        // An empty clip name means the scene chose no music, so nothing is started.
        if (playMusicOnStart && !AS_MUSIC->clip.empty()) AS_MUSIC->Play();
    }
}

void AudioManager::OnDestroy() {
    // A rejected duplicate also ends up here; without this test it would clear the surviving
    // manager's pointer.
    if (instance == this) instance = nullptr;
}

void AudioManager::PlaySound(const std::string& clip, float volume) {
    if (!AS_SOUND) return;
    AS_SOUND->SetVolume(SwitchedVolume(volume));
    AS_SOUND->PlayOneShot(clip);
}

void AudioManager::PlayMusic(const std::string& clip, float volume) {
    if (!AS_MUSIC) return;
    AS_MUSIC->Stop();
    AS_MUSIC->SetVolume(SwitchedVolume(volume));
    AS_MUSIC->clip = clip;
    AS_MUSIC->Play();
}

std::vector<const std::string*> AudioManager::Cues() const {
    // These point into this object's own fields, so they are valid only while the manager lives. A
    // new cue field must be added here by hand.
    return {&AC_MATCH_1,
            &AC_MATCH_2,
            &AC_MATCH_3,
            &AC_MATCH_4,
            &AC_MATCH_5,
            &AC_MATCH_6,
            &AC_TAKE_BLOCK,
            &AC_PUT_BLOCK,
            &BlockSelect,
            &PutBlock,
            &CrushBlock,
            &Tap,
            &Tap_back,
            &Common_click,
            &AC_Popup_Open_Close,
            &PopupQuest,
            &GameOverAndWinIn,
            &GameOverAndWinOut,
            &ScoreRun,
            &BestScore,
            &StartGame,
            &TimeOver,
            &WarningMove,
            &GameNoSpace,
            &QuestTheEnd,
            &PopupClear,
            &EatGoal,
            &UiStar,
            &IceDestroy,
            &Crushice,
            &BubbleBreak,
            &BoxIron,
            &BoxRandom,
            &Broken_Woodblock,
            &CrashBoxcolour,
            &splashbrick,
            &DestroyEmptyBall,
            &BigBubble_Splash,
            &Chocolate_Remove,
            &BombBooster,
            &NinjaBooster,
            &HammerBooster,
            &BoosterActive,
            &RocketCreat,
            &RocketDestroy,
            &RocketRandom,
            &Creatboom,
            &Creatbubble,
            &CreateBox_Cotton_Random,
            &Createghos,
            &Createice,
            &Createironbox,
            &Ice_spread,
            &BigBubble_Appear,
            &Chocolate_Create,
            &creatbrick,
            &CreatBoxcolour,
            &LifeFill};
}

}  // namespace game
