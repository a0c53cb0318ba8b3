// A banner ad of an ad network: load, show, hide, its size on screen, and the events it reports.
#pragma once
#include <functional>
#include <string>

#include "services/AdTypes.h"

namespace game {

/// Events arrive on the main thread, from the network's Poll or from a press on the banner.
class BannerAd {
  public:
    virtual ~BannerAd() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    /// Takes the banner off the screen for good; no event fires after this.
    virtual void Destroy() = 0;
    virtual float GetHeightInPixels() const = 0;
    virtual float GetWidthInPixels() const = 0;

    std::function<void()> OnAdLoaded;
    std::function<void(const std::string& message)> OnAdFailedToLoad;
    std::function<void()> OnAdOpening;
    std::function<void()> OnAdClosed;
    std::function<void()> OnAdLeavingApplication;
};

}  // namespace game
