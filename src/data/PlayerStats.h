// The player's statistics and the daily calendar: counters, the last scores, streaks and played days,
// each under a storage key of its own beside the save record.
//
// Every counter reads as zero when its key is missing or holds something else, never goes below zero
// and stops at the int limit instead of wrapping; the lists skip entries they cannot read. A broken
// value therefore costs that one figure, never the rest.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/Daily.h"

namespace eng {
class Storage;
}

namespace game {

/// One day's counted daily result.
struct DailyResult {
    DailyDate date;
    int score = 0;
    int lines = 0;
    int bestCombo = 0;
    int streak = 0;  ///< the streak that day made
};

/// A level and how many games it took (won or lost).
struct LevelTries {
    int level = 0;
    int tries = 0;
};

/// Everything the statistics screen and the driver show.
struct StatsSnapshot {
    int classicGames = 0, classicBest = 0, classicAverage = 0, classicLines = 0, classicBestCombo = 0;
    int dailyDays = 0, dailyStreak = 0, dailyLongestStreak = 0, dailyBest = 0;
    int challengeHighest = 0, challengeWins = 0, challengeLosses = 0;
    std::vector<LevelTries> hardestLevels;  ///< most tries first, at most three
    std::vector<int> recentScores;          ///< oldest first, at most 30
};

namespace PlayerStats {

// Storage keys (integers unless said).
inline constexpr const char* kClassicGames = "StatsClassicGames";
inline constexpr const char* kClassicBest = "StatsClassicBest";
inline constexpr const char* kClassicScoreSum = "StatsClassicScoreSum";
inline constexpr const char* kClassicLines = "StatsClassicLines";
inline constexpr const char* kClassicBestCombo = "StatsClassicBestCombo";
inline constexpr const char* kChallengeWins = "StatsChallengeWins";
inline constexpr const char* kChallengeLosses = "StatsChallengeLosses";
inline constexpr const char* kLevelTries = "StatsLevelTries";      ///< string "level:tries,..."
inline constexpr const char* kRecentScores = "StatsRecentScores";  ///< string "score,...", oldest first
inline constexpr const char* kDailyDays = "DailyDaysPlayed";
inline constexpr const char* kDailyBest = "DailyBest";
inline constexpr const char* kDailyStreak = "DailyStreak";
inline constexpr const char* kDailyLongest = "DailyLongestStreak";
inline constexpr const char* kDailyLastDay = "DailyLastDay";  ///< day number of the last counted day
inline constexpr const char* kDailyHistory = "DailyHistory";  ///< string, see DailyHistory()
inline constexpr const char* kStreakNoticeDay = "DailyStreakNoticeDay";  ///< day the lost streak was told
inline constexpr int kRecentCount = 30;
/// Played days kept for the calendar (a little over a year).
inline constexpr size_t kHistoryDays = 400;

/// A counter: 0 when missing, unreadable or negative.
int Count(const eng::Storage& s, const char* key);
/// Adds to a counter, stopping at the int limit.
void Add(eng::Storage& s, const char* key, int amount);
/// Raises a counter to `value` when it is higher.
void Raise(eng::Storage& s, const char* key, int value);

/// A finished Classic game (not a daily one): games, best, average, and the score joins the chart.
void RecordClassicGame(eng::Storage& s, int score);
/// Lines cleared by one drop of a Classic or daily game, and the combo it made.
void RecordClassicClear(eng::Storage& s, int lines, int combo);
/// A Challenge level ended: a win or a loss, one more try of that level.
void RecordChallengeGame(eng::Storage& s, int level, bool won);

/// Counts a finished daily game for `date` unless that day is already counted. Returns the counted
/// result, or nullopt for a practice game (the day had its result). The score joins the chart either
/// way.
std::optional<DailyResult> RecordDailyGame(eng::Storage& s, const DailyDate& date, int score, int lines,
                                           int bestCombo);
/// The counted days, oldest first (entries that cannot be read are skipped).
std::vector<DailyResult> DailyHistory(const eng::Storage& s);
/// The counted result of one day.
std::optional<DailyResult> DailyResultOf(const eng::Storage& s, const DailyDate& date);
/// The streak as it stands on `today`: the stored one while its last day is today or yesterday, else 0.
int CurrentStreak(const eng::Storage& s, const DailyDate& today);
/// The length of a streak that `today` finds broken and has not told yet (0 when none); telling it
/// once marks it told.
int TakeLostStreak(eng::Storage& s, const DailyDate& today);

/// Every figure at once, as of `today`. The save record adds the highest level reached and the Classic
/// best (which predates these counters).
StatsSnapshot Snapshot(const eng::Storage& s, const DailyDate& today, int levelMax, int highScore);

}  // namespace PlayerStats
}  // namespace game
