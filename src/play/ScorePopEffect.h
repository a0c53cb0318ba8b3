// The "+N" of a clear: pops up, rises and fades each time its object is switched on.
#pragma once
#include "engine/Component.h"

namespace game {

class ScorePopEffect : public eng::Component {
  public:
    /// World units the text rises.
    float rise = 1.1f;
    float duration = 0.9f;

    void OnEnable() override;
};

}  // namespace game
