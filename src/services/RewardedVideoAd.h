// The rewarded video of an ad network (one per network, reloaded after each showing) and its events.
#pragma once
#include <functional>
#include <string>

#include "services/AdTypes.h"

namespace game {

/// Events arrive on the main thread, from the network's Poll or from a press on the ad.
class RewardedVideoAd {
  public:
    virtual ~RewardedVideoAd() = default;
    virtual void LoadAd(const AdRequest& request, const std::string& adUnitId) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;

    std::function<void()> OnAdLoaded;
    std::function<void(const std::string& message)> OnAdFailedToLoad;
    std::function<void()> OnAdOpening;
    std::function<void()> OnAdStarted;
    /// The player watched long enough to be paid: reward type and amount.
    std::function<void(const std::string& type, double amount)> OnAdRewarded;
    std::function<void()> OnAdClosed;
    std::function<void()> OnAdLeavingApplication;
};

}  // namespace game
