// Starting the daily game of a day: what the daily screen and the driver's QA command both do.
#pragma once
#include "data/Daily.h"

namespace eng {
class World;
}

namespace game {

/// Counts a stored daily game left open on an earlier day for that day, then plays `day`'s game
/// (its stored game when there is one) in the play scene.
void StartDailyGame(eng::World& world, const DailyDate& day);

/// A stored daily game of a day before `today` ends as it stands and counts for its own day.
void FinishStaleDailyGame(eng::World& world, const DailyDate& today);

}  // namespace game
