// What the app asks of the game: data loading, driver commands, pause handling, the level check.
#pragma once
#include <string>

namespace eng {
class World;
}

namespace app {
class Driver;

/// Loads the sound bank and anything else the world needs before the first scene.
void LoadGameData(eng::World& w);
/// Adds the game's driver commands and state fields.
void RegisterGameHooks(Driver& driver, eng::World& w);
/// The app went to the background (true) or came back (false).
void OnAppPause(eng::World& w, bool paused);
/// Parses and checks every level file in the folder; prints each error and warning on a line of its
/// own; 1 on any error (with `strict`, on any warning too), else 0.
int CheckLevels(const std::string& dir, bool strict = false);

}  // namespace app
