// The ghost: its collection flight and its move from cell to cell when it wanders.
#pragma once
#include "play/FxCollect.h"

namespace game {

class FxGhost : public FxCollect<QuestKind::Gosh> {
  public:
    /// Seconds of the move to another cell.
    float Speed = 0.35f;
    /// Seconds of the flight to the quest icon.
    float Speed2 = 0.8f;

    void Init() { Collect(Speed2, FxFlight::Pop::Silent); }
    /// The ghost's move to cell (x, y) when it wanders; on arrival the cell becomes the ghost and its
    /// lines are tested, since the ghost may complete one.
    void Init(int x, int y);
};

}  // namespace game
