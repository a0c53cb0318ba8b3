// Board shifting after a clear: cells slide into the cleared lines, stop in front of filled cells, never
// land on the same cell, and play resumes when the moves have landed.
#include <array>
#include <string>
#include <vector>

#include "challenge_test_fixture.h"

namespace boardtest {
namespace {

using Rows = std::vector<std::string>;

std::vector<std::vector<int>> Parse(const Rows& rows) {
    const game::MapInfor L = LevelFromRows(rows);
    std::vector<std::vector<int>> m(static_cast<size_t>(L.CountY),
                                    std::vector<int>(static_cast<size_t>(L.CountX)));
    for (int x = 0; x < L.CountX; ++x)
        for (int y = 0; y < L.CountY; ++y)
            m[static_cast<size_t>(y)][static_cast<size_t>(x)] =
                L.ListTile[static_cast<size_t>(x * L.CountY + y)].TypeId;
    return m;
}

Rows Print(const std::vector<std::vector<int>>& m) {
    Rows rows;
    for (const auto& r : m) {
        std::string s;
        for (size_t x = 0; x < r.size(); ++x) s += (x ? " " : "") + std::to_string(r[x]);
        rows.push_back(s);
    }
    return rows;
}

Rows FlipRows(const Rows& rows) {
    return Rows(rows.rbegin(), rows.rend());
}

Rows Transpose(const Rows& rows) {
    const auto m = Parse(rows);
    std::vector<std::vector<int>> t(m[0].size(), std::vector<int>(m.size()));
    for (size_t y = 0; y < m.size(); ++y)
        for (size_t x = 0; x < m[y].size(); ++x) t[x][y] = m[y][x];
    return Print(t);
}

class ShiftTest : public ChallengeTest {
  protected:
    /// Builds the level, deals single squares so the lose test stays quiet, and drops a 2x2 square on
    /// `anchor` (its top-left cell).
    void DropSquare(game::MapInfor L, bool down, int ax, int ay) {
        L.IsBlockDown = down;
        L.IsBlockUp = !down;
        SetUpLevel(L);
        SetTray(kSingle, kSingle, kSingle);
        const game::Grid::PlaceResult r = Cell(ax, ay)->Place(kSquare2);
        ASSERT_TRUE(r.placed);
        ASSERT_TRUE(r.completedLine);
    }

