// Items that arrive by themselves: the spawn cycle, its operations, layers laid on cells, floating bubbles.
#include "board/GameplayControl.h"
#include "board/PlayServices.h"
#include "engine/World.h"
#include "items/Grid.h"

namespace game {

// Clears the automatic spawn flags and passes on requests to spawn items or lay layers on cells.
// The layer setters share one gate: a level of 1 or more goes to PlayServices::NotYet with the
// operation's name, while 0 or a negative level returns at once. The flags are members of the
// controller, so ResetBoolSpawnItem changes what other code of the class sees.
void GameplayControl::SpawnItem() {
    PlayServices::NotYet("SpawnItem");
}

// Called on every line clear; the rocket targets only exist on Challenge boards.
void GameplayControl::LoadListGridTargetRocket() {}

void GameplayControl::SpawnBubbleOutBoder() {
    PlayServices::NotYet("SpawnBubbleOutBoder");
}

// Walks a list of member pointers and sets each flag to false, so no listed flag carries over from
// an earlier use. A new spawn flag has to be added to this list too, otherwise it keeps its old
// value through a reset.
void GameplayControl::ResetBoolSpawnItem() {
    for (bool* f : {&_autoSpawnBoomSp1,          &_autoSpawnBoomSp2,          &_autoSpawnBoxCotton,
                    &_autoSpawnBubbleInBlockLv1, &_autoSpawnBubbleInBlockLv2, &_autoSpawnBoomIce,
                    &_autoSpawnBoomIce15,        &_autoSpawnBoomIce20,        &_autoSpawnGosh,
                    &_autoSpawnBoxIron1,         &_autoSpawnBoxIron2,         &_autoSpawnBoxIron3,
                    &_autoSpawnBoxIron4,         &_autoSpawnBoxIron5,         &_autoSpawnBoxRandom,
                    &_autoSpawnIceNormalLv1,     &_autoSpawnIceNormalLv2,     &_autoSpawnBubbleBig,
                    &_autoSpawnBubbleBigLv2,     &_autoSpawnRocket,           &_autoSpawnThreeRocket,
                    &_autoSpawnWaterMelon,       &_autoSpawnBrickLv1,         &_autoSpawnBrickLv2,
                    &_autoSpawnBombToxic10,      &_autoSpawnBombToxic15,      &_autoSpawnRocketToxic5,
                    &_autoSpawnRocketToxic7,     &_autoSpawnChainIron,        &_autoSpawnBalloon,
                    &_autoSpawnBoxColor})
        *f = false;
}


// Layers a level, a tutorial or a spawn lays on a cell.
void GameplayControl::Set_IceNormal(Grid* grid, int levelIceNormal) {
    (void)grid;
    // Level 0 means no layer, so a caller can pass a cell's stored level without testing it first:
    // 0 does nothing, 1 and 2 both go through.
    if (levelIceNormal >= 1) PlayServices::NotYet("Set_IceNormal");
}
void GameplayControl::Set_Chocolate(Grid* grid, int levelChocolate) {
    (void)grid;
    if (levelChocolate >= 1) PlayServices::NotYet("Set_Chocolate");
}
void GameplayControl::Set_BubbleBig(Grid* grid, int levelBubbleBig) {
    (void)grid;
    if (levelBubbleBig >= 1) PlayServices::NotYet("Set_BubbleBig");
}
void GameplayControl::Set_IceSpread(Grid* grid, int levelIceSpread) {
    (void)grid;
    if (levelIceSpread >= 1) PlayServices::NotYet("Set_IceSpread");
}
void GameplayControl::Set_ChainIron(Grid* grid, int levelChainIron) {
    (void)grid;
    if (levelChainIron >= 1) PlayServices::NotYet("Set_ChainIron");
}

// The start spawns of a level.
void GameplayControl::SpawnRandom_IceSpread() {}
void GameplayControl::SpawnRandom_Chocolate() {}
void GameplayControl::SpawnRandom_BlockTime10() {}
void GameplayControl::SpawnRandom_BlockTime15() {}
void GameplayControl::SpawnRandom_BlockTime20() {}

}  // namespace game
