// The rules of a drop, once: the fit test, the line test and the score award, as plain functions over a
// plain cell state. The board (Grid, GameplayControl), the bots and the tests all ask these.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/BlockDataStruct.h"

namespace game::rules {

/// A board as the rules see it: W x H cells, each free or not (the fit test) and filled or not (the line
/// test). The two differ: a hole is filled but not free, a brick is neither.
struct CellState {
    int width = 0, height = 0;
    /// Cell (x, y) is entry y * width + x; y counts rows from the top.
    std::vector<uint8_t> free, filled;

    CellState() = default;
    CellState(int w, int h)
        : width(w),
          height(h),
          free(static_cast<std::size_t>(w * h), 1),
          filled(static_cast<std::size_t>(w * h), 0) {}
    bool OnBoard(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    int Index(int x, int y) const { return y * width + x; }
    bool Free(int x, int y) const { return OnBoard(x, y) && free[static_cast<std::size_t>(Index(x, y))]; }
    bool Filled(int x, int y) const { return OnBoard(x, y) && filled[static_cast<std::size_t>(Index(x, y))]; }
};

/// A shape fits with its centre square on the anchor (ax, ay) when every square lands on a free board cell.
/// Square [c][r] of the 5x5 frame lies c - 2 columns right of and r - 2 rows below the anchor.
template <class IsFree>
bool Fits(const BlockGrid& shape, int ax, int ay, IsFree&& isFree) {
    for (int c = 0; c < 5; ++c)
        for (int r = 0; r < 5; ++r)
            if (shape[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)] == 1 &&
                !isFree(ax + c - 2, ay + r - 2))
                return false;
    return true;
}
inline bool Fits(const CellState& s, const BlockGrid& shape, int ax, int ay) {
    return Fits(shape, ax, ay, [&s](int x, int y) { return s.Free(x, y); });
}

/// Which lines through (x, y) are complete: every cell of the row, or of the column, filled.
struct LinesThrough {
    bool row = false, column = false;
    int Count() const { return (row ? 1 : 0) + (column ? 1 : 0); }
    bool Any() const { return row || column; }
};
template <class IsFilled>
LinesThrough LinesAt(int width, int height, int x, int y, IsFilled&& isFilled) {
    LinesThrough l{width > 0, height > 0};
    for (int i = 0; i < width && l.row; ++i) l.row = isFilled(i, y);
    for (int j = 0; j < height && l.column; ++j) l.column = isFilled(x, j);
    return l;
}
inline LinesThrough LinesAt(const CellState& s, int x, int y) {
    return LinesAt(s.width, s.height, x, y, [&s](int i, int j) { return s.Filled(i, j); });
}

/// The bonus of one drop by the number of lines it completes; seven and more earn nothing extra.
int LineBonus(int lines);
/// Whether a drop completing this many lines plays the clearing cue (the same range that earns a bonus).
bool LineBonusCue(int lines);
/// What a drop scores: one point per square placed plus the line bonus.
int DropScore(int placedSquares, int lines);

/// A whole drop on a plain state: the squares placed and filled, the completed rows and columns cleared
/// (free and empty again). Returns the lines completed; the state is left alone when the shape does not fit.
struct DropResult {
    bool placed = false;
    int rows = 0, columns = 0, squares = 0;
    int Lines() const { return rows + columns; }
    int Score() const { return DropScore(squares, Lines()); }
};
DropResult Drop(CellState& s, const BlockGrid& shape, int ax, int ay);

}  // namespace game::rules
