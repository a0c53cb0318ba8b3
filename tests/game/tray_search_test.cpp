// The bots' tray search on small boards drawn as text: it finds the order that places the whole tray, it
// goes for the cells the quests want, and it keeps a cell that stays when its line clears.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../tools/TraySearch.h"

namespace {

using bot::Bitboard;
using bot::Bits;
using bot::Frame;

/// A frame from rows of '#' and '.', at most 5x5, with the anchor at row 2, column 2 of the frame.
Frame Shape(const std::vector<std::string>& rows) {
    Frame f{};
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c) f[c][r] = rows[r][c] == '#' ? 1 : 0;
    return f;
}

// Shape ids of the little catalogue below.
constexpr int kSingle = 0, kDomino = 1, kSlab = 2;

const std::vector<Frame>& Shapes() {
    static const std::vector<Frame> shapes = {
        Shape({".....", ".....", "..#.."}),           // a single square
        Shape({".....", ".....", "..#..", "..#.."}),  // two squares, upright
        Shape({".....", "####.", "####.", "####."}),  // four wide, three tall
    };
    return shapes;
}

Bitboard Probes(int w, int h) {
    return Bitboard(w, h,
                    {Shape({".....", ".###.", ".###.", ".###."}), Shape({".....", ".....", "#####"}),
                     Shape({"..#..", "..#..", "..#..", "..#..", "..#.."})});
}

/// Cells of a board drawn as rows ('#' taken, anything else free).
Bits Cells(const Bitboard& bb, const std::vector<std::string>& rows, char mark = '#') {
    Bits b = 0;
    for (int y = 0; y < bb.Height(); ++y)
        for (int x = 0; x < bb.Width(); ++x)
            if (rows[static_cast<size_t>(y)][static_cast<size_t>(x)] == mark) b |= Bits{1} << bb.Index(x, y);
    return b;
}

struct Fixture {
    Bitboard bb;
    Bitboard probes;
    bot::SearchBoard board;

    Fixture(const std::vector<std::string>& rows)
        : bb(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), Shapes()),
          probes(Probes(bb.Width(), bb.Height())) {
        board.occupied = board.filled = Cells(bb, rows);
    }
    /// Every anchor where the shape fits now, as the game would answer for the first drop.
    Bits Fits(int shape) const { return shape < 0 ? 0 : bb.FitBits(board.occupied, shape); }
    bot::SearchResult Best(std::array<int, 3> tray) {
        bot::TraySearch search(bb, probes, bot::SearchWeights{});
        return search.Best(board, tray, {Fits(tray[0]), Fits(tray[1]), Fits(tray[2])});
    }
};

TEST(TraySearch, FindsTheOnlyOrderThatPlacesTheWholeTray) {
    // The slab fits nowhere until the top two rows clear, and only the domino down the right edge clears
    // both; anywhere else the domino leaves the slab without three free rows.
    Fixture f({"###.", "###.", "....", "...."});
    ASSERT_EQ(f.Fits(kSlab), Bits{0});
    const bot::SearchResult best = f.Best({kSlab, -1, kDomino});
    EXPECT_EQ(best.first.slot, 2);
    EXPECT_EQ(best.first.anchor, f.bb.Index(3, 0));
    // The whole tray was placed on the best line: no piece left over costs anything.
    EXPECT_GT(best.score, 0);
}

TEST(TraySearch, ClearsTheLineThroughAQuestCellFirst) {
    // Two rows one square from full; the bottom one holds a kitten. Without it the top row wins the tie.
    const std::vector<std::string> rows = {"###.", "....", "....", "#K#."};
    Fixture plain(rows);
    plain.board.occupied = plain.board.filled = Cells(plain.bb, rows) | Cells(plain.bb, rows, 'K');
    EXPECT_EQ(plain.Best({kSingle, -1, -1}).first.anchor, plain.bb.Index(3, 0));

    Fixture quest = plain;
    const int kitten = quest.bb.Index(1, 3);
    quest.board.valuable = quest.board.watched = Bits{1} << kitten;
    quest.board.value[static_cast<size_t>(kitten)] = 8;
    EXPECT_EQ(quest.Best({kSingle, -1, -1}).first.anchor, quest.bb.Index(3, 3));
}

TEST(TraySearch, ACellThatStaysKeepsItsLineFromClearingTwice) {
    // An iced block in the top row: the row clears and the block stays on the board. The search must see
    // the cell still taken afterwards (less room) while it still takes the line.
    const std::vector<std::string> rows = {"I##.", "....", "....", "...."};
    Fixture plain(rows);
    plain.board.occupied = plain.board.filled = Cells(plain.bb, rows) | Cells(plain.bb, rows, 'I');
    Fixture iced = plain;
    iced.board.sticky = Cells(iced.bb, rows, 'I');
    const long withPlain = plain.Best({kSingle, -1, -1}).score;
    const long withIce = iced.Best({kSingle, -1, -1}).score;
    // One line either way; the iced board keeps one more cell taken, so it has less room left.
    EXPECT_GT(withPlain, withIce);
    EXPECT_EQ(plain.Best({kSingle, -1, -1}).first.anchor, plain.bb.Index(3, 0));
    EXPECT_EQ(iced.Best({kSingle, -1, -1}).first.anchor, iced.bb.Index(3, 0));
}

}  // namespace
