// The bot's first bitboard, kept as it was so the benchmark can measure the current one against it in
// the same run: a shift per square with a branch per shift, and every row and column tested on a drop.
#pragma once
#include <array>
#include <bit>
#include <cstdint>
#include <vector>

namespace bot::baseline {

/// A set of up to 128 board cells, one bit each: cell i is bit i of `lo` (i < 64) or bit i - 64 of `hi`.
struct Mask {
    uint64_t lo = 0, hi = 0;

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
    constexpr int Count() const { return std::popcount(lo) + std::popcount(hi); }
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
        if (n >= 64) return {0, lo << (n - 64)};
        if (n > 0) return {lo << n, (hi << n) | (lo >> (64 - n))};
        const int m = -n;
        if (m >= 64) return {hi >> (m - 64), 0};
        return {(lo >> m) | (hi << (64 - m)), hi >> m};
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
        rows_.resize(static_cast<size_t>(h_));
        cols_.resize(static_cast<size_t>(w_));
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                const Mask b = Mask::Bit(Index(x, y));
                all_ = all_ | b;
                rows_[static_cast<size_t>(y)] = rows_[static_cast<size_t>(y)] | b;
                cols_[static_cast<size_t>(x)] = cols_[static_cast<size_t>(x)] | b;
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

    Mask All() const { return all_; }
    Mask Row(int y) const { return y >= 0 && y < h_ ? rows_[static_cast<size_t>(y)] : Mask{}; }
    Mask Column(int x) const { return x >= 0 && x < w_ ? cols_[static_cast<size_t>(x)] : Mask{}; }
    /// Squares of the shape (0 for an unknown id).
    int Squares(int shape) const { return Known(shape) ? shapes_[static_cast<size_t>(shape)].squares : 0; }

    /// Anchors at which every square of the shape lies on the board.
    Mask OnBoard(int shape) const {
        return Known(shape) ? shapes_[static_cast<size_t>(shape)].onBoard : Mask{};
    }
    /// The cells the shape covers with its centre on `anchor`; empty when a square would leave the board.
    Mask Footprint(int shape, int anchor) const {
        if (!Known(shape) || anchor < 0 || anchor >= Cells()) return {};
        return shapes_[static_cast<size_t>(shape)].footprint[static_cast<size_t>(anchor)];
    }

    /// The fit test at one anchor, by the anchor's own mask.
    bool Fits(Mask occupied, int shape, int anchor) const {
        return OnBoard(shape).Test(anchor) && !(Footprint(shape, anchor) & occupied).Any();
    }

    /// Every anchor where the shape fits, all at once: the free cells shifted under each square, ANDed.
    /// Rows wrap in the bit order, which is why the result is cut to the anchors that keep the shape on
    /// board.
    Mask FitAnchors(Mask occupied, int shape) const {
        if (!Known(shape)) return {};
        const ShapeMasks& s = shapes_[static_cast<size_t>(shape)];
        const Mask free = Minus(all_, occupied);
        Mask fit = s.onBoard;
        for (const int off : s.offsets) fit = fit & free.Shifted(-off);
        return fit;
    }

    /// Places the shape (the caller has checked that it fits) and clears what the board's line test would:
    /// the full rows and columns through the placed squares.
    Outcome Place(Mask occupied, int shape, int anchor) const {
        Outcome o;
        const Mask placed = Footprint(shape, anchor);
        const Mask filled = occupied | placed;
        for (const Mask& row : rows_)
            if ((placed & row).Any() && (filled & row) == row) {
                o.cleared = o.cleared | row;
                ++o.rows;
            }
        for (const Mask& column : cols_)
            if ((placed & column).Any() && (filled & column) == column) {
                o.cleared = o.cleared | column;
                ++o.columns;
            }
        o.board = Minus(filled, o.cleared);
        return o;
    }

  private:
    struct ShapeMasks {
        Mask onBoard;
        std::vector<Mask> footprint;  ///< one per anchor cell
        std::vector<int> offsets;     ///< bit offset of each square from the anchor
        int squares = 0;
    };

    bool Known(int shape) const { return shape >= 0 && shape < static_cast<int>(shapes_.size()); }

    ShapeMasks Build(const Frame& f) const {
        ShapeMasks s;
        s.footprint.resize(static_cast<size_t>(Cells()));
        for (int c = 0; c < 5; ++c)
            for (int r = 0; r < 5; ++r)
                if (f[static_cast<size_t>(c)][static_cast<size_t>(r)] == 1) {
                    s.offsets.push_back((r - 2) * w_ + (c - 2));
                    ++s.squares;
                }
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                Mask m;
                bool on = true;
                for (int c = 0; c < 5 && on; ++c)
                    for (int r = 0; r < 5; ++r) {
                        if (f[static_cast<size_t>(c)][static_cast<size_t>(r)] != 1) continue;
                        const int tx = x + c - 2, ty = y + r - 2;
                        if (tx < 0 || ty < 0 || tx >= w_ || ty >= h_) {
                            on = false;
                            break;
                        }
                        m.Set(Index(tx, ty));
                    }
                if (!on) continue;
                s.onBoard.Set(Index(x, y));
                s.footprint[static_cast<size_t>(Index(x, y))] = m;
            }
        return s;
    }

    int w_ = 0, h_ = 0;
    Mask all_;
    std::vector<Mask> rows_, cols_;
    std::vector<ShapeMasks> shapes_;
};

}  // namespace bot::baseline
