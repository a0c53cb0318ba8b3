// What the ads adapter needs from an ad network: start-up, banners, interstitials, the rewarded video.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "services/AdTypes.h"
#include "services/BannerAd.h"
#include "services/InterstitialAd.h"
#include "services/RewardedVideoAd.h"

namespace game {

/// A network answers asynchronously; every answer is delivered on the main thread from Poll,
/// which the ads adapter calls once per frame.
class AdNetwork {
  public:
    virtual ~AdNetwork() = default;
    /// Starts the network; `onReady` runs once it can serve ads.
    virtual void Initialize(std::function<void()> onReady) = 0;
    virtual std::shared_ptr<BannerAd> CreateBanner(const std::string& adUnitId, AdSize size, int widthDp,
                                                   AdPosition position) = 0;
    virtual std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) = 0;
    /// The network's one rewarded video; it lives as long as the network.
    virtual RewardedVideoAd& RewardBasedVideo() = 0;
    virtual void Poll() = 0;
};

}  // namespace game
