// What a player meets on a level: its items, layers and boosters, and which of them are new there.
#pragma once
#include <bitset>
#include <vector>

#include "data/MapInfor.h"

namespace game {

/// The things a tip or a lesson can be about.
enum class Thing : int {
    Stone,  ///< blocked tile (code 5): its row never clears
    Kitten,
    BigBubble,
    BigBubble2,  ///< a big bubble that takes two hits
    Cake,
    Rocket,
    Brick,
    Chocolate,
    Chain,
    WaterMelon,
    IronBox,
    Ice,
    Ghost,
    EmptyBall,
    IceBomb,
    ToxicBomb,
    CrossBomb,
    AreaBomb,
    Balloon,
    ColourBox,
    BoosterTnt,
    BoosterBomb,
    BoosterHammer,
};
constexpr int kThingCount = 23;
using Things = std::bitset<kThingCount>;

inline Things Of(Thing t) {
    Things s;
    s.set(static_cast<size_t>(t));
    return s;
}

/// What level `number` puts in front of the player: its board and lesson boards, what it spawns during
/// play, and the boosters open by then (TNT from level 10, the bomb from 11, the hammer from 12, the
/// levels whose lessons bring them in).
Things ThingsOn(const MapInfor& level, int number);

/// Everything met by the time level `number` is played: that level and every earlier one of `maps`
/// (entry n is level n; entry 0, the Classic board, counts for nothing).
Things ThingsMetBy(const std::vector<MapInfor>& maps, int number);

/// The things level `number` shows for the first time: on it, on no earlier level.
Things ThingsNewOn(const std::vector<MapInfor>& maps, int number);

}  // namespace game
