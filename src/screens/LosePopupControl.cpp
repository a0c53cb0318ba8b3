// The Challenge lose popup: the level's quests, retry the same level, share, leaderboards and home.
#include "screens/LosePopupControl.h"

#include <array>

#include "board/GameplayControl.h"
#include "engine/Animator.h"
#include "engine/Device.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "screens/PanelQuitLevelMap.h"
#include "screens/ScreenServices.h"
#include "screens/WinPopupControl.h"
#include "services/AudioManager.h"

namespace game {

void LosePopupControl::OnEnable() {
    RegisterHandler("EndAnimationIn", [this] { EndAnimationIn(); });
    RegisterHandler("EndAnimationOut", [this] { EndAnimationOut(); });
    if (GameplayControl* gc = GameplayControl::instance; gc && TxtLevelNumber)
        TxtLevelNumber->text = std::to_string(gc->Level);
    ScreenServices::PlaySound("GameOverAndWinIn");
}

void LosePopupControl::EndAnimationIn() {
    ScreenServices::PlaySound("GameOverAndWinOut");
}

void LosePopupControl::bPlayClick() {
    if (GameplayControl* gc = GameplayControl::instance) gc->ResetGridBoard();
    if (AudioManager::instance && AudioManager::instance->AS_SOUND) AudioManager::instance->AS_SOUND->Stop();
    ScreenServices::PlaySound("Tap");
    if (AnimatorPanel && AnimatorPanel->HasState("PanelChallengerOut") && AnimatorPanel->isActiveAndEnabled())
        AnimatorPanel->Play("PanelChallengerOut");
    else
        EndAnimationOut();
}

void LosePopupControl::EndAnimationOut() {
    gameObject()->SetActive(false);
    if (GameplayControl* gc = GameplayControl::instance) gc->ShowTipsThenStart();
}

void LosePopupControl::ButtonShare() {
    ScreenServices::SetIsPauseSystem();
    ScreenServices::PlaySound("Tap");
    if (eng::IDevice* d = world().device()) {
        const ScreenLinks& links = ScreenServices::Links();
        d->Share(links.menuShareText, links.menuShareTitle, d->ApplicationId());
    }
}

void LosePopupControl::ButtonRate() {
    ScreenServices::SetIsPauseSystem();
    ScreenServices::PlaySound("Tap");
    ScreenServices::OnShowLeaderBoard();
}

void LosePopupControl::ButtonHome() {
    ScreenServices::PlaySound("Tap");
    PanelQuitLevelMap::Open(world());
}

eng::GameObject* LosePopupControl::*LosePopupControl::GoalRow(QuestKind kind) {
    using P = LosePopupControl;
    // In QuestKind order.
    static constexpr std::array<eng::GameObject* P::*, kQuestKindCount> rows{
        &P::QuestDog,       &P::QuestBlock,     &P::QuestIronBox,   &P::QuestIce,       &P::QuestGosh,
        &P::QuestBoomSp1,   &P::QuestBoomSp2,   &P::QuestScore,     &P::QuestBubbleBig, &P::QuestCakeCream,
        &P::QuestRocket,    &P::QuestWaterMelon, &P::QuestChainIron, &P::QuestBrick,    &P::QuestBalloon,
        &P::QuestBoxRed,    &P::QuestBoxYellow, &P::QuestBoxBlue};
    return rows[static_cast<std::size_t>(kind)];
}

std::vector<eng::GameObject*> LosePopupControl::GoalRows() const {
    std::vector<eng::GameObject*> rows;
    for (const QuestKindInfo& q : QuestKinds()) rows.push_back(this->*GoalRow(q.kind));
    return rows;
}

void LosePopupControl::InitInfoGoal(const std::vector<int>& targets) {
    WinPopupControl::ShowGoalRows(GoalRows(), targets, QuestScore, TxtQuestScore);
}

void LosePopupControl::InitInfoGoal(int questDog, int questBlock, int questIronBox, int questIce,
                                    int questGosh, int questBoomSp1, int questBoomSp2, int questScore,
                                    int questBubbleBig, int questCakeCream, int questRocket,
                                    int questWaterMelon, int questChainIron, int questBrick, int questBalloon,
                                    int questBoxRed, int questBoxYellow, int questBoxBlue) {
    InitInfoGoal(std::vector<int>{questDog, questBlock, questIronBox, questIce, questGosh, questBoomSp1,
                                  questBoomSp2, questScore, questBubbleBig, questCakeCream, questRocket,
                                  questWaterMelon, questChainIron, questBrick, questBalloon, questBoxRed,
                                  questBoxYellow, questBoxBlue});
}

}  // namespace game
