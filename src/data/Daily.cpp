// The daily game's calendar arithmetic: civil dates to day numbers and back, the day's seed.
#include "data/Daily.h"

#include <chrono>
#include <cstdio>

namespace game {

// Converts between calendar dates, day numbers and ISO text, and derives a day's seed. DayNumber
// and DateOfDayNumber are inverses that share one scheme: years begin in March and are grouped
// into 400-year eras of 146097 days. Weekday and DailySeed build on the day number, and TodayUtc
// turns the clock into one. Only the parsing path checks dates, through IsValidDate, so other
// callers must pass real ones.
bool IsValidDate(int year, int month, int day) {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= DaysInMonth(year, month);
}

int DaysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    // Century years are leap only when divisible by 400: 2000 has a 29 February, 1900 has not.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

// Howard Hinnant's days-from-civil: years counted from March so the leap day ends the year.
int64_t DayNumber(int year, int month, int day) {
    const int64_t y = static_cast<int64_t>(year) - (month <= 2 ? 1 : 0);
    // Division truncates toward zero, so negative years are shifted by 399 to round down; year -1
    // falls in era -1, which keeps yoe within 0..399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t mp = (month + 9) % 12;
    // Days before month mp, with March as 0: April gives 155 / 5 = 31, May 308 / 5 = 61.
    const int64_t doy = (153 * mp + 2) / 5 + day - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01, y is 1969, era 4, yoe 369, doy 306 and doe 135080, so 584388 + 135080 -
    // 719468 = 0.
    return era * 146097 + doe - 719468;
}

DailyDate DateOfDayNumber(int64_t dayNumber) {
    const int64_t z = dayNumber + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Takes the leap days out before dividing by 365. The last term matters on an era's final day:
    // doe 146096 gives 145999 / 365 = 399, where 146000 would give year 400.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const int64_t m = mp < 10 ? mp + 3 : mp - 9;
    const int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
    return {static_cast<int>(y), static_cast<int>(m), static_cast<int>(d)};
}

int Weekday(int year, int month, int day) {
    // 1970-01-01 was a Thursday (3 counting from Monday = 0).
    const int64_t w = (DayNumber(year, month, day) + 3) % 7;
    // The remainder is negative for early dates: day -4 gives -1, which becomes 6, a Sunday.
    return static_cast<int>(w < 0 ? w + 7 : w);
}

uint32_t DailySeed(int year, int month, int day) {
    // Unsigned, so that days before 1970 and the multiplications below wrap modulo 2^64 instead of
    // overflowing a signed type.
    const auto n = static_cast<uint64_t>(DayNumber(year, month, day));
    uint64_t x = 0x426C6F636B776973ULL + n * 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    x = x ^ (x >> 31);
    return static_cast<uint32_t>(x >> 32);
}

std::optional<DailyDate> ParseIsoDate(std::string_view text) {
    // The length test comes first because the fixed positions read after it need all ten
    // characters.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    auto digits = [&](size_t from, size_t count, int& out) {
        out = 0;
        for (size_t i = from; i < from + count; ++i) {
            if (text[i] < '0' || text[i] > '9') return false;
            out = out * 10 + (text[i] - '0');
        }
        return true;
    };
    DailyDate d;
    if (!digits(0, 4, d.year) || !digits(5, 2, d.month) || !digits(8, 2, d.day)) return std::nullopt;
    if (!IsValidDate(d.year, d.month, d.day)) return std::nullopt;
    return d;
}

std::string FormatIsoDate(const DailyDate& d) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
    return buf;
}

std::optional<uint32_t> DailySeedOfIsoDate(std::string_view text) {
    const auto d = ParseIsoDate(text);
    if (!d) return std::nullopt;
    return DailySeed(*d);
}

DailyDate TodayUtc() {
    // Whole seconds since 1970 (the system clock's epoch is UTC), floored to days also before 1970.
    const int64_t secs =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    // Plain division would put second -1 on day 0; this gives -(86400 / 86400) = -1.
    const int64_t days = secs >= 0 ? secs / 86400 : -((-secs + 86399) / 86400);
    return DateOfDayNumber(days);
}

}  // namespace game
