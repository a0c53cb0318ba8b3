// The cross-promotion popup: document reading, slot choice, icon cache and downloads, show, store, close.
#include "services/CrossAdsController.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "data/GameManager.h"
#include "engine/Device.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/SpriteCatalog.h"
#include "engine/Storage.h"
#include "engine/Tween.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "services/API.h"
#include "services/RemoteSettings.h"

namespace game {

// Picks promoted games from a JSON document and shows them in a sliding popup whose icons come
// from a disk cache. Start launches a coroutine that waits for the remote settings, reads the
// document, fills up to three slots and stores the text for a later start without a remote answer.
// Downloads only write files, so an icon fetched now reaches the popup at a later build. The game
// index of each slot lives in GameManager::dataSave: the build reads it, and a store visit moves
// it on. Opening, closing and store visits share one sliding panel and one pending close.
CrossAdsController* CrossAdsController::Instance = nullptr;

namespace {

// Longest game name used as a file stem; longer ones could not be written on common file systems.
constexpr std::size_t kMaxNameLength = 128;
// A document promotes a handful of games; anything far beyond that is not a document of ours.
constexpr std::size_t kMaxGames = 256;
// Largest document read; a handful of games fit in a few kilobytes.
constexpr std::size_t kMaxDocumentBytes = 64 * 1024;
// Longest document text echoed to the log.
constexpr std::size_t kMaxLoggedText = 4096;

bool IsWebAddress(const std::string& s) {
    return s.rfind("http://", 0) == 0 || s.rfind("https://", 0) == 0;
}

// Percent-encodes everything but the unreserved characters, so an identifier cannot add query keys.
std::string EncodeQueryValue(const std::string& value) {
    std::string out;
    // The byte must be unsigned: a negative char would be widened and printed as eight hex digits
    // instead of two. A space becomes "%20", and a two-byte UTF-8 letter becomes two escapes such
    // as "%C3%A9".
    for (const unsigned char c : value) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            // Room for the percent sign, two hex digits and the terminating zero.
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        }
    }
    return out;
}

// A missing key gives an empty string silently, while a value of another type is logged first.
// Callers therefore cannot tell absent from empty.
std::string ReadText(const eng::Json& j, const char* key) {
    if (!j.contains(key)) return "";
    const eng::Json& v = j.at(key);
    if (v.is_string()) return v.get<std::string>();
    eng::Log::Warning(std::string("cross ads: '") + key + "' is not text; taken as empty");
    return "";
}

}  // namespace

void CrossAdsController::Awake() {
    if (Instance && Instance != this) {
        // The flag makes Start return early, so a copy that still gets its Start call cannot run a
        // second build against the same save data and storage.
        duplicate_ = true;
        world().Destroy(gameObject());
        return;
    }
    Instance = this;
    gameObject()->dontDestroyOnLoad = true;
}

void CrossAdsController::Start() {
    if (duplicate_) return;
    StartCoroutine(InitCrossAdsDatas());
}

void CrossAdsController::OnDestroy() {
    // A duplicate is destroyed while the real controller lives on, so only the registered one may
    // clear the pointer.
    if (Instance == this) Instance = nullptr;
}

void CrossAdsController::ResetStatics() {
    Instance = nullptr;
}

RemoteSettings* CrossAdsController::FindRemoteSettings() const {
    // An explicitly assigned object wins over the one held by API. The result is null while
    // neither exists, so callers must check it.
    if (remoteSettings) return remoteSettings;
    return API::Instance ? API::Instance->RemoteSettings : nullptr;
}

std::string CrossAdsController::OwnApplicationId() const {
    if (!ownApplicationId.empty()) return ownApplicationId;
    return world().device() ? world().device()->ApplicationId() : "";
}

void CrossAdsController::Record(const std::string& action, eng::Json fields) {
    eng::Json e;
    e["action"] = action;
    // Fields are copied after the action is set, so a field that is itself called "action" would
    // replace it.
    for (auto& [k, v] : fields.items()) e[k] = v;
    world().events.Add("crossads", std::move(e));
}

