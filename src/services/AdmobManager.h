// The ads adapter: banner, interstitial and rewarded video over an ad network, with their event handling.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "services/AdNetwork.h"
#include "services/AdmobInfor.h"
#include "services/HouseAdSettings.h"

namespace game {

/// Reached through the facade (API::Instance->admobManager). Every show call without a ready ad runs
/// its callback at once, so callers never wait. Besides the network's own "show"/"close"/"hide"
/// entries, load answers and clicks go to the world's event log as {"type":"ad","format",
/// "action":"loaded"|"load_failed"|"click"|"rewarded"}.
class AdmobManager : public eng::Component {
    // First member: the ads below belong to the network and must go before it.
    std::unique_ptr<AdNetwork> network_;

  public:
    std::shared_ptr<BannerAd> BannerView;
    std::shared_ptr<InterstitialAd> Interstitial;
    RewardedVideoAd* RewardBasedVideo = nullptr;

    AdmobInfor _infor;
    /// Runs when the current full-screen ad has closed (or null).
    std::function<void()> _onFullClosed;
    /// Runs after a rewarded video that paid out (or null).
    std::function<void()> _onVideoRewarded;
    bool IsFullRequesting = false;
    bool IsVideoRequesting = false;
    bool IsLoadedBanner = false;
    bool _isRewarded = false;

    /// Settings of the built-in network, used when no other network was given before Init.
    HouseAdSettings houseSettings;

    AdNetwork* Network() const { return network_.get(); }

    void Init(const AdmobInfor& infor);
    void RequestBanner();
    void RequestFull();
    void RequestVideo();
    void ShowBanner();
    void HideBanner();
    void ShowFull(std::function<void()> closedCallback);
    void ShowVideo(std::function<void()> rewardedCallback);
    /// Whether a full-screen ad is loaded and waiting.
    bool IsFullLoaded() const { return Interstitial && Interstitial->IsLoaded(); }
    /// Whether a full-screen ad (interstitial or video) is on the screen: from its show to its close.
    /// Game time stands still meanwhile, so a timed level does not run out behind it.
    bool IsFullShowing() const { return fullShowing_ || videoShowing_; }

    void Update() override;
    void OnDestroy() override;

  private:
    AdNetwork& EnsureNetwork();
    void SetShowing(bool& flag, bool on);
    void AttachVideoHandlers();
    void Record(const char* format, const char* action, const std::string& message = "");
    eng::Routine RunFullClosedNextFrame();
    eng::Routine RunVideoRewardedNextFrame();

    bool fullShowing_ = false;
    bool videoShowing_ = false;
};

}  // namespace game
