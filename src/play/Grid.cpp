// The cell's own state: creation, subscriptions, reset to a free cell, copying, the appear effect.
#include "play/Grid.h"

#include <algorithm>
#include <memory>

#include "engine/Animator.h"
#include "engine/SkeletonAnim.h"
#include "engine/World.h"
#include "play/BlockColorDefine.h"
#include "play/GameplayControl.h"
#include "play/GridPrefab.h"

namespace game {

// Only the object's own flag is read, so a render object still counts as shown while the cell that
// holds it is inactive. A null renderer counts as hidden.
bool IsShown(const eng::SpriteRenderer* r) {
    return r && r->gameObject() && r->gameObject()->activeSelf();
}

void SetShown(eng::SpriteRenderer* r, bool on) {
    if (r && r->gameObject()) r->gameObject()->SetActive(on);
}

// The order must be the same for every cell, because CopyGrid pairs two of these lists index by
// index. A render object left out here is neither hidden by the resets nor carried over by
// CopyGrid. Entries may be null.
std::vector<eng::SpriteRenderer*> Grid::RenderObjects() const {
    return {hintGrid,         RenderGrid,
            subRender,        IceNormalRender,
            BoxIronRender,    IceSpreadRender,
            TileGhost,        TileX,
            TileBlockTime,    TileTimeBombIce,
            Bubble,           BoxRandom,
            TileSpawnBb,      TileSpawnChocolate,
            TileSpawnIronBox, BoxCotton,
            BoomSport1,       BoomSport2,
            BoomSportAuto1,   BoomSportAuto2,
            BubbleBig,        CakeCream,
            Rocket,           ThreeRocket,
            ChainIron,        Brick,
            SpawnBrick,       FruitWaterMelon,
            EmptyBall,        BombToxic,
            BlockGrey,        RocketToxic,
            Balloon,          BoxColor};
}

void Grid::Awake() {
    // Countdown numbers stand in front of the cell's sprites.
    for (eng::TextMesh* t : {TxtBlockTime, TxtTimeBombIce, TxtTimeEmptyBall, TxtTimeBlockGrey,
                             TxtTimeBombToxic, TxtTimeRocketToxic})
        if (t) t->sortingOrder = 4;
}

void Grid::Start() {
    GameplayControl* gc = GameplayControl::instance;
    // Without a controller the cell gets no per-move handlers at all.
    if (!gc) return;
    // The controller outlives no cell in practice, but a handler must never reach a cell that is gone.
    std::weak_ptr<int> alive = alive_;
    // Takes a member function pointer so that each handler gets the same guard. The captured
    // pointer must stay weak: a shared one would keep alive_ from ever expiring.
    auto bind = [this, alive](void (Grid::*fn)()) {
        return [this, alive, fn] {
            if (!alive.expired()) (this->*fn)();
        };
    };
    gc->ActionBlockTime.Add(bind(&Grid::BlockTime_Handle));
    gc->ActionTimeBombIce.Add(bind(&Grid::TimeBombIce_Handle));
    gc->ActionTimeEmptyBall.Add(bind(&Grid::TimeEmptyBall_Handle));
    gc->ActionTimeBlockGrey.Add(bind(&Grid::TimeBlockGrey_Handle));
    gc->ActionTimeBombToxic.Add(bind(&Grid::TimeBombToxic_Handle));
    gc->ActionTimeRocketToxic.Add(bind(&Grid::TimeRocketToxic_Handle));
    gc->ActionSpawnBrick.Add(bind(&Grid::SpawnBrick_Handle));
    gc->ActionBoxColor.Add(bind(&Grid::BoxColor_Handle));
}

namespace {

// The part both resets share. It leaves LevelBubbleBig, gridCol and the countdown values alone,
// and the visibility of the listed render objects is up to the caller.
void ResetCommon(Grid& g) {
    g.haveBlockCell = false;
    g.TypeId = Code::Free;
    g.SkinDog = 0;
    g.LevelIceNormal = g.LevelIceSpread = g.LevelChocolate = g.LevelChainIron = 0;
    g.LevelCakeCream = g.LevelBoxIron = g.LevelBubble = g.LevelGhost = g.LevelBrick = 0;
    // 0 would be a valid index into ListAllGrids, so -1 marks the absence of a cake.
    g.IdCakeCream = -1;
    // Undoes a tint such as col2, whose 0.3 alpha would otherwise stay on the next block shown
    // here.
    if (g.subRender) g.subRender->color = eng::Color::White();
    if (g.RenderGrid) {
        g.RenderGrid->sprite = BlockColorDefine::Instance()->sprGrid;
        g.RenderGrid->color = eng::Color::White();
    }
    // These two overlays are not in RenderObjects, so the loops in the resets would miss them.
    SetShown(g._loseGrid, false);
    SetShown(g._highlightGrid, false);
    // A reused cell must not keep an animal frozen by ice it no longer has.
    for (eng::SpriteRenderer* r : {g.Bubble, g.TileSpawnBb, g.TileGhost})
        if (eng::SkeletonAnim* a = SkeletonOf(r)) a->timeScale = 1;
}

/// Shows an animator's current (or default) state at its end pose, the look of an item at rest.
void RestartAtEnd(const eng::SpriteRenderer* r) {
    if (!r || !r->gameObject()) return;
    eng::Animator* a = r->gameObject()->GetComponent<eng::Animator>();
    if (!a || !a->controller) return;
    // With neither a current nor a default state, nothing is played and the pose stays as it is.
    std::string state = a->CurrentState();
    if (state.empty())
        if (const eng::AnimState* d = a->controller->DefaultState()) state = d->name;
    if (!state.empty()) a->Play(state, 1.f);
}

}  // namespace

// Anything that depends on the old layers must run first, as in BlastContent, because afterwards
// the levels read 0 and TypeId is Free.
void Grid::ResetGrid() {
    ResetCommon(*this);
    LevelBubbleBig = 0;
    for (eng::SpriteRenderer* r : RenderObjects()) SetShown(r, r == RenderGrid);
}

void Grid::ResetGridSpawnItem() {
    ResetCommon(*this);
    // BubbleBig keeps its visibility to match LevelBubbleBig, which is untouched. ChainIron also
    // keeps its visibility, although ResetCommon has set LevelChainIron to 0.
    for (eng::SpriteRenderer* r : RenderObjects())
        if (r != BubbleBig && r != ChainIron) SetShown(r, r == RenderGrid);
}

// X, Y and the countdown integers are not copied: this cell takes over content and looks, not the
// position.
void Grid::CopyGrid(const Grid& grid) {
    TypeId = grid.TypeId;
    haveBlockCell = grid.haveBlockCell;
    LevelBoxIron = grid.LevelBoxIron;
    LevelBubble = grid.LevelBubble;
    LevelGhost = grid.LevelGhost;
    LevelIceNormal = grid.LevelIceNormal;
    LevelIceSpread = grid.LevelIceSpread;
    LevelChocolate = grid.LevelChocolate;
    LevelChainIron = grid.LevelChainIron;
    LevelBubbleBig = grid.LevelBubbleBig;
    LevelBrick = grid.LevelBrick;
    SkinDog = grid.SkinDog;
    gridCol = grid.gridCol;
    if (TxtBlockTime && grid.TxtBlockTime) TxtBlockTime->text = grid.TxtBlockTime->text;
    if (TxtTimeBombIce && grid.TxtTimeBombIce) TxtTimeBombIce->text = grid.TxtTimeBombIce->text;
    const std::vector<eng::SpriteRenderer*> mine = RenderObjects(), theirs = grid.RenderObjects();
    // Both lists come from the same function, so they have equal length and order. A null entry in
    // the source hides its counterpart here.
    for (size_t i = 0; i < mine.size(); ++i) SetShown(mine[i], IsShown(theirs[i]));
    // Level pictures travel with the copy, so a moving item shows the level it has.
    auto copySprite = [](eng::SpriteRenderer* to, const eng::SpriteRenderer* from) {
        if (to && from) to->sprite = from->sprite;
    };
    copySprite(BoxIronRender, grid.BoxIronRender);
    copySprite(IceNormalRender, grid.IceNormalRender);
    copySprite(TileSpawnChocolate, grid.TileSpawnChocolate);
    copySprite(BubbleBig, grid.BubbleBig);
    copySprite(Brick, grid.Brick);
    copySprite(BoxColor, grid.BoxColor);
    if (eng::SkeletonAnim* mineBubble = SkeletonOf(Bubble)) {
        // The skeleton is replaced before the skin is chosen, so that SetSkin acts on the new one.
        if (const eng::SkeletonAnim* theirs = SkeletonOf(grid.Bubble); theirs && theirs->skeleton)
            mineBubble->skeleton = theirs->skeleton;
        const std::vector<std::string>& skins = BlockColorDefine::Instance()->LstBubble;
        // Levels count from 1 and skins from 0, so level 2 takes skins[1]. A level outside the
        // list leaves the skin as it is. IsShown already reflects the source, since the loop above
        // copied its visibility.
        if (IsShown(Bubble) && LevelBubble >= 1 && LevelBubble <= static_cast<int>(skins.size()))
            mineBubble->SetSkin(skins[static_cast<size_t>(LevelBubble - 1)]);
    }
    // The sprite is derived from the gridCol copied above, not taken from the source's renderer,
    // which may be showing a temporary drag highlight. The tint is this cell's own col1.
    if (subRender) {
        subRender->color = col1;
        subRender->sprite = BlockColorDefine::Instance()->GetBlockSpriteByColor(gridCol);
    }
    for (const eng::SpriteRenderer* r : {subRender, BoomSport1, BoomSport2}) RestartAtEnd(r);
}

// On an inactive cell nothing starts and the scale stays unchanged.
void Grid::AppearEffect() {
    if (gameObject()->activeInHierarchy()) StartCoroutine(AppearEffectCoroutine());
}

eng::Routine Grid::AppearEffectCoroutine() {
    eng::GameObject* g = gameObject();
    g->localScale = {0.2f, 0.2f, 1};
    float t = 0;
    while (true) {
        co_await eng::NextFrame{};
        // The factor 5 makes t reach 1 after 0.2 s. With frames of 0.05 s, t runs 0.25, 0.5, 0.75
        // and the scale 0.4, 0.6, 0.8; the fourth frame ends the loop.
        t += world().time.deltaTime * 5.f;
        if (t >= 1.f) break;
        const float s = eng::Lerp(0.2f, 1.f, t);
        g->localScale = {s, s, 1};
    }
    // The loop breaks before writing a scale once t reaches 1, so the exact full size is set here,
    // even when a single long frame skips the whole growth.
    g->localScale = {1, 1, 1};
}

}  // namespace game
