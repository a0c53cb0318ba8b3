// The booster bar and the watch-video popup.
#include "scenes/BoosterLayout.h"

namespace game {

void BuildBoosterBar(eng::World&, eng::GameObject*) {}
void WireBoosterBar(eng::World&) {}

}  // namespace game
