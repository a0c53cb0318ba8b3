// The screens' calls into the audio manager, the service facade, remote settings, analytics and the app.
#include "screens/ScreenServices.h"

#include <optional>

#include "data/AssetPath.h"
#include "engine/Device.h"
#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "play/PlayServices.h"
#include "screens/UiManager.h"
#include "services/API.h"
#include "services/AdmobManager.h"
#include "services/Analytics.h"
#include "services/AudioManager.h"
#include "services/CrossAdsController.h"
#include "services/GPG_LeaderboardManager.h"
#include "services/RemoteSettings.h"

namespace game {

namespace {

// Fills one field if it can. A missing key is skipped silently; a value of the wrong type is
// caught here, so one bad entry does not stop the others from being read.
template <class T>
void ReadField(const eng::Json& doc, const char* key, T& out, const std::string& path) {
    if (!doc.contains(key)) return;
    try {
        // The assignment happens only after the conversion has succeeded, so a failed one leaves
        // the default untouched.
        out = doc.at(key).get<T>();
    } catch (const std::exception&) {
        eng::Log::Warning(path + ": '" + key + "' has the wrong type; keeping its default");
    }
}

}  // namespace

// Gives usable links in every case: the object starts with its built-in values, and each failure
// returns it as it is. A file that cannot be read is a warning, while one with broken content is
// an error.
ScreenLinks ScreenLinks::Load(const std::string& path) {
    ScreenLinks links;
    const std::optional<std::string> text = eng::ReadFile(path);
    if (!text) {
        eng::Log::Warning("no screen links at " + path + "; using the built-in addresses");
        return links;
    }
    eng::Json doc;
    try {
        doc = eng::Json::parse(*text);
    } catch (const std::exception& e) {
        eng::Log::Error(path + " is not valid JSON (" + e.what() + "); using the built-in addresses");
        return links;
    }
    // Text can be valid JSON and still be a list or a number, which has no named fields to read.
    if (!doc.is_object()) {
        eng::Log::Error(path + " is not a JSON object; using the built-in addresses");
        return links;
    }
    ReadField(doc, "storeDetailsUrl", links.storeDetailsUrl, path);
    ReadField(doc, "menuShareText", links.menuShareText, path);
    ReadField(doc, "menuShareTitle", links.menuShareTitle, path);
    ReadField(doc, "winShareText", links.winShareText, path);
    ReadField(doc, "winShareTitle", links.winShareTitle, path);
    ReadField(doc, "dailyShareLink", links.dailyShareLink, path);
    return links;
}

std::string ScreenLinks::StorePage(const std::string& applicationId) const {
    // The id joins an existing query with '&' or starts one with '?'. An address ending in
    // "details" becomes "details?id=app"; one ending in "details?hl=en" becomes
    // "details?hl=en&id=app".
    const char sep = storeDetailsUrl.find('?') == std::string::npos ? '?' : '&';
    return storeDetailsUrl + sep + "id=" + applicationId;
}

namespace ScreenServices {
namespace {

// Empty means not loaded yet; Links fills it and Reset empties it.
std::optional<ScreenLinks>& CachedLinks() {
    static std::optional<ScreenLinks> links;
    return links;
}

// Kept apart from the hooks, so Reset does not remove it.
std::function<void()>& QuitHandler() {
    static std::function<void()> handler;
    return handler;
}

// Null when there is no facade or the facade has no settings; the remote calls below then answer
// false or 0.
RemoteSettings* Remote() {
    return API::Instance ? API::Instance->RemoteSettings : nullptr;
}

}  // namespace

// Replacements for the services. Most calls below try their hook first, then the real service, and
// then do little or nothing. An unset hook is an empty function, which tests as false.
Overrides& Hooks() {
    static Overrides hooks;
    return hooks;
}

// Drops the hooks and the cached links, so the next call to Links reads the file again.
void Reset() {
    Hooks() = Overrides{};
    CachedLinks().reset();
}

// ---------------------------------------------------------------- sound

void PlaySound(const std::string& cue) {
    if (Hooks().playSound) return Hooks().playSound(cue);
    if (AudioManager::instance) AudioManager::instance->PlaySound(cue);
}

// Goes straight to the two players, without a hook; each may be missing on its own.
void SetPlayersVolume(float volume) {
    AudioManager* am = AudioManager::instance;
    if (!am) return;
    if (am->AS_SOUND) am->AS_SOUND->SetVolume(volume);
    if (am->AS_MUSIC) am->AS_MUSIC->SetVolume(volume);
}

// ---------------------------------------------------------------- facade

void ShowFull(std::function<void()> closed) {
    if (Hooks().showFull) return Hooks().showFull(std::move(closed));
    if (API::Instance) return API::Instance->ShowFull(std::move(closed));
    // With no facade the callback still has to run, because callers wait for it: PopupShowVideoAds
    // starts its closing animation there. The test allows an empty callback, as calling one would
    // throw.
    if (closed) closed();
}

void ShowBanner(bool haveUiManager) {
    if (Hooks().showBanner) return Hooks().showBanner(haveUiManager);
    if (API::Instance) return API::Instance->ShowBanner(haveUiManager);
    // No facade: there is no banner, but the layout still takes its margin.
    if (haveUiManager && UiManager::Instance) UiManager::Instance->OnBannerShow();
}

float BannerHeight() {
    if (Hooks().bannerHeight) return Hooks().bannerHeight();
    // Height 0 when no facade exists.
    return API::Instance ? API::Instance->GetBannerHeight() : 0.f;
}

bool BannerLoaded() {
    if (Hooks().bannerLoaded) return Hooks().bannerLoaded();
    // Tested link by link from the left, so a missing facade or ad manager reads as not loaded.
    return API::Instance && API::Instance->admobManager && API::Instance->admobManager->IsLoadedBanner;
}

void SetIsPauseSystem() {
    // The flag is static, so it can be set even when no API instance exists.
    API::IsPauseSystem = true;
}

// ---------------------------------------------------------------- remote settings

bool RemoteFetchDone() {
    if (Hooks().remoteFetchDone) return Hooks().remoteFetchDone();
    const RemoteSettings* r = Remote();
    return r && r->IsFetchDone;
}

bool RemoteFetchSuccess() {
    if (Hooks().remoteFetchSuccess) return Hooks().remoteFetchSuccess();
    const RemoteSettings* r = Remote();
    return r && r->IsFetchSuccess;
}

int64_t RemoteLong(const std::string& key) {
    if (Hooks().remoteLong) return Hooks().remoteLong(key);
    const RemoteSettings* r = Remote();
    // 0 is also the answer without settings, so callers cannot tell that from a stored 0.
    return r ? r->GetValue(key).LongValue() : 0;
}

// ---------------------------------------------------------------- cross-promotion

bool CrossAdsPresent() {
    if (Hooks().crossAdsPresent) return Hooks().crossAdsPresent();
    return CrossAdsController::Instance != nullptr;
}

void ShowCrossAds() {
    if (Hooks().showCrossAds) return Hooks().showCrossAds();
    if (CrossAdsController::Instance) CrossAdsController::Instance->ShowCrossAds();
}

// ---------------------------------------------------------------- analytics

void LogEvent(const std::string& name, const std::string& param, int value) {
    // With a hook set the event goes only to the hook and does not reach Analytics.
    if (Hooks().logEvent) return Hooks().logEvent(name, param, value);
    Analytics::LogEvent(name, param, value);
}

// ---------------------------------------------------------------- leaderboards

void OnShowLeaderBoard() {
    if (Hooks().showLeaderBoard) return Hooks().showLeaderBoard();
    if (GPG_LeaderboardManager::instance) return GPG_LeaderboardManager::instance->OnShowLeaderBoard();
    // Opening the platform's screen would take the player out of the game.
    API::IsPauseSystem = true;
    eng::Log::Info("no leaderboard manager in this scene");
}

void OnAddScoreToLeaderBoard(int64_t score) {
    if (Hooks().addScoreToLeaderBoard) return Hooks().addScoreToLeaderBoard(score);
    // Without a manager the score is dropped silently; it is not kept for a later try.
    if (GPG_LeaderboardManager::instance)
        GPG_LeaderboardManager::instance->OnAddScoreToLeaderBoard(score, false);
}

// ---------------------------------------------------------------- tutorials

bool IsShowingTutorial() {
    return Hooks().isShowingTutorial ? Hooks().isShowingTutorial() : PlayServices::IsShowingTutorial();
}

// ---------------------------------------------------------------- app

void ShareResult(eng::World& world, const std::string& text, const std::string& title,
                 const std::string& imagePath) {
    // Set before either way out, so the flag is up whether a hook or the device does the sharing.
    SetIsPauseSystem();
    // The picture's path goes out in this event and to the hook. The device's Share below gets
    // only the text, the title and the application id.
    if (!imagePath.empty()) world.events.Add("share_card", {{"file", imagePath}});
    if (Hooks().shareResult) return Hooks().shareResult(text, title, imagePath);
    eng::IDevice* d = world.device();
    if (!d) {
        eng::Log::Warning("share: no device to share with");
        return;
    }
    d->Share(text, title, d->ApplicationId());
}

void QuitApp(eng::World& world) {
    // Recorded first, so the event is there whichever of the three ways below is taken.
    world.events.Add("app_quit");
    if (Hooks().quitApp) return Hooks().quitApp();
    // The first pair of brackets fetches the stored handler, the second runs it.
    if (QuitHandler()) return QuitHandler()();
    eng::Log::Info("quit asked for; this platform closes the app from its own window");
}

// Replaces the handler set before; an empty function removes it, and QuitApp then only logs.
void SetQuitHandler(std::function<void()> handler) {
    QuitHandler() = std::move(handler);
}

// Loads at the first request and keeps the result, even if the file failed and it holds just the
// defaults. The reference must not be kept across Reset, which destroys the object.
const ScreenLinks& Links() {
    if (!CachedLinks()) CachedLinks() = ScreenLinks::Load(AssetPath("data/links.json"));
    return *CachedLinks();
}

}  // namespace ScreenServices
}  // namespace game
