// One cell of a level board as the level file gives it: content code, layer levels, exits and marks.
#pragma once
#include "engine/Json.h"

namespace game {

/// A cell's starting state. Fields are read and written under these names, in this order; a field a
/// file leaves out keeps the value below. Layer levels of 0 or less mean no layer.
struct Tile {
    /// Content code of the cell (0 free, 1 block, ... 49 hole).
    int TypeId = 0;
    int LevelIceNormal = 0;
    int LevelChocolate = 0;
    /// Level of an iron box (code 10), 1 to 5.
    int LevelBoxIron = 0;
    int LevelBubbleBig = 0;
    int LevelChainIron = 0;
    int LevelIceSpread = 0;
    /// -1: not part of a cake. Otherwise the board index (x * CountY + y) of the cake's main cell, the
    /// top-left one of its 2x2 cells; the main cell has TypeId 3, the other three keep TypeId 0.
    int IdCake = -1;
    /// 1 or more: falling fruit is collected on this cell.
    int DestroyItemFall = 0;
    /// 1 or more: rising balloons are collected on this cell.
    int DestroyItemFly = 0;
    /// Above 0: watermelons may appear here during play.
    int BlockSpawnWaterMelon = 0;
    /// Above 0: balloons may appear here during play.
    int BlockSpawnBalloon = 0;
    /// The cell's hint mark is shown when the level starts.
    bool IsHint = false;

    bool operator==(const Tile&) const = default;
};
BW_JSON_RECORD(Tile, TypeId, LevelIceNormal, LevelChocolate, LevelBoxIron, LevelBubbleBig, LevelChainIron,
               LevelIceSpread, IdCake, DestroyItemFall, DestroyItemFly, BlockSpawnWaterMelon,
               BlockSpawnBalloon, IsHint)

}  // namespace game
