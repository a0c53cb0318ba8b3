// What a level puts into a cell for each content code: render object, filled flag, levels, counters.
#include "board/GameplayControl.h"
#include "board/PlayServices.h"
#include "engine/World.h"
#include "items/Grid.h"

namespace game {

// First cut: the code and the filled flag; the looks, levels and counters come with the items.
void Grid::SetUpContent(const Tile& tile, const MapInfor& level) {
    (void)level;
    TypeId = tile.TypeId;
    switch (TypeId) {
        case Code::Free:
        case Code::CakePart:
        case Code::BlockedTile:
        case Code::BrickLv1:
        case Code::BrickLv2:
        case Code::WaterMelon:
        case Code::Balloon:
            haveBlockCell = false;
            break;
        case Code::Hole:
            haveBlockCell = true;
            SetShown(RenderGrid, false);
            break;
        default:
            haveBlockCell = true;
            break;
    }
}

}  // namespace game
