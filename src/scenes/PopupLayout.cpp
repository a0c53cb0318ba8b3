// Layout of the end-of-game popups, the rate prompt, the quit-to-menu panel and the no-ad notice.
#include "scenes/PopupLayout.h"

#include <array>
#include <memory>
#include <string>

#include "data/Lang.h"
#include "data/Words.h"
#include "engine/Animator.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "play/GameplayControl.h"
#include "play/QuestKinds.h"
#include "scenes/PlayBoardLayout.h"
#include "screens/EndPopupKit.h"
#include "screens/LosePopupClassicControl.h"
#include "screens/LosePopupControl.h"
#include "screens/NotWifiNotification.h"
#include "screens/PanelQuitLevelMap.h"
#include "screens/PanelVictoryControl.h"
#include "screens/RateControl.h"
#include "screens/SlotRow.h"
#include "screens/UiKit.h"
#include "screens/WinPopupControl.h"

namespace game {
namespace {

using eng::Vec2;
namespace ui = UiKit;

/// A popup root over the whole canvas: a dim, then a card that pops open.
eng::GameObject* PopupRoot(eng::World& w, eng::GameObject* canvas, const std::string& name,
                           eng::GameObject** card, const std::string& sprite, Vec2 cardPos, Vec2 cardSize,
                           const std::string& cardAnimator) {
    // Callers give the root the name that WirePopups later searches for, so renaming a popup means
    // changing both places. The card comes back through `card`, because callers put their
    // controller on the root but hang the contents on the card.
    eng::GameObject* root = ui::Fill(w, name, canvas);
    // Hidden before the dim and card are added, so a popup is not seen while the scene is being
    // put together.
    root->SetActive(false);
    ui::AddAnimator(ui::Dim(w, root)->gameObject(), "Dim");
    // Made after the dim, so the card is drawn over it. It takes touches itself, and it gives up
    // its aspect ratio so that the panel art fills whatever cardSize asks for.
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
    // The label is a child at {0, 0} with the same size, so moving or hiding the picture carries
    // the text along. The "Txt" prefix matters: key "NextLevel" gives "TxtNextLevel", which
    // WireLanguage looks up by name to attach the localised text.
    eng::Image* pic = ui::Picture(w, key, parent, "", pos, size);
    pic->color = eng::Color::Clear();
    if (outlined)
        return ui::OutlinedLabel(w, "Txt" + key, pic->gameObject(), text, fontSize, rgb, {0, 0}, size,
                                 nullptr);
    return ui::Label(w, "Txt" + key, pic->gameObject(), text, fontSize, rgb, {0, 0}, size);
}

/// The round buttons along the bottom of every end-of-game card, at height `y`: home, share,
/// leaderboards and the statistics screen (which stands over the popups of the play scene).
template <class Popup>
void BuildRoundButtons(eng::World& w, eng::GameObject* card, Popup* pop, float y) {
    ui::MakeButton(w, "ButtonHome", "ButtonHome", card, "btn_home", {-300, y}, {130, 130},
                   [pop] { pop->ButtonHome(); });
    ui::MakeButton(w, "ButtonShare", "ButtonShare", card, "btn_share", {-100, y}, {130, 130},
                   [pop] { pop->ButtonShare(); });
    ui::MakeButton(w, "ButtonRate", "ButtonRate", card, "btn_leaderboard", {100, y}, {130, 130},
                   [pop] { pop->ButtonRate(); });
    eng::World* world = &w;
    ui::MakeButton(w, "ButtonStats", "ButtonStats", card, "btn_stats", {300, y}, {130, 130},
                   [world] { EndPopup::Stats(*world); });
}

void BuildLosePopupClassic(eng::World& w, eng::GameObject* canvas, Lang lang) {
    eng::GameObject* card = nullptr;
    eng::GameObject* root =
        PopupRoot(w, canvas, "LosePopupClassic", &card, "panel_popup", {0, 20}, {900, 1100}, "Popup");
    auto* pop = root->AddComponent<LosePopupClassicControl>();

    eng::GameObject* ribbon =
        ui::Picture(w, "Ribbon", card, "ribbon_title", {0, 540}, {860, 200})->gameObject();
    ui::OutlinedLabel(w, "TxtTitle", ribbon, ShippedText(lang, "QuestScore"), 76, ui::kWhite, {0, 14},
                      {560, 110}, nullptr);
    pop->tHeading = ui::OutlinedLabel(w, "TxtGameOver", card, Word(lang, "GameOver"), 62, ui::kWhite,
                                      {0, 400}, {780, 76}, nullptr);
    eng::Image* cup = ui::Picture(w, "Cup", card, "icon_cup", {0, 280}, {170, 170});
    pop->Cup = ui::AddAnimator(cup->gameObject(), "Cup");
    pop->tScore = ui::Label(w, "tScore", card, "0", 150, ui::kWhite, {0, 50}, {800, 170});
    // Under the cup once the count-up beats the old best; the text and its dark copy show and hide together.
    pop->NewBest = ui::Node(w, "NewBest", card, {0, 162}, {560, 52});
    ui::OutlinedLabel(w, "TxtNewBest", pop->NewBest, Word(lang, "NewBest"), 44, ui::kGold, {0, 0}, {560, 52},
                      nullptr);
    pop->NewBest->SetActive(false);

    eng::GameObject* best = ui::Node(w, "BestRow", card, {0, -95}, {520, 100});
    ui::Picture(w, "IconBest", best, "icon_crown", {-150, 4}, {90, 90});
    pop->tBest = ui::Label(w, "tBest", best, "0", 72, ui::kGold, {50, 0}, {300, 100});
    pop->tBest->alignment = eng::TextAlign::Left;

    eng::Button* play = ui::MakeButton(w, "ButtonPlay", "bPlayClick", card, "btn_play", {0, -265}, {200, 200},
                                       [pop] { pop->bPlayClick(); });
    ui::AddAnimator(play->gameObject(), "ButtonPlay");
    pop->ButtonPlay = play->gameObject();

    BuildRoundButtons(w, card, pop, -452);
}

// ---------------------------------------------------------------- Challenge popups

/// The card of a Challenge popup pops in ("PanelChallengerIn", then EndAnimationIn) and shrinks away
/// ("PanelChallengerOut", then EndAnimationOut).
std::shared_ptr<const eng::AnimatorController> ChallengePopupController() {
    // Both clips fire their event on their last frame, so a change to a length needs the same
    // change to the event time and the final keys. The event names must match those in
    // RelayCardEvents. No transition is set here: the default state plays first, and the closing
    // state has to be started by name.
    auto c = std::make_shared<eng::AnimatorController>();
    c->name = "ChallengePopup";
    c->defaultState = "PanelChallengerIn";
    eng::AnimState in;
    in.name = "PanelChallengerIn";
    in.length = 0.4f;
    // The card is fully opaque at 0.16 s, before the scale peaks at 1.06 at 0.24 s, so the
    // overshoot is seen at full strength before it settles at 1.
    in.curves = {{"scale", {{0.f, 0.55f}, {0.24f, 1.06f}, {0.4f, 1.f}}},
                 {"alpha", {{0.f, 0.f}, {0.16f, 1.f}}}};
    in.events = {{0.4f, "EndAnimationIn"}};
    eng::AnimState out;
    out.name = "PanelChallengerOut";
    out.length = 0.3f;
    // A slight swell to 1.05 comes before the shrink. Scale and alpha both finish at 0.3 s, so the
    // card is already invisible when EndAnimationOut arrives.
    out.curves = {{"scale", {{0.f, 1.f}, {0.08f, 1.05f}, {0.3f, 0.5f}}},
                  {"alpha", {{0.f, 1.f}, {0.3f, 0.f}}}};
    out.events = {{0.3f, "EndAnimationOut"}};
    c->states = {in, out};
    return c;
}

/// The victory character: a bouncing cheer, then a gentle bob.
std::shared_ptr<const eng::AnimatorController> VictoryCharacterController(const std::string& finish,
                                                                          const std::string& idle) {
    // The state names are passed in from PanelVictoryControl's own Finish and Idle, so the
    // component and the controller cannot drift apart. The cheer carries no event and no
    // transition, so moving on to the bob is not arranged here.
    auto c = std::make_shared<eng::AnimatorController>();
    c->name = "VictoryCharacter";
    c->defaultState = finish;
    eng::AnimState cheer;
    cheer.name = finish;
    cheer.length = 0.9f;
    // Starts at scale 0 and ends at scale 1 with rotation 0. The bob begins at scale 1 too, so the
    // change from one state to the other shows no jump in size.
    cheer.curves = {{"scale", {{0.f, 0.f}, {0.35f, 1.25f}, {0.55f, 0.92f}, {0.75f, 1.04f}, {0.9f, 1.f}}},
                    {"rotation", {{0.f, -25.f}, {0.35f, 8.f}, {0.6f, -4.f}, {0.9f, 0.f}}}};
    eng::AnimState rest;
    rest.name = idle;
    rest.length = 2.f;
    rest.loop = true;
    // The first and last keys are equal in both curves, so the two second loop closes without a
    // jerk.
    rest.curves = {{"posY", {{0.f, 0.f}, {1.f, 18.f}, {2.f, 0.f}}},
                   {"scale", {{0.f, 1.f}, {1.f, 1.03f}, {2.f, 1.f}}}};
    c->states = {cheer, rest};
    return c;
}

/// The goal rows on a card: each a tile with the item's picture; the score row also has its target and
/// caption. Rows are hidden until InitInfoGoal shows those of the level; the shown ones stay centred.
std::array<eng::GameObject*, kQuestKindCount> BuildGoalRows(eng::World& w, eng::GameObject* card, Lang lang,
                                                            bool won, const std::string& scoreCaption,
                                                            eng::Text** scoreText) {
    eng::GameObject* strip = ui::Node(w, "GoalRows", card, {0, 90}, {860, 260});
    auto* slots = strip->AddComponent<SlotRow>();
    slots->spacing = 200.f;
    slots->rightToLeft = lang == Lang::Arab;
    std::array<eng::GameObject*, kQuestKindCount> rows{};
    for (const QuestKindInfo& k : QuestKinds()) {
        eng::GameObject* row = ui::Node(w, std::string("Quest") + k.name, strip, {0, 0}, {180, 240});
        eng::Image* tile = ui::Picture(w, "Tile", row, "cell_empty", {0, 20}, {170, 170});
        tile->color.a = 0.85f;
        ui::Picture(w, "Icon", row, k.sprite, {0, 20}, {130, 130});
        // A ticked badge on a won quest; a lost level shows what was asked.
        if (won) ui::Picture(w, "Done", row, "icon_star", {58, 80}, {64, 64});
        // A lost level says how far each quest got ("18/24"); the score row says it in its own number.
        if (!won && k.kind != QuestKind::Score)
            ui::OutlinedLabel(w, "TxtProgress", row, "", 46, ui::kGold, {0, -88}, {200, 60}, nullptr);
        if (k.kind == QuestKind::Score) {
            // The points to reach under the tile, the caption over them.
            ui::Label(w, scoreCaption, row, ShippedText(lang, "QuestScore"), 28, ui::kLavender, {0, -80},
                      {200, 40});
            *scoreText =
                ui::OutlinedLabel(w, "TxtQuestScore", row, "0", 50, ui::kGold, {0, -118}, {200, 64}, nullptr);
        }
        row->SetActive(false);
        rows[static_cast<size_t>(k.kind)] = row;
    }
    return rows;
}

/// Card, ribbon with the level caption and number, and the three round buttons along the bottom.
eng::Image* BuildChallengeCard(eng::World& w, eng::GameObject* parent, Lang lang, eng::Text** levelNumber) {
    // Shared by the win and lose popups. The Image is returned, not its object, because
    // RelayCardEvents registers its handlers on the Image; callers reach the Animator through its
    // gameObject().
    eng::Image* card = ui::Picture(w, "Panel", parent, "panel_popup", {0, -40}, {900, 1040});
    card->raycastTarget = true;
    card->preserveAspect = false;
    auto* anim = card->gameObject()->AddComponent<eng::Animator>();
    anim->controller = ChallengePopupController();
    eng::GameObject* ribbon =
        ui::Picture(w, "Ribbon", card->gameObject(), "ribbon_title", {0, 500}, {860, 200})->gameObject();
    // "Level 12" reads caption first: right-to-left, the caption stands on the right.
    const float side = lang == Lang::Arab ? -1.f : 1.f;
    // With side 1 the caption is at x -70 and the number at 110; for Arabic, side is -1 and they
    // swap to 70 and -110.
    ui::OutlinedLabel(w, "TxtLevelTitle", ribbon, ShippedText(lang, "Level"), 44, ui::kWhite,
                      {-70 * side, 16}, {260, 60}, nullptr);
    *levelNumber = ui::OutlinedLabel(w, "TxtLevelNumber", ribbon, "1", 80, ui::kWhite, {110 * side, 14},
                                     {200, 100}, nullptr);
    return card;
}

/// Lets the card's animation events reach the popup component on the root.
template <class Popup>
void RelayCardEvents(eng::Image* card, Popup* pop) {
    // The Animator is on the card while the popup component is on an object above it, so the
    // events are passed on here. The strings must equal the event names set in
    // ChallengePopupController, or the popup would miss the end of its animation.
    card->RegisterHandler("EndAnimationIn", [pop] { pop->EndAnimationIn(); });
    card->RegisterHandler("EndAnimationOut", [pop] { pop->EndAnimationOut(); });
}

/// A Challenge popup on `root`: its component, its card (whose animation events reach the component)
/// with the level number, the goal rows and the round buttons. Returns the card for what only one of
/// them has.
template <class Popup>
eng::GameObject* BuildChallengePopup(eng::World& w, eng::GameObject* root, Lang lang, Popup** out) {
    auto* pop = root->AddComponent<Popup>();
    eng::Image* card = BuildChallengeCard(w, root, lang, &pop->TxtLevelNumber);
    pop->AnimatorPanel = card->gameObject()->GetComponent<eng::Animator>();
    RelayCardEvents(card, pop);
    *out = pop;
    return card->gameObject();
}

/// The goal rows of a Challenge popup (built after what stands above them on the card).
template <class Popup>
void BuildPopupGoalRows(eng::World& w, eng::GameObject* card, Lang lang, Popup* pop, bool won) {
    const std::array<eng::GameObject*, kQuestKindCount> rows = BuildGoalRows(
        w, card, lang, won, won ? "TxtQuestScoreWin" : "TxtQuestScoreLose", &pop->TxtQuestScore);
    for (size_t i = 0; i < kQuestKindCount; ++i) pop->*EndPopup::kGoalRows<Popup>[i] = rows[i];
}

void BuildPanelVictory(eng::World& w, eng::GameObject* canvas, Lang lang) {
    eng::GameObject* panel = ui::Fill(w, "PanelVictory", canvas);
    panel->SetActive(false);
    ui::AddAnimator(ui::Dim(w, panel)->gameObject(), "Dim");
    auto* victory = panel->AddComponent<PanelVictoryControl>();

    // Rays of light behind the cheering kitten.
    eng::Image* glow = ui::Picture(w, "Glow", panel, "fx_ring", {0, 640}, {520, 520});
    glow->color = eng::Color::Hex(0xFFE27A);
    glow->color.a = 0.55f;
    eng::Image* chara = ui::Picture(w, "CharVictory", panel, "kitten_bubble_0", {0, 640}, {330, 330});
    auto* charAnim = chara->gameObject()->AddComponent<eng::Animator>();
    charAnim->controller = VictoryCharacterController(victory->Finish, victory->Idle);
    victory->CharVictoryPicture = charAnim;

    eng::GameObject* root = ui::Fill(w, "WinPopup", panel);
    WinPopupControl* pop = nullptr;
    eng::GameObject* c = BuildChallengePopup(w, root, lang, &pop);

    ui::OutlinedLabel(w, "TxtLevelComplete", c, Word(lang, "LevelComplete"), 58, ui::kGold, {0, 372},
                      {780, 70}, nullptr);
    for (int i = 0; i < 3; ++i) {
        const float x = static_cast<float>(i - 1) * 150.f;
        const float size = i == 1 ? 130.f : 104.f;
        ui::Picture(w, "Star" + std::to_string(i + 1), c, "icon_star", {x, i == 1 ? 268.f : 252.f},
                    {size, size});
    }
    BuildPopupGoalRows(w, c, lang, pop, true);

    eng::Button* next = ui::MakeButton(w, "ButtonNext", "bNext", c, "btn_pill_green", {0, -210}, {480, 150},
                                       [pop] { pop->bNext(); });
    PictureCaption(w, next->gameObject(), "NextLevel", ShippedText(lang, "NextLevel"), 56, ui::kWhite, {0, 4},
                   ui::CaptionBox({480, 150}), true);
    ui::FitOneLine(next->gameObject());
    BuildRoundButtons(w, c, pop, -420);

    // Over the card when there is no next level yet.
    eng::Image* updating = ui::Picture(w, "PanelUpdating", root, "panel_small", {0, -40}, {820, 480});
    updating->raycastTarget = true;
    updating->preserveAspect = false;
    ui::Picture(w, "IconUpdating", updating->gameObject(), "icon_clock", {0, 90}, {130, 130});
    PictureCaption(w, updating->gameObject(), "Updating", ShippedText(lang, "Updating"), 60, ui::kWhite,
                   {0, -60}, {720, 110}, true);
    ui::MakeButton(w, "ButtonClosePanelUpdating", "ButtonClosePanelUpdating", updating->gameObject(),
                   "btn_close", {372, 200}, {130, 130}, [pop] { pop->ButtonClosePanelUpdating(); });
    pop->PanelUpdating = updating->gameObject();
    pop->PanelUpdating->SetActive(false);
}

void BuildLosePopup(eng::World& w, eng::GameObject* canvas, Lang lang) {
    eng::GameObject* root = ui::Fill(w, "LosePopup", canvas);
    root->SetActive(false);
    ui::AddAnimator(ui::Dim(w, root)->gameObject(), "Dim");
    LosePopupControl* pop = nullptr;
    eng::GameObject* c = BuildChallengePopup(w, root, lang, &pop);

    // A dazed ghost says the level got away this time; the heading says why.
    eng::Image* sad = ui::Picture(w, "IconLose", c, "ghost_stun", {0, 268}, {150, 150});
    sad->color.a = 0.95f;
    pop->TxtReason =
        ui::OutlinedLabel(w, "TxtLoseReason", c, "", 58, ui::kWhite, {0, 372}, {780, 70}, nullptr);
    BuildPopupGoalRows(w, c, lang, pop, false);

    ui::MakeButton(w, "ButtonRetry", "bPlayClick", c, "btn_restart", {0, -200}, {190, 190},
                   [pop] { pop->bPlayClick(); });
    BuildRoundButtons(w, c, pop, -420);
}

void BuildRatePopup(eng::World& w, eng::GameObject* canvas, Lang lang) {
    eng::GameObject* card = nullptr;
    eng::GameObject* root =
        PopupRoot(w, canvas, "RatePopup", &card, "panel_small", {0, 330}, {840, 620}, "RatePopup");
    auto* rate = root->AddComponent<RateControl>();

    for (int i = 0; i < 5; ++i) {
        const float x = static_cast<float>(i - 2) * 118.f;
        const float y = 200.f - (i == 0 || i == 4 ? 18.f : (i == 2 ? -10.f : 0.f));
        ui::Picture(w, "Star" + std::to_string(i + 1), card, "icon_star", {x, y}, {104, 104});
    }
    PictureCaption(w, card, "IfYouLikeThisGame", ShippedText(lang, "IfYouLikeThisGame"), 48, ui::kWhite,
                   {0, 40}, {700, 150}, true);

    // Right-to-left readers meet the main choice first on the right.
    const float rateX = lang == Lang::Arab ? 205.f : -205.f;
    eng::Button* rateBtn = ui::MakeButton(w, "BtnRate", "Rate", card, "btn_pill_orange", {rateX, -170},
                                          {390, 136}, [rate] { rate->Rate(); });
    PictureCaption(w, rateBtn->gameObject(), "Rate", ShippedText(lang, "Rate"), 48, ui::kWhite, {0, 4},
                   ui::CaptionBox({390, 136}), true);
    ui::FitOneLine(rateBtn->gameObject());
    eng::Button* later = ui::MakeButton(w, "BtnLater", "Later", card, "btn_pill_blue", {-rateX, -170},
                                        {390, 136}, [rate] { rate->Later(); });
    ui::Picture(w, "IconLater", later->gameObject(), "icon_clock", {-134, 4}, {64, 64});
    ui::OutlinedLabel(w, "TxtLater", later->gameObject(), Word(lang, "Later"), 44, ui::kWhite, {30, 4},
                      {270, 90}, nullptr);
    ui::MakeButton(w, "BtnCloseRate", "CloseRate", card, "btn_close", {380, 270}, {130, 130},
                   [rate] { rate->CloseRate(); });
}

void BuildQuitLevelMap(eng::World& w, eng::GameObject* canvas, Lang lang) {
    eng::GameObject* card = nullptr;
    eng::GameObject* root =
        PopupRoot(w, canvas, "PanelQuitLevelMap", &card, "panel_small", {0, 0}, {820, 560}, "Popup");
    auto* quit = root->AddComponent<PanelQuitLevelMap>();
    // Asked from the pause menu, the question opens while the game's time is held.
    for (eng::GameObject* g : {root->Find("Dim"), card})
        if (auto* a = g ? g->GetComponent<eng::Animator>() : nullptr) a->useUnscaledTime = true;

    ui::Picture(w, "IconHome", card, "btn_home", {0, 160}, {130, 130});
    PictureCaption(w, card, "AreYouSure", ShippedText(lang, "AreYouSure"), 62, ui::kWhite, {0, 25},
                   {720, 100}, true);
    eng::Button* yes = ui::MakeButton(w, "BYes", "BYes", card, "btn_pill_red", {0, -150}, {400, 136},
                                      [quit] { quit->BYes(); });
    PictureCaption(w, yes->gameObject(), "Exit", ShippedText(lang, "Exit"), 54, ui::kWhite, {0, 4},
                   ui::CaptionBox({400, 136}), true);
    ui::FitOneLine(yes->gameObject());
    // Cancel is blue: only the way out is red.
    ui::MakeButton(w, "BNo", "BNo", card, "btn_close_blue", {372, 242}, {130, 130}, [quit] { quit->BNo(); });
}

// Does not use PopupRoot: the banner picture is itself the root and carries the component and the
// animator, with no dim behind it. The text is fixed, so no language is passed in.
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
    // Without a canvas nothing is built, and WirePopups then has no popups from here to find.
    if (!canvas) {
        eng::Log::Error("popups: no canvas to build on");
        return;
    }
    // The language is read once, so captions made with Word keep it for the life of the scene. A
    // world without a device passes an empty code, and DeviceLang decides what that means.
    const Lang lang = DeviceLang(w.device() ? w.device()->Language() : std::string());
    BuildLosePopupClassic(w, canvas, lang);
    BuildLosePopup(w, canvas, lang);
    BuildPanelVictory(w, canvas, lang);
    BuildRatePopup(w, canvas, lang);
    BuildQuitLevelMap(w, canvas, lang);
    BuildNotWifi(w, canvas);
}

void WirePopups(eng::World& w) {
    GameplayControl* gc = FindPlayController(w);
    if (!gc) return;
    auto fill = [&w](eng::GameObject*& ref, const char* name) {
        if (!ref) ref = w.FindObject(name, true);
    };
    fill(gc->LosePopupClassic, "LosePopupClassic");
    fill(gc->RatePopup, "RatePopup");
    fill(gc->PanelQuitLevelMap, "PanelQuitLevelMap");
    fill(gc->LosePopup, "LosePopup");
    fill(gc->PanelVictory, "PanelVictory");
    // Popups cover everything built before them (bar, booster bar, goal and tips); the ones that can
    // open over another popup come later still.
    for (const char* name : {"LosePopupClassic", "LosePopup", "PanelVictory", "RatePopup",
                             "PanelQuitLevelMap", "NotWifiNotification"})
        if (eng::GameObject* g = w.FindObject(name, true)) g->SetAsLastSibling();
}

}  // namespace game
