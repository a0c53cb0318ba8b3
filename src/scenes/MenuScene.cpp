// The menu scene's layout: the start-up survivors, the loading panel, the home panel with its two layouts,
// the quit panel.
#include "scenes/MenuScene.h"

#include <algorithm>
#include <string>

#include "data/GameManager.h"
#include "data/Lang.h"
#include "engine/Animator.h"
#include "engine/Device.h"
#include "engine/Renderers.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "scenes/DailyLayout.h"
#include "scenes/Scenes.h"
#include "scenes/ServicesLayout.h"
#include "scenes/XPromoLayout.h"
#include "screens/LoadingControl.h"
#include "screens/PanelHomeController.h"
#include "screens/PanelLoadingController.h"
#include "screens/PanelQuitGame.h"
#include "screens/ScreenFit.h"
#include "screens/UiKit.h"

namespace game {
namespace {

using eng::Vec2;
namespace ui = UiKit;

// The camera size on a 9:16 screen and the smallest the menu uses; BuildMenuScene widens it for
// narrower screens and hands the same base to ScreenFit.
constexpr float kOrtho = 9.6f;

// A world without a device passes an empty language string, so DeviceLang still makes the choice
// and callers need no null check.
Lang MenuLang(eng::World& w) {
    return DeviceLang(w.device() ? w.device()->Language() : std::string());
}

/// A caption slot: a picture that stays clear until there is art, with the caption as text inside.
eng::Image* Caption(eng::World& w, const std::string& name, eng::GameObject* parent, Vec2 pos, Vec2 size,
                    float fontSize, unsigned rgb) {
    eng::Image* img = ui::Picture(w, name, parent, "", pos, size);
    img->color = eng::Color::Clear();
    eng::GameObject* slot = img->gameObject();
    // The label is a child named after the slot, so "Loading" gives "TxtLoading". It starts empty,
    // and callers receive the picture, not the text.
    ui::OutlinedLabel(w, "Txt" + name, slot, "", fontSize, rgb, {0, 0}, size, nullptr);
    return img;
}

/// A pill button with a caption slot on it.
eng::Button* ModeButton(eng::World& w, const std::string& name, eng::GameObject* parent,
                        const std::string& sprite, Vec2 pos, Vec2 size, eng::Image** caption,
                        const std::string& captionName, PanelHomeController* home,
                        void (PanelHomeController::*handler)()) {
    // The click handler keeps a raw pointer to the home controller, so a button made here must not
    // outlive it; both layouts therefore hang under the home panel. The caption pointer is written
    // and then read back, so it must not be null. Its font is 36% of the button's height: 172 high
    // gives about 62.
    eng::Button* b =
        ui::MakeButton(w, name, name, parent, sprite, pos, size, [home, handler] { (home->*handler)(); });
    ui::AddAnimator(b->gameObject(), "ModeButton");
    *caption =
        Caption(w, captionName, b->gameObject(), {0, 6}, ui::CaptionBox(size), size.y * 0.36f, ui::kWhite);
    ui::FitOneLine((*caption)->gameObject());
    return b;
}

eng::GameObject* BuildQuitGamePanel(eng::World& w, eng::GameObject* canvas, Lang lang) {
    eng::GameObject* root = ui::Fill(w, "PanelQuitGame", canvas);
    // Hidden before the controller is added, so the panel does not wake half built; the quit
    // button's handler is what shows it.
    root->SetActive(false);
    auto* quit = root->AddComponent<PanelQuitGame>();
    ui::AddAnimator(ui::Dim(w, root)->gameObject(), "Dim");

    eng::Image* card = ui::Picture(w, "Panel", root, "panel_small", {0, 0}, {820, 560});
    // The card takes touches itself, so a tap between its buttons does not fall through to what
    // lies behind.
    card->raycastTarget = true;
    ui::AddAnimator(card->gameObject(), "Popup");
    eng::GameObject* c = card->gameObject();
    eng::Image* exitPic = ui::Picture(w, "Exit", c, "", {0, 170}, {700, 110});
    exitPic->color = eng::Color::Clear();
    ui::OutlinedLabel(w, "TxtExit", exitPic->gameObject(), Localized(lang, "Exit"), 80, ui::kWhite, {0, 0},
                      {700, 110}, nullptr);
    eng::Image* sure = ui::Picture(w, "AreYouSure", c, "", {0, 50}, {700, 90});
    sure->color = eng::Color::Clear();
    ui::Label(w, "TxtAreYouSure", sure->gameObject(), Localized(lang, "AreYouSure"), 54, ui::kLavender,
              {0, 0}, {700, 90});

    eng::Button* yes =
        ui::MakeButton(w, "BYes", "BYes", c, "btn_pill_red", {0, -150}, {400, 136}, [quit] { quit->BYes(); });
    // The same "Exit" entry serves as the card's title and this button's caption, so a change to
    // that translation shows in both places and must fit the smaller one.
    ui::OutlinedLabel(w, "TxtYes", yes->gameObject(), Localized(lang, "Exit"), 54, ui::kWhite, {0, 4},
                      ui::CaptionBox({400, 136}), nullptr);
    ui::FitOneLine(yes->gameObject());
    // Cancel is blue: only the way out is red.
    ui::MakeButton(w, "BNo", "BNo", c, "btn_close_blue", {372, 242}, {130, 130}, [quit] { quit->BNo(); });
    return root;
}

// The services and cross-promotion builders run on every menu build; the instance check below
// guards only the game holder and the loader, so a later return to the menu does not make a second
// pair.
void BuildSurvivors(eng::World& w) {
    BuildServices(w);
    BuildCrossPromo(w);
    // One game holder and one loader per run; the loader needs the holder awake to load the record.
    if (GameManager::instance) return;
    w.CreateObject("GameManager")->AddComponent<GameManager>();
    w.CreateObject("LoadingControl")->AddComponent<LoadingControl>();
}

}  // namespace

void BuildMenuScene(eng::World& w) {
    // Keeps the visible width from dropping below that of a 9:16 screen. At aspect 0.45 the size
    // becomes 9.6 * 0.5625 / 0.45 = 12, so half the width stays 5.4; at 0.75 the formula gives 7.2
    // and the base 9.6 wins.
    w.camera.orthographicSize = std::max(kOrtho, kOrtho * 0.5625f / w.camera.aspect());
    w.camera.position = {0, 0};
    eng::GameObject* background = MakeBackground(w, w.camera.orthographicSize);
    BuildSurvivors(w);

    const Lang lang = MenuLang(w);
    eng::GameObject* canvas = w.CreateObject("Canvas");
    ScreenFit::FitCanvas(w, *canvas->AddComponent<eng::Canvas>());

    // ------------------------------------------------------------ loading panel
    eng::GameObject* loading = ui::Fill(w, "PanelLoading", canvas);
    // Kept asleep until the bar, the captions and the home panel have been handed to the loader at
    // the end of this function.
    loading->SetActive(false);
    auto* loader = loading->AddComponent<PanelLoadingController>();
    ui::AddAnimator(loading, "LoadingPanel");
    eng::Image* logo = ui::Picture(w, "Logo", loading, "logo", {0, 330}, {900, 360});
    ui::AddAnimator(logo->gameObject(), "Logo");
    ui::Picture(w, "LoadingBar", loading, "loading_bar_bg", {0, -520}, {700, 60});
    eng::Image* fill = ui::Picture(w, "LoadingBarFill", loading, "loading_bar_fill", {0, -520}, {700, 60});
    // The fill shares the track's position and size; it must stretch to its rectangle, or the
    // picture's own proportions could leave it shorter than the track.
    fill->preserveAspect = false;
    loader->LoadingBarFill = fill;
    loader->Loading = Caption(w, "Loading", loading, {0, -420}, {760, 90}, 52, ui::kLavender);

    // ------------------------------------------------------------ home panel
    eng::GameObject* homeGo = ui::Fill(w, "PanelHome", canvas);
    // Nothing in this function shows the home panel again; it reaches the loader through
    // PanelHome.
    homeGo->SetActive(false);
    auto* home = homeGo->AddComponent<PanelHomeController>();
    eng::Image* homeBg = ui::Picture(w, "HomeBackground", homeGo, "bg_gradient", {0, 0}, {1080, 1920});
    homeBg->preserveAspect = false;
    homeBg->raycastTarget = true;
    // Replaces the fixed 1080x1920 size: the negative insets carry the picture 60 units past each
    // edge of the panel.
    homeBg->gameObject()->GetComponent<eng::RectTransform>()->Stretch(-60, -60, -60, -60);
    eng::Image* homeLogo = ui::Picture(w, "HomeLogo", homeGo, "logo", {0, 600}, {780, 312});
    ui::AddAnimator(homeLogo->gameObject(), "Logo");
    eng::Image* character =
        ui::Picture(w, "SkeletonGraphicHome", homeGo, "kitten_bubble_0", {0, 190}, {380, 380});
    home->SkeletonGraphicHome = ui::AddAnimator(character->gameObject(), "HomeCharacter");
    home->Idle = "idle";

    eng::GameObject* one = ui::Fill(w, "OneMode", homeGo);
    eng::GameObject* two = ui::Fill(w, "TwoMode", homeGo);
    // Both layouts are built in full and left active here; the controller holds them as two
    // separate objects.
    home->OneMode = one;
    home->TwoMode = two;
    eng::Image* oneClassic = nullptr;
    ModeButton(w, "BtnClassic", one, "btn_pill_green", {0, -240}, {640, 185}, &oneClassic, "Classic", home,
               &PanelHomeController::BtnClassic);
    // The loader's Classic field holds one caption, the two-mode button's, so the one-mode caption
    // goes into this list. Both buttons are named "BtnClassic", so a lookup by name could not tell
    // them apart.
    loader->ClassicCopies.push_back(oneClassic);
    ModeButton(w, "BtnClassic", two, "btn_pill_green", {0, -150}, {600, 172}, &loader->Classic, "Classic",
               home, &PanelHomeController::BtnClassic);
    ModeButton(w, "BtnChallenge", two, "btn_pill_orange", {0, -360}, {600, 172}, &loader->Challenge,
               "Challenge", home, &PanelHomeController::BtnChallenge);

    // The row leaves its right end to the statistics button (scenes/DailyLayout.cpp).
    ui::MakeButton(w, "ButtonShare", "ButtonShare", homeGo, "btn_share", {-315, -640}, {150, 150},
                   [home] { home->ButtonShare(); });
    ui::MakeButton(w, "ButtonRate", "ButtonRate", homeGo, "btn_rate", {-105, -640}, {150, 150},
                   [home] { home->ButtonRate(); });
    ui::MakeButton(w, "ButtonPolicy", "ButtonPolicy", homeGo, "btn_policy", {105, -640}, {150, 150},
                   [home] { home->ButtonPolicy(); });

    // ------------------------------------------------------------ the daily game and the statistics
    BuildDailyMenu(w, canvas, homeGo, lang);

    // ------------------------------------------------------------ quit panel and the button that opens it
    eng::GameObject* quitPanel = BuildQuitGamePanel(w, canvas, lang);
    // In the corner of the safe area, within a phone's width.
    eng::GameObject* corner = ui::Fill(w, "SafeColumnHome", homeGo);
    // The final {1, 1} ties the button to the column's top right corner, so the negative offsets
    // move it left and down into the screen.
    eng::Button* quitButton =
        ui::MakeButton(w, "BtnQuitGame", "ShowQuitGame", corner, "btn_close", {-80, -100}, {130, 130},
                       [quitPanel] { quitPanel->SetActive(true); }, {1, 1});
    // Where the game cannot end itself (a browser page), it offers no way to.
    if (w.device() && !w.device()->CanQuit()) quitButton->gameObject()->SetActive(false);

    // Set before the loading panel wakes, so the loader already has its home panel when it starts.
    loader->PanelHome = homeGo;
    loading->SetActive(true);

    auto* fitGo = w.CreateObject("ScreenFit");
    // Asleep while its fields are filled, so its first fit sees the background and the column.
    fitGo->SetActive(false);
    auto* fit = fitGo->AddComponent<ScreenFit>();
    // This is the base size, not the possibly widened one on the camera. The play scene leaves the
    // field alone because its controller owns the camera.
    fit->ortho = kOrtho;
    fit->background = background;
    fit->columns.push_back(corner->GetComponent<eng::RectTransform>());
    fitGo->SetActive(true);
}

}  // namespace game
