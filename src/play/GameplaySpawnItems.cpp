// The spawn operations: each puts one item of its kind on a random suitable cell, with its look and sound.
#include <functional>

#include "engine/World.h"
#include "play/BlockColorDefine.h"
#include "play/GameplayControl.h"
#include "play/GameplaySpawnLooks.h"
#include "play/Grid.h"
#include "play/PlayServices.h"

namespace game {

using spawnlook::Entry;
using spawnlook::HasCover;
using spawnlook::ShowWithSprite;

namespace {

/// An uncovered block: what most spawns replace.
bool RuleA(const Grid* g) {
    return g->TypeId == Code::Block && !HasCover(g);
}

/// Anything but a cake, a blocked tile or a hole: big bubbles float over any content.
bool RuleB(const Grid* g) {
    // Unlike RuleA and RuleE, this ignores covers, so a cell under ice or a chain still qualifies,
    // as does a free one.
    return g->TypeId != Code::CakePart && g->TypeId != Code::BlockedTile && g->TypeId != Code::Hole;
}

/// A free, uncovered cell: bricks take empty room.
bool RuleE(const Grid* g) {
    return g->TypeId == Code::Free && !HasCover(g);
}

}  // namespace

// ---------------------------------------------------------------- the common spawn

namespace {

// What varies from one spawn to another apart from the item itself. The defaults give a silent
// spawn without effect that empties its cell and raises no counter, so a caller sets just the
// fields in which it differs.
struct SpawnLook {
    bool reset = true;  ///< empty the cell before placing
    std::string fx;     ///< appear effect (none when empty)
    std::string sound;  ///< cue (none when empty)
    float volume = 1.f;
    bool soundFirst = false;                ///< the cue plays before the effect
    int GameplayControl::*count = nullptr;  ///< raised after placing (null: the placing counts itself)
};

}  // namespace

/// A random cell of `candidates` (walked column by column) gets `place`; nothing happens without one.
static bool SpawnOnRandomCell(GameplayControl& gc, const std::vector<Grid*>& candidates,
                              const SpawnLook& look, const std::function<void(Grid*)>& place) {
    // Leaves before the random draw: a full board costs no random number, plays nothing and raises
    // no counter.
    if (candidates.empty()) return false;
    // The index is valid as long as Range leaves out its upper bound: 5 candidates must give 0 to
    // 4.
    Grid* g =
        candidates[static_cast<size_t>(gc.world().random.Range(0, static_cast<int>(candidates.size())))];
    // Has to come before `place`, which writes the new type and picture into the same cell;
    // emptying the cell afterwards would undo them.
    if (look.reset) g->ResetGridSpawnItem();
    place(g);
    if (look.count) ++(gc.*look.count);
    const eng::Vec3 at = g->gameObject()->position();
    // The same cue stands on both sides of the effect; soundFirst lets just one of the two lines
    // play it.
    if (look.soundFirst && !look.sound.empty()) PlayServices::PlaySound(look.sound, look.volume);
    if (!look.fx.empty()) gc.world().pool().Spawn(look.fx, at);
    if (!look.soundFirst && !look.sound.empty()) PlayServices::PlaySound(look.sound, look.volume);
    return true;
}

// Collects the cells that pass `rule`, skipping positions without a grid. The column order is part
// of the result: the random draw is an index into this list, so walking it differently would send
// the same draw to another cell.
static std::vector<Grid*> CellsWhere(const GameplayControl& gc, bool (*rule)(const Grid*)) {
    std::vector<Grid*> out;
    for (int x = 0; x < gc.SizeMatrixX; ++x)
        for (int y = 0; y < gc.SizeMatrixY; ++y)
            if (Grid* g = gc.GridAt(x, y); g && rule(g)) out.push_back(g);
    return out;
}

/// The common spawn of an item that replaces an uncovered block and is filled.
static void SpawnFilledItem(GameplayControl& gc, int GameplayControl::*count, int limit, int code,
                            eng::SpriteRenderer* Grid::*picture, const std::string& sound, float volume,
                            const std::function<void(Grid*)>& extra = {}) {
    // `limit` is the highest count at which a spawn still goes ahead, not the largest number of
    // items. With limit 2 it runs at counts 0, 1 and 2, so the third item brings the count to 3
    // and the next call stops here. Limit 0 allows one item.
    if (gc.*count > limit) return;
    SpawnLook look;
    look.fx = BlockColorDefine::Instance()->FxSpawnItem;
    look.sound = sound;
    look.volume = volume;
    look.count = count;
    // Capturing by reference works because SpawnOnRandomCell calls the lambda before it returns,
    // while `code`, `picture` and `extra` still exist.
    SpawnOnRandomCell(gc, CellsWhere(gc, RuleA), look, [&](Grid* g) {
        g->haveBlockCell = true;
        // With its type changed from Block, the cell no longer passes RuleA, so a later spawn of
        // this kind will not replace the item.
        g->TypeId = code;
        SetShown(g->*picture, true);
        // Runs last, so that countdown and level set-up find the type and picture already in
        // place. An empty function tests false, which is how items without extra set-up pass
        // through.
        if (extra) extra(g);
    });
}

// ---------------------------------------------------------------- the operations

void GameplayControl::SpawnRandom_IceSpread() {
    if (!MapAt(Level).IsIceSpread) return;
    SpawnLook look;
    // The ice lies over the block, so the block has to stay; a reset would empty the cell beneath
    // it. The same holds for chocolate, chains and normal ice below.
    look.reset = false;
    look.fx = BlockColorDefine::Instance()->FxSpawnItem;
    look.sound = "Createice";
    SpawnOnRandomCell(*this, CellsWhere(*this, RuleA), look, [this](Grid* g) { Set_IceSpread(g, 1); });
}

void GameplayControl::SpawnRandom_Chocolate() {
    const MapInfor& L = MapAt(Level);
    if (!L.IsSpawnChocolate) return;
    SpawnLook look;
    look.reset = false;
    look.fx = BlockColorDefine::Instance()->FxSpawnItem;
    look.sound = "Chocolate_Create";
    // The map chooses the strength: level 1 when its level 1 flag is set, otherwise 2.
    const int level = L.IsSpawnChocolateLevel1 ? 1 : 2;
    SpawnOnRandomCell(*this, CellsWhere(*this, RuleA), look,
                      [this, level](Grid* g) { Set_Chocolate(g, level); });
}

// The three timed variants have a map flag apiece, tested here because SpawnRandom_BlockTime looks
// at the counter alone. A direct call to that method bypasses the flags.
void GameplayControl::SpawnRandom_BlockTime10() {
    if (MapAt(Level).IsHaveBlockTime) SpawnRandom_BlockTime(10);
}
void GameplayControl::SpawnRandom_BlockTime15() {
    if (MapAt(Level).IsHaveBlockTime15) SpawnRandom_BlockTime(15);
}
void GameplayControl::SpawnRandom_BlockTime20() {
    if (MapAt(Level).IsHaveBlockTime20) SpawnRandom_BlockTime(20);
}

// Allows one time block at a time, whatever its duration: a 10 on the board also holds back a 15
// or a 20, since they share CountBlockTime.
void GameplayControl::SpawnRandom_BlockTime(int time) {
    if (CountBlockTime > 0) return;
    // The time block arrives quietly: its number is warning enough.
    SpawnLook look;
    look.count = &GameplayControl::CountBlockTime;
    SpawnOnRandomCell(*this, CellsWhere(*this, RuleA), look, [time](Grid* g) {
        g->TypeId = Code::TimeBlock;
        g->haveBlockCell = true;
        // Stored before BlockTime_Handle, which is called without the time as an argument. The
        // other countdown items keep the same order.
        g->TimeBlockTime = time;
        SetShown(g->TileBlockTime, true);
        g->BlockTime_Handle();
    });
}

void GameplayControl::SpawnRandom_BoomSp1() {
    SpawnFilledItem(*this, &GameplayControl::CountBoomSp1, 2, Code::CrossBomb, &Grid::BoomSport1, "Creatboom",
                    1);
}
void GameplayControl::SpawnRandom_BoomSp2() {
    SpawnFilledItem(*this, &GameplayControl::CountBoomSp2, 2, Code::AreaBomb, &Grid::BoomSport2, "Creatboom",
                    1);
}

// The countdown starts at 11, one above the number in the name, and the 15 variant at 16. The
// toxic rockets below pass exactly the number they are named for.
void GameplayControl::SpawnRandom_BombToxic10() {
    SpawnRandom_BombToxic(11);
}
void GameplayControl::SpawnRandom_BombToxic15() {
    SpawnRandom_BombToxic(16);
}
// Both durations raise the same counter, so the limit applies to them together, not to each one.
void GameplayControl::SpawnRandom_BombToxic(int time) {
    SpawnFilledItem(*this, &GameplayControl::CountSpawnBombToxic, 2, Code::BombToxic, &Grid::BombToxic,
                    "Creatboom", 1, [time](Grid* g) {
                        g->TimeBombToxic = time;
                        g->TimeBombToxic_Handle();
                    });
}

void GameplayControl::SpawnRandom_RocketToxic5() {
    SpawnRandom_RocketToxic(5);
}
void GameplayControl::SpawnRandom_RocketToxic7() {
    SpawnRandom_RocketToxic(7);
}
void GameplayControl::SpawnRandom_RocketToxic(int time) {
    SpawnFilledItem(*this, &GameplayControl::CountSpawnRocketToxic, 2, Code::RocketToxic, &Grid::RocketToxic,
                    "Creatboom", 1, [time](Grid* g) {
                        g->TimeRocketToxic = time;
                        g->TimeRocketToxic_Handle();
                    });
}

void GameplayControl::SpawnRandom_BubbleLv1() {
    SpawnRandom_Bubble(Code::BubbleLv1);
}
void GameplayControl::SpawnRandom_BubbleLv2() {
    SpawnRandom_Bubble(Code::BubbleLv2);
}
// `typeId` serves twice: it becomes the cell's type and selects the bubble's level. BubbleLv2
// gives level 2, and whatever else is passed gives level 1.
void GameplayControl::SpawnRandom_Bubble(int typeId) {
    SpawnFilledItem(*this, &GameplayControl::CountSpawnBubble, 2, typeId, &Grid::Bubble, "Creatbubble", 1,
                    [typeId](Grid* g) { g->SetUpBubble(typeId == Code::BubbleLv2 ? 2 : 1); });
}

void GameplayControl::SpawnRandom_BoxCotton() {
    SpawnFilledItem(*this, &GameplayControl::CountSpawnBoxCotton, 2, Code::CottonBox, &Grid::BoxCotton,
                    "CreateBox_Cotton_Random", 0.8f);
}

void GameplayControl::SpawnRandom_EmptyBall() {
    SpawnFilledItem(*this, &GameplayControl::CountSpawnEmptyBall, 2, Code::EmptyBall, &Grid::EmptyBall,
                    "Creatbubble", 1, [](Grid* g) {
                        g->TimeEmptyBall = 4;
                        g->TimeEmptyBall_Handle();
                    });
}

// As with the toxic bomb, the start value is one above the name: 11, 16 and 21.
void GameplayControl::SpawnRandom_BoomIce10() {
    SpawnRandom_BoomIce(11);
}
void GameplayControl::SpawnRandom_BoomIce15() {
    SpawnRandom_BoomIce(16);
}
void GameplayControl::SpawnRandom_BoomIce20() {
    SpawnRandom_BoomIce(21);
}
// Limit 0 means a new ice bomb waits until the shared counter is back at 0, whichever duration the
// previous one had.
void GameplayControl::SpawnRandom_BoomIce(int time) {
    SpawnFilledItem(*this, &GameplayControl::CountSpawnBoomIce, 0, Code::IceTimeBomb, &Grid::TileTimeBombIce,
                    "Creatboom", 1, [time](Grid* g) {
                        g->TimeBombIce = time;
                        g->TimeBombIce_Handle();
                    });
}

void GameplayControl::SpawnRandom_Gosh() {
    SpawnFilledItem(*this, &GameplayControl::CountSpawnGosh, 0, Code::Ghost, &Grid::TileGhost, "Createghos",
                    1, [](Grid* g) { g->SetUpGhost(); });
}

// Written out instead of using SpawnFilledItem, because the block under the chain must survive.
// look.count stays null, so the counter tested here is not raised in this method; that is left to
// Set_ChainIron.
void GameplayControl::SpawnRandom_ChainIron() {
    if (CountSpawnChainIron > 2) return;
    SpawnLook look;
    look.reset = false;
    look.fx = BlockColorDefine::Instance()->FxSpawnItem;
    look.sound = "Createironbox";
    SpawnOnRandomCell(*this, CellsWhere(*this, RuleA), look, [this](Grid* g) { Set_ChainIron(g, 1); });
}

void GameplayControl::SpawnRandom_BoxIronLv1() {
    SpawnRandom_BoxIron(1);
}
void GameplayControl::SpawnRandom_BoxIronLv2() {
    SpawnRandom_BoxIron(2);
}
void GameplayControl::SpawnRandom_BoxIronLv3() {
    SpawnRandom_BoxIron(3);
}
void GameplayControl::SpawnRandom_BoxIronLv4() {
    SpawnRandom_BoxIron(4);
}
void GameplayControl::SpawnRandom_BoxIronLv5() {
    SpawnRandom_BoxIron(5);
}
// Levels count from 1 and the sprite list from 0, so level 3 shows entry 2. If the list is too
// short, Entry logs a warning and returns the nearest one: level 5 with three sprites shows entry
// 2, while LevelBoxIron stays 5. With an empty list the renderer is shown with the sprite it
// already had.
void GameplayControl::SpawnRandom_BoxIron(int level) {
    SpawnFilledItem(*this, &GameplayControl::CountSpawnBoxIron, 2, Code::IronBox, &Grid::BoxIronRender,
                    "Createironbox", 1, [level](Grid* g) {
                        g->LevelBoxIron = level;
                        ShowWithSprite(g->BoxIronRender, Entry(BlockColorDefine::Instance()->LstBoxIron,
                                                               level - 1, "iron box"));
                    });
}

void GameplayControl::SpawnRandom_BoxRandom() {
    SpawnFilledItem(*this, &GameplayControl::CountSpawnBoxRandom, 2, Code::RandomBox, &Grid::BoxRandom,
                    "CreateBox_Cotton_Random", 0.8f);
}

void GameplayControl::SpawnRandom_IceNormalLv1() {
    SpawnRandom_IceNormal(1);
}
void GameplayControl::SpawnRandom_IceNormalLv2() {
    SpawnRandom_IceNormal(2);
}
// The level goes straight to Set_IceNormal, and both levels are held back by the one counter.
void GameplayControl::SpawnRandom_IceNormal(int levelIceNormal) {
    if (CountSpawnIceNormal > 2) return;
    SpawnLook look;
    look.reset = false;
    look.fx = BlockColorDefine::Instance()->FxSpawnItem;
    look.sound = "Ice_spread";
    SpawnOnRandomCell(*this, CellsWhere(*this, RuleA), look,
                      [this, levelIceNormal](Grid* g) { Set_IceNormal(g, levelIceNormal); });
}

void GameplayControl::SpawnRandom_BubbleBigLv1() {
    SpawnRandom_BubbleBig(1);
}
void GameplayControl::SpawnRandom_BubbleBigLv2() {
    SpawnRandom_BubbleBig(2);
}
// The bubble is laid over what the cell holds, hence no reset and the wider RuleB. The test lets a
// spawn through at counts 0 to 4, more than the other items get.
void GameplayControl::SpawnRandom_BubbleBig(int level) {
    if (CountSpawnBubbleBig > 4) return;
    SpawnLook look;
    look.reset = false;
    look.fx = BlockColorDefine::Instance()->FxSpawnItem;
    look.sound = "BigBubble_Appear";
    look.volume = 0.8f;
    SpawnOnRandomCell(*this, CellsWhere(*this, RuleB), look,
                      [this, level](Grid* g) { Set_BubbleBig(g, level); });
}

void GameplayControl::SpawnRandom_Rocket() {
    SpawnFilledItem(*this, &GameplayControl::CountSpawnRocket, 2, Code::Rocket, &Grid::Rocket, "RocketRandom",
                    0.8f);
}
void GameplayControl::SpawnRandom_ThreeRocket() {
    SpawnFilledItem(*this, &GameplayControl::CountSpawnThreeRocket, 0, Code::ThreeRocket, &Grid::ThreeRocket,
                    "RocketRandom", 0.8f);
}

// Candidates come from a prepared list of cells, not from the whole board. A cell listed twice
// would have twice the chance of being drawn.
void GameplayControl::SpawnRandom_WaterMelon() {
    if (CountSpawnWaterMelon > 2) return;
    // A fruit appears only where it has something to fall onto; the cell then lets it fall.
    std::vector<Grid*> cells;
    for (Grid* g : ListGridsSpawnWaterMelon) {
        // Y grows downwards. The last test drops the bottom row, which has nothing beneath it:
        // with SizeMatrixY 8, a cell at Y 7 gives 8 >= 8 and is skipped.
        if (!g || g->TypeId != Code::Free || HasCover(g) || g->Y + 1 >= SizeMatrixY) continue;
        bool below = false;
        // Looks down the column until it meets a cell that is not free. It need not be the direct
        // neighbour, and its kind does not matter; missing cells are passed over.
        for (int y = g->Y + 1; y < SizeMatrixY && !below; ++y)
            if (const Grid* c = GridAt(g->X, y); c && c->TypeId != Code::Free) below = true;
        if (below) cells.push_back(g);
    }
    SpawnLook look;
    look.fx = BlockColorDefine::Instance()->FxSpawnItem;
    look.count = &GameplayControl::CountSpawnWaterMelon;
    SpawnOnRandomCell(*this, cells, look, [](Grid* g) {
        g->TypeId = Code::WaterMelon;
        // Unlike the filled items, which set this to true, the fruit leaves the cell marked as
        // holding no block.
        g->haveBlockCell = false;
        SetShown(g->FruitWaterMelon, true);
    });
}

// The watermelon's mirror image: a balloon needs something above it in its column, so row 0 is
// ruled out instead of the bottom row.
void GameplayControl::SpawnRandom_Balloon() {
    if (CountSpawnBalloon > 2) return;
    std::vector<Grid*> cells;
    for (Grid* g : ListGridsSpawnBalloon) {
        if (!g || g->TypeId != Code::Free || HasCover(g) || g->Y < 1) continue;
        bool above = false;
        // Starts at the top row, not next to the cell; since it asks merely whether something is
        // there, the direction does not change the answer.
        for (int y = 0; y < g->Y && !above; ++y)
            if (const Grid* c = GridAt(g->X, y); c && c->TypeId != Code::Free) above = true;
        if (above) cells.push_back(g);
    }
    SpawnLook look;
    look.fx = BlockColorDefine::Instance()->FxSpawnItem;
    look.count = &GameplayControl::CountSpawnBalloon;
    SpawnOnRandomCell(*this, cells, look, [](Grid* g) {
        g->TypeId = Code::Balloon;
        g->haveBlockCell = false;
        SetShown(g->Balloon, true);
    });
}

// The three colours share one counter. The box is written out here because its cue comes before
// the effect and its type is drawn at random, neither of which SpawnFilledItem offers.
void GameplayControl::SpawnRandom_BoxColor() {
    if (CountSpawnBoxColor > 2) return;
    BlockColorDefine* reg = BlockColorDefine::Instance();
    SpawnLook look;
    look.fx = reg->FxSpawnBoxColor;
    look.sound = "CreatBoxcolour";
    look.soundFirst = true;
    look.count = &GameplayControl::CountSpawnBoxColor;
    // The colour is drawn inside the placing step, after the cell has been chosen, so a board
    // without a suitable cell uses up no draws for it.
    SpawnOnRandomCell(*this, CellsWhere(*this, RuleA), look, [this, reg](Grid* g) {
        // Red one time in three; the rest leans to blue (2/9 yellow, 4/9 blue).
        int code = Code::RedBox;
        // Points into the registry and is changed together with `code`, so that type and picture
        // agree.
        const std::string* sprite = &reg->BoxRed;
        if (world().random.Range(0, 90) >= 30) {
            if (world().random.Range(0, 90) < 30) {
                code = Code::YellowBox;
                sprite = &reg->BoxYellow;
            } else {
                code = Code::BlueBox;
                sprite = &reg->BoxBlue;
            }
        }
        g->haveBlockCell = true;
        g->TypeId = code;
        ShowWithSprite(g->BoxColor, *sprite);
    });
}

void GameplayControl::SpawnRandom_BrickLv1() {
    SpawnRandom_Brick(Code::BrickLv1);
}
void GameplayControl::SpawnRandom_BrickLv2() {
    SpawnRandom_Brick(Code::BrickLv2);
}
// Goes ahead only while CountSpawnBrick is 0, so a brick of one level also holds back the other.
// It fills free cells through RuleE and leaves haveBlockCell false.
void GameplayControl::SpawnRandom_Brick(int typeId) {
    if (CountSpawnBrick > 0) return;
    SpawnLook look;
    look.fx = BlockColorDefine::Instance()->FxSpawnItem;
    look.sound = "creatbrick";
    look.count = &GameplayControl::CountSpawnBrick;
    SpawnOnRandomCell(*this, CellsWhere(*this, RuleE), look, [typeId](Grid* g) {
        g->TypeId = typeId;
        // Derived from the type so the two cannot disagree; the sprite index below follows from
        // it, BrickLv2 giving level 2 and entry 1.
        g->LevelBrick = typeId == Code::BrickLv2 ? 2 : 1;
        g->haveBlockCell = false;
        ShowWithSprite(g->Brick, Entry(BlockColorDefine::Instance()->LstBrick, g->LevelBrick - 1, "brick"));
    });
}

}  // namespace game
