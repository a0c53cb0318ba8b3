// The board half of the play scene: controller, board, cell and effect templates, tray, drag piece.
#pragma once

namespace eng {
class World;
}

namespace game {

class GameplayControl;

/// Creates the GameplayControl object with the board, the cell pool template "Grid", the tray of
/// three pieces, the drag piece, the asset registry and the effect templates. The controller starts
/// its game on the first frame, so call WirePlayBoard before stepping the world.
void BuildPlayBoard(eng::World& world);

/// Hands the board the objects other builders made (popups, panels, top bar texts, quest icons),
/// found by name; missing ones stay empty and are skipped by the game.
void WirePlayBoard(eng::World& world);

/// The controller BuildPlayBoard made, found by its object's name as the builders find every object they
/// wire; null when the world has none.
GameplayControl* FindPlayController(const eng::World& world);

}  // namespace game
