// The board's driver commands (drag, tap a cell, set the tray, start a Challenge level) and state fields.
#pragma once

namespace eng {
class World;
}

namespace app {

class Driver;

/// Adds "drag", "tap_cell", "set_tray" and "level" and the board's state fields (Score, IsFailed,
/// ComboMatchCount, Level, SizeMatrixX, SizeMatrixY, grids, tray, the Challenge limits, quests,
/// on-board counters and effects) to the driver.
void RegisterGameDriver(Driver& driver, eng::World& world);

}  // namespace app
