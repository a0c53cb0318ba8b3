// A cell's per-move countdowns and spawners, and what they do when they run out.
#include <string>
#include <utility>

#include "engine/SkeletonAnim.h"
#include "engine/World.h"
#include "play/BlockColorDefine.h"
#include "play/CollectFx.h"
#include "play/GameplayControl.h"
#include "play/Grid.h"
#include "play/PlayServices.h"

namespace game {
namespace {

bool Covered(const Grid& g) {
    return g.LevelIceNormal > 0 || g.LevelChocolate > 0 || g.LevelIceSpread > 0;
}

bool UncoveredBlock(const Grid& g) {
    return g.TypeId == Code::Block && !Covered(g) && g.LevelChainIron <= 0;
}

void ShowNumber(eng::TextMesh* t, int n) {
    if (t) t->text = std::to_string(n);
}

/// One step of a countdown: shows the value, then acts at 0 or counts down.
template <class Zero>
void Tick(int& counter, eng::TextMesh* text, Zero&& zero) {
    ShowNumber(text, counter);
    if (counter <= 0)
        zero();
    else
        --counter;
}

/// A cell back in the pool keeps its subscriptions but has nothing to tick.
bool OnBoard(const Grid& g) {
    return g.gameObject() && g.gameObject()->activeInHierarchy();
}

void SpawnAt(const std::string& fx, const Grid& g) {
    if (!fx.empty()) g.world().pool().Spawn(fx, g.gameObject()->position());
}

}  // namespace

// ---------------------------------------------------------------- countdowns

void Grid::BlockTime_Handle() {
    GameplayControl* gc = GameplayControl::instance;
    if (!OnBoard(*this) || !IsShown(TileBlockTime) || (gc && gc->IsFailed) || TypeId == Code::Free) return;
    ShowNumber(TxtBlockTime, TimeBlockTime);
    // Its first child is the warning look of the last moves.
    if (eng::GameObject* warning = TileBlockTime->gameObject()->GetChild(0))
        warning->SetActive(TimeBlockTime < 3);
    if (TimeBlockTime > 0) {
        --TimeBlockTime;
        return;
    }
    // Time is up: the level is lost, and the lose popup points at this block.
    if (!gc) return;
    gc->IsFailed = true;
    PlayServices::LoseTimeBlock(gc->LosePopup, gameObject());
    gc->StartCoroutine(gc->LoseCoroutine());
}

void Grid::TimeBombIce_Handle() {
    if (!OnBoard(*this) || !IsShown(TileTimeBombIce) || TypeId == Code::Free) return;
    Tick(TimeBombIce, TxtTimeBombIce, [this] {
        GameplayControl* gc = GameplayControl::instance;
        if (gc) --gc->CountSpawnBoomIce;
        ResetGridSpawnItem();
        PlayServices::PlaySound("BombBooster");
        SpawnAt(BlockColorDefine::Instance()->FxBoomIce, *this);
        if (!gc) return;
        for (const auto& [dx, dy] : {std::pair{1, 1}, std::pair{0, 1}, std::pair{-1, 1}, std::pair{1, -1},
                                     std::pair{0, -1}, std::pair{-1, -1}, std::pair{1, 0}, std::pair{-1, 0}})
            if (Grid* n = gc->GridAt(X + dx, Y + dy)) n->SetBlockBoomIce();
    });
}

void Grid::SetBlockBoomIce() {
    switch (TypeId) {
        case Code::Free:
        case Code::CakePart:
        case Code::BlockedTile:
        case Code::TimeBlock:
        case Code::Hole:
            return;
        default:
            break;
    }
    // Frozen over whatever it holds; this ice is the bomb's, not a level's, so it is not counted.
    LevelIceNormal = 2;
    const auto& ice = BlockColorDefine::Instance()->LstIceNormal;
    if (IceNormalRender && ice.size() > 1) IceNormalRender->sprite = ice[1];
    SetShown(IceNormalRender, true);
}

void Grid::TimeEmptyBall_Handle() {
    if (!OnBoard(*this) || !IsShown(EmptyBall) || TypeId == Code::Free) return;
    Tick(TimeEmptyBall, TxtTimeEmptyBall, [this] { ClearItemEmptyBall(0.f); });
}

void Grid::TimeBlockGrey_Handle() {
    if (!OnBoard(*this) || !IsShown(BlockGrey) || TypeId == Code::Free) return;
    Tick(TimeBlockGrey, TxtTimeBlockGrey, [this] {
        // The block comes back in its old colour: the reset keeps its sprite and colour.
        ResetGridSpawnItem();
        haveBlockCell = true;
        TypeId = Code::Block;
        SetShown(subRender, true);
        SpawnAt(BlockColorDefine::Instance()->FxBlockGreyToNormal, *this);
        PlayServices::PlaySound("LifeFill");
    });
}

void Grid::TimeBombToxic_Handle() {
    // Under a cover the bomb holds its count until the cover is gone.
    if (!OnBoard(*this) || !IsShown(BombToxic) || TypeId == Code::Free || Covered(*this)) return;
    Tick(TimeBombToxic, TxtTimeBombToxic, [this] {
        haveBlockCell = false;
        TypeId = Code::Free;
        SetShown(BombToxic, false);
        SpawnAt(BlockColorDefine::Instance()->FxBreakBombToxic, *this);
        PlayServices::PlaySound("BombBooster");
        GameplayControl* gc = GameplayControl::instance;
        if (!gc) return;
        --gc->CountSpawnBombToxic;
        for (const auto& [dx, dy] : {std::pair{0, 1}, std::pair{0, -1}, std::pair{1, 1}, std::pair{-1, 1},
                                     std::pair{1, -1}, std::pair{-1, -1}, std::pair{1, 0}, std::pair{-1, 0}})
            if (Grid* n = gc->GridAt(X + dx, Y + dy)) n->SetBombToxic();
    });
}

void Grid::SetBombToxic() {
    if (!UncoveredBlock(*this)) return;
    ResetGridSpawnItem();
    haveBlockCell = true;
    TypeId = Code::GreyBlock;
    SetShown(BlockGrey, true);
    TimeBlockGrey = 3;
    TimeBlockGrey_Handle();
}

void Grid::TimeRocketToxic_Handle() {
    if (!OnBoard(*this) || !IsShown(RocketToxic) || TypeId == Code::Free || Covered(*this)) return;
    Tick(TimeRocketToxic, TxtTimeRocketToxic, [this] {
        GameplayControl* gc = GameplayControl::instance;
        TypeId = Code::Free;
        if (gc) --gc->CountSpawnRocketToxic;
        haveBlockCell = false;
        SetShown(RocketToxic, false);
        const std::string& fx = BlockColorDefine::Instance()->FxRocketToxic;
        eng::GameObject* rocket = fx.empty() ? nullptr : world().pool().Spawn(fx, gameObject()->position());
        PlayServices::PlaySound("RocketCreat");
        if (rocket)
            if (FxRocketToxic* f = rocket->GetComponent<FxRocketToxic>()) f->Init();
        // The freed cell may let a tray piece fit again.
        if (gc) gc->CheckHaveStartBlockMatch();
    });
}

// ---------------------------------------------------------------- spawners and colour boxes

void Grid::SpawnBrick_Handle() {
    if (!OnBoard(*this) || !IsShown(SpawnBrick)) return;
    GameplayControl* gc = GameplayControl::instance;
    if (!gc) return;
    if (ListGridsBrick.empty() || ListGridsBrick.front() != this)
        ListGridsBrick.insert(ListGridsBrick.begin(), this);
    // Bricks that have been broken no longer grow; the spawner itself always does.
    for (size_t i = 1; i < ListGridsBrick.size();) {
        if (!ListGridsBrick[i] || !IsShown(ListGridsBrick[i]->Brick))
            ListGridsBrick.erase(ListGridsBrick.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
    for (size_t i = 0; i < ListGridsBrick.size(); ++i) {
        const Grid* e = ListGridsBrick[i];
        for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}})
            if (Grid* n = gc->GridAt(e->X + dx, e->Y + dy); n && SpawnBrickMove(n)) return;
    }
}

