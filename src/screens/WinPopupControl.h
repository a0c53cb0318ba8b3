// The Challenge win popup (declared here with its fields and handlers; its behaviour belongs to the Challenge
// screens).
#pragma once
#include "engine/Component.h"

namespace eng {
class Animator;
}

namespace game {

class WinPopupControl : public eng::Component {
  public:
    static WinPopupControl* Ins;

    /// The popup's animator (closing state "PanelChallengerOut").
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

    void Awake() override;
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
};

}  // namespace game
