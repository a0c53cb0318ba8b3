// Builds the play scene "scn_play": background, board, tray strip and top bar.
#pragma once

namespace eng {
class World;
}

namespace game {

void BuildPlayScene(eng::World& world);
/// The play scene's language component, pointed at the texts the other builders made.
void WireLanguage(eng::World& world);

}  // namespace game
