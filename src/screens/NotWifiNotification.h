// The short notice that no ad could be fetched; it hides itself when its animation ends.
#pragma once
#include "engine/Component.h"

namespace game {

class NotWifiNotification : public eng::Component {
  public:
    /// Seconds the notice stays up when its object has no animation to end it.
    float fallbackSeconds = 2.f;

    void Awake() override;
    void OnEnable() override;
    /// Hides the notice (the end event of its animation).
    void DeActive();
};

}  // namespace game
