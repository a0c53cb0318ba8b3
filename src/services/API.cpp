// The service facade: start-up of analytics, remote settings, messaging and ads; the ad throttle; app pause.
#include "services/API.h"

#include <climits>
#include <cstdlib>
#include <string>

#include "data/GameManager.h"
#include "engine/Log.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "services/AdmobManager.h"
#include "services/PushMessaging.h"
#include "services/RemoteSettings.h"

namespace game {

// Starts the game's outside services and stands between the game and the ads adapter. The first
// API to wake becomes Instance and starts analytics and ads; remote settings and push messaging
// follow later, once analytics reports its dependencies as available. Banner calls pass to
// AdmobManager, while full-screen ads must also clear a time gap measured from dateShowFull. When
// no full-screen ad or video can be shown, the caller's callback runs at once, so game flow does
// not stall.
API* API::Instance = nullptr;
std::function<void()> API::bannerShown;
bool API::IsPauseSystem = false;

void API::ResetStatics() {
    Instance = nullptr;
    bannerShown = nullptr;
    IsPauseSystem = false;
}

eng::Json API::RemoteDefaults() {
    return {{"NumberModeOpen", 0},
            {"ShowFullWhenOpenApp", 0},
            {"ShowCrossWhenOpenApp", 0},
            {"ShowFull", 0},
            {"CrossAdsDataGetFromServer_ver2", ""}};
}

double API::Now() const {
    return world().time.realtimeSinceStartup;
}

void API::Awake() {
    if (InputField) InputField->SetActive(false);
    // The gap also counts from start-up: woken at 2 s, the first full-screen ad can come no
    // earlier than 32 s.
    dateShowFull = Now();
    if (Instance && Instance != this) {
        // A later scene's copy: the first facade keeps serving.
        gameObject()->SetActive(false);
        world().Destroy(gameObject());
        return;
    }
    gameObject()->dontDestroyOnLoad = true;
    Instance = this;
    SetUpAnalytics();
    InitAds();
}

void API::OnDestroy() {
    // A later copy being destroyed must not clear the pointer to the facade still in use.
    if (Instance == this) Instance = nullptr;
}

void API::SetUserProperties() {
    eng::Log::Info("Enabling data collection.");
    // Analytics drops events while collection is off, so this has to precede the login event.
    Analytics::SetAnalyticsCollectionEnabled(true);
    eng::Log::Info("Set user properties.");
    Analytics::SetUserProperty(Analytics::UserPropertySignUpMethod, signUpMethod);
    Analytics::SetUserId(userId);
}

void API::SetUpAnalytics() {
    SetUserProperties();
    Analytics::LogEvent(Analytics::EventLogin);
    if (!analytics) {
        eng::Log::Error("Could not resolve all dependencies: " + std::string(ToString(dependencyStatus)));
        return;
    }
    // The answer comes a frame later, so Awake has finished and the ads are already being set up
    // when this runs.
    analytics->CheckAndFixDependencies([this](DependencyStatus status) {
        dependencyStatus = status;
        if (status != DependencyStatus::Available) {
            eng::Log::Error("Could not resolve all dependencies: " + std::string(ToString(status)));
            return;
        }
        SetUserProperties();
        if (RemoteSettings) {
            RemoteSettings->SetDefaults(RemoteDefaults());
            eng::Log::Info("RemoteConfig configured and ready!");
        }
        if (PushMessaging) PushMessaging->Begin();
    });
}

void API::InitAds() {
    // Desktop builds take the Android settings, as every platform without its own set does.
    const AdmobInfor& infor = Data.IsModeTest ? Data.AdmobTestInfor.Infor : Data.AndroidInfor.Infor;
    if (Data.IsModeTest && InputField) InputField->SetActive(true);
    if (admobManager) admobManager->Init(infor);
}

void API::ShowBanner(bool haveUiManager) {
    if (admobManager) admobManager->ShowBanner();
    if (haveUiManager && bannerShown) bannerShown();
}

void API::HideBanner() {
    if (admobManager) admobManager->HideBanner();
}

float API::GetBannerHeight() const {
    if (!admobManager || !admobManager->BannerView) return 0.f;
    return admobManager->BannerView->GetHeightInPixels();
}

void API::ShowFull(std::function<void()> closedCallback) {
    if (isEditor) {
        if (closedCallback) closedCallback();
        return;
    }
    // With an ad shown at 100 s, a call at 129 s only runs the callback, and one at 130 s reaches
    // the adapter.
    if (admobManager && Now() - dateShowFull >= kFullInterval) {
        // The interval restarts here even when no ad was ready to show.
        admobManager->ShowFull(std::move(closedCallback));
        dateShowFull = Now();
        return;
    }
    if (closedCallback) closedCallback();
}

void API::ShowVideo(std::function<void()> rewardedCallback) {
    // Without a way to play a video, the reward is granted at once.
    if (isEditor || !admobManager) {
        if (rewardedCallback) rewardedCallback();
        return;
    }
    admobManager->ShowVideo(std::move(rewardedCallback));
}

void API::SetLevelTest() {
    if (!InputFieldText) return;
    const std::string& s = InputFieldText->text;
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 10);
    if (s.empty() || end == s.c_str() || *end != '\0' || v < INT_MIN || v > INT_MAX) return;
    GameManager::Change([v](DataSaveModule& r) { r.Level = static_cast<int>(v); });
}

void API::OnApplicationPause(bool pauseStatus) {
    if (pauseStatus) return;
    if (IsPauseSystem) {
        IsPauseSystem = false;
        return;
    }
    // An ad still on the screen keeps its own callback: that runs once, when the ad closes. Handing a
    // copy to ShowFull would run it now as well (inside the interval it runs at once), and a win
    // waiting for its ad would advance the level again on every return to the app.
    if (admobManager && admobManager->IsFullShowing()) return;
    ShowFull(nullptr);
}

}  // namespace game
