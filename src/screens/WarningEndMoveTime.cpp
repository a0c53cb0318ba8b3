// The warning animation's sound event.
#include "screens/WarningEndMoveTime.h"

#include "screens/ScreenServices.h"

namespace game {

void WarningEndMoveTime::Awake() {
    RegisterHandler("EndMoveTime", [this] { EndMoveTime(); });
}

void WarningEndMoveTime::EndMoveTime() {
    ScreenServices::PlaySound("WarningMove");
}

}  // namespace game
