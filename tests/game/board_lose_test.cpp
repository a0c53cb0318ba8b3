// The lose test: the single-option hint, the lost game's dimming sweep, the popup, and what a lost game
// ignores.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "board_test_fixture.h"
#include "data/PlayerStats.h"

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

// Each row and column keeps at least two holes, so a single dropped in one clears nothing.
const std::vector<const char*> kNoLineBoard = {"#.#.######", "######.#.#", "#.#.######", "######.#.#",
                                               "#.#.######", "######.#.#", "#.#.######", "######.#.#",
                                               "#.#.######", "######.#.#"};

class CountedLoseTest : public LoseTest {
  protected:
    CountedLoseTest() {
        storageFile = (std::filesystem::temp_directory_path() /
                       ("bw-counted-lose-" + std::to_string(getpid()) + ".json"))
                          .string();
    }
    ~CountedLoseTest() override {
        std::error_code ec;
        std::filesystem::remove(storageFile, ec);
    }
};

// A kill may come on any frame: whenever the game is counted, the record already holds no game to bring
// back (it would end again at the next start and be counted twice).
TEST_F(CountedLoseTest, AGameIsCountedInTheSameStepThatForgetsIt) {
    StartClassic();
    DrawBoard(kNoLineBoard);
    SetTray(kSingle, kLine5H, kLine5V);
    gc->SetScore(120);
    Drag(0, 1, 0);
    ASSERT_FALSE(gc->IsFailed);
    const eng::Storage& storage = *world->storage();
    int counted = 0;
    for (int frame = 0; frame < 240; ++frame) {
        Frames(1);
        counted = game::PlayerStats::Count(storage, game::PlayerStats::kClassicGames);
        if (counted == 0) {
            ASSERT_FALSE(gc->IsFailed) << "frame " << frame << ": ended and not counted";
            continue;
        }
        const auto& rec = game::GameManager::RecordForTests();
        ASSERT_EQ(rec.CurrentScore, 0) << "frame " << frame;
        for (int i = 0; i < 100; ++i) ASSERT_EQ(rec.board.Get(static_cast<size_t>(i), 0), 0) << i;
    }
    EXPECT_TRUE(gc->IsFailed);
    EXPECT_EQ(counted, 1);
}

}  // namespace
}  // namespace boardtest
