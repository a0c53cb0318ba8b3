// Boosters on the controller: the hammer carried out on a tray piece.
#include "board/Block.h"
#include "board/GameplayControl.h"
#include "board/PlayServices.h"

namespace game {

void GameplayControl::BoosterHammerOnPiece(Block* piece) {
    (void)piece;
    PlayServices::NotYet("BoosterHammerOnPiece");
}

}  // namespace game
