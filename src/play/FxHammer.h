// The hammer's strike effect on a tray piece: when its animation ends it settles the booster and leaves.
#pragma once
#include <string>

#include "engine/Component.h"

namespace game {

/// On a pooled effect object with a skeletal animation; every spawn plays the strike once.
class FxHammer : public eng::Component {
  public:
    /// The strike animation of the object's skeleton.
    std::string AnimationName = "hit";
    /// Seconds the effect stays when it has no animation to play.
    float FallbackSeconds = 0.6f;

    void OnEnable() override;
    void OnDisable() override;
    /// The end of the strike: a pending booster action runs, the bar is reset, the effect goes back to the
    /// pool.
    void OnAnimationComplete();

  private:
    bool done_ = false;
};

}  // namespace game
