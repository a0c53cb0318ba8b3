// What clearing does to a cell's content: every item's clear routine, with its change at once and its
// visible break after the delay, the instant clears of blasts and the re-arming items.
#include <algorithm>
#include <string>

#include "engine/SkeletonAnim.h"
#include "engine/World.h"
#include "play/BlockColorDefine.h"
#include "play/CollectFx.h"
#include "play/GameplayControl.h"
#include "play/Grid.h"
#include "play/GridPrefab.h"
#include "play/PlayServices.h"

namespace game {
namespace {

/// Starts a clear routine on its cell; a cell that is not on the board has nothing to clear.
void Launch(Grid& g, eng::Routine (Grid::*routine)(float), float time) {
    // The active test covers the whole routine, so on an inactive cell the code, the levels and
    // the counters all stay as they were, not just the visible break.
    if (g.gameObject()->activeInHierarchy()) g.StartCoroutine((g.*routine)(time));
}

// An empty name leaves the present picture in place, so an item whose level has no sprite in the
// registry does not go blank.
void SetSprite(eng::SpriteRenderer* r, const std::string& sprite) {
    if (r && !sprite.empty()) r->sprite = sprite;
}

// Plays on track 0 without looping. An item that has no skeleton is skipped, so callers need no
// test of their own.
void PlayOnce(const eng::SpriteRenderer* r, const char* anim) {
    if (eng::SkeletonAnim* a = SkeletonOf(r)) a->SetAnimation(0, anim, false);
}

// Takes a pointer to the counter member, so one helper serves the different on-board counters.
// There is no floor at zero: a call has to match one earlier raise, or the count drifts below what
// is on the board.
void Lower(int GameplayControl::*counter) {
    if (GameplayControl* gc = GameplayControl::instance) --(gc->*counter);
}

// Precondition: the colour registry exists by the time a clear runs, since the pointer is
// dereferenced without a test.
const BlockColorDefine& Reg() {
    return *BlockColorDefine::Instance();
}

/// Spawns a rocket at the cell and sets it flying; a template without its component goes back.
FxRocket* SpawnRocket(const Grid& g) {
    // The flying rocket comes from the pool and may be missing, so callers must accept a null
    // result and carry on with the rest of the clear.
    eng::GameObject* o = g.SpawnFx(Reg().FxRocket);
    if (!o) return nullptr;
    FxRocket* r = o->GetComponent<FxRocket>();
    if (!r) g.world().pool().Despawn(o);
    return r;
}

}  // namespace

// ---------------------------------------------------------------- block

void Grid::ClearBlockNormal(float time, BlockColor color) {
    // The routine needs a colour besides the time, so it does not fit the signature Launch takes
    // and the active test is repeated here.
    if (gameObject()->activeInHierarchy()) StartCoroutine(ClearCoroutineBlockNormal(time, color));
}

// The colour is handed in by the caller instead of being read from gridCol after the wait, because
// SetUpBlock overwrites gridCol when another block is set up in this cell.
eng::Routine Grid::ClearCoroutineBlockNormal(float time, BlockColor color) {
    // The cell is free at once, so one clearing never handles it twice; it stays filled until it breaks.
    TypeId = Code::Free;
    co_await eng::WaitForSeconds{time};
    // A piece may have landed here while the break was pending; that new block stays.
    if (TypeId != Code::Free) co_return;
    const std::string fx = Reg().GetBreakEffectByColor(color);
    // The break effect is handed back to the pool two seconds after it appears, long after this
    // routine has ended.
    if (eng::GameObject* e = SpawnFx(fx)) world().pool().Despawn(e, 2.f);
    haveBlockCell = false;
    SetShown(subRender, false);
    if (GameplayControl* gc = GameplayControl::instance)
        CreditDirect(gc->TransQuestBlock, gc->QuestBlock, gc->MapAt(gc->Level).CountQuestBlock, 1, false);
}

// ---------------------------------------------------------------- multi-level items

void Grid::ClearItemBoxIron(float time) {
    Launch(*this, &Grid::ClearCoroutineItemBoxIron, time);
}

// The level drops before the wait and the picture follows after it. A box at level 3 goes to 2,
// keeps its code and later shows the level 2 picture. A box at level 1 goes to 0, gives up its
// code before the wait and breaks after it. With two hits on a level 2 box, both drops happen
// first, so the routine that wakes first sees 0 and breaks the box, and the other finds it hidden
// and stops.
eng::Routine Grid::ClearCoroutineItemBoxIron(float time) {
    --LevelBoxIron;
    // Only the code is released here. haveBlockCell stays true until the break below, so the cell
    // still counts as filled while the box is visible.
    if (LevelBoxIron <= 0) TypeId = Code::Free;
    co_await eng::WaitForSeconds{time};
    // Two hits in one drop take both levels at once; only the first routine to get here breaks the box.
    if (!IsShown(BoxIronRender)) co_return;
    PlayServices::PlaySound("BoxIron", 0.37f);
    if (LevelBoxIron <= 0) {
        SpawnFx(Reg().FxBreakBoxIron);
        // Credit and counter sit behind the visibility test above, which keeps them to one each
        // per box however many hits were pending.
        CreditIronBox();
        haveBlockCell = false;
        SetShown(subRender, false);
        SetShown(BoxIronRender, false);
        Lower(&GameplayControl::CountSpawnBoxIron);
    } else {
        SpawnFx(Reg().FxBreakBoxIronBorder);
        // LevelBoxIron is read after the wait, so the picture shows the level left by all the hits
        // so far, not just by this one.
        SetSprite(BoxIronRender, LevelSprite(Reg().LstBoxIron, LevelBoxIron));
    }
}

void Grid::ClearItemBubble(float time) {
    Launch(*this, &Grid::ClearCoroutineItemBubble, time);
}

eng::Routine Grid::ClearCoroutineItemBubble(float time) {
    // LevelBubble, not the code, tells how many hits are left. From level 2 the first hit leaves 1
    // and the code stays BubbleLv2; the second leaves 0 and frees the cell.
    --LevelBubble;
    if (LevelBubble <= 0) TypeId = Code::Free;
    co_await eng::WaitForSeconds{time};
    // Hiding the bubble is the mark that it has been broken. A second pending routine stops here,
    // before it can credit the quest or lower the counter again.
    if (!IsShown(Bubble)) co_return;
    SpawnFx(Reg().FxBreakBubble);
    if (LevelBubble <= 0) {
        PlayServices::PlaySound("BubbleBreak");
        CreditBubble();
        haveBlockCell = false;
        SetShown(Bubble, false);
        Lower(&GameplayControl::CountSpawnBubble);
    } else if (eng::SkeletonAnim* a = SkeletonOf(Bubble)) {
        const std::string skin = LevelSprite(Reg().LstBubble, LevelBubble);
        // A bubble that survives changes its skin on the same skeleton, so the animal inside goes
        // on with its current animation. An empty skin name changes nothing.
        if (!skin.empty()) a->SetSkin(skin);
    }
}

void Grid::ClearItemGhost(float time) {
    Launch(*this, &Grid::ClearCoroutineItemGhost, time);
}

// SetUpGhost gives two levels, so the first hit brings 2 to 1 and ends in the stunned look, and
// the second brings 1 to 0 and removes the ghost.
eng::Routine Grid::ClearCoroutineItemGhost(float time) {
    --LevelGhost;
    if (LevelGhost <= 0) TypeId = Code::Free;
    co_await eng::WaitForSeconds{time};
    if (!IsShown(TileGhost)) co_return;
    if (LevelGhost <= 0) {
        // The break effect belongs to the last hit alone; a hit that only stuns shows none, unlike
        // the bubble and the brick, which show theirs on each hit that gets past the visibility
        // test.
        SpawnFx(Reg().FxBreakGhost);
        haveBlockCell = false;
        SetShown(TileGhost, false);
        Lower(&GameplayControl::CountSpawnGosh);
        CreditGhost();
    } else if (eng::SkeletonAnim* a = SkeletonOf(TileGhost)) {
        // Stunned: it stays, and no longer wanders.
        a->SetSkin("stun");
        a->SetAnimation(0, "stun", true);
    }
}

void Grid::ClearItemBrick(float time) {
    Launch(*this, &Grid::ClearCoroutineItemBrick, time);
}

eng::Routine Grid::ClearCoroutineItemBrick(float time) {
    --LevelBrick;
    if (LevelBrick <= 0) TypeId = Code::Free;
    co_await eng::WaitForSeconds{time};
    if (!IsShown(Brick)) co_return;
    // Effect and sound come before the level test, so a brick that merely cracks from 2 to 1 gets
    // them as well as one that breaks.
    SpawnFx(Reg().FxBreakBrick);
    PlayServices::PlaySound("splashbrick");
    if (LevelBrick <= 0) {
        haveBlockCell = false;
        SetShown(Brick, false);
        Lower(&GameplayControl::CountSpawnBrick);
        CreditBrick();
    } else {
        // Reached with LevelBrick at 1 or more after the drop, so the picture is that of the level
        // still standing.
        SetSprite(Brick, LevelSprite(Reg().LstBrick, LevelBrick));
    }
}

// ---------------------------------------------------------------- countdown items

void Grid::ClearItemBlockTime(float time) {
    Launch(*this, &Grid::ClearCoroutineItemBlockTime, time);
}

// A clock has no levels: one hit frees the code before the wait, whatever number it still shows.
// The routine then has two waits, the first up to the visible break and the second before
// replacements are asked for.
eng::Routine Grid::ClearCoroutineItemBlockTime(float time) {
    TypeId = Code::Free;
    co_await eng::WaitForSeconds{time};
    // If the clock is already hidden, another clear has dealt with it, and going on would lower
    // the counter twice and ask for replacements twice.
    if (!IsShown(TileBlockTime)) co_return;
    haveBlockCell = false;
    SpawnFx(Reg().FxBreakBlockTime);
    SetShown(TileBlockTime, false);
    // Lowered before the second wait, so the spawn calls below run with a count that no longer
    // includes this clock.
    Lower(&GameplayControl::CountBlockTime);
    // A broken clock comes back elsewhere, on levels that keep one on the board.
    co_await eng::WaitForSeconds{0.5};
    // The controller is fetched after the wait rather than held across it, as it may have gone in
    // that half second.
    if (GameplayControl* gc = GameplayControl::instance) {
        // All three lengths are asked for without a test here, so the choice of which clock the
        // level gets is left to the calls themselves.
        gc->SpawnRandom_BlockTime10();
        gc->SpawnRandom_BlockTime15();
        gc->SpawnRandom_BlockTime20();
    }
}

void Grid::ClearItemTimeBombIce(float time) {
    Launch(*this, &Grid::ClearCoroutineItemTimeBombIce, time);
}

eng::Routine Grid::ClearCoroutineItemTimeBombIce(float time) {
    TypeId = Code::Free;
    co_await eng::WaitForSeconds{time};
    if (!IsShown(TileTimeBombIce)) co_return;
    // The ice bomb shares its break effect with the clock, so a change to that registry entry
    // shows on both.
    SpawnFx(Reg().FxBreakBlockTime);
    haveBlockCell = false;
    SetShown(TileTimeBombIce, false);
    // Pairs with the raise in SetUpCountdownItem, as do the counters of the other countdown items.
    Lower(&GameplayControl::CountSpawnBoomIce);
}

void Grid::ClearItemEmptyBall(float time) {
    Launch(*this, &Grid::ClearCoroutineItemEmptyBall, time);
}

eng::Routine Grid::ClearCoroutineItemEmptyBall(float time) {
    TypeId = Code::Free;
    co_await eng::WaitForSeconds{time};
    if (!IsShown(EmptyBall)) co_return;
    SpawnFx(Reg().FxBreakEmptyBall);
    haveBlockCell = false;
    SetShown(EmptyBall, false);
    PlayServices::PlaySound("DestroyEmptyBall");
    Lower(&GameplayControl::CountSpawnEmptyBall);
}

void Grid::ClearItemBombToxic(float time) {
    Launch(*this, &Grid::ClearCoroutineItemBombToxic, time);
}

eng::Routine Grid::ClearCoroutineItemBombToxic(float time) {
    TypeId = Code::Free;
    co_await eng::WaitForSeconds{time};
    // A bomb hidden during the delay has already been taken off the board, so sound, effect and
    // counter are skipped.
    if (!IsShown(BombToxic)) co_return;
    haveBlockCell = false;
    SetShown(BombToxic, false);
    PlayServices::PlaySound("BombBooster");
    SpawnFx(Reg().FxBreakBombToxic);
    Lower(&GameplayControl::CountSpawnBombToxic);
}

void Grid::ClearItemRocketToxic(float time) {
    Launch(*this, &Grid::ClearCoroutineItemRocketToxic, time);
}

eng::Routine Grid::ClearCoroutineItemRocketToxic(float time) {
    TypeId = Code::Free;
    co_await eng::WaitForSeconds{time};
    PlayServices::PlaySound("RocketCreat");
    SpawnFx(Reg().FxBreakRocketToxic);
    haveBlockCell = false;
    SetShown(RocketToxic, false);
    Lower(&GameplayControl::CountSpawnRocketToxic);
}

// ---------------------------------------------------------------- rockets and bombs

void Grid::ClearItemRocket(float time) {
    Launch(*this, &Grid::ClearCoroutineItemRocket, time);
}

eng::Routine Grid::ClearCoroutineItemRocket(float time) {
    TypeId = Code::Free;
    // The counter falls together with the code, before the wait. A count read during the delay
    // already leaves this rocket out, though its picture is still on the cell.
    Lower(&GameplayControl::CountSpawnRocket);
    co_await eng::WaitForSeconds{time};
    SetShown(Rocket, false);
    haveBlockCell = false;
    // The item is hidden and the cell emptied before the flying rocket is set going, so Init runs
    // with this cell already clear. A missing rocket does not hold back the sound or the quest
    // credit.
    if (FxRocket* r = SpawnRocket(*this)) r->Init();
    PlayServices::PlaySound("RocketCreat");
    if (GameplayControl* gc = GameplayControl::instance)
        CreditDirect(gc->TransQuestRocket, gc->QuestRocket, gc->MapAt(gc->Level).CountQuestRocket, 1, false);
}

void Grid::ClearItemThreeRocket(float time) {
    Launch(*this, &Grid::ClearCoroutineItemThreeRocket, time);
}

eng::Routine Grid::ClearCoroutineItemThreeRocket(float time) {
    TypeId = Code::Free;
    Lower(&GameplayControl::CountSpawnThreeRocket);
    co_await eng::WaitForSeconds{time};
    SetShown(ThreeRocket, false);
    haveBlockCell = false;
    // All three are out before any of them picks its target.
    FxRocket* rockets[3] = {SpawnRocket(*this), SpawnRocket(*this), SpawnRocket(*this)};
    PlayServices::PlaySound("RocketCreat");
    // A rocket that could not be spawned leaves a null entry, and the others still fly.
    for (FxRocket* r : rockets)
        if (r) r->Init();
    // One such item is worth three towards the rocket quest, although it lowered its own on-board
    // counter by one.
    if (GameplayControl* gc = GameplayControl::instance)
        CreditDirect(gc->TransQuestRocket, gc->QuestRocket, gc->MapAt(gc->Level).CountQuestRocket, 3, false);
}

void Grid::ClearItemBoomSupport1(float time) {
    Launch(*this, &Grid::ClearCoroutineItemBoomSupport1, time);
}

eng::Routine Grid::ClearCoroutineItemBoomSupport1(float time) {
    TypeId = Code::Free;
    co_await eng::WaitForSeconds{time};
    // The bomb's cell is freed, emptied and hidden before BoomSupport is called, so the blast
    // starts from a cell that no longer holds the bomb.
    haveBlockCell = false;
    SetShown(BoomSport1, false);
    BoomSupport();
    Lower(&GameplayControl::CountBoomSp1);
    if (GameplayControl* gc = GameplayControl::instance)
        CreditDirect(gc->TransQuestBoomSp1, gc->QuestBoomSp1, gc->MapAt(gc->Level).CountQuestBoomSp1, 1,
                     true);
}

void Grid::ClearItemBoomSupport2(float time) {
    Launch(*this, &Grid::ClearCoroutineItemBoomSupport2, time);
}

eng::Routine Grid::ClearCoroutineItemBoomSupport2(float time) {
    TypeId = Code::Free;
    co_await eng::WaitForSeconds{time};
    // Same order as the cross bomb above: empty the cell first, then blast, then count. Counter
    // and quest are those of the second bomb kind.
    haveBlockCell = false;
    SetShown(BoomSport2, false);
    BoomSupport2();
    Lower(&GameplayControl::CountBoomSp2);
    if (GameplayControl* gc = GameplayControl::instance)
        CreditDirect(gc->TransQuestBoomSp2, gc->QuestBoomSp2, gc->MapAt(gc->Level).CountQuestBoomSp2, 1,
                     true);
}

void Grid::ClearItemBoomSupportAutoSpawn1(float time) {
    Launch(*this, &Grid::ClearCoroutineItemBoomSupportAutoSpawn1, time);
}

// No on-board counter is lowered here and SetUpCodeContent raises none for this bomb, because it
// returns to the same cell. Changing one side alone would unbalance the count.
eng::Routine Grid::ClearCoroutineItemBoomSupportAutoSpawn1(float time) {
    // Free between the blast and its return: a piece may be dropped here meanwhile.
    TypeId = Code::Free;
    haveBlockCell = false;
    co_await eng::WaitForSeconds{time};
    BoomSupportAuto();
    if (GameplayControl* gc = GameplayControl::instance)
        CreditDirect(gc->TransQuestBoomSp1, gc->QuestBoomSp1, gc->MapAt(gc->Level).CountQuestBoomSp1, 1,
                     true);
    PlayOnce(BoomSportAuto1, "idle");
    GameplayControl* gc = GameplayControl::instance;
    const int reach = gc ? std::max(gc->SizeMatrixX, gc->SizeMatrixY) : 0;
    // The return waits one destroy delay per cell of the board's longer side: on a board 9 wide
    // and 7 high that is 9 delays. Without a controller the reach is 0 and the bomb returns with
    // no added delay.
    co_await eng::WaitForSeconds{static_cast<double>(_timeDelayDestroy) * reach};
    SpawnBoomSupportAuto1();
}

void Grid::ClearItemBoomSupportAutoSpawn2(float time) {
    Launch(*this, &Grid::ClearCoroutineItemBoomSupportAutoSpawn2, time);
}

eng::Routine Grid::ClearCoroutineItemBoomSupportAutoSpawn2(float time) {
    TypeId = Code::Free;
    haveBlockCell = false;
    co_await eng::WaitForSeconds{time};
    BoomSupportAuto2();
    if (GameplayControl* gc = GameplayControl::instance)
        CreditDirect(gc->TransQuestBoomSp2, gc->QuestBoomSp2, gc->MapAt(gc->Level).CountQuestBoomSp2, 1,
                     true);
    // The area bomb waits a fixed two delays, whatever the size of the board.
    co_await eng::WaitForSeconds{static_cast<double>(_timeDelayDestroy) * 2};
    SpawnBoomSupportAuto2();
}

// ---------------------------------------------------------------- colour boxes

void Grid::ClearItemBoxRed(float time) {
    if (gameObject()->activeInHierarchy()) StartCoroutine(ClearCoroutineItemBoxColor(time, Code::RedBox));
}
void Grid::ClearItemBoxYellow(float time) {
    if (gameObject()->activeInHierarchy()) StartCoroutine(ClearCoroutineItemBoxColor(time, Code::YellowBox));
}
void Grid::ClearItemBoxBlue(float time) {
    if (gameObject()->activeInHierarchy()) StartCoroutine(ClearCoroutineItemBoxColor(time, Code::BlueBox));
}

// The box's code comes in as an argument because TypeId is already Free when the effect and the
// credit need to know the colour.
eng::Routine Grid::ClearCoroutineItemBoxColor(float time, int code) {
    TypeId = Code::Free;
    co_await eng::WaitForSeconds{time};
    const BlockColorDefine& reg = Reg();
    // A code that is neither red nor yellow is treated as blue, so a further box colour would need
    // its own branch here.
    SpawnFx(code == Code::RedBox      ? reg.FxBreakBoxRed
            : code == Code::YellowBox ? reg.FxBreakBoxYellow
                                      : reg.FxBreakBoxBlue);
    PlayServices::PlaySound("CrashBoxcolour");
    haveBlockCell = false;
    SetShown(BoxColor, false);
    // The three colours share one on-board counter; the quest credit below tells them apart by
    // code.
    Lower(&GameplayControl::CountSpawnBoxColor);
    CreditBoxColor(code);
}

// ---------------------------------------------------------------- re-arming spawners

void Grid::ClearItemTileSpawnBb(float time) {
    Launch(*this, &Grid::ClearCoroutineTileSpawmBb, time);
}

eng::Routine Grid::ClearCoroutineTileSpawmBb(float time) {
    // The spawner stays filled throughout; only its code lets go until the next animal is in.
    TypeId = Code::Free;
    co_await eng::WaitForSeconds{time};
    CreditBubble();
    PlayServices::PlaySound("BubbleBreak");
    SpawnFx(Reg().FxBreakBubble);
    PlayOnce(TileSpawnBb, "break");
    // Leaves half a second for the break animation before SpawnSmallDog starts the next one on the
    // same track.
    co_await eng::WaitForSeconds{0.5};
    SpawnSmallDog();
}

void Grid::ClearItemTileSpawnIronBox(float time) {
    Launch(*this, &Grid::ClearCoroutineTileSpawmIronBox, time);
}

// haveBlockCell is left alone, so the spawner goes on filling its cell, and the CountSpawnBoxIron
// raised for it at set-up is not lowered, since the spawner itself never leaves.
eng::Routine Grid::ClearCoroutineTileSpawmIronBox(float time) {
    TypeId = Code::Free;
    co_await eng::WaitForSeconds{time};
    SpawnFx(Reg().FxBreakBoxIron);
    PlayOnce(TileSpawnIronBox, "idle");
    co_await eng::WaitForSeconds{0.5};
    CreditIronBox();
    SpawnIronBox();
}

namespace {

/// After a re-arm: the refilled cell may complete a line, and the tray's fits change. The drop's own
/// check has run by now, so the lose test runs again: the cell may have been the last room on the board.
void AfterRearm(Grid& g) {
    g.CheckDestroyRowColl(&g);
    if (GameplayControl* gc = GameplayControl::instance) gc->RecheckTray();
}

}  // namespace

// The flag and the code are restored before AfterRearm, because its line check has to see the cell
// as filled again. SkinDog is not drawn anew, so the spawner keeps the look chosen at set-up.
void Grid::SpawnSmallDog() {
    haveBlockCell = true;
    TypeId = Code::AnimalSpawner;
    SetShown(TileSpawnBb, true);
    if (eng::SkeletonAnim* a = SkeletonOf(TileSpawnBb)) {
        a->SetAnimation(0, "born", false);
        // The looping idle is queued behind the one-shot birth on the same track, so it takes over
        // without a further call.
        a->AddAnimation(0, "idle", true, 0);
    }
    PlayServices::PlaySound("Creatbubble");
    AfterRearm(*this);
}

void Grid::SpawnIronBox() {
    haveBlockCell = true;
    TypeId = Code::IronBoxSpawner;
    SetShown(TileSpawnIronBox, true);
    PlayOnce(TileSpawnIronBox, "action");
    AfterRearm(*this);
}

void Grid::SpawnBoomSupportAuto1() {
    haveBlockCell = true;
    // A code other than Free also ends a block break still pending on this cell:
    // ClearCoroutineBlockNormal returns when it finds one, and so does not empty the cell under
    // the returned bomb.
    TypeId = Code::RenewingCrossBomb;
    // A block dropped here while the bomb was away gives way to it.
    SetShown(subRender, false);
    SetShown(BoomSportAuto1, true);
    PlayOnce(BoomSportAuto1, "born");
    AfterRearm(*this);
}

void Grid::SpawnBoomSupportAuto2() {
    haveBlockCell = true;
    TypeId = Code::RenewingAreaBomb;
    // As with the cross bomb, a block placed here in the meantime is hidden and its code replaced.
    SetShown(subRender, false);
    SetShown(BoomSportAuto2, true);
    PlayOnce(BoomSportAuto2, "born");
    AfterRearm(*this);
}

// ---------------------------------------------------------------- instant clears of blasts

void Grid::ClearItemBubbleBooster() {
    // Removes the bubble in one go, whatever its level, with no wait, sound or effect. TypeId and
    // LevelBubble are not touched, so settling the code is up to the caller. There is no
    // visibility test either: call it once per bubble, or credit and counter move twice.
    haveBlockCell = false;
    SetShown(Bubble, false);
    CreditBubble();
    Lower(&GameplayControl::CountSpawnBubble);
}

// Takes the whole box even at level 5, under the same terms as the bubble: the caller settles the
// code and calls once per box.
void Grid::ClearItemIronBoxBooster() {
    CreditIronBox();
    haveBlockCell = false;
    SetShown(BoxIronRender, false);
    Lower(&GameplayControl::CountSpawnBoxIron);
}

// A fresh ghost and a stunned one go alike, without passing through the stunned look.
void Grid::ClearItemGhostBooster() {
    haveBlockCell = false;
    SetShown(TileGhost, false);
    Lower(&GameplayControl::CountSpawnGosh);
    CreditGhost();
}

// Credits and counts as the routine's last hit does, but leaves LevelBrick and TypeId as they
// were.
void Grid::ClearItemBrickBooster() {
    haveBlockCell = false;
    SetShown(Brick, false);
    Lower(&GameplayControl::CountSpawnBrick);
    CreditBrick();
}

}  // namespace game
