// Gives the low-moves/low-time warning animation its sound.
#pragma once
#include "engine/Component.h"

namespace game {

/// Sits on the moves and seconds indicators; their warning animation calls EndMoveTime by an event.
class WarningEndMoveTime : public eng::Component {
  public:
    void Awake() override;
    void EndMoveTime();
};

}  // namespace game
