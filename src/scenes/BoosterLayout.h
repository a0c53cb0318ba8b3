// The play scene's booster bar, the armed-booster overlays and the watch-video popup.
#pragma once

namespace eng {
class World;
class GameObject;
}  // namespace eng

namespace game {

void BuildBoosterBar(eng::World& world, eng::GameObject* canvas);
void WireBoosterBar(eng::World& world);

}  // namespace game
