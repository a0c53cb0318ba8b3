// Registers the game's two scenes ("main_menu", "scn_play") with a world.
#pragma once
#include <string>

#include "data/AssetPath.h"

namespace eng {
class World;
class GameObject;
}  // namespace eng

namespace game {

void RegisterScenes(eng::World& world);

/// Every game singleton and per-run flag back to a fresh app start (each test builds a new world).
void ResetGameStatics();

/// Shared scene pieces.
eng::GameObject* MakeBackground(eng::World& world, float orthoSize);

}  // namespace game
