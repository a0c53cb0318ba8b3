// Blasts: one cell's blast with its order of tests, cross and area bombs, rocket hits.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "play/BlockColorDefine.h"
#include "play/GameplayControl.h"
#include "play/Grid.h"
#include "play/PlayServices.h"

namespace game {
namespace {

/// Normal ice goes whatever its level: the break, the on-board count and the ice quest's credit.
void IceRemoved(Grid& g, GameplayControl& gc) {
    g.SpawnFx(BlockColorDefine::Instance()->FxBreakIce);
    --gc.CountSpawnIceNormal;
    g.CreditIceNormal();
}

/// The quest kinds in a fresh random order: every entry gets a random key and the list is sorted by it.
void ShuffleQuestKinds(GameplayControl& gc) {
    std::vector<std::pair<float, int>> keyed;
    keyed.reserve(gc.LstIdQuest.size());
    for (int id : gc.LstIdQuest) keyed.emplace_back(gc.world().random.Value(), id);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t k = 0; k < keyed.size(); ++k) gc.LstIdQuest[k] = keyed[k].second;
}

/// A blasted cotton box hands over at once what it would have held for one of the level's quests.
void CottonBoxContents(Grid& g, GameplayControl& gc) {
    if (gc.LstIdQuest.empty()) return;
    ShuffleQuestKinds(gc);
    switch (gc.LstIdQuest.front()) {
        case Code::BubbleLv1:
            g.ClearItemBubbleBooster();
            break;
        case Code::Ghost:
            g.CreditGhost();
            g.SpawnFx(BlockColorDefine::Instance()->FxBreakGhost);
            --gc.CountSpawnGosh;
            break;
        case Code::IronBox:
            g.ClearItemIronBoxBooster();
            break;
        case Code::CrossBomb:
            g.ClearItemBoomSupport1(0);
            break;
        case Code::AreaBomb:
            g.ClearItemBoomSupport2(0);
            break;
        case Code::BrickLv1:
            g.ClearItemBrickBooster();
            break;
        case -1:
            IceRemoved(g, gc);
            break;
        default:
            g.ClearBlockNormal(0, g.gridCol);
            break;
    }
}

/// Spreading ice melts at once with its whole connected region (the cell's own render object is about
/// to be hidden by the reset, so the delayed routine would skip it).
void SpreadingIceRemoved(Grid& g, GameplayControl& gc) {
    g.SpawnFx(BlockColorDefine::Instance()->FxBreakTree);
    gc.ListGridsIceSpread.clear();
    SetShown(g.IceSpreadRender, false);
    g.LevelIceSpread = 0;
    const int nx[4] = {1, -1, 0, 0}, ny[4] = {0, 0, 1, -1};
    for (int n = 0; n < 4; ++n)
        if (Grid* nb = gc.GridAt(g.X + nx[n], g.Y + ny[n]))
            if (nb->LevelIceSpread > 0) nb->ClearItemIceSpread(0);
}

void ChocolateRemoved(Grid& g, GameplayControl& gc) {
    PlayServices::PlaySound("Chocolate_Remove");
    g.SpawnFx(BlockColorDefine::Instance()->FxBreakChocolate);
    auto& l = gc.ListGridsChocolate;
    l.erase(std::remove(l.begin(), l.end(), &g), l.end());
}

void ChainRemoved(Grid& g, GameplayControl& gc) {
    g.SpawnFx(BlockColorDefine::Instance()->FxBreakChainIron);
    g.CreditChainIron();
    --gc.CountSpawnChainIron;
}

/// Whatever the blast meets after the early cases: each test reads the code as it stands by then.
void BlastContent(Grid& g, GameplayControl& gc) {
    switch (g.TypeId) {
        case Code::BubbleLv1:
        case Code::BubbleLv2:
            g.ClearItemBubbleBooster();
            break;
        case Code::TimeBlock:
            --gc.CountBlockTime;
            break;
        case Code::RandomBox:
            --gc.CountSpawnBoxRandom;  // destroyed without its outcome
            break;
        case Code::IronBox:
            g.ClearItemIronBoxBooster();
            break;
        case Code::IceTimeBomb:
            --gc.CountSpawnBoomIce;
            break;
        case Code::CottonBox:
            g.TypeId = Code::Free;
            --gc.CountSpawnBoxCotton;
            CottonBoxContents(g, gc);
            break;
        case Code::CrossBomb:
            g.ClearItemBoomSupport1(0);  // the bomb goes off too
            break;
        case Code::AreaBomb:
            g.ClearItemBoomSupport2(0);
            break;
        case Code::ThreeRocket:
            g.ClearItemThreeRocket(0);
            break;
        case Code::Rocket:
            g.ClearItemRocket(0);
            break;
        case Code::BrickLv1:
        case Code::BrickLv2:
            g.ClearItemBrickBooster();
            break;
        case Code::EmptyBall:
            g.SpawnFx(BlockColorDefine::Instance()->FxBreakEmptyBall);
            PlayServices::PlaySound("DestroyEmptyBall");
            --gc.CountSpawnEmptyBall;
            break;
        case Code::BombToxic:
            PlayServices::PlaySound("BombBooster");
            g.SpawnFx(BlockColorDefine::Instance()->FxBreakBombToxic);
            --gc.CountSpawnBombToxic;
            break;
        case Code::RocketToxic:
            g.ClearItemRocketToxic(0);
            break;
        case Code::RedBox:
            g.ClearItemBoxRed(0);
            break;
        case Code::YellowBox:
            g.ClearItemBoxYellow(0);
            break;
        case Code::BlueBox:
            g.ClearItemBoxBlue(0);
            break;
        default:
            break;
    }
    // The layers and the ghost, whatever the content was.
    if (IsShown(g.TileGhost)) g.ClearItemGhostBooster();
    if (IsShown(g.IceNormalRender)) IceRemoved(g, gc);
    if (g.LevelIceSpread > 0) SpreadingIceRemoved(g, gc);
    if (g.LevelChocolate > 0) ChocolateRemoved(g, gc);
    if (g.LevelChainIron > 0) ChainRemoved(g, gc);
    g.ResetGrid();
}

}  // namespace

