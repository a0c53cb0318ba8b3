// Builds the play scene "scn_play": background, board, tray strip and top bar.
#pragma once

namespace eng {
class World;
}

namespace game {

void BuildPlayScene(eng::World& world);

}  // namespace game
