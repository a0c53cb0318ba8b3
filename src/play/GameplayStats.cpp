// The play controller's part in the statistics and the daily game: lines and combos as they happen, the
// end of a game, the daily deals and the day running out under an open daily game.
#include <algorithm>

#include "data/DailyPlay.h"
#include "data/GameManager.h"
#include "data/PlayerStats.h"
#include "engine/Log.h"
#include "engine/Storage.h"
#include "engine/World.h"
#include "play/Block.h"
#include "play/GameplayControl.h"
#include "play/Grid.h"
#include "play/PlayServices.h"

namespace game {

void GameplayControl::CountClassicLines(int lines) {
    if (lines <= 0 || PlayServices::IsChallengeMode()) return;
    if (DailyPlay::Active()) {
        DailyGameSave& g = DailyPlay::Game();
        g.lines = eng::SaturatingAdd(g.lines, lines);
        return;
    }
    if (eng::Storage* s = world().storage()) PlayerStats::RecordClassicClear(*s, lines, 0);
}

void GameplayControl::CountClassicCombo() {
    if (PlayServices::IsChallengeMode()) return;
    if (DailyPlay::Active()) {
        DailyGameSave& g = DailyPlay::Game();
        g.bestCombo = std::max(g.bestCombo, ComboMatchCount);
        return;
    }
    if (eng::Storage* s = world().storage())
        PlayerStats::Raise(*s, PlayerStats::kClassicBestCombo, ComboMatchCount);
}

void GameplayControl::RecordBoardGameOver() {
    eng::Storage* s = world().storage();
    if (!s) return;
    if (!DailyPlay::Active()) {
        PlayerStats::RecordClassicGame(*s, _score);
        // The finished game leaves the record in the same write that counts it: stored a frame later, a
        // kill in between would bring it back at the next start, to be lost and counted again.
        GameManager::EndClassicRun(_score);
        ClearDataSave();
        s->Flush();
        return;
    }
    const DailyDate day = DailyPlay::Date();
    const DailyGameSave g = DailyPlay::Game();
    DailyPlay::Finish finish;
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 10; ++y) {
            const Grid* c = GridAt(x, y);
            finish.board[static_cast<size_t>(x * 10 + y)] =
                c && c->haveBlockCell && c->TypeId == Code::Block ? static_cast<int>(c->gridCol) : -1;
        }
    if (auto counted = PlayerStats::RecordDailyGame(*s, day, _score, g.lines, g.bestCombo)) {
        finish.result = *counted;
        DailyPlay::StoreShareBoard(s, day, finish.board);
    } else {
        finish.practice = true;
        finish.result = {day, _score, g.lines, g.bestCombo,
                         PlayerStats::CurrentStreak(*s, DailyPlay::Today())};
    }
    // Only the day's counted game goes to the online board; practice games stay on the device.
    DailyPlay::EndRun(_score, !finish.practice);
    DailyPlay::SetLastFinish(finish);
    // Counted: reopening the app must not bring the finished board back.
    DailyPlay::Restart();
    DailyPlay::Store(s);
    eng::Log::Info("daily: " + FormatIsoDate(day) + (finish.practice ? " practice game " : " counted ") +
                   std::to_string(_score));
}

void GameplayControl::RecordChallengeResult(int level, bool won) {
    eng::Storage* s = world().storage();
    if (!s) return;
    PlayerStats::RecordChallengeGame(*s, level, won);
    s->Flush();
}

eng::Random& GameplayControl::NextDailyDeal() {
    DailyGameSave& g = DailyPlay::Game();
    // The first deal of a game opens its run recording.
    if (g.deals == 0) DailyPlay::BeginRun();
    DailyPlay::SeedDeal(dailyRng_, DailyPlay::Seed(), g.deals);
    g.deals = eng::SaturatingAdd(g.deals, 1);
    return dailyRng_;
}

void GameplayControl::CheckDailyDay() {
    if (!DailyPlay::Active() || PlayServices::IsChallengeMode()) return;
    const double now = world().time.realtimeSinceStartup;
    if (now - dailyDayCheckedAt_ < 1.0) return;
    dailyDayCheckedAt_ = now;
    if (IsFailed || DailyPlay::Today() == DailyPlay::Date()) return;
    // The day is over: the game ends as it stands and counts for the day it was dealt on.
    eng::Log::Info("daily: a new day began; the open game ends for " + FormatIsoDate(DailyPlay::Date()));
    for (Block* b : listStartBlock)
        if (b) b->SethaveMatchPos(false);
    CheckLose();
}

}  // namespace game
