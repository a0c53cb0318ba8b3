// The collection flight of a balloon that floated off the board, and its tutorial variant.
#pragma once
#include "play/FxCollect.h"

namespace game {

class FxBalloon : public FxCollect<QuestKind::Balloon> {
  public:
    float Speed = 0.8f;

    void Init() { Collect(Speed, FxFlight::Pop::WithSound); }
    void InitTutorial() { FlyForTips(Speed); }
};

}  // namespace game
