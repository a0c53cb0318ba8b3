// The rocket flight: it turns to a target of the rocket list, dashes there and strikes the cell.
#pragma once
#include "engine/Component.h"
#include "engine/Math.h"

namespace eng {
class GameObject;
}  // namespace eng

namespace game {

/// A rocket flying to a target of the controller's LstGridTarget and striking it.
class FxRocket : public eng::Component {
  public:
    float Speed = 0.5f;
    eng::Vec3 _scale{1, 1, 1};

    void Awake() override;
    void Init();
    /// The tips panel's flight: towards a given big bubble, which it pops into a freed animal.
    void InitTipLoading(eng::GameObject* bubbleBig);
    /// Heading in degrees from `t` towards `target`; the picture points along its local y axis, so 0 is
    /// straight up, -90 right, 90 left and -180 straight down.
    static float GetAngle(const eng::GameObject* t, eng::Vec3 target);
};

}  // namespace game
