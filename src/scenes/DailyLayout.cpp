// Layout of the daily screen (calendar), the statistics screen (tiles and chart), the result card and
// the home screen's daily entry.
#include "scenes/DailyLayout.h"

#include <string>

#include "data/DailyWords.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "screens/DailyHomeEntry.h"
#include "screens/DailyPanelController.h"
#include "screens/ScreenServices.h"
#include "screens/ShareCardController.h"
#include "screens/StatsPanelController.h"
#include "screens/UiKit.h"

namespace game {
namespace {

using eng::Vec2;
namespace ui = UiKit;

// Mirroring is done by hand: each builder that needs it asks here and flips the sign of its x
// offsets. Only Lang::Arab counts, so another right-to-left language has to be added here to be
// mirrored.
bool RightToLeft(Lang lang) {
    return lang == Lang::Arab;
}

/// A full-screen panel with a dim and a card; the card is returned.
eng::GameObject* Card(eng::World& w, eng::GameObject* root, Vec2 size, const std::string& title) {
    // The dim is made before the card, so the card becomes the later sibling and is drawn over it.
    ui::AddAnimator(ui::Dim(w, root)->gameObject(), "Dim");
    eng::Image* card = ui::Picture(w, "Panel", root, "panel_popup", {0, 0}, size);
    // The card takes touches itself, so a tap between its buttons stops at the card and does not
    // reach what lies behind.
    card->raycastTarget = true;
    card->preserveAspect = false;
    ui::AddAnimator(card->gameObject(), "Popup");
    eng::GameObject* c = card->gameObject();
    // The ribbon is a child of the card, so it moves with the popup animation. Its centre sits 30
    // below the card's top edge: for a card 1640 high that is y = 820 - 30 = 790.
    eng::GameObject* ribbon =
        ui::Picture(w, "Ribbon", c, "ribbon_title", {0, size.y * 0.5f - 30}, {860, 200})->gameObject();
    ui::OutlinedLabel(w, "TxtTitle", ribbon, title, 70, ui::kWhite, {0, 14}, {600, 110}, nullptr);
    ui::FitOneLine(ribbon);
    return c;
}

/// One figure: its caption above, its value below, on a faint tile.
eng::Text* Tile(eng::World& w, eng::GameObject* parent, const std::string& name, const std::string& caption,
                Vec2 pos, Vec2 size) {
    eng::Image* tile = ui::Picture(w, "Tile" + name, parent, "", pos, size);
    tile->color = eng::Color::Hex(0xFFFFFF, 0.07f);
    eng::GameObject* t = tile->gameObject();
    // One line, shrunk to fit: a wrapped caption would run into the value under it.
    eng::Text* label = ui::Label(w, "TxtCaption" + name, t, caption, 32, ui::kLavender, {0, size.y * 0.22f},
                                 {size.x - 16, size.y * 0.4f});
    ui::FitOneLine(label->gameObject(), 0.5f);
    // The two boxes are placed by fractions of the tile's height: with 120, the caption is centred
    // 26.4 above the middle and the value 24 below it. The "0" stands until the value is written.
    // Only this text is returned, since the caption stays as built.
    eng::Text* value = ui::Label(w, "TxtValue" + name, t, "0", 54, ui::kWhite, {0, -size.y * 0.2f},
                                 {size.x - 16, size.y * 0.5f});
    ui::FitOneLine(value->gameObject());
    return value;
}

/// A row of tiles across the card, in reading order (mirrored right to left).
void TileRow(eng::World& w, eng::GameObject* card, StatsPanelController* stats, Lang lang, float y,
             std::initializer_list<std::pair<const char*, const char*>> figures) {
    const float span = 860;
    const float n = static_cast<float>(figures.size());
    // The figures share the 860 span evenly and each gives up 14 as a gap. Three figures get a
    // pitch of about 286.7 and tiles about 272.7 wide; four get 215 and 201. An empty list would
    // divide by zero, so pass at least one figure.
    const float width = span / n - 14;
    int i = 0;
    for (const auto& [name, caption] : figures) {
        // Centre of slot i, counted from the left edge of the span. Four figures land at -322.5,
        // -107.5, 107.5 and 322.5; negating x reverses their order on screen while the list stays
        // in reading order.
        float x = -span * 0.5f + span / n * (static_cast<float>(i) + 0.5f);
        if (RightToLeft(lang)) x = -x;
        // The figure's name is both the key in Values and part of the object names, so it must be
        // unique across all rows of the panel: a repeated key would replace the earlier tile's
        // text and leave that tile stuck at "0".
        stats->Values[name] = Tile(w, card, name, DailyWord(lang, caption), {x, y}, {width, 120});
        ++i;
    }
}

eng::Text* Heading(eng::World& w, eng::GameObject* card, const std::string& name, const std::string& text,
                   float y) {
    eng::Text* t = ui::OutlinedLabel(w, name, card, text, 46, ui::kGold, {0, y}, {860, 60}, nullptr);
    ui::FitOneLine(t->gameObject());
    return t;
}

// Builds the statistics screen hidden and hands its texts and bars to the controller on the root.
// Heights are measured from the card's centre and run downwards; rows 130 apart with tiles 120
// high leave a gap of 10, so a new row means moving everything below it.
eng::GameObject* BuildStatsPanel(eng::World& w, eng::GameObject* canvas, Lang lang) {
    eng::GameObject* root = ui::Fill(w, "PanelStats", canvas);
    // Switched off before the controller is added, so that the controller does not wake until the
    // panel is first shown, when the fields filled in below are in place.
    root->SetActive(false);
    auto* stats = root->AddComponent<StatsPanelController>();
    stats->lang = lang;
    eng::GameObject* c = Card(w, root, {960, 1640}, DailyWord(lang, "Statistics"));
    ui::MakeButton(w, "BtnCloseStats", "BtnCloseStats", c, "btn_close_blue", {410, 780}, {130, 130},
                   [stats] { stats->BtnCloseStats(); });

    Heading(w, c, "TxtStatsClassic", DailyWord(lang, "StatsClassic"), 640);
    TileRow(w, c, stats, lang, 555,
            {{"classicGames", "Games"}, {"classicBest", "Best"}, {"classicAverage", "Average"}});
    TileRow(w, c, stats, lang, 425, {{"classicLines", "Lines"}, {"classicBestCombo", "BestCombo"}});
    Heading(w, c, "TxtStatsDaily", DailyWord(lang, "Daily"), 330);
    TileRow(w, c, stats, lang, 245,
            {{"dailyDays", "DaysPlayed"},
             {"dailyStreak", "Streak"},
             {"dailyLongestStreak", "LongestStreak"},
             {"dailyBest", "Best"}});
    Heading(w, c, "TxtStatsChallenge", DailyWord(lang, "StatsChallenge"), 150);
    TileRow(w, c, stats, lang, 65,
            {{"challengeHighest", "HighestLevel"}, {"challengeWins", "Wins"}, {"challengeLosses", "Losses"}});
    stats->TxtMostTries = ui::Label(w, "TxtMostTries", c, "", 36, ui::kLavender, {0, -30}, {860, 56});
    ui::FitOneLine(stats->TxtMostTries->gameObject());

    Heading(w, c, "TxtLastScores", DailyWord(lang, "LastScores"), -115);
    // The chart: a faint field with 30 bars standing on its floor, the newest at the reading end.
    constexpr float kChartW = 840, kChartH = 400, kFloor = -590;
    eng::Image* field = ui::Picture(w, "Chart", c, "", {0, kFloor + kChartH * 0.5f}, {kChartW, kChartH});
    field->color = eng::Color::Hex(0x0A0E2E, 0.45f);
    // Room left for the maximum's label. Bars stand on y = -570, so one of the full 310 ends at
    // -260, just under the label, whose box starts at -249.
    stats->ChartHeight = kChartH - 90;
    // Each of the 30 slots is 28 wide and its bar 20, leaving 8 between bars. The count here must
    // match the loop below.
    const float slot = kChartW / 30.f;
    for (int i = 0; i < 30; ++i) {
        // Bar 0 is centred at -406 and bar 29 at 406, or the other way round when mirrored. The
        // index in Bars therefore follows reading order in both directions.
        float x = -kChartW * 0.5f + slot * (static_cast<float>(i) + 0.5f);
        if (RightToLeft(lang)) x = -x;
        eng::GameObject* bar =
            ui::Node(w, "ChartBar" + std::to_string(i), c, {x, kFloor + 20}, {slot - 8, 8});
        auto* rt = bar->GetComponent<eng::RectTransform>();
        // With the pivot at the bottom centre, a change of height makes the bar grow upwards only
        // and its foot stays put.
        rt->pivot = {0.5f, 0};
        // Placed again after the pivot has changed, so that it is the foot of the bar, not its
        // middle, that stands 20 above the field's lower edge.
        rt->SetAnchoredPosition({x, kFloor + 20});
        auto* img = bar->AddComponent<eng::Image>();
        img->raycastTarget = false;
        img->color = eng::Color::Hex(0x3FC8FF);
        stats->Bars.push_back(img);
    }
    // The label stands at the side where reading starts, over the older bars and away from the
    // newest one.
    const float maxX = RightToLeft(lang) ? 330 : -330;
    stats->TxtChartMax =
        ui::Label(w, "TxtChartMax", c, "", 34, ui::kGold, {maxX, kFloor + kChartH - 34}, {160, 50});
    stats->TxtChartEmpty = ui::Label(w, "TxtChartEmpty", c, DailyWord(lang, "NoGamesYet"), 40, ui::kLavender,
                                     {0, kFloor + kChartH * 0.5f}, {760, 120});
    return root;
}

// Builds the result card hidden and returns its controller, which the daily screen keeps for
// opening it. There is no dim and no popup frame here: the root itself is the card.
ShareCardController* BuildShareCard(eng::World& w, eng::GameObject* canvas, Lang lang) {
    eng::GameObject* root = ui::Fill(w, "PanelShareCard", canvas);
    root->SetActive(false);
    auto* card = root->AddComponent<ShareCardController>();
    card->lang = lang;
    // Opaque: the picture written is exactly the card.
    eng::Image* bg = ui::Picture(w, "ShareCardBackground", root, "bg_gradient", {0, 0}, {1080, 1920});
    bg->preserveAspect = false;
    bg->raycastTarget = true;
    // The negative margins carry the background 60 past each edge of the root, so no strip of the
    // screen behind shows at the rim.
    bg->gameObject()->GetComponent<eng::RectTransform>()->Stretch(-60, -60, -60, -60);
    ui::Picture(w, "ShareCardLogo", root, "logo", {0, 700}, {600, 240});
    ui::OutlinedLabel(w, "TxtCardHeading", root, DailyWord(lang, "ShareHeading"), 64, ui::kWhite, {0, 530},
                      {900, 80}, nullptr);
    card->TxtCardDate = ui::Label(w, "TxtCardDate", root, "", 48, ui::kLavender, {0, 450}, {900, 64});
    // The panel is 820 wide and the ten cells of 76 take 760, which leaves a rim of 30 on each
    // side.
    ui::Picture(w, "ShareCardBoard", root, "board_panel", {0, 0}, {820, 820});
    constexpr float kCell = 76;
    // Cells are stored column by column, so the cell at (x, y) has index x * 10 + y, and y = 0 is
    // the top row. For x = 2, y = 3 that is index 23, drawn at (-190, 114). Swapping the loops
    // would turn the board on its side. The board is not mirrored for right-to-left languages.
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 10; ++y) {
            const Vec2 at{(static_cast<float>(x) - 4.5f) * kCell, (4.5f - static_cast<float>(y)) * kCell};
            card->Cells.push_back(ui::Picture(w, "CardCell" + std::to_string(x * 10 + y), root, "cell_empty",
                                              at, {kCell, kCell}));
        }
    eng::Text* score =
        ui::OutlinedLabel(w, "TxtCardScore", root, "0", 130, ui::kGold, {0, -540}, {900, 150}, nullptr);
    card->TxtCardScore = score;
    card->TxtCardLine = ui::Label(w, "TxtCardLine", root, "", 50, ui::kWhite, {0, -660}, {900, 70});
    card->TxtCardNote = ui::Label(w, "TxtCardNote", root, DailyWord(lang, "ShareCardSaved"), 40,
                                  ui::kLavender, {0, -780}, {700, 60});
    card->BtnClose = ui::MakeButton(w, "BtnCloseCard", "BtnCloseCard", root, "btn_close_blue", {420, 860},
                                    {130, 130}, [card] { card->BtnCloseCard(); })
                         ->gameObject();
    return card;
}

// Builds the calendar screen hidden. The statistics panel and the result card must exist already,
// because the controller keeps pointers to both.
eng::GameObject* BuildDailyPanel(eng::World& w, eng::GameObject* canvas, Lang lang, eng::GameObject* stats,
                                 ShareCardController* shareCard) {
    eng::GameObject* root = ui::Fill(w, "PanelDaily", canvas);
    root->SetActive(false);
    auto* daily = root->AddComponent<DailyPanelController>();
    daily->lang = lang;
    daily->PanelStats = stats;
    daily->ShareCard = shareCard;
    eng::GameObject* c = Card(w, root, {960, 1560}, DailyWord(lang, "Daily"));
    ui::MakeButton(w, "BtnDailyClose", "BtnDailyClose", c, "btn_close_blue", {410, 740}, {130, 130},
                   [daily] { daily->BtnDailyClose(); });
    daily->TxtMonth =
        ui::OutlinedLabel(w, "TxtDailyMonth", c, "", 56, ui::kWhite, {0, 590}, {820, 70}, nullptr);
    ui::FitOneLine(daily->TxtMonth->gameObject());
    daily->TxtStreak = ui::Label(w, "TxtDailyStreak", c, "", 40, ui::kGold, {0, 515}, {860, 56});
    ui::FitOneLine(daily->TxtStreak->gameObject());
    daily->TxtNotice = ui::Label(w, "TxtDailyNotice", c, "", 36, ui::kLavender, {0, 435}, {860, 90});

    // Seven columns, Monday first; right to left, Monday stands at the right.
    constexpr float kStep = 122, kCell = 114;
    auto columnX = [lang](int col) {
        const float x = (static_cast<float>(col) - 3.f) * kStep;
        return RightToLeft(lang) ? -x : x;
    };
    // The weekday names use the same columnX as the day cells, so the headings stay over their
    // columns when the layout is mirrored.
    for (int d = 0; d < 7; ++d)
        ui::Label(w, "TxtWeekday" + std::to_string(d), c, WeekdayShort(lang, d), 34, ui::kLavender,
                  {columnX(d), 355}, {kCell, 50});
    // Six weeks of seven cover the longest case: a 31-day month starting on a Sunday leaves six
    // cells blank and ends in the 37th. Index i always runs in calendar order from Monday; only
    // the x position is mirrored.
    for (int i = 0; i < 42; ++i) {
        const int col = i % 7, row = i / 7;
        // Row 0 lies at y = 270 and row 5 at -350, which keeps the last row clear of the buttons
        // centred at -520.
        const Vec2 at{columnX(col), 270 - static_cast<float>(row) * 124};
        DailyPanelController::Cell cell;
        cell.back = ui::Picture(w, "DayCell" + std::to_string(i), c, "cell_empty", at, {kCell, kCell});
        eng::GameObject* g = cell.back->gameObject();
        // Made before the day and score texts, so the highlight lies over the cell's picture but
        // under its writing.
        cell.today =
            ui::Picture(w, "DayToday" + std::to_string(i), g, "cell_highlight", {0, 0}, {kCell, kCell})
                ->gameObject();
        cell.today->SetActive(false);
        cell.day = ui::Label(w, "TxtDay" + std::to_string(i), g, "", 40, ui::kWhite, {0, 22}, {100, 50});
        cell.score =
            ui::Label(w, "TxtDayScore" + std::to_string(i), g, "", 28, ui::kGold, {0, -26}, {104, 40});
        ui::FitOneLine(cell.score->gameObject());
        // The cell is stored only once its pointers are all set, as later changes to the local
        // variable would not reach the list.
        daily->Cells.push_back(cell);
    }

    // Swaps the statistics and share buttons around the play button, which stays in the middle.
    const float side = RightToLeft(lang) ? -1.f : 1.f;
    ui::MakeButton(w, "BtnDailyStats", "BtnDailyStats", c, "btn_stats", {-330 * side, -520}, {130, 130},
                   [daily] { daily->BtnDailyStats(); });
    eng::Button* play = ui::MakeButton(w, "BtnDailyPlay", "BtnDailyPlay", c, "btn_pill_green", {0, -520},
                                       {440, 150}, [daily] { daily->BtnDailyPlay(); });
    daily->TxtPlay = ui::OutlinedLabel(w, "TxtDailyPlay", play->gameObject(), "", 60, ui::kWhite, {0, 6},
                                       ui::CaptionBox({440, 150}), nullptr);
    ui::FitOneLine(play->gameObject());
    daily->BtnShare = ui::MakeButton(w, "BtnDailyShare", "BtnDailyShare", c, "btn_share", {330 * side, -520},
                                     {130, 130}, [daily] { daily->BtnDailyShare(); })
                          ->gameObject();
    daily->TxtDone = ui::Label(w, "TxtDailyDone", c, DailyWord(lang, "DailyDoneToday"), 38, ui::kLavender,
                               {0, -665}, {860, 60});
    ui::FitOneLine(daily->TxtDone->gameObject());
    return root;
}

}  // namespace

