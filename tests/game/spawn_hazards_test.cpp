// The end-of-move hazard step: countdowns and what they do at zero, ghosts, spreading ice and chocolate,
// brick spawners, colour boxes, and the clearing drop that advances none of it.
#include <map>
#include <optional>

#include "challenge_test_fixture.h"
#include "play/BlockColorDefine.h"
#include "screens/LosePopupControl.h"

namespace boardtest {
namespace {

using game::MapInfor;
using game::SetShown;
namespace Code = game::Code;
using XY = std::pair<int, int>;

// Shared setup for tests that call EndOfMoveHazards directly or through a drop. Several tests load
// more than one level on the same gc, so whatever the hazard step keeps between moves has to be
// reset along with the board.
class HazardTest : public ChallengeTest {
  protected:
    // The lists are emptied before SetUpLevel, not after: loading the level enters its iced cells
    // into them, as the first test shows by finding one entry before any move. Clearing afterwards
    // would drop those entries and the layers would not spread.
    void SetUpHazardLevel(const MapInfor& L) {
        gc->ListGridsIceSpread.clear();
        gc->ListGridsChocolate.clear();
        gc->LstGhost.clear();
        // Chocolate and brick growth run on every second move. Zeroing both counters makes each
        // case start at the same phase, with no growth on move 1 and growth on move 2.
        game::GameplayControlTestAccess::CountMoveSpawnChocolate(*gc) = 0;
        game::GameplayControlTestAccess::CountMoveSpawnBrick(*gc) = 0;
        SetUpLevel(L);
    }
    /// Gives a cell a countdown item with its counter as the last tick left it.
    void PutCountdown(int x, int y, int code, eng::SpriteRenderer* Grid::*picture, int Grid::*counter,
                      int value) {
        // The pointers to members let one helper serve every countdown item. A value of 0 makes
        // the item go off on the next hazard step. The label is not written here, so a test that
        // reads it before a tick must set it.
        Grid* g = Cell(x, y);
        g->TypeId = code;
        g->haveBlockCell = true;
        SetShown(g->*picture, true);
        g->*counter = value;
    }
    // Sorts by X, then Y, so expected lists must be written in that order too. The predicate is a
    // plain function pointer, which means lambdas passed here cannot capture anything.
    std::vector<XY> CellsWith(bool (*pred)(const Grid*)) const {
        std::vector<XY> out;
        for (const Grid* g : gc->ListAllGrids)
            if (pred(g)) out.push_back({g->X, g->Y});
        std::sort(out.begin(), out.end());
        return out;
    }
};

// Plays two real drops on one board. The first clears a row and must leave the time block, colour
// box and ice alone; the second clears nothing and must move all three on by one step.
TEST_F(HazardTest, ClearingDropAdvancesNothingAndAPlainDropAdvancesEverything) {
    MapInfor L = LevelFromRows({"1 1 1 1 0", "6 29 1 0 0", "1 1 1 1 0", "1 1 1 1 0"});
    // Setup lists this one iced cell. The list stays at 1 after the clearing drop and reaches 2
    // after the plain one.
    TileAt(L, 2, 2).LevelIceSpread = 1;
    SetUpHazardLevel(L);
    // The stored counter runs one below the number on show: 5 with a label of "6". A tick shows
    // the counter and then lowers it, which gives label "5" and counter 4.
    PutCountdown(0, 1, Code::TimeBlock, &Grid::TileBlockTime, &Grid::TimeBlockTime, 5);
    Cell(0, 1)->TxtBlockTime->text = "6";
    SetShown(Cell(1, 1)->BoxColor, true);
    SetTray(kSingle, kSingle, kSingle);

    Drag(0, 4, 0);  // completes the top row
    Run(1.f);
    ASSERT_EQ(Cell(0, 0)->TypeId, Code::Free) << "the row was cleared";
    EXPECT_EQ(gc->ComboMatchCount, 1);
    EXPECT_EQ(Cell(0, 1)->TimeBlockTime, 5);
    EXPECT_EQ(Cell(0, 1)->TxtBlockTime->text, "6");
    EXPECT_EQ(Cell(1, 1)->TypeId, Code::RedBox);
    EXPECT_EQ(gc->ListGridsIceSpread.size(), 1u);

    // Row 1 still has a hole at (3, 1), and column 4 is free apart from this piece, so no line is
    // completed.
    Drag(1, 4, 1);  // completes nothing
    Run(1.f);
    ASSERT_EQ(Cell(4, 1)->TypeId, Code::Block);
    EXPECT_EQ(gc->ComboMatchCount, 0);
    EXPECT_EQ(Cell(0, 1)->TimeBlockTime, 4);
    EXPECT_EQ(Cell(0, 1)->TxtBlockTime->text, "5");
    EXPECT_EQ(Cell(1, 1)->TypeId, Code::YellowBox);
    EXPECT_EQ(gc->ListGridsIceSpread.size(), 2u);
}

// Counts moves until the loss for both ways a time block can arrive. Placed at level start it
// shows 10 and lasts ten moves; placed by the hazard step it is ticked in that same step, shows 9
// and lasts nine.
TEST_F(HazardTest, TimeBlockLosesTheLevelOnTheTickThatShowsZero) {
    struct Case {
        const char* name;
        bool placedAtStart;  ///< placed like the level start does, else by the hazard step itself
        int movesToLose;
    };
    // The play scene's lose popup, as the popup builder makes it.
    eng::GameObject* lose = world->CreateObject("LosePopup");
    lose->SetActive(false);
    lose->AddComponent<game::LosePopupControl>();
    gc->LosePopup = lose;
    for (const Case c : {Case{"placed at level start", true, 10}, Case{"placed by the step", false, 9}}) {
        SCOPED_TRACE(c.name);
        // With a single block on the board, the random placement has one candidate, so the test
        // can name the cell.
        MapInfor L = LevelFromRows({"0 0 0", "0 1 0", "0 0 0"});
        L.IsHaveBlockTime = true;
        // The first case ends with one time block counted, so the count goes back to zero before
        // the second.
        gc->CountBlockTime = 0;
        SetUpHazardLevel(L);
        if (c.placedAtStart) {
            gc->SpawnRandom_BlockTime10();
        } else {
            gc->EndOfMoveHazards();  // places it (shows 10) and ticks it (shows 9)
        }
        Grid* t = Cell(1, 1);
        ASSERT_EQ(t->TypeId, Code::TimeBlock);
        // The first child of the tile picture is the low-time warning. It must be active at 2, 1
        // and 0, and inactive from 3 upwards.
        eng::GameObject* warning = t->TileBlockTime->gameObject()->GetChild(0);
        ASSERT_NE(warning, nullptr);
        int shown = c.placedAtStart ? 10 : 9;
        EXPECT_EQ(t->TxtBlockTime->text, std::to_string(shown));
        // IsFailed is checked before each tick, so losing a move early fails here. In the second
        // case it also proves that loading the level cleared the first case's loss.
        for (int m = 1; m <= c.movesToLose; ++m) {
            EXPECT_FALSE(gc->IsFailed) << "before move " << m;
            gc->EndOfMoveHazards();
            --shown;
            EXPECT_EQ(t->TxtBlockTime->text, std::to_string(shown)) << "move " << m;
            EXPECT_EQ(warning->activeSelf(), shown < 3) << "move " << m;
        }
        EXPECT_TRUE(gc->IsFailed);
        EXPECT_EQ(t->TxtBlockTime->text, "0");
        // The lose popup is told to point at the block that ran out.
        const auto* popup = gc->LosePopup ? gc->LosePopup->GetComponent<game::LosePopupControl>() : nullptr;
        ASSERT_NE(popup, nullptr);
        EXPECT_TRUE(popup->IsLoseTimeMove);
        EXPECT_EQ(popup->FocusPoss, t->gameObject());
        EXPECT_EQ(gc->CountBlockTime, 1) << "the block stays on the board";
        // One more step after the loss must leave both label and counter at 0 rather than going
        // negative.
        gc->EndOfMoveHazards();
        EXPECT_EQ(t->TxtBlockTime->text, "0");
        EXPECT_EQ(t->TimeBlockTime, 0);
    }
}

// The corner bomb has three neighbours on the board and ices them all. The bomb at (3, 3) has
// eight, of which codes 0, 5, 49, 3 and 6 must resist, leaving only the three cells of the row
// below.
TEST_F(HazardTest, IceBombFreezesOnlyNeighboursOnTheBoardThatCanFreeze) {
    // A bomb in the corner and one with a neighbour of every kind that resists ice.
    SetUpHazardLevel(LevelFromRows({"11 1 0 0 0", "10 15 0 0 0", "0 0 0 5 49", "0 0 3 11 6", "0 0 1 15 10"}));
    for (const XY& b : {XY{0, 0}, XY{3, 3}})
        PutCountdown(b.first, b.second, Code::IceTimeBomb, &Grid::TileTimeBombIce, &Grid::TimeBombIce, 0);
    // Both bombs were put down by hand, so the counter is set to match. Each blast takes one off,
    // ending at 0.
    gc->CountSpawnBoomIce = 2;
    gc->CountSpawnIceNormal = 0;

    gc->EndOfMoveHazards();
    EXPECT_EQ(Cell(0, 0)->TypeId, Code::Free);
    EXPECT_EQ(Cell(3, 3)->TypeId, Code::Free);
    EXPECT_EQ(gc->CountSpawnBoomIce, 0);
    const std::vector<XY> iced =
        CellsWith([](const Grid* g) { return g->LevelIceNormal == 2 && game::IsShown(g->IceNormalRender); });
    EXPECT_EQ(iced, (std::vector<XY>{{0, 1}, {1, 0}, {1, 1}, {2, 4}, {3, 4}, {4, 4}}));
    // Asked again without the level and picture conditions: equal lists mean no cell got ice of
    // another level or ice that is not drawn.
    EXPECT_EQ(CellsWith([](const Grid* g) { return g->LevelIceNormal > 0; }), iced);
    EXPECT_EQ(Cell(1, 1)->TypeId, Code::CrossBomb) << "ice lies over the item";
    // The sprite list is zero-based, so level 2 ice uses index 1.
    EXPECT_EQ(Cell(4, 4)->IceNormalRender->sprite, game::BlockColorDefine::Instance()->LstIceNormal[1]);
    EXPECT_EQ(gc->CountSpawnIceNormal, 0) << "a bomb's ice is not counted as level ice";
}

// The bomb greys the plain uncovered blocks around it. The time block, the bubble and the block
// under ice keep their type, so five of the eight neighbours change.
TEST_F(HazardTest, ToxicBombGreysUncoveredBlocksWhichTickFromTheNextMoveOnly) {
    MapInfor L = LevelFromRows({"6 1 1", "1 25 1", "1 1 2"});
    TileAt(L, 1, 0).LevelIceNormal = 1;
    SetUpHazardLevel(L);
    PutCountdown(1, 1, Code::BombToxic, &Grid::BombToxic, &Grid::TimeBombToxic, 0);
    gc->CountSpawnBombToxic = 1;
    const std::vector<XY> expectGrey{{0, 1}, {0, 2}, {1, 2}, {2, 0}, {2, 1}};
    auto grey = [&] { return CellsWith([](const Grid* g) { return g->TypeId == Code::GreyBlock; }); };

    gc->EndOfMoveHazards();
    EXPECT_EQ(Cell(1, 1)->TypeId, Code::Free);
    EXPECT_FALSE(Cell(1, 1)->haveBlockCell);
    EXPECT_EQ(gc->CountSpawnBombToxic, 0);
    ASSERT_EQ(grey(), expectGrey);
    for (const XY& p : expectGrey) {
        const Grid* g = Cell(p.first, p.second);
        EXPECT_TRUE(g->haveBlockCell);
        EXPECT_TRUE(game::IsShown(g->BlockGrey));
        EXPECT_EQ(g->TxtTimeBlockGrey->text, "3") << "ticked once when made, not again by this move";
        EXPECT_EQ(g->TimeBlockGrey, 2);
    }
    EXPECT_EQ(Cell(0, 0)->TypeId, Code::TimeBlock);
    EXPECT_EQ(Cell(2, 2)->TypeId, Code::BubbleLv1);
    EXPECT_EQ(Cell(1, 0)->TypeId, Code::Block) << "a block under ice stays";

    // The label showed 3 after the blast; these two steps bring it to 2 and then 1, with the
    // blocks still grey.
    for (int m = 2; m <= 3; ++m) gc->EndOfMoveHazards();
    EXPECT_EQ(grey(), expectGrey);
    EXPECT_EQ(Cell(0, 1)->TxtTimeBlockGrey->text, "1");
    gc->EndOfMoveHazards();  // shows 0: the blocks come back
    EXPECT_TRUE(grey().empty());
    for (const XY& p : expectGrey) {
        const Grid* g = Cell(p.first, p.second);
        EXPECT_EQ(g->TypeId, Code::Block);
        EXPECT_TRUE(g->haveBlockCell);
        EXPECT_TRUE(game::IsShown(g->subRender));
        EXPECT_FALSE(game::IsShown(g->BlockGrey));
    }
}

// A cover pauses the countdown without resetting it: 5 stays 5 under chocolate or spreading ice,
// and drops to 4 on the first step after the cover is gone.
TEST_F(HazardTest, ToxicItemsUnderACoverHoldTheirCount) {
    MapInfor L = LevelFromRows({"25 26"});
    TileAt(L, 0, 0).LevelChocolate = 1;
    TileAt(L, 1, 0).LevelIceSpread = 1;
    SetUpHazardLevel(L);
    PutCountdown(0, 0, Code::BombToxic, &Grid::BombToxic, &Grid::TimeBombToxic, 5);
    PutCountdown(1, 0, Code::RocketToxic, &Grid::RocketToxic, &Grid::TimeRocketToxic, 5);
    gc->EndOfMoveHazards();
    EXPECT_EQ(Cell(0, 0)->TimeBombToxic, 5);
    EXPECT_EQ(Cell(1, 0)->TimeRocketToxic, 5);
    // A layer is recorded both on the cell and in the controller's list, so lifting it by hand
    // means clearing both.
    Cell(0, 0)->LevelChocolate = 0;
    Cell(1, 0)->LevelIceSpread = 0;
    gc->ListGridsIceSpread.clear();
    gc->ListGridsChocolate.clear();
    gc->EndOfMoveHazards();
    EXPECT_EQ(Cell(0, 0)->TimeBombToxic, 4);
    EXPECT_EQ(Cell(1, 0)->TimeRocketToxic, 4);
}

// Checks the launch cell only: type, occupancy flag, picture and counter must all be released in
// the step that starts the flight.
TEST_F(HazardTest, ToxicRocketLeavesAFreeCellWhenItTakesOff) {
    SetUpHazardLevel(LevelFromRows({"1 26 1"}));
    PutCountdown(1, 0, Code::RocketToxic, &Grid::RocketToxic, &Grid::TimeRocketToxic, 0);
    gc->CountSpawnRocketToxic = 1;
    gc->EndOfMoveHazards();
    EXPECT_EQ(Cell(1, 0)->TypeId, Code::Free);
    EXPECT_FALSE(Cell(1, 0)->haveBlockCell);
    EXPECT_FALSE(game::IsShown(Cell(1, 0)->RocketToxic));
    EXPECT_EQ(gc->CountSpawnRocketToxic, 0);
}

// The ball shows 3, 2 and 1 after the first three steps and is gone after the fourth. The lone
// block again fixes where the random spawn lands.
TEST_F(HazardTest, SpawnedEmptyBallBurstsOnTheFourthMoveAfterItArrives) {
    SetUpHazardLevel(LevelFromRows({"0 1 0"}));
    gc->CountSpawnEmptyBall = 0;
    gc->SpawnRandom_EmptyBall();
    Grid* ball = Cell(1, 0);
    ASSERT_EQ(ball->TypeId, Code::EmptyBall);
    for (int m = 1; m <= 3; ++m) {
        gc->EndOfMoveHazards();
        EXPECT_EQ(ball->TxtTimeEmptyBall->text, std::to_string(4 - m));
        EXPECT_EQ(ball->TypeId, Code::EmptyBall);
    }
    gc->EndOfMoveHazards();
    // Two frames run before the cell is read, so the ball need not vanish within the step itself.
    Frames(2);
    EXPECT_EQ(ball->TypeId, Code::Free);
    EXPECT_FALSE(ball->haveBlockCell);
    EXPECT_FALSE(game::IsShown(ball->EmptyBall));
    EXPECT_EQ(gc->CountSpawnEmptyBall, 0);
}

// Directions are tried in order, and one whose cell is not free uses up no roll. With all four
// free the chances are 0.251, 0.188, 0.141 and 0.105, leaving about 0.315 for staying. Y grows
// downwards, so (1, 2) is below the ghost.
TEST_F(HazardTest, GhostWandersOnlyIntoFreeCellsDownThenUpThenRightThenLeft) {
    // Chances of the first, second ... qualifying direction when each free one is taken 251 times in 1000.
    const double p = 0.251, q = 1 - p;
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        std::map<XY, double> chance;  ///< where the ghost ends up, besides staying
    };
    const Case cases[] = {
        {"free below only", {"1 1 1", "1 4 1", "1 0 1"}, {{{1, 2}, p}}},
        {"free above and below", {"1 0 1", "1 4 1", "1 0 1"}, {{{1, 2}, p}, {{1, 0}, q * p}}},
        {"free all round",
         {"1 0 1", "0 4 0", "1 0 1"},
         {{{1, 2}, p}, {{1, 0}, q * p}, {{2, 1}, q * q * p}, {{0, 1}, q * q * q * p}}},
        {"free diagonals only", {"0 1 0", "1 4 1", "0 1 0"}, {}},
    };
    // At 3000 trials the largest standard deviation is about 0.008, so the 0.03 tolerance below is
    // nearly four of them. Fewer trials would need a wider tolerance.
    constexpr int kTrials = 3000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MapInfor L = LevelFromRows(c.rows);
        SetUpHazardLevel(L);
        std::map<XY, int> seen;
        for (int t = 0; t < kTrials; ++t) {
            // Restores types and occupancy from the level instead of reloading it for each trial.
            // TileAt takes a non-const reference, hence the cast; the level is only read.
            for (Grid* g : gc->ListAllGrids) {
                g->TypeId = TileAt(const_cast<MapInfor&>(L), g->X, g->Y).TypeId;
                g->haveBlockCell = g->TypeId != Code::Free;
            }
            Grid* ghost = Cell(1, 1);
            ghost->LevelGhost = 2;
            SetShown(ghost->TileGhost, true);
            // The ghost may have moved in the previous trial, leaving the list pointing at another
            // cell, so it is rebuilt each time.
            gc->LstGhost = {ghost};
            gc->EndOfMoveHazards();
            ASSERT_EQ(gc->LstGhost.size(), 1u);
            const Grid* now = gc->LstGhost[0];
            ASSERT_EQ(now->TypeId, Code::Ghost);
            if (now == ghost) continue;
            // Looks at the level layout, not the live board, because the target cell has already
            // become a ghost.
            ASSERT_EQ(TileAt(const_cast<MapInfor&>(L), now->X, now->Y).TypeId, Code::Free);
            EXPECT_EQ(ghost->TypeId, Code::Free);
            EXPECT_FALSE(ghost->haveBlockCell);
            EXPECT_FALSE(game::IsShown(ghost->TileGhost));
            ++seen[{now->X, now->Y}];
        }
        // Catches moves to cells outside the table. For the diagonal case, whose table is empty,
        // any move at all fails here.
        for (const auto& [cell, n] : seen)
            EXPECT_TRUE(c.chance.count(cell)) << cell.first << "," << cell.second;
        // Indexing the map gives 0 for a cell that was never reached, which then fails the
        // comparison with its expected chance.
        for (const auto& [cell, chance] : c.chance)
            EXPECT_NEAR(static_cast<double>(seen[cell]) / kTrials, chance, 0.03)
                << cell.first << "," << cell.second;
    }
}

