// Line clears on Challenge boards and what they do to each item: two moments, guards, layers,
// cakes, box outcomes, re-arming spawners, travelling fruit and balloons, the Challenge score.
#include "items_test_fixture.h"
#include "play/TopAdsbar.h"

namespace itemstest {
namespace {

using boardtest::kSingle;
constexpr int kCornerRightBelow = 9;  // the centre, the cell right of it and the cell below it

// The class adds nothing of its own; it gives these tests their own suite name over the shared
// fixture, where the board and its helpers live.
class ItemsClearTest : public ItemsTest {};

// Each row lacks just its first cell, so the single dropped there completes it if the last cell
// counts as filled. Code 49 does; the other six codes do not. The empty second row matters: on a
// one-row board column 0 would be a single cell, and the drop would complete that instead.
TEST_F(ItemsClearTest, HoleCompletesALineAndNonFillingContentsBlockIt) {
    struct Case {
        const char* row;
        bool clears;
    };
    const Case cases[] = {
        {"0 1 1 49", true},  {"0 1 1 5", false},  {"0 1 1 20", false}, {"0 1 1 24", false},
        {"0 1 1 22", false}, {"0 1 1 28", false}, {"0 1 1 3", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        Build(LevelFromRows({c.row, "0 0 0 0"}));
        const auto result = Place(kSingle, 0, 0);
        EXPECT_TRUE(result.placed);
        EXPECT_EQ(result.completedLine, c.clears);
        Run(0.3f);
        // The plain block at (1, 0) is the witness: it goes only if the line really cleared,
        // whatever the last cell holds.
        EXPECT_EQ(Cell(1, 0)->TypeId, c.clears ? Code::Free : Code::Block);
        EXPECT_EQ(Cell(1, 0)->haveBlockCell, !c.clears);
    }
}

TEST_F(ItemsClearTest, IronBoxOneHitShowsTheNextLevel) {
    game::MapInfor L = LevelFromRows({"0 1 10", "0 0 0"});
    TileAt(L, 2, 0).LevelBoxIron = 2;
    Build(L);
    Place(kSingle, 0, 0);
    const Grid* box = Cell(2, 0);
    // Level and code are read before any time runs, so they must change within the drop itself;
    // the sprite and the effects are looked at 0.3 s later.
    EXPECT_EQ(box->LevelBoxIron, 1);
    EXPECT_EQ(box->TypeId, Code::IronBox);
    Run(0.3f);
    EXPECT_TRUE(box->haveBlockCell);
    EXPECT_EQ(box->BoxIronRender->sprite, "box_iron_1");
    // A hit that leaves a level standing spawns the border effect; the full break effect belongs
    // to the hit that takes the last level.
    EXPECT_EQ(Spawned("FxBreakBoxIronBorder"), 1);
    EXPECT_EQ(Spawned("FxBreakBoxIron"), 0);
}

TEST_F(ItemsClearTest, IronBoxHitByARowAndAColumnInOneDropBreaksOnce) {
    // The corner piece at (0, 0) fills (0, 1), completing row 1, and (1, 0), completing column 1;
    // both lines cross the level-2 box at (1, 1).
    game::MapInfor L = LevelFromRows({"0 0 0", "0 10 1", "0 1 0"});
    TileAt(L, 1, 1).LevelBoxIron = 2;
    // The target of 5 lies well above the one box on the board, so the quest is still open when
    // the box breaks and can take its credit.
    L.CountQuestIronBox = 5;
    Build(L);
    OpenQuest(gc->TransQuestIronBox, "TransQuestIronBox");
    ASSERT_EQ(gc->CountSpawnBoxIron, 1);

    const auto result = Place(kCornerRightBelow, 0, 0);
    EXPECT_TRUE(result.completedLine);
    const Grid* box = Cell(1, 1);
    // Both lines take a level in the same drop, 2 - 1 - 1 = 0, so the code is already Free here
    // although the box is still drawn and the cell still filled.
    EXPECT_EQ(box->LevelBoxIron, 0);
    EXPECT_EQ(box->TypeId, Code::Free);
    EXPECT_TRUE(box->haveBlockCell) << "filled until it breaks";
    Run(0.3f);
    EXPECT_FALSE(box->haveBlockCell);
    EXPECT_FALSE(Shown(box->BoxIronRender));
    EXPECT_EQ(Spawned("FxBreakBoxIron"), 1);
    // The level passed through 1 on its way to 0, yet no border effect may appear: the two hits
    // show as one break.
    EXPECT_EQ(Spawned("FxBreakBoxIronBorder"), 0);
    EXPECT_EQ(Spawned("FxBoxIron"), 1) << "one quest credit";
    EXPECT_EQ(gc->CountSpawnBoxIron, 0);
}

TEST_F(ItemsClearTest, MultiLevelItemsLoseOneLevelPerHit) {
    struct Case {
        int code;
        int hits;
        int codeAfter;
        bool filledAfter;
        // A pointer to member lets one table name which of the cell's renderers to look at; the
        // loop reads it with g->*c.render and also uses it to pick the clear method.
        eng::SpriteRenderer* Grid::*render;
        bool shownAfter;
        const char* skinAfter;  // skeletal look, or null
    };
    // The code alone does not tell the remaining level: after one hit the level-2 bubble and the
    // ghost keep their codes and only change skin. The bricks have filledAfter false even while
    // standing, which agrees with code 24 blocking a line in the first test.
    const Case cases[] = {
        {Code::BubbleLv2, 1, Code::BubbleLv2, true, &Grid::Bubble, true, "lv1"},
        {Code::BubbleLv2, 2, Code::Free, false, &Grid::Bubble, false, nullptr},
        {Code::BubbleLv1, 1, Code::Free, false, &Grid::Bubble, false, nullptr},
        {Code::Ghost, 1, Code::Ghost, true, &Grid::TileGhost, true, "stun"},
        {Code::Ghost, 2, Code::Free, false, &Grid::TileGhost, false, nullptr},
        {Code::BrickLv2, 1, Code::BrickLv2, false, &Grid::Brick, true, nullptr},
        {Code::BrickLv1, 1, Code::Free, false, &Grid::Brick, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("code " + std::to_string(c.code) + " hits " + std::to_string(c.hits));
        Build(LevelFromRows({std::to_string(c.code)}));
        Grid* g = Cell(0, 0);
        // The clear methods are called directly, so no line has to be completed on this one-cell
        // board. The short run after each hit lets its delayed part finish before the next one
        // comes.
        for (int i = 0; i < c.hits; ++i) {
            if (c.code == Code::Ghost)
                g->ClearItemGhost(0);
            else if (c.render == &Grid::Brick)
                g->ClearItemBrick(0);
            else
                g->ClearItemBubble(0);
            Run(0.1f);
        }
        EXPECT_EQ(g->TypeId, c.codeAfter);
        EXPECT_EQ(g->haveBlockCell, c.filledAfter);
        EXPECT_EQ(Shown(g->*c.render), c.shownAfter);
        if (c.skinAfter) {
            EXPECT_EQ(Skin(g->*c.render), c.skinAfter);
        }
    }
    // The level-2 brick hit once shows the level-1 wall.
    Build(LevelFromRows({"24"}));
    Cell(0, 0)->ClearItemBrick(0);
    Run(0.1f);
    EXPECT_EQ(Cell(0, 0)->Brick->sprite, "brick_1");
}

TEST_F(ItemsClearTest, CakeIsHitOncePerClearHoweverManyPartsTouchTheLine) {
    // Row 2 runs under both bottom parts of the cake at (1, 0)-(2, 1).
    game::MapInfor L = LevelFromRows({"0 3 0 0", "0 0 0 0", "0 1 1 1"});
    // The four parts share one id that points to the main cell: column 1 times 3 rows plus row 0
    // gives 3. The formula depends on the board's height, so adding a row to this level means
    // changing the 3.
    const int main = 1 * 3 + 0;
    for (auto [x, y] : {std::pair{1, 0}, {2, 0}, {1, 1}, {2, 1}}) TileAt(L, x, y).IdCake = main;
    Build(L);
    Grid* cake = Cell(1, 0);
    Place(kSingle, 0, 2);
    // The completed row touches the parts at (1, 1) and (2, 1), while the level is kept in the
    // main cell at (1, 0). Counting both touches would leave it one lower than 3.
    EXPECT_EQ(cake->LevelCakeCream, 3);
    Run(0.3f);
    EXPECT_EQ(cake->CakeCream->sprite, "cake_3");
    EXPECT_EQ(Spawned("FxBreakCakeCream1"), 1);

    // The last hit frees all four cells at once.
    cake->LevelCakeCream = 1;
    // The four codes are checked straight after the call and must already be Free; the effect and
    // the hidden picture are checked after 0.3 s, which is longer than the 0.2 passed in.
    cake->ClearItemCakeCream(0.2f);
    for (auto [x, y] : {std::pair{1, 0}, {2, 0}, {1, 1}, {2, 1}}) EXPECT_EQ(Cell(x, y)->TypeId, Code::Free);
    Run(0.3f);
    EXPECT_EQ(Spawned("FxBreakCakeCream4"), 1);
    EXPECT_FALSE(Shown(cake->CakeCream));
}

TEST_F(ItemsClearTest, LayersOnALineClear) {
    // Row 0 is completed at (0, 0); the layer sits on the block at (1, 0), a plain block at (2, 0).
    struct Case {
        const char* name;
        std::function<void(ItemsTest&, Grid*)> lay;
        std::function<void(const Grid*)> check;
        bool blockStays;  // the layer took the hit (and so the clear does not shift a board)
    };
    // Three outcomes are covered. Ice and chocolate lose a level and save the block; the chain
    // saves the block but stays at level 1 itself; the big bubble loses a level and the block
    // beneath it goes anyway.
    const Case cases[] = {
        {"normal ice 2", [](ItemsTest& t, Grid* g) { t.Ice(g, 2); },
         [](const Grid* g) {
             EXPECT_EQ(g->LevelIceNormal, 1);
             EXPECT_EQ(g->IceNormalRender->sprite, "ice_1");
         },
         true},
        {"normal ice 1", [](ItemsTest& t, Grid* g) { t.Ice(g, 1); },
         [](const Grid* g) {
             EXPECT_EQ(g->LevelIceNormal, 0);
             EXPECT_FALSE(Shown(g->IceNormalRender));
         },
         true},
        {"chain", [](ItemsTest& t, Grid* g) { t.Chain(g); },
         [](const Grid* g) {
             EXPECT_EQ(g->LevelChainIron, 1);
             EXPECT_TRUE(Shown(g->ChainIron));
         },
         true},
        {"chocolate 2", [](ItemsTest& t, Grid* g) { t.Chocolate(g, 2); },
         [](const Grid* g) {
             EXPECT_EQ(g->LevelChocolate, 1);
             EXPECT_EQ(g->TileSpawnChocolate->sprite, "choco_1");
         },
         true},
        {"big bubble 2", [](ItemsTest& t, Grid* g) { t.BigBubble(g, 2); },
         [](const Grid* g) {
             EXPECT_EQ(g->LevelBubbleBig, 1);
             EXPECT_TRUE(Shown(g->BubbleBig));
             EXPECT_EQ(g->BubbleBig->sprite, "big_bubble_1");
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build(LevelFromRows({"0 1 1", "0 0 0"}));
        Grid* g = Cell(1, 0);
        c.lay(*this, g);
        // Read after the layer is laid and before the drop, so a later difference comes from the
        // clear. It is 0 in the cases that lay no ice unless the board had some already.
        const int iceBefore = gc->CountSpawnIceNormal;
        Place(kSingle, 0, 0);
        Run(0.3f);
        c.check(g);
        const bool chained = g->LevelChainIron > 0;
        // The mark is looked for on the dropped cell, not on the layered one. It is 1 for the two
        // ice cases and the chocolate, and 0 for the chain, although its block stays, and for the
        // big bubble.
        EXPECT_EQ(Cell(0, 0)->_haveDestroyFull, c.blockStays && !chained ? 1 : 0);
        EXPECT_EQ(g->TypeId, c.blockStays ? Code::Block : Code::Free);
        EXPECT_EQ(g->haveBlockCell, c.blockStays);
        EXPECT_EQ(Shown(g->subRender), c.blockStays);
        // The plain neighbour goes in every case, which proves that the line did complete and that
        // the layer protects its own cell alone.
        EXPECT_EQ(Cell(2, 0)->TypeId, Code::Free);
        // The count falls with the patch's last level: ice 1 drops to 0 and is checked here, while
        // ice 2 still has a level left and skips the check.
        if (g->LevelIceNormal == 0 && iceBefore > 0) {
            EXPECT_EQ(gc->CountSpawnIceNormal, iceBefore - 1);
        }
    }
}

TEST_F(ItemsClearTest, SpreadingIceMeltsAsOneSheet) {
    Build(LevelFromRows({"0 1 1 1", "0 0 0 0", "0 0 0 0", "0 0 0 0"}));
    // A sheet over (1, 0), (1, 1), (2, 1) and a separate patch at (3, 3).
    for (auto [x, y] : {std::pair{1, 0}, {1, 1}, {2, 1}, {3, 3}}) Spread(Cell(x, y));
    // The completed row touches the sheet at (1, 0) alone. The cells (1, 1) and (2, 1) must melt
    // because they join it side by side, and (3, 3) must not, having no iced neighbour.
    Place(kSingle, 0, 0);
    EXPECT_EQ(Cell(1, 0)->TypeId, Code::Block) << "the ice took the hit";
    Run(0.5f);
    for (auto [x, y] : {std::pair{1, 0}, {1, 1}, {2, 1}}) {
        EXPECT_EQ(Cell(x, y)->LevelIceSpread, 0);
        EXPECT_FALSE(Shown(Cell(x, y)->IceSpreadRender));
    }
    EXPECT_EQ(Cell(3, 3)->LevelIceSpread, 1);
    EXPECT_TRUE(Shown(Cell(3, 3)->IceSpreadRender));
    EXPECT_EQ(Cell(1, 0)->TypeId, Code::Block);
}

TEST_F(ItemsClearTest, IceFreezesAnAnimalUntilItBreaks) {
    Build(LevelFromRows({"0 1 2", "0 0 0"}));
    Grid* g = Cell(2, 0);
    Ice(g, 1);
    // A layer of ice stops the animal's animation by setting its time scale to 0.
    EXPECT_EQ(game::SkeletonOf(g->Bubble)->timeScale, 0.f);
    Place(kSingle, 0, 0);
    // Checked before any time runs: the animation resumes in the drop itself, not when the ice has
    // finished breaking.
    EXPECT_EQ(game::SkeletonOf(g->Bubble)->timeScale, 1.f);
    Run(0.3f);
    EXPECT_EQ(g->TypeId, Code::BubbleLv1) << "the ice took the hit";
    EXPECT_TRUE(Shown(g->Bubble));
}

TEST_F(ItemsClearTest, BrokenBigBubbleLowersItsCountOnlyWhileItsQuestTakesCredit) {
    for (const bool questMet : {false, true}) {
        SCOPED_TRACE(questMet ? "quest met" : "quest open");
        game::MapInfor L = LevelFromRows({"0 1 1", "0 0 0"});
        L.CountQuestBubbleBig = 3;
        Build(L);
        OpenQuest(gc->TransQuestBubbleBig, "TransQuestBubbleBig");
        // Progress of 3 out of 3 means the quest is met and takes no more credit; 0 out of 3
        // leaves it open.
        gc->QuestBubbleBig = questMet ? 3 : 0;
        BigBubble(Cell(2, 0), 1);
        Place(kSingle, 0, 0);
        Run(0.3f);
        EXPECT_FALSE(Shown(Cell(2, 0)->BubbleBig));
        // The bubble disappears in both rounds, but with the quest met the count stays at 1. The
        // count therefore follows the quest's credit and cannot be read as the number of big
        // bubbles on the board.
        EXPECT_EQ(gc->CountSpawnBubbleBig, questMet ? 1 : 0);
    }
}

TEST_F(ItemsClearTest, RandomBoxOpensOnceIntoABlockAnIcedBlockOrAnIronBox) {
    for (const bool spreading : {false, true}) {
        int blocks = 0, iced = 0, boxes = 0;
        // Sixty seeds are enough draws to meet each outcome; the totals after the loop make sure
        // that no branch below went untested.
        for (uint64_t seed = 1; seed <= 60; ++seed) {
            game::MapInfor L = LevelFromRows({"8"});
            L.IsIceSpread = spreading;
            Build(L);
            Grid* g = Cell(0, 0);
            // Seeding comes after Build, so that any draws made while building cannot shift the
            // box's outcome.
            world->random.Seed(seed);
            const int iceCount = gc->CountSpawnIceNormal, ironCount = gc->CountSpawnBoxIron;
            // Crossed twice in one drop: one outcome.
            g->ClearItemBoxRandom(0);
            g->ClearItemBoxRandom(0);
            Frames(2);
            ASSERT_FALSE(Shown(g->BoxRandom));
            // Zero after two calls shows that the second one did not count the box again, which
            // would give -1.
            EXPECT_EQ(gc->CountSpawnBoxRandom, 0);
            // What comes out of the box is not added to the ice or iron box counts, even when the
            // outcome is an iced block or an iron box.
            EXPECT_EQ(gc->CountSpawnIceNormal, iceCount);
            EXPECT_EQ(gc->CountSpawnBoxIron, ironCount);
            ASSERT_TRUE(g->haveBlockCell);
            if (g->TypeId == Code::IronBox) {
                ++boxes;
                EXPECT_GE(g->LevelBoxIron, 1);
                EXPECT_LE(g->LevelBoxIron, 4);
                EXPECT_TRUE(Shown(g->BoxIronRender));
            } else {
                ASSERT_EQ(g->TypeId, Code::Block);
                EXPECT_TRUE(Shown(g->subRender));
                if (g->LevelIceNormal > 0) {
                    ++iced;
                    EXPECT_LE(g->LevelIceNormal, 2);
                    EXPECT_TRUE(Shown(g->IceNormalRender));
                } else {
                    ++blocks;
                }
            }
        }
        SCOPED_TRACE(spreading ? "with spreading ice" : "without spreading ice");
        EXPECT_GT(blocks, 0);
        EXPECT_GT(boxes, 0);
        // On a level with spreading ice the box must not produce normal ice, so the two kinds do
        // not mix through it.
        if (spreading) {
            EXPECT_EQ(iced, 0);
        } else {
            EXPECT_GT(iced, 0);
        }
    }
}

TEST_F(ItemsClearTest, CottonBoxHoldsOneOfTheLevelsQuestKinds) {
    struct Case {
        std::vector<int> quests;
        int code;
        bool filled;
        std::function<void(const Grid*, const game::GameplayControl*)> check;
    };
    // Positive kinds here are item codes and become the cell's code. The negative ones stand for
    // layers: -2 puts a big bubble on a free cell, -3 a chain on a block. The kind 99 matches none
    // of these and ends as a plain block in the level's first colour, and an empty list leaves the
    // cell free.
    const Case cases[] = {
        {{}, Code::Free, false, [](const Grid*, const game::GameplayControl*) {}},
        {{Code::BubbleLv1},
         Code::BubbleLv1,
         true,
         [](const Grid* g, const game::GameplayControl* c) {
             EXPECT_TRUE(Shown(g->Bubble));
             EXPECT_EQ(c->CountSpawnBubble, 1);
         }},
        {{Code::IronBox},
         Code::IronBox,
         true,
         [](const Grid* g, const game::GameplayControl*) {
             EXPECT_GE(g->LevelBoxIron, 1);
             EXPECT_LE(g->LevelBoxIron, 4);
         }},
        {{Code::Ghost},
         Code::Ghost,
         true,
         [](const Grid* g, const game::GameplayControl* c) {
             EXPECT_EQ(g->LevelGhost, 2);
             EXPECT_EQ(c->CountSpawnGosh, 1);
             EXPECT_EQ(c->LstGhost.size(), 1u);
         }},
        {{Code::BrickLv1},
         Code::BrickLv1,
         false,
         [](const Grid*, const game::GameplayControl* c) { EXPECT_EQ(c->CountSpawnBrick, 1); }},
        {{-2},
         Code::Free,
         true,
         [](const Grid* g, const game::GameplayControl*) {
             EXPECT_GE(g->LevelBubbleBig, 1);
             EXPECT_TRUE(Shown(g->BubbleBig));
         }},
        {{-3},
         Code::Block,
         true,
         [](const Grid* g, const game::GameplayControl*) {
             EXPECT_EQ(g->LevelChainIron, 1);
             EXPECT_TRUE(Shown(g->ChainIron));
         }},
        {{99},
         Code::Block,
         true,
         [](const Grid* g, const game::GameplayControl* c) {
             EXPECT_EQ(g->gridCol, c->ListColorBlock.front());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quests.empty() ? std::string("no quests") : std::to_string(c.quests.front()));
        Build(LevelFromRows({"14"}));
        // The list is replaced after Build, so the box draws from the case's kinds and not from
        // those of the level.
        gc->LstIdQuest = c.quests;
        Grid* g = Cell(0, 0);
        g->ClearItemBoxCotton(0);
        g->ClearItemBoxCotton(0);  // a second line through it in the same drop opens nothing more
        Frames(2);
        EXPECT_FALSE(Shown(g->BoxCotton));
        EXPECT_EQ(gc->CountSpawnBoxCotton, 0);
        EXPECT_EQ(g->TypeId, c.code);
        EXPECT_EQ(g->haveBlockCell, c.filled);
        c.check(g, gc);
    }
    // The drawn kind comes from a shuffle of the level's quest kinds, which is stored back.
    Build(LevelFromRows({"14"}));
    gc->LstIdQuest = {Code::BubbleLv1, Code::IronBox, Code::Ghost};
    Cell(0, 0)->ClearItemBoxCotton(0);
    Frames(2);
    // The draw is random, but these three kinds each become their own code, so comparing with the
    // front of the shuffled list holds whichever one came up.
    EXPECT_EQ(Cell(0, 0)->TypeId, gc->LstIdQuest.front());
}

TEST_F(ItemsClearTest, AnimalSpawnerStaysFilledAndComesBack) {
    game::MapInfor L = LevelFromRows({"0 1 9", "0 0 0"});
    L.CountQuest = 5;
    Build(L);
    OpenQuest(gc->TransQuestDog, "TransQuestDog");
    Grid* s = Cell(2, 0);
    Place(kSingle, 0, 0);
    // The code goes at once while the cell stays filled throughout the wait. The effect has
    // spawned by 0.2 s, and by 0.7 s the spawner is back.
    EXPECT_EQ(s->TypeId, Code::Free);
    EXPECT_TRUE(s->haveBlockCell);
    Run(0.2f);
    EXPECT_EQ(Spawned("FxBubble"), 1);
    EXPECT_TRUE(s->haveBlockCell);
    Run(0.5f);
    EXPECT_EQ(s->TypeId, Code::AnimalSpawner);
    EXPECT_TRUE(Shown(s->TileSpawnBb));
}

TEST_F(ItemsClearTest, RenewingBombIsFreeUntilItReturns) {
    Build(LevelFromRows({"0 1 16", "0 0 0"}));
    Grid* b = Cell(2, 0);
    Place(kSingle, 0, 0);
    EXPECT_EQ(b->TypeId, Code::Free);
    // Unlike the animal spawner above, the bomb leaves its cell unfilled while it is away, so the
    // row can be completed or changed in the meantime.
    EXPECT_FALSE(b->haveBlockCell);
    // It comes back once its blast has run the board's length.
    Run(0.2f);
    EXPECT_EQ(b->TypeId, Code::RenewingCrossBomb);
    EXPECT_TRUE(b->haveBlockCell);
}

TEST_F(ItemsClearTest, ReturningBombCompletesItsRowWithoutScoring) {
    game::MapInfor L = LevelFromRows({"0 0 16", "0 0 0"});
    L.CountQuestScore = 100;
    Build(L);
    OpenQuest(gc->TransQuestScore, "TransQuestScore");
    Grid* bomb = Cell(2, 0);
    // The bomb is set off directly and not by a drop, so nothing has been scored when its row
    // starts to fill.
    bomb->ClearItemBoomSupportAutoSpawn1(0);
    Frames(1);
    // While the bomb is away its row fills up.
    for (int x = 0; x < 2; ++x) Cell(x, 0)->SetUpBlock(game::BC_3);
    Run(0.1f);
    EXPECT_EQ(bomb->TypeId, Code::Free) << "back, and at once taken by the line it completed";
    Run(0.2f);
    EXPECT_EQ(Cell(0, 0)->TypeId, Code::Free);
    EXPECT_FALSE(Cell(1, 0)->haveBlockCell);
    // A line completed by a drop adds to this quest, as the last test shows; this one was
    // completed by the returning bomb and must add nothing.
    EXPECT_EQ(gc->QuestScore, 0);
    Run(0.2f);
    // The bomb comes back a second time and now stays, because the rest of its row was cleared and
    // it completes nothing.
    EXPECT_EQ(bomb->TypeId, Code::RenewingCrossBomb);
}

TEST_F(ItemsClearTest, TripleRocketCreditsThreeAtOnce) {
    game::MapInfor L = LevelFromRows({"0 1 12", "0 0 0"});
    L.CountQuestRocket = 5;
    Build(L);
    OpenQuest(gc->TransQuestRocket, "TransQuestRocket");
    // Starting at 1, the three credits give 4, which is under the target of 5, so reaching the
    // target cannot hide a wrong number.
    gc->QuestRocket = 1;
    Place(kSingle, 0, 0);
    // The count drops within the drop itself, while the credits are checked after 0.3 s.
    EXPECT_EQ(gc->CountSpawnThreeRocket, 0);
    Run(0.3f);
    EXPECT_EQ(gc->QuestRocket, 4);
    EXPECT_FALSE(Shown(Cell(2, 0)->ThreeRocket));
}

TEST_F(ItemsClearTest, WatermelonFallsToTheExitOrStopsOnABlock) {
    for (const bool blocked : {false, true}) {
        SCOPED_TRACE(blocked ? "block in the way" : "clear way");
        // Rows count downwards, so the fruit starts at the top and the exit is the bottom cell,
        // three steps below. In the blocked round the block at (0, 2) stops it at (0, 1).
        game::MapInfor L = LevelFromRows({"22", "0", blocked ? "1" : "0", "0"});
        TileAt(L, 0, 3).DestroyItemFall = 1;
        Build(L);
        ASSERT_EQ(gc->CountSpawnWaterMelon, 1);
        // Nothing is dropped: the fruit starts to fall by itself as soon as it has room, and half
        // a second covers the whole way.
        Run(0.5f);
        EXPECT_EQ(Cell(0, 0)->TypeId, Code::Free);
        EXPECT_FALSE(Shown(Cell(0, 0)->FruitWaterMelon));
        if (blocked) {
            EXPECT_EQ(Cell(0, 1)->TypeId, Code::WaterMelon);
            EXPECT_TRUE(Shown(Cell(0, 1)->FruitWaterMelon));
            // A stopped fruit is still on the board and still counted; leaving through the exit is
            // what lowers the count.
            EXPECT_EQ(gc->CountSpawnWaterMelon, 1);
        } else {
            EXPECT_EQ(Cell(0, 3)->TypeId, Code::Free);
            EXPECT_FALSE(Shown(Cell(0, 3)->FruitWaterMelon));
            EXPECT_EQ(gc->CountSpawnWaterMelon, 0);
        }
    }
}

TEST_F(ItemsClearTest, BalloonRisesToItsExit) {
    game::MapInfor L = LevelFromRows({"0", "0", "28"});
    // The exit is the top cell, two steps above the balloon's start at (0, 2).
    TileAt(L, 0, 0).DestroyItemFly = 1;
    Build(L);
    Frames(1);
    EXPECT_EQ(Cell(0, 0)->TypeId, Code::Balloon) << "reserved while it rises";
    Run(0.5f);
    EXPECT_EQ(Cell(0, 0)->TypeId, Code::Free);
    EXPECT_EQ(gc->CountSpawnBalloon, 0);
}

TEST_F(ItemsClearTest, ChallengeScoreFeedsTheScoreQuestAndTheBoosterBarFromLevelTen) {
    // These levels lie on either side of the limit: the score quest gets its 11 points on both,
    // the booster bar moves only on the second.
    for (const int level : {9, 10}) {
        SCOPED_TRACE("level " + std::to_string(level));
        game::MapInfor L = LevelFromRows({"0 1 1", "0 0 0"});
        L.CountQuestScore = 100;
        Build(L);
        gc->Level = level;  // the last level asset serves every later index
        OpenQuest(gc->TransQuestScore, "TransQuestScore");
        eng::GameObject* barObj = world->CreateObject("TopAdsBarForTest");
        auto* bar = barObj->AddComponent<game::TopAdsbar>();
        bar->ValueBarAds = 500;
        Place(kSingle, 0, 0);  // one square and one line: 1 + 10
        EXPECT_EQ(gc->QuestScore, 11);
        // The bar counts down by the points scored: 500 - 11 = 489 on level 10, and an untouched
        // 500 on level 9.
        EXPECT_FLOAT_EQ(bar->ValueBarAds, level >= 10 ? 489.f : 500.f);
        // The bar is destroyed within the round, so the next level starts with a new one at 500.
        world->Destroy(barObj);
        Frames(1);
    }
}

}  // namespace
}  // namespace itemstest
