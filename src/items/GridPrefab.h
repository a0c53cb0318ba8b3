// The cell template the board takes from the object pool: a Grid with all of its render objects.
#pragma once

namespace eng {
class GameObject;
class World;
}  // namespace eng

namespace game {

/// Builds one hidden cell object (the pool shows it when it is spawned).
eng::GameObject* MakeGridPrefab(eng::World& world);

}  // namespace game
