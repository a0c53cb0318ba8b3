// The end-of-move hazard step: ghosts, spreading ice and chocolate, brick spawners, countdown ticks.
#include "board/GameplayControl.h"
#include "board/PlayServices.h"
#include "engine/World.h"
#include "items/Grid.h"

namespace game {

void GameplayControl::EndOfMoveHazards() {
    // A drop that clears nothing ends the streak and lets the board's hazards advance one move.
    if (!LstGhost.empty()) PlayServices::NotYet("ghost wandering");
    ComboMatchCount = 0;
    if (PlayServices::IsChallengeMode()) PlayServices::NotYet("spreading ice, chocolate and level spawns");
    if (_countMoveSpawnBrick < 1) {
        ++_countMoveSpawnBrick;
    } else {
        _countMoveSpawnBrick = 0;
        ActionSpawnBrick.Invoke();
    }
    ActionBlockTime.Invoke();
    ActionTimeBombIce.Invoke();
    ActionTimeEmptyBall.Invoke();
    ActionTimeBlockGrey.Invoke();
    ActionTimeBombToxic.Invoke();
    ActionTimeRocketToxic.Invoke();
    ActionBoxColor.Invoke();
}

}  // namespace game
