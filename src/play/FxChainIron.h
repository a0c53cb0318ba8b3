// The collection flight of a broken chain.
#pragma once
#include "play/BlockColor.h"
#include "play/FxCollect.h"

namespace game {

class FxChainIron : public FxCollect<QuestKind::ChainIron> {
  public:
    float Speed = 0.7f;

    /// The colour is accepted and not used.
    void Init(BlockColor) { Collect(Speed, FxFlight::Pop::None); }
};

}  // namespace game
