// The cell template the board takes from the object pool: a Grid with all of its render objects.
#pragma once
#include <memory>
#include <string>
#include <vector>

namespace eng {
class GameObject;
class World;
class SkeletonAnim;
class SpriteRenderer;
struct SkeletonData;
}  // namespace eng

namespace game {

/// Builds one hidden cell object (the pool shows it when it is spawned).
eng::GameObject* MakeGridPrefab(eng::World& world);

/// The looks of the animated cell items by name: "kitten_bubble_0" to "_2" (skins "lv1", "lv2"),
/// "animal_spawner_0" to "_2", "ghost" (skins "default", "stun"), "iron_box_spawner",
/// "renewing_cross_bomb", "renewing_area_bomb". Null for an unknown name.
std::shared_ptr<const eng::SkeletonData> ItemSkeleton(const std::string& name);

/// Entry `level` - 1 of a level sprite list (levels past its end show the last entry); empty for an
/// empty list or a level below 1.
std::string LevelSprite(const std::vector<std::string>& list, int level);

/// The skeletal animation that draws a render object of a cell (bubble, ghost, spawners, renewing
/// bombs); null for the others or a missing object.
eng::SkeletonAnim* SkeletonOf(const eng::SpriteRenderer* r);

}  // namespace game
