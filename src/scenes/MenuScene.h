// Builds the menu scene "main_menu": start-up objects, loading panel, home panel and quit panel.
#pragma once

namespace eng {
class World;
}

namespace game {

/// The survivors (services, GameManager, LoadingControl) are made on the first build of a run only;
/// the panels are made on every build.
void BuildMenuScene(eng::World& world);

}  // namespace game
