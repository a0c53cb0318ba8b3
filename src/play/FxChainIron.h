// The collection flight of a broken chain.
#pragma once
#include "engine/Component.h"
#include "engine/Math.h"
#include "play/BlockColor.h"

namespace game {

// `_scale` is the scale the pooled object was built with, restored at every start (the flight changes it);
// a counting start raises the quest counter at once, and the icon's text follows when the effect lands.

class FxChainIron : public eng::Component {
  public:
    float Speed = 0.7f;
    eng::Vec3 _scale{1, 1, 1};

    void Awake() override;
    /// The colour is accepted and not used.
    void Init(BlockColor color);
};

}  // namespace game
