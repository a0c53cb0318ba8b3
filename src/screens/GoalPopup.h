// The level-start goal popup: one entry per quest the level sets, with its target.
#pragma once
#include "engine/Component.h"

namespace game {

class GoalPopup : public eng::Component {
  public:
    static GoalPopup* instance;

    void Awake() override;
    void OnDestroy() override;

    /// Fills the popup with the level number and the level's eighteen targets (CountQuest first).
    void InitInfoGoal(int level, int questDog, int questBlock, int questIronBox, int questIce, int questGosh,
                      int questBoomSp1, int questBoomSp2, int questScore, int questBubbleBig, int questCakeCream,
                      int questRocket, int questWaterMelon, int questChainIron, int questBrick, int questBalloon,
                      int questBoxRed, int questBoxYellow, int questBoxBlue);

    static void ResetStatics() { instance = nullptr; }
};

}  // namespace game
