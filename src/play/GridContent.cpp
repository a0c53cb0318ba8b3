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

// The sprite is assigned even when the name is empty, so the renderer never goes on showing the
// picture of an earlier item or level.
void Show(eng::SpriteRenderer* r, const std::string& sprite) {
    SetShown(r, true);
    if (r) r->sprite = sprite;
}

/// Plays `anim` on track 0 after `delay` seconds, looping, from a clean track.
void PlayIdleAfter(eng::SkeletonAnim* a, const std::string& anim, bool loop, float delay) {
    if (!a) return;
    // Clearing first makes the delay count from an empty track; otherwise the new animation would
    // be queued behind whatever was still playing.
    a->ClearTrack(0);
    a->AddAnimation(0, anim, loop, delay);
}

void WriteCount(eng::TextMesh* t, int value) {
    if (t) t->text = std::to_string(value);
}

}  // namespace

// Sets the code and the filled flag together, by the content table's rule. The clear routines
// write TypeId on its own precisely because there the flag has to change later.
void Grid::SetCode(int code) {
    TypeId = code;
    haveBlockCell = FillsCell(code);
}

// Turns the cell into a block of the given colour. The code, the flag and gridCol are set even if
// the cell has no block renderer.
void Grid::SetUpBlock(BlockColor color) {
    SetCode(Code::Block);
    gridCol = color;
    SetShown(subRender, true);
    if (subRender) {
        // The block's colour lies in its sprite, so the tint is put back to col1 here and one left
        // from earlier use does not carry over.
        subRender->color = col1;
        subRender->sprite = BlockColorDefine::Instance()->GetBlockSpriteByColor(color);
    }
}

// Does not raise CountSpawnBubble; SetUpCodeContent does that for a level's bubbles. Since
// clearing a bubble lowers the counter, whoever adds one must count it too.
void Grid::SetUpBubble(int level) {
    GameplayControl* gc = GameplayControl::instance;
    const BlockColorDefine* reg = BlockColorDefine::Instance();
    // Anything from 2 up becomes 2 and anything lower becomes 1, so a level of 0 still gives a
    // bubble that takes one hit.
    LevelBubble = level >= 2 ? 2 : 1;
    SetCode(LevelBubble == 2 ? Code::BubbleLv2 : Code::BubbleLv1);
    // The upper bound is exclusive, as the list indexing further down relies on, so this draws 0,
    // 1 or 2.
    SkinDog = world().random.Range(0, 3);
    SetShown(Bubble, true);
    eng::SkeletonAnim* a = SkeletonOf(Bubble);
    if (!a) return;
    // If the controller's list is too short for the drawn look, the name is built instead: a draw
    // of 1 gives "kitten_bubble_1".
    const std::string look = gc && SkinDog < static_cast<int>(gc->LstBallSmallDog.size())
                                 ? gc->LstBallSmallDog[static_cast<size_t>(SkinDog)]
                                 : "kitten_bubble_" + std::to_string(SkinDog);
    if (auto data = ItemSkeleton(look)) a->skeleton = data;
    a->SetSkin(LevelSprite(reg->LstBubble, LevelBubble));
    // Ice sets the time scale to 0, so it is put back here; a cell that was once iced would
    // otherwise hold a frozen animal.
    a->timeScale = 1;
    const std::vector<std::string> idles = gc && !gc->LstStringIdle_SmallDog.empty()
                                               ? gc->LstStringIdle_SmallDog
                                               : std::vector<std::string>{"idle"};
    // The list cannot be empty at this point, because an empty or missing one was replaced by the
    // single entry "idle". The draw therefore has at least one index to pick.
    const std::string idle =
        idles[static_cast<size_t>(world().random.Range(0, static_cast<int>(idles.size())))];
    // The random start, up to two seconds, keeps neighbouring animals from moving in step.
    PlayIdleAfter(a, idle, true, world().random.Range(0.f, 2.f));
}

void Grid::SetUpGhost() {
    SetCode(Code::Ghost);
    // Two hits: ClearCoroutineItemGhost stuns at 1 and removes at 0.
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
    SetCode(Code::IronBox);
    // Holds the level to the range 1 to 5, so 0 becomes 1 and 7 becomes 5. The code is IronBox at
    // each level, whereas bubbles and bricks have a code of their own per level.
    LevelBoxIron = std::clamp(level, 1, 5);
    Show(BoxIronRender, LevelSprite(BlockColorDefine::Instance()->LstBoxIron, LevelBoxIron));
}

