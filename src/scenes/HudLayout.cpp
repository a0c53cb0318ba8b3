// The top bar of both modes with its pause menu, and the markers that place the board and the tray above the
// banner.
#include "scenes/HudLayout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "data/Lang.h"
#include "data/Words.h"
#include "engine/Animator.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "play/QuestKinds.h"
#include "scenes/GoalLayout.h"
#include "screens/ShowWhileShown.h"
#include "screens/SlotRow.h"
#include "screens/UITopControl.h"
#include "screens/UiKit.h"
#include "screens/UiManager.h"
#include "screens/WarningEndMoveTime.h"

namespace game {
namespace {

using eng::Vec2;
namespace ui = UiKit;

// Where the board and the tray stand without a banner, in world units (the board builder's places).
constexpr Vec2 kBoardWorld{0, 1.2f};
constexpr float kTrayWorldY = -6.6f;
constexpr float kSlotWorldSpacing = 3.5f;
constexpr float kTopBarHeight = 220.f;
constexpr float kBannerBackdrop = 156.f;

/// Canvas units per world unit on this screen, worked out as the canvas layout will scale it.
float CanvasPerWorld(const eng::World& w, const eng::Canvas& cv) {
    const float sw = static_cast<float>(w.camera.screenWidth), sh = static_cast<float>(w.camera.screenHeight);
    const float lw = std::log2(sw / cv.referenceResolution.x), lh = std::log2(sh / cv.referenceResolution.y);
    const float scale = std::pow(2.f, lw + (lh - lw) * eng::Clamp01(cv.matchWidthOrHeight));
    return w.camera.PixelsPerUnit() / scale;
}

constexpr float kQuestRowWidth = 520.f;
constexpr float kQuestSpacing = 128.f;
/// A slot's texts stay narrower than the spacing, so neighbouring numbers never touch.
constexpr float kSlotTextWidth = 112.f;

/// Keeps the shown quest slots inside the right half: up to four stand at full size, more share the
/// width and shrink alike.
class QuestRowFit : public eng::Component {
  public:
    SlotRow* row = nullptr;