// All four neighbours are free, so a ghost able to move would sit still for 60 steps with a chance
// of about 0.315 to the 60th power, practically nil.
TEST_F(HazardTest, GhostUnderIceOrChainOrStunnedStaysPut) {
    struct Case {
        const char* name;
        void (*hold)(Grid*);
    };
    const Case cases[] = {
        {"under ice", [](Grid* g) { g->LevelIceNormal = 1; }},
        {"in a chain", [](Grid* g) { g->LevelChainIron = 1; }},
        {"stunned", [](Grid* g) { g->LevelGhost = 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUpHazardLevel(LevelFromRows({"1 0 1", "0 4 0", "1 0 1"}));
        Grid* ghost = Cell(1, 1);
        // The awake level is set before the hold is applied, because the stunned case overwrites
        // it with 1.
        ghost->LevelGhost = 2;
        c.hold(ghost);
        gc->LstGhost = {ghost};
        for (int m = 0; m < 60; ++m) gc->EndOfMoveHazards();
        EXPECT_EQ(ghost->TypeId, Code::Ghost);
        EXPECT_EQ(gc->LstGhost, std::vector<Grid*>{ghost});
    }
}

TEST_F(HazardTest, SpreadingIceGrowsOneBlockEveryMoveAndChocolateEverySecondMove) {
    // From the centre: right is free, left is chained, so it grows down first, then up, then from the new
    // cells. Free cells and covered blocks are never taken.
    const std::vector<std::string> rows{"1 1 1", "1 1 0", "1 1 1"};
    struct Case {
        const char* name;
        bool ice;
        // An empty entry is a move without growth, which is how chocolate's idle moves are
        // written.
        std::vector<std::optional<XY>> grown;  ///< the cell each move adds, if any
    };
    // Once the cells below and above the centre are taken, growth goes on from (1, 2), first to
    // its right and then to its left.
    const Case cases[] = {
        {"spreading ice", true, {XY{1, 2}, XY{1, 0}, XY{2, 2}, XY{0, 2}}},
        {"chocolate", false, {std::nullopt, XY{1, 2}, std::nullopt, XY{1, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MapInfor L = LevelFromRows(rows);
        TileAt(L, 0, 1).LevelChainIron = 1;
        (c.ice ? TileAt(L, 1, 1).LevelIceSpread : TileAt(L, 1, 1).LevelChocolate) = 1;
        SetUpHazardLevel(L);
        auto layered = [&] {
            // The unary plus turns each lambda into a function pointer; without it the two
            // branches would have unrelated types and the conditional would not compile.
            return CellsWith(c.ice ? +[](const Grid* g) { return g->LevelIceSpread > 0; }
                                   : +[](const Grid* g) { return g->LevelChocolate > 0; });
        };
        std::vector<XY> expected{{1, 1}};
        for (size_t m = 0; m < c.grown.size(); ++m) {
            gc->EndOfMoveHazards();
            if (c.grown[m]) expected.push_back(*c.grown[m]);
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(layered(), expected) << "after move " << m + 1;
        }
        // The list must hold as many entries as there are layered cells, so growth may neither
        // skip the list nor enter a cell twice.
        EXPECT_EQ((c.ice ? gc->ListGridsIceSpread : gc->ListGridsChocolate).size(), expected.size());
    }

    // With no spreading ice left, the level seeds a new one on an uncovered block and grows it next move.
    MapInfor L = LevelFromRows({"1 0", "0 0"});
    // This flag lets the step seed ice when none is left. The board has one block, so the seed can
    // only land at (0, 0), and nothing else may be iced in that step.
    L.IsIceSpread = true;
    SetUpHazardLevel(L);
    gc->EndOfMoveHazards();
    EXPECT_EQ(Cell(0, 0)->LevelIceSpread, 1);
    EXPECT_EQ(gc->ListGridsIceSpread, std::vector<Grid*>{Cell(0, 0)});
}

// Growth comes on moves 2 and 4. The second brick lies beyond the first, not beside the spawner,
// so the chain extends from its bricks.
TEST_F(HazardTest, BrickSpawnerGrowsEverySecondMoveUnlessTheLevelSpawnsBricks) {
    struct Case {
        const char* name;
        bool levelSpawnsBricks;
        std::vector<std::string> after;  ///< the row after each move
    };
    const Case cases[] = {
        {"spawner alone", false, {"21 1 1", "21 20 1", "21 20 1", "21 20 20"}},
        {"level spawns bricks", true, {"21 1 1", "21 1 1", "21 1 1", "21 1 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MapInfor L = LevelFromRows({"21 1 1"});
        L.AutoSpawnBrickLv1 = c.levelSpawnsBricks;
        SetUpHazardLevel(L);
        Grid* spawner = Cell(0, 0);
        SetShown(spawner->SpawnBrick, true);
        // The chain starts with the spawner itself as its only member, and growth searches outward
        // from there.
        spawner->ListGridsBrick = {spawner};
        for (size_t m = 0; m < c.after.size(); ++m) {
            gc->EndOfMoveHazards();
            EXPECT_EQ(Codes()[0], c.after[m]) << "after move " << m + 1;
        }
        if (!c.levelSpawnsBricks) {
            EXPECT_FALSE(Cell(1, 0)->haveBlockCell);
            EXPECT_TRUE(game::IsShown(Cell(2, 0)->Brick));
            EXPECT_EQ(gc->CountSpawnBrick, 0) << "grown bricks are not counted";
        }
    }
}

TEST_F(HazardTest, ColourBoxTurnsRedYellowBlueAndBackEachMove) {
    SetUpHazardLevel(LevelFromRows({"29"}));
    Grid* box = Cell(0, 0);
    SetShown(box->BoxColor, true);
    const game::BlockColorDefine* reg = game::BlockColorDefine::Instance();
    // One box goes through all the steps, so the order matters: each entry is the state after one
    // more move, and the third closes the cycle.
    const std::pair<int, std::string> steps[] = {
        {Code::YellowBox, reg->BoxYellow}, {Code::BlueBox, reg->BoxBlue}, {Code::RedBox, reg->BoxRed}};
    for (const auto& [code, sprite] : steps) {
        gc->EndOfMoveHazards();
        EXPECT_EQ(box->TypeId, code);
        EXPECT_EQ(box->BoxColor->sprite, sprite);
    }
}

}  // namespace
}  // namespace boardtest
