// The bots' look-ahead: every order of the tray pieces at every anchor on the bitboard, each finished board
// scored for lines, what the cleared cells give the quests and the room left for the next tray.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "Bitboard.h"

namespace bot {

/// The board as the search sees it. Cells are bits of the bitboard the search is given.
struct SearchBoard {
    Bits occupied = 0;  ///< not free: no piece may go there
    Bits filled = 0;    ///< counted as filled by the line test (holes and blocks, items that fill)
    Bits sticky = 0;    ///< stays where it is when its line clears (ice, thick boxes, chains, machines)
    Bits valuable = 0;  ///< cells whose clearing the quests want
    Bits watched = 0;   ///< cells whose rows and columns are worth filling towards (quest items, hazards)
    std::array<int16_t, Bitboard::kMaxCells> value{};  ///< what clearing the cell is worth, once
};

/// How the search weighs a finished board.
struct SearchWeights {
    int line = 1000;        ///< per line cleared
    int multi = 400;        ///< per extra line cleared by the same drop
    int quest = 10;         ///< times the value of every cleared cell
    int toward = 3;         ///< per filled cell in a row or column through a watched cell, squared / 8
    int unplaced = 200000;  ///< per tray piece left that fits nowhere
};

/// One drop: tray slot, shape and anchor cell.
struct SearchMove {
    int slot = -1, shape = -1, anchor = -1;
};

struct SearchResult {
    SearchMove first;  ///< the drop to make now; slot -1 when nothing fits
    long score = 0;
    int64_t leaves = 0;
};

/// The search proper. `probes` is a bitboard of three shapes on the same board: a 3x3 square, a five-long
/// row and a five-long column (room is measured with them).
class TraySearch {
  public:
    TraySearch(const Bitboard& bb, const Bitboard& probes, const SearchWeights& w)
        : bb_(bb), probes_(probes), w_(w) {
        for (int y = 0; y < bb.Height(); ++y)
            for (int x = 0; x < bb.Width(); ++x) {
                if (x > 0) notFirst_ |= Bits{1} << bb.Index(x, y);
                if (x < bb.Width() - 1) notLast_ |= Bits{1} << bb.Index(x, y);
            }
    }

    /// The best first drop of the tray `shapes` (slot s holds shapes[s], -1 for an empty slot), every
    /// order tried. `rootFits[s]` are the anchors where slot s may go now (the game's own answer); deeper
    /// drops use the bitboard's fit test on the board the earlier drops left.
    SearchResult Best(const SearchBoard& start, const std::array<int, 3>& shapes,
                      const std::array<Bits, 3>& rootFits) {
        result_ = {};
        bestScore_ = 0;
        haveBest_ = false;
        shapes_ = shapes;
        int pieces = 0;
        for (const int s : shapes) pieces += s >= 0;
        pieces_ = pieces;
        rootFits_ = rootFits;
        Node n{start, 0, 0, 0};
        Walk(n, 0, 0u, SearchMove{});
        result_.score = bestScore_;
        return result_;
    }

    /// Room left on a board for the pieces to come: free cells, places a 3x3 square fits (x3), places a
    /// five-long line fits, less five for every free cell with no free neighbour.
    int Room(Bits occupied) const {
        const Bits all = bb_.AllBits();
        const Bits free = all & ~occupied;
        const int w = bb_.Width();
        const Bits leftFree = (free << 1) & notFirst_;
        const Bits rightFree = (free >> 1) & notLast_;
        const Bits aboveFree = (free << w) & all;
        const Bits belowFree = free >> w;
        const int lonely = Popcount(free & ~(leftFree | rightFree | aboveFree | belowFree));
        const int squares3 = Popcount(probes_.FitBits(occupied, 0));
        const int lines5 = Popcount(probes_.FitBits(occupied, 1)) + Popcount(probes_.FitBits(occupied, 2));
        return Popcount(free) + 3 * squares3 + lines5 - 5 * lonely;
    }

  private:
    struct Node {
        SearchBoard board;
        long gained;  ///< lines and quest value so far
        int placed;
        int lines;
    };

