// The statistics counters and the daily calendar in the key-value storage.
#include "data/PlayerStats.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <sstream>

#include "engine/Math.h"
#include "engine/Storage.h"

namespace game::PlayerStats {
namespace {

/// Splits at `sep`, dropping empty pieces.
std::vector<std::string_view> Split(std::string_view text, char sep) {
    // The pieces are views into `text`, so the string behind it must outlive them; callers keep it
    // in a named local for that reason.
    std::vector<std::string_view> out;
    size_t start = 0;
    while (start <= text.size()) {
        // With no further separator, find returns npos and min turns it into the text's end, so
        // the last piece is kept. The next start then lies past the end and stops the loop. "3,,7"
        // gives "3" and "7".
        const size_t end = std::min(text.find(sep, start), text.size());
        if (end > start) out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

/// A whole number from 0 to INT_MAX, nothing else around it.
std::optional<int> ReadCount(std::string_view text) {
    int v = 0;
    const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // All three tests are needed: ec catches empty, non-numeric and too large text, the pointer
    // test catches "12x", where parsing stops after 12, and v < 0 catches "-3".
    if (ec != std::errc() || p != text.data() + text.size() || v < 0) return std::nullopt;
    return v;
}

// Scores come back oldest first. Unreadable entries are skipped and do not void the rest.
std::vector<int> RecentScores(const eng::Storage& s) {
    std::vector<int> out;
    const std::string text = s.GetString(kRecentScores);
    for (std::string_view part : Split(text, ','))
        if (const auto v = ReadCount(part)) out.push_back(*v);
    // Cuts from the front so the newest kRecentCount stay. The size test keeps end() -
    // kRecentCount from reaching before begin().
    if (out.size() > static_cast<size_t>(kRecentCount)) out.erase(out.begin(), out.end() - kRecentCount);
    return out;
}

void PushRecentScore(eng::Storage& s, int score) {
    std::vector<int> scores = RecentScores(s);
    scores.push_back(std::max(score, 0));
    // Removing one entry is enough, because RecentScores never returns more than kRecentCount.
    if (scores.size() > static_cast<size_t>(kRecentCount)) scores.erase(scores.begin());
    std::string text;
    for (int v : scores) {
        if (!text.empty()) text += ',';
        text += std::to_string(v);
    }
    s.SetString(kRecentScores, text);
}

// Reads "level:tries" pairs, so "3:5,7:2" means 5 tries on level 3 and 2 on level 7. Entries
// without a colon, with a broken number or with a level below 1 are dropped.
std::vector<LevelTries> AllTries(const eng::Storage& s) {
    std::vector<LevelTries> out;
    const std::string text = s.GetString(kLevelTries);
    for (std::string_view part : Split(text, ',')) {
        const size_t colon = part.find(':');
        if (colon == std::string_view::npos) continue;
        const auto level = ReadCount(part.substr(0, colon));
        const auto tries = ReadCount(part.substr(colon + 1));
        if (!level || !tries || *level < 1) continue;
        // The first entry of a level wins, so each level appears once in the result.
        if (std::any_of(out.begin(), out.end(), [&](const LevelTries& t) { return t.level == *level; }))
            continue;
        out.push_back({*level, *tries});
    }
    return out;
}

// The field order and the single spaces must match what DailyHistory splits and reads back; change
// both together.
std::string HistoryLine(const DailyResult& r) {
    return FormatIsoDate(r.date) + ' ' + std::to_string(r.score) + ' ' + std::to_string(r.lines) + ' ' +
           std::to_string(r.bestCombo) + ' ' + std::to_string(r.streak);
}

}  // namespace

// A missing or negative counter reads as 0, which the other functions here rely on.
int Count(const eng::Storage& s, const char* key) {
    return std::max(s.GetInt(key, 0), 0);
}

// A negative amount is taken as 0, so a counter cannot be lowered here: 7 with -3 stays 7.
void Add(eng::Storage& s, const char* key, int amount) {
    s.SetInt(key, std::max(eng::SaturatingAdd(Count(s, key), std::max(amount, 0)), 0));
}

// Writes only when the value beats the stored one. Since Count is at least 0, a value of 0 or less
// is never stored.
void Raise(eng::Storage& s, const char* key, int value) {
    if (value > Count(s, key)) s.SetInt(key, value);
}

// The game count and the score sum must grow together, because Snapshot divides one by the other
// for the average.
void RecordClassicGame(eng::Storage& s, int score) {
    score = std::max(score, 0);
    Add(s, kClassicGames, 1);
    Add(s, kClassicScoreSum, score);
    Raise(s, kClassicBest, score);
    PushRecentScore(s, score);
}

// Lines add up over calls, while the combo only keeps its highest value.
void RecordClassicClear(eng::Storage& s, int lines, int combo) {
    Add(s, kClassicLines, lines);
    Raise(s, kClassicBestCombo, combo);
}

// Wins and losses both add a try to the level.
void RecordChallengeGame(eng::Storage& s, int level, bool won) {
    Add(s, won ? kChallengeWins : kChallengeLosses, 1);
    // Such a game still counts as a win or loss but gets no tries entry; AllTries would drop it on
    // reading anyway.
    if (level < 1) return;
    std::vector<LevelTries> tries = AllTries(s);
    auto it = std::find_if(tries.begin(), tries.end(), [&](const LevelTries& t) { return t.level == level; });
    // A new level starts at 0 and the shared increment below makes it 1. The iterator is taken
    // again because push_back may move the elements.
    if (it == tries.end()) {
        tries.push_back({level, 0});
        it = tries.end() - 1;
    }
    it->tries = eng::SaturatingAdd(it->tries, 1);
    // One entry per level played; 400 levels keep this a few kilobytes at most.
    std::string text;
    for (const LevelTries& t : tries) {
        if (!text.empty()) text += ',';
        text += std::to_string(t.level) + ':' + std::to_string(t.tries);
    }
    s.SetString(kLevelTries, text);
}

// Returns at most one result per day, oldest first, whatever order the stored text has.
std::vector<DailyResult> DailyHistory(const eng::Storage& s) {
    std::vector<DailyResult> out;
    const std::string text = s.GetString(kDailyHistory);
    for (std::string_view line : Split(text, ';')) {
        const std::vector<std::string_view> f = Split(line, ' ');
        if (f.size() != 5) continue;
        const auto date = ParseIsoDate(f[0]);
        const auto score = ReadCount(f[1]), lines = ReadCount(f[2]), combo = ReadCount(f[3]),
                   streak = ReadCount(f[4]);
        // One broken field drops the whole day, so no result is returned half filled.
        if (!date || !score || !lines || !combo || !streak) continue;
        out.push_back({*date, *score, *lines, *combo, *streak});
    }
    // unique only removes neighbours, so equal dates must be brought together first. The sort has
    // to be stable for the entry stored first to be the one that stays.
    std::stable_sort(out.begin(), out.end(), [](const DailyResult& a, const DailyResult& b) {
        return DayNumber(a.date.year, a.date.month, a.date.day) <
               DayNumber(b.date.year, b.date.month, b.date.day);
    });
    // The first entry of a day counts; a doubled one (an edited file) is dropped.
    out.erase(std::unique(out.begin(), out.end(),
                          [](const DailyResult& a, const DailyResult& b) { return a.date == b.date; }),
              out.end());
    return out;
}

std::optional<DailyResult> DailyResultOf(const eng::Storage& s, const DailyDate& date) {
    for (const DailyResult& r : DailyHistory(s))
        if (r.date == date) return r;
    return std::nullopt;
}

// Only the first game of a date makes a daily result. A later one on that date goes into the
// recent scores and returns nullopt, leaving streak, best and calendar as they were.
std::optional<DailyResult> RecordDailyGame(eng::Storage& s, const DailyDate& date, int score, int lines,
                                           int bestCombo) {
    PushRecentScore(s, score);
    std::vector<DailyResult> history = DailyHistory(s);
    if (std::any_of(history.begin(), history.end(), [&](const DailyResult& r) { return r.date == date; }))
        return std::nullopt;

    const int64_t day = DayNumber(date.year, date.month, date.day);
    const bool hasLast = s.HasKey(kDailyLastDay) && s.GetInt(kDailyLastDay, INT_MIN) != INT_MIN;
    const int64_t last = s.GetInt(kDailyLastDay, 0);
    int streak = Count(s, kDailyStreak);
    // With last day 100 and a streak of 4, day 101 makes it 5, while day 103 starts again at 1.
    // The first daily game ever also starts at 1.
    if (!hasLast || day > last) {
        streak = hasLast && day == last + 1 ? eng::SaturatingAdd(streak, 1) : 1;
        s.SetInt(kDailyStreak, streak);
        s.SetInt(kDailyLastDay, static_cast<int>(day));
        Raise(s, kDailyLongest, streak);
    } else {
        // A day before the last counted one (played on a clock set back): it fills the calendar but
        // leaves the running streak alone.
        streak = 1;
    }

    DailyResult r{date, std::max(score, 0), std::max(lines, 0), std::max(bestCombo, 0), streak};
    // This total keeps growing while the history is cut to kHistoryDays, so it can exceed the
    // number of stored entries.
    Add(s, kDailyDays, 1);
    Raise(s, kDailyBest, r.score);
    history.push_back(r);
    // The new day may be older than stored ones, so sorting must come before the cut below, which
    // drops from the front as the oldest.
    std::stable_sort(history.begin(), history.end(), [](const DailyResult& a, const DailyResult& b) {
        return DayNumber(a.date.year, a.date.month, a.date.day) <
               DayNumber(b.date.year, b.date.month, b.date.day);
    });
    if (history.size() > kHistoryDays) history.erase(history.begin(), history.end() - kHistoryDays);
    std::string text;
    for (const DailyResult& h : history) {
        if (!text.empty()) text += ';';
        text += HistoryLine(h);
    }
    s.SetString(kDailyHistory, text);
    return r;
}

// A gap of 1 still shows the streak, since today's game can extend it. With last day 100, day 101
// shows it and day 102 gives 0, as does a day before 100. The stored counter is left unchanged.
int CurrentStreak(const eng::Storage& s, const DailyDate& today) {
    if (!s.HasKey(kDailyLastDay)) return 0;
    const int64_t gap = DayNumber(today.year, today.month, today.day) - s.GetInt(kDailyLastDay, 0);
    return gap == 0 || gap == 1 ? Count(s, kDailyStreak) : 0;
}

// Must run before today's game is recorded: RecordDailyGame moves the last day to today, the gap
// becomes 0 and the lost streak can no longer be seen.
int TakeLostStreak(eng::Storage& s, const DailyDate& today) {
    if (!s.HasKey(kDailyLastDay)) return 0;
    const int64_t now = DayNumber(today.year, today.month, today.day);
    const int64_t gap = now - s.GetInt(kDailyLastDay, 0);
    const int streak = Count(s, kDailyStreak);
    if (gap <= 1 || streak <= 0) return 0;
    // Told once per broken streak: the notice day is the first day after the missed one.
    const int64_t brokenOn = s.GetInt(kDailyLastDay, 0) + 2;
    // The notice day depends on the last played day, not on today. With last day 100 it is 102,
    // whether the player returns on day 102 or 110, so a second call returns 0. A later streak
    // ends on another day and is told anew.
    if (s.GetInt(kStreakNoticeDay, INT_MIN) == static_cast<int>(brokenOn)) return 0;
    s.SetInt(kStreakNoticeDay, static_cast<int>(brokenOn));
    return streak;
}

StatsSnapshot Snapshot(const eng::Storage& s, const DailyDate& today, int levelMax, int highScore) {
    StatsSnapshot snap;
    snap.classicGames = Count(s, kClassicGames);
    // The larger of the stored best and the caller's high score is shown, so either may lag
    // behind.
    snap.classicBest = std::max(Count(s, kClassicBest), std::max(highScore, 0));
    // The test avoids dividing by zero before the first game. The division drops the fraction: 100
    // points over 3 games gives 33.
    snap.classicAverage = snap.classicGames > 0 ? Count(s, kClassicScoreSum) / snap.classicGames : 0;
    snap.classicLines = Count(s, kClassicLines);
    snap.classicBestCombo = Count(s, kClassicBestCombo);
    snap.dailyDays = Count(s, kDailyDays);
    snap.dailyStreak = CurrentStreak(s, today);
    snap.dailyLongestStreak = Count(s, kDailyLongest);
    snap.dailyBest = Count(s, kDailyBest);
    snap.challengeHighest = std::max(levelMax, 0);
    snap.challengeWins = Count(s, kChallengeWins);
    snap.challengeLosses = Count(s, kChallengeLosses);
    std::vector<LevelTries> tries = AllTries(s);
    // Most tries come first, and on a tie the lower level: 5:4, 2:4 and 9:7 end up as levels 9, 2,
    // 5.
    std::stable_sort(tries.begin(), tries.end(), [](const LevelTries& a, const LevelTries& b) {
        return a.tries != b.tries ? a.tries > b.tries : a.level < b.level;
    });
    // Resizes only to shorten; with fewer than three levels it would otherwise pad the list with
    // default entries.
    if (tries.size() > 3) tries.resize(3);
    snap.hardestLevels = tries;
    snap.recentScores = RecentScores(s);
    return snap;
}

}  // namespace game::PlayerStats
