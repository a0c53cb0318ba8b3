// One step of a tutorial played on the level's own board: the tray and the one drop it asks for.
#pragma once
#include <vector>

#include "engine/Json.h"

namespace game {

struct TutorialModulePlay {
    /// Shape id per tray slot; a negative id leaves the slot empty.
    std::vector<int> startBlock;
    /// Tray slot, counted from 1, where the guiding hand picks the piece up.
    int startBlockMovePos = 0;
    /// Column and row of the only cell the piece may be dropped on.
    int endBlockMovePosX = 0;
    int andBlockMovePosY = 0;

    bool operator==(const TutorialModulePlay&) const = default;
};
BW_JSON_RECORD(TutorialModulePlay, startBlock, startBlockMovePos, endBlockMovePosX, andBlockMovePosY)

}  // namespace game
