// The screens' one door to sound, ads, remote settings, analytics, leaderboards, tutorials and the app
// itself.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace eng {
class World;
}

namespace game {

/// Addresses and texts the menu and popups hand to the device (assets/data/links.json).
struct ScreenLinks {
    /// The store's app-details page; the game's application identifier goes in its "id" query key.
    std::string storeDetailsUrl = "https://play.google.com/store/apps/details";
    std::string menuShareText = "Blockwise - a relaxing block puzzle. Come and beat my score!";
    std::string menuShareTitle = "Blockwise";
    std::string winShareText = "I just cleared a Blockwise challenge level. Can you do it too?";
    std::string winShareTitle = "Blockwise";
    /// The page a shared daily result links to ("dailyShareLink").
    std::string dailyShareLink = "https://blockwise.example.org/play";
    const std::string& ShareLink() const { return dailyShareLink; }

    /// Reads the file; a missing or broken file (or field) is logged and keeps the defaults above.
    static ScreenLinks Load(const std::string& path);
    /// The store page of `applicationId`.
    std::string StorePage(const std::string& applicationId) const;
};

/// Every call skips (or answers with a neutral value) what is missing from the world, so the screens
/// run in tests and tools without the services. Tests may replace any answer through Hooks().
namespace ScreenServices {

/// Stand-ins a test puts in place of the real services; an empty function means "use the real one".
struct Overrides {
    std::function<void(const std::string& cue)> playSound;
    std::function<void(std::function<void()> closed)> showFull;
    std::function<void(bool haveUiManager)> showBanner;
    std::function<float()> bannerHeight;
    std::function<bool()> bannerLoaded;
    std::function<bool()> remoteFetchDone;
    std::function<bool()> remoteFetchSuccess;
    std::function<int64_t(const std::string& key)> remoteLong;
    std::function<bool()> crossAdsPresent;
    std::function<void()> showCrossAds;
    std::function<void(const std::string& name, const std::string& param, int value)> logEvent;
    std::function<void()> showLeaderBoard;
    std::function<void(int64_t score)> addScoreToLeaderBoard;
    std::function<bool()> isShowingTutorial;
    std::function<void()> quitApp;
    std::function<void(const std::string& text, const std::string& title, const std::string& imagePath)>
        shareResult;
};
Overrides& Hooks();
/// Forgets the overrides and the cached links (a fresh world per test).
void Reset();

// --- sound (AudioManager)
/// Plays a cue by its field's clip name (the cue's own name), honouring the sound switch.
void PlaySound(const std::string& cue);
/// Both players' volume (1 on, 0 off), as the sound button sets it.
void SetPlayersVolume(float volume);

// --- the service facade (API)
void ShowFull(std::function<void()> closed);
void ShowBanner(bool haveUiManager);
/// Banner height in screen pixels, 0 without a banner view.
float BannerHeight();
/// The banner has finished loading.
bool BannerLoaded();
/// The next return to the foreground is the game's own doing and shows no ad.
void SetIsPauseSystem();

// --- remote settings
bool RemoteFetchDone();
bool RemoteFetchSuccess();
/// The setting as a whole number (0 when absent).
int64_t RemoteLong(const std::string& key);

// --- cross-promotion (present only when a CrossAdsController lives)
bool CrossAdsPresent();
void ShowCrossAds();

// --- analytics
void LogEvent(const std::string& name, const std::string& param, int value);

// --- leaderboards
void OnShowLeaderBoard();
void OnAddScoreToLeaderBoard(int64_t score);

// --- sharing a result
/// Offers a result to the device's share sheet: the text (the desktop copies it, the browser hands it
/// to its Web Share API or copies it) and, when `imagePath` is not empty, the card written there
/// (recorded as the event {"type":"share_card","file":...}).
void ShareResult(eng::World& world, const std::string& text, const std::string& title,
                 const std::string& imagePath);

// --- tutorials
bool IsShowingTutorial();

// --- the app
/// Leaves the app: records {"type":"app_quit"} and runs the handler the app registered.
void QuitApp(eng::World& world);
/// The platform's way to close the app (set by the app at start-up).
void SetQuitHandler(std::function<void()> handler);

// --- settings
/// links.json from the game's data folder, read on first use.
const ScreenLinks& Links();

}  // namespace ScreenServices
}  // namespace game
