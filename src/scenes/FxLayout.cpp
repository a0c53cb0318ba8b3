// Pool templates of the item effects.
#include "scenes/FxLayout.h"

namespace game {

void RegisterFxTemplates(eng::World&) {}

}  // namespace game
