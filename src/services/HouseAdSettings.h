// Settings of the game's own ad network: whether ads fill, how long loads take, the house ad's texts.
#pragma once
#include <string>

#include "engine/Json.h"

namespace game {

/// Another game the house ads show: one of the cross-promotion list whose icon is on the device.
struct PromotedGame {
    std::string name;
    std::string bundleId;
    /// Sprite key of its cached icon.
    std::string icon;
    /// Its page in the store, opened when the player presses the ad.
    std::string storePage;
    bool operator==(const PromotedGame&) const = default;
};

struct HouseAdSettings {
    /// Whether loads succeed. BLOCKWISE_ADS_FILL=0/1 in the environment overrides the file.
    bool fill = true;
    /// Real seconds from a load request to its answer.
    float loadSeconds = 0.5f;
    /// Real seconds a rewarded video must stay open before it pays out.
    float rewardSeconds = 5.f;
    /// The line under the promoted game's name.
    std::string tagline = "A free game you might enjoy";
    std::string callToAction = "PLAY NOW";

    /// Reads the "HouseAds" section of the ads settings file; missing or broken parts keep the defaults.
    static HouseAdSettings Load(const std::string& path);
};
BW_JSON_RECORD(HouseAdSettings, fill, loadSeconds, rewardSeconds, tagline, callToAction)

}  // namespace game
