// The collection flight of a big bubble, and its tips variant.
#pragma once
#include "play/FxCollect.h"

namespace game {

class FxBubbleBig : public FxCollect<QuestKind::BubbleBig> {
  public:
    float Speed = 0.8f;

    void Init() { Collect(Speed, FxFlight::Pop::WithSound); }
    void InitTips() { FlyForTips(Speed); }
};

}  // namespace game
