// The daily result as a short text for any chat: the day, score, lines, streak and the final board as
// rows of coloured squares.
#pragma once
#include <array>
#include <string>

#include "data/Lang.h"
#include "data/PlayerStats.h"

namespace game {

/// The board is the colour of each cell x * 10 + y (-1 free); rows are written top to bottom.
std::string DailyResultText(Lang lang, const DailyResult& result, const std::array<int, 100>& board,
                            const std::string& link);

}  // namespace game