    void LateUpdate() override {
        int shown = 0;
        for (const eng::GameObject* ch : gameObject()->children()) shown += ch->activeSelf() ? 1 : 0;
        const float spacing =
            shown > 0 ? std::min(kQuestSpacing, kQuestRowWidth / static_cast<float>(shown)) : kQuestSpacing;
        if (row) row->spacing = spacing;
        const float k = spacing / kQuestSpacing;
        for (eng::GameObject* ch : gameObject()->children()) ch->localScale = {k, k, 1};
    }
};

void BuildScreenView(eng::World& w, eng::GameObject* canvas, UiManager* m) {
    const auto* cv = canvas->GetComponent<eng::Canvas>();
    const float k = cv ? CanvasPerWorld(w, *cv) : 100.f;
    eng::GameObject* view = ui::Fill(w, "ScreenView", canvas);
    m->ScreenView = view->GetComponent<eng::RectTransform>();
    // Board and tray move together: the screen view's centre rises by half the banner, which keeps
    // the gaps under the top bar, between board and tray, and above the banner alike.
    m->BoardPossMid = ui::Node(w, "BoardPossMid", view, {kBoardWorld.x * k, kBoardWorld.y * k}, {10, 10});
    m->BgPossBot = ui::Node(w, "BgPossBot", view, {0, kTrayWorldY * k}, {10, 10});
    eng::GameObject** challenge[3] = {&m->BlockMove1, &m->BlockMove2, &m->BlockMove3};
    eng::GameObject** classic[3] = {&m->BlockMoveClassic1, &m->BlockMoveClassic2, &m->BlockMoveClassic3};
    for (int i = 0; i < 3; ++i) {
        const Vec2 at{static_cast<float>(i - 1) * kSlotWorldSpacing * k, kTrayWorldY * k};
        *challenge[i] = ui::Node(w, "BlockMove" + std::to_string(i + 1), view, at, {10, 10});
        *classic[i] = ui::Node(w, "BlockMoveClassic" + std::to_string(i + 1), view, at, {10, 10});
    }

    eng::GameObject* backdrop = w.CreateObject("ShowAdsBanner", canvas);
    auto* rt = backdrop->AddComponent<eng::RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 0};
    rt->pivot = {0.5f, 0};
    rt->sizeDelta = {0, kBannerBackdrop};
    rt->SetAnchoredPosition({0, 0});
    auto* img = backdrop->AddComponent<eng::Image>();
    img->color = eng::Color::Hex(0x0d0a26, 0.85f);
    img->raycastTarget = false;
    backdrop->SetActive(false);
    m->ShowAdsBanner = backdrop;
}

eng::GameObject* TopBarObject(eng::World& w, eng::GameObject* canvas) {
    // The play scene may already carry a plain bar; it becomes the live one.
    for (eng::GameObject* ch : canvas->children()) {
        if (ch->name == "TopBar") return ch;
        for (eng::GameObject* inner : ch->children())
            if (inner->name == "TopBar") return inner;
    }
    eng::GameObject* bar = w.CreateObject("TopBar", canvas);
    auto* rt = bar->AddComponent<eng::RectTransform>();
    rt->anchorMin = {0, 1};
    rt->anchorMax = {1, 1};
    rt->pivot = {0.5f, 1};
    rt->sizeDelta = {0, kTopBarHeight};
    rt->SetAnchoredPosition({0, 0});
    bar->AddComponent<eng::Image>()->sprite = "topbar";
    return bar;
}

/// A moves or seconds indicator: icon, number, its own animator and the warning's sound.
eng::GameObject* Indicator(eng::World& w, const std::string& name, eng::GameObject* parent,
                           const std::string& icon, const std::string& textName, eng::Text** text) {
    eng::GameObject* g = ui::Node(w, name, parent, {110, 0}, {150, 190});
    ui::AddAnimator(g, "InfoTimeMove");
    g->AddComponent<WarningEndMoveTime>();
    ui::Picture(w, name + "Icon", g, icon, {0, 34}, {84, 84});
    *text = ui::Label(w, textName, g, "0", 58, ui::kWhite, {0, -48}, {150, 70});
    return g;
}

void BuildTopBar(eng::World& w, eng::GameObject* canvas, Lang lang) {
    eng::GameObject* bar = TopBarObject(w, canvas);
    bar->SetActive(false);
    auto* top = bar->AddComponent<UITopControl>();
    // The bar and its menu animate in real time: the open menu holds the game's clock.
    ui::AddAnimator(bar, "TopBar")->useUnscaledTime = true;
    if (auto* img = bar->GetComponent<eng::Image>())
        img->raycastTarget = true;  // taps on the bar stay off the board

    // Classic: best score on the left, the score large in the middle.
    eng::GameObject* cl = ui::Node(w, "ModeClassicLeft", bar, {10, 8}, {400, 200}, {0, 0.5f});
    ui::Picture(w, "IconBest", cl, "icon_crown", {-110, 0}, {92, 92});
    top->TxtHighScore = ui::OutlinedLabel(w, "TxtHighScore", cl, "0", 62, ui::kGold, {70, 0}, {260, 90},
                                          &top->TxtHighScoreOutLine);
    top->TxtHighScore->alignment = top->TxtHighScoreOutLine->alignment = eng::TextAlign::Left;
    eng::GameObject* cr = ui::Node(w, "ModeClassicRight", bar, {40, 8}, {460, 200});
    top->TxtScore =
        ui::OutlinedLabel(w, "TxtScore", cr, "0", 118, ui::kWhite, {0, 0}, {460, 150}, &top->TxtScoreOutLine);
    top->ModeClassicLeft = cl;
    top->ModeClassicRight = cr;

    // Challenge: level and moves or seconds on the left, the quest slots on the right.
    eng::GameObject* hl = ui::Node(w, "ModeChallengerLeft", bar, {10, 8}, {400, 200}, {0, 0.5f});
    ui::Label(w, "TxtLevelCaption", hl, Localized(lang, "Level"), 34, ui::kLavender, {-70, 52}, {220, 50});
    top->TxtLevel = ui::OutlinedLabel(w, "TxtLevel", hl, "1", 84, ui::kWhite, {-70, -18}, {220, 100},
                                      &top->TxtLevelOutLine);
    top->InfoMove = Indicator(w, "InfoMove", hl, "icon_moves", "TxtMove", &top->TxtMove);
    top->InfoTime = Indicator(w, "InfoTime", hl, "icon_clock", "TxtTime", &top->TxtTime);
    eng::GameObject* hr =
        ui::Node(w, "ModeChallengerRight", bar, {-150, 8}, {kQuestRowWidth, 200}, {1, 0.5f});
    auto* fit = hr->AddComponent<QuestRowFit>();
    auto* row = hr->AddComponent<SlotRow>();
    row->spacing = kQuestSpacing;
    // The quests read in the bar's order from the reader's side, as the goal popup lists them.
    row->rightToLeft = lang == Lang::Arab;
    fit->row = row;
    for (const QuestKindInfo* q : QuestKindsBy(&QuestKindInfo::barOrder)) {
        eng::GameObject* slot = ui::Node(w, std::string("SlotQuest") + q->name, hr, {0, 0}, {120, 190});
        eng::Image* icon =
            ui::Picture(w, std::string("TransQuest") + q->name, slot, q->sprite, {0, 30}, {92, 92});
        ui::AddAnimator(icon->gameObject(), "QuestIcon");
        top->*UITopControl::QuestText(q->kind) = ui::Label(w, std::string("TxtQuest") + q->barText, slot, "0",
                                                           50, ui::kWhite, {0, -52}, {kSlotTextWidth, 64});
        // The score quest's picture alone does not say "points": it carries a localised caption.
        if (q->kind == QuestKind::Score)
            ui::Label(w, "TxtQuestScoreCaption", slot, Localized(lang, "QuestScore"), 24, ui::kLavender,
                      {0, 80}, {kSlotTextWidth, 36});
        slot->SetActive(false);
    }
    top->ModeChallengerLeft = hl;
    top->ModeChallengerRight = hr;
    hl->SetActive(false);
    hr->SetActive(false);

    // While the menu is open the game behind it dims and says it is paused. The veil takes every touch
    // that misses the menu, so the board, the tray and the booster bar wait; only the pause button (in
    // front of it) and the menu's own buttons act.
    eng::GameObject* veilHolder = ui::Node(w, "PauseVeilHolder", bar, {0, 0}, {0, 0});
    eng::Image* veil = ui::Picture(w, "PauseVeil", veilHolder, "", {0, -2000}, {8000, 8000});
    veil->color = eng::Color::Hex(0x05061A);
    veil->color.a = 0.55f;
    veil->raycastTarget = true;
    veil->preserveAspect = false;
    ui::OutlinedLabel(w, "TxtPaused", veil->gameObject(), Word(lang, "Paused"), 96, ui::kWhite, {0, 1520},
                      {900, 130}, nullptr);
    veil->gameObject()->SetActive(false);
    // The pause button and the menu that drops down under it, held to the bar's right edge so narrow
    // canvases keep them on screen.
    ui::MakeButton(w, "BtnPause", "ShowPauseMenu", bar, "btn_pause", {-26, 8}, {130, 130},
                   [top] { top->ShowPauseMenu(); }, {1, 0.5f});
    eng::GameObject* menu = ui::Node(w, "PauseMenu", bar, {-88, -64}, {140, 600}, {1, 0.5f});
    menu->GetComponent<eng::RectTransform>()->pivot = {0.5f, 1};
    top->Animator = ui::AddAnimator(menu, "PauseMenu");
    top->Animator->useUnscaledTime = true;
    eng::GameObject* panel = ui::Fill(w, "PausePanel", menu);
    top->PausePanel = panel;
    veilHolder->AddComponent<ShowWhileShown>()->Bind(veil->gameObject(), panel);
    const float firstY = 230;
    ui::MakeButton(w, "BtnContinue", "ButtonContinue", panel, "btn_play", {0, firstY}, {130, 130},
                   [top] { top->ButtonContinue(); });
    ui::MakeButton(w, "BtnRestart", "ButtonRestart", panel, "btn_restart_orange", {0, firstY - 142},
                   {130, 130}, [top] { top->ButtonRestart(); });
    ui::MakeButton(w, "BtnHome", "ButtonHome", panel, "btn_home", {0, firstY - 284}, {130, 130},
                   [top] { top->ButtonHome(); });
    eng::Button* audio = ui::MakeButton(w, "BtnAudio", "ButtonAudio", panel, "", {0, firstY - 426},
                                        {130, 130}, [top] { top->ButtonAudio(); });
    ui::Picture(w, "IconSoundOn", audio->gameObject(), "btn_sound_on", {0, 0}, {130, 130});
    ui::Picture(w, "IconSoundOff", audio->gameObject(), "btn_sound_off", {0, 0}, {130, 130});
    top->BtnAudio = audio->gameObject();
    // Vibration has a switch of its own under the sound's, where the device can buzz at all.
    if (w.device() && w.device()->CanVibrate()) {
        eng::Button* buzz = ui::MakeButton(w, "BtnVibrate", "ButtonVibrate", panel, "", {0, firstY - 568},
                                           {120, 120}, [top] { top->ButtonVibrate(); });
        ui::Picture(w, "IconVibrateOn", buzz->gameObject(), "btn_vibrate_on", {0, 0}, {120, 120});
        ui::Picture(w, "IconVibrateOff", buzz->gameObject(), "btn_vibrate_off", {0, 0}, {120, 120});
        top->BtnVibrate = buzz->gameObject();
    }
    panel->SetActive(false);

    // Every text of the bar keeps to one line in its own box: numbers shrink rather than run together.
    ui::FitOneLine(bar);
    bar->SetActive(true);
}

}  // namespace

