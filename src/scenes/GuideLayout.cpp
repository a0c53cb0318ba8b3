// The tutorial overlay and the tips panel.
#include "scenes/GuideLayout.h"

namespace game {

void BuildGuide(eng::World&, eng::GameObject*) {}
void WireGuide(eng::World&) {}

}  // namespace game
