// The goal popup's layout and animation: dim, card with the level ribbon, a centred row of quest entries.
#include "scenes/GoalLayout.h"

#include <array>
#include <memory>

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
#include "screens/GoalPopup.h"
#include "screens/PopupGoalAgain.h"
#include "screens/SlotRow.h"
#include "screens/UiKit.h"

namespace game {
namespace {

using eng::Vec2;
namespace ui = UiKit;

// The popup's timeline, in seconds: it opens, stays while the board builds behind it, then rises towards
// the top bar (where the same quests wait) and hides itself before the first pieces arrive.
constexpr float kOpened = 0.34f;
// From here to kGone is the exit. The card and the dim both change course at this time, so moving
// it shifts both together.
constexpr float kLeave = 2.0f;
constexpr float kGone = 2.4f;
constexpr float kDimAlpha = 0.55f;

// Keys are (time in seconds, value) pairs, listed in rising time order by the callers here.
eng::AnimCurve Curve(const char* property, std::vector<std::pair<float, float>> keys) {
    eng::AnimCurve c;
    c.property = property;
    c.keys = std::move(keys);
    return c;
}

std::shared_ptr<const eng::AnimatorController> CardController() {
    auto c = std::make_shared<eng::AnimatorController>();
    c->name = "GoalAgain";
    eng::AnimState s;
    s.name = "GoalAgainShow";
    s.length = kGone;
    // The scale overshoots to 1.07 at 0.22 s and settles at 1 by kOpened. Alpha holds until 2.1 s,
    // so the card is already rising and shrinking before it fades over the last 0.3 s.
    s.curves = {Curve("scale", {{0, 0.5f}, {0.22f, 1.07f}, {kOpened, 1}, {kLeave, 1}, {kGone, 0.35f}}),
                Curve("alpha", {{0, 0}, {0.12f, 1}, {kLeave + 0.1f, 1}, {kGone, 0}}),
                Curve("posY", {{0, -40}, {kOpened, 0}, {kLeave, 0}, {kGone, 420}})};
    s.events = {{0, "PlaySound"}, {kLeave, "PlaySoundEnd"}, {kGone, "EndAnimation"}};
    c->states.push_back(std::move(s));
    // Must spell the state's name exactly, since the two are linked only by this string.
    c->defaultState = "GoalAgainShow";
    return c;
}

std::shared_ptr<const eng::AnimatorController> DimController() {
    auto c = std::make_shared<eng::AnimatorController>();
    c->name = "GoalDim";
    eng::AnimState s;
    s.name = "GoalDimShow";
    s.length = kGone;
    // Starts at 0, matching the alpha the dim is built with, and is back at 0 at kGone, when the
    // card's alpha also ends.
    s.curves = {Curve("alpha", {{0, 0}, {0.2f, kDimAlpha}, {kLeave, kDimAlpha}, {kGone, 0}})};
    c->states.push_back(std::move(s));
    c->defaultState = "GoalDimShow";
    return c;
}

eng::Animator* AnimatorWith(eng::GameObject* g, std::shared_ptr<const eng::AnimatorController> c) {
    auto* a = g->AddComponent<eng::Animator>();
    a->controller = std::move(c);
    return a;
}

}  // namespace

void BuildGoal(eng::World& w, eng::GameObject* canvas) {
    if (!canvas) {
        eng::Log::Error("goal popup: no canvas to build on");
        return;
    }
    const Lang lang = DeviceLang(w.device() ? w.device()->Language() : std::string());
    // Built shown so the popup is reachable at once (GoalPopup::instance); hidden at the end.
    eng::GameObject* root = ui::Fill(w, "GoalAgain", canvas);
    auto* popup = root->AddComponent<GoalPopup>();
    AnimatorWith(ui::Dim(w, root, 0)->gameObject(), DimController());

    eng::Image* cardImg = ui::Picture(w, "PanelGoal", root, "panel_small", {0, 60}, {840, 760});
    cardImg->raycastTarget = true;
    cardImg->preserveAspect = false;  // tall enough for the quests and their lines
    eng::GameObject* card = cardImg->gameObject();
    AnimatorWith(card, CardController());
    card->AddComponent<PopupGoalAgain>();

    // Ribbon with the caption, the level number large and gold under it.
    eng::GameObject* ribbon =
        ui::Picture(w, "RibbonGoal", card, "ribbon_title", {0, 370}, {780, 182})->gameObject();
    ui::Label(w, "TxtLevelGoalCaption", ribbon, ShippedText(lang, "Level"), 64, ui::kWhite, {0, 18},
              {560, 100});
    eng::Text* levelOutline = nullptr;
    popup->TxtLevel =
        ui::OutlinedLabel(w, "TxtLevelGoal", card, "1", 104, ui::kGold, {0, 226}, {300, 130}, &levelOutline);
    popup->TxtLevelOutLine = levelOutline;

    // One entry per kind; the row keeps the shown ones centred.
    eng::GameObject* row = ui::Node(w, "GoalRow", card, {0, -60}, {760, 330});
    auto* slots = row->AddComponent<SlotRow>();
    slots->spacing = 190;
    slots->rightToLeft = lang == Lang::Arab;
    for (const QuestKindInfo& q : QuestKinds()) {
        const std::string kind = q.name;
        eng::GameObject* entry = ui::Node(w, "GoalQuest" + kind, row, {0, 0}, {180, 320});
        eng::Image* halo = ui::Picture(w, "GoalHalo" + kind, entry, "fx_flash", {0, 40}, {210, 210});
        halo->color = eng::Color::Hex(0xB9A8FF, 0.45f);
        ui::Picture(w, "GoalIcon" + kind, entry, q.sprite, {0, 40}, {148, 148})->preserveAspect = true;
        eng::Text* count =
            ui::Label(w, "TxtCountQuest" + kind, entry, "0", 72, ui::kWhite, {0, -90}, {200, 90});
        popup->*GoalPopup::QuestText(q.kind) = count;
        if (kind == "Score")
            ui::Label(w, "TxtQuestScoreGoal", entry, ShippedText(lang, "QuestScore"), 34, ui::kLavender,
                      {0, -146}, {220, 50});
        // What the quest asks, in words; GoalPopup writes it with the target.
        eng::Text* line =
            ui::Label(w, "TxtGoalLine" + kind, entry, "", 30, ui::kLavender, {0, -215}, {184, 84});
        line->minFontSize = 20;
        entry->SetActive(false);
    }
    root->SetActive(false);
}

void WireGoal(eng::World& w) {
    GameplayControl* gc = FindPlayController(w);
    eng::GameObject* popup = w.FindObject("GoalAgain", true);
    if (!gc || !popup) {
        eng::Log::Warning("goal popup: nothing to wire");
        return;
    }
    gc->GoalAgain = popup;
}

}  // namespace game
