// The cross-promotion popup's layout and item template, and the leaderboard manager's object.
#include "scenes/XPromoLayout.h"

#include <algorithm>

#include "data/AssetPath.h"
#include "data/Lang.h"
#include "data/Words.h"
#include "engine/Device.h"
#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "screens/ScreenFit.h"
#include "services/CrossAdsController.h"
#include "services/CrossAdsItem.h"
#include "services/GPG_LeaderboardManager.h"

namespace game {
namespace {

// Adds a new RectTransform instead of looking for one, so call it once on a freshly created
// object.
eng::RectTransform* Rect(eng::GameObject* g, eng::Vec2 size, eng::Vec2 at) {
    auto* rt = g->AddComponent<eng::RectTransform>();
    rt->sizeDelta = size;
    rt->SetAnchoredPosition(at);
    return rt;
}

// Builds one icon tile for the popup. The controller reaches it through `crossAdsItemTemplate`,
// set in BuildCrossAds, and gets the tile back inactive, with no sprite or caption text yet.
CrossAdsItem* MakeCrossAdsItem(eng::World& w, eng::GameObject* parent) {
    eng::GameObject* g = w.CreateObject("CrossAdsItem", parent);
    Rect(g, {260, 260}, {0, 0});
    auto* icon = g->AddComponent<eng::Image>();
    icon->preserveAspect = true;
    auto* button = g->AddComponent<eng::Button>();
    button->handlerName = "Click_GoToStore";
    auto* item = g->AddComponent<CrossAdsItem>();
    item->iconGame = icon;
    // The game's name under its icon; the controller sizes it once it knows the icon's scale.
    eng::GameObject* caption = w.CreateObject(CrossAdsItem::kCaptionName, g);
    // The icon reaches 130 below its centre and the caption is 60 high, so a centre at -170 leaves
    // a gap of 10 between them.
    Rect(caption, {300, 60}, {0, -170});
    auto* text = caption->AddComponent<eng::Text>();
    text->fontSize = 34;
    text->color = eng::Color::White();
    item->caption = text;
    // The raw pointer holds because the item and the button are components of the same object.
    button->AddListener([item] { item->Click_GoToStore(); });
    g->SetActive(false);
    return item;
}

// Everything hangs under the controller's own object: the overlay canvas holds the dim and the
// popup, and the popup holds ribbon, content area and close button. The controller learns of these
// parts only at the end, once they all exist.
void BuildCrossAds(eng::World& w) {
    eng::GameObject* root = w.CreateObject("CrossAdsController");
    auto* controller = root->AddComponent<CrossAdsController>();
    // Runs after the component is made, because its built-in values are what remain wherever the
    // file gives nothing usable.
    ApplyCrossAdsSettings(*controller, AssetPath("data/crossads_default.json"));

    eng::GameObject* overlay = w.CreateObject("CrossAds", root);
    auto* overlayCanvas = overlay->AddComponent<eng::Canvas>();
    overlayCanvas->sortingOrder = 800;
    ScreenFit::FitCanvas(w, *overlayCanvas);

    // Dims the screen and keeps touches from reaching whatever is behind the popup.
    eng::GameObject* dim = w.CreateObject("CrossAdsDim", overlay);
    dim->AddComponent<eng::RectTransform>()->Stretch();
    auto* dimImage = dim->AddComponent<eng::Image>();
    dimImage->sprite = "dim";
    dimImage->color = {1, 1, 1, 0.6f};

    // Created after the dim, so as the later sibling it is drawn over it.
    eng::GameObject* popup = w.CreateObject("CrossAdsPopup", overlay);
    Rect(popup, {980, 640}, {0, 0});
    popup->AddComponent<eng::Image>()->sprite = "panel_small";

    eng::GameObject* ribbon = w.CreateObject("CrossAdsRibbon", popup);
    // The popup's top edge is at 320 and the ribbon spans 225 to 375, so it sticks out 55 above
    // the card.
    Rect(ribbon, {640, 150}, {0, 300});
    auto* ribbonImage = ribbon->AddComponent<eng::Image>();
    ribbonImage->sprite = "ribbon_title";
    ribbonImage->raycastTarget = false;
    eng::GameObject* title = w.CreateObject("CrossAdsTitle", ribbon);
    Rect(title, {520, 90}, {0, 16});
    auto* titleText = title->AddComponent<eng::Text>();
    titleText->text = Word(DeviceLang(w.device() ? w.device()->Language() : std::string()), "MoreGames");
    titleText->fontSize = 54;
    titleText->color = eng::Color::White();

    eng::GameObject* content = w.CreateObject("CrossAdsContent", popup);
    Rect(content, {920, 320}, {0, -30});

    eng::GameObject* close = w.CreateObject("BtnCloseCrossAds", popup);
    // Centred near the top right corner (490, 320), so the button overhangs the card by 5 on both
    // sides.
    Rect(close, {130, 130}, {430, 260});
    close->AddComponent<eng::Image>()->sprite = "btn_close";
    auto* closeButton = close->AddComponent<eng::Button>();
    closeButton->handlerName = "Click_Close";
    closeButton->AddListener([controller] { controller->Click_Close(); });

    controller->crossAdsOverlay = overlay;
    controller->crossAdsPopup = popup;
    controller->crossAdsContent = content;
    // Holds the world by reference, so the controller must not call this once the world is gone.
    controller->crossAdsItemTemplate = [&w](eng::GameObject* parent) { return MakeCrossAdsItem(w, parent); };
    // Switching off the overlay hides the dim and the card together, so showing the popup starts
    // with this object.
    overlay->SetActive(false);
}

// Reads a whole number within `lo` to `hi`, both included. A missing key gives the fallback
// silently; a wrong type or an out-of-range number gives it with a warning. Nothing is clamped: a
// maxIconSide of 8 against 16 to 4096 keeps the current value instead of becoming 16.
long ReadLong(const eng::Json& j, const char* key, long fallback, long lo, long hi) {
    if (!j.contains(key)) return fallback;
    // The type test comes first, because asking a string or an object for a number would throw. A
    // number written as 512.0 counts as a float and is refused.
    if (!j.at(key).is_number_integer() || j.at(key).get<long long>() < lo ||
        j.at(key).get<long long>() > hi) {
        eng::Log::Warning(std::string("cross ads settings: '") + key + "' must be a whole number from " +
                          std::to_string(lo) + " to " + std::to_string(hi));
        return fallback;
    }
    // Both bounds are longs, so a value that got this far fits the narrower type even where long
    // has 32 bits.
    return static_cast<long>(j.at(key).get<long long>());
}

}  // namespace

// A file that can't be read or parsed returns before any field is touched. After that each setting
// is judged alone, so one bad value doesn't stop the others from being applied.
void ApplyCrossAdsSettings(CrossAdsController& c, const std::string& path) {
    const auto text = eng::ReadFile(path);
    if (!text) {
        eng::Log::Warning("cross ads settings: none at " + path + "; the built-in ones are used");
        return;
    }
    eng::Json j;
    try {
        j = eng::Json::parse(*text);
    } catch (const std::exception& e) {
        eng::Log::Warning("cross ads settings: " + path + " is not valid JSON (" + e.what() + ")");
        return;
    }
    // A bare array or number is valid JSON too, but the lookups by key below need an object.
    if (!j.is_object()) {
        eng::Log::Warning("cross ads settings: " + path + " is not a JSON object");
        return;
    }
    if (j.contains("storeAddress") && j.at("storeAddress").is_string()) c.storeAddress = j.at("storeAddress");
    if (j.contains("ownApplicationId") && j.at("ownApplicationId").is_string())
        c.ownApplicationId = j.at("ownApplicationId");
    if (j.contains("cacheFolder")) {
        const eng::Json& f = j.at("cacheFolder");
        if (f.is_string() && CrossAdsController::IsPlainFileName(f.get<std::string>()))
            c.cacheFolder = f.get<std::string>();
        else
            eng::Log::Warning("cross ads settings: 'cacheFolder' must be one plain folder name");
    }
    // The current value is passed as the fallback, so an absent key just writes it back. The upper
    // bound, 8 << 20, is 8,388,608 bytes (8 MiB).
    c.iconRequest.maxBytes = static_cast<std::size_t>(
        ReadLong(j, "maxIconBytes", static_cast<long>(c.iconRequest.maxBytes), 1024, 8 << 20));
    c.maxIconSide = static_cast<int>(ReadLong(j, "maxIconSide", c.maxIconSide, 16, 4096));
    c.iconRequest.connectTimeoutMs =
        ReadLong(j, "connectTimeoutMs", c.iconRequest.connectTimeoutMs, 100, 60000);
    c.iconRequest.totalTimeoutMs = ReadLong(j, "totalTimeoutMs", c.iconRequest.totalTimeoutMs, 100, 120000);
}

// Each object is tested for separately, so if only one of them exists, the other is still built.
void BuildCrossPromo(eng::World& w) {
    if (!CrossAdsController::Instance) BuildCrossAds(w);
    if (!GPG_LeaderboardManager::instance)
        w.CreateObject("GPG_LeaderboardManager")->AddComponent<GPG_LeaderboardManager>();
}

}  // namespace game
