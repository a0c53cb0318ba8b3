// Items arriving by themselves: the spawn cycle, where each kind may land, start values, floating bubbles.
#include <algorithm>
#include <cmath>
#include <set>

#include "challenge_test_fixture.h"
#include "engine/Collider.h"
#include "engine/SkeletonAnim.h"
#include "play/BlockColorDefine.h"
#include "play/BubblePrefaps.h"
#include "play/GridPrefab.h"

namespace boardtest {
namespace {

using game::MapInfor;
namespace Code = game::Code;

// Plays the arrival of items on small hand-written boards. A test loads a level, then either goes
// through the scheduler with SpawnItem and steps time until the spawns land, or calls one
// SpawnRandom method directly to look at its placement rules alone. Results are read from the cell
// codes, the per-kind counters and the pool. Counters and candidate lists live on the shared
// gameplay control, so they have to be reset before each level, or one case would limit the next.
class SpawnTest : public ChallengeTest {
  protected:
    /// Sets the level up as the builder does for the spawn state: counts and lists from the level only.
    void SetUpSpawnLevel(const MapInfor& L) {
        gc->ListGridsIceSpread.clear();
        gc->ListGridsChocolate.clear();
        gc->ListGridsSpawnWaterMelon.clear();
        gc->ListGridsSpawnBalloon.clear();
        // Has to come before SetUpLevel, which counts the items the level already holds; zeroing
        // afterwards would lose them. A level with two iced cells, for example, must end up with
        // CountSpawnIceNormal at 2.
        ZeroCounts();
        SetUpLevel(L);
        // Together with the next call this puts the scheduler at the start of a cycle, so that
        // drop numbers in the tests count from 1.
        game::GameplayControlTestAccess::CountSpawnItem(*gc) = 0;
        gc->ResetBoolSpawnItem();
    }
    void ZeroCounts() {
        // Walks over pointers so that the members themselves are set to zero, not copies. A
        // counter for a new limited kind belongs in this list too, or its value carries over
        // between cases.
        for (int* c : {&gc->CountBlockTime,      &gc->CountBoomSp1,          &gc->CountBoomSp2,
                       &gc->CountSpawnBombToxic, &gc->CountSpawnRocketToxic, &gc->CountSpawnBubble,
                       &gc->CountSpawnBoxCotton, &gc->CountSpawnEmptyBall,   &gc->CountSpawnBoomIce,
                       &gc->CountSpawnGosh,      &gc->CountSpawnChainIron,   &gc->CountSpawnBoxIron,
                       &gc->CountSpawnBoxRandom, &gc->CountSpawnIceNormal,   &gc->CountSpawnBubbleBig,
                       &gc->CountSpawnRocket,    &gc->CountSpawnThreeRocket, &gc->CountSpawnWaterMelon,
                       &gc->CountSpawnBalloon,   &gc->CountSpawnBoxColor,    &gc->CountSpawnBrick})
            *c = 0;
    }
    int CellsWithCode(int code) const {
        int n = 0;
        // The comparison adds 1 for a match and 0 otherwise.
        for (const Grid* g : gc->ListAllGrids) n += g->TypeId == code;
        return n;
    }
    void Invoke(void (GameplayControl::*op)()) {
        GameplayControl* control = gc;
        (control->*op)();
    }
    /// One accepted drop as far as the scheduler is concerned, and time for its spawns to land.
    void DropAndWait() {
        // The 0.6 seconds leave a margin over the half second a spawn needs to land.
        gc->SpawnItem();
        Run(0.6f);
    }
};

// Blocks(3, 2) gives two rows of "1 1 1"; only the first column goes without the leading space.
MapInfor Blocks(int w, int h) {
    std::string row;
    for (int x = 0; x < w; ++x) row += x ? " 1" : "1";
    return LevelFromRows(std::vector<std::string>(static_cast<size_t>(h), row));
}

TEST_F(SpawnTest, CrossBombOnlyLevelSpawnsOnEveryThirdDropOnceThreeAreOut) {
    MapInfor L = Blocks(5, 5);
    L.AutoSpawnBoomSp1 = true;
    SetUpSpawnLevel(L);

    // Drop 1 refills the missing kind; drops 2, 3 idle; 4 starts a new cycle; 5 idles; 6 spawns ...
    const int expected[] = {1, 1, 1, 1, 1, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3};
    // Bombs arrive on drops 1, 6 and 9. The six drops after that add nothing, because three cross
    // bombs are the most the board may hold.
    for (size_t i = 0; i < std::size(expected); ++i) {
        gc->SpawnItem();
        // 0.45 s stops just short of the landing and the 0.15 s below goes past it. Only the first
        // drop can expect an empty board in between, since later drops find earlier bombs there.
        Run(0.45f);
        if (i == 0) {
            EXPECT_EQ(CellsWithCode(Code::CrossBomb), 0) << "a spawn lands only after half a second";
        }
        Run(0.15f);
        // Counter and board are compared separately, so a counter that drifts away from the real
        // cells shows up at the drop where it happens.
        EXPECT_EQ(gc->CountBoomSp1, expected[i]) << "after drop " << i + 1;
        EXPECT_EQ(CellsWithCode(Code::CrossBomb), expected[i]) << "after drop " << i + 1;
    }
}

TEST_F(SpawnTest, KindThatRunsOutIsRefilledByTheNextDropOfTheCycle) {
    MapInfor L = Blocks(5, 5);
    L.AutoSpawnBoomSp1 = true;
    SetUpSpawnLevel(L);
    for (int i = 0; i < 4; ++i) DropAndWait();  // one bomb, two idle drops, a new cycle
    ASSERT_EQ(gc->CountBoomSp1, 1);

    // The bomb goes off; the kind has not had its turn in the new cycle, so the next drop brings one back
    // instead of idling.
    for (Grid* g : gc->ListAllGrids)
        if (g->TypeId == Code::CrossBomb) {
            // Turns the cell back into a plain block by hand. The code and the block flag are set
            // after the reset, so the cell ends as an ordinary block.
            g->ResetGrid();
            g->TypeId = Code::Block;
            g->haveBlockCell = true;
        }
    // The bomb was removed without the game's own clearing, so the counter has to be lowered here;
    // the scheduler would otherwise still see one bomb out.
    gc->CountBoomSp1 = 0;
    // This is drop 5, which idles in the previous test, where the count stays at 1. Here it brings
    // a bomb because the count has fallen to 0.
    DropAndWait();
    EXPECT_EQ(gc->CountBoomSp1, 1);
    EXPECT_EQ(CellsWithCode(Code::CrossBomb), 1);
}

TEST_F(SpawnTest, QuickDropsBothLandAndLevelStartDropsWhatIsPending) {
    MapInfor L = Blocks(5, 5);
    L.AutoSpawnBoomSp1 = true;
    L.AutoSpawnBoomSp2 = true;
    L.AutoSpawnBubbleBig = true;  // comes besides whatever else the drop brings
    SetUpSpawnLevel(L);

    // No frame runs between the two calls, so both drops are pending together. Each brings a
    // different bomb, but the pair adds just one big bubble.
    gc->SpawnItem();
    gc->SpawnItem();
    Run(0.6f);
    EXPECT_EQ(CellsWithCode(Code::CrossBomb), 1);
    EXPECT_EQ(CellsWithCode(Code::AreaBomb), 1);
    EXPECT_EQ(gc->CountSpawnBubbleBig, 1);

    SetUpSpawnLevel(L);
    gc->SpawnItem();
    // The wait after this is as long as the one that let the spawns land above, so an empty board
    // means they were dropped and not merely late.
    gc->CancelPendingSpawns();
    Run(0.6f);
    EXPECT_EQ(CellsWithCode(Code::CrossBomb), 0);
    EXPECT_EQ(gc->CountSpawnBubbleBig, 0);
}

TEST_F(SpawnTest, CoveredBlocksTakeNoItemButBigBubblesBricksFruitAndBalloonsStillCome) {
    // Every block carries a cover; (0,0) is a fruit cell with blocks below, (3,3) a balloon cell with
    // blocks above; (0,3) is free in the bottom row.
    MapInfor L = LevelFromRows({"0 1 1 1", "1 1 1 1", "1 1 1 1", "0 1 1 0"});
    // Counts blocks only, because free cells are skipped before i++ runs. The 13 blocks take the
    // four covers in turn: (0,1) gets normal ice, (0,2) chocolate, (1,0) spreading ice, (1,1) a
    // chain, and so on, which makes four iced cells and three of each other cover.
    int i = 0;
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y) {
            if (TileAt(L, x, y).TypeId != Code::Block) continue;
            switch (i++ % 4) {
                case 0:
                    TileAt(L, x, y).LevelIceNormal = 1;
                    break;
                case 1:
                    TileAt(L, x, y).LevelChocolate = 1;
                    break;
                case 2:
                    TileAt(L, x, y).LevelIceSpread = 1;
                    break;
                default:
                    TileAt(L, x, y).LevelChainIron = 1;
                    break;
            }
        }

