// The level-start goal popup "GoalAgain" and the pictures every quest kind is shown with.
#pragma once
#include <string>

namespace eng {
class World;
class GameObject;
}  // namespace eng

namespace game {

/// Builds, under `canvas`, the hidden goal popup "GoalAgain" (GoalPopup): a dim, and a card that pops
/// open with the level number on its ribbon and one entry per quest kind (picture and target), then
/// rises away and hides itself (PopupGoalAgain on the card).
void BuildGoal(eng::World& world, eng::GameObject* canvas);

/// Points the play controller at the goal popup. Call after the board is built.
void WireGoal(eng::World& world);

}  // namespace game
