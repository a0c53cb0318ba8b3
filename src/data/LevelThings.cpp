// Reads a level's tiles, lesson boards and spawn switches into the things a player meets there.
#include "data/LevelThings.h"

#include <algorithm>

#include "data/ContentCodes.h"

namespace game {
namespace {

// Maps a tile's TypeId to at most one thing. Several codes can share one: BrickLv1, BrickLv2 and
// BrickSpawner all give Brick. A code without a case adds nothing. Bits are only ORed in, so
// neither the order of tiles nor repeats change the result.
void AddCode(Things& s, int code) {
    switch (code) {
        case Code::BlockedTile:
            s |= Of(Thing::Stone);
            break;
        case Code::BubbleLv1:
        case Code::BubbleLv2:
        case Code::AnimalSpawner:
            s |= Of(Thing::Kitten);
            break;
        case Code::CakePart:
            s |= Of(Thing::Cake);
            break;
        case Code::Ghost:
            s |= Of(Thing::Ghost);
            break;
        case Code::IronBox:
        case Code::IronBoxSpawner:
            s |= Of(Thing::IronBox);
            break;
        case Code::IceTimeBomb:
            s |= Of(Thing::IceBomb);
            break;
        case Code::ThreeRocket:
        case Code::Rocket:
            s |= Of(Thing::Rocket);
            break;
        case Code::CrossBomb:
        case Code::RenewingCrossBomb:
            s |= Of(Thing::CrossBomb);
            break;
        case Code::AreaBomb:
        case Code::RenewingAreaBomb:
            s |= Of(Thing::AreaBomb);
            break;
        case Code::BrickLv1:
        case Code::BrickLv2:
        case Code::BrickSpawner:
            s |= Of(Thing::Brick);
            break;
        case Code::WaterMelon:
            s |= Of(Thing::WaterMelon);
            break;
        case Code::EmptyBall:
            s |= Of(Thing::EmptyBall);
            break;
        case Code::BombToxic:
        case Code::RocketToxic:
            s |= Of(Thing::ToxicBomb);
            break;
        case Code::Balloon:
            s |= Of(Thing::Balloon);
            break;
        case Code::RedBox:
        case Code::YellowBox:
        case Code::BlueBox:
            s |= Of(Thing::ColourBox);
            break;
        default:
            break;
    }
}

// One tile can add several things, since its layers are tested apart from its code: a Rocket tile
// with LevelIceNormal 1 and LevelChainIron 1 adds Rocket, Ice and Chain.
void AddTile(Things& s, const Tile& t) {
    AddCode(s, t.TypeId);
    if (t.LevelBoxIron > 0 && t.TypeId == Code::IronBox) s |= Of(Thing::IronBox);
    if (t.LevelIceNormal > 0 || t.LevelIceSpread > 0) s |= Of(Thing::Ice);
    if (t.LevelChocolate > 0) s |= Of(Thing::Chocolate);
    if (t.LevelChainIron > 0) s |= Of(Thing::Chain);
    if (t.LevelBubbleBig > 0) s |= Of(Thing::BigBubble);
    // A big bubble of level 2 sets both bubble bits, one of level 1 only BigBubble.
    if (t.LevelBubbleBig > 1) s |= Of(Thing::BigBubble2);
    if (t.BlockSpawnWaterMelon > 0) s |= Of(Thing::WaterMelon);
    if (t.BlockSpawnBalloon > 0) s |= Of(Thing::Balloon);
}

}  // namespace

// `number` decides the boosters alone; the rest comes from `L`. A default-built MapInfor therefore
// yields just the boosters open at that number.
Things ThingsOn(const MapInfor& L, int number) {
    Things s;
    for (const Tile& t : L.ListTile) AddTile(s, t);
    for (const TutorialModule& step : L.LstTutorial)
        for (const Tile& t : step.ListTile) AddTile(s, t);
    // Only ever sets bits, so a switch that is off leaves in place what the tiles already added.
    auto add = [&s](bool on, Thing t) {
        if (on) s |= Of(t);
    };
    add(L.IsIceSpread || L.AutoSpawnIceNormalLv1 || L.AutoSpawnIceNormalLv2, Thing::Ice);
    add(L.IsSpawnChocolate, Thing::Chocolate);
    add(L.AutoSpawnBubble || L.AutoSpawnBubbleInBlockLv1 || L.AutoSpawnBubbleInBlockLv2, Thing::Kitten);
    add(L.AutoSpawnBoomSp1, Thing::CrossBomb);
    add(L.AutoSpawnBoomSp2, Thing::AreaBomb);
    add(L.AutoSpawnBoxIron1 || L.AutoSpawnBoxIron2 || L.AutoSpawnBoxIron3 || L.AutoSpawnBoxIron4 ||
            L.AutoSpawnBoxIron5,
        Thing::IronBox);
    add(L.AutoSpawnGosh, Thing::Ghost);
    // The level 2 switch sets both bubble bits, as a tile with LevelBubbleBig 2 does in AddTile.
    add(L.AutoSpawnBubbleBig || L.AutoSpawnBubbleBigLevel2, Thing::BigBubble);
    add(L.AutoSpawnBubbleBigLevel2, Thing::BigBubble2);
    add(L.AutoSpawnRocket || L.AutoSpawnThreeRocket, Thing::Rocket);
    add(L.AutoSpawnWaterMelon, Thing::WaterMelon);
    add(L.AutoSpawnChainIron, Thing::Chain);
    add(L.AutoSpawnBalloon, Thing::Balloon);
    add(L.AutoSpawnBoxColor, Thing::ColourBox);
    add(L.AutoSpawnBoomIce || L.AutoSpawnBoomIce15 || L.AutoSpawnBoomIce20, Thing::IceBomb);
    add(L.AutoSpawnEmptyBall, Thing::EmptyBall);
    add(L.AutoSpawnBrickLv1 || L.AutoSpawnBrickLv2, Thing::Brick);
    add(L.AutoSpawnBombToxic10 || L.AutoSpawnBombToxic15 || L.AutoSpawnRocketToxic5 ||
            L.AutoSpawnRocketToxic7,
        Thing::ToxicBomb);
    // A quest for any box colour is enough, even if no tile or spawn switch brings a box.
    add(L.CountQuestBoxRed > 0 || L.CountQuestBoxYellow > 0 || L.CountQuestBoxBlue > 0, Thing::ColourBox);
    // Tested with >= so that a booster stays in the set on later levels: level 11 has the TNT and
    // the bomb, level 12 has all three.
    add(number >= 10, Thing::BoosterTnt);
    add(number >= 11, Thing::BoosterBomb);
    add(number >= 12, Thing::BoosterHammer);
    return s;
}

Things ThingsMetBy(const std::vector<MapInfor>& maps, int number) {
    Things s;
    // The size is cast to int before 1 is taken off, so an empty `maps` gives -1 and the loop is
    // skipped. With 6 entries and number 12, last is 5: levels 1 to 5 are read, then the empty
    // level adds the three boosters.
    const int last = std::min(number, static_cast<int>(maps.size()) - 1);
    for (int n = 1; n <= last; ++n) s |= ThingsOn(maps[static_cast<size_t>(n)], n);
    // The boosters open by level number, also past the last level file.
    if (number > last && number >= 1) s |= ThingsOn(MapInfor{}, number);
    return s;
}

// Takes what earlier levels showed out of what this level shows. On level 1 nothing has been met,
// so everything on it is new. Numbers below 1 or past the last entry give an empty set.
Things ThingsNewOn(const std::vector<MapInfor>& maps, int number) {
    if (number < 1 || number >= static_cast<int>(maps.size())) return {};
    return ThingsOn(maps[static_cast<size_t>(number)], number) & ~ThingsMetBy(maps, number - 1);
}

}  // namespace game
