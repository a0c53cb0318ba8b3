// The service facade: ads with the full-screen throttle, analytics and remote settings start-up, app pause.
#pragma once
#include <functional>

#include "engine/Component.h"
#include "services/Analytics.h"
#include "services/ApiData.h"

namespace eng {
class GameObject;
class Text;
}  // namespace eng

namespace game {

class AdmobManager;
class RemoteSettings;
class PushMessaging;

/// One per run: the first one made becomes Instance and survives scene loads; later copies remove
/// themselves. Its parts (analytics, remote settings, push messaging, the ads adapter) are wired by
/// the scene builder before the object is first shown.
class API : public eng::Component {
  public:
    static API* Instance;
    /// The next return to the foreground follows the game's own trip elsewhere (share sheet, store,
    /// web page, leaderboards, a banner press): that return shows no ad.
    static bool IsPauseSystem;
    /// Shortest gap between two full-screen ads, in seconds.
    static constexpr double kFullInterval = 30.0;

    /// The ads adapter.
    AdmobManager* admobManager = nullptr;
    ::game::RemoteSettings* RemoteSettings = nullptr;
    ::game::PushMessaging* PushMessaging = nullptr;
    Analytics* analytics = nullptr;
    /// The ads settings asset.
    ApiData Data;
    /// Test mode's level-number entry and its text.
    eng::Text* InputFieldText = nullptr;
    eng::GameObject* InputField = nullptr;
    /// When the last full-screen ad was shown, in seconds of this run's real-time clock.
    double dateShowFull = 0;
    DependencyStatus dependencyStatus = DependencyStatus::UnavailableOther;
    /// Analytics identity of the player.
    std::string userId = "uber_user_510";
    std::string signUpMethod = "Google";
    /// True when the game runs inside an editing preview: no ads are shown there.
    bool isEditor = false;

    void Awake() override;
    void OnDestroy() override;

    /// Shows the banner (when there is one); with `haveUiManager` the layout manager makes room for it.
    void ShowBanner(bool haveUiManager);
    /// What ShowBanner(true) tells the layout manager; the layout manager sets it when it wakes (the
    /// services know nothing of the screens).
    static std::function<void()> bannerShown;
    void HideBanner();
    /// The banner's height in screen pixels, 0 without a banner.
    float GetBannerHeight() const;
    /// A full-screen ad when one is due and at least kFullInterval seconds have passed since the last.
    /// `closedCallback` (may be empty) runs at once when no ad is shown, else after the ad has closed.
    void ShowFull(std::function<void()> closedCallback);
    void ShowVideo(std::function<void()> rewardedCallback);
    /// Test mode: stores the entry field's number as the saved level.
    void SetLevelTest();
    /// The app went to the background (true) or came back to the foreground (false).
    void OnApplicationPause(bool pauseStatus);

    /// The in-app defaults of the remote settings.
    static eng::Json RemoteDefaults();
    static void ResetStatics();

  private:
    void SetUpAnalytics();
    void SetUserProperties();
    void InitAds();
    double Now() const;
};

}  // namespace game
