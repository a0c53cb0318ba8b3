// Animation-event relay of the level-start goal popup (declared here; its behaviour belongs to the Challenge
// screens).
#pragma once
#include "engine/Component.h"

namespace game {

class PopupGoalAgain : public eng::Component {
  public:
    /// Hides the goal popup (its parent object) when the animation ends.
    void EndAnimation();
    void PlaySound();
    void PlaySoundEnd();
};

}  // namespace game
