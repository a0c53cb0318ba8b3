// Bit masks of a board and of every shape at every anchor: the bot's fast form of the board's fit test and
// line clear.
#pragma once
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <vector>

#if !defined(__SIZEOF_INT128__)
#error "the bots' bitboard needs a compiler with 128-bit integers (GCC or Clang on a 64-bit target)"
#endif

namespace bot {

/// A whole board in one register pair: cell i is bit i. The search works on these; Mask is the same set
/// in the form the rest of the tools use.
__extension__ using Bits = unsigned __int128;

/// Set bits of a 64-bit word: the popcnt instruction when the build allows it (-mpopcnt), otherwise a
/// branch-free bit count rather than the library call std::popcount turns into.
constexpr int Popcount64(uint64_t v) {
#if defined(__POPCNT__)
    return std::popcount(v);
#else
    v = v - ((v >> 1) & 0x5555555555555555ull);
    v = (v & 0x3333333333333333ull) + ((v >> 2) & 0x3333333333333333ull);
    v = (v + (v >> 4)) & 0x0f0f0f0f0f0f0f0full;
    return static_cast<int>((v * 0x0101010101010101ull) >> 56);
#endif
}
constexpr int Popcount(Bits b) {
    return Popcount64(static_cast<uint64_t>(b)) + Popcount64(static_cast<uint64_t>(b >> 64));
}
/// The lowest set bit's index; 128 for none.
constexpr int LowestBit(Bits b) {
    const auto lo = static_cast<uint64_t>(b);
    if (lo) return std::countr_zero(lo);
    const auto hi = static_cast<uint64_t>(b >> 64);
    return hi ? 64 + std::countr_zero(hi) : 128;
}

/// A set of up to 128 board cells, one bit each: cell i is bit i of `lo` (i < 64) or bit i - 64 of `hi`.
struct Mask {
    uint64_t lo = 0, hi = 0;

    static constexpr Mask Of(Bits b) { return {static_cast<uint64_t>(b), static_cast<uint64_t>(b >> 64)}; }
    constexpr Bits bits() const { return (Bits{hi} << 64) | lo; }

    static constexpr Mask Bit(int i) {
        if (i < 0 || i >= 128) return {};
        return i < 64 ? Mask{uint64_t{1} << i, 0} : Mask{0, uint64_t{1} << (i - 64)};
    }
    constexpr bool Test(int i) const {
        if (i < 0 || i >= 128) return false;
        return ((i < 64 ? lo >> i : hi >> (i - 64)) & 1u) != 0;
    }
    constexpr void Set(int i) { *this = *this | Bit(i); }
    constexpr bool Any() const { return (lo | hi) != 0; }
    constexpr int Count() const { return Popcount64(lo) + Popcount64(hi); }
    /// The lowest cell in the set; 128 when it is empty.
    constexpr int Lowest() const {
        if (lo) return std::countr_zero(lo);
        if (hi) return 64 + std::countr_zero(hi);
        return 128;
    }
    /// The set without its lowest cell.
    constexpr Mask WithoutLowest() const {
        if (lo) return {lo & (lo - 1), hi};
        return {0, hi & (hi - 1)};
    }
    /// Every cell i moved to i + n (n may be negative); cells pushed past either end are lost.
    constexpr Mask Shifted(int n) const {
        if (n == 0) return *this;
        if (n >= 128 || n <= -128) return {};
        return n > 0 ? Of(bits() << n) : Of(bits() >> -n);
    }

    friend constexpr Mask operator&(Mask a, Mask b) { return {a.lo & b.lo, a.hi & b.hi}; }
    friend constexpr Mask operator|(Mask a, Mask b) { return {a.lo | b.lo, a.hi | b.hi}; }
    friend constexpr Mask operator^(Mask a, Mask b) { return {a.lo ^ b.lo, a.hi ^ b.hi}; }
    /// The cells of `a` that are not in `b`.
    friend constexpr Mask Minus(Mask a, Mask b) { return {a.lo & ~b.lo, a.hi & ~b.hi}; }
    friend constexpr bool operator==(Mask a, Mask b) = default;
};

/// A shape's squares in its 5x5 frame, [column][row], 1 for a square; [c][r] lies c - 2 columns right of
/// and r - 2 rows below the anchor (the catalogue's own layout, so its grids can be passed as they are).
using Frame = std::array<std::array<int, 5>, 5>;

/// What one placement does on the bitboard.
struct Outcome {
    /// The board after the completed lines have cleared.
    Mask board;
    /// The cells of the completed lines (before clearing).
    Mask cleared;
    int rows = 0, columns = 0;
    int Lines() const { return rows + columns; }
};

/// The search's form of Outcome: the same answers as plain bits.
struct FastOutcome {
    Bits board = 0, cleared = 0;
    int lines = 0;
};

/// A width x height board (cell (x, y) is bit y * width + x; y counts rows from the top) and the masks of
/// every shape at every anchor. The fit rule is the board's own: a shape fits with its centre on an
/// anchor cell when every square lands on a board cell that is free. Anything not free (blocks, holes,
/// blocked tiles, items) goes in the `occupied` mask. Boards of more than 128 cells (or of no cells)
/// make an empty bitboard: Valid() is false, nothing fits anywhere.
class Bitboard {
  public:
    static constexpr int kMaxCells = 128;

