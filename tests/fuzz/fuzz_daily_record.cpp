// Fuzz target: the daily game's and the statistics' stored values (the game in progress, the calendar,
// the last scores, the tries per level), as the daily screen, the statistics and a finished game read them.
#include <climits>
#include <filesystem>

#include "FuzzCommon.h"
#include "data/DailyPlay.h"
#include "data/PlayerStats.h"
#include "engine/Storage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    namespace PS = game::PlayerStats;
    // The same bytes under every key: each reader must skip what it cannot use.
    const std::string text = fuzz::Text(data, size);
    eng::Storage s((std::filesystem::temp_directory_path() / "bw_fuzz_daily_unused.json").string());
    for (const char* key :
         {PS::kDailyHistory, PS::kRecentScores, PS::kLevelTries, game::DailyPlay::kStorageKey})
        s.SetString(key, text);
    s.SetInt(PS::kDailyLastDay, size > 0 ? static_cast<int>(data[0]) * 100000 - 12000000 : INT_MIN);
    s.SetInt(PS::kDailyStreak, INT_MAX);

    const game::DailyDate today{2027, 1, 3};
    const game::StatsSnapshot snap = PS::Snapshot(s, today, INT_MAX, -5);
    if (snap.recentScores.size() > static_cast<size_t>(PS::kRecentCount)) fuzz::Broken("more than 30 scores");
    for (int v : snap.recentScores)
        if (v < 0) fuzz::Broken("a negative score on the chart");
    if (snap.hardestLevels.size() > 3) fuzz::Broken("more than three hardest levels");
    if (auto game = game::DailyPlay::Load(s); game && !game::ParseIsoDate(game->date))
        fuzz::Broken("a stored game without a real date");

    // Counting a day on top of whatever was there keeps the calendar readable and the day counted once.
    PS::RecordDailyGame(s, today, 10, 1, 1);
    PS::RecordChallengeGame(s, 7, false);
    if (!PS::DailyResultOf(s, today)) fuzz::Broken("the day just counted is not in the calendar");
    if (PS::RecordDailyGame(s, today, 20, 1, 1)) fuzz::Broken("a day counted twice");
    if (PS::DailyHistory(s).size() > PS::kHistoryDays) fuzz::Broken("the calendar grew past its cap");
    return 0;
}
