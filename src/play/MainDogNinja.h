// The bomb booster's character animation: its strike event plays the cue and settles the booster.
#pragma once
#include <string>

#include "engine/Component.h"

namespace game {

/// Sits beside a skeletal animation and listens to its events.
class MainDogNinja : public eng::Component {
  public:
    /// Names of the animation's strike event and of its leaving event (set on the scene object).
    std::string Event = "Event";
    std::string EventOut = "EventOut";

    void Start() override;
    /// One event of the animation by name.
    void OnAnimationEvent(const std::string& eventName);
};

}  // namespace game
