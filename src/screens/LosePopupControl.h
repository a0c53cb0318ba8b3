// The Challenge lose popup: why the level was lost, its quests, then retry, share, leaderboards, home.
#pragma once
#include <vector>

#include "engine/Component.h"

namespace eng {
class Animator;
class Text;
}  // namespace eng

namespace game {

/// What ended a lost level; the popup's heading says it in words.
enum class LoseReason { NoSpace, OutOfMoves, OutOfTime, TimeBlock };

class LosePopupControl : public eng::Component {
  public:
    /// The level was lost on moves or time (true) or on a board with no space (false).
    bool IsLoseTimeMove = false;
    LoseReason Reason = LoseReason::NoSpace;
    /// The heading under the ribbon ("Out of moves" ...), written when the popup opens.
    eng::Text* TxtReason = nullptr;
    /// The indicator the lose effect focuses on when IsLoseTimeMove is set.
    eng::GameObject* FocusPoss = nullptr;
    /// The popup's animator (closing state "PanelChallengerOut", whose end calls EndAnimationOut).
    eng::Animator* AnimatorPanel = nullptr;
    eng::GameObject *QuestDog = nullptr, *QuestBlock = nullptr, *QuestIronBox = nullptr, *QuestIce = nullptr,
                    *QuestGosh = nullptr, *QuestBoomSp1 = nullptr, *QuestBoomSp2 = nullptr,
                    *QuestScore = nullptr, *QuestBubbleBig = nullptr, *QuestCakeCream = nullptr,
                    *QuestRocket = nullptr, *QuestWaterMelon = nullptr, *QuestChainIron = nullptr,
                    *QuestBrick = nullptr, *QuestBalloon = nullptr, *QuestBoxRed = nullptr,
                    *QuestBoxYellow = nullptr, *QuestBoxBlue = nullptr;
    /// The score target, written when the level had a score quest.
    eng::Text* TxtQuestScore = nullptr;
    /// The number of the level the popup is about, written when it opens.
    eng::Text* TxtLevelNumber = nullptr;

    /// No tray piece fits (called before the lose sequence).
    void InitLoseNoSpace() {
        IsLoseTimeMove = false;
        Reason = LoseReason::NoSpace;
    }
    /// The moves or the seconds ran out; `focus` is the indicator the spotlight closes on.
    void InitLoseOutMove(eng::GameObject* focus) {
        FocusPoss = focus;
        IsLoseTimeMove = true;
        Reason = LoseReason::OutOfMoves;
    }
    void InitLoseOutTime(eng::GameObject* focus) {
        FocusPoss = focus;
        IsLoseTimeMove = true;
        Reason = LoseReason::OutOfTime;
    }
    /// A time block on the board counted down to zero; the spotlight closes on that block.
    void InitLoseTimeBlock(eng::GameObject* block) {
        InitLoseOutTime(block);
        Reason = LoseReason::TimeBlock;
    }
    /// The key of the words table that names the reason.
    static const char* ReasonWord(LoseReason reason);

    /// Shown: the opening sound.
    void OnEnable() override;
    void EndAnimationIn();
    /// Retry the same level.
    void bPlayClick();
    void EndAnimationOut();
    void ButtonShare();
    void ButtonRate();
    void ButtonHome();
    void InitInfoGoal(int questDog, int questBlock, int questIronBox, int questIce, int questGosh,
                      int questBoomSp1, int questBoomSp2, int questScore, int questBubbleBig,
                      int questCakeCream, int questRocket, int questWaterMelon, int questChainIron,
                      int questBrick, int questBalloon, int questBoxRed, int questBoxYellow,
                      int questBoxBlue);
    /// The same with the eighteen targets in a list (missing entries count as no quest). Each shown
    /// row also says how far the player got ("18/24").
    void InitInfoGoal(const std::vector<int>& targets);
};

}  // namespace game
