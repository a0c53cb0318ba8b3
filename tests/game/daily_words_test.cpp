// The daily and statistics words: every language has each of them, with its number slot, in glyphs the
// game's fonts can draw.
#include <gtest/gtest.h>

#include <string>

#include "data/DailyWords.h"
#include "platform/sdl/FontSet.h"

namespace {

using game::kAllLangs;
using game::Lang;

// English is the reference: where its word has the {0} slot, every other language must have it
// too, and where it has none, no other may. The key list drives the loop, so a word added there is
// checked in all languages.
TEST(DailyWords, EveryLanguageHasEveryWordWithItsNumberAndTheFontsDrawIt) {
    plat::FontSet fonts;
    for (const std::string& key : game::DailyWordKeys()) {
        const bool slot = game::DailyWord(Lang::Eng, key).find("{0}") != std::string::npos;
        for (const Lang lang : kAllLangs) {
            const std::string word = game::DailyWord(lang, key);
            EXPECT_FALSE(word.empty()) << game::LangTag(lang) << " " << key;
            EXPECT_EQ(word.find("{0}") != std::string::npos, slot) << game::LangTag(lang) << " " << key;
            // Drawn with 12 filled in, so the digits are checked along with the letters.
            EXPECT_TRUE(fonts.CanRender(game::DailyWord(lang, key, 12)))
                << "missing glyph in " << game::LangTag(lang) << " " << key;
        }
    }
    for (const Lang lang : kAllLangs) {
        // Day 28 exists in every month and has two digits.
        for (int m = 1; m <= 12; ++m) {
            EXPECT_TRUE(fonts.CanRender(game::ShortDate(lang, m, 28))) << game::LangTag(lang) << " " << m;
            EXPECT_FALSE(game::MonthName(lang, m).empty());
        }
        for (int d = 0; d < 7; ++d) EXPECT_TRUE(fonts.CanRender(game::WeekdayShort(lang, d)));
    }
    EXPECT_EQ(game::DailyWord(Lang::German, "StreakDays", 3), "3 Tage in Folge");
    EXPECT_EQ(game::LongDate(Lang::Jp, 2027, 1, 3), "2027年1月3日");
    EXPECT_EQ(game::LongDate(Lang::German, 2027, 1, 3), "3. Januar 2027");
    // An unknown key or month gives empty text, which is why the loops above also test for
    // emptiness.
    EXPECT_EQ(game::DailyWord(Lang::Eng, "NoSuchWord"), "");
    EXPECT_EQ(game::MonthName(Lang::Eng, 13), "");
}

}  // namespace
