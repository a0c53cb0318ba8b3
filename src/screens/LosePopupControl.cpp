// The Challenge lose popup: the level's quests, retry the same level, share, leaderboards and home.
#include "screens/LosePopupControl.h"

#include <algorithm>
#include <array>

#include "data/Lang.h"
#include "data/Words.h"
#include "engine/Animator.h"
#include "engine/Device.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "play/GameplayControl.h"
#include "screens/PanelQuitLevelMap.h"
#include "screens/ScreenServices.h"
#include "screens/TextOutline.h"
#include "screens/WinPopupControl.h"
#include "services/AudioManager.h"

namespace game {

// Shows why a Challenge level was lost and leads back into the same level. Reason has to be set
// before the popup is enabled, because OnEnable writes the heading from it once. A retry starts in
// bPlayClick, which resets the board, and finishes in EndAnimationOut, reached through the closing
// animation's event or by a direct call. InitInfoGoal fills the quest rows separately, matching
// targets, rows and live counters by index, so all three must keep QuestKind order.
void LosePopupControl::OnEnable() {
    RegisterHandler("EndAnimationIn", [this] { EndAnimationIn(); });
    RegisterHandler("EndAnimationOut", [this] { EndAnimationOut(); });
    if (GameplayControl* gc = GameplayControl::instance; gc && TxtLevelNumber)
        SetLabelText(TxtLevelNumber, std::to_string(gc->Level));
    if (TxtReason) {
        eng::IDevice* d = world().device();
        SetLabelText(TxtReason, Word(DeviceLang(d ? d->Language() : std::string()), ReasonWord(Reason)));
    }
    ScreenServices::PlaySound("GameOverAndWinIn");
}

const char* LosePopupControl::ReasonWord(LoseReason reason) {
    switch (reason) {
        case LoseReason::NoSpace:
            return "NoSpaceLeft";
        case LoseReason::OutOfMoves:
            return "OutOfMoves";
        case LoseReason::OutOfTime:
            return "OutOfTime";
        case LoseReason::TimeBlock:
            return "TimeBlockRanOut";
    }
    // Reached only by a value outside the four enumerators, which then reads as a lack of space.
    return "NoSpaceLeft";
}

void LosePopupControl::EndAnimationIn() {
    ScreenServices::PlaySound("GameOverAndWinOut");
}

void LosePopupControl::bPlayClick() {
    if (GameplayControl* gc = GameplayControl::instance) gc->ResetGridBoard();
    // Stopped before the tap sound is requested; in the reverse order the stop could cut that
    // sound off.
    if (AudioManager::instance && AudioManager::instance->AS_SOUND) AudioManager::instance->AS_SOUND->Stop();
    ScreenServices::PlaySound("Tap");
    // The closing state's end event is what calls EndAnimationOut. If the animator is missing,
    // inactive or lacks that state, no event would come and the popup would stay open, so the else
    // branch calls it directly.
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

// Gives a pointer to member rather than a row, so one static table serves every popup instance;
// GoalRows applies it to its own object with this->*.
eng::GameObject* LosePopupControl::*LosePopupControl::GoalRow(QuestKind kind) {
    using P = LosePopupControl;
    // In QuestKind order.
    static constexpr std::array<eng::GameObject * P::*, kQuestKindCount> rows{
        &P::QuestDog,     &P::QuestBlock,      &P::QuestIronBox,   &P::QuestIce,       &P::QuestGosh,
        &P::QuestBoomSp1, &P::QuestBoomSp2,    &P::QuestScore,     &P::QuestBubbleBig, &P::QuestCakeCream,
        &P::QuestRocket,  &P::QuestWaterMelon, &P::QuestChainIron, &P::QuestBrick,     &P::QuestBalloon,
        &P::QuestBoxRed,  &P::QuestBoxYellow,  &P::QuestBoxBlue};
    // The enum value is the index, so kind must be below kQuestKindCount. A new kind needs its
    // entry at the matching position; an entry left off the end would compile as a null member
    // pointer.
    return rows[static_cast<std::size_t>(kind)];
}

std::vector<eng::GameObject*> LosePopupControl::GoalRows() const {
    std::vector<eng::GameObject*> rows;
    // Unwired rows stay in the list as null, since dropping one would shift every later row
    // against its target.
    for (const QuestKindInfo& q : QuestKinds()) rows.push_back(this->*GoalRow(q.kind));
    return rows;
}

void LosePopupControl::InitInfoGoal(const std::vector<int>& targets) {
    // Runs before the progress texts because it is handed the same score label; the "got/asked"
    // text written below has to come last. Without a GameplayControl there are no counters, and
    // the rows stay as this call leaves them.
    WinPopupControl::ShowGoalRows(GoalRows(), targets, QuestScore, TxtQuestScore);
    const GameplayControl* gc = GameplayControl::instance;
    if (!gc) return;
    const std::vector<eng::GameObject*> rows = GoalRows();
    for (size_t i = 0; i < rows.size() && i < targets.size(); ++i) {
        if (!rows[i] || targets[i] < 1) continue;
        // What the quest got to, against what was asked.
        const int got = gc->*QuestKinds()[i].counter;
        // Progress is capped at the target: 18 of 24 shows "18/24", while 30 of 24 shows "24/24".
        const std::string shown =
            std::to_string(std::min(got, targets[i])) + "/" + std::to_string(targets[i]);
        // The score row has its own wired label; the others are searched for a "TxtProgress"
        // child, and a row without one gets no progress text.
        if (rows[i] == QuestScore) {
            SetLabelText(TxtQuestScore, shown);
        } else if (eng::GameObject* p = rows[i]->Find("TxtProgress")) {
            SetLabelText(p->GetComponent<eng::Text>(), shown);
        }
    }
}

void LosePopupControl::InitInfoGoal(int questDog, int questBlock, int questIronBox, int questIce,
                                    int questGosh, int questBoomSp1, int questBoomSp2, int questScore,
                                    int questBubbleBig, int questCakeCream, int questRocket,
                                    int questWaterMelon, int questChainIron, int questBrick, int questBalloon,
                                    int questBoxRed, int questBoxYellow, int questBoxBlue) {
    // The order must match QuestKind: questScore, for example, has to land at index 7. All
    // arguments are plain ints, so the compiler would not notice two swapped ones.
    InitInfoGoal(std::vector<int>{questDog, questBlock, questIronBox, questIce, questGosh, questBoomSp1,
                                  questBoomSp2, questScore, questBubbleBig, questCakeCream, questRocket,
                                  questWaterMelon, questChainIron, questBrick, questBalloon, questBoxRed,
                                  questBoxYellow, questBoxBlue});
}

}  // namespace game
