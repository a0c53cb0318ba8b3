// The play scene's top bar: score or level, moves or seconds, quest counters, and the pause menu's buttons.
#pragma once
#include "engine/Component.h"
#include "play/QuestKinds.h"

namespace eng {
class Animator;
class Text;
}  // namespace eng

namespace game {

class UITopControl : public eng::Component {
  public:
    static UITopControl* instance;

    /// States of the pause menu's animator, and of the bar's own one.
    static constexpr const char* kShowPause = "TopShowPause";
    static constexpr const char* kHidePause = "TopHidePause";
    static constexpr const char* kPanelPauseIn = "PanelPauseIn";
    static constexpr const char* kTopAppear = "TopAppear2";

    /// The pause menu's animator.
    eng::Animator* Animator = nullptr;
    /// The bar's own animator (taken from the bar when it wakes).
    eng::Animator* Ani = nullptr;
    /// The pause menu is open.
    bool IsPause = false;

    /// The halves of the bar for each mode; the play controller shows the current mode's pair.
    eng::GameObject* ModeClassicLeft = nullptr;
    eng::GameObject* ModeClassicRight = nullptr;
    eng::GameObject* ModeChallengerLeft = nullptr;
    eng::GameObject* ModeChallengerRight = nullptr;

    eng::Text* TxtLevel = nullptr;
    eng::Text* TxtLevelOutLine = nullptr;
    /// Seconds-left and moves-left indicators (each with its own animator); hidden when the bar wakes.
    eng::GameObject* InfoTime = nullptr;
    eng::Text* TxtTime = nullptr;
    eng::GameObject* InfoMove = nullptr;
    eng::Text* TxtMove = nullptr;
    eng::Text* TxtScore = nullptr;
    eng::Text* TxtScoreOutLine = nullptr;
    eng::Text* TxtHighScore = nullptr;
    eng::Text* TxtHighScoreOutLine = nullptr;
    /// The sound button; its second child is the sound-off icon.
    eng::GameObject* BtnAudio = nullptr;
    /// The vibration switch of the pause menu (only where the device can buzz); null elsewhere.
    eng::GameObject* BtnVibrate = nullptr;
    /// The part of the pause menu that is shown while it is open (its buttons).
    eng::GameObject* PausePanel = nullptr;

    /// Quest counters, one per quest kind (remaining counts, written by the quest refresh).
    eng::Text* TxtQuestDog = nullptr;
    eng::Text* TxtQuestBlock = nullptr;
    eng::Text* TxtQuestIronBox = nullptr;
    eng::Text* TxtQuestGosh = nullptr;
    eng::Text* TxtQuestIceNormal = nullptr;
    eng::Text* TxtQuestScore = nullptr;
    eng::Text* TxtQuestBoomSp1 = nullptr;
    eng::Text* TxtQuestBoomSp2 = nullptr;
    eng::Text* TxtQuestBubbleBig = nullptr;
    eng::Text* TxtQuestCakeCream = nullptr;
    eng::Text* TxtQuestRocket = nullptr;
    eng::Text* TxtQuestWaterMelon = nullptr;
    eng::Text* TxtQuestChainIron = nullptr;
    eng::Text* TxtQuestBrick = nullptr;
    eng::Text* TxtQuestBalloon = nullptr;
    eng::Text* TxtQuestBoxRed = nullptr;
    eng::Text* TxtQuestBoxYellow = nullptr;
    eng::Text* TxtQuestBoxBlue = nullptr;

    /// Becomes instance, takes its own animator, hides both indicators.
    void Awake() override;
    /// The sound-off icon follows the saved switch.
    void Start() override;
    /// While the pause menu (or the quit question asked from it) is open the game's time stands still
    /// (the clock, spawns, countdowns).
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// The pause menu is open: flagged and (where the scene has one) its panel of buttons on show.
    bool PauseMenuOpen() const;

    void ShowPauseMenu();
    void ButtonContinue();
    void ButtonRestart();
    void ButtonHome();
    void ButtonAudio();
    /// Turns vibration on or off (kept in the storage beside the sound switch).
    void ButtonVibrate();

    /// Refreshes the eighteen quest texts, then lets the play controller test for the win. Defined with
    /// the quest subsystem.
    void UpdateQuestController();
    /// The bar's text field of a quest kind (TxtQuest<barText>).
    static eng::Text* UITopControl::*QuestText(QuestKind kind);

    /// Writes the Classic score (and its outline copy).
    void SetScore(int score);

    static void ResetStatics() { instance = nullptr; }

    /// Closes the pause menu's panel at once (a new game starting).
    void ClosePauseMenuNow();

  private:
    /// Holds or gives back the game's time; only a hold of its own is ever given back.
    void HoldGameTime(bool hold);
    bool holdingTime_ = false;
    /// The quit-to-menu panel (the play controller's reference, or found by name).
    eng::GameObject* QuitPanel() const;
    bool QuitPanelShown() const;
    /// The quit question was asked from the open pause menu and is still on show.
    bool quitAskedFromPause_ = false;
};

}  // namespace game