// ---------------------------------------------------------------- the document

bool CrossAdsController::ParseDocument(const std::string& text, CrossAdsDataGetFromServer& out,
                                       std::string& error) {
    // Cleared before any check, so each return of false leaves an empty document behind rather
    // than the previous one.
    out = {};
    // The size is checked before parsing, so an oversized text costs no parse.
    if (text.size() > kMaxDocumentBytes) {
        error = "larger than " + std::to_string(kMaxDocumentBytes) + " bytes";
        return false;
    }
    std::string parseError;
    const std::optional<eng::Json> parsed = eng::ParseJson(text, &parseError);
    if (!parsed) {
        error = "not valid JSON: " + parseError;
        return false;
    }
    const eng::Json& j = *parsed;
    if (!j.is_object()) {
        error = "not a JSON object";
        return false;
    }
    out.CrossAdsVersion = ReadText(j, "CrossAdsVersion");
    if (j.contains("CrossAdsDatas")) {
        const eng::Json& games = j.at("CrossAdsDatas");
        if (!games.is_array()) {
            eng::Log::Warning("cross ads: 'CrossAdsDatas' is not a list; no games");
        } else {
            for (std::size_t i = 0; i < games.size(); ++i) {
                // The cap counts the games kept, not the entries seen: entries skipped for not
                // being objects do not use it up.
                if (out.CrossAdsDatas.size() == kMaxGames) {
                    eng::Log::Warning("cross ads: only the first " + std::to_string(kMaxGames) +
                                      " games are read");
                    break;
                }
                const eng::Json& g = games[i];
                if (!g.is_object()) {
                    eng::Log::Warning("cross ads: game " + std::to_string(i) + " is not an object; skipped");
                    continue;
                }
                CrossAdsData d;
                d.Name = ReadText(g, "Name");
                d.BundleId = ReadText(g, "BundleId");
                d.LinkIconGame = ReadText(g, "LinkIconGame");
                // A missing or non-numeric Position keeps the default of CrossAdsData. Otherwise 1
                // stays 1, 5000000000 is clamped to 1073741824, 1.0 counts as 1 and 1.5 becomes 0.
                // BuildSlots only compares the result with 1.
                if (g.contains("Position")) {
                    const eng::Json& p = g.at("Position");
                    // Only "is it 1" matters, so out-of-range numbers need no exact value.
                    if (p.is_number_integer())
                        d.Position = static_cast<int>(std::clamp<int64_t>(p.get<int64_t>(), -1, 1 << 30));
                    else if (p.is_number())
                        d.Position = p.get<double>() == 1.0 ? 1 : 0;
                    else
                        eng::Log::Warning("cross ads: game " + std::to_string(i) +
                                          " has a 'Position' that is no number");
                }
                out.CrossAdsDatas.push_back(std::move(d));
            }
        }
    }
    if (j.contains("BundleIdsStart")) {
        const eng::Json& starts = j.at("BundleIdsStart");
        if (!starts.is_array()) {
            eng::Log::Warning("cross ads: 'BundleIdsStart' is not a list; no slots");
        } else {
            // A slot that names no game still counts, so later slots keep their numbers.
            for (const eng::Json& s : starts)
                out.BundleIdsStart.push_back(s.is_string() ? s.get<std::string>() : "");
        }
    }
    return true;
}

