// Quests on the controller: the set-up at a level start.
#include "board/GameplayControl.h"

namespace game {

void GameplayControl::SetUpQuests() {
    LstIdQuest.clear();
    LstIdQuestTargetRocket = {14};
}

}  // namespace game
