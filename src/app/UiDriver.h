// The driver's view of the interface: every drawn UI element with its screen box, and the board's box.
#pragma once
#include "engine/Json.h"

namespace eng {
class World;
}

namespace app {

class Driver;

/// Adds the state fields `ui` and `board`, and the QA commands "show" (shows a hidden object by name)
/// and "finish" (ends the current game as won or lost through the game's own end routines).
void RegisterUiDriver(Driver& driver, eng::World& world);

/// The `ui` list of the current frame (also used by the layout checks).
eng::Json UiElements(eng::World& world);
/// The `board` box: the screen box of the board's cells, null without a board.
eng::Json BoardBox(eng::World& world);

}  // namespace app
