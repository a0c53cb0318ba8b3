// The play scene's panel that asks whether to go back to the menu.
#pragma once
#include "engine/Component.h"

namespace game {

class PanelQuitLevelMap : public eng::Component {
  public:
    /// Back to the menu.
    void BYes();
    /// Stays in the game.
    void BNo();
};

}  // namespace game
