// The menu's panel that asks whether to leave the app.
#pragma once
#include "engine/Component.h"

namespace game {

class PanelQuitGame : public eng::Component {
  public:
    /// Shown: the popup sound.
    void OnEnable() override;
    /// Leaves the app.
    void BYes();
    /// Stays: hides the panel.
    void BNo();
};

}  // namespace game
