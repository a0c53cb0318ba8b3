// One step of a level's introductory tutorial: a board of its own, the tray, and the one drop it asks for.
#pragma once
#include <vector>

#include "data/Tile.h"
#include "engine/Json.h"

namespace game {

struct TutorialModule {
    /// The step's board, indexed like a level's ListTile (x * CountY + y).
    std::vector<Tile> ListTile = std::vector<Tile>(64);
    /// Shape id per tray slot; a negative id leaves the slot empty.
    std::vector<int> startBlock;
    /// Tray slot, counted from 1, where the guiding hand picks the piece up.
    int startBlockMovePos = 0;
    /// Column and row of the only cell the piece may be dropped on.
    int endBlockMovePosX = 0;
    int andBlockMovePosY = 0;

    bool operator==(const TutorialModule&) const = default;
};
BW_JSON_RECORD(TutorialModule, ListTile, startBlock, startBlockMovePos, endBlockMovePosX, andBlockMovePosY)

}  // namespace game
