// Builds the play scene "scn_play": background, board, tray strip and top bar.
#pragma once

namespace eng {
class World;
class GameObject;
}  // namespace eng

namespace game {

void BuildPlayScene(eng::World& world);
/// The play scene's language component, pointed at the texts the other builders made.
void WireLanguage(eng::World& world);
/// Keeps the scene fitted to the screen: canvas scale, safe columns, background, and the board's layout
/// again whenever the screen changes shape.
void FitPlayScreen(eng::World& world, eng::GameObject* background);

}  // namespace game
