// The board's driver commands (drag a tray piece onto a cell, tap a cell, set the tray) and state fields.
#pragma once

namespace eng {
class World;
}

namespace app {

class Driver;

/// Adds "drag", "tap_cell" and "set_tray" and the board's state fields (Score, IsFailed,
/// ComboMatchCount, Level, SizeMatrixX, SizeMatrixY, grids, tray) to the driver.
void RegisterGameDriver(Driver& driver, eng::World& world);

}  // namespace app