    Bitboard() = default;
    Bitboard(int width, int height, const std::vector<Frame>& shapes) {
        if (width < 1 || height < 1 || width * height > kMaxCells) return;
        w_ = width;
        h_ = height;
        const Bits rowBits = (Bits{1} << w_) - 1;
        Bits column = 0;
        for (int y = 0; y < h_; ++y) column |= Bits{1} << (y * w_);
        for (int y = 0; y < h_; ++y) rows_[static_cast<size_t>(y)] = rowBits << (y * w_);
        for (int x = 0; x < w_; ++x) cols_[static_cast<size_t>(x)] = column << x;
        all_ = w_ * h_ == 128 ? ~Bits{0} : (Bits{1} << (w_ * h_)) - 1;
        for (int c = 0; c < w_ * h_; ++c) {
            x_[static_cast<size_t>(c)] = static_cast<uint8_t>(c % w_);
            y_[static_cast<size_t>(c)] = static_cast<uint8_t>(c / w_);
        }
        shapes_.reserve(shapes.size());
        for (const Frame& f : shapes) shapes_.push_back(Build(f));
    }

    bool Valid() const { return w_ > 0; }
    int Width() const { return w_; }
    int Height() const { return h_; }
    int Cells() const { return w_ * h_; }
    int ShapeCount() const { return static_cast<int>(shapes_.size()); }
    int Index(int x, int y) const { return y * w_ + x; }
    int XOf(int cell) const { return cell % w_; }
    int YOf(int cell) const { return cell / w_; }

    Mask All() const { return Mask::Of(all_); }
    Bits AllBits() const { return all_; }
    Mask Row(int y) const { return y >= 0 && y < h_ ? Mask::Of(rows_[static_cast<size_t>(y)]) : Mask{}; }
    Mask Column(int x) const { return x >= 0 && x < w_ ? Mask::Of(cols_[static_cast<size_t>(x)]) : Mask{}; }
    /// Squares of the shape (0 for an unknown id).
    int Squares(int shape) const { return Known(shape) ? shapes_[static_cast<size_t>(shape)].squares : 0; }

    /// Anchors at which every square of the shape lies on the board.
    Mask OnBoard(int shape) const {
        return Known(shape) ? Mask::Of(shapes_[static_cast<size_t>(shape)].onBoard) : Mask{};
    }
    /// The cells the shape covers with its centre on `anchor`; empty when a square would leave the board.
    Mask Footprint(int shape, int anchor) const {
        if (!Known(shape) || anchor < 0 || anchor >= Cells()) return {};
        return Mask::Of(shapes_[static_cast<size_t>(shape)].footprint[static_cast<size_t>(anchor)]);
    }

    /// The fit test at one anchor, by the anchor's own mask.
    bool Fits(Mask occupied, int shape, int anchor) const {
        return OnBoard(shape).Test(anchor) && !(Footprint(shape, anchor) & occupied).Any();
    }

    /// Every anchor where the shape fits, all at once: the free cells shifted under each square, ANDed.
    /// Rows wrap in the bit order, which is why the result is cut to the anchors that keep the shape on
    /// board.
    Mask FitAnchors(Mask occupied, int shape) const {
        return Known(shape) ? Mask::Of(FitBits(occupied.bits(), shape)) : Mask{};
    }

    /// Places the shape (the caller has checked that it fits) and clears what the board's line test would:
    /// the full rows and columns through the placed squares.
    Outcome Place(Mask occupied, int shape, int anchor) const {
        Outcome o;
        if (!Known(shape) || anchor < 0 || anchor >= Cells()) {
            o.board = occupied;
            return o;
        }
        const Bits filled = occupied.bits() | Placed(shape, anchor);
        Bits cleared = 0;
        o.rows = FullRows(shape, anchor, filled, cleared);
        o.columns = FullColumns(shape, anchor, filled, cleared);
        o.cleared = Mask::Of(cleared);
        o.board = Mask::Of(filled & ~cleared);
        return o;
    }

    // The search's calls: no bounds checks (the shape id must be known and the anchor on the board),
    // plain bits in and out.

    /// FitAnchors on bits: one right shift and AND per square, all shifts by fixed non-negative amounts
    /// from the shape's lowest square, then one shift back onto the anchors.
    Bits FitBits(Bits occupied, int shape) const {
        const ShapeMasks& s = shapes_[static_cast<size_t>(shape)];
        const Bits free = all_ & ~occupied;
        Bits fit = free;
        for (int i = 1; i < s.count; ++i) fit &= free >> s.shift[static_cast<size_t>(i)];
        fit = s.lowest >= 0 ? fit >> s.lowest : fit << -s.lowest;
        return fit & s.onBoard;
    }
    /// The shape's cells at the anchor.
    Bits Placed(int shape, int anchor) const {
        return shapes_[static_cast<size_t>(shape)].footprint[static_cast<size_t>(anchor)];
    }
    /// Place on bits: only the rows and columns the shape touches are tested.
    FastOutcome PlaceBits(Bits occupied, int shape, int anchor) const {
        FastOutcome o;
        const Bits filled = occupied | Placed(shape, anchor);
        o.lines = FullRows(shape, anchor, filled, o.cleared) + FullColumns(shape, anchor, filled, o.cleared);
        o.board = filled & ~o.cleared;
        return o;
    }

