// The burst of a breaking block: pooled squares and sparks in the piece's colour flying outward.
#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Random.h"

namespace game {

/// Sits on a pooled effect object; every time the pool shows it, its particles fly again.
class BreakParticles : public eng::Component {
  public:
    eng::Color tint;
    /// Children with a SpriteRenderer each.
    std::vector<eng::GameObject*> particles;
    /// Seconds a particle flies.
    float duration = 0.45f;

    void OnEnable() override;

  private:
    /// Looks draw from their own generator so the game's piece draws stay the same with or without them.
    eng::Random rng_{0x9A27u};
    /// Game time at which the last burst's flights are over.
    double flyingUntil_ = -1;
};

}  // namespace game
