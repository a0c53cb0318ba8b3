// The collection flight of a melted ice layer.
#pragma once
#include "play/FxCollect.h"

namespace game {

class FxIce : public FxCollect<QuestKind::Ice> {
  public:
    float Speed = 0.7f;

    void Init() { Collect(Speed, FxFlight::Pop::None); }
};

}  // namespace game