    /// The mask of a flat board: cell i set when `cells[i]` is not 0 (i = y * width + x).
    template <class T>
    Bits FromCells(const T* cells) const {
        Bits b = 0;
        for (int i = 0; i < Cells(); ++i) b |= Bits{cells[i] != 0} << i;
        return b;
    }

  private:
    struct ShapeMasks {
        Bits onBoard = 0;
        std::array<Bits, kMaxCells> footprint{};  ///< one per anchor cell
        std::array<int16_t, 25> shift{};          ///< bit offset of each square from the lowest square
        int16_t lowest = 0;                       ///< bit offset of the lowest square from the anchor
        int count = 0;
        std::array<int8_t, 5> dy{}, dx{};  ///< the rows and columns the shape has squares in, from the anchor
        int rowCount = 0, columnCount = 0;
        int squares = 0;
    };

    bool Known(int shape) const { return shape >= 0 && shape < static_cast<int>(shapes_.size()); }

    int FullRows(int shape, int anchor, Bits filled, Bits& cleared) const {
        const ShapeMasks& s = shapes_[static_cast<size_t>(shape)];
        const int y = y_[static_cast<size_t>(anchor)];
        int n = 0;
        for (int i = 0; i < s.rowCount; ++i) {
            const Bits row = rows_[static_cast<size_t>(y + s.dy[static_cast<size_t>(i)])];
            const bool full = (filled & row) == row;
            cleared |= row & (Bits{0} - Bits{full});
            n += full;
        }
        return n;
    }
    int FullColumns(int shape, int anchor, Bits filled, Bits& cleared) const {
        const ShapeMasks& s = shapes_[static_cast<size_t>(shape)];
        const int x = x_[static_cast<size_t>(anchor)];
        int n = 0;
        for (int i = 0; i < s.columnCount; ++i) {
            const Bits column = cols_[static_cast<size_t>(x + s.dx[static_cast<size_t>(i)])];
            const bool full = (filled & column) == column;
            cleared |= column & (Bits{0} - Bits{full});
            n += full;
        }
        return n;
    }

    ShapeMasks Build(const Frame& f) const {
        ShapeMasks s;
        bool rowUsed[5] = {}, columnUsed[5] = {};
        std::vector<int> offsets;
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 5; ++c)
                if (f[static_cast<size_t>(c)][static_cast<size_t>(r)] == 1) {
                    offsets.push_back((r - 2) * w_ + (c - 2));
                    rowUsed[r] = columnUsed[c] = true;
                    ++s.squares;
                }
        for (int i = 0; i < 5; ++i) {
            if (rowUsed[i]) s.dy[static_cast<size_t>(s.rowCount++)] = static_cast<int8_t>(i - 2);
            if (columnUsed[i]) s.dx[static_cast<size_t>(s.columnCount++)] = static_cast<int8_t>(i - 2);
        }
        // Row by row is bit order only on boards at least five wide; sorted, the first is the lowest.
        std::sort(offsets.begin(), offsets.end());
        s.count = static_cast<int>(offsets.size());
        // Squares 128 or more bits apart never fit on a board of at most 128 cells (a tall shape on a
        // one-row board): no shift that long is ever made.
        if (!offsets.empty() && (offsets.back() - offsets.front() >= kMaxCells ||
                                 offsets.front() <= -kMaxCells || offsets.front() >= kMaxCells))
            s.count = 0;
        if (s.count > 0) {
            s.lowest = static_cast<int16_t>(offsets.front());
            for (size_t i = 0; i < offsets.size(); ++i)
                s.shift[i] = static_cast<int16_t>(offsets[i] - offsets.front());
        }
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                Bits m = 0;
                bool on = s.count > 0;
                for (int c = 0; c < 5 && on; ++c)
                    for (int r = 0; r < 5; ++r) {
                        if (f[static_cast<size_t>(c)][static_cast<size_t>(r)] != 1) continue;
                        const int tx = x + c - 2, ty = y + r - 2;
                        if (tx < 0 || ty < 0 || tx >= w_ || ty >= h_) {
                            on = false;
                            break;
                        }
                        m |= Bits{1} << Index(tx, ty);
                    }
                if (!on) continue;
                s.onBoard |= Bits{1} << Index(x, y);
                s.footprint[static_cast<size_t>(Index(x, y))] = m;
            }
        return s;
    }

    int w_ = 0, h_ = 0;
    Bits all_ = 0;
    std::array<Bits, kMaxCells> rows_{}, cols_{};
    std::array<uint8_t, kMaxCells> x_{}, y_{};
    std::vector<ShapeMasks> shapes_;
};

}  // namespace bot
