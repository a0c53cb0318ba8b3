// Small value types shared by the ad network and its callers: where a banner sits, its size, a load request.
#pragma once
#include <string>
#include <vector>

namespace game {

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

/// Banner sizes an ad network knows. The game always asks for the anchored adaptive size at the
/// screen's width; the others stay so an ad-settings file naming them still reads.
enum class AdSize { SmartBanner, Banner, MediumRectangle, Leaderboard, AnchoredAdaptive };

/// What a load asks for. Test devices get test ads from a real network; ours ignores them.
struct AdRequest {
    std::vector<std::string> testDevices;
};

}  // namespace game
