// The booster bar's part of the driver: its state, a QA aid that fills the bar, a tap on a tray piece.
#pragma once

namespace eng {
class World;
}

namespace app {

class Driver;

/// Adds the state field "booster" (ValueBarAds, MaxScoreAds, Count, kind, available, armed flags) and
/// the commands "booster_ready" (empties the bar so the booster is offered) and "tap_slot" (finger
/// down and up on a tray piece, as the hammer wants it).
void RegisterBoosterDriver(Driver& driver, eng::World& world);

}  // namespace app
