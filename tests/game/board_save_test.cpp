// The stored Classic game holds only settled blocks: no cell of a clear still breaking, no drag preview.
#include "app/GameHooks.h"
#include "board_test_fixture.h"
#include "screens/UITopControl.h"

namespace boardtest {
namespace {

class SaveTest : public BoardTest {
  protected:
    int Stored(int x, int y) const {
        return game::GameManager::dataSave.board.Get(static_cast<size_t>(x * 10 + y), -9);
    }
};

TEST_F(SaveTest, ARowAndColumnStillBreakingAtTheSaveAreNotStored) {
    StartClassic();
    // Row 4 and column 4 are full but for (4, 4): one square there clears 19 cells, the last of them
    // breaking after the save that follows the drop.
    std::vector<std::string> rows(10, "....#.....");
    rows[4] = "####.#####";
    rows[9] = "#...#.....";  // a settled block away from the lines
    std::vector<const char*> drawn;
    for (const std::string& r : rows) drawn.push_back(r.c_str());
    DrawBoard(drawn);
    SetTray(kSingle, kSingle, kSingle);
    Drag(0, 4, 4);
    Run(0.47f);  // the drop's save has run (0.45 s and one frame); the far ends are still breaking

    ASSERT_TRUE(Cell(4, 9)->haveBlockCell) << "the column's last cell has not broken yet";
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(Stored(i, 4), 0) << "row cell " << i;
        EXPECT_EQ(Stored(4, i), 0) << "column cell " << i;
    }
    EXPECT_EQ(Stored(0, 9), 1);
    EXPECT_EQ(game::GameManager::dataSave.startBlockVisible.Get(0, -9), 0);
}

TEST_F(SaveTest, APieceHeldOverTheBoardAtTheSaveStaysInItsSlotAndLeavesNoBlock) {
    StartClassic();
    DrawBoard({"#........."});
    SetTray(kSquare2, kSingle, kSingle);
    FingerDownOnSlot(0);
    FingerToCell(6, 6);
    ASSERT_TRUE(Cell(7, 7)->haveBlockCell) << "the preview is drawn";

    gc->InitDataAndSave();
    for (auto [x, y] : {std::pair{6, 6}, {7, 6}, {6, 7}, {7, 7}}) EXPECT_EQ(Stored(x, y), 0) << x << "," << y;
    EXPECT_EQ(Stored(0, 0), 1);
    EXPECT_EQ(game::GameManager::dataSave.startBlockVisible.Get(0, -9), 1) << "the held piece is lost";
    EXPECT_EQ(game::GameManager::dataSave.startIds.Get(0, -9), kSquare2);
}

// A restart empties the board at once; the new game is dealt and stored 0.3 s later. A kill in between
// brought the old game back.
TEST_F(SaveTest, ARestartForgetsTheOldGameAtOnce) {
    StartClassic();
    DrawBoard({"##........"});
    SetTray(kSingle, kSingle, kSingle);
    Drag(0, 5, 5);
    ASSERT_EQ(Stored(5, 5), 1);
    gc->StartNewGame();
    Frames(3);
    for (auto [x, y] : {std::pair{0, 0}, {1, 0}, {5, 5}}) EXPECT_EQ(Stored(x, y), 0) << x << "," << y;
    EXPECT_EQ(game::GameManager::dataSave.CurrentScore, 0);
}

// What a kill right after leaves: the record in memory is what every save writes whole.
TEST_F(SaveTest, ADropIsKeptAsItLandsAndLeavingOrPausingKeepsTheBoardAsItStands) {
    StartClassic();
    DrawBoard({"#........."});
    SetTray(kSquare2, kSingle, kSingle);
    Drag(0, 6, 6);
    // No time for the check 0.45 s after the drop: the drop itself was stored.
    for (auto [x, y] : {std::pair{6, 6}, {7, 6}, {6, 7}, {7, 7}}) EXPECT_EQ(Stored(x, y), 1) << x << "," << y;
    EXPECT_EQ(game::GameManager::dataSave.startBlockVisible.Get(0, -9), 0) << "its slot is used";

    const struct {
        const char* how;
        std::function<void()> leave;
        int x;  // the block drawn since the last save, on (x, 1)
    } cases[] = {
        {"the app goes to the background", [this] { app::OnAppPause(*world, true); }, 1},
        {"the pause menu opens", [] { game::UITopControl::instance->ShowPauseMenu(); }, 3},
    };
    for (const auto& c : cases) {
        // The board changed since the last save (as between a drop and its later check).
        std::string row = "..........";
        row[static_cast<size_t>(c.x)] = '#';
        DrawBoard({"..........", row.c_str()});
        ASSERT_EQ(Stored(c.x, 1), 0);
        c.leave();
        EXPECT_EQ(Stored(c.x, 1), 1) << c.how;
        EXPECT_EQ(Stored(0, 0), 0) << c.how;
    }
}

}  // namespace
}  // namespace boardtest