void Grid::SetUpBrick(int level) {
    // Same rule as for bubbles: 2 and above is a double brick, anything else a single one, and the
    // code follows from the level.
    LevelBrick = level >= 2 ? 2 : 1;
    SetCode(LevelBrick == 2 ? Code::BrickLv2 : Code::BrickLv1);
    Show(Brick, LevelSprite(BlockColorDefine::Instance()->LstBrick, LevelBrick));
}

void Grid::SetUpIceNormal(int level) {
    // A level below 1 means no ice and leaves the cell untouched, including any ice set earlier.
    if (level < 1) return;
    // Ice lies over the content: neither TypeId nor haveBlockCell changes. It has to be set after
    // the content, because the animals' set-ups put the time scale back to 1 and would undo the
    // freeze below.
    LevelIceNormal = level;
    Show(IceNormalRender, LevelSprite(BlockColorDefine::Instance()->LstIceNormal, level));
    // Ice holds the animals still until it breaks.
    for (eng::SpriteRenderer* r : {Bubble, TileSpawnBb, TileGhost})
        if (IsShown(r))
            if (eng::SkeletonAnim* a = SkeletonOf(r)) a->timeScale = 0;
}

void Grid::SetUpContent(const Tile& tile, const MapInfor& level) {
    TypeId = tile.TypeId;
    // Whether a content fills its cell is the content table's rule, the one the level checker reads too.
    haveBlockCell = FillsCell(tile.TypeId);
    // Shown before the content is set up, since a hole hides it again in SetUpCodeContent; the
    // other way round, holes would be drawn.
    SetShown(RenderGrid, true);
    SetUpCodeContent(tile, level);
    // The other three cells of a cake point at its main cell.
    if (tile.IdCake != -1 && tile.TypeId != Code::CakePart) {
        // A tile with IdCake 3 and a code other than CakePart becomes a part of cake 3 and is
        // marked as not filled. The main cell already carries CakePart, so it skips this step and
        // keeps the picture and level from SetUpCakeMain.
        TypeId = Code::CakePart;
        IdCakeCream = tile.IdCake;
        haveBlockCell = false;
    }
    SetUpTileMarks(tile);
}

// Handles the render side and the counters; SetUpContent has already written the code and the
// flag. Some branches raise their counter here and others inside the helper they call, so check
// the helper before adding a bump.
void Grid::SetUpCodeContent(const Tile& tile, const MapInfor& level) {
    GameplayControl* gc = GameplayControl::instance;
    // Without a controller (a tool board) the cell is still set up; only the counters are skipped.
    auto bump = [gc](int GameplayControl::*counter) {
        if (gc) ++(gc->*counter);
    };
    switch (tile.TypeId) {
        case Code::Block:
            SetUpLevelBlock();
            break;
        case Code::BubbleLv1:
        case Code::BubbleLv2:
            SetUpBubble(tile.TypeId == Code::BubbleLv2 ? 2 : 1);
            bump(&GameplayControl::CountSpawnBubble);
            break;
        case Code::CakePart:
            SetUpCakeMain(tile.IdCake);
            break;
        case Code::Ghost:
            SetUpGhost();
            bump(&GameplayControl::CountSpawnGosh);
            break;
        case Code::BlockedTile:
        case Code::RandomBox:
        case Code::ThreeRocket:
        case Code::CottonBox:
        case Code::CrossBomb:
        case Code::AreaBomb:
        case Code::Rocket:
        case Code::WaterMelon:
        case Code::Balloon:
            // No bump here: SetUpStillItem and SetUpCountdownItem raise the counter themselves,
            // and a second raise would leave the count too high once the item is cleared.
            SetUpStillItem(tile.TypeId);
            break;
        case Code::TimeBlock:
        case Code::IceTimeBomb:
        case Code::EmptyBall:
        case Code::BombToxic:
        case Code::RocketToxic:
            SetUpCountdownItem(tile.TypeId, level);
            break;
        case Code::AnimalSpawner:
            SetUpAnimalSpawner();
            break;
        case Code::IronBox:
            SetUpIronBox(tile.LevelBoxIron);
            bump(&GameplayControl::CountSpawnBoxIron);
            break;
        case Code::IronBoxSpawner:
            SetShown(TileSpawnIronBox, true);
            if (eng::SkeletonAnim* a = SkeletonOf(TileSpawnIronBox)) a->SetAnimation(0, "idle", true);
            // The spawner counts as one iron box for as long as it stands, and re-arming it does
            // not raise the counter again.
            bump(&GameplayControl::CountSpawnBoxIron);
            break;
        case Code::RenewingCrossBomb:
            SetShown(BoomSportAuto1, true);
            // With its tracks cleared the bomb rests without an animation until it goes off. It
            // has no counter, in line with its clear routine.
            if (eng::SkeletonAnim* a = SkeletonOf(BoomSportAuto1)) a->ClearTracks();
            break;
        case Code::RenewingAreaBomb:
            SetShown(BoomSportAuto2, true);
            if (eng::SkeletonAnim* a = SkeletonOf(BoomSportAuto2)) a->ClearTracks();
            break;
        case Code::BrickLv1:
        case Code::BrickLv2:
            SetUpBrick(tile.TypeId == Code::BrickLv2 ? 2 : 1);
            bump(&GameplayControl::CountSpawnBrick);
            break;
        case Code::BrickSpawner:
            SetShown(SpawnBrick, true);
            // The list starts afresh with the spawner's own cell as its sole entry, dropping
            // anything it held before.
            ListGridsBrick = {this};
            break;
        case Code::RedBox:
        case Code::YellowBox:
        case Code::BlueBox: {
            const BlockColorDefine* reg = BlockColorDefine::Instance();
            Show(BoxColor, tile.TypeId == Code::RedBox      ? reg->BoxRed
                           : tile.TypeId == Code::YellowBox ? reg->BoxYellow
                                                            : reg->BoxBlue);
            bump(&GameplayControl::CountSpawnBoxColor);
            break;
        }
        case Code::Hole:
            // Never drawn, never takes a piece, but completes the lines through it.
            SetShown(RenderGrid, false);
            break;
        default:
            break;  // a free cell holds nothing; a grey block is never placed by a level
    }
}

