// The ghost: its collection flight and its move from cell to cell when it wanders.
#pragma once
#include "engine/Component.h"
#include "engine/Math.h"

namespace game {

// `_scale` is the scale the pooled object was built with, restored at every start (the flight changes it);
// a counting start raises the quest counter at once, and the icon's text follows when the effect lands.

class FxGhost : public eng::Component {
  public:
    /// Seconds of the move to another cell.
    float Speed = 0.35f;
    /// Seconds of the flight to the quest icon.
    float Speed2 = 0.8f;
    eng::Vec3 _scale{1, 1, 1};

    void Awake() override;
    void Init();
    /// The ghost's move to cell (x, y) when it wanders; on arrival the cell becomes the ghost and its
    /// lines are tested, since the ghost may complete one.
    void Init(int x, int y);
};

}  // namespace game
