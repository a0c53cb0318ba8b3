// The lose test: the single-option hint, the lost game's dimming sweep, the popup, and what a lost game
// ignores.
#include <vector>

#include "board_test_fixture.h"

namespace boardtest {
namespace {

class LoseTest : public BoardTest {
  protected:
    int HintsShown() const {
        int n = 0;
        for (const Grid* g : gc->ListAllGrids) n += game::IsShown(g->hintGrid);
        return n;
    }
    int DimmedCells() const {
        int n = 0;
        for (const Grid* g : gc->ListAllGrids) n += game::IsShown(g->_loseGrid);
        return n;
    }
};

// Full but for a three-cell gap in row 4 and a single free cell at (0, 9).
const std::vector<const char*> kTightBoard = {"##########", "##########", "##########", "##########",
                                              "###...####", "##########", "##########", "##########",
                                              "##########", ".#########"};

TEST_F(LoseTest, HintOnlyWhenExactlyOnePieceFitsAtExactlyOnePlace) {
    struct Case {
        const char* name;
        int a, b, c;
        int hints;
    };
    const std::vector<Case> cases = {
        {"one piece, one place", kLine3H, kLine5H, -1, 3},
        {"one piece, several places", kSingle, kLine5H, -1, 0},
        {"two pieces that fit", kLine3H, kLine3H, -1, 0},
        {"the only fitting piece is not in the tray", -1, kLine5H, kLine5V, 0},
    };
    StartClassic();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gc->ResetGridBoard();
        DrawBoard(kTightBoard);
        SetTray(c.a, c.b, c.c);
        gc->IsFailed = true;  // keep the lose sequence out of the hint check
        gc->CheckLose();
        EXPECT_EQ(HintsShown(), c.hints);
        if (c.hints) {
            for (int x = 3; x <= 5; ++x) EXPECT_TRUE(game::IsShown(Cell(x, 4)->hintGrid));
        }
        gc->IsFailed = false;
    }
}

TEST_F(LoseTest, HintMarksGoWhenThePieceLandsOnThem) {
    StartClassic();
    DrawBoard(kTightBoard);
    SetTray(kLine3H, kLine5H, -1);
    gc->CheckLose();
    ASSERT_EQ(HintsShown(), 3);
    Drag(0, 4, 4);
    EXPECT_EQ(HintsShown(), 0);
}

TEST_F(LoseTest, NoPieceFitsDimsTheBoardThenOpensTheClassicPopup) {
    StartClassic();
    DrawBoard(kTightBoard);
    SetTray(kLine5H, kLine5V, kSquare2);
    gc->CheckLose();
    EXPECT_TRUE(gc->IsFailed);

    // The sweep dims the blocks one by one over about three seconds, in real time.
    Run(1.5f);
    const int midway = DimmedCells();
    EXPECT_GT(midway, 20);
    EXPECT_LT(midway, 75);
    EXPECT_FALSE(losePopupClassic->activeSelf());
    world->time.timeScale = 0;  // real-time waits go on
    Run(1.8f);
    world->time.timeScale = 1;
    Frames(2);
    EXPECT_EQ(DimmedCells(), 96);
    EXPECT_TRUE(losePopupClassic->activeSelf());
    // The overlays keep their own depth of dimming.
    for (const Grid* g : gc->ListAllGrids)
        if (game::IsShown(g->_loseGrid)) {
            EXPECT_GE(g->_loseGrid->color.a, 0.f);
            EXPECT_LE(g->_loseGrid->color.a, 1.f);
        }
}

TEST_F(LoseTest, ALostGameIgnoresTheFingerAndIsNotKept) {
    StartClassic();
    DrawBoard(kTightBoard);
    SetTray(kLine5H, kLine5V, -1);
    gc->CheckLose();
    ASSERT_TRUE(gc->IsFailed);
    // A later test changes nothing while the game is over.
    gc->CheckLose();
    FingerDownOnSlot(0);
    EXPECT_FALSE(gc->moveBlock->gameObject()->activeSelf());
    FingerUp();
    gc->SetScore(250);
    gc->InitDataAndSave();
    EXPECT_EQ(game::GameManager::RecordForTests().CurrentScore, 0);
    EXPECT_EQ(game::GameManager::RecordForTests().board.Get(55, -1), 0);
    EXPECT_EQ(game::GameManager::RecordForTests().startIds.Get(0, 0), -1);
}

}  // namespace
}  // namespace boardtest
