// The Challenge win popup: the level's quests, next level (or the updating notice), share, leaderboards,
// home.
#include "screens/WinPopupControl.h"

#include <string>

#include "engine/Animator.h"
#include "engine/Device.h"
#include "engine/Pool.h"
#include "engine/Tween.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "play/Grid.h"
#include "play/InPlay.h"
#include "screens/EndPopupKit.h"
#include "screens/ScreenServices.h"
#include "screens/TextOutline.h"
#include "services/AudioManager.h"

namespace game {
namespace {

// Runs the popup shown after a won Challenge level: its number, its goal rows and the way on to
// the next level. bNext clears the board, the tweens and the effects, then plays the closing
// state, whose end event leads to EndAnimationOut; when that state cannot play, bNext calls
// EndAnimationOut directly. That method hides the panel and hands over to GameplayControl. Goal
// rows and targets are paired by position alone, so both must keep the same quest order.
constexpr const char* kCloseState = "PanelChallengerOut";

void StopEffectsPlayer() {
    if (AudioManager::instance && AudioManager::instance->AS_SOUND) AudioManager::instance->AS_SOUND->Stop();
}

/// Every pooled effect goes back to the pool; the cells stay for the board reset.
void DespawnEffects(eng::World& w) {
    for (eng::GameObject* g : w.pool().Spawned())
        if (!g->GetComponent<Grid>()) w.pool().Despawn(g);
}

}  // namespace

WinPopupControl* WinPopupControl::Ins = nullptr;

void WinPopupControl::Awake() {
    Ins = this;
    if (PanelUpdating) PanelUpdating->SetActive(false);
    // The closing animation may sit on the card; its end event reaches this popup either way.
    RegisterHandler("EndAnimationIn", [this] { EndAnimationIn(); });
    // On the animated path this registration is what brings control to EndAnimationOut, so the
    // name must match the animation's event.
    RegisterHandler("EndAnimationOut", [this] { EndAnimationOut(); });
}

void WinPopupControl::OnDestroy() {
    // Only the current popup clears the pointer; destroying an older one after a newer has woken
    // leaves the newer in place.
    if (Ins == this) Ins = nullptr;
}

void WinPopupControl::OnEnable() {
    // The level has already moved on to the next one.
    if (TxtLevelNumber) SetLabelText(TxtLevelNumber, std::to_string(InPlay::Level() - 1));
    ScreenServices::PlaySound("GameOverAndWinIn");
}

void WinPopupControl::EndAnimationIn() {
    ScreenServices::PlaySound("GameOverAndWinOut");
}

void WinPopupControl::bNext() {
    StopEffectsPlayer();
    ScreenServices::PlaySound("Tap");
    if (InPlay::Active() && InPlay::Level() >= static_cast<int>(InPlay::Levels().size())) {
        // Every level has been won: there is no next one yet.
        if (PanelUpdating) PanelUpdating->SetActive(true);
        return;
    }
    InPlay::ResetBoard();
    world().tweens().KillAll();
    DespawnEffects(world());
    if (AnimatorPanel && AnimatorPanel->HasState(kCloseState) && AnimatorPanel->isActiveAndEnabled())
        AnimatorPanel->Play(kCloseState);
    else
        EndAnimationOut();
}

void WinPopupControl::EndAnimationOut() {
    // The popup stands on the victory panel; both go so the next win finds them ready to show.
    if (eng::GameObject* panel = InPlay::VictoryPanel())
        panel->SetActive(false);
    else
        gameObject()->SetActive(false);
    InPlay::ShowTipsThenStart();
}

void WinPopupControl::ButtonClosePanelUpdating() {
    ScreenServices::PlaySound("Tap");
    if (PanelUpdating) PanelUpdating->SetActive(false);
}

void WinPopupControl::ButtonShare() {
    const ScreenLinks& links = ScreenServices::Links();
    EndPopup::Share(world(), links.winShareText, links.winShareTitle);
}

void WinPopupControl::ButtonRate() {
    EndPopup::Leaderboards();
}

void WinPopupControl::ButtonHome() {
    EndPopup::Home(world());
}

void WinPopupControl::InitInfoGoal(const std::vector<int>& targets) {
    EndPopup::ShowGoalRows(EndPopup::GoalRows(*this), targets, QuestScore, TxtQuestScore);
}

void WinPopupControl::InitInfoGoal(int questDog, int questBlock, int questIronBox, int questIce,
                                   int questGosh, int questBoomSp1, int questBoomSp2, int questScore,
                                   int questBubbleBig, int questCakeCream, int questRocket,
                                   int questWaterMelon, int questChainIron, int questBrick, int questBalloon,
                                   int questBoxRed, int questBoxYellow, int questBoxBlue) {
    InitInfoGoal(EndPopup::Targets(questDog, questBlock, questIronBox, questIce, questGosh, questBoomSp1,
                                   questBoomSp2, questScore, questBubbleBig, questCakeCream, questRocket,
                                   questWaterMelon, questChainIron, questBrick, questBalloon, questBoxRed,
                                   questBoxYellow, questBoxBlue));
}

}  // namespace game
