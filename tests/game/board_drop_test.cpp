// The drag and the drop: anchor reach, fly-back, fit test, preview and highlight, and the 0.45 s window.
#include <vector>

#include "board_test_fixture.h"

namespace boardtest {
namespace {

class DropTest : public BoardTest {
  protected:
    int SavedBoard(int x, int y) const {
        return game::GameManager::RecordForTests().board.Get(static_cast<size_t>(x * 10 + y), -9);
    }
};

TEST_F(DropTest, AnchorReachAtTheBoardsEdge) {
    struct Case {
        const char* name;
        int x, y;
        eng::Vec2 offset;  // of the piece's centre from the cell's centre
        bool placed;
    };
    // The offsets lie on either side of a reach of 1: 0.95 places, 1.05 and 1.2 do not. Edge cells
    // are used because no neighbour on the outer side could take the piece instead.
    const std::vector<Case> cases = {
        {"on the cell", 4, 4, {0, 0}, true},
        {"0.95 left of the left edge cell", 0, 3, {-0.95f, 0}, true},
        {"1.05 left of the left edge cell", 0, 3, {-1.05f, 0}, false},
        {"1.2 above the top row", 6, 0, {0, 1.2f}, false},
    };
    StartClassic();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gc->ResetGridBoard();
        gc->SetScore(0);
        SetTray(kSingle, kSingle, kSingle);
        Drag(0, c.x, c.y, c.offset);
        EXPECT_EQ(Cell(c.x, c.y)->TypeId, c.placed ? game::Code::Block : game::Code::Free);
        if (!c.placed) {
            // It flies back to its slot in 0.1 s and nothing else changes.
            EXPECT_TRUE(gc->moveBlock->gameObject()->activeSelf());
            EXPECT_FALSE(Slot(0)->IsShownPiece());
            // 0.12 s is 14 frames, about 0.117 s, just past the 0.1 s flight.
            Run(0.12f);
            EXPECT_FALSE(gc->moveBlock->gameObject()->activeSelf());
            EXPECT_TRUE(Slot(0)->IsShownPiece());
            EXPECT_EQ(gc->Score(), 0);
        }
        // Outlasts the 0.45 s window of a placed drop, so its delayed work does not run into the
        // next case's board.
        Run(0.5f);
    }
}

TEST_F(DropTest, FitTestAtAnchors) {
    StartClassic();
    DrawBoard({"..........", "..........", "..........", "..........", "..........", "....#.....",
               "..........", "..........", ".....O....", "......X..."});
    struct Case {
        int shape, x, y;
        bool fits;
    };
    const std::vector<Case> cases = {
        {kLine5H, 1, 2, false}, {kLine5H, 2, 2, true},   {kLine5H, 7, 2, true},  {kLine5H, 8, 2, false},
        {kLine4V, 0, 0, false}, {kLine4V, 0, 1, true},   {kLine4V, 0, 7, true},  {kLine4V, 0, 8, false},
        {kSquare2, 8, 8, true}, {kSquare2, 9, 9, false}, {kSingle, 4, 5, false}, {kSingle, 5, 8, false},
        {kSingle, 6, 9, false}, {kLine3H, 5, 5, false},  {kLine3H, 6, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("shape " + std::to_string(c.shape) + " at " + std::to_string(c.x) + "," +
                     std::to_string(c.y));
        EXPECT_EQ(Cell(c.x, c.y)->FitsAt(c.shape), c.fits);
        // The old four-flag call is the same fit test.
        EXPECT_EQ(Cell(c.x, c.y)->Init(c.shape, true, true, false), (std::array<bool, 2>{c.fits, false}));
    }
    // The fit test changes nothing on the board.
    EXPECT_EQ(Cell(2, 2)->TypeId, game::Code::Free);
    EXPECT_FALSE(Cell(2, 2)->haveBlockCell);
}

TEST_F(DropTest, ADropWhereTheShapeDoesNotFitFliesBack) {
    StartClassic();
    SetTray(kLine3H, kSingle, kSingle);
    Drag(0, 0, 5);  // the left square would be off the board
    Run(0.12f);
    EXPECT_TRUE(Slot(0)->IsShownPiece());
    // Searching the whole board also catches the two squares that would have been on it.
    EXPECT_EQ(BoardText().find('#'), std::string::npos);
}

TEST_F(DropTest, APieceThatFitsNowhereIsDimmedAndCannotBeTaken) {
    StartClassic();
    // The free cells form a cross one cell wide, so a single fits but a two-by-two square has no
    // room.
    DrawBoard({"####.#####", "####.#####", "####.#####", "####.#####", "..........", "####.#####",
               "####.#####", "####.#####", "####.#####", "####.#####"});
    SetTray(kSquare2, kSingle, -1);
    EXPECT_FALSE(Slot(0)->haveMatchPos());
    EXPECT_FLOAT_EQ(Slot(0)->listBlockCell[2][2]->color.a, 0.4f);
    EXPECT_TRUE(Slot(1)->haveMatchPos());
    FingerDownOnSlot(0);
    EXPECT_FALSE(gc->moveBlock->gameObject()->activeSelf());
    EXPECT_TRUE(Slot(0)->IsShownPiece());
    FingerUp();
}

TEST_F(DropTest, PreviewFollowsTheAnchorAndLightsTheLinesItWouldComplete) {
    StartClassic();
    DrawBoard({"..........", "..........", "..........", "..........", "..........", "..........",
               "..........", "..........", "..........", "#########."});
    SetTray(kSingle, kSingle, -1);
    // Read before the drag, since the preview replaces the sprites of the line it would complete.
    const std::string own = Cell(0, 9)->subRender->sprite;
    FingerDownOnSlot(0);
    const std::string pieceSprite =
        game::BlockColorDefine::Instance()->GetBlockSpriteByColor(Slot(0)->blockColor());

    FingerToCell(9, 9);
    Grid* target = Cell(9, 9);
    EXPECT_TRUE(game::IsShown(target->subRender));
    EXPECT_FLOAT_EQ(target->subRender->color.a, 0.3f);
    // A preview sets haveBlockCell but leaves TypeId free; only the drop turns the cell into a
    // block.
    EXPECT_EQ(target->TypeId, game::Code::Free);
    EXPECT_EQ(Cell(0, 9)->subRender->sprite, pieceSprite);
    EXPECT_EQ(Cell(0, 9)->BeforeBlockSprite, own);
    EXPECT_TRUE(game::IsShown(Cell(0, 9)->_highlightGrid));

    FingerToCell(9, 9, {0, -6});  // off the board: preview and highlight go
    EXPECT_FALSE(game::IsShown(target->subRender));
    EXPECT_FALSE(target->haveBlockCell);
    EXPECT_EQ(Cell(0, 9)->subRender->sprite, own);
    EXPECT_FALSE(game::IsShown(Cell(0, 9)->_highlightGrid));

    // Catches an anchor still remembered from before the finger left, which would make this look
    // like no move.
    FingerToCell(9, 9);  // back onto the same anchor: shown again
    EXPECT_TRUE(game::IsShown(target->subRender));
    FingerToCell(5, 5);  // elsewhere: the old anchor's preview goes
    EXPECT_FALSE(game::IsShown(target->subRender));
    EXPECT_TRUE(game::IsShown(Cell(5, 5)->subRender));
    EXPECT_EQ(Cell(0, 9)->subRender->sprite, own);
    FingerUp();
    EXPECT_EQ(Cell(5, 5)->TypeId, game::Code::Block);
}

// Each drop is stored as it lands (a switch away and a kill inside its animation must not lose it), also
// when the next piece is taken before the drop's own check 0.45 s later.
TEST_F(DropTest, EachDropIsStoredAsItLandsAlsoWhenTheNextPieceIsTakenAtOnce) {
    StartClassic();
    SetTray(kSingle, kSingle, kSingle);
    Drag(0, 5, 5);
    EXPECT_EQ(SavedBoard(5, 5), 1);
    EXPECT_EQ(game::GameManager::RecordForTests().CurrentScore, 1);
    EXPECT_EQ(game::GameManager::RecordForTests().startBlockVisible.Get(0, -9), 0);
    EXPECT_EQ(game::GameManager::RecordForTests().startBlockVisible.Get(1, -9), 1);
    Run(0.5f);
    EXPECT_EQ(SavedBoard(5, 5), 1) << "the check after the drop stores the same";

    Drag(1, 7, 7);
    Run(0.2f);
    FingerDownOnSlot(2);
    EXPECT_EQ(SavedBoard(7, 7), 1);
    Run(0.4f);
    EXPECT_EQ(SavedBoard(7, 7), 1);
    for (int i = 0; i < 3; ++i) FingerToCell(2, 2);
    FingerUp();
    EXPECT_EQ(SavedBoard(2, 2), 1);
    EXPECT_EQ(game::GameManager::RecordForTests().CurrentScore, 3);
    Run(0.5f);
    EXPECT_EQ(SavedBoard(7, 7), 1);
    EXPECT_EQ(SavedBoard(2, 2), 1);
}

}  // namespace
}  // namespace boardtest
