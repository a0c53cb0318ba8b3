// The play scene's popups: game over, Challenge win and lose, rate prompt, quit panel, no-ad notice.
#pragma once

namespace eng {
class World;
class GameObject;
}  // namespace eng

namespace game {

/// Builds, hidden, under `canvas`: "LosePopupClassic", "LosePopup", "PanelVictory" (with "WinPopup"),
/// "RatePopup", "PanelQuitLevelMap" and "NotWifiNotification", each over a dim that keeps touches off
/// what lies behind.
void BuildPopups(eng::World& world, eng::GameObject* canvas);

/// Hands the play controller the popups it has no reference to yet.
void WirePopups(eng::World& world);

}  // namespace game
