// The Challenge lose popup (declared here with its fields and handlers; its behaviour belongs to the
// Challenge screens).
#pragma once
#include "engine/Component.h"

namespace eng {
class Animator;
}

namespace game {

class LosePopupControl : public eng::Component {
  public:
    /// The level was lost on moves or time (true) or on a board with no space (false).
    bool IsLoseTimeMove = false;
    /// The indicator the lose effect focuses on when IsLoseTimeMove is set.
    eng::GameObject* FocusPoss = nullptr;
    eng::Animator* AnimatorPanel = nullptr;
    eng::GameObject *QuestDog = nullptr, *QuestBlock = nullptr, *QuestIronBox = nullptr, *QuestIce = nullptr,
                    *QuestGosh = nullptr, *QuestBoomSp1 = nullptr, *QuestBoomSp2 = nullptr,
                    *QuestScore = nullptr, *QuestBubbleBig = nullptr, *QuestCakeCream = nullptr,
                    *QuestRocket = nullptr, *QuestWaterMelon = nullptr, *QuestChainIron = nullptr,
                    *QuestBrick = nullptr, *QuestBalloon = nullptr, *QuestBoxRed = nullptr,
                    *QuestBoxYellow = nullptr, *QuestBoxBlue = nullptr;

    void InitLoseNoSpace() { IsLoseTimeMove = false; }
    void InitLoseOutMove(eng::GameObject* focus) {
        FocusPoss = focus;
        IsLoseTimeMove = true;
    }
    void InitLoseOutTime(eng::GameObject* focus) {
        FocusPoss = focus;
        IsLoseTimeMove = true;
    }

    void OnEnable() override;
    void EndAnimationIn();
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
};

}  // namespace game
