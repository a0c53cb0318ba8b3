// The Challenge win popup: the quests of the level just won, then next level, share, leaderboards, home.
#pragma once
#include <vector>

#include "engine/Component.h"

namespace eng {
class Animator;
class Text;
}  // namespace eng

namespace game {

class WinPopupControl : public eng::Component {
  public:
    static WinPopupControl* Ins;

    /// The popup's animator (closing state "PanelChallengerOut", whose end calls EndAnimationOut).
    eng::Animator* AnimatorPanel = nullptr;
    /// Shown when the last level has been won; hidden when the popup wakes.
    eng::GameObject* PanelUpdating = nullptr;
    /// Goal rows, one per quest kind.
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

    void Awake() override;
    /// Shown: the opening sound.
    void OnEnable() override;
    void OnDestroy() override;

    void EndAnimationIn();
    void bNext();
    void EndAnimationOut();
    void ButtonClosePanelUpdating();
    void ButtonShare();
    void ButtonRate();
    void ButtonHome();
    /// Shows the goal rows of the quests the level had (targets in the quest order of the goal popup).
    void InitInfoGoal(int questDog, int questBlock, int questIronBox, int questIce, int questGosh,
                      int questBoomSp1, int questBoomSp2, int questScore, int questBubbleBig,
                      int questCakeCream, int questRocket, int questWaterMelon, int questChainIron,
                      int questBrick, int questBalloon, int questBoxRed, int questBoxYellow,
                      int questBoxBlue);
    /// The same with the eighteen targets in a list (missing entries count as no quest).
    void InitInfoGoal(const std::vector<int>& targets);

    static void ResetStatics() { Ins = nullptr; }
};

}  // namespace game
