// The level-start goal popup.
#include "screens/GoalPopup.h"

#include "board/GameplayControl.h"

namespace game {

GoalPopup* GoalPopup::instance = nullptr;

void GoalPopup::Awake() {
    instance = this;
}
void GoalPopup::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void GoalPopup::InitInfoGoal(int level, int, int, int, int, int, int, int, int, int, int, int, int, int, int, int,
                             int, int, int) {
    if (GameplayControl::instance) GameplayControl::instance->Level = level;
}

}  // namespace game
