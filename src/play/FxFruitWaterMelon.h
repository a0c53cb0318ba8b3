// The collection flight of a watermelon that left the board, and its tutorial variant.
#pragma once
#include "play/FxCollect.h"

namespace game {

class FxFruitWaterMelon : public FxCollect<QuestKind::WaterMelon> {
  public:
    float Speed = 0.8f;

    void Init() { Collect(Speed, FxFlight::Pop::WithSound); }
    void InitTutorial() { FlyForTips(Speed); }
};

}  // namespace game
