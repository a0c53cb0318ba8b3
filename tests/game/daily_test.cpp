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
    const Case cases[] = {{2027, 1, 3, 2893999838u},
                          {2027, 1, 4, 3864951694u},
                          {1970, 1, 1, 3375843215u},
                          {1969, 12, 31, 3618699915u},
                          {2024, 2, 29, 2845057689u}};
    for (const auto& c : cases)
        EXPECT_EQ(game::DailySeed(c.y, c.m, c.d), c.seed) << c.y << "-" << c.m << "-" << c.d;
    EXPECT_EQ(game::DailySeedOfIsoDate("2027-01-03"), 2893999838u);
}

TEST(DailyDate, NeighbouringDaysOfAYearAllDiffer) {
    std::set<uint32_t> seeds;
    for (int64_t n = game::DayNumber(2027, 1, 1); n < game::DayNumber(2028, 1, 1); ++n) {
        const DailyDate d = game::DateOfDayNumber(n);
        ASSERT_EQ(game::DayNumber(d.year, d.month, d.day), n);
        seeds.insert(game::DailySeed(d));
    }
    EXPECT_EQ(seeds.size(), 365u);
}

TEST(DailyDate, DayNumbersAndWeekdaysMatchTheCalendar) {
    EXPECT_EQ(game::DayNumber(1970, 1, 1), 0);
    EXPECT_EQ(game::DayNumber(2000, 3, 1), 11017);
    EXPECT_EQ(game::DayNumber(1969, 12, 31), -1);
    EXPECT_EQ((game::DateOfDayNumber(-1) == DailyDate{1969, 12, 31}), true);
    EXPECT_EQ(game::Weekday(2027, 1, 3), 6);   // a Sunday
    EXPECT_EQ(game::Weekday(2024, 2, 29), 3);  // a Thursday
    EXPECT_EQ(game::DaysInMonth(2024, 2), 29);
    EXPECT_EQ(game::DaysInMonth(1900, 2), 28);
    EXPECT_EQ(game::DaysInMonth(2000, 2), 29);
    EXPECT_EQ(game::DaysInMonth(2027, 13), 0);
}

TEST(DailyDate, IsoDatesParseStrictly) {
    ASSERT_TRUE(game::ParseIsoDate("2024-02-29").has_value());
    EXPECT_EQ(game::FormatIsoDate(*game::ParseIsoDate("2024-02-29")), "2024-02-29");
    EXPECT_EQ(game::FormatIsoDate({7, 3, 9}), "0007-03-09");
    for (const char* bad :
         {"", "2023-02-29", "2027-1-03", "2027-01-3", "2027/01/03", "2027-13-01", "2027-00-10", "2027-01-32",
          "0000-01-01", "2027-01-03 ", "+027-01-03", "２０２７-01-03"}) {
        EXPECT_FALSE(game::ParseIsoDate(bad).has_value()) << bad;
    }
    EXPECT_FALSE(game::DailySeedOfIsoDate("yesterday").has_value());
}

TEST(DailyDate, TodayIsARealDate) {
    const DailyDate t = game::TodayUtc();
    EXPECT_TRUE(game::IsValidDate(t.year, t.month, t.day));
    EXPECT_GE(t.year, 2024);
}

}  // namespace
