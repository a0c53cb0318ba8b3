// Blasts: what one cell's blast leaves of each content, the cross and area footprints, bomb chains and
// rockets striking different cells.
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "challenge_test_fixture.h"
#include "play/CollectFx.h"

namespace boardtest {
namespace {

using game::Code::Block;

/// Rows of one code, `w` wide and `h` tall.
std::vector<std::string> Filled(int w, int h, int code) {
    std::string row;
    for (int x = 0; x < w; ++x) row += (x ? " " : "") + std::to_string(code);
    return std::vector<std::string>(static_cast<size_t>(h), row);
}

class BlastTest : public ChallengeTest {
  protected:
    /// Every render object of a cell but its background is hidden: the blast left a plain free cell.
    static bool LooksFree(const Grid* g) {
        for (const eng::SpriteRenderer* r : g->RenderObjects())
            if (r != g->RenderGrid && game::IsShown(r)) return false;
        return game::IsShown(g->RenderGrid) && g->TypeId == 0 && !g->haveBlockCell;
    }

    /// The cells whose content code is 0.
    std::set<std::pair<int, int>> FreeCells() const {
        std::set<std::pair<int, int>> s;
        for (int x = 0; x < gc->SizeMatrixX; ++x)
            for (int y = 0; y < gc->SizeMatrixY; ++y)
                if (Cell(x, y)->TypeId == 0) s.insert({x, y});
        return s;
    }
};

// One cell's blast, content by content. The cell sits at the bottom middle of a board of blocks, so a
// watermelon has nowhere to fall and a balloon nowhere to rise.
TEST_F(BlastTest, SingleCellBlastByContent) {
    struct Case {
        const char* name;
        int code;
        std::function<void(game::Tile&)> layers;  // extra set-up of the tile
        bool freed;                               // the blast leaves a plain free cell
        int GameplayControl::*counter;            // on-board count that must drop by one (or null)
    };
    const auto none = [](game::Tile&) {};
    const std::vector<Case> cases = {
        {"block", 1, none, true, nullptr},
        {"chained block loses chain and block", 1, [](game::Tile& t) { t.LevelChainIron = 1; }, true,
         &GameplayControl::CountSpawnChainIron},
        {"iced block loses ice and block", 1, [](game::Tile& t) { t.LevelIceNormal = 2; }, true,
         &GameplayControl::CountSpawnIceNormal},
        {"iron box of level 4 goes outright", 10, [](game::Tile& t) { t.LevelBoxIron = 4; }, true,
         &GameplayControl::CountSpawnBoxIron},
        {"level-2 bubble", 7, none, true, &GameplayControl::CountSpawnBubble},
        {"ghost", 4, none, true, &GameplayControl::CountSpawnGosh},
        {"time block", 6, none, true, &GameplayControl::CountBlockTime},
        {"brick spawner", 21, none, true, nullptr},
        {"random box goes without its outcome", 8, none, true, &GameplayControl::CountSpawnBoxRandom},
        {"cotton box with no quest kinds", 14, none, true, &GameplayControl::CountSpawnBoxCotton},
        {"empty ball", 23, none, true, &GameplayControl::CountSpawnEmptyBall},
        {"toxic bomb", 25, none, true, &GameplayControl::CountSpawnBombToxic},
        {"big bubble over a free cell", 0, [](game::Tile& t) { t.LevelBubbleBig = 1; }, true, nullptr},
        {"watermelon stays", 22, none, false, nullptr},
        {"balloon stays", 28, none, false, nullptr},
        {"hole stays", 49, none, false, nullptr},
        {"blocked tile stays", 5, none, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game::MapInfor L = LevelFromRows(Filled(3, 3, Block));
        TileAt(L, 1, 2).TypeId = c.code;
        c.layers(TileAt(L, 1, 2));
        SetUpLevel(L);
        Grid* g = Cell(1, 2);
        const bool filledBefore = g->haveBlockCell;
        const int counterBefore = c.counter ? gc->*(c.counter) : 0;

        g->BoosterRemoveGrid(0);
        Frames(3);

        if (c.freed) {
            EXPECT_TRUE(LooksFree(g)) << "code " << g->TypeId;
            EXPECT_EQ(g->LevelBubbleBig + g->LevelChainIron + g->LevelIceNormal + g->LevelBoxIron, 0);
        } else {
            EXPECT_EQ(g->TypeId, c.code);
            EXPECT_EQ(g->haveBlockCell, filledBefore);
        }
        if (c.counter) {
            EXPECT_EQ(gc->*(c.counter), counterBefore - 1);
        }
        // A single-cell blast touches nothing around it.
        EXPECT_EQ(Cell(0, 2)->TypeId, Block);
        EXPECT_EQ(Cell(1, 1)->TypeId, Block);
    }
}

TEST_F(BlastTest, GreyBlockIsLeftStanding) {
    SetUpLevel(LevelFromRows(Filled(3, 3, Block)));
    Grid* g = Cell(1, 1);
    g->ResetGrid();
    g->TypeId = game::Code::GreyBlock;
    g->haveBlockCell = true;
    game::SetShown(g->BlockGrey, true);
    g->BoosterRemoveGrid(0);
    Frames(3);
    EXPECT_EQ(g->TypeId, game::Code::GreyBlock);
    EXPECT_TRUE(g->haveBlockCell);
    EXPECT_TRUE(game::IsShown(g->BlockGrey));
}

// Footprints of the four bombs on a full 10x10 board of blocks, in the corners, at the edges and inside.
TEST_F(BlastTest, CrossAndAreaFootprints) {
    enum Kind { Cross, CrossRenewing, Area, AreaRenewing };
    struct Case {
        Kind kind;
        int x, y;
        size_t cleared;
    };
    const std::vector<Case> cases = {
        {Cross, 0, 0, 19}, {Cross, 9, 4, 19},       {CrossRenewing, 0, 9, 18}, {Cross, 4, 5, 19},
        {Area, 0, 0, 4},   {Area, 9, 9, 4},         {Area, 5, 0, 6},           {Area, 0, 5, 6},
        {Area, 4, 4, 9},   {AreaRenewing, 4, 4, 8}, {AreaRenewing, 9, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + " at " + std::to_string(c.x) + "," +
                     std::to_string(c.y));
        SetUpLevel(LevelFromRows(Filled(10, 10, Block)));
        Grid* b = Cell(c.x, c.y);
        switch (c.kind) {
            case Cross:
                b->BoomSupport();
                break;
            case CrossRenewing:
                b->BoomSupportAuto();
                break;
            case Area:
                b->BoomSupport2();
                break;
            case AreaRenewing:
                b->BoomSupportAuto2();
                break;
        }
        Run(0.5f);
        const bool cross = c.kind == Cross || c.kind == CrossRenewing;
        const bool withCentre = c.kind == Cross || c.kind == Area;
        std::set<std::pair<int, int>> expected;
        for (int x = 0; x < 10; ++x)
            for (int y = 0; y < 10; ++y) {
                const bool inside =
                    cross ? (x == c.x || y == c.y) : (std::abs(x - c.x) <= 1 && std::abs(y - c.y) <= 1);
                if (inside && (withCentre || x != c.x || y != c.y)) expected.insert({x, y});
            }
        EXPECT_EQ(expected.size(), c.cleared);
        EXPECT_EQ(FreeCells(), expected);
    }
}

// The cross runs out one ring per 0.03 s: from a corner the farthest cells go after nine steps.
TEST_F(BlastTest, CrossFromACornerReachesTheFarEdgesAfterNineSteps) {
    SetUpLevel(LevelFromRows(Filled(10, 10, Block)));
    Cell(0, 0)->BoomSupport();
    Run(0.25f);  // eight steps have gone off, the ninth not yet
    EXPECT_EQ(Cell(8, 0)->TypeId, 0);
    EXPECT_EQ(Cell(0, 8)->TypeId, 0);
    EXPECT_EQ(Cell(9, 0)->TypeId, Block);
    EXPECT_EQ(Cell(0, 9)->TypeId, Block);
    Run(0.05f);
    EXPECT_EQ(Cell(9, 0)->TypeId, 0);
    EXPECT_EQ(Cell(0, 9)->TypeId, 0);
    EXPECT_EQ(FreeCells().size(), 19u);
}

// A cake with all four parts in one blast loses one level, not four.
TEST_F(BlastTest, CakeInOneBlastIsHitOnce) {
    game::MapInfor L = LevelFromRows(Filled(6, 6, Block));
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{2, 2}, {3, 2}, {2, 3}, {3, 3}}) {
        TileAt(L, x, y).TypeId = game::Code::CakePart;
        TileAt(L, x, y).IdCake = 2 * 6 + 2;  // the main cell (2, 2) in ListAllGrids
    }
    SetUpLevel(L);
    Grid* main = Cell(2, 2);
    ASSERT_EQ(main->LevelCakeCream, 4);
    main->BoomSupport2();  // the 3x3 square around (2, 2) holds every part
    Run(0.3f);
    EXPECT_EQ(main->LevelCakeCream, 3);
}

// A cross bomb whose blast reaches an area bomb and another cross bomb sets both off.
TEST_F(BlastTest, BombChain) {
    game::MapInfor L = LevelFromRows(Filled(10, 10, Block));
    TileAt(L, 2, 2).TypeId = game::Code::CrossBomb;
    TileAt(L, 6, 2).TypeId = game::Code::AreaBomb;   // on the first bomb's row
    TileAt(L, 2, 7).TypeId = game::Code::CrossBomb;  // on its column
    SetUpLevel(L);
    gc->CountBoomSp1 = 2;
    gc->CountBoomSp2 = 1;

    Cell(2, 2)->ClearItemBoomSupport1(0);  // as a line clear sets a bomb off
    Run(1.f);

    // The first cross alone never reaches these cells.
    EXPECT_EQ(Cell(7, 1)->TypeId, 0);  // area around (6, 2)
    EXPECT_EQ(Cell(5, 3)->TypeId, 0);
    for (int x = 0; x < 10; ++x) EXPECT_EQ(Cell(x, 7)->TypeId, 0) << "row of the second cross, x " << x;
    EXPECT_EQ(Cell(8, 8)->TypeId, Block);
    EXPECT_EQ(Cell(7, 4)->TypeId, Block);
    EXPECT_EQ(gc->CountBoomSp1, 0);
    EXPECT_EQ(gc->CountBoomSp2, 0);
    EXPECT_FALSE(game::IsShown(Cell(6, 2)->BoomSport2));
}

// Rockets: a flying rocket that has a target blasts exactly that cell, and the rockets of one clear
// take different targets; a rocket with none left strikes nothing.
class RocketTest : public BlastTest {
  protected:
    void SetUp() override {
        BlastTest::SetUp();
        world->pool().RegisterTemplate(game::BlockColorDefine::Instance()->FxRocket, [](eng::World& w) {
            eng::GameObject* o = w.CreateObject("FxRocket");
            o->AddComponent<game::FxRocket>()->Speed = 0.1f;
            return o;
        });
    }
};

TEST_F(RocketTest, TripleRocketStrikesDifferentCells) {
    struct Case {
        int targets;
        int struck;
    };
    for (const Case& c : std::vector<Case>{{4, 3}, {3, 3}, {2, 2}, {0, 0}}) {
        SCOPED_TRACE(std::to_string(c.targets) + " targets");
        SetUpLevel(LevelFromRows(Filled(6, 6, Block)));
        Grid* rocket = Cell(0, 0);
        rocket->ResetGrid();
        rocket->SetUpContent(
            [] {
                game::Tile t;
                t.TypeId = game::Code::ThreeRocket;
                return t;
            }(),
            gc->MapAt(1));
        gc->LstGridTarget.clear();
        for (int i = 0; i < c.targets; ++i) gc->LstGridTarget.push_back(Cell(5, i + 1));

        rocket->BoosterRemoveGrid(0);
        Run(1.5f);

        int struck = 0;
        for (int i = 0; i < 6; ++i) struck += Cell(5, i)->TypeId == 0;
        EXPECT_EQ(struck, c.struck);
        EXPECT_EQ(gc->LstGridTarget.size(),
                  static_cast<size_t>(c.targets - c.struck));              // one taken per rocket
        EXPECT_EQ(FreeCells().size(), static_cast<size_t>(c.struck) + 1);  // the rocket's own cell too
    }
}

}  // namespace
}  // namespace boardtest
