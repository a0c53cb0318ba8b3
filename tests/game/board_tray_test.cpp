// The Classic tray: refilled only once all three pieces are used, restored from the save, dealt for a new
// game.
#include <set>

#include "board_test_fixture.h"

namespace boardtest {
namespace {

// Adds nothing to BoardTest but a suite name. SetUp has built the scene without running a frame,
// so a test can still edit the save record before its first Frames, Run or StartClassic, and the
// starting game reads those edits.
class TrayTest : public BoardTest {};

// The half second after each of the first two drops gives an early refill time to appear, which
// would show up as a used slot being filled again.
TEST_F(TrayTest, RefillsWithThreeGrowingPiecesOnlyAfterTheThirdDrop) {
    StartClassic();
    SetTray(kSingle, kSingle, kSingle);
    Drag(0, 1, 1);
    Run(0.5f);
    EXPECT_FALSE(Slot(0)->IsShownPiece());
    EXPECT_TRUE(Slot(1)->IsShownPiece());
    Drag(1, 3, 3);
    Run(0.5f);
    EXPECT_FALSE(Slot(0)->IsShownPiece());
    EXPECT_FALSE(Slot(1)->IsShownPiece());
    EXPECT_TRUE(Slot(2)->IsShownPiece());

    // No Run follows this drop: Drag ends on the finger-up frame, so the new pieces are caught
    // while still growing. A quarter of a second later they have the full tray scale.
    Drag(2, 5, 5);
    std::set<int> colours;
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(Slot(i)->IsShownPiece());
        // Growing in from nothing.
        EXPECT_LT(Slot(i)->gameObject()->localScale.x, gc->ScaleStarBlock.x);
        colours.insert(Slot(i)->blockColor());
    }
    EXPECT_EQ(colours.size(), 3u) << "the three new pieces share a colour";
    Run(0.25f);
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(Slot(i)->gameObject()->localScale.x, gc->ScaleStarBlock.x);
}

TEST_F(TrayTest, SavedGameComesBackWithoutTheAppearSweep) {
    game::DataSaveModule& save = game::GameManager::RecordForTests();
    save.CurrentScore = 120;
    save.HighScore = 900;
    // The index runs column by column with ten cells to a column: 2 * 10 + 3 = 23.
    save.board[23] = 1;  // column 2, row 3
    save.boardColor[23] = 4;
    // One case per slot: a stored piece, an id of -1, and a valid id marked not visible, which has
    // to stay hidden.
    save.startIds = {5, -1, 2};
    save.startBlockColor = {3, -1, 6};
    save.startBlockVisible = {1, 1, 0};

    Frames(1);
    // A game in progress shows its board at once.
    for (const Grid* g : gc->ListAllGrids) EXPECT_TRUE(g->gameObject()->activeSelf());
    const Grid* saved = Cell(2, 3);
    EXPECT_EQ(saved->TypeId, game::Code::Block);
    EXPECT_TRUE(saved->haveBlockCell);
    EXPECT_EQ(saved->gridCol, game::BC_4);
    EXPECT_EQ(saved->subRender->sprite, "block_classic_4");
    EXPECT_EQ(gc->Score(), 120);
    EXPECT_EQ(txtScore->text, "120");

    Run(0.35f);  // the tray comes back after 0.3 s
    EXPECT_TRUE(Slot(0)->IsShownPiece());
    EXPECT_EQ(Slot(0)->id, 5);
    EXPECT_EQ(Slot(0)->blockColor(), game::BC_3);
    EXPECT_TRUE(Slot(1)->IsShownPiece());  // -1: a newly drawn shape in the slot's tray colour
    EXPECT_EQ(Slot(1)->blockColor(), gc->ListColorBlock[1]);
    EXPECT_FALSE(Slot(2)->IsShownPiece());
    EXPECT_FALSE(gc->IsFailed);
}

// No shape has the id 500, so slot 0 must end up with an id that Shape can resolve, not an empty
// slot.
TEST_F(TrayTest, UnknownSavedShapeIsDrawnAnew) {
    game::GameManager::RecordForTests().startIds = {500, 1, 1};
    game::GameManager::RecordForTests().startBlockColor = {2, 2, 2};
    StartClassic();
    EXPECT_NE(game::PlayServices::Shape(Slot(0)->id), nullptr);
    EXPECT_TRUE(Slot(0)->IsShownPiece());
}

TEST_F(TrayTest, NewGameClearsTheBoardDealsAndStoresAnEmptyGame) {
    StartClassic();
    DrawBoard({"#.........", "##........"});
    gc->SetScore(77);
    gc->StartNewGame();
    Run(1.f);
    EXPECT_EQ(BoardText().find('#'), std::string::npos);
    EXPECT_EQ(gc->Score(), 0);
    EXPECT_FALSE(gc->IsFailed);
    const game::DataSaveModule& save = game::GameManager::RecordForTests();
    EXPECT_EQ(save.CurrentScore, 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(Slot(i)->IsShownPiece());
        // The fallback -9 is neither a shape id nor a visible flag, so a missing entry fails the
        // check.
        EXPECT_EQ(save.startIds.Get(static_cast<size_t>(i), -9), Slot(i)->id);
        EXPECT_EQ(save.startBlockVisible.Get(static_cast<size_t>(i), -9), 1);
    }
    EXPECT_EQ(save.board.Get(0, -9), 0);
}

}  // namespace
}  // namespace boardtest
