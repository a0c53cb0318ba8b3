// Classic scoring: squares placed plus a bonus by the lines one drop completes, counted up on screen.
#include <limits>
#include <vector>

#include "board_test_fixture.h"

namespace boardtest {
namespace {

struct ScoreCase {
    const char* name;
    std::vector<const char*> board;
    int shape;  // -1: five columns by two rows, built by the test
    int x, y;   // anchor
    int lines;
    int score;
};

const std::vector<ScoreCase>& Cases() {
    static const std::vector<ScoreCase> cases = {
        {"no line", {}, kLine3H, 4, 4, 0, 3},
        {"one row",
         {"..........", "..........", "..........", "..........", "..........", "..........", "..........",
          "..........", "..........", "#########."},
         kSingle,
         9,
         9,
         1,
         1 + 10},
        {"a row and a column through one square",
         {".........#", ".........#", ".........#", ".........#", ".........#", ".........#", ".........#",
          ".........#", ".........#", "#########."},
         kSingle,
         9,
         9,
         2,
         1 + 30},
        {"two rows",
         {"..........", "..........", "..........", "..........", "..........", "..........", "..........",
          "..........", ".#########", ".#########"},
         kLine4V,
         0,
         7,
         2,
         4 + 30},
        {"four rows",
         {"..........", "..........", "..........", "..........", "..........", "..........", ".#########",
          ".#########", ".#########", ".#########"},
         kLine4V,
         0,
         7,
         4,
         4 + 100},
        {"five rows",
         {"..........", "..........", "..........", "..........", "..........", ".#########", ".#########",
          ".#########", ".#########", ".#########"},
         kLine5V,
         0,
         7,
         5,
         5 + 150},
        {"five columns and a row",
         {"#####.....", "#####.....", "#####.....", "#####.....", "#####.....", "#####.....", "#####.....",
          "#####.....", "#####.....", ".....#####"},
         kLine5H,
         2,
         9,
         6,
         5 + 250},
        {"seven lines earn only the squares",
         {"#####.....", "#####.....", "#####.....", "#####.....", "#####.....", "#####.....", "#####.....",
          "#####.....", ".....#####", ".....#####"},
         -1,
         2,
         8,
         7,
         10},
    };
    return cases;
}

class ScoringTest : public BoardTest {};

TEST_F(ScoringTest, BonusByLinesOfOneDrop) {
    // Shape for the seven-line case: rows 0 and 1 of the frame below the centre, five wide.
    game::BlockGrid wide{};
    for (auto& column : wide) column[2] = column[3] = 1;
    auto& shapes = game::GameManager::Pieces().listBlockData;
    const int wideId = static_cast<int>(shapes.size());
    shapes.push_back(wide);

    StartClassic();
    const eng::Vec3 boardAt = gc->Board->localPosition;
    for (const ScoreCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        gc->ResetGridBoard();
        DrawBoard(c.board);
        gc->SetScore(0);
        gc->ComboMatchCount = 0;
        ASSERT_FALSE(gc->IsFailed);
        SetTray(c.shape < 0 ? wideId : c.shape, -1, -1);
        ASSERT_TRUE(Slot(0)->haveMatchPos());

        Drag(0, c.x, c.y);
        ASSERT_FALSE(gc->moveBlock->gameObject()->activeSelf()) << "the piece was not placed";
        EXPECT_EQ(gc->Score(), c.score);
        EXPECT_EQ(gc->ComboMatchCount, c.lines > 0 ? 1 : 0);
        if (c.lines >= 3) {
            EXPECT_FALSE(gc->Board->localPosition == boardAt) << "a big clear shakes the board";
        }
        Run(1.f);  // let the breaks and the refill settle before the next case
        EXPECT_NEAR(gc->Board->localPosition.x, boardAt.x, 1e-5f) << "the shake left the board off its place";
        EXPECT_NEAR(gc->Board->localPosition.y, boardAt.y, 1e-5f);
    }
}

TEST_F(ScoringTest, TwoLineDropCountsUpAndShowsItsBonus) {
    StartClassic();
    DrawBoard({"..........", "..........", "..........", "..........", "..........", "..........",
               "..........", "..........", ".#########", ".#########"});
    SetTray(kLine4V, kSingle, kSingle);
    Drag(0, 0, 7);

    EXPECT_EQ(gc->Score(), 34);
    EXPECT_EQ(gc->TextGetScoreEffect->text, "+30");
    EXPECT_TRUE(gc->TextGetScoreEffect->gameObject()->activeSelf());
    // One point per 0.02 s: part of the way after 0.2 s, all of it well before 1.5 s.
    Run(0.2f);
    const int midway = std::stoi(txtScore->text);
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 34);
    Run(1.3f);
    EXPECT_EQ(txtScore->text, "34");
    // Both rows are gone, the rest of column 0 holds the piece's two upper squares.
    EXPECT_EQ(
        BoardText(),
        "..........\n..........\n..........\n..........\n..........\n..........\n#.........\n#.........\n"
        "..........\n..........\n");
}

// A score read back from a save can be anything; a drop on top of the largest one stays there instead
// of overflowing into a negative score.
TEST_F(ScoringTest, TheScoreSaturatesAtTheIntLimit) {
    StartClassic();
    DrawBoard({"..........", "..........", "..........", "..........", "..........", "..........",
               "..........", "..........", ".#########", ".#########"});
    gc->SetScore(std::numeric_limits<int>::max() - 5);
    SetTray(kLine4V, kSingle, kSingle);
    Drag(0, 0, 7);
    EXPECT_EQ(gc->Score(), std::numeric_limits<int>::max());
    Run(1.5f);
    EXPECT_EQ(txtScore->text, std::to_string(std::numeric_limits<int>::max()));
}

TEST_F(ScoringTest, ANewDropStopsTheRunningCountUpAndKeepsTheTotal) {
    StartClassic();
    DrawBoard({"..........", "..........", "..........", "..........", "..........", "..........",
               "..........", "..........", "..........", "#########."});
    SetTray(kSingle, kSingle, -1);
    Drag(0, 9, 9);
    EXPECT_EQ(gc->Score(), 11);
    Run(0.05f);
    Drag(1, 0, 0);
    EXPECT_EQ(gc->Score(), 12);
    Run(1.f);
    EXPECT_EQ(txtScore->text, "12");
}

}  // namespace
}  // namespace boardtest
