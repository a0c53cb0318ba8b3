// Builds the cross-promotion popup and the leaderboard manager (both live for the whole run).
#pragma once
#include <string>

namespace eng {
class World;
}

namespace game {

class CrossAdsController;

/// Makes the one-per-run cross-promotion controller with its popup (hidden) and the leaderboard
/// manager, unless they exist already (a return to the menu builds nothing new). Call it from the
/// menu scene's builder.
void BuildCrossPromo(eng::World& world);

/// Applies the controller settings of a file like assets/data/crossads_default.json; a missing or
/// broken file or value is logged and leaves the built-in value.
void ApplyCrossAdsSettings(CrossAdsController& controller, const std::string& path);

}  // namespace game
