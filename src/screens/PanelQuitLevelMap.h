// The play scene's panel that asks whether to go back to the menu.
#pragma once
#include "engine/Component.h"

namespace eng {
class World;
}

namespace game {

class PanelQuitLevelMap : public eng::Component {
  public:
    /// Back to the menu.
    void BYes();
    /// Stays in the game.
    void BNo();
    /// Shows the play scene's panel (the controller's reference, else the object by name).
    static void Open(eng::World& world);
};

}  // namespace game
