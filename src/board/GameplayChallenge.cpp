// Challenge mode on the controller: what exists of it, and the entries its mechanics will fill in.
#include "board/GameplayControl.h"
#include "board/PlayServices.h"
#include "engine/World.h"
#include "items/Grid.h"

namespace game {

void GameplayControl::InitNewGameModeChallenger() {
    PlayServices::NotYet("InitNewGameModeChallenger");
}

eng::Routine GameplayControl::InfoTopBarChallenger() {
    PlayServices::NotYet("InfoTopBarChallenger");
    co_return;
}

void GameplayControl::CountTimeGame() {
    PlayServices::NotYet("CountTimeGame");
}

eng::Routine GameplayControl::SoundWarning() {
    double t = 0;
    while (t <= 2.0) {
        co_await eng::WaitForSeconds{0.3};
        t += 0.3;
        PlayServices::PlaySound("WarningMove");
    }
}

void GameplayControl::CountMovePlay() {
    PlayServices::NotYet("CountMovePlay");
}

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

void GameplayControl::SpawnItem() {
    PlayServices::NotYet("SpawnItem");
}

// Called on every line clear; the rocket targets only exist on Challenge boards.
void GameplayControl::LoadListGridTargetRocket() {}

void GameplayControl::SpawnBubbleOutBoder() {
    PlayServices::NotYet("SpawnBubbleOutBoder");
}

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

}  // namespace game
