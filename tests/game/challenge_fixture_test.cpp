// The Challenge fixture itself: rows of codes become a column-major level and a board of that size.
#include "challenge_test_fixture.h"

namespace boardtest {

TEST_F(ChallengeTest, RowsBecomeAColumnMajorBoard) {
    game::MapInfor L = LevelFromRows({"1 0 49", "0 5 0"});
    ASSERT_EQ(L.CountX, 3);
    ASSERT_EQ(L.CountY, 2);
    EXPECT_EQ(TileAt(L, 2, 0).TypeId, 49);
    SetUpLevel(L);
    EXPECT_EQ(gc->SizeMatrixX, 3);
    EXPECT_EQ(gc->SizeMatrixY, 2);
    EXPECT_EQ(Codes(), (std::vector<std::string>{"1 0 49", "0 5 0"}));
    EXPECT_TRUE(Cell(0, 0)->haveBlockCell);
    EXPECT_TRUE(Cell(2, 0)->haveBlockCell);  // a hole completes lines
    EXPECT_FALSE(Cell(1, 1)->haveBlockCell);
}

}  // namespace boardtest
