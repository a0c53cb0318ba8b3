// The top bar: the pause menu and its buttons, the sound switch, the Classic score texts and the quest
// counters.
#include "screens/UITopControl.h"

#include <array>
#include <string>

#include "data/GameManager.h"
#include "engine/Animator.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "play/InPlay.h"
#include "play/PlayServices.h"
#include "screens/ScreenServices.h"

namespace game {

// Ties the pause menu, the sound switch and the score and quest texts to the state of play. The
// menu buttons start animator states where these exist, and events of those states come back to
// the handlers registered in Awake, which show or hide PausePanel; without the states the panel is
// switched directly. Update then works out from IsPause and the panel whether time must stand
// still, so no button touches the time scale itself.
UITopControl* UITopControl::instance = nullptr;

namespace {

void Write(eng::Text* t, const std::string& s) {
    if (t) t->text = s;
}

eng::GameObject* SoundOffIcon(eng::GameObject* btnAudio) {
    // The count is tested first, so a button without a second child gives null and callers simply
    // skip the icon.
    return btnAudio && btnAudio->childCount() > 1 ? btnAudio->GetChild(1) : nullptr;
}

bool CanPlay(const eng::Animator* a, const char* state) {
    return a && a->controller && a->HasState(state);
}

}  // namespace

void UITopControl::Awake() {
    instance = this;
    Ani = gameObject()->GetComponent<eng::Animator>();
    if (InfoTime) InfoTime->SetActive(false);
    if (InfoMove) InfoMove->SetActive(false);

    // Events of the bar's states: continuing folds the menu away, a new game closes it outright.
    RegisterHandler("PausePanelIn", [this] {
        // Animator is read when the event arrives, not when the handler is registered, so this
        // follows the field's current value.
        if (CanPlay(Animator, kHidePause))
            Animator->Play(kHidePause);
        else if (PausePanel)
            PausePanel->SetActive(false);
    });
    RegisterHandler("TopAppear", [this] { ClosePauseMenuNow(); });
    // Events of the pause menu's states.
    if (Animator) {
        // These go on the menu's animator rather than on the bar, and only if the field is set
        // before Awake runs.
        Animator->RegisterHandler("PauseMenuOpen", [this] {
            if (PausePanel) PausePanel->SetActive(true);
        });
        Animator->RegisterHandler("PauseMenuClosed", [this] {
            if (PausePanel) PausePanel->SetActive(false);
        });
    }
}

void UITopControl::Start() {
    if (eng::GameObject* off = SoundOffIcon(BtnAudio)) off->SetActive(!GameManager::Record().isSoundOn);
    if (eng::GameObject* off = SoundOffIcon(BtnVibrate)) off->SetActive(!PlayServices::VibrationOn(world()));
}

void UITopControl::OnDestroy() {
    // Without this release, a bar destroyed with its menu open would leave the time scale at 0.
    HoldGameTime(false);
    // The test keeps a bar that is going away from clearing the pointer of another one that woke
    // after it.
    if (instance == this) instance = nullptr;
}

bool UITopControl::PauseMenuOpen() const {
    // The flag alone is not enough: ClosePauseMenuNow hides the panel without changing IsPause,
    // and time must run again then.
    return IsPause && (!PausePanel || PausePanel->activeSelf());
}

void UITopControl::Update() {
    // Every way the menu closes (its button, continue, a new game) ends up here. The question whether to
    // leave the level, asked from the menu, keeps the game held until it is answered.
    if (quitAskedFromPause_ && !QuitPanelShown()) quitAskedFromPause_ = false;
    HoldGameTime(PauseMenuOpen() || quitAskedFromPause_);
}

bool UITopControl::QuitPanelShown() const {
    const eng::GameObject* panel = QuitPanel();
    return panel && panel->activeInHierarchy();
}

eng::GameObject* UITopControl::QuitPanel() const {
    eng::GameObject* panel = InPlay::QuitPanel();
    return panel ? panel : world().FindObject("PanelQuitLevelMap", true);
}

void UITopControl::OnDisable() {
    HoldGameTime(false);
}

void UITopControl::HoldGameTime(bool hold) {
    if (hold == holdingTime_) return;
    holdingTime_ = hold;
    world().time.Hold(this, hold);
}

void UITopControl::ShowPauseMenu() {
    if (InPlay::InputLocked() || ScreenServices::IsShowingTutorial()) return;
    const char* state = IsPause ? kHidePause : kShowPause;
    if (CanPlay(Animator, state))
        Animator->Play(state);
    else if (PausePanel)
        PausePanel->SetActive(!IsPause);
    ScreenServices::PlaySound("Tap");
    IsPause = !IsPause;
    // From the menu the player may leave the app; the game is kept as they see it.
    if (IsPause) InPlay::SaveBoardAsItStands();
}

void UITopControl::ButtonContinue() {
    ScreenServices::PlaySound("Tap_back");
    if (CanPlay(Ani, kPanelPauseIn))
        Ani->Play(kPanelPauseIn);
    else
        CallHandler("PausePanelIn");
    // The menu is closed, so the next press of the pause button opens it again.
    IsPause = false;
}

void UITopControl::ButtonRestart() {
    InPlay::RestartUnlessLocked();
}

void UITopControl::ButtonHome() {
    ScreenServices::PlaySound("Tap");
    eng::GameObject* panel = QuitPanel();
    if (!panel) return;
    // The question stands alone: the menu's column folds away under it, and the game stays held until
    // the player answers (staying goes straight back to the game).
    if (PauseMenuOpen() || IsPause) {
        quitAskedFromPause_ = true;
        if (CanPlay(Animator, kHidePause))
            Animator->Play(kHidePause);
        else if (PausePanel)
            PausePanel->SetActive(false);
        IsPause = false;
    }
    panel->SetActive(true);
}

void UITopControl::ButtonAudio() {
    const bool wasOn = GameManager::Record().isSoundOn;
    // The icon takes the old value: shown when sound was on, which is now off.
    if (eng::GameObject* off = SoundOffIcon(BtnAudio)) off->SetActive(wasOn);
    GameManager::ChangeInMemory([wasOn](DataSaveModule& save) { save.isSoundOn = !wasOn; });
    ScreenServices::SetPlayersVolume(!wasOn ? 1.f : 0.f);
    ScreenServices::PlaySound("Common_click");
    GameManager::SaveData();
}

void UITopControl::ButtonVibrate() {
    const bool on = !PlayServices::VibrationOn(world());
    PlayServices::SetVibrationOn(world(), on);
    if (eng::GameObject* off = SoundOffIcon(BtnVibrate)) off->SetActive(!on);
    ScreenServices::PlaySound("Common_click");
    PlayServices::Vibrate(world(), PlayServices::Buzz::Drop);  // what it feels like, once turned on
}

void UITopControl::SetScore(int score) {
    Write(TxtScore, std::to_string(score));
    Write(TxtScoreOutLine, std::to_string(score));
}

// Returns a pointer to member, which the caller applies to its own bar. The table is indexed by
// the enum's value, so its order must follow QuestKind and not the header, where TxtQuestGosh
// comes before TxtQuestIceNormal. A table shorter than kQuestKindCount still compiles, its tail
// filled with null member pointers, so a new kind needs its entry here.
eng::Text* UITopControl::*UITopControl::QuestText(QuestKind kind) {
    using U = UITopControl;
    // In QuestKind order.
    static constexpr std::array<eng::Text * U::*, kQuestKindCount> texts{
        &U::TxtQuestDog,       &U::TxtQuestBlock,     &U::TxtQuestIronBox, &U::TxtQuestIceNormal,
        &U::TxtQuestGosh,      &U::TxtQuestBoomSp1,   &U::TxtQuestBoomSp2, &U::TxtQuestScore,
        &U::TxtQuestBubbleBig, &U::TxtQuestCakeCream, &U::TxtQuestRocket,  &U::TxtQuestWaterMelon,
        &U::TxtQuestChainIron, &U::TxtQuestBrick,     &U::TxtQuestBalloon, &U::TxtQuestBoxRed,
        &U::TxtQuestBoxYellow, &U::TxtQuestBoxBlue};
    return texts[static_cast<std::size_t>(kind)];
}

void UITopControl::UpdateQuestController() {
    if (!InPlay::Active()) return;
    const std::array<int, kQuestKindCount> remaining = InPlay::QuestsRemaining();
    for (const QuestKindInfo& k : QuestKinds())
        Write(this->*QuestText(k.kind), std::to_string(remaining[static_cast<std::size_t>(k.kind)]));
    InPlay::ShowWin();
}

void UITopControl::ClosePauseMenuNow() {
    if (CanPlay(Animator, "TopPauseClosed")) Animator->Play("TopPauseClosed");
    // Hides the panel at once instead of waiting for an animator event; the next Update then gives
    // time back.
    if (PausePanel) PausePanel->SetActive(false);
}

}  // namespace game