void BuildHud(eng::World& w, eng::GameObject* canvas) {
    if (!canvas) {
        eng::Log::Error("hud: no canvas to build on");
        return;
    }
    const Lang lang = DeviceLang(w.device() ? w.device()->Language() : std::string());
    eng::GameObject* managerGo = w.CreateObject("UiManager");
    managerGo->SetActive(false);
    auto* manager = managerGo->AddComponent<UiManager>();
    manager->canvasScaler = canvas->GetComponent<eng::Canvas>();
    BuildScreenView(w, canvas, manager);
    BuildTopBar(w, canvas, lang);
}

void WireHud(eng::World& w) {
    eng::GameObject* managerGo = w.FindObject("UiManager", true);
    UiManager* m = managerGo ? managerGo->GetComponent<UiManager>() : nullptr;
    if (!m) {
        eng::Log::Warning("hud: no layout manager to wire");
        return;
    }
    m->Board = w.FindObject("Board", true);
    m->BlockBg = w.FindObject("BlockBg", true);
    m->BlockBgMove1 = w.FindObject("BlockBgMove1", true);
    m->BlockBgMove2 = w.FindObject("BlockBgMove2", true);
    m->BlockBgMove3 = w.FindObject("BlockBgMove3", true);
    managerGo->SetActive(true);
    // The booster bar stands under the top bar in the drawing order, so the pause menu's veil covers it too.
    if (eng::GameObject* booster = w.FindObject("SafeColumnBooster", true)) booster->SetAsFirstSibling();
}

}  // namespace game
