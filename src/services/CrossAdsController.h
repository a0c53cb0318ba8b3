// The cross-promotion popup: reads the promoted games, caches their icons, shows them once per run.
#pragma once
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Json.h"
#include "engine/WebClient.h"
#include "services/CrossAdsItem.h"
#include "services/HouseAdSettings.h"

namespace game {

class RemoteSettings;

/// The cross-promotion document as delivered by the remote settings.
struct CrossAdsDataGetFromServer {
    std::string CrossAdsVersion;
    std::vector<CrossAdsData> CrossAdsDatas;
    /// One entry per popup slot: the application identifier of the game shown first in that slot.
    std::vector<std::string> BundleIdsStart;
};

/// One per run: the first one made becomes Instance and survives scene loads, later copies remove
/// themselves. Before its first frame it waits for the remote settings, then builds the popup from
/// the document (remote or stored), loading cached icons and downloading missing ones. The popup only
/// becomes ready in a run that found every icon it needs on disk.
///
/// The driver sees {"type":"crossads","action":...}: "build" (shown, downloading, ready), "download"
/// (name, url), "downloaded" (name, bytes), "download_failed" (name, error), "show", "store"
/// (bundleId, slot), "close".
class CrossAdsController : public eng::Component {
  public:
    static CrossAdsController* Instance;

    /// Storage keys of the last document text used and of its version.
    static constexpr const char* kStoredDocumentKey = "CrossAdsDataGetFromServer_ver2";
    static constexpr const char* kStoredVersionKey = "CrossAdsVersion";
    /// The remote setting that carries the document.
    static constexpr const char* kRemoteKey = "CrossAdsDataGetFromServer_ver2";

    bool IsReadyToShow = false;
    bool isShowed = false;
    /// The build has run (the document is read and the cached icons looked for), in this run.
    bool IsBuilt = false;

    /// The whole popup (shown and hidden), the sliding panel, and the row the icons go into.
    eng::GameObject* crossAdsOverlay = nullptr;
    eng::GameObject* crossAdsPopup = nullptr;
    eng::GameObject* crossAdsContent = nullptr;
    /// Makes one icon item under the given parent (hidden until set up).
    std::function<CrossAdsItem*(eng::GameObject* parent)> crossAdsItemTemplate;

    CrossAdsDataGetFromServer crossAdsDataGetFromServer;
    std::vector<CrossAdsData> adsDatasPosition1, adsDatasPosition2;
    /// Items made by the build, in slot order; they stay for the run.
    std::vector<CrossAdsItem*> items;

    // --- settings (scene data)
    /// Where the document comes from; when null, the facade's remote settings are used.
    RemoteSettings* remoteSettings = nullptr;
    /// This game's application identifier; empty = ask the device.
    std::string ownApplicationId;
    /// Store page address; the promoted game's identifier is appended (the query key "id").
    std::string storeAddress = "https://play.google.com/store/apps/details?id=";
    /// Data-folder subfolder the icons are cached in.
    std::string cacheFolder = "crossads";
    /// Limits of one icon download.
    eng::WebRequestOptions iconRequest{5000, 15000, 1u << 20};
    /// Largest icon side accepted, in pixels.
    int maxIconSide = 1024;
    /// Most slots the popup has (one saved index each).
    static constexpr std::size_t kSlots = 3;
    /// Side of the square each icon is fitted into, in canvas units.
    float iconCell = 260;
    float slideDistance = 1000, slideSeconds = 0.5f;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    /// Slides the popup in, once per run and only when it is ready and has a game with its icon to show.
    void ShowCrossAds();
    /// Items of the popup that show a game with its icon.
    int GamesShown() const;
    /// Every game of the document but this one whose icon is cached on the device, in document order:
    /// what the house ads may show.
    std::vector<PromotedGame> PromotedGames();
    /// The close button: slides the popup out now, also while a store visit is still pending.
    void Click_Close();
    /// Opens the store page of `bundleId`, moves slot `indexInPopup` on to its next game, and closes
    /// once the player is back in the game (or at once when they press close).
    void GoToStore(const std::string& bundleId, int indexInPopup);

    eng::Routine InitCrossAdsDatas();
    /// Waits for the return from the store, then slides out.
    eng::Routine CloseCrossAds();
    /// Fetches one icon into the cache as `<name>.png`; logs and gives up on any fault.
    eng::Routine DownloadIconGame(std::string name, std::string url);

    /// Reads a document; a broken one gives false with the reason, and bad entries are skipped.
    static bool ParseDocument(const std::string& text, CrossAdsDataGetFromServer& out, std::string& error);
    /// A name that may be used as the stem of an icon file (no folders, not "." or "..").
    static bool IsPlainFileName(const std::string& name);
    /// Data-folder relative path of an icon file, or empty for a name that may not name a file.
    std::string IconFile(const std::string& name) const;
    /// Loads a cached icon into the sprite catalogue; the sprite key, or empty when there is none.
    std::string LoadIconGame(const std::string& name);
    /// Checks icon bytes before they are used or kept: a PNG of sensible size that decodes whole (with the
    /// sprite catalogue's decoder, when the platform gave it one).
    bool CheckIcon(const std::string& bytes, std::string& error) const;
    /// This game's own identifier (the setting, else the device's).
    std::string OwnApplicationId() const;
    /// Moves slot s on to the next game not shown in another slot and fetches its icon.
    void RotateSlot(int slot);

    /// Back to a fresh app start (tests build a new world each time).
    static void ResetStatics();

  private:
    void SlideOut();
    /// The close that waits for the return from the store.
    eng::RoutineHandle closeAfterStore_;

    // The steps of InitCrossAdsDatas once the remote settings are done.
    /// What a build made: icons shown, and whether any is still downloading.
    struct BuildTally {
        int shown = 0;
        bool downloading = false;
    };
    /// The document to build from: the remote one when the fetch succeeded, else the stored copy (logged).
    std::string DocumentText() const;
    /// Reads `text` into crossAdsDataGetFromServer; a broken one is logged, leaves it empty and gives false.
    bool ReadDocument(const std::string& text);
    /// Sorts the games into their slots' lists and builds each slot the document starts.
    void BuildSlots(BuildTally& tally);
    /// Slot s: its game (never this one), its cached icon shown or its download started, its index saved.
    void BuildSlot(int s, const std::string& self, bool sameVersion, BuildTally& tally);
    /// The game slot s shows: the remembered one while the document still has it, else the one it starts
    /// with (`start`); -1 (logged) when the slot's games do not include that one.
    int SlotGameIndex(int s, const std::string& start);
    /// Shows `game` in slot s from its cached icon `file`; false when no usable icon is cached.
    bool ShowCachedIcon(CrossAdsData& game, const std::string& file, int s, BuildTally& tally);
    /// Keeps the document text and its version for the next start.
    void StoreDocument(const std::string& text);

    RemoteSettings* FindRemoteSettings() const;
    std::vector<CrossAdsData>& ListOf(int slot) { return slot == 0 ? adsDatasPosition1 : adsDatasPosition2; }
    static const char* SuffixOf(int slot) { return slot == 0 ? "_pos1" : "_pos2"; }
    void LayoutItems();
    void Slide(float from, float to, std::function<void()> done);
    void Record(const std::string& action, eng::Json fields = eng::Json::object());

    // Lets late web answers see that this controller is gone.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    bool duplicate_ = false;
    /// Sprite keys of the icons PromotedGames loaded, by icon file stem.
    std::map<std::string, std::string> promotedIcons_;
};

}  // namespace game
