// The daily game's calendar arithmetic: the seed of a UTC day, ISO dates and today's date.
//
// The seed is a plain function of the date so that every player, and any server that checks a
// daily result, deals the same pieces on the same day without asking anyone:
//
//   day  = days from 1970-01-01 to the date (proleptic Gregorian; negative before 1970)
//   x    = 0x426C6F636B776973 + day * 0x9E3779B97F4A7C15      (mod 2^64, day as two's complement)
//   x    = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9               (mod 2^64)
//   x    = (x ^ (x >> 27)) * 0x94D049BB133111EB               (mod 2^64)
//   x    =  x ^ (x >> 31)
//   seed = x >> 32                                            (the high 32 bits)
//
// That is one step of splitmix64 from a fixed start. Examples: 2027-01-03 -> 2893999838,
// 1970-01-01 -> 3375843215, 1969-12-31 -> 3618699915 (pinned in tests/game/daily_test.cpp, so a
// change to this function cannot go unnoticed). The game seeds its generator with this number.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

struct DailyDate {
    int year = 1970;
    int month = 1;  ///< 1..12
    int day = 1;    ///< 1..days in the month
    friend bool operator==(const DailyDate&, const DailyDate&) = default;
};

/// True for a real calendar date in years 1..9999.
bool IsValidDate(int year, int month, int day);
/// Days in the month (28..31); 0 for a month outside 1..12.
int DaysInMonth(int year, int month);
/// Days from 1970-01-01 to the date (negative before it). The date is not checked.
int64_t DayNumber(int year, int month, int day);
/// The date of a day number (the inverse of DayNumber).
DailyDate DateOfDayNumber(int64_t dayNumber);
/// 0 = Monday ... 6 = Sunday.
int Weekday(int year, int month, int day);

/// The seed of that day's daily game (see the top of this file). The date is not checked.
uint32_t DailySeed(int year, int month, int day);
inline uint32_t DailySeed(const DailyDate& d) {
    return DailySeed(d.year, d.month, d.day);
}

/// Reads exactly "YYYY-MM-DD" (four, two and two digits, a real date); nullopt otherwise.
std::optional<DailyDate> ParseIsoDate(std::string_view text);
/// "YYYY-MM-DD".
std::string FormatIsoDate(const DailyDate& d);
/// The seed of an ISO date; nullopt when the text is no date.
std::optional<uint32_t> DailySeedOfIsoDate(std::string_view text);

/// Today's date in UTC from the system clock.
DailyDate TodayUtc();

}  // namespace game
