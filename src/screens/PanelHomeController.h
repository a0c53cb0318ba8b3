// The home panel: the character, one or two mode buttons, and the share, rate and policy buttons.
#pragma once
#include <string>

#include "engine/Component.h"

namespace eng {
class Animator;
}

namespace game {

class PanelHomeController : public eng::Component {
  public:
    /// The home character (its animations are states of this animator).
    eng::Animator* SkeletonGraphicHome = nullptr;
    /// The character's animation played once when the panel opens.
    std::string Idle = "idle";
    /// The two layouts of the mode buttons; exactly one is shown.
    eng::GameObject* OneMode = nullptr;
    eng::GameObject* TwoMode = nullptr;

    /// When the panel first becomes active: the character plays, the layout follows NumberModeOpen.
    void OnEnable() override;

    void BtnClassic();
    void BtnChallenge();
    void ButtonShare();
    void ButtonRate();
    void ButtonPolicy();

  private:
    bool opened_ = false;
};

}  // namespace game
