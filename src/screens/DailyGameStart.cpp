// Starting the daily game: an unfinished game of an earlier day is counted first, then the day's game loads.
#include "screens/DailyGameStart.h"

#include "data/DailyPlay.h"
#include "data/GameManager.h"
#include "data/GameMode.h"
#include "data/PlayerStats.h"
#include "engine/Log.h"
#include "engine/Storage.h"
#include "engine/World.h"
#include "screens/ScreenServices.h"

namespace game {

void FinishStaleDailyGame(eng::World& world, const DailyDate& today) {
    eng::Storage* s = world.storage();
    if (!s) return;
    const auto saved = DailyPlay::Load(*s);
    if (!saved) return;
    const auto day = ParseIsoDate(saved->date);
    if (!day || *day == today) return;
    const bool started = saved->CurrentScore > 0 || saved->deals > 1;
    if (started &&
        DayNumber(day->year, day->month, day->day) < DayNumber(today.year, today.month, today.day)) {
        // The app was closed on a game that its day outlived: it ends there and counts for that day.
        std::array<int, 100> board{};
        for (size_t i = 0; i < board.size(); ++i) board[i] = saved->board[i] == 1 ? saved->boardColor[i] : -1;
        if (PlayerStats::RecordDailyGame(*s, *day, saved->CurrentScore, saved->lines, saved->bestCombo)) {
            DailyPlay::StoreShareBoard(s, *day, board);
            // Its recording replays to the score it stood at, so the online board takes it as well.
            if (const auto run = DailyPlay::StoredRun(*s, saved->date); run && GameManager::runFinished)
                GameManager::runFinished(*run, saved->CurrentScore);
        }
        eng::Log::Info("daily: the game of " + saved->date + " ended with its day");
    }
    DailyPlay::Clear(s);
}

void StartDailyGame(eng::World& world, const DailyDate& day) {
    FinishStaleDailyGame(world, day);
    DailyPlay::Begin(world.storage(), day);
    GameManager::Change([](DataSaveModule& r) { r.ModeGame = kModeClassic; });
    ScreenServices::LogEvent("Daily", "Daily", 1);
    world.LoadScene("scn_play");
}

}  // namespace game
