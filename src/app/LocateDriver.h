// Where things are on screen, for tests that drive a real window from outside.
#pragma once

namespace eng {
class World;
}

namespace app {

class Driver;

/// Adds {"cmd":"locate", ...}: the screen point (pixels, origin top-left) of a shown object by name,
/// of a tray slot's piece, or of a board cell's centre. A test that moves a real pointer over a window
/// of the same size asks a headless run of the same build where to press.
void RegisterLocateDriver(Driver& driver, eng::World& world);

}  // namespace app
