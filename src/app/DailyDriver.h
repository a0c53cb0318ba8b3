// The driver's daily game: {"cmd":"daily","date":"YYYY-MM-DD"} and the state fields "daily" and "stats".
#pragma once

namespace eng {
class World;
}

namespace app {

class Driver;

/// Adds the QA command that plays a date's daily game as if it were that day, and the state of the
/// daily game, the streak and the statistics counters.
void RegisterDailyDriver(Driver& driver, eng::World& world);

}  // namespace app
