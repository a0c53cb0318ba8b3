// The top bar: the pause menu and its buttons, the sound switch, the Classic score texts and the quest
// counters.
#include "screens/UITopControl.h"

#include <array>
#include <string>

#include "board/GameplayControl.h"
#include "data/GameManager.h"
#include "engine/Animator.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "screens/ScreenServices.h"

namespace game {

UITopControl* UITopControl::instance = nullptr;

namespace {

void Write(eng::Text* t, const std::string& s) {
    if (t) t->text = s;
}

eng::GameObject* SoundOffIcon(eng::GameObject* btnAudio) {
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
        if (CanPlay(Animator, kHidePause))
            Animator->Play(kHidePause);
        else if (PausePanel)
            PausePanel->SetActive(false);
    });
    RegisterHandler("TopAppear", [this] { ClosePauseMenuNow(); });
    // Events of the pause menu's states.
    if (Animator) {
        Animator->RegisterHandler("PauseMenuOpen", [this] {
            if (PausePanel) PausePanel->SetActive(true);
        });
        Animator->RegisterHandler("PauseMenuClosed", [this] {
            if (PausePanel) PausePanel->SetActive(false);
        });
    }
}

void UITopControl::Start() {
    if (eng::GameObject* off = SoundOffIcon(BtnAudio)) off->SetActive(!GameManager::dataSave.isSoundOn);
}

void UITopControl::OnDestroy() {
    HoldGameTime(false);
    if (instance == this) instance = nullptr;
}

bool UITopControl::PauseMenuOpen() const {
    return IsPause && (!PausePanel || PausePanel->activeSelf());
}

void UITopControl::Update() {
    // Every way the menu closes (its button, continue, a piece picked up, a new game) ends up here.
    HoldGameTime(PauseMenuOpen());
}

void UITopControl::OnDisable() {
    HoldGameTime(false);
}

void UITopControl::HoldGameTime(bool hold) {
    if (hold == holdingTime_) return;
    holdingTime_ = hold;
    world().time.timeScale = hold ? 0.f : 1.f;
}

void UITopControl::ShowPauseMenu() {
    const GameplayControl* gc = GameplayControl::instance;
    if ((gc && gc->IsFailed) || ScreenServices::IsShowingTutorial()) return;
    const char* state = IsPause ? kHidePause : kShowPause;
    if (CanPlay(Animator, state))
        Animator->Play(state);
    else if (PausePanel)
        PausePanel->SetActive(!IsPause);
    ScreenServices::PlaySound("Tap");
    IsPause = !IsPause;
}

void UITopControl::ButtonContinue() {
    ScreenServices::PlaySound("Tap_back");
    if (CanPlay(Ani, kPanelPauseIn))
        Ani->Play(kPanelPauseIn);
    else
        CallHandler("PausePanelIn");
}

void UITopControl::ButtonRestart() {
    GameplayControl* gc = GameplayControl::instance;
    if (gc && !gc->IsFailed) gc->StartNewGame();
}

void UITopControl::ButtonHome() {
    ScreenServices::PlaySound("Tap");
    eng::GameObject* panel =
        GameplayControl::instance ? GameplayControl::instance->PanelQuitLevelMap : nullptr;
    if (!panel) panel = world().FindObject("PanelQuitLevelMap", true);
    if (panel) panel->SetActive(true);
}

void UITopControl::ButtonAudio() {
    DataSaveModule& save = GameManager::dataSave;
    // The icon takes the old value: shown when sound was on, which is now off.
    if (eng::GameObject* off = SoundOffIcon(BtnAudio)) off->SetActive(save.isSoundOn);
    save.isSoundOn = !save.isSoundOn;
    ScreenServices::SetPlayersVolume(save.isSoundOn ? 1.f : 0.f);
    ScreenServices::PlaySound("Common_click");
    GameManager::SaveData();
}

void UITopControl::SetScore(int score) {
    Write(TxtScore, std::to_string(score));
    Write(TxtScoreOutLine, std::to_string(score));
}

void UITopControl::SetHighScore(int highScore) {
    Write(TxtHighScore, std::to_string(highScore));
    Write(TxtHighScoreOutLine, std::to_string(highScore));
}

namespace {

/// One quest kind as the bar shows it: the running counter, the level's target, the text.
struct QuestText {
    int GameplayControl::*counter;
    int MapInfor::*target;
    eng::Text* UITopControl::*text;
};

}  // namespace

void UITopControl::UpdateQuestController() {
    using G = GameplayControl;
    using M = MapInfor;
    using U = UITopControl;
    static const std::array<QuestText, 18> kinds{{
        {&G::QuestDog, &M::CountQuest, &U::TxtQuestDog},
        {&G::QuestBlock, &M::CountQuestBlock, &U::TxtQuestBlock},
        {&G::QuestIronBox, &M::CountQuestIronBox, &U::TxtQuestIronBox},
        {&G::QuestIce, &M::CountQuestIce, &U::TxtQuestIceNormal},
        {&G::QuestGosh, &M::CountQuestGosh, &U::TxtQuestGosh},
        {&G::QuestScore, &M::CountQuestScore, &U::TxtQuestScore},
        {&G::QuestBoomSp1, &M::CountQuestBoomSp1, &U::TxtQuestBoomSp1},
        {&G::QuestBoomSp2, &M::CountQuestBoomSp2, &U::TxtQuestBoomSp2},
        {&G::QuestBubbleBig, &M::CountQuestBubbleBig, &U::TxtQuestBubbleBig},
        {&G::QuestCakeCream, &M::CountQuestCakeCream, &U::TxtQuestCakeCream},
        {&G::QuestRocket, &M::CountQuestRocket, &U::TxtQuestRocket},
        {&G::QuestWaterMelon, &M::CountQuestWaterMelon, &U::TxtQuestWaterMelon},
        {&G::QuestChainIron, &M::CountQuestChainIron, &U::TxtQuestChainIron},
        {&G::QuestBrick, &M::CountQuestBrick, &U::TxtQuestBrick},
        {&G::QuestBalloon, &M::CountQuestBalloon, &U::TxtQuestBalloon},
        {&G::QuestBoxRed, &M::CountQuestBoxRed, &U::TxtQuestBoxRed},
        {&G::QuestBoxYellow, &M::CountQuestBoxYellow, &U::TxtQuestBoxYellow},
        {&G::QuestBoxBlue, &M::CountQuestBoxBlue, &U::TxtQuestBoxBlue},
    }};
    GameplayControl* gc = GameplayControl::instance;
    if (!gc) return;
    const MapInfor& level = gc->MapAt(gc->Level);
    for (const QuestText& k : kinds) {
        int& counter = gc->*k.counter;
        const int target = level.*k.target;
        // A credit may overshoot (a triple rocket, a floating bubble): the counter stops at the target.
        int remaining = target - counter;
        if (counter > target) {
            counter = target;
            remaining = 0;
        }
        Write(this->*k.text, std::to_string(remaining));
    }
    gc->ShowWin();
}

void UITopControl::ClosePauseMenuNow() {
    if (CanPlay(Animator, "TopPauseClosed")) Animator->Play("TopPauseClosed");
    if (PausePanel) PausePanel->SetActive(false);
}

}  // namespace game
