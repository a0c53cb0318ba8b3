// A cell's per-move countdowns and spawners, and what they do when they run out.
#include "board/GameplayControl.h"
#include "board/PlayServices.h"
#include "engine/World.h"
#include "items/Grid.h"

namespace game {

// Per-move ticks. A cell whose item picture is hidden has nothing to tick, which is every cell of a
// Classic board; the countdowns and spawners themselves come with the hazard mechanics.
void Grid::BlockTime_Handle() {
    if (IsShown(TileBlockTime)) PlayServices::NotYet("BlockTime_Handle");
}
void Grid::TimeBombIce_Handle() {
    if (IsShown(TileTimeBombIce)) PlayServices::NotYet("TimeBombIce_Handle");
}
void Grid::TimeEmptyBall_Handle() {
    if (IsShown(EmptyBall)) PlayServices::NotYet("TimeEmptyBall_Handle");
}
void Grid::TimeBlockGrey_Handle() {
    if (IsShown(BlockGrey)) PlayServices::NotYet("TimeBlockGrey_Handle");
}
void Grid::TimeBombToxic_Handle() {
    if (IsShown(BombToxic)) PlayServices::NotYet("TimeBombToxic_Handle");
}
void Grid::TimeRocketToxic_Handle() {
    if (IsShown(RocketToxic)) PlayServices::NotYet("TimeRocketToxic_Handle");
}
void Grid::SpawnBrick_Handle() {
    if (IsShown(SpawnBrick)) PlayServices::NotYet("SpawnBrick_Handle");
}
void Grid::BoxColor_Handle() {
    if (IsShown(BoxColor)) PlayServices::NotYet("BoxColor_Handle");
}

}  // namespace game
