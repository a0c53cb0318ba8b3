// Layout of the Classic game-over popup, the rate prompt, the quit-to-menu panel and the no-ad notice.
#include "scenes/PopupLayout.h"

#include <string>

#include "board/GameplayControl.h"
#include "engine/Animator.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "screens/Lang.h"
#include "screens/LosePopupClassicControl.h"
#include "screens/NotWifiNotification.h"
#include "screens/PanelQuitLevelMap.h"
#include "screens/RateControl.h"
#include "screens/UiKit.h"

namespace game {
namespace {

using eng::Vec2;
namespace ui = UiKit;

/// A popup root over the whole canvas: a dim, then a card that pops open.
eng::GameObject* PopupRoot(eng::World& w, eng::GameObject* canvas, const std::string& name,
                           eng::GameObject** card, const std::string& sprite, Vec2 cardPos, Vec2 cardSize,
                           const std::string& cardAnimator) {
    eng::GameObject* root = ui::Fill(w, name, canvas);
    root->SetActive(false);
    ui::AddAnimator(ui::Dim(w, root)->gameObject(), "Dim");
    eng::Image* img = ui::Picture(w, "Panel", root, sprite, cardPos, cardSize);
    img->raycastTarget = true;
    img->preserveAspect = false;
    ui::AddAnimator(img->gameObject(), cardAnimator);
    *card = img->gameObject();
    return root;
}

/// A caption standing in for a localised picture: the picture named `key` stays clear, its label
/// "Txt" + key shows the text.
eng::Text* PictureCaption(eng::World& w, eng::GameObject* parent, const std::string& key,
                          const std::string& text, float fontSize, unsigned rgb, Vec2 pos, Vec2 size,
                          bool outlined) {
    eng::Image* pic = ui::Picture(w, key, parent, "", pos, size);
    pic->color = eng::Color::Clear();
    if (outlined)
        return ui::OutlinedLabel(w, "Txt" + key, pic->gameObject(), text, fontSize, rgb, {0, 0}, size,
                                 nullptr);
    return ui::Label(w, "Txt" + key, pic->gameObject(), text, fontSize, rgb, {0, 0}, size);
}

void BuildLosePopupClassic(eng::World& w, eng::GameObject* canvas, Lang lang) {
    eng::GameObject* card = nullptr;
    eng::GameObject* root =
        PopupRoot(w, canvas, "LosePopupClassic", &card, "panel_popup", {0, 20}, {900, 1100}, "Popup");
    auto* pop = root->AddComponent<LosePopupClassicControl>();

    eng::GameObject* ribbon =
        ui::Picture(w, "Ribbon", card, "ribbon_title", {0, 540}, {860, 200})->gameObject();
    ui::OutlinedLabel(w, "TxtTitle", ribbon, Localized(lang, "QuestScore"), 76, ui::kWhite, {0, 14},
                      {560, 110}, nullptr);
    eng::Image* cup = ui::Picture(w, "Cup", card, "icon_cup", {0, 300}, {240, 240});
    pop->Cup = ui::AddAnimator(cup->gameObject(), "Cup");
    pop->tScore = ui::Label(w, "tScore", card, "0", 160, ui::kWhite, {0, 70}, {800, 190});

    eng::GameObject* best = ui::Node(w, "BestRow", card, {0, -95}, {520, 100});
    ui::Picture(w, "IconBest", best, "icon_crown", {-150, 4}, {90, 90});
    pop->tBest = ui::Label(w, "tBest", best, "0", 72, ui::kGold, {50, 0}, {300, 100});
    pop->tBest->alignment = eng::TextAlign::Left;

    eng::Button* play = ui::MakeButton(w, "ButtonPlay", "bPlayClick", card, "btn_play", {0, -265}, {200, 200},
                                       [pop] { pop->bPlayClick(); });
    ui::AddAnimator(play->gameObject(), "ButtonPlay");
    pop->ButtonPlay = play->gameObject();

    ui::MakeButton(w, "ButtonHome", "ButtonHome", card, "btn_home", {-220, -452}, {124, 124},
                   [pop] { pop->ButtonHome(); });
    ui::MakeButton(w, "ButtonShare", "ButtonShare", card, "btn_share", {0, -452}, {124, 124},
                   [pop] { pop->ButtonShare(); });
    ui::MakeButton(w, "ButtonRate", "ButtonRate", card, "btn_leaderboard", {220, -452}, {124, 124},
                   [pop] { pop->ButtonRate(); });
}

void BuildRatePopup(eng::World& w, eng::GameObject* canvas, Lang lang) {
    eng::GameObject* card = nullptr;
    eng::GameObject* root =
        PopupRoot(w, canvas, "RatePopup", &card, "panel_small", {0, 0}, {840, 620}, "RatePopup");
    auto* rate = root->AddComponent<RateControl>();

    for (int i = 0; i < 5; ++i) {
        const float x = static_cast<float>(i - 2) * 118.f;
        const float y = 200.f - (i == 0 || i == 4 ? 18.f : (i == 2 ? -10.f : 0.f));
        ui::Picture(w, "Star" + std::to_string(i + 1), card, "icon_star", {x, y}, {104, 104});
    }
    PictureCaption(w, card, "IfYouLikeThisGame", Localized(lang, "IfYouLikeThisGame"), 48, ui::kWhite,
                   {0, 40}, {700, 150}, true);

    eng::Button* rateBtn = ui::MakeButton(w, "BtnRate", "Rate", card, "btn_pill_orange", {-175, -170},
                                          {330, 128}, [rate] { rate->Rate(); });
    PictureCaption(w, rateBtn->gameObject(), "Rate", Localized(lang, "Rate"), 48, ui::kWhite, {0, 4},
                   {290, 100}, true);
    eng::Button* later = ui::MakeButton(w, "BtnLater", "Later", card, "btn_pill_blue", {175, -170},
                                        {330, 128}, [rate] { rate->Later(); });
    ui::Picture(w, "IconLater", later->gameObject(), "icon_clock", {0, 4}, {84, 84});
    ui::MakeButton(w, "BtnCloseRate", "CloseRate", card, "btn_close", {380, 270}, {104, 104},
                   [rate] { rate->CloseRate(); });
}

void BuildQuitLevelMap(eng::World& w, eng::GameObject* canvas, Lang lang) {
    eng::GameObject* card = nullptr;
    eng::GameObject* root =
        PopupRoot(w, canvas, "PanelQuitLevelMap", &card, "panel_small", {0, 0}, {820, 560}, "Popup");
    auto* quit = root->AddComponent<PanelQuitLevelMap>();

    ui::Picture(w, "IconHome", card, "btn_home", {0, 160}, {130, 130});
    PictureCaption(w, card, "AreYouSure", Localized(lang, "AreYouSure"), 62, ui::kWhite, {0, 25}, {720, 100},
                   true);
    eng::Button* yes = ui::MakeButton(w, "BYes", "BYes", card, "btn_pill_red", {0, -150}, {400, 136},
                                      [quit] { quit->BYes(); });
    PictureCaption(w, yes->gameObject(), "Exit", Localized(lang, "Exit"), 54, ui::kWhite, {0, 4}, {340, 100},
                   true);
    ui::MakeButton(w, "BNo", "BNo", card, "btn_close", {372, 242}, {104, 104}, [quit] { quit->BNo(); });
}

void BuildNotWifi(eng::World& w, eng::GameObject* canvas) {
    eng::Image* card = ui::Picture(w, "NotWifiNotification", canvas, "btn_pill_blue", {0, -240}, {780, 140});
    card->preserveAspect = false;
    card->color.a = 0.92f;
    eng::GameObject* g = card->gameObject();
    g->SetActive(false);
    g->AddComponent<NotWifiNotification>();
    ui::AddAnimator(g, "NotWifi");
    ui::Label(w, "TxtNotWifi", g, "No video available right now", 42, ui::kWhite, {0, 4}, {700, 100});
}

}  // namespace

void BuildPopups(eng::World& w, eng::GameObject* canvas) {
    if (!canvas) {
        eng::Log::Error("popups: no canvas to build on");
        return;
    }
    const Lang lang = DeviceLang(w.device() ? w.device()->Language() : std::string());
    BuildLosePopupClassic(w, canvas, lang);
    BuildRatePopup(w, canvas, lang);
    BuildQuitLevelMap(w, canvas, lang);
    BuildNotWifi(w, canvas);
}

void WirePopups(eng::World& w) {
    GameplayControl* gc = GameplayControl::instance;
    if (!gc) return;
    auto fill = [&w](eng::GameObject*& ref, const char* name) {
        if (!ref) ref = w.FindObject(name, true);
    };
    fill(gc->LosePopupClassic, "LosePopupClassic");
    fill(gc->RatePopup, "RatePopup");
    fill(gc->PanelQuitLevelMap, "PanelQuitLevelMap");
}

}  // namespace game
