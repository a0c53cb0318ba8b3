// The play scene's top bar (with the pause menu) and the layout manager with its markers.
#pragma once

namespace eng {
class World;
class GameObject;
}  // namespace eng

namespace game {

/// Builds, under `canvas`: the banner-safe screen area "ScreenView" with the board and tray markers,
/// the banner backdrop "ShowAdsBanner", and the top bar "TopBar" (UITopControl) with both modes'
/// halves, the level, moves, seconds and quest slots, and the pause menu. A "TopBar" already under
/// the canvas is reused. The layout manager "UiManager" is left asleep until WireHud.
void BuildHud(eng::World& world, eng::GameObject* canvas);

/// Hands the layout manager the board and tray objects (found by name: "Board", "BlockBg",
/// "BlockBgMove1..3") and wakes it. Call after the board is built and before the first step.
void WireHud(eng::World& world);

}  // namespace game
