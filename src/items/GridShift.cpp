// Board shifting after a clear: the handles and the four moves of the cells' copies.
#include "board/GameplayControl.h"
#include "board/PlayServices.h"
#include "engine/World.h"
#include "items/Grid.h"

namespace game {

// The board shift after a clear, on levels that ask for it.
// Until the shift exists the board stays put, and the input lock the drop set for it is lifted again.
void Grid::AutoMoveDownHandle(int) {
    PlayServices::NotYet("AutoMoveDownHandle");
    if (GameplayControl::instance) GameplayControl::instance->IsFailed = false;
}
void Grid::AutoMoveUpHandle(int) {
    PlayServices::NotYet("AutoMoveUpHandle");
    if (GameplayControl::instance) GameplayControl::instance->IsFailed = false;
}

}  // namespace game
