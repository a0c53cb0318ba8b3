// The tips panel's balloon: it drifts to a point, bursts and flies to the animal icon.
#pragma once
#include "engine/Component.h"
#include "engine/Math.h"

namespace eng {
class GameObject;
}  // namespace eng

namespace game {

/// A balloon drifting to a point, bursting there, and its remains flying to the animal icon.
class FxBalloonTips : public eng::Component {
  public:
    /// The whole balloon and the burst one (children).
    eng::GameObject* Balloon = nullptr;
    eng::GameObject* BreakBalloon = nullptr;

    void Init(eng::Vec3 poss);
};

}  // namespace game
