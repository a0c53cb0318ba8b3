// The Challenge win popup: the level's quests, next level (or the updating notice), share, leaderboards,
// home.
#include "screens/WinPopupControl.h"

#include <array>
#include <string>

#include "engine/Animator.h"
#include "engine/Device.h"
#include "engine/Pool.h"
#include "engine/Tween.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "play/GameplayControl.h"
#include "play/Grid.h"
#include "screens/PanelQuitLevelMap.h"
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

// Runs on each showing, so the number is written afresh. With Level already at 8 after the win,
// the label shows 7.
void WinPopupControl::OnEnable() {
    // The level has already moved on to the next one.
    if (GameplayControl* gc = GameplayControl::instance; gc && TxtLevelNumber)
        SetLabelText(TxtLevelNumber, std::to_string(gc->Level - 1));
    ScreenServices::PlaySound("GameOverAndWinIn");
}

void WinPopupControl::EndAnimationIn() {
    ScreenServices::PlaySound("GameOverAndWinOut");
}

void WinPopupControl::bNext() {
    StopEffectsPlayer();
    ScreenServices::PlaySound("Tap");
    GameplayControl* gc = GameplayControl::instance;
    if (gc && gc->Level >= static_cast<int>(gc->ListMap.size())) {
        // Every level has been won: there is no next one yet.
        if (PanelUpdating) PanelUpdating->SetActive(true);
        // Returns before anything is reset, so the popup stays open behind the notice and its
        // other buttons still have their level.
        return;
    }
    if (gc) gc->ResetGridBoard();
    // This stops the tweens of the whole world, not just the popup's. It comes before the despawn
    // so that no tween still drives an object already back in the pool.
    world().tweens().KillAll();
    DespawnEffects(world());
    // An animator that is missing, inactive or without the closing state would never send the end
    // event, and the popup would stay open.
    if (AnimatorPanel && AnimatorPanel->HasState(kCloseState) && AnimatorPanel->isActiveAndEnabled())
        AnimatorPanel->Play(kCloseState);
    else
        EndAnimationOut();
}

void WinPopupControl::EndAnimationOut() {
    GameplayControl* gc = GameplayControl::instance;
    // The popup stands on the victory panel; both go so the next win finds them ready to show.
    if (gc && gc->PanelVictory)
        gc->PanelVictory->SetActive(false);
    else
        gameObject()->SetActive(false);
    // Comes after the hiding, so the popup is gone before the next level's tips. Without a
    // GameplayControl the popup only closes.
    if (gc) gc->ShowTipsThenStart();
}

void WinPopupControl::ButtonClosePanelUpdating() {
    ScreenServices::PlaySound("Tap");
    if (PanelUpdating) PanelUpdating->SetActive(false);
}

void WinPopupControl::ButtonShare() {
    ScreenServices::SetIsPauseSystem();
    ScreenServices::PlaySound("Tap");
    if (eng::IDevice* d = world().device()) {
        const ScreenLinks& links = ScreenServices::Links();
        d->Share(links.winShareText, links.winShareTitle, d->ApplicationId());
    }
}

void WinPopupControl::ButtonRate() {
    ScreenServices::SetIsPauseSystem();
    ScreenServices::PlaySound("Tap");
    ScreenServices::OnShowLeaderBoard();
}

void WinPopupControl::ButtonHome() {
    ScreenServices::PlaySound("Tap");
    PanelQuitLevelMap::Open(world());
}

// Returns a pointer to a member, not an object, so it needs no popup; the caller applies it with
// ->* to the popup it means.
eng::GameObject* WinPopupControl::*WinPopupControl::GoalRow(QuestKind kind) {
    using P = WinPopupControl;
    // In QuestKind order.
    static constexpr std::array<eng::GameObject * P::*, kQuestKindCount> rows{
        &P::QuestDog,     &P::QuestBlock,      &P::QuestIronBox,   &P::QuestIce,       &P::QuestGosh,
        &P::QuestBoomSp1, &P::QuestBoomSp2,    &P::QuestScore,     &P::QuestBubbleBig, &P::QuestCakeCream,
        &P::QuestRocket,  &P::QuestWaterMelon, &P::QuestChainIron, &P::QuestBrick,     &P::QuestBalloon,
        &P::QuestBoxRed,  &P::QuestBoxYellow,  &P::QuestBoxBlue};
    // The enum value is the index, so value 0 gives QuestDog and 7 gives QuestScore. A new kind
    // needs its row at the same place: a list that is too short still compiles and leaves null
    // member pointers at its end.
    return rows[static_cast<std::size_t>(kind)];
}

std::vector<eng::GameObject*> WinPopupControl::GoalRows() const {
    std::vector<eng::GameObject*> rows;
    // Rows that were never assigned go in as null, which keeps the later rows lined up with their
    // targets.
    for (const QuestKindInfo& q : QuestKinds()) rows.push_back(this->*GoalRow(q.kind));
    return rows;
}

void WinPopupControl::ShowGoalRows(const std::vector<eng::GameObject*>& rows, const std::vector<int>& targets,
                                   const eng::GameObject* scoreRow, eng::Text* scoreText) {
    for (size_t i = 0; i < rows.size(); ++i) {
        // Targets {0, 5, 2} hide the first row, show the next two and hide the rest, because a
        // missing target counts as 0.
        const int target = i < targets.size() ? targets[i] : 0;
        if (!rows[i]) continue;
        rows[i]->SetActive(target >= 1);
        // The score row is recognised by its pointer. Null rows were skipped above, so a null
        // scoreRow matches nothing and no text is written.
        if (rows[i] == scoreRow && target >= 1) SetLabelText(scoreText, std::to_string(target));
    }
}

void WinPopupControl::InitInfoGoal(const std::vector<int>& targets) {
    ShowGoalRows(GoalRows(), targets, QuestScore, TxtQuestScore);
}

void WinPopupControl::InitInfoGoal(int questDog, int questBlock, int questIronBox, int questIce,
                                   int questGosh, int questBoomSp1, int questBoomSp2, int questScore,
                                   int questBubbleBig, int questCakeCream, int questRocket,
                                   int questWaterMelon, int questChainIron, int questBrick, int questBalloon,
                                   int questBoxRed, int questBoxYellow, int questBoxBlue) {
    // All the arguments are plain ints, so the compiler cannot notice two swapped ones; the order
    // here must stay that of GoalRows.
    InitInfoGoal(std::vector<int>{questDog, questBlock, questIronBox, questIce, questGosh, questBoomSp1,
                                  questBoomSp2, questScore, questBubbleBig, questCakeCream, questRocket,
                                  questWaterMelon, questChainIron, questBrick, questBalloon, questBoxRed,
                                  questBoxYellow, questBoxBlue});
}

}  // namespace game
