// Settings of the game's own ad network: whether ads fill, how long loads take, the house ad's texts.
#pragma once
#include <string>

#include "engine/Json.h"

namespace game {

struct HouseAdSettings {
    /// Whether loads succeed. BLOCKWISE_ADS_FILL=0/1 in the environment overrides the file.
    bool fill = true;
    /// Real seconds from a load request to its answer.
    float loadSeconds = 0.5f;
    /// Real seconds a rewarded video must stay open before it pays out.
    float rewardSeconds = 5.f;
    std::string title = "Blockwise";
    std::string tagline = "Hundreds of levels, boosters and kittens in bubbles!";
    std::string callToAction = "PLAY NOW";
    std::string bannerText = "Blockwise Challenge: can you clear them all?";
    /// Opened when the player presses the ad; empty opens nothing.
    std::string clickUrl;

    /// Reads the "HouseAds" section of the ads settings file; missing or broken parts keep the defaults.
    static HouseAdSettings Load(const std::string& path);
};
BW_JSON_RECORD(HouseAdSettings, fill, loadSeconds, rewardSeconds, title, tagline, callToAction, bannerText,
               clickUrl)

}  // namespace game
