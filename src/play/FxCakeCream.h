// The collection flight of an eaten cake, and its tips variant.
#pragma once
#include "play/FxCollect.h"

namespace game {

class FxCakeCream : public FxCollect<QuestKind::CakeCream> {
  public:
    float Speed = 0.8f;

    void Init() { Collect(Speed, FxFlight::Pop::WithSound); }
    void InitTips() { FlyForTips(Speed); }
};

}  // namespace game
