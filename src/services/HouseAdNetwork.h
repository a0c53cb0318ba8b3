// The game's own ad network: house ads drawn with the engine UI, loads that fill or fail by a setting.
#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "services/AdNetwork.h"
#include "services/HouseAdSettings.h"

namespace eng {
class World;
}

namespace game {

/// Every format shows another game, never this one: one of the cross-promotion list whose icon is
/// cached on the device, in turn, as a full-screen card (interstitial and rewarded video) or a strip
/// along the bottom (banner); pressing it opens that game's store page. Loads answer after
/// `loadSeconds` of real time and succeed when the fill setting says so and there is a game to show;
/// with none the load fails with "no ad loaded", so callers go on at once and no banner is drawn.
/// While the promoted games are not known yet (the cross-promotion still waits for the remote
/// settings) a load keeps waiting for them. Shown ads are recorded in the world's event log as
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
    /// Tests give the games to promote; nullopt goes back to the cross-promotion's cached games.
    static void SetGamesOverride(std::optional<std::vector<PromotedGame>> games);
    static void ResetStatics() {
        SetFillOverride(std::nullopt);
        SetGamesOverride(std::nullopt);
    }

    /// The failure message of a load with no other game to show.
    static constexpr const char* kNoGame = "no ad loaded";

    struct Core;

  private:
    std::shared_ptr<Core> core_;
};

}  // namespace game
