// Keeps the shown children of a rectangle in one centred row (the top bar's quest slots, the goal rows).
#pragma once
#include "engine/Component.h"

namespace game {

class SlotRow : public eng::Component {
  public:
    /// Canvas units from one slot's centre to the next.
    float spacing = 130.f;
    /// The first shown child stands on the right: a right-to-left reader meets it first.
    bool rightToLeft = false;
    void LateUpdate() override;
};

}  // namespace game
