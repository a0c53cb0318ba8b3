// The end-of-move hazard step: ghosts, spreading ice and chocolate, brick spawners, countdown ticks.
#include <algorithm>
#include <utility>

#include "engine/World.h"
#include "play/BlockColorDefine.h"
#include "play/CollectFx.h"
#include "play/GameplayControl.h"
#include "play/Grid.h"
#include "play/PlayServices.h"

namespace game {
namespace {

// A ghost takes a free neighbour when a draw of 0..999 lands at or below this.
constexpr int kGhostMoveDraw = 250;

}  // namespace

void GameplayControl::EndOfMoveHazards() {
    const MapInfor& L = MapAt(Level);

    // Ghosts drift into free room, preferring down, then up, right, left.
    BlockColorDefine* reg = BlockColorDefine::Instance();
    for (size_t i = 0; i < LstGhost.size(); ++i) {
        Grid* g = LstGhost[i];
        if (!g || g->LevelIceNormal > 0 || g->LevelGhost < 2 || g->LevelChainIron > 0 ||
            g->TypeId != Code::Ghost)
            continue;
        Grid* target = nullptr;
        for (const auto& [dx, dy] : {std::pair{0, 1}, std::pair{0, -1}, std::pair{1, 0}, std::pair{-1, 0}}) {
            Grid* t = GridAt(g->X + dx, g->Y + dy);
            if (!t || t->TypeId != Code::Free) continue;
            if (world().random.Range(0, 1000) <= kGhostMoveDraw) {
                target = t;
                break;
            }
        }
        if (!target) continue;
        g->TypeId = Code::Free;
        g->haveBlockCell = false;
        SetShown(g->TileGhost, false);
        if (eng::GameObject* fx = world().pool().Spawn(reg->FxGhost, g->gameObject()->position()))
            if (FxGhost* f = fx->GetComponent<FxGhost>()) f->Init(target->X, target->Y);
        // Claimed at once so that no other ghost moves in before this one lands.
        target->TypeId = Code::Ghost;
        LstGhost[i] = target;
    }
    LstGhost.erase(std::remove_if(LstGhost.begin(), LstGhost.end(),
                                  [](const Grid* g) { return !g || g->TypeId != Code::Ghost; }),
                   LstGhost.end());

    // A drop that clears nothing ends the streak.
    ComboMatchCount = 0;

    // Spreading ice grows by one block per move, from the first patch cell that has room.
    auto spread = [this](std::vector<Grid*>& from, bool (GameplayControl::*move)(Grid*)) {
        for (size_t i = 0; i < from.size(); ++i) {
            const Grid* c = from[i];
            if (!c) continue;
            for (const auto& [dx, dy] :
                 {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}})
                if (Grid* n = GridAt(c->X + dx, c->Y + dy); n && (this->*move)(n)) return;
        }
    };
    if (ListGridsIceSpread.empty()) {
        if (L.IsIceSpread) SpawnRandom_IceSpread();
    } else {
        spread(ListGridsIceSpread, &GameplayControl::SpawnIceSpreadMove);
    }

    // Chocolate grows every second move.
    if (ListGridsChocolate.empty()) {
        if (L.IsSpawnChocolate) SpawnRandom_Chocolate();
    } else if (_countMoveSpawnChocolate < 1) {
        ++_countMoveSpawnChocolate;
    } else {
        _countMoveSpawnChocolate = 0;
        spread(ListGridsChocolate, &GameplayControl::SpawnChocolateMove);
    }

    // Brick spawners act every second move, unless the level brings its bricks by spawning.
    if (!L.AutoSpawnBrickLv1 && !L.AutoSpawnBrickLv2) {
        if (_countMoveSpawnBrick < 1) {
            ++_countMoveSpawnBrick;
        } else {
            _countMoveSpawnBrick = 0;
            ActionSpawnBrick.Invoke();
        }
    }

    if (L.AutoSpawnBubble && L.AutoSpawnPositionBubble) SpawnBubbleOutBoder();

    // Countdown items the level keeps one of come back when none is left.
    if (L.IsHaveBlockTime && CountBlockTime < 1) SpawnRandom_BlockTime10();
    if (L.IsHaveBlockTime15 && CountBlockTime < 1) SpawnRandom_BlockTime15();
    if (L.IsHaveBlockTime20 && CountBlockTime < 1) SpawnRandom_BlockTime20();
    if (L.AutoSpawnBoomIce && CountSpawnBoomIce < 1) SpawnRandom_BoomIce10();
    if (L.AutoSpawnBoomIce15 && CountSpawnBoomIce < 1) SpawnRandom_BoomIce15();
    if (L.AutoSpawnBoomIce20 && CountSpawnBoomIce < 1) SpawnRandom_BoomIce20();
    if (L.AutoSpawnEmptyBall && CountSpawnEmptyBall < 1) SpawnRandom_EmptyBall();

    // Grey blocks tick before toxic items, so a block a toxic bomb greys now is not ticked this move.
    ActionBlockTime.Invoke();
    ActionTimeBombIce.Invoke();
    ActionTimeEmptyBall.Invoke();
    ActionTimeBlockGrey.Invoke();
    ActionTimeBombToxic.Invoke();
    ActionTimeRocketToxic.Invoke();
    ActionBoxColor.Invoke();
}

namespace {

bool UncoveredBlock(const Grid* g) {
    return g->TypeId == Code::Block && g->LevelIceSpread <= 0 && g->LevelIceNormal <= 0 &&
           g->LevelChocolate <= 0 && g->LevelChainIron <= 0;
}

}  // namespace

bool GameplayControl::SpawnIceSpreadMove(Grid* grid) {
    if (!grid || !UncoveredBlock(grid)) return false;
    PlayServices::PlaySound("Createice");
    grid->LevelIceSpread = 1;
    SetShown(grid->IceSpreadRender, true);
    world().pool().Spawn(BlockColorDefine::Instance()->FxSpawnItem, grid->gameObject()->position());
    ListGridsIceSpread.push_back(grid);
    return true;
}

bool GameplayControl::SpawnChocolateMove(Grid* grid) {
    if (!grid || !UncoveredBlock(grid)) return false;
    PlayServices::PlaySound("Chocolate_Create");
    world().pool().Spawn(BlockColorDefine::Instance()->FxSpawnItem, grid->gameObject()->position());
    Set_Chocolate(grid, MapAt(Level).IsSpawnChocolateLevel1 ? 1 : 2);
    return true;
}

}  // namespace game
