// The content table against the board: every code a level places fills its cell for the line test exactly
// when the table says so, the rule the level checker reads from the same table. The cell takes the flag
// from the table, so this holds as long as no content's own set-up (nor the cake link) overrides it.
#include <string>

#include "challenge_test_fixture.h"
#include "data/ContentCodes.h"

namespace boardtest {
namespace {

class ContentCodesTest : public ChallengeTest {};

TEST_F(ContentCodesTest, PlacedContentFillsItsCellAsTheTableSays) {
    for (const game::ContentInfo& c : game::Contents()) {
        SCOPED_TRACE(std::string(c.name) + " (" + std::to_string(c.code) + ")");
        game::MapInfor L = LevelFromRows({"0 0 0", "0 " + std::to_string(c.code) + " 0", "0 0 0"});
        if (c.code == game::Code::IronBox) TileAt(L, 1, 1).LevelBoxIron = 1;
        SetUpLevel(L);
        // Once more without a frame after it: fruit and balloons travel on their first frame.
        Cell(1, 1)->ResetGrid();
        Cell(1, 1)->SetUpContent(TileAt(L, 1, 1), L);
        EXPECT_EQ(Cell(1, 1)->TypeId, c.code);
        EXPECT_EQ(Cell(1, 1)->haveBlockCell, c.fillsCell);
    }
}

TEST_F(ContentCodesTest, CodesAreUniqueAndLookedUpByNumber) {
    for (const game::ContentInfo& c : game::Contents()) EXPECT_EQ(game::ContentOf(c.code), &c) << c.name;
    for (int unknown : {-1, 32, 48, 50}) EXPECT_FALSE(game::KnownCode(unknown)) << unknown;
}

}  // namespace
}  // namespace boardtest
