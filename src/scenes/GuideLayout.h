// The play scene's tutorial overlay (dimming frame, hand) and the tips panel.
#pragma once

namespace eng {
class World;
class GameObject;
}  // namespace eng

namespace game {

/// Builds the tutorial overlay and the tips panel under the canvas.
void BuildGuide(eng::World& world, eng::GameObject* canvas);
/// Hands the controller and the other screens their references to what BuildGuide made.
void WireGuide(eng::World& world);

}  // namespace game
