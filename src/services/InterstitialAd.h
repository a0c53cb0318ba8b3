// A full-screen ad of an ad network: one load, one show, and the events it reports.
#pragma once
#include <functional>
#include <string>

#include "services/AdTypes.h"

namespace game {

/// Events arrive on the main thread, from the network's Poll or from a press on the ad.
class InterstitialAd {
  public:
    virtual ~InterstitialAd() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    /// True once a load has succeeded and the ad has not been shown yet.
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
    /// Releases the ad; no event fires after this.
    virtual void Destroy() = 0;

    std::function<void()> OnAdLoaded;
    std::function<void(const std::string& message)> OnAdFailedToLoad;
    std::function<void()> OnAdOpening;
    std::function<void()> OnAdClosed;
    std::function<void()> OnAdLeavingApplication;
};

}  // namespace game
