// The collection flight of a broken brick.
#pragma once
#include "engine/Component.h"
#include "engine/Math.h"

namespace game {

// `_scale` is the scale the pooled object was built with, restored at every start (the flight changes it);
// a counting start raises the quest counter at once, and the icon's text follows when the effect lands.

class FxBrick : public eng::Component {
  public:
    float Speed2 = 0.8f;
    eng::Vec3 _scale{1, 1, 1};

    void Awake() override;
    void Init();
};

}  // namespace game
