// What a level puts into a cell for each content code: render object, filled flag, levels, counters,
// and the content set-ups that spawns and box outcomes share.
#include <algorithm>
#include <string>

#include "engine/SkeletonAnim.h"
#include "engine/World.h"
#include "play/BlockColorDefine.h"
#include "play/GameplayControl.h"
#include "play/Grid.h"
#include "play/GridPrefab.h"

namespace game {
namespace {

void Show(eng::SpriteRenderer* r, const std::string& sprite) {
    SetShown(r, true);
    if (r) r->sprite = sprite;
}

/// Plays `anim` on track 0 after `delay` seconds, looping, from a clean track.
void PlayIdleAfter(eng::SkeletonAnim* a, const std::string& anim, bool loop, float delay) {
    if (!a) return;
    a->ClearTrack(0);
    a->AddAnimation(0, anim, loop, delay);
}

void WriteCount(eng::TextMesh* t, int value) {
    if (t) t->text = std::to_string(value);
}

}  // namespace

void Grid::SetUpBlock(BlockColor color) {
    TypeId = Code::Block;
    haveBlockCell = true;
    gridCol = color;
    SetShown(subRender, true);
    if (subRender) {
        subRender->color = col1;
        subRender->sprite = BlockColorDefine::Instance()->GetBlockSpriteByColor(color);
    }
}

void Grid::SetUpBubble(int level) {
    GameplayControl* gc = GameplayControl::instance;
    const BlockColorDefine* reg = BlockColorDefine::Instance();
    LevelBubble = level >= 2 ? 2 : 1;
    TypeId = LevelBubble == 2 ? Code::BubbleLv2 : Code::BubbleLv1;
    haveBlockCell = true;
    SkinDog = world().random.Range(0, 3);
    SetShown(Bubble, true);
    eng::SkeletonAnim* a = SkeletonOf(Bubble);
    if (!a) return;
    const std::string look = gc && SkinDog < static_cast<int>(gc->LstBallSmallDog.size())
                                 ? gc->LstBallSmallDog[static_cast<size_t>(SkinDog)]
                                 : "kitten_bubble_" + std::to_string(SkinDog);
    if (auto data = ItemSkeleton(look)) a->skeleton = data;
    a->SetSkin(LevelSprite(reg->LstBubble, LevelBubble));
    a->timeScale = 1;
    const std::vector<std::string> idles = gc && !gc->LstStringIdle_SmallDog.empty()
                                               ? gc->LstStringIdle_SmallDog
                                               : std::vector<std::string>{"idle"};
    const std::string idle =
        idles[static_cast<size_t>(world().random.Range(0, static_cast<int>(idles.size())))];
    PlayIdleAfter(a, idle, true, world().random.Range(0.f, 2.f));
}

void Grid::SetUpGhost() {
    TypeId = Code::Ghost;
    haveBlockCell = true;
    LevelGhost = 2;
    SetShown(TileGhost, true);
    if (eng::SkeletonAnim* a = SkeletonOf(TileGhost)) {
        a->SetSkin("default");
        a->timeScale = 1;
        a->SetAnimation(0, "idle", true);
    }
    if (GameplayControl* gc = GameplayControl::instance) gc->LstGhost.push_back(this);
}

void Grid::SetUpIronBox(int level) {
    TypeId = Code::IronBox;
    haveBlockCell = true;
    LevelBoxIron = std::clamp(level, 1, 5);
    Show(BoxIronRender, LevelSprite(BlockColorDefine::Instance()->LstBoxIron, LevelBoxIron));
}

void Grid::SetUpBrick(int level) {
    LevelBrick = level >= 2 ? 2 : 1;
    TypeId = LevelBrick == 2 ? Code::BrickLv2 : Code::BrickLv1;
    haveBlockCell = false;
    Show(Brick, LevelSprite(BlockColorDefine::Instance()->LstBrick, LevelBrick));
}

void Grid::SetUpIceNormal(int level) {
    if (level < 1) return;
    LevelIceNormal = level;
    Show(IceNormalRender, LevelSprite(BlockColorDefine::Instance()->LstIceNormal, level));
    // Ice holds the animals still until it breaks.
    for (eng::SpriteRenderer* r : {Bubble, TileSpawnBb, TileGhost})
        if (IsShown(r))
            if (eng::SkeletonAnim* a = SkeletonOf(r)) a->timeScale = 0;
}

void Grid::SetUpContent(const Tile& tile, const MapInfor& level) {
    GameplayControl* gc = GameplayControl::instance;
    const BlockColorDefine* reg = BlockColorDefine::Instance();
    TypeId = tile.TypeId;
    SetShown(RenderGrid, true);
    // Without a controller (a tool board) the cell is still set up; only the counters are skipped.
    auto bump = [gc](int GameplayControl::*counter) {
        if (gc) ++(gc->*counter);
    };
    static const std::vector<BlockColor> kAllColors{BC_0, BC_1, BC_2, BC_3, BC_4, BC_5, BC_6};
    static const std::vector<std::string> kNoLooks;
    switch (tile.TypeId) {
        case Code::Free:
            haveBlockCell = false;
            break;
        case Code::Block: {
            const std::vector<BlockColor>& colors = gc ? gc->ListColorBlock : kAllColors;
            const BlockColor col =
                colors.empty()
                    ? BC_0
                    : colors[static_cast<size_t>(world().random.Range(0, static_cast<int>(colors.size())))];
            SetUpBlock(col);
            break;
        }
        case Code::BubbleLv1:
        case Code::BubbleLv2:
            SetUpBubble(tile.TypeId == Code::BubbleLv2 ? 2 : 1);
            bump(&GameplayControl::CountSpawnBubble);
            break;
        case Code::CakePart:
            // The main (top-left) cell of a 2x2 cake carries its hits and its picture.
            haveBlockCell = false;
            LevelCakeCream = 4;
            IdCakeCream = tile.IdCake;
            Show(CakeCream, LevelSprite(reg->LstCakeCream, 4));
            break;
        case Code::Ghost:
            SetUpGhost();
            bump(&GameplayControl::CountSpawnGosh);
            break;
        case Code::BlockedTile:
            haveBlockCell = false;
            SetShown(TileX, true);
            break;
        case Code::TimeBlock:
            haveBlockCell = true;
            TimeBlockTime = level.IsHaveBlockTime ? 10 : level.IsHaveBlockTime15 ? 15 : 20;
            SetShown(TileBlockTime, true);
            WriteCount(TxtBlockTime, TimeBlockTime);
            bump(&GameplayControl::CountBlockTime);
            BlockTime_Handle();
            break;
        case Code::RandomBox:
            haveBlockCell = true;
            SetShown(BoxRandom, true);
            bump(&GameplayControl::CountSpawnBoxRandom);
            break;
        case Code::AnimalSpawner: {
            haveBlockCell = true;
            SkinDog = world().random.Range(0, 3);
            SetShown(TileSpawnBb, true);
            if (eng::SkeletonAnim* a = SkeletonOf(TileSpawnBb)) {
                const std::vector<std::string>& looks = gc ? gc->LstSpawnSmallDog : kNoLooks;
                const std::string look = SkinDog < static_cast<int>(looks.size())
                                             ? looks[static_cast<size_t>(SkinDog)]
                                             : "animal_spawner_" + std::to_string(SkinDog);
                if (auto data = ItemSkeleton(look)) a->skeleton = data;
                a->timeScale = 1;
                PlayIdleAfter(a, "idle", true, world().random.Range(0.f, 2.f));
            }
            break;
        }
        case Code::IronBox:
            SetUpIronBox(tile.LevelBoxIron);
            bump(&GameplayControl::CountSpawnBoxIron);
            break;
        case Code::IceTimeBomb:
            haveBlockCell = true;
            TimeBombIce = level.AutoSpawnBoomIce ? 10 : level.AutoSpawnBoomIce15 ? 15 : 20;
            SetShown(TileTimeBombIce, true);
            WriteCount(TxtTimeBombIce, TimeBombIce);
            bump(&GameplayControl::CountSpawnBoomIce);
            TimeBombIce_Handle();
            break;
        case Code::ThreeRocket:
            haveBlockCell = true;
            SetShown(ThreeRocket, true);
            bump(&GameplayControl::CountSpawnThreeRocket);
            break;
        case Code::IronBoxSpawner:
            haveBlockCell = true;
            SetShown(TileSpawnIronBox, true);
            if (eng::SkeletonAnim* a = SkeletonOf(TileSpawnIronBox)) a->SetAnimation(0, "idle", true);
            bump(&GameplayControl::CountSpawnBoxIron);
            break;
        case Code::CottonBox:
            haveBlockCell = true;
            SetShown(BoxCotton, true);
            bump(&GameplayControl::CountSpawnBoxCotton);
            break;
        case Code::CrossBomb:
            haveBlockCell = true;
            SetShown(BoomSport1, true);
            bump(&GameplayControl::CountBoomSp1);
            break;
        case Code::RenewingCrossBomb:
            haveBlockCell = true;
            SetShown(BoomSportAuto1, true);
            if (eng::SkeletonAnim* a = SkeletonOf(BoomSportAuto1)) a->ClearTracks();
            break;
        case Code::AreaBomb:
            haveBlockCell = true;
            SetShown(BoomSport2, true);
            bump(&GameplayControl::CountBoomSp2);
            break;
        case Code::RenewingAreaBomb:
            haveBlockCell = true;
            SetShown(BoomSportAuto2, true);
            if (eng::SkeletonAnim* a = SkeletonOf(BoomSportAuto2)) a->ClearTracks();
            break;
        case Code::Rocket:
            haveBlockCell = true;
            SetShown(Rocket, true);
            bump(&GameplayControl::CountSpawnRocket);
            break;
        case Code::BrickLv1:
        case Code::BrickLv2:
            SetUpBrick(tile.TypeId == Code::BrickLv2 ? 2 : 1);
            bump(&GameplayControl::CountSpawnBrick);
            break;
        case Code::BrickSpawner:
            haveBlockCell = true;
            SetShown(SpawnBrick, true);
            ListGridsBrick = {this};
            break;
        case Code::WaterMelon:
            haveBlockCell = false;
            SetShown(FruitWaterMelon, true);
            bump(&GameplayControl::CountSpawnWaterMelon);
            break;
        case Code::EmptyBall:
            haveBlockCell = true;
            TimeEmptyBall = 3;
            SetShown(EmptyBall, true);
            WriteCount(TxtTimeEmptyBall, TimeEmptyBall);
            bump(&GameplayControl::CountSpawnEmptyBall);
            TimeEmptyBall_Handle();
            break;
        case Code::BombToxic:
            haveBlockCell = true;
            TimeBombToxic = level.AutoSpawnBombToxic10 ? 10 : 15;
            SetShown(BombToxic, true);
            WriteCount(TxtTimeBombToxic, TimeBombToxic);
            bump(&GameplayControl::CountSpawnBombToxic);
            TimeBombToxic_Handle();
            break;
        case Code::RocketToxic:
            haveBlockCell = true;
            TimeRocketToxic = level.AutoSpawnRocketToxic5 ? 5 : 7;
            SetShown(RocketToxic, true);
            WriteCount(TxtTimeRocketToxic, TimeRocketToxic);
            bump(&GameplayControl::CountSpawnRocketToxic);
            TimeRocketToxic_Handle();
            break;
        case Code::Balloon:
            haveBlockCell = false;
            SetShown(Balloon, true);
            bump(&GameplayControl::CountSpawnBalloon);
            break;
        case Code::RedBox:
        case Code::YellowBox:
        case Code::BlueBox:
            haveBlockCell = true;
            Show(BoxColor, tile.TypeId == Code::RedBox      ? reg->BoxRed
                           : tile.TypeId == Code::YellowBox ? reg->BoxYellow
                                                            : reg->BoxBlue);
            bump(&GameplayControl::CountSpawnBoxColor);
            break;
        case Code::Hole:
            // Never drawn, never takes a piece, but completes the lines through it.
            haveBlockCell = true;
            SetShown(RenderGrid, false);
            break;
        default:
            break;  // a grey block is never placed by a level; unknown codes set nothing up
    }

    // The other three cells of a cake point at its main cell.
    if (tile.IdCake != -1 && tile.TypeId != Code::CakePart) {
        TypeId = Code::CakePart;
        IdCakeCream = tile.IdCake;
        haveBlockCell = false;
    }

    DestroyItemFall = tile.DestroyItemFall >= 1;
    if (DestroyItemFall) SpawnFx(reg->DestroyItemFall);
    DestroyItemFly = tile.DestroyItemFly >= 1;
    if (DestroyItemFly) SpawnFx(reg->DestroyItemFly);
    if (gc && tile.BlockSpawnWaterMelon > 0) gc->ListGridsSpawnWaterMelon.push_back(this);
    if (gc && tile.BlockSpawnBalloon > 0) gc->ListGridsSpawnBalloon.push_back(this);
    if (tile.IsHint) SetShown(hintGrid, true);
}

}  // namespace game
