// The daily screen, the statistics screen, the result card and the home screen's daily button.
#pragma once
#include "data/Lang.h"

namespace eng {
class World;
class GameObject;
}  // namespace eng

namespace game {

/// The menu scene's part: the daily screen, the statistics and the card (over everything built before)
/// and the daily button with the statistics button in the home column.
void BuildDailyMenu(eng::World& w, eng::GameObject* canvas, eng::GameObject* homePanel, Lang lang);
/// The play scene's part: the statistics and the card, reached from the game-over popup.
void BuildDailyPlay(eng::World& w, eng::GameObject* canvas, Lang lang);

}  // namespace game
