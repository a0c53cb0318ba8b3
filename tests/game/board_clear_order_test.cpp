// Full lines break outward from the completing square, one cell every 0.03 s, in the piece's colour.
#include <algorithm>
#include <cstdlib>
#include <map>
#include <vector>

#include "board_test_fixture.h"

namespace boardtest {
namespace {

class ClearOrderTest : public BoardTest {
  protected:
    struct Break {
        int distance;
        int frame;
    };
    /// Steps frame by frame and notes when each watched cell stops being filled.
    std::vector<Break> WatchBreaks(const std::vector<Grid*>& cells, int ax, int ay, int maxFrames) {
        std::map<Grid*, int> when;
        for (int f = 1; f <= maxFrames && when.size() < cells.size(); ++f) {
            Frames(1);
            for (Grid* g : cells)
                if (!g->haveBlockCell && !when.count(g)) when[g] = f;
        }
        std::vector<Break> out;
        for (auto& [g, f] : when) out.push_back({std::abs(g->X - ax) + std::abs(g->Y - ay), f});
        std::sort(out.begin(), out.end(), [](const Break& a, const Break& b) { return a.frame < b.frame; });
        return out;
    }
};

TEST_F(ClearOrderTest, ARowBreaksOutwardFromTheCompletingSquareInThePiecesColour) {
    StartClassic();
    DrawBoard({"..........", "..........", "..........", "..........", "..........", "..........",
               "..........", "..........", "..........", "###.######"});
    SetTray(kSingle, kSingle, -1);
    std::vector<Grid*> row;
    for (int x = 0; x < 10; ++x) row.push_back(Cell(x, 9));
    Drag(0, 3, 9);

    // Freed at once, still filled (and flashing in the piece's colour) until each one breaks.
    const std::string pieceSprite =
        game::BlockColorDefine::Instance()->GetBlockSpriteByColor(Slot(0)->blockColor());
    for (Grid* g : row) {
        EXPECT_EQ(g->TypeId, game::Code::Free);
        EXPECT_TRUE(g->haveBlockCell);
        EXPECT_EQ(g->subRender->sprite, pieceSprite);
    }
    const std::vector<Break> breaks = WatchBreaks(row, 3, 9, 120);
    ASSERT_EQ(breaks.size(), 10u);
    for (size_t i = 1; i < breaks.size(); ++i) {
        EXPECT_LE(breaks[i - 1].distance, breaks[i].distance) << "break " << i << " is not outward";
        // 0.03 s apart: three or four frames at 120 frames per second.
        const int gap = breaks[i].frame - breaks[i - 1].frame;
        EXPECT_GE(gap, 3);
        EXPECT_LE(gap, 4);
    }
    EXPECT_EQ(breaks.front().distance, 0);
    const float spread = (breaks.back().frame - breaks.front().frame) * kFrame;
    EXPECT_NEAR(spread, 9 * 0.03f, 1.5f * kFrame);
    // One burst of particles per broken block, tinted by the piece, gone again after two seconds.
    const std::string fx = game::BlockColorDefine::BreakTemplateName(Slot(0)->blockColor());
    EXPECT_EQ(world->pool().SpawnedCount(fx), 10);
    Run(2.1f);
    EXPECT_EQ(world->pool().SpawnedCount(fx), 0);
}

TEST_F(ClearOrderTest, ARowAndAColumnBreakTogetherByDistanceFromTheirCrossing) {
    StartClassic();
    DrawBoard({"....#.....", "....#.....", "....#.....", "....#.....", "####.#####", "....#.....",
               "....#.....", "....#.....", "....#.....", "....#....."});
    SetTray(kSingle, kSingle, -1);
    std::vector<Grid*> cross;
    for (int i = 0; i < 10; ++i) {
        cross.push_back(Cell(i, 4));
        if (i != 4) cross.push_back(Cell(4, i));
    }
    Drag(0, 4, 4);
    EXPECT_EQ(gc->Score(), 1 + 30);  // one square, two lines
    const std::vector<Break> breaks = WatchBreaks(cross, 4, 4, 200);
    ASSERT_EQ(breaks.size(), 19u);
    for (size_t i = 1; i < breaks.size(); ++i) EXPECT_LE(breaks[i - 1].distance, breaks[i].distance);
    EXPECT_NEAR((breaks.back().frame - breaks.front().frame) * kFrame, 18 * 0.03f, 1.5f * kFrame);
    EXPECT_EQ(BoardText(),
              "..........\n..........\n..........\n..........\n..........\n"
              "..........\n..........\n..........\n..........\n..........\n");
}

TEST_F(ClearOrderTest, HolesCompleteLinesAndBlockedTilesNeverDo) {
    StartClassic();
    DrawBoard({"..........", "..........", "..........", "..........", "..........", "..........",
               "..........", "..........", "####X####.", "####O####."});
    SetTray(kSingle, kSingle, -1);
    Drag(0, 9, 9);  // row 9 with its hole is full
    EXPECT_EQ(gc->Score(), 1 + 10);
    Run(0.5f);
    Drag(1, 9, 8);  // row 8 with its blocked tile is not
    EXPECT_EQ(gc->Score(), 1 + 10 + 1);
    Run(0.5f);
    EXPECT_EQ(BoardText().substr(8 * 11), "####.#####\n....O.....\n");
    EXPECT_EQ(Cell(4, 8)->TypeId, game::Code::BlockedTile);
}

}  // namespace
}  // namespace boardtest
