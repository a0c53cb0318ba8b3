// Clearing the boxes with an outcome (random box, cotton box), the cake, and the layers that take hits
// (big bubble, chocolate, spreading ice).
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/World.h"
#include "play/BlockColorDefine.h"
#include "play/GameplayControl.h"
#include "play/Grid.h"
#include "play/GridPrefab.h"
#include "play/PlayServices.h"

namespace game {
namespace {

// A missing renderer or an empty sprite name leaves the current picture in place.
void SetSprite(eng::SpriteRenderer* r, const std::string& sprite) {
    if (r && !sprite.empty()) r->sprite = sprite;
}

// Dereferenced without a test, so the registry must exist before any cell is cleared.
const BlockColorDefine& Reg() {
    return *BlockColorDefine::Instance();
}

/// A colour drawn from the level's colours.
BlockColor RandomColor(eng::Random& rng) {
    GameplayControl* gc = GameplayControl::instance;
    // Without a running game or a colour list, the draw is over all kBlockColorCount colours.
    if (!gc || gc->ListColorBlock.empty()) return static_cast<BlockColor>(rng.Range(0, kBlockColorCount));
    // The draw is over list entries, so a colour listed twice comes up twice as often.
    return gc->ListColorBlock[static_cast<size_t>(rng.Range(0, static_cast<int>(gc->ListColorBlock.size())))];
}

/// Level 1 when a draw from 0 to 99 is below `below`, else 2.
int OneOrTwo(eng::Random& rng, int below) {
    // With `below` at 70, draws 0 to 69 give level 1 and 70 to 99 give level 2, a 70 to 30 split.
    return rng.Range(0, 100) < below ? 1 : 2;
}

}  // namespace

// ---------------------------------------------------------------- random box

void Grid::ClearItemBoxRandom(float time) {
    // Nothing on the cell changes until the delay is over, so two hits can both be waiting; the
    // shown test after the wait lets only the first one open the box.
    if (gameObject()->activeInHierarchy()) StartCoroutine(ClearCoroutineItemBoxRandom(time));
}

eng::Routine Grid::ClearCoroutineItemBoxRandom(float time) {
    co_await eng::WaitForSeconds{time};
    // A box crossed by a row and a column in one drop opens once.
    if (!IsShown(BoxRandom)) co_return;
    if (GameplayControl* gc = GameplayControl::instance) --gc->CountSpawnBoxRandom;
    // Hiding the box is what stops a second waiting coroutine at the test above.
    SetShown(BoxRandom, false);
    SpawnFx(Reg().FxBreakBoxRandom);
    PlayServices::PlaySound("BoxRandom");

    eng::Random& rng = world().random;
    const GameplayControl* gc = GameplayControl::instance;
    // In a level with spreading ice the box never yields normal ice; that share of the draw goes
    // to the iron box.
    const bool spreadingIce = gc && gc->MapAt(gc->Level).IsIceSpread;
    const int r = rng.Range(0, 100);
    // 0 to 39 gives a plain block, 40 to 69 a block under ice, 70 to 99 an iron box. With
    // spreading ice, 40 to 99 all give the iron box, so its share grows from 30 to 60 percent.
    if (r < 40) {
        SetUpBlock(RandomColor(rng));
    } else if (r < 70 && !spreadingIce) {
        SetUpBlock(RandomColor(rng));
        SetUpIceNormal(OneOrTwo(rng, 70));
    } else {
        const int d = rng.Range(0, 100);
        // A second draw sets the level: 0 to 79 is level 1, 80 to 89 level 2, 90 to 94 level 3, 95
        // to 99 level 4. A draw of 92 gives level 3.
        SetUpIronBox(d < 80 ? 1 : d < 90 ? 2 : d < 95 ? 3 : 4);
    }
}

// ---------------------------------------------------------------- cotton box

void Grid::ClearItemBoxCotton(float time) {
    if (gameObject()->activeInHierarchy()) StartCoroutine(ClearCoroutineBoxCotton(time));
}

eng::Routine Grid::ClearCoroutineBoxCotton(float time) {
    co_await eng::WaitForSeconds{time};
    // Code 0 means a blast took the box meanwhile; a hidden box was opened by an earlier line.
    if (TypeId == Code::Free || !IsShown(BoxCotton)) co_return;
    PlayServices::PlaySound("Broken_Woodblock");
    SpawnFx(Reg().FxBreakBoxCotton);
    // The cell is emptied before the new content is set up, since the cases below fill in only
    // their own fields.
    ResetGridSpawnItem();
    GameplayControl* gc = GameplayControl::instance;
    if (!gc) co_return;
    --gc->CountSpawnBoxCotton;
    if (gc->LstIdQuest.empty()) co_return;  // nothing to hand out: the cell stays free

    // What the box holds is one of the level's quest kinds, drawn by shuffling them.
    eng::Random& rng = world().random;
    // Each id gets a random key and the pairs are sorted by key. Ids a, b, c with keys 0.8, 0.1,
    // 0.5 end up as b, c, a, and b is what the box holds.
    std::vector<std::pair<float, int>> keyed;
    for (int id : gc->LstIdQuest) keyed.emplace_back(rng.Value(), id);
    // Only the keys are compared, so equal keys keep their list order.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // The new order is written back to the level's own list; its entries stay the same, so later
    // boxes draw from the same kinds.
    for (size_t i = 0; i < keyed.size(); ++i) gc->LstIdQuest[i] = keyed[i].second;

    // Every entry is equally likely to come first. Positive ids are content codes; the negative
    // ones stand for a layer, over a block or alone.
    switch (gc->LstIdQuest.front()) {
        case Code::Block:
            SetUpBlock(RandomColor(rng));
            break;
        case Code::BubbleLv1:
            SetUpBubble(1);
            ++gc->CountSpawnBubble;
            break;
        case Code::Ghost:
            SetUpGhost();
            ++gc->CountSpawnGosh;
            break;
        case Code::IronBox: {
            const int d = rng.Range(0, 100);
            // Higher levels are rarer here than from a random box: 0 to 89 is level 1, 90 to 94
            // level 2, 95 to 97 level 3, 98 and 99 level 4.
            SetUpIronBox(d < 90 ? 1 : d < 95 ? 2 : d < 98 ? 3 : 4);
            break;
        }
        case Code::CrossBomb:
            // The bombs are set up by hand: TypeId picks the handler when a line clears the cell,
            // and the renderer makes the bomb visible, so both have to be set.
            TypeId = Code::CrossBomb;
            haveBlockCell = true;
            SetShown(BoomSport1, true);
            ++gc->CountBoomSp1;
            break;
        case Code::AreaBomb:
            TypeId = Code::AreaBomb;
            haveBlockCell = true;
            SetShown(BoomSport2, true);
            ++gc->CountBoomSp2;
            break;
        case Code::BrickLv1:
            SetUpBrick(1);
            ++gc->CountSpawnBrick;
            break;
        case -1:
            SetUpBlock(RandomColor(rng));
            SetUpIceNormal(OneOrTwo(rng, 70));
            break;
        case -2: {
            // Nothing inside, but the cell stays filled under a big bubble.
            TypeId = Code::Free;
            haveBlockCell = true;
            LevelBubbleBig = OneOrTwo(rng, 70);
            SetShown(BubbleBig, true);
            SetSprite(BubbleBig, LevelSprite(Reg().LstBubbleBig, LevelBubbleBig));
            break;
        }
        case -3:
            SetUpBlock(RandomColor(rng));
            // While this level is above 0, CheckDestroyRowColl leaves the block under the chain
            // alone.
            LevelChainIron = 1;
            SetShown(ChainIron, true);
            break;
        default:
            // An unlisted id still fills the cell, with the level's first colour rather than a
            // drawn one, or BC_0 when the level lists none.
            SetUpBlock(gc->ListColorBlock.empty() ? BC_0 : gc->ListColorBlock.front());
            break;
    }
}

// ---------------------------------------------------------------- cake

void Grid::ClearItemCakeCream(float time) {
    // Only the main cell of a cake carries its hits.
    if (TypeId != Code::CakePart || LevelCakeCream <= 0 || !gameObject()->activeInHierarchy()) return;
    // The level drops at once while picture and effect wait for the delay, so a further hit in the
    // meantime counts from the new level.
    --LevelCakeCream;
    // The coroutine gets its own copy: two quick hits on a level 4 cake pass on 3 and 2, and each
    // shows its own stage whatever the field holds by then.
    const int level = LevelCakeCream;
    if (level <= 0) {
        // The eaten cake frees its four cells at once.
        ResetGrid();
        // The main cell has the lowest X and Y of the four: for a cake at (3, 5) the others are
        // (4, 5), (4, 6) and (3, 6). Cells off the board come back null and are skipped.
        if (GameplayControl* gc = GameplayControl::instance)
            for (Grid* part : {gc->GridAt(X + 1, Y), gc->GridAt(X + 1, Y + 1), gc->GridAt(X, Y + 1)})
                if (part) part->ResetGrid();
    }
    StartCoroutine(ClearCoroutineItemCakeCream(time, level));
}

eng::Routine Grid::ClearCoroutineItemCakeCream(float time, int newLevel) {
    co_await eng::WaitForSeconds{time};
    const BlockColorDefine& reg = Reg();
    // Effects are numbered by hit and sprites by the level left, so they run in opposite
    // directions: level 3 left plays effect 1, and nothing left plays effect 4, hides the cake and
    // credits it.
    switch (newLevel) {
        case 3:
            SpawnFx(reg.FxBreakCakeCream1);
            SetSprite(CakeCream, LevelSprite(reg.LstCakeCream, 3));
            break;
        case 2:
            SpawnFx(reg.FxBreakCakeCream2);
            SetSprite(CakeCream, LevelSprite(reg.LstCakeCream, 2));
            break;
        case 1:
            SpawnFx(reg.FxBreakCakeCream3);
            SetSprite(CakeCream, LevelSprite(reg.LstCakeCream, 1));
            break;
        default:
            SpawnFx(reg.FxBreakCakeCream4);
            SetShown(CakeCream, false);
            CreditCakeCream();
            break;
    }
}

// ---------------------------------------------------------------- layers

void Grid::ClearItemBubbleBig(float time) {
    if (!gameObject()->activeInHierarchy()) return;
    // Lowered now but read by the coroutine only when it wakes. Two hits on level 2 leave 0 for
    // the first to wake, which hides the bubble and credits it; the second finds it hidden and
    // stops, so there is one credit.
    --LevelBubbleBig;
    StartCoroutine(ClearCoroutineItemBubbleBig(time));
}

eng::Routine Grid::ClearCoroutineItemBubbleBig(float time) {
    co_await eng::WaitForSeconds{time};
    if (!IsShown(BubbleBig)) co_return;
    PlayServices::PlaySound("BigBubble_Splash");
    SpawnFx(Reg().FxBreakBubbleBig);
    if (LevelBubbleBig <= 0) {
        SetShown(BubbleBig, false);
        if (CreditBubbleBig())
            if (GameplayControl* gc = GameplayControl::instance) --gc->CountSpawnBubbleBig;
    } else {
        SetSprite(BubbleBig, LevelSprite(Reg().LstBubbleBig, LevelBubbleBig));
    }
}

void Grid::ClearItemTileSpawnChocolate(float time) {
    if (!gameObject()->activeInHierarchy()) return;
    // Works like the big bubble: the level falls at once, and the waiting coroutine shows whatever
    // level is left when it wakes.
    --LevelChocolate;
    StartCoroutine(ClearCoroutineTileSpawnChocolate(time));
}

eng::Routine Grid::ClearCoroutineTileSpawnChocolate(float time) {
    co_await eng::WaitForSeconds{time};
    if (!IsShown(TileSpawnChocolate)) co_return;
    PlayServices::PlaySound("Chocolate_Remove");
    SpawnFx(Reg().FxBreakChocolate);
    if (LevelChocolate <= 0) {
        SetShown(TileSpawnChocolate, false);
        // The cell takes itself off the chocolate list only once its last level is gone; if it is
        // not listed, nothing happens.
        if (GameplayControl* gc = GameplayControl::instance) std::erase(gc->ListGridsChocolate, this);
    } else {
        SetSprite(TileSpawnChocolate, LevelSprite(Reg().LstChocolate, LevelChocolate));
    }
}

void Grid::ClearItemIceSpread(float time) {
    if (!gameObject()->activeInHierarchy()) return;
    // Zeroed before the wait, this also marks the cell as visited: the spread below calls only
    // neighbours whose level is above 0, so cells do not keep calling each other back.
    LevelIceSpread = 0;
    StartCoroutine(ClearCoroutineItemIceSpread(time));
}

// Melts the sheet cell by cell, each one starting its neighbours with no delay. In a row A, B, C a
// hit on A starts B; B finds A already at 0 and starts only C. Cells that touch only at a corner
// are not reached directly.
eng::Routine Grid::ClearCoroutineItemIceSpread(float time) {
    co_await eng::WaitForSeconds{time};
    if (!IsShown(IceSpreadRender)) co_return;
    SpawnFx(Reg().FxBreakTree);
    GameplayControl* gc = GameplayControl::instance;
    if (gc) gc->ListGridsIceSpread.clear();
    SetShown(IceSpreadRender, false);
    if (!gc) co_return;
    // The whole connected sheet melts with it.
    for (Grid* n : {gc->GridAt(X + 1, Y), gc->GridAt(X - 1, Y), gc->GridAt(X, Y + 1), gc->GridAt(X, Y - 1)})
        if (n && n->LevelIceSpread > 0) n->ClearItemIceSpread(0);
}

}  // namespace game