// Draws a random colour from those the controller allows. Without a controller all seven are open,
// and an empty list gives BC_0, which avoids a draw from an empty range.
void Grid::SetUpLevelBlock() {
    static const std::vector<BlockColor> kAllColors{BC_0, BC_1, BC_2, BC_3, BC_4, BC_5, BC_6};
    const GameplayControl* gc = GameplayControl::instance;
    const std::vector<BlockColor>& colors = gc ? gc->ListColorBlock : kAllColors;
    const BlockColor col =
        colors.empty()
            ? BC_0
            : colors[static_cast<size_t>(world().random.Range(0, static_cast<int>(colors.size())))];
    SetUpBlock(col);
}

void Grid::SetUpCakeMain(int idCake) {
    // A cake starts at level 4 with the matching picture. The id stored next is the one
    // SetUpContent also writes into the cake's other cells, which ties them together.
    LevelCakeCream = 4;
    IdCakeCream = idCake;
    Show(CakeCream, LevelSprite(BlockColorDefine::Instance()->LstCakeCream, 4));
}

void Grid::SetUpStillItem(int code) {
    // The render object each of these contents shows, and the on-board counter it raises (none for stone).
    struct Still {
        eng::SpriteRenderer* render;
        int GameplayControl::*counter;
    };
    // A code without a case of its own falls through to the stone and is not counted, so a new
    // still item needs a case both here and in SetUpCodeContent.
    const Still item = [&]() -> Still {
        switch (code) {
            case Code::RandomBox:
                return {BoxRandom, &GameplayControl::CountSpawnBoxRandom};
            case Code::ThreeRocket:
                return {ThreeRocket, &GameplayControl::CountSpawnThreeRocket};
            case Code::CottonBox:
                return {BoxCotton, &GameplayControl::CountSpawnBoxCotton};
            case Code::CrossBomb:
                return {BoomSport1, &GameplayControl::CountBoomSp1};
            case Code::AreaBomb:
                return {BoomSport2, &GameplayControl::CountBoomSp2};
            case Code::Rocket:
                return {Rocket, &GameplayControl::CountSpawnRocket};
            case Code::WaterMelon:
                return {FruitWaterMelon, &GameplayControl::CountSpawnWaterMelon};
            case Code::Balloon:
                return {Balloon, &GameplayControl::CountSpawnBalloon};
            default:
                return {TileX, nullptr};  // the stone
        }
    }();
    SetShown(item.render, true);
    if (GameplayControl* gc = GameplayControl::instance; gc && item.counter) ++(gc->*item.counter);
}

