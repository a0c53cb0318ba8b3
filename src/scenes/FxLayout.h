// Pool templates of the play scene's item effects: collection flights, breaks, blasts, spawn flashes.
#pragma once

namespace eng {
class World;
}

namespace game {

/// Registers the effect templates the BlockColorDefine registry names.
void RegisterFxTemplates(eng::World& world);

}  // namespace game
