// The collection flight of a broken brick.
#pragma once
#include "play/FxCollect.h"

namespace game {

class FxBrick : public FxCollect<QuestKind::Brick> {
  public:
    float Speed2 = 0.8f;

    void Init() { Collect(Speed2, FxFlight::Pop::Silent); }
};

}  // namespace game