bool Grid::SpawnBrickMove(Grid* grid) {
    if (!grid || !UncoveredBlock(*grid)) return false;
    if (SpawnBrick && SpawnBrick->gameObject())
        if (auto* sk = SpawnBrick->gameObject()->GetComponent<eng::SkeletonAnim>())
            sk->SetAnimation(0, "animation", false);
    PlayServices::PlaySound("Createice");
    SpawnAt(BlockColorDefine::Instance()->FxSpawnItem, *grid);
    // A grown brick breaks at one hit and is no spawned brick, so it is not counted.
    grid->ResetGridSpawnItem();
    grid->TypeId = Code::BrickLv1;
    SetShown(grid->Brick, true);
    grid->haveBlockCell = false;
    ListGridsBrick.push_back(grid);
    return true;
}

void Grid::BoxColor_Handle() {
    if (!OnBoard(*this) || !IsShown(BoxColor)) return;
    const BlockColorDefine* reg = BlockColorDefine::Instance();
    switch (TypeId) {
        case Code::RedBox:
            TypeId = Code::YellowBox;
            BoxColor->sprite = reg->BoxYellow;
            break;
        case Code::YellowBox:
            TypeId = Code::BlueBox;
            BoxColor->sprite = reg->BoxBlue;
            break;
        case Code::BlueBox:
            TypeId = Code::RedBox;
            BoxColor->sprite = reg->BoxRed;
            break;
        default:
            break;
    }
}

}  // namespace game
