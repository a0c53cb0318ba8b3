// Animation-event relay of the level-start goal popup: its sound at the opening and the closing, and
// hiding the popup when the animation is over.
#pragma once
#include "engine/Component.h"

namespace game {

/// Sits on the popup's animated card, whose parent is the goal popup.
class PopupGoalAgain : public eng::Component {
  public:
    /// Binds the three handlers to the animator's events of the same names.
    void Awake() override;
    /// Hides the goal popup (its parent object) when the animation ends.
    void EndAnimation();
    void PlaySound();
    void PlaySoundEnd();
};

}  // namespace game
