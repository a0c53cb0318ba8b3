// Builds the house ads out of engine UI: a dimmed full-screen card and a bottom banner strip.
#include "services/HouseAdViews.h"

#include <algorithm>

#include "data/Lang.h"
#include "data/Words.h"
#include "engine/Device.h"
#include "engine/UI.h"
#include "engine/World.h"

namespace game {
namespace HouseAdViews {
namespace {

constexpr eng::Color kDim = eng::Color::Hex(0x07041a, 0.82f);
constexpr eng::Color kLavender = eng::Color::Hex(0xd9d2ff);
constexpr eng::Color kGold = eng::Color::Hex(0xffd45c);
constexpr eng::Color kBannerBody = eng::Color::Hex(0x150f38, 0.97f);
constexpr eng::Color kBannerRim = eng::Color::Hex(0x8f7dff);

Lang DeviceLanguage(eng::World& w) {
    return DeviceLang(w.device() ? w.device()->Language() : std::string());
}

/// A text of the ads settings in the device language: the shipped English text gives way to the
/// words table's, a text of the settings' own is shown as written.
std::string InLanguage(Lang lang, const std::string& setting, const std::string& shipped, const char* key) {
    return setting == shipped ? Word(lang, key) : setting;
}

/// The largest type up to `largest` that keeps `text` on one line `width` units wide, judged by
/// character: capitals are wide, CJK and Hangul square, the rest about half a type size.
float OneLineSize(const std::string& text, float width, float largest) {
    float ems = 0;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        ems += n == 1 ? (lead >= 'A' && lead <= 'Z' ? 0.72f : 0.56f) : n >= 3 ? 1.f : 0.6f;
        i += n;
    }
    return ems > 0 ? std::min(largest, width / ems) : largest;
}

eng::RectTransform* Rect(eng::GameObject* g, eng::Vec2 size, eng::Vec2 pos) {
    auto* rt = g->AddComponent<eng::RectTransform>();
    rt->sizeDelta = size;
    rt->SetAnchoredPosition(pos);
    return rt;
}

eng::GameObject* ImageAt(eng::World& w, const std::string& name, eng::GameObject* parent,
                         const std::string& sprite, eng::Vec2 size, eng::Vec2 pos,
                         eng::Color color = eng::Color::White()) {
    auto* g = w.CreateObject(name, parent);
    Rect(g, size, pos);
    auto* img = g->AddComponent<eng::Image>();
    img->sprite = sprite;
    img->color = color;
    img->raycastTarget = false;
    return g;
}

eng::Text* TextAt(eng::World& w, const std::string& name, eng::GameObject* parent, const std::string& text,
                  float fontSize, eng::Vec2 size, eng::Vec2 pos, eng::Color color = eng::Color::White(),
                  eng::TextAlign align = eng::TextAlign::Center) {
    auto* g = w.CreateObject(name, parent);
    Rect(g, size, pos);
    auto* t = g->AddComponent<eng::Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    t->alignment = align;
    return t;
}

eng::Button* MakeButton(eng::GameObject* g, const std::string& handler, std::function<void()> fn) {
    g->GetComponent<eng::Image>()->raycastTarget = true;
    auto* b = g->AddComponent<eng::Button>();
    b->handlerName = handler;
    b->AddListener(std::move(fn));
    return b;
}

}  // namespace

eng::GameObject* EnsureAdsCanvas(eng::World& world) {
    if (eng::GameObject* g = world.FindObject(kCanvasName, true)) return g;
    eng::GameObject* g = world.CreateObject(kCanvasName);
    auto* cv = g->AddComponent<eng::Canvas>();
    cv->sortingOrder = kCanvasOrder;
    cv->FitInside(static_cast<float>(world.camera.screenWidth),
                  static_cast<float>(world.camera.screenHeight));
    g->dontDestroyOnLoad = true;
    return g;
}

Card BuildCard(eng::World& world, const HouseAdSettings& settings, const PromotedGame& game, bool rewarded,
               std::function<void()> onClose, std::function<void()> onClick) {
    eng::GameObject* canvas = EnsureAdsCanvas(world);
    const Lang lang = DeviceLanguage(world);
    const HouseAdSettings shipped;
    Card card;
    // The dim is the card's root: it fills the screen and takes every touch, so nothing under it hears one.
    card.root = world.CreateObject(rewarded ? kRewardedName : kInterstitialName, canvas);
    card.root->AddComponent<eng::RectTransform>()->Stretch();
    auto* dim = card.root->AddComponent<eng::Image>();
    dim->color = kDim;
    dim->raycastTarget = true;

    eng::GameObject* panel = ImageAt(world, "AdCard", card.root, "panel_popup", {900, 1100}, {0, -10});
    eng::GameObject* ribbon = ImageAt(world, "AdRibbon", panel, "ribbon_title", {688, 160}, {0, 540});
    const std::string label = Word(lang, rewarded ? "AdRewarded" : "AdLabel");
    TextAt(world, "AdLabel", ribbon, label, OneLineSize(label, 560, 54), {560, 90}, {0, 16});
    eng::GameObject* icon = ImageAt(world, "AdIcon", panel, game.icon, {300, 300}, {0, 250});
    icon->GetComponent<eng::Image>()->preserveAspect = true;
    TextAt(world, "AdTitle", panel, game.name, OneLineSize(game.name, 820, 100), {820, 130}, {0, 20});
    // The tagline may take two lines; the call to action keeps to one on its button.
    const std::string tagline = InLanguage(lang, settings.tagline, shipped.tagline, "AdTagline");
    TextAt(world, "AdTagline", panel, tagline, OneLineSize(tagline, 1500, 42), {800, 70}, {0, -80},
           kLavender);
    card.status = TextAt(world, "AdStatus", panel, "", 46, {800, 70}, {0, -175}, kGold);

    eng::GameObject* cta = ImageAt(world, kClickButtonName, panel, "btn_pill_green", {520, 150}, {0, -345});
    MakeButton(cta, "AdClick", std::move(onClick));
    const std::string action = InLanguage(lang, settings.callToAction, shipped.callToAction, "AdPlayNow");
    TextAt(world, "AdCallToAction", cta, action, OneLineSize(action, 440, 60), {480, 110}, {0, 6});

    eng::GameObject* close = ImageAt(world, kCloseButtonName, panel, "btn_close", {130, 130}, {362, 446});
    MakeButton(close, kCloseButtonName, std::move(onClose));
    return card;
}

eng::GameObject* BuildBanner(eng::World& world, const PromotedGame& game, std::function<void()> onClick) {
    eng::GameObject* canvas = EnsureAdsCanvas(world);
    const Lang lang = DeviceLanguage(world);
    eng::GameObject* strip = world.CreateObject(kBannerName, canvas);
    auto* rt = strip->AddComponent<eng::RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 0};
    rt->pivot = {0.5f, 0};
    rt->sizeDelta = {0, kBannerHeight};
    rt->SetAnchoredPosition({0, 0});
    auto* body = strip->AddComponent<eng::Image>();
    body->color = kBannerBody;
    MakeButton(strip, "BannerClick", std::move(onClick));

