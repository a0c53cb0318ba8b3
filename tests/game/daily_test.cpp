// The daily game's calendar arithmetic: the seed is pinned to fixed numbers, dates parse strictly.
#include "data/Daily.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using game::DailyDate;

TEST(DailyDate, SeedIsAFixedFunctionOfTheDate) {
    // Any server issuing the day's board computes the same numbers; these must never change.
    struct Case {
        int y, m, d;
        uint32_t seed;
    };
    // Two neighbouring days, day 0 of the day count, the day before it (a negative day number) and
    // a leap day.
    const Case cases[] = {{2027, 1, 3, 2893999838u},
                          {2027, 1, 4, 3864951694u},
                          {1970, 1, 1, 3375843215u},
                          {1969, 12, 31, 3618699915u},
                          {2024, 2, 29, 2845057689u}};
    for (const auto& c : cases)
        EXPECT_EQ(game::DailySeed(c.y, c.m, c.d), c.seed) << c.y << "-" << c.m << "-" << c.d;
    // The text form must reach the same seed as the three numbers; a refused date would give an
    // empty optional, which equals no number.
    EXPECT_EQ(game::DailySeedOfIsoDate("2027-01-03"), 2893999838u);
}

// Walks the half-open range from 1 January 2027 to 1 January 2028, which is 365 days. The set
// drops repeats, so a size of 365 means that no two days share a seed. The assertion on the way
// proves that day number and date convert back into each other.
TEST(DailyDate, NeighbouringDaysOfAYearAllDiffer) {
    std::set<uint32_t> seeds;
    for (int64_t n = game::DayNumber(2027, 1, 1); n < game::DayNumber(2028, 1, 1); ++n) {
        const DailyDate d = game::DateOfDayNumber(n);
        ASSERT_EQ(game::DayNumber(d.year, d.month, d.day), n);
        seeds.insert(game::DailySeed(d));
    }
    EXPECT_EQ(seeds.size(), 365u);
}

// Day 0 is 1970-01-01. For 2000-03-01, 30 years of 365 days plus 7 leap days make 10957, and 31 +
// 29 more days make 11017. Weekdays run from Monday as 0 to Sunday as 6.
TEST(DailyDate, DayNumbersAndWeekdaysMatchTheCalendar) {
    EXPECT_EQ(game::DayNumber(1970, 1, 1), 0);
    EXPECT_EQ(game::DayNumber(2000, 3, 1), 11017);
    EXPECT_EQ(game::DayNumber(1969, 12, 31), -1);
    EXPECT_EQ((game::DateOfDayNumber(-1) == DailyDate{1969, 12, 31}), true);
    EXPECT_EQ(game::Weekday(2027, 1, 3), 6);   // a Sunday
    EXPECT_EQ(game::Weekday(2024, 2, 29), 3);  // a Thursday
    EXPECT_EQ(game::DaysInMonth(2024, 2), 29);
    // A century year is a leap year only when 400 divides it: 1900 is not, 2000 is. A month
    // outside 1 to 12 has 0 days, so no day in it can be valid.
    EXPECT_EQ(game::DaysInMonth(1900, 2), 28);
    EXPECT_EQ(game::DaysInMonth(2000, 2), 29);
    EXPECT_EQ(game::DaysInMonth(2027, 13), 0);
}

TEST(DailyDate, IsoDatesParseStrictly) {
    ASSERT_TRUE(game::ParseIsoDate("2024-02-29").has_value());
    EXPECT_EQ(game::FormatIsoDate(*game::ParseIsoDate("2024-02-29")), "2024-02-29");
    // Years are padded to four digits, so small years keep the fixed width too.
    EXPECT_EQ(game::FormatIsoDate({7, 3, 9}), "0007-03-09");
    // Each text breaks one rule: a day the month lacks, a missing leading zero, a wrong separator,
    // a month or day out of range, year 0, trailing text, a sign in place of a digit, or digits
    // that are not ASCII.
    for (const char* bad :
         {"", "2023-02-29", "2027-1-03", "2027-01-3", "2027/01/03", "2027-13-01", "2027-00-10", "2027-01-32",
          "0000-01-01", "2027-01-03 ", "+027-01-03", "２０２７-01-03"}) {
        EXPECT_FALSE(game::ParseIsoDate(bad).has_value()) << bad;
    }
    EXPECT_FALSE(game::DailySeedOfIsoDate("yesterday").has_value());
}

// The real clock decides the value, so only its validity and a lower bound for the year can be
// checked.
TEST(DailyDate, TodayIsARealDate) {
    const DailyDate t = game::TodayUtc();
    EXPECT_TRUE(game::IsValidDate(t.year, t.month, t.day));
    EXPECT_GE(t.year, 2024);
}

}  // namespace

