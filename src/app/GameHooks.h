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
/// Parses and checks every level file in the folder; prints problems; 0 when all are fine.
int CheckLevels(const std::string& dir);

}  // namespace app
