// The collection flight of an iron box.
#pragma once
#include "play/BlockColor.h"
#include "play/FxCollect.h"

namespace game {

class FxIronBox : public FxCollect<QuestKind::IronBox> {
  public:
    float Speed = 0.7f;

    /// The colour is accepted for symmetry with the other box effects and not used.
    void Init(BlockColor) { Collect(Speed, FxFlight::Pop::None); }
};

}  // namespace game