bool CrossAdsController::IsPlainFileName(const std::string& name) {
    if (name.empty() || name == "." || name == ".." || name.size() > kMaxNameLength) return false;
    // The explicit length of 3 makes the zero byte part of the set; without it the string would
    // end before that byte and names containing one would pass. "a/b" and "a\b" are both refused.
    return name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

// With the default folder, the stem "Chess_pos1" gives "crossads/Chess_pos1.png". Callers pass the
// stem with its slot suffix already added.
std::string CrossAdsController::IconFile(const std::string& name) const {
    if (!IsPlainFileName(name)) return "";
    return cacheFolder + "/" + name + ".png";
}

// The checks run from cheap to costly: byte count, header size, end marker, then a full decode.
// Both LoadIconGame and DownloadIconGame rely on it, so a cached file meets the same rules as a
// fresh download.
bool CrossAdsController::CheckIcon(const std::string& bytes, std::string& error) const {
    if (bytes.size() > iconRequest.maxBytes) {
        error = "icon is larger than " + std::to_string(iconRequest.maxBytes) + " bytes";
        return false;
    }
    float w = 0, h = 0;
    if (!eng::SpriteCatalog::ParsePngSize(bytes, w, h, error)) return false;
    if (w > static_cast<float>(maxIconSide) || h > static_cast<float>(maxIconSide)) {
        error = "icon is " + std::to_string(static_cast<long>(w)) + "x" +
                std::to_string(static_cast<long>(h)) + " pixels, more than " + std::to_string(maxIconSide) +
                " a side";
        return false;
    }
    // A whole PNG ends with its IEND chunk; anything else was cut short.
    static constexpr std::string_view kEnd("\0\0\0\0IEND\xAE\x42\x60\x82", 12);
    // The length test comes first because the subtraction would wrap around for anything shorter
    // than the 12-byte end marker. Since the marker must be the very last bytes, a file with extra
    // data after it is refused too.
    if (bytes.size() < 45 || std::string_view(bytes).substr(bytes.size() - kEnd.size()) != kEnd) {
        error = "icon PNG is cut short";
        return false;
    }
    // The header and the end may be whole around a broken body, which would show as an empty slot on
    // every start: the picture is decoded once before it is kept or shown.
    // (A controller outside any world, as the fuzz target makes, checks the header only.)
    const eng::SpriteCatalog* sprites = gameObject() ? world().sprites() : nullptr;
    if (sprites && !sprites->Decodes(bytes, error)) {
        error = "icon " + error;
        return false;
    }
    return true;
}

// Each way of failing returns an empty key, which the callers treat as "no icon". A file that
// fails the check is also deleted, whereas one that merely cannot be read is left in place.
std::string CrossAdsController::LoadIconGame(const std::string& name) {
    const eng::DataFolder* folder = world().dataFolder();
    const std::string file = IconFile(name);
    if (!folder || file.empty() || !folder->Exists(file)) return "";
    const auto path = folder->Resolve(file);
    if (!path) return "";
    eng::Log::Info("Icon game path: " + *path);
    const auto bytes = eng::ReadFile(*path);
    std::string error;
    if (!bytes) {
        eng::Log::Warning("cross ads: cannot read " + *path);
        return "";
    }
    if (!CheckIcon(*bytes, error)) {
        // Dropped, so the slot downloads it again instead of keeping a picture that never shows.
        folder->Remove(file);
        eng::Log::Warning("cross ads: cached icon " + *path + " is not used and dropped: " + error);
        return "";
    }
    eng::SpriteCatalog* sprites = world().sprites();
    if (!sprites) {
        eng::Log::Warning("cross ads: no sprite catalogue for " + *path);
        return "";
    }
    float w = 0, h = 0;
    // CheckIcon keeps the size to itself, so the header is read once more for the catalogue. It
    // has already passed there, which is why the result is not tested.
    eng::SpriteCatalog::ParsePngSize(*bytes, w, h, error);
    // The sprite key is the file path without ".png", so it differs between the two suffixes of
    // one game.
    const std::string key = cacheFolder + "/" + name;
    sprites->Add({key, *path, w, h});
    return key;
}

// ---------------------------------------------------------------- building the popup

eng::Routine CrossAdsController::InitCrossAdsDatas() {
    eng::Log::Info("Init CrossAds Datas.");
    IsReadyToShow = false;
    IsBuilt = false;
    promotedIcons_.clear();
    crossAdsDataGetFromServer = {};
    adsDatasPosition1.clear();
    adsDatasPosition2.clear();

    // The settings object is looked up again on each test, so one that appears late is still
    // found. The wait ends when the fetch is done, successful or not, and has no time limit of its
    // own.
    co_await eng::WaitUntil{[this] {
        const RemoteSettings* rs = FindRemoteSettings();
        return rs && rs->IsFetchDone;
    }};

    const std::string text = DocumentText();
    BuildTally tally;
    // An empty text counts as readable but builds nothing. It is still stored below, which empties
    // the saved copy.
    const bool readable = text.empty() || ReadDocument(text);
    if (readable && !text.empty()) {
        BuildSlots(tally);
        // One missing icon holds back the whole popup: with two cached icons and one download,
        // shown is 2 but downloading is true, so the popup is not ready. A later build with the
        // same version can find all three on disk.
        IsReadyToShow = tally.shown > 0 && !tally.downloading;
        LayoutItems();
    }
    // This must come after BuildSlots, which compares the new version with the stored one. Storing
    // first would make them always equal, and icons of a changed document would be taken from the
    // old cache. An unreadable text is not stored.
    if (readable) StoreDocument(text);
    IsBuilt = true;
    Record("build", {{"shown", tally.shown}, {"downloading", tally.downloading}, {"ready", IsReadyToShow}});
}

// The stored copy is used only when the fetch did not succeed. A successful fetch with an empty
// value does not fall back to it.
std::string CrossAdsController::DocumentText() const {
    const RemoteSettings* rs = FindRemoteSettings();
    const eng::Storage* storage = world().storage();
    const std::string text = rs && rs->IsFetchSuccess ? rs->GetValue(kRemoteKey).StringValue()
                             : storage                ? storage->GetString(kStoredDocumentKey)
                                                      : "";
    eng::Log::Info("CrossAdsDataFromServer: " +
                   (text.size() > kMaxLoggedText ? text.substr(0, kMaxLoggedText) + "..." : text));
    return text;
}

bool CrossAdsController::ReadDocument(const std::string& text) {
    std::string error;
    if (ParseDocument(text, crossAdsDataGetFromServer, error)) return true;
    // Keep the last good copy: a broken answer should not cost the next offline start its popup.
    eng::Log::Error("cross ads: the document cannot be read (" + error + "); no popup in this run");
    crossAdsDataGetFromServer = {};
    return false;
}

void CrossAdsController::BuildSlots(BuildTally& tally) {
    // Position 1 goes to the list of slot 0; every other value goes to the list that slots 1 and 2
    // share. Saved indexes count within these lists, not within the document.
    for (const CrossAdsData& d : crossAdsDataGetFromServer.CrossAdsDatas)
        (d.Position == 1 ? adsDatasPosition1 : adsDatasPosition2).push_back(d);
    const eng::Storage* storage = world().storage();
    const bool sameVersion =
        storage && crossAdsDataGetFromServer.CrossAdsVersion == storage->GetString(kStoredVersionKey);

    std::vector<int>& indexes = GameManager::dataSave.IndexCrossAds;
    // A save with fewer entries is padded with -1, meaning no game remembered. BuildSlot and
    // SlotGameIndex index this vector without a check, so it has to be done before the loop.
    if (indexes.size() < kSlots) indexes.resize(kSlots, -1);
    const std::vector<std::string>& starts = crossAdsDataGetFromServer.BundleIdsStart;
    if (starts.size() > kSlots)
        eng::Log::Warning("cross ads: the popup has " + std::to_string(kSlots) + " slots; " +
                          std::to_string(starts.size() - kSlots) + " more are ignored");
    const std::string self = OwnApplicationId();
    // Bounded by both sizes, so s is a valid index into the start list and into the saved indexes.
    const int slots = static_cast<int>(std::min(starts.size(), kSlots));
    for (int s = 0; s < slots; ++s) BuildSlot(s, self, sameVersion, tally);
}

void CrossAdsController::BuildSlot(int s, const std::string& self, bool sameVersion, BuildTally& tally) {
    const std::string& start = crossAdsDataGetFromServer.BundleIdsStart[static_cast<std::size_t>(s)];
    // An empty own identifier switches this test off; otherwise a blank start entry would be
    // mistaken for this game.
    if (!self.empty() && start == self) {
        eng::Log::Info("cross ads: slot " + std::to_string(s) + " lists this game; skipped");
        return;
    }
    const int index = SlotGameIndex(s, start);
    if (index == -1) return;
    CrossAdsData& game = ListOf(s)[static_cast<std::size_t>(index)];
    // Tested again because a remembered index may point to a different game than the start entry
    // names.
    if (!self.empty() && game.BundleId == self) {
        eng::Log::Info("cross ads: slot " + std::to_string(s) + " would show this game; skipped");
        return;
    }
    const std::string file = game.Name + SuffixOf(s);
    // The bare name is checked, not the stem: an empty name plus its suffix would give "_pos1",
    // which passes as a file name.
    if (!IsPlainFileName(game.Name)) {
        eng::Log::Warning("cross ads: game name '" + game.Name + "' cannot name an icon file; slot " +
                          std::to_string(s) + " has no icon");
    } else if (!(sameVersion && ShowCachedIcon(game, file, s, tally))) {
        // Reached when the version changed, without looking at the cache, or when no usable icon
        // is cached. A finished download replaces the file of the same stem.
        StartCoroutine(DownloadIconGame(file, game.LinkIconGame));
        tally.downloading = true;
    }
    std::vector<int>& indexes = GameManager::dataSave.IndexCrossAds;
    // Only a slot without a remembered game is written, so ordinary starts do not save. This also
    // covers an index that SlotGameIndex has just reset to -1.
    if (indexes[static_cast<std::size_t>(s)] == -1) {
        indexes[static_cast<std::size_t>(s)] = index;
        GameManager::SaveData();
    }
}

int CrossAdsController::SlotGameIndex(int s, const std::string& start) {
    std::vector<CrossAdsData>& list = ListOf(s);
    // A reference into the save data, so resetting it below changes the saved index in memory.
    // SaveData is left to BuildSlot.
    int& remembered = GameManager::dataSave.IndexCrossAds[static_cast<std::size_t>(s)];
    // With a list of 2 games, a remembered 5 or -3 is reset, while 0 and 1 are kept.
    if (remembered != -1 && (remembered < 0 || remembered >= static_cast<int>(list.size()))) {
        eng::Log::Warning("cross ads: slot " + std::to_string(s) + " remembered game " +
                          std::to_string(remembered) + ", which the document no longer has; starting over");
        remembered = -1;
    }
    if (remembered != -1) return remembered;
    // If several games share the identifier, the first one in the list is taken.
    const auto it =
        std::find_if(list.begin(), list.end(), [&](const CrossAdsData& d) { return d.BundleId == start; });
    if (it == list.end()) {
        eng::Log::Warning("cross ads: slot " + std::to_string(s) + " starts with '" + start +
                          "', which is not among its games; skipped");
        return -1;
    }
    return static_cast<int>(it - list.begin());
}

bool CrossAdsController::ShowCachedIcon(CrossAdsData& game, const std::string& file, int s,
                                        BuildTally& tally) {
    // The key is written into the slot's list entry, since game is a reference to it, and is in
    // place before Setup receives the game.
    game.IconGame = LoadIconGame(file);
    if (game.IconGame.empty()) return false;
    if (CrossAdsItem* item = crossAdsItemTemplate ? crossAdsItemTemplate(crossAdsContent) : nullptr) {
        item->Setup(game, s);
        item->gameObject()->name = "CrossAdsItem" + std::to_string(s);
        item->gameObject()->SetActive(true);
        // Slots that yield no item add nothing, so a position in items is not a slot number; the
        // slot is passed to Setup instead.
        items.push_back(item);
        ++tally.shown;
    } else {
        eng::Log::Warning("cross ads: no item template; slot " + std::to_string(s) + " not shown");
    }
    return true;  // the icon is there; nothing to fetch
}

void CrossAdsController::StoreDocument(const std::string& text) {
    eng::Storage* storage = world().storage();
    if (!storage) return;
    // Version and text are written together, because the next build decides by the version whether
    // the icons belonging to that text may come from the cache.
    storage->SetString(kStoredVersionKey, crossAdsDataGetFromServer.CrossAdsVersion);
    storage->SetString(kStoredDocumentKey, text);
    storage->Flush();
}

void CrossAdsController::LayoutItems() {
    const float gap = 40;
    const float n = static_cast<float>(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        eng::GameObject* go = items[i]->gameObject();
        if (auto* rt = go->GetComponent<eng::RectTransform>()) {
            // Centres the row on x = 0. With the default cell of 260 and gap of 40 the step is
            // 300: three items land at -300, 0 and 300, two at -150 and 150.
            rt->SetAnchoredPosition({(static_cast<float>(i) - (n - 1) / 2.f) * (iconCell + gap), 0});
            // Icons keep their native size; the item is scaled so that any icon fits its cell.
            const float side = std::max(rt->sizeDelta.x, rt->sizeDelta.y);
            // The longer side decides the scale, so a 520x260 icon gets 0.5 and shows as 260x130.
            // A zero size keeps scale 1 and avoids dividing by zero.
            const float k = side > 0 ? iconCell / side : 1.f;
            go->localScale = {k, k, 1};
            // The caption keeps one size under every icon, whatever the icon's scale.
            if (eng::GameObject* name = go->Find(CrossAdsItem::kCaptionName))
                if (auto* nrt = name->GetComponent<eng::RectTransform>()) {
                    // The caption inherits the item's scale, so its measures are divided by k to
                    // cancel it. At k = 0.5 the width is set to 600 and the font to 68, which
                    // appear as 300 and 34.
                    nrt->sizeDelta = {(iconCell + gap) / k, 60 / k};
                    nrt->SetAnchoredPosition({0, -(rt->sizeDelta.y * 0.5f + 40 / k)});
                    if (auto* t = name->GetComponent<eng::Text>()) t->fontSize = 34 / k;
                }
        }
    }
}

// ---------------------------------------------------------------- icons

eng::Routine CrossAdsController::DownloadIconGame(std::string name, std::string url) {
    // Name and url are taken by value because the coroutine runs on after the caller's strings are
    // gone.
    eng::Log::Info("Download Icon Game: " + name + ".....");
    Record("download", {{"name", name}, {"url", url}});
    // Only logs and records; each caller must still leave the coroutine itself. Capturing name by
    // reference works because the parameter lives in the coroutine's own frame.
    const auto fail = [this, &name](const std::string& error) {
        eng::Log::Error("Get Icon Game Error: " + error);
        Record("download_failed", {{"name", name}, {"error", error}});
    };
    eng::WebClient* web = world().web();
    if (!IsPlainFileName(name)) {
        fail("'" + name + "' cannot name an icon file");
        co_return;
    }
    if (!IsWebAddress(url)) {
        fail("only http and https addresses are fetched, not '" + url + "'");
        co_return;
    }
    if (!web) {
        fail("no web client");
        co_return;
    }
    auto answer = std::make_shared<std::optional<eng::WebResult>>();
    // The callback holds only the shared answer, so it is safe whenever it comes.
    web->Get(
        url, [answer](const eng::WebResult& r) { *answer = r; }, iconRequest);
    // Built apart from the co_await: a closure made inside the await expression would own a share of
    // the answer whose release some compilers get wrong.
    eng::WaitUntil arrived{[answer] { return answer->has_value(); }};
    co_await std::move(arrived);

    // A reference into the shared answer, valid as long as this coroutine holds its pointer. It
    // may only be taken after the wait, when the optional has a value.
    const eng::WebResult& r = **answer;
    if (!r.ok) {
        fail(r.error.empty() ? "HTTP " + std::to_string(r.status) : r.error);
        co_return;
    }
    std::string error;
    if (!CheckIcon(r.body, error)) {
        fail(error + " (" + url + ")");
        co_return;
    }
    eng::Log::Info("Download Icon Game: " + name + " DONE.");
    const eng::DataFolder* folder = world().dataFolder();
    const auto path = folder ? folder->Resolve(IconFile(name)) : std::nullopt;
    if (!path) {
        eng::Log::Error("Save icon game " + name + " to file error: " +
                        (folder ? "the name leaves the cache folder" : "no data folder"));
        co_return;
    }
    eng::Log::Info("Icon game path: " + *path);
    // Replaced whole or not at all, so a crash never leaves a torn icon to be shown next run.
    if (!eng::WriteFileAtomic(*path, r.body)) {
        eng::Log::Error("Save icon game " + name + " to file error: cannot write " + *path);
        co_return;
    }
    // Recorded only once the file is written. The popup's items are left as they are, but a later
    // PromotedGames call can load the new icon in the same run.
    Record("downloaded", {{"name", name}, {"bytes", r.body.size()}});
}

// ---------------------------------------------------------------- show, store, close

void CrossAdsController::Slide(float from, float to, std::function<void()> done) {
    auto* rt = crossAdsPopup ? crossAdsPopup->GetComponent<eng::RectTransform>() : nullptr;
    if (!rt) {
        // Without a panel the completion still runs at once, so SlideOut hides the overlay and
        // records the close all the same.
        if (done) done();
        return;
    }
    const float y = rt->anchoredPosition().y;
    rt->SetAnchoredPosition({from, y});
    // Ends a slide still in progress, so that two tweens do not move the panel at once. It has to
    // precede the new tween, which is registered under the same target.
    world().tweens().Kill(crossAdsPopup);
    eng::Tween& t = world()
                        .tweens()
                        .DOValue(crossAdsPopup, from, to, slideSeconds,
                                 [rt, y](float x) {
                                     rt->SetAnchoredPosition({x, y});
                                 })
                        .SetEase(eng::Ease::Linear);
    if (done) t.OnComplete(std::move(done));
}

int CrossAdsController::GamesShown() const {
    return static_cast<int>(std::count_if(items.begin(), items.end(), [](const CrossAdsItem* item) {
        return item && item->gameObject()->activeSelf() && item->crossAdsData &&
               !item->crossAdsData->IconGame.empty();
    }));
}

std::vector<PromotedGame> CrossAdsController::PromotedGames() {
    std::vector<PromotedGame> out;
    const std::string self = OwnApplicationId();
    // Slots 0 and 1 stand for the two lists; slot 2 would repeat the list of slot 1. Games of
    // position 1 therefore come first.
    for (int slot : {0, 1}) {
        for (CrossAdsData& game : ListOf(slot)) {
            if (game.BundleId.empty() || game.BundleId == self || !IsPlainFileName(game.Name)) continue;
            // Only games already accepted are compared, so a game whose first entry has no icon
            // can still be offered through its entry in the other list.
            if (std::any_of(out.begin(), out.end(),
                            [&](const PromotedGame& p) { return p.bundleId == game.BundleId; }))
                continue;
            // An icon loaded once stays in the sprite catalogue for the run.
            std::string& icon = promotedIcons_[game.Name + SuffixOf(slot)];
            // A failed load leaves the remembered key empty, so the next call tries the disk again
            // and finds an icon downloaded since.
            if (icon.empty()) icon = LoadIconGame(game.Name + SuffixOf(slot));
            if (icon.empty()) continue;
            out.push_back({game.Name, game.BundleId, icon, storeAddress + EncodeQueryValue(game.BundleId)});
        }
    }
    return out;
}

void CrossAdsController::ShowCrossAds() {
    if (isShowed || !IsReadyToShow) return;
    // An empty popup would only be a frame with a title in it.
    if (GamesShown() == 0) {
        eng::Log::Info("cross ads: no game with its icon to show; the popup stays closed");
        return;
    }
    isShowed = true;
    if (crossAdsOverlay) crossAdsOverlay->SetActive(true);
    Record("show", {{"items", items.size()}});
    // The panel enters from the left and SlideOut sends it off to the right: with the default
    // distance, -1000 to 0 and then on to 1000.
    Slide(-slideDistance, 0, nullptr);
}

void CrossAdsController::Click_Close() {
    // The player asked: the popup goes now, whether or not the trip to the store has come back (on a
    // desktop or in a browser the store opens beside the game and no return ever clears the flag).
    StopCoroutine(closeAfterStore_);
    SlideOut();
}

eng::Routine CrossAdsController::CloseCrossAds() {
    // Sliding out while the store is in front would be lost on the player; wait for the return.
    co_await eng::WaitUntil{[] { return !API::IsPauseSystem; }};
    SlideOut();
}

void CrossAdsController::SlideOut() {
    // A hidden overlay means the popup is already closed, so no second slide or "close" event
    // follows.
    if (crossAdsOverlay && !crossAdsOverlay->activeSelf()) return;
    auto* rt = crossAdsPopup ? crossAdsPopup->GetComponent<eng::RectTransform>() : nullptr;
    // Starting from the current position avoids a jump when the popup is closed while still
    // sliding in: from -400 it moves on to the right edge without passing through 0 first as a
    // separate step.
    const float x = rt ? rt->anchoredPosition().x : 0.f;
    Slide(x, slideDistance, [this] {
        if (crossAdsOverlay) crossAdsOverlay->SetActive(false);
        Record("close");
    });
}

void CrossAdsController::GoToStore(const std::string& bundleId, int indexInPopup) {
    // Must be set before CloseCrossAds is started below, whose wait would otherwise find the flag
    // clear and slide the popup out without waiting for the return.
    API::IsPauseSystem = true;
    const std::string url = storeAddress + EncodeQueryValue(bundleId);
    if (eng::IDevice* device = world().device()) device->OpenUrl(url);
    Record("store", {{"bundleId", bundleId}, {"slot", indexInPopup}});
    RotateSlot(indexInPopup);
    // Drops the wait of an earlier store visit, so repeated presses leave a single pending close.
    StopCoroutine(closeAfterStore_);
    closeAfterStore_ = StartCoroutine(CloseCrossAds());
}

void CrossAdsController::RotateSlot(int slot) {
    if (slot < 0 || slot >= static_cast<int>(kSlots)) return;
    std::vector<int>& indexes = GameManager::dataSave.IndexCrossAds;
    // Repeated here because the method is public and may be called before a build has padded the
    // list.
    if (indexes.size() < kSlots) indexes.resize(kSlots, -1);
    std::vector<CrossAdsData>& list = ListOf(slot);
    const int n = static_cast<int>(list.size());
    if (n == 0) return;
    const int current = indexes[static_cast<std::size_t>(slot)];
    const int other1 = indexes[static_cast<std::size_t>((slot + 1) % kSlots)];
    const int other2 = indexes[static_cast<std::size_t>((slot + 2) % kSlots)];
    // Running i up to n brings the search back to the current game last, so a list of one game can
    // keep it. If all candidates are taken, the loop ends with nothing changed or saved.
    for (int i = 1; i <= n; ++i) {
        // The added n keeps a negative index in range, and the wide type prevents overflow. With n
        // = 4, a current of -1 or 3 gives 0 for i = 1.
        const int a = static_cast<int>(((static_cast<long long>(current) + i) % n + n) % n);
        // For slot 1 with 4 games, current 1 and the others at 2 and 0, the first candidate 2 is
        // taken and the second, 3, is chosen.
        if (a == other1 || a == other2) continue;
        indexes[static_cast<std::size_t>(slot)] = a;
        // Saved before the download starts, so the slot moves on even if the icon cannot be
        // fetched; a later build then tries again.
        GameManager::SaveData();
        const CrossAdsData& next = list[static_cast<std::size_t>(a)];
        if (IsPlainFileName(next.Name))
            StartCoroutine(DownloadIconGame(next.Name + SuffixOf(slot), next.LinkIconGame));
        else
            eng::Log::Warning("cross ads: game name '" + next.Name + "' cannot name an icon file");
        return;
    }
}

}  // namespace game
