// A level's booster lesson: which booster it teaches and, for the bomb and the TNT, the cell to use it on.
#pragma once
#include "engine/Json.h"

namespace game {

struct TutorialModuleBooster {
    /// The bomb (row and column blast).
    bool IsTutorialBoosterNinja = false;
    /// The TNT (3x3 blast).
    bool IsTutorialBoosterTnt = false;
    /// The hammer (swaps a tray piece).
    bool IsTutorialBoosterSwitch = false;
    /// Column and row of the target cell of the bomb and TNT lessons.
    int endBlockMovePosX = 0;
    int andBlockMovePosY = 0;

    bool operator==(const TutorialModuleBooster&) const = default;
};
BW_JSON_RECORD(TutorialModuleBooster, IsTutorialBoosterNinja, IsTutorialBoosterTnt, IsTutorialBoosterSwitch,
               endBlockMovePosX, andBlockMovePosY)

}  // namespace game
