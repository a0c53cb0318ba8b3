// Builds the service objects that outlive scene loads: the facade with its parts, the audio manager, the ads
// canvas.
#pragma once

namespace eng {
class World;
}

namespace game {

/// Called by the menu scene's builder each time it builds. The first call makes the objects; on later
/// calls the new facade and audio manager see the live ones and remove themselves, and the ads canvas
/// is reused.
void BuildServices(eng::World& world);

}  // namespace game
