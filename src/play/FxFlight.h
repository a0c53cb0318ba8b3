// The flight every collection effect makes: a pop, a pull-back-and-dash to the quest icon, the landing.
#pragma once
#include <string>

#include "engine/Math.h"

namespace eng {
class GameObject;
}

namespace game {

class GameplayControl;

namespace FxFlight {

enum class Pop {
    None,       ///< the flight starts at once
    Silent,     ///< swell to 1.3 times the scale over 0.3 s first
    WithSound,  ///< the same swell with the "UiStar" cue
};

struct Plan {
    /// Where it lands (a quest icon); null lands where it stands.
    eng::GameObject* icon = nullptr;
    /// The effect's own scale, restored at the start and tweened back to during the flight.
    eng::Vec3 scale{1, 1, 1};
    /// Seconds of the flight itself.
    float seconds = 0.8f;
    Pop pop = Pop::WithSound;
    /// A counting landing plays "EatGoal", bounces the icon, bursts a star there and refreshes the
    /// quest texts; a non-counting one only goes back to the pool.
    bool counts = true;
};

/// Stops the object's tweens, restores the plan's scale and starts the flight. The object returns to
/// the pool when it lands; a flight whose object has been hidden meanwhile stops where it is.
void Start(eng::GameObject* go, const Plan& plan);

/// The counting landing's presentation at `icon` (any of them may be missing): sound, icon bounce, star.
void CelebrateAt(eng::GameObject* icon);

/// Adds one to a quest counter of the play controller and runs the win test at once.
void Credit(int GameplayControl::*counter);

/// A quest icon of the play controller, or null without one.
eng::GameObject* Icon(eng::GameObject* GameplayControl::*icon);

/// Spawns a registry effect at a point; empty or unknown names spawn nothing.
eng::GameObject* SpawnFx(eng::GameObject* near, const std::string& templ, eng::Vec3 at);

}  // namespace FxFlight
}  // namespace game