// ---------------------------------------------------------------- the counters and the calendar

#include <climits>
#include <filesystem>

#include "data/DailyPlay.h"
#include "data/PlayerStats.h"
#include "engine/Storage.h"

namespace {

namespace PS = game::PlayerStats;

// All stores name the same path, so the tests stay independent only as long as nothing is written
// there.
eng::Storage MemoryStore() {
    // Never flushed: the file name only has to be somewhere harmless.
    return eng::Storage((std::filesystem::temp_directory_path() / "bw_daily_unused.json").string());
}

TEST(DailyStreak, DaysInARowMakeTheStreakAndAGapEndsIt) {
    struct Case {
        const char* name;
        std::vector<const char*> days;
        // Expected after all days are recorded; counted is how many calls returned true, and the
        // stored day count and the history length must agree with it.
        int streak, longest, counted;
    };
    // With the 3rd missed, the 4th starts a new streak of 1 while the longest stays 2. A repeated
    // day is refused. A day earlier than the last one still counts as a day played but leaves the
    // streak alone.
    const Case cases[] = {
        {"three in a row", {"2027-01-01", "2027-01-02", "2027-01-03"}, 3, 3, 3},
        {"a missed day", {"2027-01-01", "2027-01-02", "2027-01-04"}, 1, 2, 3},
        {"across a month and a leap day", {"2024-02-28", "2024-02-29", "2024-03-01"}, 3, 3, 3},
        {"the same day twice", {"2027-01-05", "2027-01-05"}, 1, 1, 1},
        {"an earlier day later (clock set back)", {"2027-01-05", "2027-01-06", "2027-01-02"}, 2, 2, 3},
    };
    for (const Case& c : cases) {
        eng::Storage s = MemoryStore();
        int counted = 0;
        for (const char* d : c.days)
            if (PS::RecordDailyGame(s, *game::ParseIsoDate(d), 100, 3, 1)) ++counted;
        EXPECT_EQ(PS::Count(s, PS::kDailyStreak), c.streak) << c.name;
        EXPECT_EQ(PS::Count(s, PS::kDailyLongest), c.longest) << c.name;
        EXPECT_EQ(counted, c.counted) << c.name;
        EXPECT_EQ(PS::Count(s, PS::kDailyDays), c.counted) << c.name;
        EXPECT_EQ(PS::DailyHistory(s).size(), static_cast<size_t>(c.counted)) << c.name;
    }
}

// Played on the 1st and 2nd, the streak of 2 still stands on the 3rd, because that day can yet be
// played. On the 4th it is lost. TakeLostStreak hands out the lost length once and 0 afterwards,
// on later days too, until a new streak has been lost.
TEST(DailyStreak, TheStreakStandsUntilADayIsMissedAndItsEndIsToldOnce) {
    eng::Storage s = MemoryStore();
    PS::RecordDailyGame(s, {2027, 1, 1}, 10, 0, 0);
    PS::RecordDailyGame(s, {2027, 1, 2}, 20, 0, 0);
    EXPECT_EQ(PS::CurrentStreak(s, {2027, 1, 2}), 2);
    EXPECT_EQ(PS::CurrentStreak(s, {2027, 1, 3}), 2);  // today not played yet: still alive
    EXPECT_EQ(PS::TakeLostStreak(s, {2027, 1, 3}), 0);
    EXPECT_EQ(PS::CurrentStreak(s, {2027, 1, 4}), 0);
    EXPECT_EQ(PS::TakeLostStreak(s, {2027, 1, 4}), 2);
    EXPECT_EQ(PS::TakeLostStreak(s, {2027, 1, 4}), 0);
    EXPECT_EQ(PS::TakeLostStreak(s, {2027, 1, 9}), 0);
    // A new streak that breaks again is told again.
    PS::RecordDailyGame(s, {2027, 1, 10}, 5, 0, 0);
    EXPECT_EQ(PS::TakeLostStreak(s, {2027, 1, 12}), 1);
    EXPECT_EQ(PS::Count(s, PS::kDailyLongest), 2);
}

// Unusable text or a negative count reads as zero, so one recorded game gives 1 and two cleared
// lines give 2, not -38. The score sum stops at INT_MAX instead of wrapping, and divided by one
// game that is the average.
TEST(PlayerStatsStore, BrokenOrHugeValuesCostOneFigureAndCountersSaturate) {
    eng::Storage s = MemoryStore();
    s.SetString(PS::kClassicGames, "lots");  // a string where a number belongs
    s.SetInt(PS::kClassicScoreSum, INT_MAX - 5);
    s.SetInt(PS::kClassicLines, -40);
    s.SetString(PS::kRecentScores, "5,x,,-3,7,99999999999");
    // Two entries survive: the garbage, the 30th of February and the second entry for 2027-01-01
    // are dropped.
    s.SetString(PS::kDailyHistory,
                "2027-01-01 10 1 1 1;garbage;2027-02-30 5 1 1 1;2027-01-02 20 2 1 2;2027-01-01 99 9 9 9");
    // Only 3:2 and 7:5 count. A level that is not a number, a negative try count, level 0 and the
    // repeated level 3 are skipped. Level 7 therefore leads with 5 tries; had 3:9 replaced 3:2,
    // level 3 would come first.
    s.SetString(PS::kLevelTries, "3:2,a:1,4:-1,0:5,3:9,7:5");

    PS::RecordClassicGame(s, 50);
    PS::RecordClassicClear(s, 2, 4);
    const game::StatsSnapshot snap = PS::Snapshot(s, {2027, 1, 2}, 12, 30);
    EXPECT_EQ(snap.classicGames, 1);
    EXPECT_EQ(snap.classicBest, 50);
    EXPECT_EQ(snap.classicAverage, INT_MAX);  // the sum stopped at the limit
    EXPECT_EQ(snap.classicLines, 2);
    EXPECT_EQ(snap.classicBestCombo, 4);
    EXPECT_EQ(snap.recentScores, (std::vector<int>{5, 7, 50}));
    ASSERT_EQ(PS::DailyHistory(s).size(), 2u);
    EXPECT_EQ(PS::DailyHistory(s)[0].score, 10);  // the first entry of a day counts
    ASSERT_EQ(snap.hardestLevels.size(), 2u);
    EXPECT_EQ(snap.hardestLevels[0].level, 7);
    EXPECT_EQ(snap.hardestLevels[1].level, 3);
    EXPECT_EQ(snap.challengeHighest, 12);

    s.SetInt(PS::kChallengeWins, INT_MAX);
    PS::RecordChallengeGame(s, 3, true);
    EXPECT_EQ(PS::Count(s, PS::kChallengeWins), INT_MAX);
}

// After scores 1 to 35 the oldest five have dropped out, which leaves 6 to 35 with the newest
// last.
TEST(PlayerStatsStore, AMissingRecordReadsAsZeroAndTheChartKeepsThirty) {
    eng::Storage s = MemoryStore();
    const game::StatsSnapshot empty = PS::Snapshot(s, {2027, 1, 1}, 1, 0);
    EXPECT_EQ(empty.classicGames + empty.dailyDays + empty.dailyStreak + empty.challengeWins, 0);
    EXPECT_TRUE(empty.recentScores.empty());
    for (int i = 1; i <= 35; ++i) PS::RecordClassicGame(s, i);
    const std::vector<int> recent = PS::Snapshot(s, {2027, 1, 1}, 1, 0).recentScores;
    ASSERT_EQ(recent.size(), 30u);
    EXPECT_EQ(recent.front(), 6);
    EXPECT_EQ(recent.back(), 35);
}

TEST(DailyGameStore, AStoredGameComesBackAndABrokenOneIsDropped) {
    eng::Storage s = MemoryStore();
    // The running daily game is held outside the storage and outlives a test, so it is reset at
    // both ends.
    game::DailyPlay::Reset();
    game::DailyPlay::Begin(&s, {2027, 1, 3});
    game::DailyPlay::Game().CurrentScore = 42;
    game::DailyPlay::Game().board[23] = 1;
    game::DailyPlay::Game().deals = 4;
    game::DailyPlay::Store(&s);
    // Beginning the same day again must bring back the stored game, not a blank one.
    game::DailyPlay::Begin(&s, {2027, 1, 3});
    EXPECT_EQ(game::DailyPlay::Game().CurrentScore, 42);
    EXPECT_EQ(game::DailyPlay::Game().board[23], 1);
    EXPECT_EQ(game::DailyPlay::Game().deals, 4);
    // Another day starts afresh; so does a stored game that cannot be read.
    game::DailyPlay::Begin(&s, {2027, 1, 4});
    EXPECT_EQ(game::DailyPlay::Game().CurrentScore, 0);
    // Cut-off JSON, a list instead of an object, a board with two cells, and a date that does not
    // parse. Each is written straight under the storage key, past Store.
    for (const char* bad : {"{", "[]", R"({"date":"2027-01-03","board":[1,2]})", R"({"date":"soon"})"}) {
        s.SetString(game::DailyPlay::kStorageKey, bad);
        EXPECT_FALSE(game::DailyPlay::Load(s).has_value()) << bad;
    }
    game::DailyPlay::Reset();
}

}  // namespace
