// The collection flight of a red box.
#pragma once
#include "play/FxCollect.h"

namespace game {

class FxBoxRed : public FxCollect<QuestKind::BoxRed> {
  public:
    float Speed = 0.8f;

    void Init() { Collect(Speed, FxFlight::Pop::WithSound); }
};

}  // namespace game
