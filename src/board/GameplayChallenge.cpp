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

}  // namespace game
