// The bot's bitboard against the rules core and the board itself: same fit answer for every shape at every
// anchor, same tray check, same clears and lines.
#include <sstream>
#include <string>
#include <vector>

#include "../../tools/Bitboard.h"
#include "board_test_fixture.h"
#include "engine/Random.h"
#include "rules/Rules.h"

namespace boardtest {
namespace {

using bot::Bitboard;
using bot::Mask;

class BitboardAgreementTest : public BoardTest {
  protected:
    eng::Random rng{20240611};

    const std::vector<game::BlockGrid>& Shapes() const { return game::GameManager::Pieces().listBlockData; }
    Bitboard MakeBitboard() const { return Bitboard(gc->SizeMatrixX, gc->SizeMatrixY, Shapes()); }

    /// A random board of the current size: blocks at `density`, now and then a hole or a blocked tile.
    std::vector<std::string> RandomRows(float density, bool withObstacles) {
        std::vector<std::string> rows;
        for (int y = 0; y < gc->SizeMatrixY; ++y) {
            std::string row;
            for (int x = 0; x < gc->SizeMatrixX; ++x) {
                const float v = rng.Value();
                char c = v < density ? '#' : '.';
                if (withObstacles && c == '.' && rng.Value() < 0.08f) c = rng.Value() < 0.5f ? 'O' : 'X';
                row += c;
            }
            rows.push_back(row);
        }
        return rows;
    }

    void Draw(const std::vector<std::string>& rows) {
        std::vector<const char*> text;
        for (const std::string& r : rows) text.push_back(r.c_str());
        gc->ResetGridBoard();
        DrawBoard(text);
    }

    /// What the bot reads off the board: every cell whose content is not "free".
    Mask Occupied(const Bitboard& bb) const {
        Mask m;
        for (int y = 0; y < gc->SizeMatrixY; ++y)
            for (int x = 0; x < gc->SizeMatrixX; ++x)
                if (Cell(x, y)->TypeId != game::Code::Free) m.Set(bb.Index(x, y));
        return m;
    }
    /// The cells the line test counts as filled.
    Mask Filled(const Bitboard& bb) const {
        Mask m;
        for (int y = 0; y < gc->SizeMatrixY; ++y)
            for (int x = 0; x < gc->SizeMatrixX; ++x)
                if (Cell(x, y)->haveBlockCell) m.Set(bb.Index(x, y));
        return m;
    }

    /// The board as the rules core reads it: free where the fit test may land, filled where the line test
    /// counts.
    game::rules::CellState State() const {
        game::rules::CellState s(gc->SizeMatrixX, gc->SizeMatrixY);
        for (int y = 0; y < gc->SizeMatrixY; ++y)
            for (int x = 0; x < gc->SizeMatrixX; ++x) {
                s.free[static_cast<size_t>(s.Index(x, y))] = Cell(x, y)->TypeId == game::Code::Free;
                s.filled[static_cast<size_t>(s.Index(x, y))] = Cell(x, y)->haveBlockCell;
            }
        return s;
    }
    Mask Free(const Bitboard& bb, const game::rules::CellState& s) const {
        Mask m;
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x)
                if (!s.Free(x, y)) m.Set(bb.Index(x, y));
        return m;
    }

    /// A mask drawn as the board, for readable failures.
    std::string Text(Mask m) const {
        std::string s;
        for (int y = 0; y < gc->SizeMatrixY; ++y) {
            for (int x = 0; x < gc->SizeMatrixX; ++x) s += m.Test(y * gc->SizeMatrixX + x) ? '#' : '.';
            s += '\n';
        }
        return s;
    }

