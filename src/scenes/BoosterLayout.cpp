// The booster bar under the top bar, the armed-booster overlays, the watch-video popup, the booster
// characters and the booster effects' pool templates.
#include "scenes/BoosterLayout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "data/Lang.h"
#include "data/Words.h"
#include "engine/Animator.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/Renderers.h"
#include "engine/SkeletonAnim.h"
#include "engine/Tween.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "play/Block.h"
#include "play/FxHammer.h"
#include "play/InPlay.h"
#include "play/MainDogNinja.h"
#include "play/MainDogSwitch.h"
#include "play/MainDogTnt.h"
#include "play/TopAdsbar.h"
#include "screens/PopupShowVideoAds.h"
#include "screens/UiKit.h"

namespace game {
namespace {

using eng::Vec2;
using eng::Vec3;
namespace ui = UiKit;

// The bar sits just under the top bar (220 canvas units tall), centred.
constexpr float kBarTop = 232.f;
constexpr Vec2 kBarSize{860, 124};
constexpr Vec2 kTrackPos{-64, 0};
constexpr Vec2 kTrackSize{640, 48};
constexpr Vec2 kButtonPos{346, 0};
constexpr Vec2 kButtonSize{132, 132};
// Effects draw above the cells, the tray pieces and the break particles.
constexpr int kLayerFx = 12;
constexpr int kLayerCharacter = 14;
/// How far the overlays stay off the board's or the tray's edge, in world units.
constexpr float kFrameMargin = 0.14f;
constexpr float kSlotHalf = 1.7f;
const eng::Color kShade{0.03f, 0.01f, 0.10f, 0.62f};
constexpr float kFadeSeconds = 0.18f;

// ---------------------------------------------------------------- overlays

/// Four dark rectangles around a window on the screen: the board while a bomb or TNT waits for its cell,
/// the tray while the hammer waits for its piece. The window follows the board and tray wherever the
/// layout has put them.
class OverlayFrame : public eng::Component {
  public:
    bool aroundTray = false;
    eng::GameObject* canvas = nullptr;
    std::array<eng::RectTransform*, 4> pieces{};  // top, bottom, left, right
    eng::RectTransform* hint = nullptr;           // "Tap a cell" / "Tap a piece", just above the window

    void OnEnable() override {
        Layout();
        // The shade comes down quickly rather than snapping on.
        for (eng::RectTransform* rt : pieces) {
            if (!rt) continue;
            if (auto* img = rt->gameObject()->GetComponent<eng::Image>()) img->color.a = 0;
            world().tweens().Kill(rt->gameObject());
            world().tweens().DOFade(rt->gameObject(), kShade.a, kFadeSeconds);
        }
    }
    void LateUpdate() override { Layout(); }

  private:
    bool WindowInWorld(float& l, float& b, float& r, float& t) const {
        if (!InPlay::Active()) return false;
        if (!aroundTray) {
            const eng::GameObject* board = InPlay::BoardObject();
            if (!board) return false;
            const Vec3 c = board->position();
            const float hx = InPlay::BoardWidth() * 0.5f + kFrameMargin,
                        hy = InPlay::BoardHeight() * 0.5f + kFrameMargin;
            l = c.x - hx, r = c.x + hx, b = c.y - hy, t = c.y + hy;
            return true;
        }
        bool any = false;
        for (const Block* p : InPlay::Tray()) {
            if (!p) continue;
            const eng::GameObject* slot =
                p->gameObject()->parent() ? p->gameObject()->parent() : p->gameObject();
            const Vec3 c = slot->position();
            const float h = kSlotHalf + kFrameMargin;
            if (!any) l = c.x - h, r = c.x + h, b = c.y - h, t = c.y + h;
            l = std::min(l, c.x - h), r = std::max(r, c.x + h), b = std::min(b, c.y - h),
            t = std::max(t, c.y + h);
            any = true;
        }
        return any;
    }

