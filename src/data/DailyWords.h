// Words of the daily game, the calendar, the statistics and the shared result, in the eight languages.
#pragma once
#include <string>
#include <vector>

#include "data/Lang.h"

namespace game {

/// Every key of the table, in a stable order (for checks that walk them all).
const std::vector<std::string>& DailyWordKeys();
/// The word `key` in `lang` ({0} marks where a number goes); English when that language has none,
/// empty for an unknown key.
std::string DailyWord(Lang lang, const std::string& key);
/// The word with {0} replaced by `value`.
std::string DailyWord(Lang lang, const std::string& key, long value);
/// The month's name (1..12).
std::string MonthName(Lang lang, int month);
/// The short weekday heading, 0 = Monday ... 6 = Sunday.
std::string WeekdayShort(Lang lang, int weekday);
/// A day and month as the language writes it ("Jan 3", "3. Jan.", "1月3日" ...).
std::string ShortDate(Lang lang, int month, int day);
/// The same with the year, in the language's order ("January 3 2027", "2027年1月3日" ...).
std::string LongDate(Lang lang, int year, int month, int day);

}  // namespace game
