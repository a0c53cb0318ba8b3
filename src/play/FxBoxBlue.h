// The collection flight of a blue box.
#pragma once
#include "play/FxCollect.h"

namespace game {

class FxBoxBlue : public FxCollect<QuestKind::BoxBlue> {
  public:
    float Speed = 0.8f;

    void Init() { Collect(Speed, FxFlight::Pop::WithSound); }
};

}  // namespace game