    void Layout() {
        const auto* cv = canvas ? canvas->GetComponent<eng::Canvas>() : nullptr;
        if (!cv) return;
        float l = 0, b = 0, r = 0, t = 0;
        if (!WindowInWorld(l, b, r, t)) l = b = r = t = 0;
        // World to canvas units: the canvas stands at the camera, scaled to world units per canvas unit.
        const Vec3 o = canvas->position();
        const float unit = canvas->localScale.x > 0 ? canvas->localScale.x : 1.f;
        l = (l - o.x) / unit, r = (r - o.x) / unit, b = (b - o.y) / unit, t = (t - o.y) / unit;
        const float W = cv->size.x * 0.5f + 40, H = cv->size.y * 0.5f + 40;
        l = std::clamp(l, -W, W), r = std::clamp(r, -W, W), b = std::clamp(b, -H, H),
        t = std::clamp(t, -H, H);
        Place(pieces[0], -W, t, W, H);
        Place(pieces[1], -W, -H, W, b);
        Place(pieces[2], -W, b, l, t);
        Place(pieces[3], r, b, W, t);
        // The hint sits in the shade next to the window: under the board (over the tray), above the tray
        // (over the board's lower rows), clear of the bars at the top.
        if (hint) {
            const float h = hint->sizeDelta.y;
            hint->SetAnchoredPosition({0, aroundTray ? t + h * 0.5f + 16 : b - h * 0.5f - 24});
        }
    }

    static void Place(eng::RectTransform* rt, float x0, float y0, float x1, float y1) {
        if (!rt) return;
        rt->sizeDelta = {std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
        rt->SetAnchoredPosition({(x0 + x1) * 0.5f, (y0 + y1) * 0.5f});
    }
};

eng::GameObject* BuildOverlay(eng::World& w, eng::GameObject* canvas, const std::string& name,
                              bool aroundTray, const std::string& hintText) {
    eng::GameObject* root = ui::Fill(w, name, canvas);
    root->SetActive(false);
    auto* frame = root->AddComponent<OverlayFrame>();
    frame->aroundTray = aroundTray;
    frame->canvas = canvas;
    const char* sides[4] = {"Top", "Bottom", "Left", "Right"};
    for (int i = 0; i < 4; ++i) {
        eng::Image* img = ui::Picture(w, name + sides[i], root, "dim", {0, 0}, {0, 0});
        img->preserveAspect = false;
        img->color = kShade;
        frame->pieces[static_cast<size_t>(i)] = img->gameObject()->GetComponent<eng::RectTransform>();
    }
    // The text and its dark copy move together inside one holder.
    eng::GameObject* hint = ui::Node(w, name + "HintHolder", root, {0, 0}, {900, 80});
    ui::OutlinedLabel(w, name + "Hint", hint, hintText, 58, ui::kWhite, {0, 0}, {900, 80}, nullptr);
    frame->hint = hint->GetComponent<eng::RectTransform>();
    return root;
}

// ---------------------------------------------------------------- effects

/// A pooled burst of parts that grow and fade every time it is shown; it goes back to the pool after
/// `lifetime` seconds.
class BoosterBurst : public eng::Component {
  public:
    struct Part {
        eng::GameObject* obj = nullptr;
        Vec3 from, to;
        float seconds = 0.3f;
        float delay = 0;
        float alpha = 1;
    };
    std::vector<Part> parts;
    float lifetime = 0.6f;

