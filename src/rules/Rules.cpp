// The score table and a whole drop over a plain cell state.
#include "rules/Rules.h"

#include <algorithm>
#include <array>

namespace game::rules {
namespace {
/// Bonus by the number of lines one drop completes (index = lines).
constexpr std::array<int, 7> kLineBonus{0, 10, 30, 60, 100, 150, 250};
}  // namespace

bool LineBonusCue(int lines) {
    return lines >= 1 && lines < static_cast<int>(kLineBonus.size());
}

int LineBonus(int lines) {
    return LineBonusCue(lines) ? kLineBonus[static_cast<size_t>(lines)] : 0;
}

int DropScore(int placedSquares, int lines) {
    return placedSquares + LineBonus(lines);
}

DropResult Drop(CellState& s, const BlockGrid& shape, int ax, int ay) {
    DropResult r;
    if (!Fits(s, shape, ax, ay)) return r;
    r.placed = true;
    std::vector<int> rows, columns;
    for (int c = 0; c < 5; ++c)
        for (int q = 0; q < 5; ++q) {
            if (shape[static_cast<size_t>(c)][static_cast<size_t>(q)] != 1) continue;
            const size_t i = static_cast<size_t>(s.Index(ax + c - 2, ay + q - 2));
            s.free[i] = 0;
            s.filled[i] = 1;
            ++r.squares;
        }
    // Only the lines through a placed square count; a line already full before stays.
    for (int c = 0; c < 5; ++c)
        for (int q = 0; q < 5; ++q) {
            if (shape[static_cast<size_t>(c)][static_cast<size_t>(q)] != 1) continue;
            const int x = ax + c - 2, y = ay + q - 2;
            const LinesThrough l = LinesAt(s, x, y);
            if (l.row && std::find(rows.begin(), rows.end(), y) == rows.end()) rows.push_back(y);
            if (l.column && std::find(columns.begin(), columns.end(), x) == columns.end())
                columns.push_back(x);
        }
    for (int y : rows)
        for (int x = 0; x < s.width; ++x) {
            s.free[static_cast<size_t>(s.Index(x, y))] = 1;
            s.filled[static_cast<size_t>(s.Index(x, y))] = 0;
        }
    for (int x : columns)
        for (int y = 0; y < s.height; ++y) {
            s.free[static_cast<size_t>(s.Index(x, y))] = 1;
            s.filled[static_cast<size_t>(s.Index(x, y))] = 0;
        }
    r.rows = static_cast<int>(rows.size());
    r.columns = static_cast<int>(columns.size());
    return r;
}

}  // namespace game::rules
