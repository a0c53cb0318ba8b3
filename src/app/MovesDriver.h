// Moves through the driver: {"cmd":"move"} plays one, {"cmd":"save_moves"} writes the game in play as a
// moves replay (app/MovesReplay.h), and the commands that start a game note where it began.
#pragma once
#include <string>

#include "engine/Json.h"

namespace eng {
class World;
}

namespace app {

class Driver;

void RegisterMovesDriver(Driver& driver, eng::World& world);

/// Called by the "level", "classic" and "daily" commands before they change anything: the world's
/// generator, the storage and the command are what a replay of this game starts from.
void NoteGameStart(const eng::World& world, const eng::Json& cmd);

/// The replay of the game in play as a script of driver commands would play it: where it began and the
/// moves the game took since. nullopt (with the reason) when no game was started through the driver.
struct MovesReplay;
bool CurrentMovesReplay(const eng::World& world, MovesReplay& out, std::string& error);

}  // namespace app
