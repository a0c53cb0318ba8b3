// The daily screen: the calendar of the month, the streak, starting the day's game and sharing it.
#include "screens/DailyPanelController.h"

#include "data/DailyPlay.h"
#include "data/DailyWords.h"
#include "data/GameManager.h"
#include "data/PlayerStats.h"
#include "engine/Log.h"
#include "engine/Storage.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "screens/DailyGameStart.h"
#include "screens/ScreenServices.h"
#include "screens/ShareCardController.h"
#include "screens/TextOutline.h"

namespace game {

// Draws the daily screen from the stored results and hands its buttons on to other screens. Each
// time the panel is enabled, Refresh rebuilds the month, streak, notice, play caption and calendar
// from storage and today's date. Nothing is cached between calls, so the button handlers read the
// date and result again. Without storage the panel still fills, with zero streaks and no played
// days.
void DailyPanelController::OnEnable() {
    Refresh();
}

// The order decides: a counted result for today wins over a saved game. A saved game gives
// "DailyContinue" only if its date is today and its score is above 0, so one from yesterday, or
// today's at score 0, still reads "DailyPlay".
std::string DailyPanelController::PlayCaptionKey() const {
    const eng::Storage* s = world().storage();
    const DailyDate today = DailyPlay::Today();
    if (!s) return "DailyPlay";
    if (PlayerStats::DailyResultOf(*s, today)) return "DailyPractice";
    const auto saved = DailyPlay::Load(*s);
    if (saved && saved->date == FormatIsoDate(today) && saved->CurrentScore > 0) return "DailyContinue";
    return "DailyPlay";
}

void DailyPanelController::Refresh() {
    eng::Storage* s = world().storage();
    const DailyDate today = DailyPlay::Today();
    SetLabelText(TxtMonth, MonthName(lang, today.month) + " " + std::to_string(today.year));
    const int streak = s ? PlayerStats::CurrentStreak(*s, today) : 0;
    const int longest = s ? PlayerStats::Count(*s, PlayerStats::kDailyLongest) : 0;
    // The Arabic face has no middle dot; its own comma reads naturally there.
    const char* sep = lang == Lang::Arab ? "  ،  " : "  ·  ";
    SetLabelText(TxtStreak, DailyWord(lang, "StreakDays", streak) + sep + DailyWord(lang, "LongestStreak") +
                                " " + std::to_string(longest));
    // A missed day is told once, kindly; otherwise the line says what the daily game is.
    const int lost = s ? PlayerStats::TakeLostStreak(*s, today) : 0;
    SetLabelText(TxtNotice, lost > 0 ? DailyWord(lang, "StreakLost", lost) : DailyWord(lang, "DailyNewDay"));
    if (lost > 0 && s) s->Flush();

    const bool played = s && PlayerStats::DailyResultOf(*s, today).has_value();
    SetLabelText(TxtPlay, DailyWord(lang, PlayCaptionKey()));
    if (TxtDone) TxtDone->gameObject()->SetActive(played);
    if (BtnShare) BtnShare->SetActive(played);

    // The month from its first Monday-based column.
    const std::vector<DailyResult> history = s ? PlayerStats::DailyHistory(*s) : std::vector<DailyResult>{};
    // Empty cells before day 1. With first = 2 and 30 days, cell 2 shows day 1, cell 31 shows day
    // 30, and cells 0, 1 and 32 onward are hidden.
    const int first = Weekday(today.year, today.month, 1);
    const int days = DaysInMonth(today.year, today.month);
    for (size_t i = 0; i < Cells.size(); ++i) {
        Cell& c = Cells[i];
        const int day = static_cast<int>(i) - first + 1;
        const bool inMonth = day >= 1 && day <= days;
        if (c.back) c.back->gameObject()->SetActive(inMonth);
        // Cells outside the month keep their old texts; only their back is switched off.
        if (!inMonth) continue;
        // Points into history, which must stay unchanged while the loop runs. If a date occurs
        // twice, the later entry wins.
        const DailyResult* result = nullptr;
        for (const DailyResult& r : history)
            if (r.date == DailyDate{today.year, today.month, day}) result = &r;
        SetLabelText(c.day, std::to_string(day));
        SetLabelText(c.score, result ? std::to_string(result->score) : "");
        if (c.score) c.score->gameObject()->SetActive(result != nullptr);
        // A played day glows green under its score; the others stay empty cells.
        if (c.back) {
            c.back->sprite = result ? "block_white" : "cell_empty";
            c.back->color = result ? eng::Color::Hex(0x2E9E58) : eng::Color::White();
        }
        if (c.today) c.today->SetActive(day == today.day);
    }
}

// Today is read at the tap, not kept from Refresh, so a panel left open past midnight starts the
// new day's game.
void DailyPanelController::BtnDailyPlay() {
    ScreenServices::PlaySound("Tap");
    StartDailyGame(world(), DailyPlay::Today());
}

void DailyPanelController::BtnDailyShare() {
    ScreenServices::PlaySound("Tap");
    const eng::Storage* s = world().storage();
    const DailyDate today = DailyPlay::Today();
    const auto result = s ? PlayerStats::DailyResultOf(*s, today) : std::nullopt;
    // A result exists only when storage does, so s can be dereferenced below.
    if (!result || !ShareCard) return;
    const auto board = DailyPlay::ShareBoard(*s, today);
    std::array<int, 100> empty;
    // -1 marks a free cell, so a day without a stored board is shared as an empty one.
    empty.fill(-1);
    ShareCard->Show(*result, board ? *board : empty);
}

void DailyPanelController::BtnDailyStats() {
    ScreenServices::PlaySound("Tap");
    if (PanelStats) PanelStats->SetActive(true);
}

// Switching off its own object means the next activation passes through OnEnable and refreshes.
void DailyPanelController::BtnDailyClose() {
    ScreenServices::PlaySound("Tap_back");
    gameObject()->SetActive(false);
}

}  // namespace game