    auto anchorLeft = [](eng::GameObject* g, float x) {
        auto* r = g->GetComponent<eng::RectTransform>();
        r->anchorMin = r->anchorMax = {0, 0.5f};
        r->pivot = {0, 0.5f};
        r->SetAnchoredPosition({x, 0});
    };
    eng::GameObject* rim = ImageAt(world, "AdBannerRim", strip, "", {0, 4}, {0, 0}, kBannerRim);
    auto* rimRt = rim->GetComponent<eng::RectTransform>();
    rimRt->anchorMin = {0, 1};
    rimRt->anchorMax = {1, 1};
    rimRt->pivot = {0.5f, 1};

    eng::GameObject* logo = ImageAt(world, "AdBannerIcon", strip, game.icon, {110, 110}, {0, 0});
    logo->GetComponent<eng::Image>()->preserveAspect = true;
    anchorLeft(logo, 150);
    // The badge is as wide as its word ("Ad", "Anzeige", "広告").
    const std::string badgeWord = Word(lang, "AdBadge");
    const float badgeWidth = std::max(
        52.f,
        20.f + 26.f * 0.6f * static_cast<float>(std::count_if(badgeWord.begin(), badgeWord.end(), [](char c) {
                   return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
               })));
    eng::GameObject* badge = ImageAt(world, "AdBannerBadge", strip, "", {badgeWidth, 34}, {0, 0}, kGold);
    anchorLeft(badge, 20);
    badge->GetComponent<eng::RectTransform>()->SetAnchoredPosition({12, 48});
    TextAt(world, "AdBannerBadgeText", badge, badgeWord, 26, {badgeWidth, 34}, {0, 0},
           eng::Color::Hex(0x2a1a00));
    // Arabic reads from the right: its line keeps to the edge next to the button.
    // The game's name, and under it that it is free.
    eng::Text* text = TextAt(world, "AdBannerText", strip, game.name + "\n" + Word(lang, "FreeGame"), 36,
                             {500, 100}, {0, 0}, eng::Color::White(),
                             lang == Lang::Arab ? eng::TextAlign::Right : eng::TextAlign::Left);
    // From the logo to the button, however wide the screen: the line wraps before it reaches PLAY.
    auto* textRt = text->gameObject()->GetComponent<eng::RectTransform>();
    textRt->anchorMin = {0, 0.5f};
    textRt->anchorMax = {1, 0.5f};
    textRt->pivot = {0, 0.5f};
    textRt->sizeDelta = {-(296.f + 270.f), 100};
    textRt->SetAnchoredPosition({296, 0});

    eng::GameObject* play = ImageAt(world, "AdBannerPlay", strip, "btn_pill_green", {230, 66}, {0, 0});
    auto* playRt = play->GetComponent<eng::RectTransform>();
    playRt->anchorMin = playRt->anchorMax = {1, 0.5f};
    playRt->pivot = {1, 0.5f};
    playRt->SetAnchoredPosition({-24, 0});
    TextAt(world, "AdBannerPlayText", play, Word(lang, "AdPlay"), 34, {220, 60}, {0, 3});
    return strip;
}

void Remove(eng::World& world, eng::GameObject* view) {
    if (!view) return;
    view->name += ".closed";
    view->SetActive(false);
    world.Destroy(view);
}

}  // namespace HouseAdViews
}  // namespace game