    static std::string Describe(const std::vector<std::string>& rows) {
        std::string s;
        for (const std::string& r : rows) s += r + "\n";
        return s;
    }
};

TEST_F(BitboardAgreementTest, EveryShapeAtEveryAnchorOnRandomBoardsOfSeveralSizes) {
    // Non-square sizes catch a swapped width and height; 16x8 uses all 128 bits of the mask; 32x4 puts the
    // rows above and below an anchor more than 64 bits away; one row and one column make nearly every
    // anchor an edge case.
    struct Size {
        int w, h, boards;
    };
    const std::vector<Size> sizes = {{10, 10, 60}, {8, 8, 15},  {11, 9, 15}, {7, 12, 15},
                                     {16, 8, 15},  {32, 4, 10}, {10, 1, 5},  {1, 10, 5}};
    const std::vector<float> densities = {0.f, 0.1f, 0.3f, 0.5f, 0.7f, 0.9f};
    StartClassic();
    for (const Size& size : sizes) {
        if (size.w != 10 || size.h != 10) gc->PlaceCells(size.w, size.h);
        ASSERT_EQ(gc->SizeMatrixX, size.w);
        ASSERT_EQ(gc->SizeMatrixY, size.h);
        const Bitboard bb = MakeBitboard();
        ASSERT_TRUE(bb.Valid());
        ASSERT_EQ(bb.ShapeCount(), static_cast<int>(Shapes().size()));
        int fits = 0, misses = 0, disagreements = 0;
        std::string first;
        for (int b = 0; b < size.boards; ++b) {
            const auto rows = RandomRows(densities[static_cast<size_t>(b) % densities.size()], b % 2 == 1);
            Draw(rows);
            const Mask occupied = Occupied(bb);
            const game::rules::CellState state = State();
            for (int id = 0; id < bb.ShapeCount(); ++id) {
                const Mask all = bb.FitAnchors(occupied, id);
                const game::BlockGrid& shape = Shapes()[static_cast<size_t>(id)];
                for (int y = 0; y < size.h; ++y)
                    for (int x = 0; x < size.w; ++x) {
                        const int a = bb.Index(x, y);
                        const bool rule = Cell(x, y)->FitsAt(id);
                        const bool core = game::rules::Fits(state, shape, x, y);
                        const bool one = bb.Fits(occupied, id, a), shifted = all.Test(a);
                        (rule ? fits : misses)++;
                        if (rule == one && rule == shifted && rule == core) continue;
                        if (disagreements++ == 0) {
                            std::ostringstream o;
                            o << size.w << "x" << size.h << " shape " << id << " at (" << x << ", " << y
                              << "): game " << rule << ", rules core " << core << ", anchor mask " << one
                              << ", shifted masks " << shifted << "\n"
                              << Describe(rows);
                            first = o.str();
                        }
                    }
                // Nothing may fit outside the board either.
                EXPECT_FALSE(Minus(all, bb.All()).Any()) << "shape " << id;
            }
        }
        SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
        EXPECT_EQ(disagreements, 0) << first;
        EXPECT_GT(fits, 0);
        EXPECT_GT(misses, 0);
    }
}

TEST_F(BitboardAgreementTest, TrayCheckFindsTheSamePiecesAndFirstAnchors) {
    StartClassic();
    const Bitboard bb = MakeBitboard();
    const int shapes = bb.ShapeCount();
    for (int round = 0; round < 80; ++round) {
        const auto rows = RandomRows(0.45f + 0.5f * rng.Value(), false);
        Draw(rows);
        const int ids[3] = {rng.Range(0, shapes), rng.Range(0, shapes), rng.Range(0, shapes)};
        SetTray(ids[0], ids[1], ids[2]);
        const Mask occupied = Occupied(bb);
        for (int s = 0; s < 3; ++s) {
            SCOPED_TRACE("round " + std::to_string(round) + " slot " + std::to_string(s) + " shape " +
                         std::to_string(ids[s]) + "\n" + Describe(rows));
            const Mask fit = bb.FitAnchors(occupied, ids[s]);
            EXPECT_EQ(Slot(s)->haveMatchPos(), fit.Any());
            // The controller keeps the first three anchors it meets, walking the board column by column.
            std::vector<int> expected;
            for (int x = 0; x < bb.Width() && expected.size() < 3; ++x)
                for (int y = 0; y < bb.Height() && expected.size() < 3; ++y)
                    if (fit.Test(bb.Index(x, y))) expected.push_back(bb.Index(x, y));
            std::vector<int> kept;
            for (const Grid* g : Slot(s)->listGridsCanMatch) kept.push_back(bb.Index(g->X, g->Y));
            EXPECT_EQ(kept, expected);
        }
    }
}

TEST_F(BitboardAgreementTest, PlacementClearsTheSameRowsAndColumnsAsTheBoard) {
    StartClassic();
    const Bitboard bb = MakeBitboard();
    int placements = 0, withLines = 0, crosses = 0;
    for (int round = 0; round < 400 && placements < 80; ++round) {
        // Crowded boards, so many placements complete something; lines already full stay (only the lines
        // through the placed squares are tested).
        const auto rows = RandomRows(round % 3 == 0 ? 0.6f : 0.85f, false);
        Draw(rows);
        const Mask before = Occupied(bb);
        game::rules::CellState state = State();
        const int id = rng.Range(0, bb.ShapeCount());
        Mask fit = bb.FitAnchors(before, id);
        if (!fit.Any()) continue;
        for (int skip = rng.Range(0, fit.Count()); skip > 0; --skip) fit = fit.WithoutLowest();
        const int anchor = fit.Lowest();
        const bot::Outcome want = bb.Place(before, id, anchor);
        SCOPED_TRACE("shape " + std::to_string(id) + " at (" + std::to_string(bb.XOf(anchor)) + ", " +
                     std::to_string(bb.YOf(anchor)) + ")\n" + Describe(rows));

        // The rules core on the plain state: the same lines, the same board after them, and the score the
        // board awards.
        const game::rules::DropResult core =
            game::rules::Drop(state, Shapes()[static_cast<size_t>(id)], bb.XOf(anchor), bb.YOf(anchor));
        ASSERT_TRUE(core.placed);
        EXPECT_EQ(core.rows, want.rows);
        EXPECT_EQ(core.columns, want.columns);
        EXPECT_EQ(Text(Free(bb, state)), Text(want.board));
        const int scoreBefore = gc->Score();

        const auto placed = Cell(bb.XOf(anchor), bb.YOf(anchor))->Place(id);
        ASSERT_TRUE(placed.placed);
        EXPECT_EQ(placed.completedLine, want.Lines() > 0);
        // The fit test sees cleared cells as free at once; the line test once each has broken.
        EXPECT_EQ(Text(Occupied(bb)), Text(want.board));
        Run(0.6f);  // the farthest cell of a row-and-column clear breaks after 18 steps of 0.03 s
        EXPECT_EQ(Text(Occupied(bb)), Text(want.board));
        EXPECT_EQ(Text(Filled(bb)), Text(want.board));
        EXPECT_EQ(gc->Score() - scoreBefore, core.Score());
        ++placements;
        withLines += want.Lines() > 0;
        crosses += want.rows > 0 && want.columns > 0;
    }
    EXPECT_GE(placements, 60);
    EXPECT_GE(withLines, 10);
    EXPECT_GE(crosses, 1);
}

}  // namespace
}  // namespace boardtest