    /// Every cell's filled flag agrees with its content (holes count as filled).
    void ExpectFlagsAgree() const {
        for (int x = 0; x < gc->SizeMatrixX; ++x)
            for (int y = 0; y < gc->SizeMatrixY; ++y)
                EXPECT_EQ(Cell(x, y)->haveBlockCell, Cell(x, y)->TypeId != 0) << "cell " << x << "," << y;
    }
};

// Two rows are cleared under four columns that show the rules: a plain slide (column 2), a hole that
// holds up the cell above it (column 1), two cells above a hole that must not land on the same cell
// (column 3), and cells that move exactly as far as the cleared run, not further (column 0).
// The same board flipped and turned gives the other three directions.
TEST_F(ShiftTest, CellsSlideIntoTheClearedLines) {
    const Rows before = {
        "0 0 0 0",   //
        "1 0 0 0",   //
        "0 1 1 1",   //
        "1 49 1 1",  //
        "0 0 1 1",   // rows 4 and 5 fill up when the square lands on columns 0 and 1
        "0 0 1 49",  //
    };
    const Rows after = {
        "0 0 0 0",   //
        "0 0 0 0",   //
        "0 1 0 0",   //
        "1 49 0 1",  //
        "0 0 1 1",   //
        "1 0 1 49",  //
    };
    struct Case {
        const char* name;
        Rows before, after;
        bool down;
        int ax, ay;
    };
    const std::vector<Case> cases = {
        {"down", before, after, true, 0, 4},
        {"up", FlipRows(before), FlipRows(after), false, 0, 0},
        {"towards higher columns", Transpose(before), Transpose(after), true, 4, 0},
        {"towards lower columns", Transpose(FlipRows(before)), Transpose(FlipRows(after)), false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DropSquare(LevelFromRows(c.before), c.down, c.ax, c.ay);
        EXPECT_TRUE(gc->IsFailed);  // play waits for the shift
        Run(0.25f);
        EXPECT_TRUE(gc->IsFailed) << "moves still on their way";
        Run(0.5f);
        EXPECT_EQ(Codes(), c.after);
        ExpectFlagsAgree();
        EXPECT_FALSE(gc->IsFailed);
        // The moving copies are back in the pool: only the board's own cells are out.
        EXPECT_EQ(world->pool().SpawnedCount(gc->gridPrefap), gc->SizeMatrixX * gc->SizeMatrixY);
    }
}

// One drop clearing a column with one square and a row with another shifts only for the row.
TEST_F(ShiftTest, RowsTakePrecedenceOverColumns) {
    DropSquare(LevelFromRows({
                   "1 0 1 0",  // column 2 fills when the square's left half lands
                   "0 0 1 0",  //
                   "0 0 0 0",  //
                   "1 1 0 0",  // row 3 fills with the square's last cell
               }),
               true, 2, 2);
    Run(1.f);
    EXPECT_EQ(Codes(), (Rows{"0 0 0 0", "1 0 0 0", "0 0 0 0", "0 0 0 1"}));
    ExpectFlagsAgree();
    EXPECT_FALSE(gc->IsFailed);
}

// A board rebuilt while the copies are on their way is left alone by them.
TEST_F(ShiftTest, ARebuiltBoardReceivesNoLateMoves) {
    DropSquare(LevelFromRows({"1 0 0 0", "0 1 0 0", "0 0 1 1", "0 0 1 1"}), true, 0, 2);
    Run(0.2f);  // the moves have started
    ASSERT_TRUE(gc->IsFailed);
    SetUpLevel(LevelFromRows({"0 0 0 0", "0 0 0 0", "0 0 0 0", "0 0 0 0"}));
    Run(1.f);
    EXPECT_EQ(Codes(), (Rows{"0 0 0 0", "0 0 0 0", "0 0 0 0", "0 0 0 0"}));
    EXPECT_EQ(world->pool().SpawnedCount(gc->gridPrefap), 16);
    // No cell of the new board was dragged along by an old move.
    const eng::Vec3 origin = Cell(0, 0)->gameObject()->position();
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y) {
            const eng::Vec3 p = Cell(x, y)->gameObject()->position();
            EXPECT_NEAR(p.x, origin.x + x, 1e-4) << x << "," << y;
            EXPECT_NEAR(p.y, origin.y - y, 1e-4) << x << "," << y;
        }
}

// What moves carries its whole state: item levels, layers, colour and countdown.
TEST_F(ShiftTest, AMovedCellKeepsItsStateAndLayers) {
    game::MapInfor L = LevelFromRows({
        "10 6",  //
        "0 0",   //
        "0 0",   // filled by the drop
        "0 0",   //
    });
    TileAt(L, 0, 0).LevelBoxIron = 3;
    TileAt(L, 0, 0).LevelChainIron = 1;
    TileAt(L, 0, 0).LevelChocolate = 1;
    TileAt(L, 1, 0).LevelIceNormal = 2;
    L.IsBlockDown = true;
    SetUpLevel(L);
    SetTray(kSingle, kSingle, kSingle);
    const int timeBefore = Cell(1, 0)->TimeBlockTime;
    ASSERT_TRUE(Cell(0, 2)->Place(kSquare2).completedLine);  // rows 2 and 3
    Run(1.f);

    EXPECT_EQ(Codes(), (Rows{"0 0", "0 0", "10 6", "0 0"}));
    const Grid* box = Cell(0, 2);
    EXPECT_EQ(box->LevelBoxIron, 3);
    EXPECT_EQ(box->LevelChainIron, 1);
    EXPECT_TRUE(game::IsShown(box->BoxIronRender));
    EXPECT_TRUE(game::IsShown(box->ChainIron));
    EXPECT_EQ(box->LevelChocolate, 1);
    // The chocolate grows from where it now is.
    EXPECT_EQ(gc->ListGridsChocolate, std::vector<Grid*>{Cell(0, 2)});
    const Grid* timed = Cell(1, 2);
    EXPECT_EQ(timed->LevelIceNormal, 2);
    EXPECT_TRUE(game::IsShown(timed->IceNormalRender));
    EXPECT_TRUE(game::IsShown(timed->TileBlockTime));
    EXPECT_EQ(timed->TimeBlockTime, timeBefore);
    // The cells they left are plain free cells.
    for (const Grid* g : {Cell(0, 0), Cell(1, 0)}) {
        EXPECT_FALSE(game::IsShown(g->BoxIronRender));
        EXPECT_FALSE(game::IsShown(g->ChainIron));
        EXPECT_FALSE(game::IsShown(g->TileSpawnChocolate));
        EXPECT_FALSE(game::IsShown(g->IceNormalRender));
        EXPECT_TRUE(game::IsShown(g->RenderGrid));
    }
    EXPECT_TRUE(game::IsShown(timed->RenderGrid));
}

}  // namespace
}  // namespace boardtest