eng::Routine Grid::CrotinueBoosterRemoveGrid(int i) {
    GameplayControl* gc = GameplayControl::instance;
    if (!gc) co_return;
    // A big bubble goes at once, even over a free cell.
    if (LevelBubbleBig > 0) {
        LevelBubbleBig = 0;
        SetShown(BubbleBig, false);
        // The on-board count follows the credit: a big bubble broken after its quest is met stays counted.
        if (CreditBubbleBig()) --gc->CountSpawnBubbleBig;
    }
    if (TypeId == Code::Free || TypeId == Code::BlockedTile || TypeId == Code::Hole || IsShown(TileX))
        co_return;

    co_await eng::WaitForSeconds{static_cast<double>(i) * _timeDelayDestroy};
    gc = GameplayControl::instance;
    if (!gc) co_return;

    // A blast destroys multi-level items outright.
    LevelIceNormal = LevelBoxIron = LevelBubble = LevelGhost = LevelBrick = 0;
    const int code = TypeId;
    switch (code) {
        case Code::CakePart: {
            // One blast hits a cake once, however many of its parts lie in it.
            auto& hit = gc->ListIdGridCakeBooster;
            if (std::find(hit.begin(), hit.end(), IdCakeCream) == hit.end()) {
                hit.push_back(IdCakeCream);
                if (IdCakeCream >= 0 && IdCakeCream < static_cast<int>(gc->ListAllGrids.size()))
                    gc->ListAllGrids[static_cast<size_t>(IdCakeCream)]->ClearItemCakeCream(0);
            }
            co_return;
        }
        case Code::AnimalSpawner:
            ClearItemTileSpawnBb(0);  // an animal comes out and the spawner re-arms
            co_return;
        case Code::IronBoxSpawner:
            ClearItemTileSpawnIronBox(0);
            co_return;
        case Code::RenewingCrossBomb:
            ClearItemBoomSupportAutoSpawn1(0);
            co_return;
        case Code::RenewingAreaBomb:
            ClearItemBoomSupportAutoSpawn2(0);
            co_return;
        case Code::WaterMelon:
        case Code::GreyBlock:
        case Code::Balloon:
            co_return;  // blasts pass these by
        case Code::Block:
            ClearBlockNormal(0, gridCol);  // breaks in its own colour and counts for the block quest
            break;
        default:
            break;
    }
    BlastContent(*this, *gc);
}