    const Bitboard& bb_;
    const Bitboard& probes_;
    SearchWeights w_;
    Bits notFirst_ = 0, notLast_ = 0;
    std::array<int, 3> shapes_{};
    std::array<Bits, 3> rootFits_{};
    int pieces_ = 0;
    SearchResult result_;
    long bestScore_ = 0;
    bool haveBest_ = false;

    /// Filled cells in the rows and columns through watched cells: how close the quest items are to a line.
    long Toward(const SearchBoard& b) const {
        if (!b.watched) return 0;
        long sum = 0;
        Bits rows = 0, cols = 0;
        for (Bits left = b.watched; left; left &= left - 1) {
            const int c = LowestBit(left);
            rows |= Bits{1} << bb_.YOf(c);
            cols |= Bits{1} << bb_.XOf(c);
        }
        const Bits rowMask = bb_.Row(0).bits(), colMask = bb_.Column(0).bits();
        for (; rows; rows &= rows - 1) {
            const int y = LowestBit(rows);
            const int n = Popcount(b.filled & (rowMask << (y * bb_.Width())));
            sum += n * n;
        }
        for (; cols; cols &= cols - 1) {
            const int x = LowestBit(cols);
            const int n = Popcount(b.filled & (colMask << x));
            sum += n * n;
        }
        return sum * w_.toward / 8;
    }

    long Leaf(const Node& n) const {
        return n.gained + Room(n.board.occupied) + Toward(n.board) -
               static_cast<long>(w_.unplaced) * (pieces_ - n.placed);
    }

    void Offer(long score, const SearchMove& first) {
        if (!haveBest_ || score > bestScore_) {
            haveBest_ = true;
            bestScore_ = score;
            result_.first = first;
        }
        ++result_.leaves;
    }

    /// Places the shape at `anchor` on the node's board and clears its lines.
    Node Drop(const Node& n, int shape, int anchor) const {
        Node out = n;
        SearchBoard& b = out.board;
        const Bits placed = bb_.Placed(shape, anchor);
        const FastOutcome o = bb_.PlaceBits(b.filled | placed, shape, anchor);
        const Bits gone = o.cleared & ~b.sticky;
        long quest = 0;
        for (Bits v = o.cleared & b.valuable; v; v &= v - 1)
            quest += b.value[static_cast<size_t>(LowestBit(v))];
        b.occupied = (b.occupied | placed) & ~gone;
        b.filled = (b.filled | placed) & ~gone;
        b.valuable &= ~gone;
        b.watched &= ~gone;
        out.gained += static_cast<long>(w_.line) * o.lines + static_cast<long>(w_.quest) * quest;
        if (o.lines > 1) out.gained += static_cast<long>(w_.multi) * (o.lines - 1);
        out.lines += o.lines;
        ++out.placed;
        return out;
    }

    void Walk(const Node& n, int depth, unsigned used, const SearchMove& first) {
        bool any = false;
        int tried[3] = {-1, -1, -1};
        for (int s = 0; s < 3; ++s) {
            const int shape = shapes_[static_cast<size_t>(s)];
            if (shape < 0 || (used & (1u << s))) continue;
            // Two slots with the same shape give the same orders: try the shape once per level.
            if (std::find(std::begin(tried), std::end(tried), shape) != std::end(tried)) continue;
            tried[s] = shape;
            const Bits fits =
                depth == 0 ? rootFits_[static_cast<size_t>(s)] : bb_.FitBits(n.board.occupied, shape);
            for (Bits f = fits; f; f &= f - 1) {
                const int a = LowestBit(f);
                any = true;
                const Node next = Drop(n, shape, a);
                const SearchMove m = depth == 0 ? SearchMove{s, shape, a} : first;
                if (next.placed == pieces_)
                    Offer(Leaf(next), m);
                else
                    Walk(next, depth + 1, used | (1u << s), m);
            }
        }
        // No piece left fits here: the tray ends on this board (the game would be lost unless a clear
        // made room, which the bitboard already counted).
        if (!any && depth > 0) Offer(Leaf(n), first);
    }
};

}  // namespace bot
