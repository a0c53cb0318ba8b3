// Ads adapter: requests, shows and the handling of every banner, interstitial and video event.
#include "services/AdmobManager.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/World.h"
#include "services/API.h"
#include "services/Analytics.h"
#include "services/HouseAdNetwork.h"

namespace game {
namespace {
// The desktop reports one screen pixel per density-independent pixel.
constexpr float kPixelScale = 1.f;

// Rounds to the nearest whole number for the log, halves away from zero: 49.5 becomes "50", where
// std::to_string on the float would print "49.500000".
std::string Whole(float v) {
    return std::to_string(static_cast<long>(std::lround(v)));
}
}  // namespace

// Made on first use and kept, so Init and the later requests talk to the same network that Update
// polls.
AdNetwork& AdmobManager::EnsureNetwork() {
    if (!network_) network_ = std::make_unique<HouseAdNetwork>(world(), houseSettings);
    return *network_;
}

// The "message" key is left out when there is no text, so a click event carries just its format
// and action.
void AdmobManager::Record(const char* format, const char* action, const std::string& message) {
    eng::Json e = {{"format", format}, {"action", action}};
    if (!message.empty()) e["message"] = message;
    world().events.Add("ad", e);
}

void AdmobManager::Init(const AdmobInfor& infor) {
    AdNetwork& net = EnsureNetwork();
    // The callback reads _infor when it runs, not now. Answers come from a later Poll, by which
    // time the assignment below has filled in the settings.
    net.Initialize([this] { eng::Log::Info(_infor.AdmobAppId); });
    _infor = infor;
    if (_infor.IsUseBanner) RequestBanner();
    if (_infor.IsUseFull) RequestFull();
    if (_infor.IsUseVideo) {
        RewardBasedVideo = &net.RewardBasedVideo();
        // Handlers go on before the load is requested, so its answer finds them in place.
        AttachVideoHandlers();
        RequestVideo();
    }
}

void AdmobManager::RequestBanner() {
    // The old banner is taken down before its replacement is made, so a repeated request does not
    // leave two.
    if (BannerView) {
        BannerView->Destroy();
        BannerView.reset();
    }
    float width = 0;
    if (eng::IDevice* d = world().device()) width = d->SafeArea().w;
    // Without a device, or with an empty safe area, the full screen width is used. The division
    // then drops any fraction: 411.4 pixels at scale 1 ask for 411.
    if (width <= 0) width = static_cast<float>(world().camera.screenWidth);
    const int widthDp = static_cast<int>(width / kPixelScale);
    eng::Log::Info("requesting width: " + std::to_string(widthDp));

    BannerView = EnsureNetwork().CreateBanner(_infor.AdmobBannerId, AdSize::AnchoredAdaptive, widthDp,
                                              _infor.BannerPosition);
    BannerView->OnAdLoaded = [this] {
        eng::Log::Info("HandleAdLoaded event received");
        eng::Log::Info("Ad Height: " + Whole(BannerView->GetHeightInPixels()) +
                       ", width: " + Whole(BannerView->GetWidthInPixels()));
        IsLoadedBanner = true;
        Record("banner", "loaded");
    };
    BannerView->OnAdFailedToLoad = [this](const std::string& message) {
        eng::Log::Warning("HandleFailedToReceiveAd event received with message: " + message);
        IsLoadedBanner = false;
        Record("banner", "load_failed", message);
    };
    BannerView->OnAdOpening = [] {
        eng::Log::Info("HandleAdOpened event received");
        // A press on the banner takes the player out of the game. The flag makes
        // API::OnApplicationPause skip its full-screen ad on the return, and that return clears
        // it.
        API::IsPauseSystem = true;
    };
    BannerView->OnAdClosed = [] { eng::Log::Info("HandleAdClosed event received"); };
    BannerView->OnAdLeavingApplication = [this] {
        eng::Log::Info("HandleAdLeftApplication event received");
        Record("banner", "click");
    };
    BannerView->LoadAd(AdRequest{{"SIMULATOR", "0123456789ABCDEF0123456789ABCDEF"}});
}

void AdmobManager::RequestFull() {
    // A load in progress is left alone; going on would destroy the interstitial that is still
    // waiting for its answer. The loaded, failed and closed handlers lower the flag again.
    if (IsFullRequesting) return;
    IsFullRequesting = true;
    if (Interstitial) {
        Interstitial->Destroy();
        Interstitial.reset();
    }
    Interstitial = EnsureNetwork().CreateInterstitial(_infor.AdmobFullId);
    Interstitial->OnAdLoaded = [this] {
        IsFullRequesting = false;
        eng::Log::Info("Full Loaded");
        Analytics::LogEvent("Ads", "Full", "Loaded");
        Record("interstitial", "loaded");
    };
    Interstitial->OnAdFailedToLoad = [this](const std::string& message) {
        // No retry here: the next ShowFull without an ad asks again.
        IsFullRequesting = false;
        eng::Log::Warning("Full Failed " + message);
        Analytics::LogEvent("Ads", "Full", "Failed");
        Record("interstitial", "load_failed", message);
    };
    Interstitial->OnAdLeavingApplication = [this] {
        // The player follows the ad elsewhere: the return is our own doing and shows no other ad.
        API::IsPauseSystem = true;
        eng::Log::Info("Full Clicked");
        Analytics::LogEvent("Ads", "Full", "Clicked");
        Record("interstitial", "click");
    };
    Interstitial->OnAdClosed = [this] {
        // The showing state ends at once, but the caller's callback waits for the next frame,
        // after this handler has finished.
        SetShowing(fullShowing_, false);
        StartCoroutine(RunFullClosedNextFrame());
        eng::Log::Info("Full Closed");
        Analytics::LogEvent("Ads", "Full", "Closed");
        // The flag must be down before the call below, or RequestFull would return at its first
        // check and no next ad would be loaded.
        IsFullRequesting = false;
        RequestFull();
    };
    Interstitial->LoadAd(AdRequest{});
}

// The network has one rewarded video for its whole life, so the handlers are attached once from
// Init and serve each later load, unlike the interstitial's, which are set on every new object.
void AdmobManager::AttachVideoHandlers() {
    if (!RewardBasedVideo) return;
    RewardBasedVideo->OnAdLoaded = [this] {
        IsVideoRequesting = false;
        eng::Log::Info("Video Loaded");
        Analytics::LogEvent("Ads", "Video", "Loaded");
        Record("rewarded", "loaded");
    };
    RewardBasedVideo->OnAdFailedToLoad = [this](const std::string& message) {
        IsVideoRequesting = false;
        eng::Log::Warning("Video Failed");
        Analytics::LogEvent("Ads", "Video", "Failed");
        Record("rewarded", "load_failed", message);
    };
    RewardBasedVideo->OnAdRewarded = [this](const std::string&, double) {
        // Just notes that the reward was earned; the caller's callback is started when the video
        // closes. The reward's type and amount are not used.
        _isRewarded = true;
        eng::Log::Info("Video Rewarded");
        Analytics::LogEvent("Ads", "Video", "Rewarded ");
        Record("rewarded", "rewarded");
    };
    RewardBasedVideo->OnAdLeavingApplication = [this] {
        API::IsPauseSystem = true;
        eng::Log::Info("Video Clicked");
        Analytics::LogEvent("Ads", "Video", "Clicked");
        Record("rewarded", "click");
    };
    RewardBasedVideo->OnAdClosed = [this] {
        SetShowing(videoShowing_, false);
        // Closing the video early leaves _isRewarded false, so no reward is given. It is reset
        // after use so that the next video has to earn its own.
        if (_isRewarded) {
            StartCoroutine(RunVideoRewardedNextFrame());
            _isRewarded = false;
        }
        eng::Log::Info("Video Closed");
        Analytics::LogEvent("Ads", "Video", "Closed");
        IsVideoRequesting = false;
        RequestVideo();
    };
}

void AdmobManager::RequestVideo() {
    if (IsVideoRequesting) return;
    if (!RewardBasedVideo) {
        eng::Log::Warning("rewarded video requested, but videos are switched off in the ad settings");
        return;
    }
    IsVideoRequesting = true;
    RewardBasedVideo->LoadAd(AdRequest{}, _infor.AdmobVideoId);
}

void AdmobManager::ShowBanner() {
    if (BannerView) BannerView->Show();
}

void AdmobManager::HideBanner() {
    if (BannerView) BannerView->Hide();
}

void AdmobManager::ShowFull(std::function<void()> closedCallback) {
    if (fullShowing_) {
        // One is up already: it keeps its own callback (and its card); this caller goes on at once.
        if (closedCallback) closedCallback();
        return;
    }
    // The callback is stored and the state set before Show, so both are ready whatever event the
    // ad raises next.
    if (Interstitial && Interstitial->IsLoaded()) {
        _onFullClosed = std::move(closedCallback);
        SetShowing(fullShowing_, true);
        Interstitial->Show();
        return;
    }
    // With no ad loaded the caller goes on immediately, and a load is started for a later call.
    if (closedCallback) closedCallback();
    _onFullClosed = nullptr;
    RequestFull();
}

// When no video is loaded the reward callback runs anyway, so a missing ad does not cost the
// player the reward. A loaded video has to be watched until the network reports the reward.
void AdmobManager::ShowVideo(std::function<void()> rewardedCallback) {
    if (RewardBasedVideo && RewardBasedVideo->IsLoaded()) {
        _onVideoRewarded = std::move(rewardedCallback);
        SetShowing(videoShowing_, true);
        RewardBasedVideo->Show();
        return;
    }
    if (rewardedCallback) rewardedCallback();
    _onVideoRewarded = nullptr;
    RequestVideo();
}

eng::Routine AdmobManager::RunFullClosedNextFrame() {
    co_await eng::NextFrame{};
    // Moved into a local before the call, so the callback may itself call ShowFull and store a new
    // one without it being overwritten. The member is cleared explicitly because a moved-from
    // std::function has no guaranteed state.
    if (auto fn = std::move(_onFullClosed)) {
        _onFullClosed = nullptr;
        fn();
    }
}

eng::Routine AdmobManager::RunVideoRewardedNextFrame() {
    co_await eng::NextFrame{};
    // Same order as for the interstitial: the member is emptied first, so the reward runs once and
    // may start another video.
    if (auto fn = std::move(_onVideoRewarded)) {
        _onVideoRewarded = nullptr;
        fn();
    }
}

void AdmobManager::Update() {
    // Network answers are delivered inside this call, so the load, click and close handlers above
    // run on the main thread during the frame's update.
    if (network_) network_->Poll();
}

// Takes the flag by reference to serve both formats. It is written first because the hold on the
// world's time is then worked out afresh from IsFullShowing().
void AdmobManager::SetShowing(bool& flag, bool on) {
    flag = on;
    world().time.Hold(this, IsFullShowing());
}

void AdmobManager::OnDestroy() {
    // Lifts the hold even if an ad is still up, so it does not outlast this component. The
    // rewarded video is not destroyed here, as it belongs to the network.
    world().time.Hold(this, false);
    if (BannerView) BannerView->Destroy();
    if (Interstitial) Interstitial->Destroy();
}

}  // namespace game
