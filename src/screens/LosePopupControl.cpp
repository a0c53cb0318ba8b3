// The Challenge lose popup: the level's quests, retry the same level, share, leaderboards and home.
#include "screens/LosePopupControl.h"

#include <algorithm>
#include <string>

#include "data/Lang.h"
#include "data/Words.h"
#include "engine/Animator.h"
#include "engine/Device.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "play/InPlay.h"
#include "screens/EndPopupKit.h"
#include "screens/ScreenServices.h"
#include "screens/TextOutline.h"
#include "services/AudioManager.h"

namespace game {

// Presents a lost Challenge level and leads back into the same one. The reason and the goal rows
// are set through the Init methods, and enabling the popup turns Reason into the heading, so the
// reason has to be set before activation. Retry resets the board at once, but play resumes only in
// EndAnimationOut, reached through the closing animation's event or by a direct call. Handlers for
// both animation ends are registered on each enable.
void LosePopupControl::OnEnable() {
    RegisterHandler("EndAnimationIn", [this] { EndAnimationIn(); });
    RegisterHandler("EndAnimationOut", [this] { EndAnimationOut(); });
    if (TxtLevelNumber) SetLabelText(TxtLevelNumber, std::to_string(InPlay::Level()));
    if (TxtReason) {
        eng::IDevice* d = world().device();
        SetLabelText(TxtReason, Word(DeviceLang(d ? d->Language() : std::string()), ReasonWord(Reason)));
    }
    ScreenServices::PlaySound("GameOverAndWinIn");
}

// The switch has no default, so a compiler can warn when a new reason lacks a word. The return
// after it covers values outside the enum.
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
    return "NoSpaceLeft";
}

void LosePopupControl::EndAnimationIn() {
    ScreenServices::PlaySound("GameOverAndWinOut");
}

// The board is reset while the popup is still up, so the closing animation uncovers a fresh board.
void LosePopupControl::bPlayClick() {
    InPlay::ResetBoard();
    if (AudioManager::instance && AudioManager::instance->AS_SOUND) AudioManager::instance->AS_SOUND->Stop();
    ScreenServices::PlaySound("Tap");
    // An animator that lacks the state or is not active would not deliver the end event, and the
    // popup would stay open. In that case the end step is called directly.
    if (AnimatorPanel && AnimatorPanel->HasState("PanelChallengerOut") && AnimatorPanel->isActiveAndEnabled())
        AnimatorPanel->Play("PanelChallengerOut");
    else
        EndAnimationOut();
}

// Common end of both retry paths: the popup is hidden first, then the tips lead into the start.
void LosePopupControl::EndAnimationOut() {
    gameObject()->SetActive(false);
    InPlay::ShowTipsThenStart();
}

void LosePopupControl::ButtonShare() {
    const ScreenLinks& links = ScreenServices::Links();
    EndPopup::Share(world(), links.menuShareText, links.menuShareTitle);
}

void LosePopupControl::ButtonRate() {
    EndPopup::Leaderboards();
}

void LosePopupControl::ButtonHome() {
    EndPopup::Home(world());
}

// ShowGoalRows sets up the rows first; the loop then replaces the plain targets with progress, so
// the order matters.
void LosePopupControl::InitInfoGoal(const std::vector<int>& targets) {
    const std::vector<eng::GameObject*> rows = EndPopup::GoalRows(*this);
    EndPopup::ShowGoalRows(rows, targets, QuestScore, TxtQuestScore);
    const std::vector<int> got = InPlay::QuestCounters();
    // The index pairs row, target and counter, and the shortest of the three lists ends the loop.
    // A short target list is therefore allowed.
    for (size_t i = 0; i < rows.size() && i < targets.size() && i < got.size(); ++i) {
        if (!rows[i] || targets[i] < 1) continue;
        // What the quest got to, against what was asked.
        const std::string shown =
            std::to_string(std::min(got[i], targets[i])) + "/" + std::to_string(targets[i]);
        // The score row has its own label field. Other rows are searched for a "TxtProgress"
        // child, and a row without one is left as ShowGoalRows made it.
        if (rows[i] == QuestScore) {
            SetLabelText(TxtQuestScore, shown);
        } else if (eng::GameObject* p = rows[i]->Find("TxtProgress")) {
            SetLabelText(p->GetComponent<eng::Text>(), shown);
        }
    }
}

// All eighteen arguments are ints, so the compiler cannot catch a swapped pair. Their order here
// must match the order Targets takes.
void LosePopupControl::InitInfoGoal(int questDog, int questBlock, int questIronBox, int questIce,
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