    void OnEnable() override {
        eng::TweenManager& tw = world().tweens();
        for (const Part& p : parts) {
            tw.Kill(p.obj);
            p.obj->localScale = p.from;
            if (auto* sr = p.obj->GetComponent<eng::SpriteRenderer>()) sr->color.a = p.alpha;
            tw.DOScale(p.obj, p.to, p.seconds).SetDelay(p.delay);
            tw.DOFade(p.obj, 0, p.seconds).SetDelay(p.delay).SetEase(eng::Ease::InCubic);
        }
        if (world().pool().IsSpawned(gameObject())) world().pool().Despawn(gameObject(), lifetime);
    }
};

eng::GameObject* BurstPart(eng::World& w, eng::GameObject* root, const std::string& sprite, eng::Color tint,
                           Vec2 size, float rotation = 0) {
    eng::GameObject* g = w.CreateObject(sprite, root);
    auto* sr = g->AddComponent<eng::SpriteRenderer>();
    sr->sprite = sprite;
    sr->color = tint;
    sr->size = size;
    sr->sortingOrder = kLayerFx;
    g->localRotation = rotation;
    return g;
}

/// The bomb: a warm flash, a ring and two beams racing along the row and the column.
eng::GameObject* MakeBombFx(eng::World& w) {
    eng::GameObject* root = w.CreateObject("FxBoosterBomb");
    root->SetActive(false);
    auto* fx = root->AddComponent<BoosterBurst>();
    const eng::Color beam = eng::Color::Hex(0xFFE9A8, 0.95f);
    fx->parts.push_back(
        {BurstPart(w, root, "fx_flash", beam, {1, 1}), {0.6f, 0.9f, 1}, {22, 0.9f, 1}, 0.32f, 0, 1});
    fx->parts.push_back(
        {BurstPart(w, root, "fx_flash", beam, {1, 1}), {0.9f, 0.6f, 1}, {0.9f, 22, 1}, 0.32f, 0, 1});
    fx->parts.push_back({BurstPart(w, root, "fx_flash", eng::Color::Hex(0xFFC04A), {1, 1}),
                         {0.6f, 0.6f, 1},
                         {3.2f, 3.2f, 1},
                         0.3f,
                         0,
                         1});
    fx->parts.push_back({BurstPart(w, root, "fx_ring", eng::Color::White(), {1, 1}),
                         {0.3f, 0.3f, 1},
                         {2.6f, 2.6f, 1},
                         0.36f,
                         0.02f,
                         1});
    fx->lifetime = 0.5f;
    return root;
}

/// The TNT: a hot orange blast filling its square, a square shock front and a wide ring.
eng::GameObject* MakeTntFx(eng::World& w) {
    eng::GameObject* root = w.CreateObject("FxBoosterTnt");
    root->SetActive(false);
    auto* fx = root->AddComponent<BoosterBurst>();
    fx->parts.push_back({BurstPart(w, root, "fx_flash", eng::Color::Hex(0xFF8A3C), {1, 1}),
                         {0.8f, 0.8f, 1},
                         {4.6f, 4.6f, 1},
                         0.34f,
                         0,
                         1});
    fx->parts.push_back({BurstPart(w, root, "cell_highlight", eng::Color::Hex(0xFFD27A), {1, 1}),
                         {1, 1, 1},
                         {3.3f, 3.3f, 1},
                         0.26f,
                         0,
                         0.9f});
    fx->parts.push_back({BurstPart(w, root, "fx_ring", eng::Color::Hex(0xFFF1C8), {1, 1}),
                         {0.5f, 0.5f, 1},
                         {4.2f, 4.2f, 1},
                         0.4f,
                         0.04f,
                         1});
    fx->lifetime = 0.55f;
    return root;
}

/// The hammer's hit on a tray piece: a bright ring and a spray of stars.
eng::GameObject* MakeHammerHitFx(eng::World& w) {
    eng::GameObject* root = w.CreateObject("FxBoosterHammer");
    root->SetActive(false);
    auto* fx = root->AddComponent<BoosterBurst>();
    fx->parts.push_back({BurstPart(w, root, "fx_flash", eng::Color::Hex(0xCFE6FF), {1, 1}),
                         {0.5f, 0.5f, 1},
                         {3, 3, 1},
                         0.3f,
                         0,
                         1});
    fx->parts.push_back({BurstPart(w, root, "fx_ring", eng::Color::White(), {1, 1}),
                         {0.4f, 0.4f, 1},
                         {2.8f, 2.8f, 1},
                         0.34f,
                         0,
                         1});
    for (int i = 0; i < 5; ++i) {
        eng::GameObject* star =
            BurstPart(w, root, "particle_star", eng::Color::Hex(0xFFE27A), {0.5f, 0.5f}, i * 72.f);
        star->localPosition = {0.9f * std::cos(i * 1.2566f + 0.3f), 0.9f * std::sin(i * 1.2566f + 0.3f), 0};
        fx->parts.push_back({star, {1.2f, 1.2f, 1}, {0.2f, 0.2f, 1}, 0.4f, 0.05f, 1});
    }
    fx->lifetime = 0.55f;
    return root;
}

/// Skeletal looks of the booster objects, built here as the scene's own animation data.
std::shared_ptr<const eng::SkeletonData> StrikeSkeleton(const std::string& name, const std::string& sprite,
                                                        float duration, float strikeAt) {
    auto s = std::make_shared<eng::SkeletonData>();
    s->name = name;
    s->skins["default"] = sprite;
    eng::SkeletonAnimation strike;
    strike.name = "hit";
    strike.duration = duration;
    strike.motions.push_back({eng::MotionType::Pop, 0.45f, 1, 0, strikeAt});
    strike.motions.push_back({eng::MotionType::Shake, 0.12f, 14, strikeAt, duration * 0.85f});
    strike.motions.push_back({eng::MotionType::Fade, 1, 1, duration * 0.7f, duration});
    strike.events.push_back({strikeAt, "Event"});
    strike.events.push_back({duration * 0.9f, "EventOut"});
    s->animations["hit"] = strike;
    return s;
}

/// The hammer that swings at the piece; its end settles the booster.
eng::GameObject* MakeHammerFx(eng::World& w) {
    eng::GameObject* root = w.CreateObject("FxHammer");
    root->SetActive(false);
    root->localRotation = -20;
    auto* anim = root->AddComponent<eng::SkeletonAnim>();
    anim->skeleton = StrikeSkeleton("FxHammer", "booster_hammer", 0.55f, 0.18f);
    if (eng::SpriteRenderer* r = anim->renderer()) {
        r->size = {1.9f, 1.9f};
        r->sortingOrder = kLayerFx + 1;
    }
    root->AddComponent<FxHammer>()->AnimationName = "hit";
    return root;
}

// ---------------------------------------------------------------- the watch-video popup

std::shared_ptr<const eng::AnimatorController> VideoOfferController() {
    auto c = std::make_shared<eng::AnimatorController>();
    c->name = "PopupShowVideoAds";
    c->defaultState = "ShowVideo";
    eng::AnimState show;
    show.name = "ShowVideo";
    show.length = 0.3f;
    show.curves.push_back({"scale", {{0.f, 0.6f}, {0.2f, 1.06f}, {0.3f, 1.f}}});
    show.events.push_back({0.f, "PlaySound"});
    eng::AnimState hide;
    hide.name = "HideVideo";
    hide.length = 0.22f;
    hide.curves.push_back({"scale", {{0.f, 1.f}, {0.08f, 1.05f}, {0.22f, 0.5f}}});
    hide.events.push_back({0.f, "PlaySoundEnd"});
    hide.events.push_back({0.22f, "EndAnimation"});
    c->states = {show, hide};
    return c;
}

void BuildVideoOffer(eng::World& w, eng::GameObject* canvas, Lang lang) {
    eng::GameObject* root = ui::Fill(w, "PanelShowVideoAds", canvas);
    root->SetActive(false);
    // Game time stands still while the offer is up: its animations run on real time.
    ui::AddAnimator(ui::Dim(w, root)->gameObject(), "Dim")->useUnscaledTime = true;
    eng::Image* card = ui::Picture(w, "PopupShowVideoAds", root, "panel_small", {0, 40}, {860, 720});
    card->raycastTarget = true;
    card->preserveAspect = false;
    eng::GameObject* c = card->gameObject();
    auto* pop = c->AddComponent<PopupShowVideoAds>();
    auto* anim = c->AddComponent<eng::Animator>();
    anim->controller = VideoOfferController();
    anim->useUnscaledTime = true;
    pop->Animator = anim;

    ui::Picture(w, "GlowBooster", c, "fx_flash", {0, 200}, {360, 360})->color =
        eng::Color::Hex(0xFFD54A, 0.55f);
    ui::Picture(w, "DiscBooster", c, "booster_button", {0, 200}, {210, 210});
    pop->ImageBooster = ui::Picture(w, "ImageBooster", c, "booster_bomb", {0, 204}, {150, 150});
    ui::Label(w, "TxtShowVideoAdsInfo", c, Localized(lang, "ShowVideoAdsInfo"), 48, ui::kWhite, {0, 10},
              {740, 150});

    eng::Button* watch = ui::MakeButton(w, "ButtonWatchVideo", "ButtonWatchVideo", c, "btn_pill_green",
                                        {0, -160}, {440, 136}, [pop] { pop->ButtonWatchVideo(); });
    ui::Picture(w, "IconWatchVideo", watch->gameObject(), "booster_ad_badge", {0, 6}, {88, 88});
    eng::Button* no = ui::MakeButton(w, "ButtonNoThank", "ButtonNoThank", c, "", {0, -290}, {420, 110},
                                     [pop] { pop->ButtonNoThank(); });
    ui::Label(w, "TxtNoThanks", no->gameObject(), Localized(lang, "NoThanks"), 42, ui::kLavender, {0, 0},
              {420, 110});
}

/// The ready badge keeps beating gently so the offer is noticed.
std::shared_ptr<const eng::AnimatorController> BadgeController() {
    auto c = std::make_shared<eng::AnimatorController>();
    c->name = "BoosterBadge";
    eng::AnimState beat;
    beat.name = "Beat";
    beat.length = 0.9f;
    beat.loop = true;
    beat.curves.push_back({"scale", {{0.f, 1.f}, {0.15f, 1.22f}, {0.3f, 1.f}, {0.9f, 1.f}}});
    c->states = {beat};
    return c;
}

// ---------------------------------------------------------------- the characters

template <class Character>
void BuildCharacter(eng::World& w, const std::string& name, const std::string& sprite) {
    eng::GameObject* g = w.CreateObject(name);
    g->SetActive(false);
    auto* anim = g->AddComponent<eng::SkeletonAnim>();
    anim->skeleton = StrikeSkeleton(name, sprite, 0.9f, 0.4f);
    if (eng::SpriteRenderer* r = anim->renderer()) {
        r->size = {2.4f, 2.4f};
        r->sortingOrder = kLayerCharacter;
    }
    auto* ch = g->AddComponent<Character>();
    ch->Event = "Event";
    ch->EventOut = "EventOut";
}

}  // namespace

void BuildBoosterBar(eng::World& w, eng::GameObject* canvas) {
    w.pool().RegisterTemplate("FxBoosterBomb", [](eng::World& world) { return MakeBombFx(world); });
    w.pool().RegisterTemplate("FxBoosterTnt", [](eng::World& world) { return MakeTntFx(world); });
    w.pool().RegisterTemplate("FxBoosterHammer", [](eng::World& world) { return MakeHammerHitFx(world); });
    w.pool().RegisterTemplate("FxHammer", [](eng::World& world) { return MakeHammerFx(world); });
    BuildCharacter<MainDogNinja>(w, "MainDogNinja", "booster_bomb");
    BuildCharacter<MainDogSwitch>(w, "MainDogSwitch", "booster_hammer");
    BuildCharacter<MainDogTnt>(w, "MainDogTnt", "booster_tnt");
    if (!canvas) {
        eng::Log::Error("booster bar: no canvas to build on");
        return;
    }
    const Lang lang = DeviceLang(w.device() ? w.device()->Language() : std::string());

    // The bar: a track with its fill, and the round button at its right end.
    // Both halves stand in the safe column under the top bar, each at its own place in the drawing order.
    eng::GameObject* barColumn = ui::Fill(w, "SafeColumnBooster", canvas);
    eng::GameObject* barGo = ui::Node(w, "TopAdsBar", barColumn, {0, -kBarTop}, kBarSize, {0.5f, 1});
    barGo->SetActive(false);
    auto* bar = barGo->AddComponent<TopAdsbar>();
    ui::Picture(w, "IconScoreBooster", barGo, "icon_star", {kTrackPos.x - kTrackSize.x * 0.5f - 8, 0},
                {72, 72});
    eng::Image* track = ui::Picture(w, "BarAdsTrack", barGo, "booster_bar_bg", kTrackPos, kTrackSize);
    track->preserveAspect = false;
    bar->BarAds = ui::Picture(w, "BarAds", barGo, "booster_bar_fill", kTrackPos, kTrackSize);
    bar->BarAds->preserveAspect = false;
    bar->BarAds->fillMethod = eng::FillMethod::Horizontal;
    bar->FollowSpeed = 2.f;
    eng::Button* btn = ui::MakeButton(w, "BtnBooster", "ButtonBooster", barGo, "booster_button", kButtonPos,
                                      kButtonSize, [bar] { bar->ButtonBooster(); });
    bar->BtnBooster = btn;
    bar->IconBooster =
        ui::Picture(w, "IconBooster", btn->gameObject(), "booster_bomb_locked", {0, 2}, {100, 100});
    bar->IconAds =
        ui::Picture(w, "IconAds", btn->gameObject(), "booster_ad_badge", {46, -44}, {58, 58})->gameObject();
    bar->IconAds->AddComponent<eng::Animator>()->controller = BadgeController();
    bar->IconAds->SetActive(false);
    // Before boosters open the track says from which level, in place of a full bar that cannot be used.
    eng::GameObject* locked = ui::Node(w, "BoosterLocked", barGo, kTrackPos, kTrackSize);
    ui::OutlinedLabel(w, "TxtBoosterLocked", locked, Word(lang, "FromLevel10"), 40, ui::kLavender, {0, 2},
                      {kTrackSize.x - 24, 56}, nullptr);
    ui::FitOneLine(locked);
    locked->SetActive(false);
    bar->LockedLook = locked;
    bar->LstHiddenBooster = {"booster_bomb_locked", "booster_hammer_locked", "booster_tnt_locked"};
    bar->LstActiveBooster = {"booster_bomb", "booster_hammer", "booster_tnt"};
    // HandTutorial is the lesson's own hand; the tutorial's builder hands it over.

    // The overlays over the rest of the screen while a booster waits for its target.
    // Each says in words what the armed booster waits for.
    bar->FullBlackBoard = {BuildOverlay(w, canvas, "FullBlackBoard", false, Word(lang, "TapACell"))};
    bar->FullBlackBottom = BuildOverlay(w, canvas, "FullBlackBottom", true, Word(lang, "TapAPiece"));
    // The icon moves in front of them: a rectangle laid exactly over the button, after the overlays.
    eng::GameObject* frontColumn = ui::Fill(w, "SafeColumnFront", canvas);
    eng::GameObject* front = ui::Node(w, "TopAdsBarFront", frontColumn, {0, -kBarTop}, kBarSize, {0.5f, 1});
    bar->IconFront = ui::Node(w, "IconFront", front, kButtonPos, kButtonSize);
    // While the booster waits for its target the icon stands here, over the overlays, and a press on it
    // puts the booster back.
    auto* frontButton = bar->IconFront->AddComponent<eng::Button>();
    frontButton->handlerName = "ButtonBooster";
    frontButton->AddListener([bar] { bar->ButtonBooster(); });
    frontButton->SetEnabled(false);

    BuildVideoOffer(w, canvas, lang);
    barGo->SetActive(true);
}

void WireBoosterBar(eng::World& w) {
    TopAdsbar* bar = TopAdsbar::instance;
    if (!bar) return;
    if (!bar->PanelNotWifi) bar->PanelNotWifi = w.FindObject("NotWifiNotification", true);
}

}  // namespace game