    struct Case {
        const char* name;
        void (GameplayControl::*op)();
        std::set<std::pair<int, int>> cells;  ///< where the item may land; empty: nowhere
        int code;                             ///< its code there (-1: the code stays)
    };
    const Case cases[] = {
        {"cross bomb", &GameplayControl::SpawnRandom_BoomSp1, {}, 0},
        {"iron box", &GameplayControl::SpawnRandom_BoxIronLv3, {}, 0},
        {"ghost", &GameplayControl::SpawnRandom_Gosh, {}, 0},
        {"toxic bomb", &GameplayControl::SpawnRandom_BombToxic10, {}, 0},
        {"colour box", &GameplayControl::SpawnRandom_BoxColor, {}, 0},
        {"chain", &GameplayControl::SpawnRandom_ChainIron, {}, 0},
        {"normal ice", &GameplayControl::SpawnRandom_IceNormalLv1, {}, 0},
        {"brick", &GameplayControl::SpawnRandom_BrickLv2, {{0, 0}, {0, 3}, {3, 3}}, Code::BrickLv2},
        {"watermelon", &GameplayControl::SpawnRandom_WaterMelon, {{0, 0}}, Code::WaterMelon},
        {"balloon", &GameplayControl::SpawnRandom_Balloon, {{3, 3}}, Code::Balloon},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUpSpawnLevel(L);
        // Set after the level setup, which clears these lists. Both lists offer both corners, so
        // the spawn itself must choose: fruit needs blocks below and takes (0,0), a balloon needs
        // blocks above and takes (3,3).
        gc->ListGridsSpawnWaterMelon = {Cell(0, 0), Cell(3, 3)};
        gc->ListGridsSpawnBalloon = {Cell(0, 0), Cell(3, 3)};
        // Drops the counts the level's own covers produced. Four iced cells would already exceed
        // the limit of 3 for normal ice, and the spawn would then fail for that reason and not
        // because the blocks are covered.
        ZeroCounts();
        const std::vector<std::string> before = Codes();
        Invoke(c.op);
        std::set<std::pair<int, int>> changed;
        // Compares with the level the board was built from, so the cells found are those the spawn
        // changed.
        for (const Grid* g : gc->ListAllGrids)
            if (g->TypeId != TileAt(L, g->X, g->Y).TypeId) changed.insert({g->X, g->Y});
        if (c.cells.empty()) {
            EXPECT_EQ(Codes(), before);
            // Ice and chains are levels kept beside the cell's code, so the code alone might not
            // reveal one that was added. The counters must stay at 0 as well.
            EXPECT_EQ(gc->CountSpawnIceNormal + gc->CountSpawnChainIron + gc->CountBoomSp1 +
                          gc->CountSpawnBoxIron + gc->CountSpawnGosh + gc->CountSpawnBombToxic +
                          gc->CountSpawnBoxColor,
                      0);
            continue;
        }
        // Stops here if nothing changed, since begin() is dereferenced next.
        ASSERT_EQ(changed.size(), 1u);
        EXPECT_TRUE(c.cells.count(*changed.begin()));
        EXPECT_EQ(Cell(changed.begin()->first, changed.begin()->second)->TypeId, c.code);
        // These kinds land on free cells and leave the block flag off, unlike the countdown items
        // in the next test, which replace a block and keep it on.
        EXPECT_FALSE(Cell(changed.begin()->first, changed.begin()->second)->haveBlockCell);
    }

