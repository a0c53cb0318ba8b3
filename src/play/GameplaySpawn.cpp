// Items that arrive by themselves: the spawn cycle, the layers laid on cells, floating bubbles, rocket
// targets.
#include <algorithm>
#include <iterator>
#include <utility>

#include "engine/SkeletonAnim.h"
#include "engine/World.h"
#include "play/BlockColorDefine.h"
#include "play/BubblePrefaps.h"
#include "play/GameplayControl.h"
#include "play/GameplaySpawnLooks.h"
#include "play/Grid.h"
#include "play/GridPrefab.h"
#include "play/PlayServices.h"

namespace game {
namespace {

// Every spawn lands this long after the drop that asked for it.
constexpr float kSpawnDelay = 0.5f;

using Op = void (GameplayControl::*)();
using GC = GameplayControl;
using M = MapInfor;

}  // namespace

/// One kind of item in the spawn cycle, in cycle order.
struct GameplayControl::SpawnRow {
    // A row is skipped by all three passes of SpawnItem unless the level sets this flag.
    bool MapInfor::*levelFlag;
    // Set as soon as the row fires, before a delayed item lands, and cleared for all rows together
    // by ResetBoolSpawnItem. Until then the row cannot fire again.
    bool GameplayControl::*turnFlag;
    // A value below 1 means the kind has run out. Variants may point at the same counter, as the
    // five BoxIron rows do, and then they run out together.
    int GameplayControl::*count;
    // Key of the delayed call, used both to schedule it and to cancel it, so each row needs its
    // own name.
    const char* name;
    Op op;
    // False for the two big bubble rows and the colour box. SpawnItem brings these back in a
    // separate pass that does not use up the drop's spawn.
    bool refill;  ///< takes part in the refill of a missing kind
    bool atOnce;  ///< runs with the drop instead of after the delay
};

// Row order matters twice: it is the order of turns in a cycle, and it decides which of several
// missing kinds is refilled first. Moving a row therefore changes how levels play.
const GameplayControl::SpawnRow GameplayControl::kSpawnTable[] = {
    {&M::AutoSpawnBoomSp1, &GC::_autoSpawnBoomSp1, &GC::CountBoomSp1, "SpawnRandom_BoomSp1",
     &GC::SpawnRandom_BoomSp1, true, false},
    {&M::AutoSpawnBoomSp2, &GC::_autoSpawnBoomSp2, &GC::CountBoomSp2, "SpawnRandom_BoomSp2",
     &GC::SpawnRandom_BoomSp2, true, false},
    {&M::AutoSpawnBoxCotton, &GC::_autoSpawnBoxCotton, &GC::CountSpawnBoxCotton, "SpawnRandom_BoxCotton",
     &GC::SpawnRandom_BoxCotton, true, false},
    {&M::AutoSpawnBubbleInBlockLv1, &GC::_autoSpawnBubbleInBlockLv1, &GC::CountSpawnBubble,
     "SpawnRandom_BubbleLv1", &GC::SpawnRandom_BubbleLv1, true, false},
    {&M::AutoSpawnBubbleInBlockLv2, &GC::_autoSpawnBubbleInBlockLv2, &GC::CountSpawnBubble,
     "SpawnRandom_BubbleLv2", &GC::SpawnRandom_BubbleLv2, true, false},
    {&M::AutoSpawnBoomIce, &GC::_autoSpawnBoomIce, &GC::CountSpawnBoomIce, "SpawnRandom_BoomIce10",
     &GC::SpawnRandom_BoomIce10, true, false},
    {&M::AutoSpawnBoomIce15, &GC::_autoSpawnBoomIce15, &GC::CountSpawnBoomIce, "SpawnRandom_BoomIce15",
     &GC::SpawnRandom_BoomIce15, true, false},
    {&M::AutoSpawnBoomIce20, &GC::_autoSpawnBoomIce20, &GC::CountSpawnBoomIce, "SpawnRandom_BoomIce20",
     &GC::SpawnRandom_BoomIce20, true, false},
    {&M::AutoSpawnGosh, &GC::_autoSpawnGosh, &GC::CountSpawnGosh, "SpawnRandom_Gosh", &GC::SpawnRandom_Gosh,
     true, false},
    {&M::AutoSpawnBoxIron1, &GC::_autoSpawnBoxIron1, &GC::CountSpawnBoxIron, "SpawnRandom_BoxIronLv1",
     &GC::SpawnRandom_BoxIronLv1, true, false},
    {&M::AutoSpawnBoxIron2, &GC::_autoSpawnBoxIron2, &GC::CountSpawnBoxIron, "SpawnRandom_BoxIronLv2",
     &GC::SpawnRandom_BoxIronLv2, true, false},
    {&M::AutoSpawnBoxIron3, &GC::_autoSpawnBoxIron3, &GC::CountSpawnBoxIron, "SpawnRandom_BoxIronLv3",
     &GC::SpawnRandom_BoxIronLv3, true, false},
    {&M::AutoSpawnBoxIron4, &GC::_autoSpawnBoxIron4, &GC::CountSpawnBoxIron, "SpawnRandom_BoxIronLv4",
     &GC::SpawnRandom_BoxIronLv4, true, false},
    {&M::AutoSpawnBoxIron5, &GC::_autoSpawnBoxIron5, &GC::CountSpawnBoxIron, "SpawnRandom_BoxIronLv5",
     &GC::SpawnRandom_BoxIronLv5, true, false},
    {&M::AutoSpawnBoxRandom, &GC::_autoSpawnBoxRandom, &GC::CountSpawnBoxRandom, "SpawnRandom_BoxRandom",
     &GC::SpawnRandom_BoxRandom, true, false},
    {&M::AutoSpawnIceNormalLv1, &GC::_autoSpawnIceNormalLv1, &GC::CountSpawnIceNormal,
     "SpawnRandom_IceNormalLv1", &GC::SpawnRandom_IceNormalLv1, true, false},
    {&M::AutoSpawnIceNormalLv2, &GC::_autoSpawnIceNormalLv2, &GC::CountSpawnIceNormal,
     "SpawnRandom_IceNormalLv2", &GC::SpawnRandom_IceNormalLv2, true, false},
    {&M::AutoSpawnBubbleBig, &GC::_autoSpawnBubbleBig, &GC::CountSpawnBubbleBig, "SpawnRandom_BubbleBigLv1",
     &GC::SpawnRandom_BubbleBigLv1, false, false},
    {&M::AutoSpawnBubbleBigLevel2, &GC::_autoSpawnBubbleBigLv2, &GC::CountSpawnBubbleBig,
     "SpawnRandom_BubbleBigLv2", &GC::SpawnRandom_BubbleBigLv2, false, false},
    {&M::AutoSpawnRocket, &GC::_autoSpawnRocket, &GC::CountSpawnRocket, "SpawnRandom_Rocket",
     &GC::SpawnRandom_Rocket, true, false},
    {&M::AutoSpawnThreeRocket, &GC::_autoSpawnThreeRocket, &GC::CountSpawnThreeRocket,
     "SpawnRandom_ThreeRocket", &GC::SpawnRandom_ThreeRocket, true, false},
    {&M::AutoSpawnWaterMelon, &GC::_autoSpawnWaterMelon, &GC::CountSpawnWaterMelon, "SpawnRandom_WaterMelon",
     &GC::SpawnRandom_WaterMelon, true, true},
    {&M::AutoSpawnBrickLv1, &GC::_autoSpawnBrickLv1, &GC::CountSpawnBrick, "SpawnRandom_BrickLv1",
     &GC::SpawnRandom_BrickLv1, true, false},
    {&M::AutoSpawnBrickLv2, &GC::_autoSpawnBrickLv2, &GC::CountSpawnBrick, "SpawnRandom_BrickLv2",
     &GC::SpawnRandom_BrickLv2, true, false},
    {&M::AutoSpawnBombToxic10, &GC::_autoSpawnBombToxic10, &GC::CountSpawnBombToxic,
     "SpawnRandom_BombToxic10", &GC::SpawnRandom_BombToxic10, true, false},
    {&M::AutoSpawnBombToxic15, &GC::_autoSpawnBombToxic15, &GC::CountSpawnBombToxic,
     "SpawnRandom_BombToxic15", &GC::SpawnRandom_BombToxic15, true, false},
    {&M::AutoSpawnRocketToxic5, &GC::_autoSpawnRocketToxic5, &GC::CountSpawnRocketToxic,
     "SpawnRandom_RocketToxic5", &GC::SpawnRandom_RocketToxic5, true, false},
    {&M::AutoSpawnRocketToxic7, &GC::_autoSpawnRocketToxic7, &GC::CountSpawnRocketToxic,
     "SpawnRandom_RocketToxic7", &GC::SpawnRandom_RocketToxic7, true, false},
    {&M::AutoSpawnChainIron, &GC::_autoSpawnChainIron, &GC::CountSpawnChainIron, "SpawnRandom_ChainIron",
     &GC::SpawnRandom_ChainIron, true, false},
    {&M::AutoSpawnBalloon, &GC::_autoSpawnBalloon, &GC::CountSpawnBalloon, "SpawnRandom_Balloon",
     &GC::SpawnRandom_Balloon, true, true},
    {&M::AutoSpawnBoxColor, &GC::_autoSpawnBoxColor, &GC::CountSpawnBoxColor, "SpawnRandom_BoxColor",
     &GC::SpawnRandom_BoxColor, false, false},
};
namespace {

/// The playback speed of the shown animal, spawner and ghost animations of a cell.
void SetAnimalSpeed(Grid* g, float speed) {
    // Renderers that are hidden at the time of the call keep their old speed, so a layer must be
    // shown before it can be frozen or released here.
    for (eng::SpriteRenderer* r : {g->Bubble, g->TileSpawnBb, g->TileGhost})
        if (IsShown(r))
            if (eng::SkeletonAnim* sk = SkeletonOf(r)) sk->timeScale = speed;
}

}  // namespace

using spawnlook::DogLookName;
using spawnlook::Entry;
using spawnlook::RandomIdle;
using spawnlook::ShowWithSprite;

// ---------------------------------------------------------------- the scheduler

void GameplayControl::ResetBoolSpawnItem() {
    // Adding or removing a row stops the build until this number is brought into line.
    static_assert(std::size(kSpawnTable) == 31, "one row per kind of the spawn cycle");
    for (const SpawnRow& row : kSpawnTable) this->*row.turnFlag = false;
}

// Drops the spawns that are scheduled but have not landed. The turn flags stay set, so a cancelled
// kind waits for ResetBoolSpawnItem before it can fire again. Rows marked atOnce have already run
// and have nothing to cancel.
void GameplayControl::CancelPendingSpawns() {
    for (const SpawnRow& row : kSpawnTable) CancelInvoke(row.name);
}

// Runs after each placed piece in Challenge mode. Rows outside the refill come first and do not
// end the call; after them at most one more row fires, either a missing kind or the next turn of
// the cycle. A refill returns before the idle counter is touched, so it does not bring the next
// turn closer.
void GameplayControl::SpawnItem() {
    const MapInfor& L = MapAt(Level);
    // Marks the turn before anything runs. A delayed item has not raised its count yet, so without
    // the flag another drop within the delay would see the kind as still missing and schedule it
    // again.
    auto fire = [this](const SpawnRow& row) {
        this->*row.turnFlag = true;
        if (row.atOnce) {
            (this->*row.op)();
        } else {
            // Copied out so that the delayed call carries the operation itself by value.
            const Op op = row.op;
            // It lands after the drop's own check, and a brick on a free cell may take the last room.
            // While play is held (a booster, a shift, an ending) whatever holds it runs the checks.
            Invoke(row.name, kSpawnDelay, [this, op] {
                (this->*op)();
                // A game that has failed during the delay is not checked again.
                if (!IsFailed) RecheckTray();
            });
        }
    };

    // Big bubbles and the colour box come back as soon as none is left, besides whatever else comes.
    for (const SpawnRow& row : kSpawnTable)
        if (!row.refill && L.*row.levelFlag && !(this->*row.turnFlag) && this->*row.count < 1) fire(row);

    // A kind that has run out is refilled first.
    for (const SpawnRow& row : kSpawnTable)
        if (row.refill && L.*row.levelFlag && !(this->*row.turnFlag) && this->*row.count < 1) {
            // The flag set here also limits a kind to one refill per cycle. If its count drops to
            // zero again, the next pass goes on to other missing kinds or to the normal turns.
            fire(row);
            return;
        }

    // Otherwise, after a couple of idle drops, each enabled kind gets one turn per cycle in table order.
    if (_countSpawnItem < 2) {
        // With the counter at 0, two enabled kinds and nothing missing, drops 1 and 2 only count
        // up, drops 3 and 4 spawn one kind each, drop 5 resets the cycle, drop 6 idles and drop 7
        // spawns again.
        ++_countSpawnItem;
        return;
    }
    // This pass ignores the refill field, so big bubbles and the colour box also take a turn here
    // when they have not fired in this cycle. A kind that was refilled earlier has its flag set
    // and is passed over.
    for (const SpawnRow& row : kSpawnTable)
        if (L.*row.levelFlag && !(this->*row.turnFlag)) {
            fire(row);
            return;
        }
    // Restarting at 1 instead of 0 leaves a single idle drop between this reset and the first turn
    // of the next cycle.
    _countSpawnItem = 1;
    ResetBoolSpawnItem();
}

// ---------------------------------------------------------------- layers laid on a cell

void GameplayControl::Set_IceNormal(Grid* grid, int levelIceNormal) {
    if (!grid) return;
    // A level below 1 only sets the animations running again; the stored ice level and the ice
    // picture are left for the caller to handle.
    if (levelIceNormal < 1) {
        SetAnimalSpeed(grid, 1);
        return;
    }
    // Goes up on every call that lays ice, whatever the cell held before, so call this once for
    // each newly iced cell. The count keeps both IceNormal rows from being refilled.
    ++CountSpawnIceNormal;
    grid->LevelIceNormal = levelIceNormal;
    // Levels start at 1 and the picture list at 0, so level 2 takes entry 1.
    ShowWithSprite(grid->IceNormalRender,
                   Entry(BlockColorDefine::Instance()->LstIceNormal, levelIceNormal - 1, "ice"));
    // Ice holds the animals, spawners and ghosts under it still.
    SetAnimalSpeed(grid, 0);
}

// Lays chocolate and enters the cell as a source for later growth. SpawnChocolateMove passes level
// 1 or 2 after checking that the block is uncovered.
void GameplayControl::Set_Chocolate(Grid* grid, int levelChocolate) {
    if (!grid || levelChocolate < 1) return;
    grid->LevelChocolate = levelChocolate;
    ShowWithSprite(grid->TileSpawnChocolate,
                   Entry(BlockColorDefine::Instance()->LstChocolate, levelChocolate - 1, "chocolate"));
    // EndOfMoveHazards grows from the first listed cell that has room, and seeds chocolate at
    // random only while this list is empty. Nothing here looks for duplicates, so a cell should
    // come in only when it has no chocolate yet.
    ListGridsChocolate.push_back(grid);
}

void GameplayControl::Set_BubbleBig(Grid* grid, int levelBubbleBig) {
    if (!grid || levelBubbleBig < 1) return;
    // Both big bubble rows read this count, so one bubble of either level is enough to stop their
    // immediate return in SpawnItem.
    ++CountSpawnBubbleBig;
    grid->LevelBubbleBig = levelBubbleBig;
    ShowWithSprite(grid->BubbleBig,
                   Entry(BlockColorDefine::Instance()->LstBubbleBig, levelBubbleBig - 1, "big bubble"));
}

// Lays spreading ice without sound or effect. SpawnIceSpreadMove sets the same state at level 1
// for growth during play and adds both.
void GameplayControl::Set_IceSpread(Grid* grid, int levelIceSpread) {
    if (!grid || levelIceSpread < 1) return;
    grid->LevelIceSpread = levelIceSpread;
    SetShown(grid->IceSpreadRender, true);
    // List order decides where the ice grows from: the end-of-move step tries the earliest entries
    // first.
    ListGridsIceSpread.push_back(grid);
}

void GameplayControl::Set_ChainIron(Grid* grid, int levelChainIron) {
    if (!grid || levelChainIron < 1) return;
    // While this is above zero, a ghost in the cell stays put and neither spreading ice nor
    // chocolate can grow onto it.
    grid->LevelChainIron = levelChainIron;
    SetShown(grid->ChainIron, true);
    ++CountSpawnChainIron;
}

// ---------------------------------------------------------------- floating bubbles

void GameplayControl::SpawnBubbleOutBoder() {
    // The previous set goes back to the pool before a new one is placed. The IsSpawned test skips
    // bubbles that have already been returned, so none is handed back twice.
    for (eng::GameObject* b : _lstAutoBubble)
        if (b && b->activeSelf() && world().pool().IsSpawned(b)) world().pool().Despawn(b);
    _lstAutoBubble.clear();

    const MapInfor& L = MapAt(Level);
    if (!L.AutoSpawnBubble || L.CountQuest <= 0) return;

    // The outermost cell of each side in every row that has one.
    std::vector<eng::Vec3> left, right;
    for (int y = 0; y < SizeMatrixY; ++y) {
        // The first cell that is not a hole fixes l, while r moves on to the last one: with cells
        // at x = 2 to 7, l is 2 and r is 7. In a row with a single cell both are that cell, and a
        // row of holes adds to neither list.
        Grid *l = nullptr, *r = nullptr;
        for (int x = 0; x < SizeMatrixX; ++x)
            if (Grid* g = GridAt(x, y); g && g->TypeId != Code::Hole) {
                if (!l) l = g;
                r = g;
            }
        if (l) left.push_back(l->gameObject()->position());
        if (r) right.push_back(r->gameObject()->position());
    }
    // Gives every position a random key and sorts by key. The keys come from the world's
    // generator, one draw per entry, so the number of rows affects what later draws return.
    auto shuffle = [this](std::vector<eng::Vec3>& v) {
        std::vector<std::pair<float, eng::Vec3>> keyed;
        for (const eng::Vec3& p : v) keyed.emplace_back(world().random.Value(), p);
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (size_t i = 0; i < v.size(); ++i) v[i] = keyed[i].second;
    };
    // The sides are shuffled separately, so the rows picked on the left do not determine those on
    // the right.
    shuffle(left);
    shuffle(right);

    // Three on the left from the first entries, three on the right from entries 3 to 5, one cell out.
    std::vector<eng::Vec3> spots;
    for (size_t k = 0; k < 6; ++k) {
        const std::vector<eng::Vec3>& side = k < 3 ? left : right;
        // The right side is read at indices 3 to 5, so all six bubbles need six usable rows. Five
        // rows give three on the left and two on the right; three rows give the left ones only.
        if (k >= side.size()) {
            eng::Log::Warning("floating bubbles: the board has too few rows for six bubbles");
            continue;
        }
        const eng::Vec3 p = side[k];
        spots.push_back({p.x + (k < 3 ? -1.f : 1.f), p.y, 0});
    }

    EnsureBubblePrefapTemplate(world(), BubblePrefap);
    for (const eng::Vec3& at : spots) {
        eng::GameObject* obj = world().pool().Spawn(BubblePrefap, at, 0);
        const int skin = world().random.Range(0, 3);
        const std::string idle = RandomIdle(*this);
        const float delay = world().random.Range(0.f, 2.f);
        // Tested after the random draws, so a failed spawn uses as many of them as a good one and
        // the look of the following bubbles does not shift.
        if (!obj) continue;
        if (auto* b = obj->GetComponent<BubblePrefaps>()) {
            b->SkinDog = skin;
            b->SetLook(ItemSkeleton(DogLookName(*this, skin)), idle, delay);
        }
        // Listed even without a BubblePrefaps component, so that the next call can still return
        // the object to the pool.
        _lstAutoBubble.push_back(obj);
    }
    CountBubbleOutBoder = static_cast<int>(_lstAutoBubble.size());
}

// ---------------------------------------------------------------- rocket targets

void GameplayControl::LoadListGridTargetRocket() {
    // Cleared ahead of the mode check, so outside Challenge mode the list is empty and never holds
    // targets from an earlier board.
    LstGridTarget.clear();
    // Only Challenge boards hold rockets; a Classic clear need not walk the board for them.
    if (!PlayServices::IsChallengeMode()) return;
    // SetUpQuests switches the icon's parent slot on or off, so an icon active in the hierarchy
    // stands for a quest the level has. This method therefore relies on that set-up having run.
    auto shownIcon = [](const eng::GameObject* icon) { return icon && icon->activeInHierarchy(); };
    const bool bigBubbleQuest = shownIcon(TransQuestBubbleBig), iceQuest = shownIcon(TransQuestIce),
               chainQuest = shownIcon(TransQuestChainIron);
    for (Grid* g : ListAllGrids) {
        // The code list begins with the cotton box code for every level, so those boxes are
        // targets even when no quest asks for them.
        const bool questCode = std::find(LstIdQuestTargetRocket.begin(), LstIdQuestTargetRocket.end(),
                                         g->TypeId) != LstIdQuestTargetRocket.end();
        // The last three tests look at layers rather than the cell's code, so a plain block under
        // ice qualifies during an ice quest. Being one condition, it adds a cell once even if
        // several parts hold.
        if (questCode || (bigBubbleQuest && IsShown(g->BubbleBig)) ||
            (iceQuest && IsShown(g->IceNormalRender)) || (chainQuest && IsShown(g->ChainIron)))
            LstGridTarget.push_back(g);
    }
    // First fallback, used when no cell serves a quest: any cell showing one of these special
    // items or layers will do.
    if (LstGridTarget.empty())
        for (Grid* g : ListAllGrids)
            for (const eng::SpriteRenderer* r : {g->BubbleBig, g->IceNormalRender, g->Bubble, g->BoomSport1,
                                                 g->BoomSport2, g->CakeCream, g->TileGhost, g->BoxIronRender})
                if (IsShown(r)) {
                    LstGridTarget.push_back(g);
                    // Stops at the first visible layer, so a cell with both ice and a bubble is
                    // not listed twice.
                    break;
                }
    // Last fallback: any occupied cell, ordinary blocks included. If every cell is free, blocked
    // or a hole, the list stays empty.
    if (LstGridTarget.empty())
        for (Grid* g : ListAllGrids)
            if (g->TypeId != Code::Free && g->TypeId != Code::BlockedTile && g->TypeId != Code::Hole)
                LstGridTarget.push_back(g);
}

}  // namespace game
