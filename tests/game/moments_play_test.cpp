// Praise over a drop that clears several lines, in the player's language, drawn like the "+N".
#include <string>
#include <vector>

#include "board_test_fixture.h"
#include "engine/Renderers.h"
#include "platform/headless/HeadlessDevice.h"
#include "play/ScorePopEffect.h"

namespace boardtest {
namespace {

// Drops one piece on each of several ten by ten boards and reads the praise object afterwards: it
// must stay hidden after a single line and show the right word, in the device's language, after
// two, three or four.
class PraiseTest : public BoardTest {
  protected:
    // The lookup must reach a hidden object too, since the one-row case expects a non-null result
    // whose activeSelf() is false.
    eng::GameObject* Praise() const { return world->FindObject(game::kPraiseObject, true); }
};

TEST_F(PraiseTest, TwoThreeAndFourLinesEachEarnTheirWord) {
    struct Case {
        const char* name;
        std::vector<const char*> board;
        int shape, x, y;
        const char* lang;
        const char* word;  // null: no praise
    };
    // kLine4V at (0, 7) covers rows 6 to 9 of column 0. With row 6 otherwise empty it completes
    // rows 7, 8 and 9; with row 6 also one short it completes four.
    const Case cases[] = {
        {"one row",
         {"..........", "..........", "..........", "..........", "..........", "..........", "..........",
          "..........", "..........", "#########."},
         kSingle,
         9,
         9,
         "en",
         nullptr},
        {"a row and a column",
         {".........#", ".........#", ".........#", ".........#", ".........#", ".........#", ".........#",
          ".........#", ".........#", "#########."},
         kSingle,
         9,
         9,
         "en",
         "Great!"},
        {"three rows",
         {"..........", "..........", "..........", "..........", "..........", "..........", "..........",
          ".#########", ".#########", ".#########"},
         kLine4V,
         0,
         7,
         "de",
         "Klasse!"},
        {"four rows",
         {"..........", "..........", "..........", "..........", "..........", "..........", ".#########",
          ".#########", ".#########", ".#########"},
         kLine4V,
         0,
         7,
         "ja",
         "最高！"},
    };
    StartClassic();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world->SetDevice(
            std::make_unique<plat::HeadlessDevice>(world->events, c.lang, "com.blockwise.puzzle"));
        // Hides what the previous case left showing, so an active object after the drop comes from
        // this drop. The first pass may find none.
        if (eng::GameObject* p = Praise()) p->SetActive(false);
        gc->ResetGridBoard();
        DrawBoard(c.board);
        SetTray(c.shape, -1, -1);
        Drag(0, c.x, c.y);
        // A refused piece would clear nothing and look like missing praise, so the case stops
        // here.
        ASSERT_FALSE(gc->moveBlock->gameObject()->activeSelf()) << "the piece was not placed";
        eng::GameObject* praise = Praise();
        ASSERT_NE(praise, nullptr);
        EXPECT_EQ(praise->activeSelf(), c.word != nullptr);
        if (c.word) {
            EXPECT_EQ(praise->GetComponent<eng::TextMesh>()->text, c.word);
            // Over the board's middle, never off its sides.
            EXPECT_NEAR(praise->position().x, gc->Board->position().x, 1e-4f);
        }
        Run(1.5f);
    }
}

}  // namespace
}  // namespace boardtest