    // A big bubble floats over anything but cakes, blocked tiles and holes, a covered block included.
    SetUpSpawnLevel(L);
    gc->SpawnRandom_BubbleBigLv2();
    EXPECT_EQ(gc->CountSpawnBubbleBig, 1);
    int bubbles = 0;
    // Counts a bubble only if it has level 2 and its renderer is visible, so a level set without a
    // picture would not pass.
    for (const Grid* g : gc->ListAllGrids) bubbles += g->LevelBubbleBig == 2 && game::IsShown(g->BubbleBig);
    EXPECT_EQ(bubbles, 1);
}

TEST_F(SpawnTest, SpawnedCountdownsShowTheirStartValueAndTickFromThere) {
    // One uncovered block: every spawn lands on it.
    const MapInfor base = LevelFromRows({"0 0 0", "0 1 0", "0 0 0"});
    struct Case {
        const char* name;
        void (GameplayControl::*op)();
        // Null for kinds that need no flag in the level. The two time blocks need theirs set
        // before the level is loaded.
        bool MapInfor::*flag;
        int code;
        eng::TextMesh* Grid::*text;
        int Grid::*counter;
        int shown;  ///< the number first shown; the counter then holds one less
    };
    using G = Grid;
    // The number in a name isn't always the first one shown: ice bomb 10 shows 11 and holds 10,
    // while time block 10 shows 10 and holds 9. In both, the text runs one ahead of the counter.
    const Case cases[] = {
        {"time block 10", &GameplayControl::SpawnRandom_BlockTime10, &MapInfor::IsHaveBlockTime,
         Code::TimeBlock, &G::TxtBlockTime, &G::TimeBlockTime, 10},
        {"time block 20", &GameplayControl::SpawnRandom_BlockTime20, &MapInfor::IsHaveBlockTime20,
         Code::TimeBlock, &G::TxtBlockTime, &G::TimeBlockTime, 20},
        {"ice bomb 10", &GameplayControl::SpawnRandom_BoomIce10, nullptr, Code::IceTimeBomb,
         &G::TxtTimeBombIce, &G::TimeBombIce, 11},
        {"ice bomb 15", &GameplayControl::SpawnRandom_BoomIce15, nullptr, Code::IceTimeBomb,
         &G::TxtTimeBombIce, &G::TimeBombIce, 16},
        {"ice bomb 20", &GameplayControl::SpawnRandom_BoomIce20, nullptr, Code::IceTimeBomb,
         &G::TxtTimeBombIce, &G::TimeBombIce, 21},
        {"toxic bomb 10", &GameplayControl::SpawnRandom_BombToxic10, nullptr, Code::BombToxic,
         &G::TxtTimeBombToxic, &G::TimeBombToxic, 11},
        {"toxic bomb 15", &GameplayControl::SpawnRandom_BombToxic15, nullptr, Code::BombToxic,
         &G::TxtTimeBombToxic, &G::TimeBombToxic, 16},
        {"toxic rocket 5", &GameplayControl::SpawnRandom_RocketToxic5, nullptr, Code::RocketToxic,
         &G::TxtTimeRocketToxic, &G::TimeRocketToxic, 5},
        {"toxic rocket 7", &GameplayControl::SpawnRandom_RocketToxic7, nullptr, Code::RocketToxic,
         &G::TxtTimeRocketToxic, &G::TimeRocketToxic, 7},
        {"empty ball", &GameplayControl::SpawnRandom_EmptyBall, nullptr, Code::EmptyBall,
         &G::TxtTimeEmptyBall, &G::TimeEmptyBall, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy for each case, so that a flag set for one time block doesn't reach the next case.
        MapInfor L = base;
        if (c.flag) L.*c.flag = true;
        SetUpSpawnLevel(L);
        Invoke(c.op);
        Grid* g = Cell(1, 1);
        ASSERT_EQ(g->TypeId, c.code);
        EXPECT_TRUE(g->haveBlockCell);
        ASSERT_NE(g->*c.text, nullptr);
        EXPECT_EQ((g->*c.text)->text, std::to_string(c.shown));
        EXPECT_EQ(g->*c.counter, c.shown - 1);
        // Ends one move. For ice bomb 10 the text goes from 11 to 10 and the counter from 10 to 9,
        // keeping the gap of one.
        gc->EndOfMoveHazards();
        EXPECT_EQ((g->*c.text)->text, std::to_string(c.shown - 1));
        EXPECT_EQ(g->*c.counter, c.shown - 2);
    }
}

TEST_F(SpawnTest, SpawnsRespectTheirLimits) {
    struct Case {
        const char* name;
        void (GameplayControl::*op)();
        int GameplayControl::*count;
        int most;
    };
    const Case cases[] = {
        {"cross bombs", &GameplayControl::SpawnRandom_BoomSp1, &GameplayControl::CountBoomSp1, 3},
        {"ice bombs", &GameplayControl::SpawnRandom_BoomIce10, &GameplayControl::CountSpawnBoomIce, 1},
        {"ghosts", &GameplayControl::SpawnRandom_Gosh, &GameplayControl::CountSpawnGosh, 1},
        {"triple rockets", &GameplayControl::SpawnRandom_ThreeRocket, &GameplayControl::CountSpawnThreeRocket,
         1},
        {"big bubbles", &GameplayControl::SpawnRandom_BubbleBigLv1, &GameplayControl::CountSpawnBubbleBig, 5},
        {"normal ice", &GameplayControl::SpawnRandom_IceNormalLv2, &GameplayControl::CountSpawnIceNormal, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUpSpawnLevel(Blocks(4, 4));
        // Eight tries are more than the highest limit, 5, and the 16 blocks leave room for them
        // all, so it is the limit that stops the spawns and not a full board. The calls bypass
        // SpawnItem, which shows that each method keeps its limit itself.
        for (int i = 0; i < 8; ++i) Invoke(c.op);
        EXPECT_EQ(gc->*c.count, c.most);
    }
}

TEST_F(SpawnTest, FloatingBubblesSitOneCellOutsideSixDifferentRows) {
    // Holes make the edges ragged: the bubbles follow the outermost cell of each row.
    MapInfor L = LevelFromRows({"49 1 1 1 1 1 1 49", "1 1 1 1 1 1 1 1", "49 49 1 1 1 1 1 1",
                                "1 1 1 1 1 1 1 49", "1 1 1 1 1 1 1 1", "49 1 1 1 1 1 49 49",
                                "1 1 1 1 1 1 1 1", "49 49 49 49 49 49 49 49"});
    L.AutoSpawnBubble = true;
    L.CountQuest = 3;
    SetUpSpawnLevel(L);
    gc->SpawnBubbleOutBoder();

    // The loop below indexes six entries. The order matters too: the first three bubbles belong to
    // the left edge, the last three to the right.
    ASSERT_EQ(game::GameplayControlTestAccess::FloatingBubbles(*gc).size(), 6u);
    EXPECT_EQ(gc->CountBubbleOutBoder, 6);
    EXPECT_EQ(world->pool().SpawnedCount(gc->BubblePrefap), 6);
    std::set<int> leftRows, rightRows;
    for (size_t k = 0; k < 6; ++k) {
        eng::GameObject* b = game::GameplayControlTestAccess::FloatingBubbles(*gc)[k];
        EXPECT_EQ(b->tag, "BubblePrefaps");
        EXPECT_NE(b->GetComponent<eng::Collider2D>(), nullptr);
        const auto* look = b->GetComponent<game::BubblePrefaps>();
        ASSERT_NE(look, nullptr);
        EXPECT_GE(look->SkinDog, 0);
        EXPECT_LE(look->SkinDog, 2);
        // Which row, and its outermost cell on the bubble's side.
        const eng::Vec3 p = b->position();
        // Finds the row by height, using column 0. This works for ragged rows as well, because a
        // hole still has a cell with a position.
        int row = -1;
        for (int y = 0; y < gc->SizeMatrixY; ++y)
            if (std::abs(Cell(0, y)->gameObject()->position().y - p.y) < 1e-4f) row = y;
        ASSERT_GE(row, 0);
        EXPECT_NE(row, 7) << "a row of holes only has no edge";
        // For the row "49 49 1 1 1 1 1 1" this gives first = 2 and last = 7. A left bubble then
        // sits one unit left of column 2, a right one a unit right of column 7.
        int first = -1, last = -1;
        for (int x = 0; x < gc->SizeMatrixX; ++x)
            if (Cell(x, row)->TypeId != Code::Hole) {
                if (first < 0) first = x;
                last = x;
            }
        const float edge = Cell(k < 3 ? first : last, row)->gameObject()->position().x;
        EXPECT_NEAR(p.x, edge + (k < 3 ? -1.f : 1.f), 1e-4f);
        (k < 3 ? leftRows : rightRows).insert(row);
    }
    // Sets drop repeats, so three entries mean three different rows on that side.
    EXPECT_EQ(leftRows.size(), 3u);
    EXPECT_EQ(rightRows.size(), 3u);

    // Placing again replaces them; a level without a kitten target has none.
    gc->SpawnBubbleOutBoder();
    // Still 6 and not 12: the earlier bubbles went back to the pool before the new ones were
    // taken.
    EXPECT_EQ(world->pool().SpawnedCount(gc->BubblePrefap), 6);
    // Changes the loaded level in place, without setting the board up again, so the next call
    // reads the target as 0 and only clears.
    gc->ListMap[1].CountQuest = 0;
    gc->SpawnBubbleOutBoder();
    EXPECT_EQ(world->pool().SpawnedCount(gc->BubblePrefap), 0);
    EXPECT_TRUE(game::GameplayControlTestAccess::FloatingBubbles(*gc).empty());
}

TEST_F(SpawnTest, LevelIceCountsAndHoldsTheAnimalsAndGhostsUnderItStill) {
    MapInfor L = LevelFromRows({"4 2 4 2"});
    TileAt(L, 0, 0).LevelIceNormal = 1;
    TileAt(L, 1, 0).LevelIceNormal = 2;
    SetUpSpawnLevel(L);
    // Counts iced cells, not ice levels: levels 1 and 2 give 2, not 3.
    EXPECT_EQ(gc->CountSpawnIceNormal, 2);
    // Pictures are indexed from 0, so ice of level 2 uses entry 1.
    EXPECT_EQ(Cell(1, 0)->IceNormalRender->sprite, game::BlockColorDefine::Instance()->LstIceNormal[1]);
    // The two cells under ice must stand at speed 0. The same two animals without ice run at speed
    // 1, which shows that the ice stops them and not the level setup.
    const std::pair<eng::SpriteRenderer*, float> anims[] = {{Cell(0, 0)->TileGhost, 0.f},
                                                            {Cell(1, 0)->Bubble, 0.f},
                                                            {Cell(2, 0)->TileGhost, 1.f},
                                                            {Cell(3, 0)->Bubble, 1.f}};
    for (const auto& [r, speed] : anims) {
        const eng::SkeletonAnim* a = game::SkeletonOf(r);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->timeScale, speed) << r->gameObject()->name;
    }
}

TEST_F(SpawnTest, RocketTargetsPreferQuestItemsThenAnyItemThenAnyContent) {
    SetUpSpawnLevel(LevelFromRows({"1 0 5 49", "10 1 0 15"}));
    // Makes the two items visible by hand, because the first two rounds depend on which item
    // renderers are shown.
    game::SetShown(Cell(0, 1)->BoxIronRender, true);
    game::SetShown(Cell(3, 1)->BoomSport1, true);
    auto targets = [&] {
        gc->LoadListGridTargetRocket();
        std::set<std::pair<int, int>> s;
        for (const Grid* g : gc->LstGridTarget) s.insert({g->X, g->Y});
        return s;
    };
    // With a quest kind listed, only its cell is a target, although the iron box is visible too.
    // Clearing the list below brings both back.
    gc->LstIdQuestTargetRocket = {Code::CrossBomb};
    EXPECT_EQ(targets(), (std::set<std::pair<int, int>>{{3, 1}}));
    gc->LstIdQuestTargetRocket.clear();
    EXPECT_EQ(targets(), (std::set<std::pair<int, int>>{{0, 1}, {3, 1}}));
    // Hiding both items forces the last choice, by cell content. The cells at (0,1) and (3,1) stay
    // targets through their codes, 10 and 15.
    game::SetShown(Cell(0, 1)->BoxIronRender, false);
    game::SetShown(Cell(3, 1)->BoomSport1, false);
    // Nothing stands out: any cell with content, but no free cell, blocked tile or hole.
    EXPECT_EQ(targets(), (std::set<std::pair<int, int>>{{0, 0}, {0, 1}, {1, 1}, {3, 1}}));
}

TEST_F(SpawnTest, LevelStartPlacesItsTimeBlockAndFloatingBubbles) {
    MapInfor L = LevelFromRows(std::vector<std::string>(8, "1 1 0 0 0 0 1 1"));
    L.IsHaveBlockTime = true;
    L.AutoSpawnBubble = true;
    L.CountQuest = 4;
    // Goes through the real level start, not SetUpSpawnLevel, and no drop is made: the time block
    // and the bubbles must come from the start itself.
    StartLevel(L);
    ASSERT_EQ(CellsWithCode(Code::TimeBlock), 1);
    for (const Grid* g : gc->ListAllGrids)
        if (g->TypeId == Code::TimeBlock) {
            // Same gap as for a time block spawned directly: 10 is shown while the counter already
            // holds 9.
            EXPECT_EQ(g->TxtBlockTime->text, "10");
            EXPECT_EQ(g->TimeBlockTime, 9);
        }
    EXPECT_EQ(gc->CountBlockTime, 1);
    EXPECT_EQ(world->pool().SpawnedCount(gc->BubblePrefap), 6);
}

}  // namespace
}  // namespace boardtest
