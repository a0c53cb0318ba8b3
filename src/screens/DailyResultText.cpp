// The shared daily result text.
#include "screens/DailyResultText.h"

#include "data/DailyWords.h"

namespace game {

std::string DailyResultText(Lang lang, const DailyResult& r, const std::array<int, 100>& board,
                            const std::string& link) {
    // Squares every chat shows in colour; the block colours are red, orange, yellow, green, cyan,
    // blue and purple, and cyan and blue share the blue square.
    static const char* const kSquares[7] = {"🟥", "🟧", "🟨", "🟩", "🟦", "🟦", "🟪"};
    std::string text = DailyWord(lang, "ShareHeading") + " " + FormatIsoDate(r.date) + "\n";
    text += DailyWord(lang, "ShareScore", r.score) + " · " + DailyWord(lang, "ShareLines", r.lines) + " · " +
            DailyWord(lang, "ShareStreak", r.streak) + "\n";
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            const int c = board[static_cast<size_t>(x * 10 + y)];
            text += c >= 0 && c < 7 ? kSquares[c] : "⬛";
        }
        text += "\n";
    }
    if (!link.empty()) text += link;
    return text;
}

}  // namespace game
