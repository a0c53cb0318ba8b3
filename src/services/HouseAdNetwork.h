// The game's own ad network: house ads drawn with the engine UI, loads that fill or fail by a setting.
#pragma once
#include <memory>
#include <optional>

#include "services/AdNetwork.h"
#include "services/HouseAdSettings.h"

namespace eng {
class World;
}

namespace game {

/// Every format shows a house ad for the game itself: a full-screen card (interstitial and rewarded
/// video) or a strip along the bottom (banner). Loads answer after `loadSeconds` of real time and
/// succeed when the fill setting says so. Shown ads are recorded in the world's event log as
/// {"type":"ad","format":"interstitial"|"banner"|"rewarded","action":"show"|"close"|"hide"}.
class HouseAdNetwork : public AdNetwork {
  public:
    HouseAdNetwork(eng::World& world, HouseAdSettings settings);
    ~HouseAdNetwork() override;
    HouseAdNetwork(const HouseAdNetwork&) = delete;
    HouseAdNetwork& operator=(const HouseAdNetwork&) = delete;

    void Initialize(std::function<void()> onReady) override;
    std::shared_ptr<BannerAd> CreateBanner(const std::string& adUnitId, AdSize size, int widthDp,
                                           AdPosition position) override;
    std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) override;
    RewardedVideoAd& RewardBasedVideo() override;
    void Poll() override;

    /// Whether loads succeed now: the test override, else BLOCKWISE_ADS_FILL, else the settings file.
    bool Fills() const;
    /// Tests force loads to fill (true) or fail (false); nullopt goes back to the settings.
    static void SetFillOverride(std::optional<bool> fill);
    static void ResetStatics() { SetFillOverride(std::nullopt); }

    struct Core;

  private:
    std::shared_ptr<Core> core_;
};

}  // namespace game
