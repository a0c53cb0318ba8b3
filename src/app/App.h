// Builds a world with the right backends and runs it: windowed, headless driver, screenshot, demo, level
// check.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "app/MovesReplay.h"
#include "app/Options.h"
#include "engine/Json.h"

namespace eng {
class World;
}

namespace app {

/// Makes a world for the game: storage, sprites, sounds, device and backends per the options.
/// Headless worlds record sounds, URLs and shares into the event log.
std::unique_ptr<eng::World> MakeHeadlessWorld(const Options& o);

/// Registers the game's scenes, loads the first one and starts the game's one-per-run objects.
void StartGame(eng::World& world);

/// Exit status when another game process holds the data folder.
inline constexpr int kExitFolderInUse = 3;
int RunApp(const Options& o);
/// Plays a moves replay (app/MovesReplay.h) in a fresh headless world on `o`'s data folder, whose save it
/// replaces: the start command on the recorded generator, each move in its frame, on to the recorded end.
/// The driver's state at the end, or nullopt with the reason when the game does not follow the replay
/// (the start refused, a move not taken).
std::optional<eng::Json> PlayMovesReplay(const Options& o, const MovesReplay& r, std::string& error);

/// Where saves live when --data-dir is not given.
std::string DefaultDataDir();

}  // namespace app
