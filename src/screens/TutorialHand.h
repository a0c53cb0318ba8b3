// The tutorial's guiding hand: taps on a point, or drags a piece from its tray slot to a cell.
#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Renderers.h"
#include "engine/Routine.h"

namespace game {

/// Lives on a world-space object drawn above the board and the interface. Each animation repeats
/// until the hand's object is hidden (tested at the start of every cycle) or another one starts.
class TutorialHand : public eng::Component {
  public:
    /// The hand's picture; hidden while the player drags a piece so it never covers the shape.
    eng::SpriteRenderer* render = nullptr;
    /// Sprite keys of the pressing and the lifted hand.
    std::string sprClick = "icon_hand_press";
    std::string sprRelease = "icon_hand";

    /// Taps at a world position, twice a second.
    void Click(eng::Vec3 position);
    /// Drags from `start` to `end` in one second, lifts, glides back in half a second.
    void Move(eng::Vec3 start, eng::Vec3 end);
    /// Stops the animation where it is.
    void Stop();

    eng::Routine ClickCoroutine(eng::Vec3 position);
    eng::Routine MoveCoroutine(eng::Vec3 start, eng::Vec3 end);

  private:
    void Show(const std::string& sprite);
    eng::RoutineHandle running_;
};

}  // namespace game