void Grid::BoosterRemoveGrid(int i) {
    if (gameObject()->activeInHierarchy()) StartCoroutine(CrotinueBoosterRemoveGrid(i));
}

namespace {

/// Blasts cell (x, y) after `step` steps; cells off the board are skipped.
void BlastAt(const GameplayControl& gc, int x, int y, int step) {
    if (Grid* g = gc.GridAt(x, y)) g->BoosterRemoveGrid(step);
}

/// The cross: outward from (x, y) along its column and its row, one ring per step.
void CrossBlast(Grid& b, bool withCentre) {
    GameplayControl* gc = GameplayControl::instance;
    if (!gc) return;
    gc->ListIdGridCakeBooster.clear();
    b.SpawnFx(BlockColorDefine::Instance()->FxBoomSp1);
    PlayServices::PlaySound("NinjaBooster");
    if (withCentre) b.BoosterRemoveGrid(0);
    for (int i = 1; i < gc->SizeMatrixY; ++i) {
        BlastAt(*gc, b.X, b.Y + i, i);
        BlastAt(*gc, b.X, b.Y - i, i);
    }
    for (int i = 1; i < gc->SizeMatrixX; ++i) {
        BlastAt(*gc, b.X + i, b.Y, i);
        BlastAt(*gc, b.X - i, b.Y, i);
    }
    // The tray is re-tested once the longest ring has gone off.
    if (b.gameObject()->activeInHierarchy())
        b.StartCoroutine(b.CheckHaveStartBlockMatch(
            b._timeDelayDestroy * static_cast<float>(std::max(gc->SizeMatrixX, gc->SizeMatrixY))));
}

/// The 3x3 square around (x, y), all at once.
void AreaBlast(Grid& b, bool withCentre) {
    GameplayControl* gc = GameplayControl::instance;
    if (!gc) return;
    gc->ListIdGridCakeBooster.clear();
    b.SpawnFx(BlockColorDefine::Instance()->FxBoomSp2);
    PlayServices::PlaySound("BombBooster");
    if (withCentre) b.BoosterRemoveGrid(0);
    static constexpr int kAround[8][2] = {{0, 1},  {0, -1},  {1, 1}, {-1, 1},
                                          {1, -1}, {-1, -1}, {1, 0}, {-1, 0}};
    for (const auto& d : kAround) BlastAt(*gc, b.X + d[0], b.Y + d[1], 0);
    if (b.gameObject()->activeInHierarchy())
        b.StartCoroutine(b.CheckHaveStartBlockMatch(b._timeDelayDestroy));
}

}  // namespace

void Grid::BoomSupport() {
    CrossBlast(*this, true);
}
void Grid::BoomSupportAuto() {
    CrossBlast(*this, false);
}
void Grid::BoomSupport2() {
    AreaBlast(*this, true);
}
void Grid::BoomSupportAuto2() {
    AreaBlast(*this, false);
}

void Grid::RocketRemoveGrid() {
    GameplayControl* gc = GameplayControl::instance;
    if (!gc) return;
    gc->ListIdGridCakeBooster.clear();
    PlayServices::PlaySound("RocketDestroy");
    SpawnFx(BlockColorDefine::Instance()->FxBreakRocket);
    BoosterRemoveGrid(0);
}

}  // namespace game
