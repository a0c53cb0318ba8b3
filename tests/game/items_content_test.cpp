// What a level puts into its cells: filled flags, pictures, levels, countdowns, lists and counters.
#include <functional>

#include "items_test_fixture.h"

namespace itemstest {
namespace {

using game::GameplayControl;
using RenderOf = eng::SpriteRenderer* Grid::*;

// Builds small challenge levels from rows of content codes, then reads the finished cells and the
// controller back. Each test makes a MapInfor with LevelFromRows, adjusts single tiles through
// TileAt and hands it to Build, which empties the controller's counters and lists before setting
// the level up, so tile edits have to come before Build. A row string runs along x and its place
// in the list is y, so the third code of the first row is Cell(2, 0). The last two tests go on to
// reset and copy cells after the build.
struct ContentCase {
    int code;
    // Expected haveBlockCell. A shown picture does not imply it: the blocked tile, the bricks, the
    // watermelon and the balloon are drawn but unfilled, while a hole is filled and shows nothing.
    bool filled;
    RenderOf render;  // null: nothing shown
};

// An entry's index is also its column on the board, because the first test lays the codes out in
// this order. Inserting an entry before IronBox moves that box away from column 9, where the test
// sets its level.
const ContentCase kContents[] = {
    {Code::Free, false, nullptr},
    {Code::Block, true, &Grid::subRender},
    {Code::BubbleLv1, true, &Grid::Bubble},
    {Code::Ghost, true, &Grid::TileGhost},
    {Code::BlockedTile, false, &Grid::TileX},
    {Code::TimeBlock, true, &Grid::TileBlockTime},
    {Code::BubbleLv2, true, &Grid::Bubble},
    {Code::RandomBox, true, &Grid::BoxRandom},
    {Code::AnimalSpawner, true, &Grid::TileSpawnBb},
    {Code::IronBox, true, &Grid::BoxIronRender},
    {Code::IceTimeBomb, true, &Grid::TileTimeBombIce},
    {Code::ThreeRocket, true, &Grid::ThreeRocket},
    {Code::IronBoxSpawner, true, &Grid::TileSpawnIronBox},
    {Code::CottonBox, true, &Grid::BoxCotton},
    {Code::CrossBomb, true, &Grid::BoomSport1},
    {Code::RenewingCrossBomb, true, &Grid::BoomSportAuto1},
    {Code::AreaBomb, true, &Grid::BoomSport2},
    {Code::RenewingAreaBomb, true, &Grid::BoomSportAuto2},
    {Code::Rocket, true, &Grid::Rocket},
    {Code::BrickLv1, false, &Grid::Brick},
    {Code::BrickSpawner, true, &Grid::SpawnBrick},
    {Code::WaterMelon, false, &Grid::FruitWaterMelon},
    {Code::EmptyBall, true, &Grid::EmptyBall},
    {Code::BrickLv2, false, &Grid::Brick},
    {Code::BombToxic, true, &Grid::BombToxic},
    {Code::RocketToxic, true, &Grid::RocketToxic},
    {Code::Balloon, false, &Grid::Balloon},
    {Code::RedBox, true, &Grid::BoxColor},
    {Code::YellowBox, true, &Grid::BoxColor},
    {Code::BlueBox, true, &Grid::BoxColor},
    {Code::Hole, true, nullptr},
};

class ItemsContentTest : public ItemsTest {};

TEST_F(ItemsContentTest, EveryCodeGetsItsFilledFlagAndOnlyItsPicture) {
    // One row holding every content code once, left to right.
    std::string row;
    for (const ContentCase& c : kContents) row += std::to_string(c.code) + " ";
    game::MapInfor L = LevelFromRows({row});
    // Column 9 is IronBox's index in kContents. The box's level is a tile field of its own, not
    // part of the content code.
    TileAt(L, 9, 0).LevelBoxIron = 3;
    Build(L);

    for (int x = 0; x < static_cast<int>(std::size(kContents)); ++x) {
        const ContentCase& want = kContents[x];
        const Grid* g = Cell(x, 0);
        SCOPED_TRACE("code " + std::to_string(want.code));
        EXPECT_EQ(g->TypeId, want.code);
        EXPECT_EQ(g->haveBlockCell, want.filled);
        // A hole hides even the ground picture; with other contents the ground stays visible under
        // the item.
        EXPECT_EQ(Shown(g->RenderGrid), want.code != Code::Hole);
        for (eng::SpriteRenderer* r : g->RenderObjects()) {
            // The ground picture was checked just above and follows its own rule, so it must not
            // be held against the one-picture rule here.
            if (r == g->RenderGrid) continue;
            // The null test has to come first, because applying a null member pointer to the cell
            // is undefined. With a null entry each remaining picture is expected to be hidden.
            const bool expected = want.render && r == g->*want.render;
            EXPECT_EQ(Shown(r), expected) << r->gameObject()->name;
        }
    }
}

TEST_F(ItemsContentTest, PlacedContentsRaiseTheirCounters) {
    // The first 23 codes raise one counter each, which matches the expected sum: 14 counters at 1
    // plus 2 + 2 + 2 + 3. The last six (16 18 9 21 5 1) must leave all the listed counters alone.
    Build(LevelFromRows({"2 7 4 6 8 10 13 11 12 14 15 17 19 20 24 22 23 25 26 28 29 30 31 16 18 9 21 5 1"}));
    const std::vector<std::pair<const char*, int GameplayControl::*>> counters = {
        {"CountSpawnBubble", &GameplayControl::CountSpawnBubble},
        {"CountSpawnGosh", &GameplayControl::CountSpawnGosh},
        {"CountBlockTime", &GameplayControl::CountBlockTime},
        {"CountSpawnBoxRandom", &GameplayControl::CountSpawnBoxRandom},
        {"CountSpawnBoxIron", &GameplayControl::CountSpawnBoxIron},
        {"CountSpawnBoomIce", &GameplayControl::CountSpawnBoomIce},
        {"CountSpawnThreeRocket", &GameplayControl::CountSpawnThreeRocket},
        {"CountSpawnBoxCotton", &GameplayControl::CountSpawnBoxCotton},
        {"CountBoomSp1", &GameplayControl::CountBoomSp1},
        {"CountBoomSp2", &GameplayControl::CountBoomSp2},
        {"CountSpawnRocket", &GameplayControl::CountSpawnRocket},
        {"CountSpawnBrick", &GameplayControl::CountSpawnBrick},
        {"CountSpawnWaterMelon", &GameplayControl::CountSpawnWaterMelon},
        {"CountSpawnEmptyBall", &GameplayControl::CountSpawnEmptyBall},
        {"CountSpawnBombToxic", &GameplayControl::CountSpawnBombToxic},
        {"CountSpawnRocketToxic", &GameplayControl::CountSpawnRocketToxic},
        {"CountSpawnBalloon", &GameplayControl::CountSpawnBalloon},
        {"CountSpawnBoxColor", &GameplayControl::CountSpawnBoxColor},
    };
    // Two bubble levels, iron box and its spawner, two brick levels, three colour boxes.
    const std::map<std::string, int> expected = {
        {"CountSpawnBubble", 2}, {"CountSpawnBoxIron", 2}, {"CountSpawnBrick", 2}, {"CountSpawnBoxColor", 3}};
    for (const auto& [name, member] : counters) {
        const auto it = expected.find(name);
        // A counter without an entry in expected stands for exactly one placed item, so just the
        // shared counters need listing there.
        EXPECT_EQ(gc->*member, it == expected.end() ? 1 : it->second) << name;
    }
    // Stops the test here on a wrong size, since the next line indexes the list. The ghost is the
    // third code of the row, hence column 2.
    ASSERT_EQ(gc->LstGhost.size(), 1u);
    EXPECT_EQ(gc->LstGhost[0], Cell(2, 0));
}

TEST_F(ItemsContentTest, LevelsLooksAndCountdownsAsPlaced) {
    game::MapInfor L = LevelFromRows({"7 4 10 24 29 31 23 25 26 6 9 21"});
    // Column 2 holds code 10, the iron box; its level 4 must come back both as LevelBoxIron and in
    // the sprite name box_iron_4.
    TileAt(L, 2, 0).LevelBoxIron = 4;
    L.IsHaveBlockTime15 = true;
    L.AutoSpawnRocketToxic5 = true;
    Build(L);

    const Grid* bubble = Cell(0, 0);
    EXPECT_EQ(bubble->LevelBubble, 2);
    EXPECT_EQ(Skin(bubble->Bubble), "lv2");
    // The test pins the range 0 to 2 and not a value, so it does not depend on which look the cell
    // was given.
    EXPECT_GE(bubble->SkinDog, 0);
    EXPECT_LE(bubble->SkinDog, 2);
    EXPECT_EQ(Cell(1, 0)->LevelGhost, 2);
    EXPECT_EQ(Playing(Cell(1, 0)->TileGhost), "idle");
    EXPECT_EQ(Cell(2, 0)->LevelBoxIron, 4);
    EXPECT_EQ(Cell(2, 0)->BoxIronRender->sprite, "box_iron_4");
    EXPECT_EQ(Cell(3, 0)->LevelBrick, 2);
    EXPECT_EQ(Cell(3, 0)->Brick->sprite, "brick_2");
    EXPECT_EQ(Cell(4, 0)->BoxColor->sprite, "red_box");
    EXPECT_EQ(Cell(5, 0)->BoxColor->sprite, "blue_box");
    // Countdowns show their start value; the level's flags pick it.
    EXPECT_EQ(Cell(6, 0)->TxtTimeEmptyBall->text, "3");
    // No flag for this countdown is set in the level above, so 15 is what the toxic bomb starts
    // with when nothing picks a value.
    EXPECT_EQ(Cell(7, 0)->TxtTimeBombToxic->text, "15");
    EXPECT_EQ(Cell(8, 0)->TxtTimeRocketToxic->text, "5");
    // Comes from IsHaveBlockTime15, as the 5 above comes from AutoSpawnRocketToxic5.
    EXPECT_EQ(Cell(9, 0)->TxtBlockTime->text, "15");
    for (eng::TextMesh* t : {Cell(6, 0)->TxtTimeEmptyBall, Cell(9, 0)->TxtBlockTime})
        EXPECT_EQ(t->sortingOrder, 4);
    EXPECT_GE(Cell(10, 0)->SkinDog, 0);
    EXPECT_LE(Cell(10, 0)->SkinDog, 2);
    // A brick spawner's list starts with the spawner's own cell and nothing else.
    EXPECT_EQ(Cell(11, 0)->ListGridsBrick, std::vector<Grid*>{Cell(11, 0)});
}

TEST_F(ItemsContentTest, CakeMainCellCarriesTheHitsAndTheOthersPointAtIt) {
    game::MapInfor L = LevelFromRows({"0 3 0", "0 0 0", "0 0 0"});
    // Cells are stored column by column, so the index is x * CountY + y; with three rows, (1, 0)
    // is at 3.
    const int main = 1 * 3 + 0;  // index of (1, 0) in ListAllGrids
    // The other three cells of the 2 x 2 cake keep code 0 in the level and are tied to it by
    // IdCake alone; the build turns them into CakePart.
    for (auto [x, y] : {std::pair{2, 0}, {1, 1}, {2, 1}}) TileAt(L, x, y).IdCake = main;
    TileAt(L, 1, 0).IdCake = main;
    Build(L);

    const Grid* m = Cell(1, 0);
    EXPECT_EQ(gc->ListAllGrids[main], m);
    // The main cell holds the hits for the whole cake, starting at 4, and it alone shows the
    // picture.
    EXPECT_EQ(m->LevelCakeCream, 4);
    EXPECT_EQ(m->IdCakeCream, main);
    EXPECT_TRUE(Shown(m->CakeCream));
    EXPECT_EQ(m->CakeCream->sprite, "cake_4");
    for (auto [x, y] : {std::pair{2, 0}, {1, 1}, {2, 1}}) {
        const Grid* part = Cell(x, y);
        EXPECT_EQ(part->TypeId, Code::CakePart);
        EXPECT_EQ(part->IdCakeCream, main);
        EXPECT_FALSE(part->haveBlockCell);
        EXPECT_FALSE(Shown(part->CakeCream));
    }
    EXPECT_EQ(Cell(0, 0)->TypeId, Code::Free);
}

TEST_F(ItemsContentTest, ExitsSpawnListsAndHints) {
    game::MapInfor L = LevelFromRows({"0 0 0", "0 0 0"});
    TileAt(L, 0, 1).DestroyItemFall = 1;
    TileAt(L, 2, 0).DestroyItemFly = 1;
    TileAt(L, 1, 0).BlockSpawnWaterMelon = 1;
    TileAt(L, 1, 1).BlockSpawnBalloon = 1;
    TileAt(L, 2, 1).IsHint = true;
    // The template must be registered before Build, which shows the exit's object while it sets up
    // the level. Build also clears the tally, so the count covers this build alone.
    Count<eng::Component>("DestroyItemFall");
    Build(L);

    EXPECT_TRUE(Cell(0, 1)->DestroyItemFall);
    EXPECT_FALSE(Cell(0, 0)->DestroyItemFall);
    EXPECT_TRUE(Cell(2, 0)->DestroyItemFly);
    EXPECT_EQ(Spawned("DestroyItemFall"), 1);
    EXPECT_EQ(gc->ListGridsSpawnWaterMelon, std::vector<Grid*>{Cell(1, 0)});
    EXPECT_EQ(gc->ListGridsSpawnBalloon, std::vector<Grid*>{Cell(1, 1)});
    EXPECT_TRUE(Shown(Cell(2, 1)->hintGrid));
    EXPECT_FALSE(Shown(Cell(1, 1)->hintGrid));
}

TEST_F(ItemsContentTest, ResetForANewItemKeepsTheBigBubbleAndTheChainPicture) {
    Build(LevelFromRows({"10 1"}));
    Grid* g = Cell(0, 0);
    // Laid directly on the cell after the build, so the reset has a layer above the item to deal
    // with.
    BigBubble(g, 2);
    Chain(g);
    g->ResetGridSpawnItem();
    EXPECT_EQ(g->TypeId, Code::Free);
    EXPECT_FALSE(g->haveBlockCell);
    EXPECT_FALSE(Shown(g->BoxIronRender));
    EXPECT_EQ(g->LevelBubbleBig, 2);
    EXPECT_TRUE(Shown(g->BubbleBig));
    // The two chain fields part ways here: the level drops to 0 while the picture stays on.
    // ResetGrid below is what hides the picture too.
    EXPECT_EQ(g->LevelChainIron, 0);
    EXPECT_TRUE(Shown(g->ChainIron));

    g->ResetGrid();
    EXPECT_EQ(g->LevelBubbleBig, 0);
    for (eng::SpriteRenderer* r : g->RenderObjects())
        EXPECT_EQ(Shown(r), r == g->RenderGrid) << r->gameObject()->name;
}

TEST_F(ItemsContentTest, CopyShowsTheSameContentAndLevelLooks) {
    game::MapInfor L = LevelFromRows({"2 0", "10 0"});
    TileAt(L, 0, 1).LevelBoxIron = 3;
    Build(L);
    Grid* to = Cell(1, 0);
    to->CopyGrid(*Cell(0, 0));
    EXPECT_EQ(to->TypeId, Code::BubbleLv1);
    EXPECT_TRUE(Shown(to->Bubble));
    EXPECT_EQ(Skin(to->Bubble), "lv1");
    // The look is carried over from the source cell, not picked anew.
    EXPECT_EQ(to->SkinDog, Cell(0, 0)->SkinDog);

    Grid* box = Cell(1, 1);
    box->CopyGrid(*Cell(0, 1));
    EXPECT_EQ(box->LevelBoxIron, 3);
    EXPECT_EQ(box->BoxIronRender->sprite, "box_iron_3");
    EXPECT_FALSE(Shown(box->Bubble));
}

}  // namespace
}  // namespace itemstest
