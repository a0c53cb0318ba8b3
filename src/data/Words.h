// Short words for the game's moments (popup headings, hints, lesson lines) in the eight languages.
#pragma once
#include <string>
#include <vector>

#include "data/Lang.h"

namespace game {

/// Every key of the words table, in a stable order (for checks that walk them all).
const std::vector<std::string>& WordKeys();

/// The word `key` in `lang`; English when that language has none, empty for an unknown key.
std::string Word(Lang lang, const std::string& key);

/// The text of a catalogue key as the shipped strings file (assets/strings/strings.json) has it, so
/// screens built before the language component wakes show the same words it will write; the
/// built-in text when the file lacks it.
std::string ShippedText(Lang lang, const std::string& key);

/// A words-table line that holds a number: `key` with COUNT replaced by `count`, or `key`"One" for a
/// count of 1 where the table has that wording.
std::string CountWord(Lang lang, const std::string& key, int count);

/// Seconds as the clock shows them: "4:00", "0:09"; negative counts as 0.
std::string ClockText(int seconds);

}  // namespace game