// The order of building matters: the daily screen needs the other two panels, so it is made last,
// and that would leave it drawn above them until they are raised again.
void BuildDailyMenu(eng::World& w, eng::GameObject* canvas, eng::GameObject* homePanel, Lang lang) {
    eng::GameObject* stats = BuildStatsPanel(w, canvas, lang);
    ShareCardController* card = BuildShareCard(w, canvas, lang);
    eng::GameObject* daily = BuildDailyPanel(w, canvas, lang, stats, card);
    // The statistics and the card open over the daily screen.
    stats->SetAsLastSibling();
    // Raised after the statistics, so the card ends up on top of all three panels.
    card->gameObject()->SetAsLastSibling();

    // In the home column, under the mode buttons: the daily game; the statistics end the row of round
    // buttons under it.
    auto* entry = homePanel->AddComponent<DailyHomeEntry>();
    entry->lang = lang;
    entry->PanelDaily = daily;
    const float side = RightToLeft(lang) ? -1.f : 1.f;
    // The pill keeps its art's proportions (about 3.5 to 1), so the caption box matches what is drawn.
    constexpr Vec2 kPill{400, 115};
    eng::Button* btn = ui::MakeButton(w, "BtnDaily", "BtnDaily", homePanel, "btn_pill_blue", {0, -505}, kPill,
                                      [entry] { entry->BtnDaily(); });
    entry->Caption = ui::OutlinedLabel(w, "TxtDaily", btn->gameObject(), "", 40, ui::kWhite, {0, 4},
                                       ui::CaptionBox(kPill), nullptr);
    ui::FitOneLine(btn->gameObject());
    // The tick is centred 10 inside the pill's end (its half width is 200), on the side where
    // reading ends, and stays hidden until it is switched on.
    entry->Tick =
        ui::Picture(w, "DailyTick", btn->gameObject(), "icon_tick", {190 * side, 40}, {60, 60})->gameObject();
    entry->Tick->SetActive(false);
    // Opens the panel directly without going through a controller method, so the tap sound has to
    // be played here. It is the same panel the daily screen opens.
    ui::MakeButton(w, "BtnStats", "BtnStats", homePanel, "btn_stats", {315, -640}, {150, 150}, [stats] {
        ScreenServices::PlaySound("Tap");
        stats->SetActive(true);
    });
}

// Makes the same two panels without the calendar. Both stay inactive and neither pointer is
// returned, so whatever opens them has to find them by another route.
void BuildDailyPlay(eng::World& w, eng::GameObject* canvas, Lang lang) {
    eng::GameObject* stats = BuildStatsPanel(w, canvas, lang);
    ShareCardController* card = BuildShareCard(w, canvas, lang);
    stats->SetAsLastSibling();
    // Must follow the line above: the panel raised last is the one drawn on top.
    card->gameObject()->SetAsLastSibling();
}

}  // namespace game
