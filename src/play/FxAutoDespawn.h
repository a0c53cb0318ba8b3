// An effect that returns itself to the pool a while after it is shown.
#pragma once
#include "engine/Component.h"

namespace game {

/// Returns its object to the pool `Time` seconds after every time it is shown.
class AutoDespawn : public eng::Component {
  public:
    float Time = 2.f;

    void OnEnable() override;
    void AutoDestroy();
};

}  // namespace game
