// The collection flight of a yellow box.
#pragma once
#include "play/FxCollect.h"

namespace game {

class FxBoxYellow : public FxCollect<QuestKind::BoxYellow> {
  public:
    float Speed = 0.8f;

    void Init() { Collect(Speed, FxFlight::Pop::WithSound); }
};

}  // namespace game