void Grid::SetUpCountdownItem(int code, const MapInfor& level) {
    // Each countdown's clock, its starting value (set by the level), its picture and number, the on-board
    // counter it raises and its per-move tick.
    struct Countdown {
        // Points at a field of this cell, so one path below can start five different clocks;
        // writing through it changes the cell itself.
        int* clock;
        int start;
        eng::SpriteRenderer* render;
        eng::TextMesh* text;
        int GameplayControl::*counter;
        void (Grid::*tick)();
    };
    const Countdown c = [&]() -> Countdown {
        switch (code) {
            case Code::TimeBlock:
                // The flags are tested from the shortest time up and the first one set wins: with
                // both the 10 and the 15 flag the clock starts at 10, and with neither at 20.
                return {&TimeBlockTime,
                        level.IsHaveBlockTime     ? 10
                        : level.IsHaveBlockTime15 ? 15
                                                  : 20,
                        TileBlockTime,
                        TxtBlockTime,
                        &GameplayControl::CountBlockTime,
                        &Grid::BlockTime_Handle};
            case Code::IceTimeBomb:
                return {&TimeBombIce,
                        level.AutoSpawnBoomIce     ? 10
                        : level.AutoSpawnBoomIce15 ? 15
                                                   : 20,
                        TileTimeBombIce,
                        TxtTimeBombIce,
                        &GameplayControl::CountSpawnBoomIce,
                        &Grid::TimeBombIce_Handle};
            case Code::EmptyBall:
                // The empty ball starts at 3 on every level, as no level flag is read for it.
                return {&TimeEmptyBall,
                        3,
                        EmptyBall,
                        TxtTimeEmptyBall,
                        &GameplayControl::CountSpawnEmptyBall,
                        &Grid::TimeEmptyBall_Handle};
            case Code::BombToxic:
                return {&TimeBombToxic,   level.AutoSpawnBombToxic10 ? 10 : 15,  BombToxic,
                        TxtTimeBombToxic, &GameplayControl::CountSpawnBombToxic, &Grid::TimeBombToxic_Handle};
            case Code::RocketToxic:
            default:  // SetUpCodeContent sends only the five countdown codes
                // Starts at 5 when the level sets the flag for it, otherwise at 7.
                return {&TimeRocketToxic,
                        level.AutoSpawnRocketToxic5 ? 5 : 7,
                        RocketToxic,
                        TxtTimeRocketToxic,
                        &GameplayControl::CountSpawnRocketToxic,
                        &Grid::TimeRocketToxic_Handle};
        }
    }();
    *c.clock = c.start;
    SetShown(c.render, true);
    // Clock, picture, number and counter are all in place before the tick is called as the last
    // step.
    WriteCount(c.text, *c.clock);
    if (GameplayControl* gc = GameplayControl::instance) ++(gc->*c.counter);
    (this->*c.tick)();
}

void Grid::SetUpAnimalSpawner() {
    static const std::vector<std::string> kNoLooks;
    const GameplayControl* gc = GameplayControl::instance;
    // Drawn before the skeleton test, so the cell has a valid look number even when there is
    // nothing to animate.
    SkinDog = world().random.Range(0, 3);
    SetShown(TileSpawnBb, true);
    eng::SkeletonAnim* a = SkeletonOf(TileSpawnBb);
    if (!a) return;
    const std::vector<std::string>& looks = gc ? gc->LstSpawnSmallDog : kNoLooks;
    // Uses the controller's name for the drawn look if the list reaches that far, otherwise a
    // built one: a draw of 2 with two names gives "animal_spawner_2".
    const std::string look = SkinDog < static_cast<int>(looks.size())
                                 ? looks[static_cast<size_t>(SkinDog)]
                                 : "animal_spawner_" + std::to_string(SkinDog);
    // When no skeleton data is found under that name, the spawner keeps the skeleton it already
    // has.
    if (auto data = ItemSkeleton(look)) a->skeleton = data;
    a->timeScale = 1;
    PlayIdleAfter(a, "idle", true, world().random.Range(0.f, 2.f));
}

void Grid::SetUpTileMarks(const Tile& tile) {
    GameplayControl* gc = GameplayControl::instance;
    const BlockColorDefine* reg = BlockColorDefine::Instance();
    // Assigned both ways, so setting the cell up again from a tile without the mark also takes an
    // earlier mark away. The effect is spawned only for a marked tile.
    DestroyItemFall = tile.DestroyItemFall >= 1;
    if (DestroyItemFall) SpawnFx(reg->DestroyItemFall);
    DestroyItemFly = tile.DestroyItemFly >= 1;
    if (DestroyItemFly) SpawnFx(reg->DestroyItemFly);
    // A count above zero enters this cell in the controller's list of watermelon spawn cells;
    // without a controller there is no list and the mark is passed over.
    if (gc && tile.BlockSpawnWaterMelon > 0) gc->ListGridsSpawnWaterMelon.push_back(this);
    if (gc && tile.BlockSpawnBalloon > 0) gc->ListGridsSpawnBalloon.push_back(this);
    // The hint is only ever switched on here; a tile without one leaves the hint object as it was.
    if (tile.IsHint) SetShown(hintGrid, true);
}

}  // namespace game
