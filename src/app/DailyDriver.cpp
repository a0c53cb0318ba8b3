// The driver's daily game command and the daily and statistics state.
#include "app/DailyDriver.h"

#include "app/Driver.h"
#include "data/DailyPlay.h"
#include "data/GameManager.h"
#include "data/GameMode.h"
#include "data/PlayerStats.h"
#include "engine/Storage.h"
#include "engine/World.h"
#include "screens/DailyGameStart.h"

namespace app {
namespace {

using game::DailyDate;
namespace PlayerStats = game::PlayerStats;
namespace DailyPlay = game::DailyPlay;

// Starts the daily game of a chosen date and reports the daily game and the statistics as state.
// The command sets the date, the daily game and the mode before it loads the play scene, then
// steps one frame. The state callback reads the same DailyPlay data back, along with the results
// kept in storage and the save record, and copes with a world that has no storage.
eng::Json StartDaily(Driver& d, eng::World& w, const eng::Json& cmd) {
    const auto it = cmd.find("date");
    // A missing date, one that is not a string and one that does not parse all become nullopt
    // here, so a single error answers the three cases.
    const auto date =
        it != cmd.end() && it->is_string() ? game::ParseIsoDate(it->get<std::string>()) : std::nullopt;
    if (!date) return {{"error", "daily needs \"date\": \"YYYY-MM-DD\", a real date"}};
    // This check and the next come before the first change, so a refused command leaves the date
    // override, the mode and the scene as they were.
    if (!game::GameManager::IsDataLoaded())
        return {{"error", "daily: the save record is not loaded yet (advance past the loading panel first)"}};
    if (!w.HasScene("scn_play")) return {{"error", "daily: no play scene in this build"}};
    // From now on the game takes this date as today, so the day's checks and the calendar agree.
    DailyPlay::SetTodayOverride(*date);
    // Has to come before Begin, so that a daily game left over from another date is dealt with
    // before the new one takes its place.
    game::FinishStaleDailyGame(w, *date);
    DailyPlay::Begin(w.storage(), *date);
    game::GameManager::Change([](game::DataSaveModule& r) { r.ModeGame = game::kModeClassic; });
    w.LoadSceneNow("scn_play");
    d.StepFrames(1);  // the controller's start
    return {{"ok", true}, {"date", game::FormatIsoDate(*date)}, {"seed", game::DailySeed(*date)}};
}

void DailyState(eng::Json& s, const eng::World& w) {
    // Read once and used for the result, the streak, the month and the snapshot, so that one reply
    // describes a single day.
    const DailyDate today = DailyPlay::Today();
    const eng::Storage* st = w.storage();
    eng::Json daily = {{"date", game::FormatIsoDate(today)}, {"seed", game::DailySeed(today)}};
    const auto result = st ? PlayerStats::DailyResultOf(*st, today) : std::nullopt;
    daily["played"] = result.has_value();
    // A score of 0 also stands for a day without a result; "played" tells the two apart.
    daily["score"] = result ? result->score : 0;
    daily["streak"] = st ? PlayerStats::CurrentStreak(*st, today) : 0;
    daily["longestStreak"] = st ? PlayerStats::Count(*st, PlayerStats::kDailyLongest) : 0;
    daily["active"] = DailyPlay::Active();
    // The date of the game in progress is reported apart from today's date, and the key exists
    // only while a daily game is active.
    if (DailyPlay::Active()) daily["gameDate"] = game::FormatIsoDate(DailyPlay::Date());
    if (const auto& f = DailyPlay::LastFinish())
        daily["lastGame"] = {{"date", game::FormatIsoDate(f->result.date)},
                             {"score", f->result.score},
                             {"lines", f->result.lines},
                             {"bestCombo", f->result.bestCombo},
                             {"practice", f->practice}};
    // The daily run recording in play, else the last one that ended in this process (with its score).
    if (const game::ClassicRun* run = DailyPlay::Run()) {
        daily["run"] = run->ToJson(false);
        daily["run"]["ended"] = false;
    } else if (const auto& last = DailyPlay::LastRun()) {
        daily["run"] = last->run.ToJson(false);
        daily["run"]["ended"] = true;
        // Only an ended run carries "score" and "counted", so a reader should look at "ended"
        // before using them.
        daily["run"]["score"] = last->score;
        daily["run"]["counted"] = last->counted;
    } else {
        daily["run"] = nullptr;
    }
    // Year and month must both match: with today at 2024-03-15, a result of 2024-03-02 is listed
    // as day 2 and one of 2023-03-02 is left out. Without storage the array stays empty.
    eng::Json month = eng::Json::array();
    if (st)
        for (const game::DailyResult& r : PlayerStats::DailyHistory(*st))
            if (r.date.year == today.year && r.date.month == today.month)
                month.push_back({{"day", r.date.day}, {"score", r.score}});
    daily["month"] = std::move(month);
    s["daily"] = std::move(daily);

    if (!st) {
        // An explicit null keeps the key present without storage; "daily" has already been stored
        // by now, with zeros for its counters.
        s["stats"] = nullptr;
        return;
    }
    const game::DataSaveModule& save = game::GameManager::Record();
    // Combines two sources: storage holds the counters, while the highest level and the high score
    // are passed in from the save record.
    const game::StatsSnapshot snap = PlayerStats::Snapshot(*st, today, save.LevelMax, save.HighScore);
    eng::Json hardest = eng::Json::array();
    for (const game::LevelTries& t : snap.hardestLevels)
        hardest.push_back({{"level", t.level}, {"tries", t.tries}});
    s["stats"] = {{"classic",
                   {{"games", snap.classicGames},
                    {"best", snap.classicBest},
                    {"average", snap.classicAverage},
                    {"lines", snap.classicLines},
                    {"bestCombo", snap.classicBestCombo}}},
                  {"daily",
                   {{"days", snap.dailyDays},
                    {"streak", snap.dailyStreak},
                    {"longestStreak", snap.dailyLongestStreak},
                    {"best", snap.dailyBest}}},
                  {"challenge",
                   {{"highestLevel", snap.challengeHighest},
                    {"wins", snap.challengeWins},
                    {"losses", snap.challengeLosses},
                    {"mostTries", std::move(hardest)}}},
                  {"recentScores", snap.recentScores}};
}

}  // namespace

void RegisterDailyDriver(Driver& driver, eng::World& world) {
    driver.AddCommand("daily",
                      [&driver, &world](const eng::Json& cmd) { return StartDaily(driver, world, cmd); });
    driver.AddStateField([&world](eng::Json& s) { DailyState(s, world); });
}

}  // namespace app
