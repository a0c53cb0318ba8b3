// What the end-of-game popups share: the goal rows of the win and lose popups by quest kind, and the
// round buttons' actions of all three (home, share, leaderboards, statistics).
#pragma once
#include <array>
#include <string>
#include <vector>

#include "play/QuestKinds.h"

namespace eng {
class GameObject;
class Text;
class World;
}  // namespace eng

namespace game::EndPopup {

/// A popup's goal rows Quest<Kind>, in QuestKind order (the order InitInfoGoal takes the targets).
template <class Popup>
constexpr std::array<eng::GameObject * Popup::*, kQuestKindCount> kGoalRows{
    &Popup::QuestDog,       &Popup::QuestBlock,     &Popup::QuestIronBox, &Popup::QuestIce,
    &Popup::QuestGosh,      &Popup::QuestBoomSp1,   &Popup::QuestBoomSp2, &Popup::QuestScore,
    &Popup::QuestBubbleBig, &Popup::QuestCakeCream, &Popup::QuestRocket,  &Popup::QuestWaterMelon,
    &Popup::QuestChainIron, &Popup::QuestBrick,     &Popup::QuestBalloon, &Popup::QuestBoxRed,
    &Popup::QuestBoxYellow, &Popup::QuestBoxBlue};

template <class Popup>
std::vector<eng::GameObject*> GoalRows(const Popup& popup) {
    std::vector<eng::GameObject*> rows;
    for (eng::GameObject* Popup::*row : kGoalRows<Popup>) rows.push_back(popup.*row);
    return rows;
}

/// Shows each row whose target is at least 1 and hides the others; the score row's number is its
/// target. Missing targets count as no quest.
void ShowGoalRows(const std::vector<eng::GameObject*>& rows, const std::vector<int>& targets,
                  const eng::GameObject* scoreRow, eng::Text* scoreText);

/// The eighteen targets of a long InitInfoGoal, as the list the popups take.
std::vector<int> Targets(int questDog, int questBlock, int questIronBox, int questIce, int questGosh,
                         int questBoomSp1, int questBoomSp2, int questScore, int questBubbleBig,
                         int questCakeCream, int questRocket, int questWaterMelon, int questChainIron,
                         int questBrick, int questBalloon, int questBoxRed, int questBoxYellow,
                         int questBoxBlue);

/// The round buttons: the quit-to-menu question; the share sheet with a text and title, addressed to
/// the game's own application; the leaderboards; the statistics screen, over the popups. Each plays
/// "Tap"; share and leaderboards also tell the ads that the game is leaving for the system's screen.
void Home(eng::World& world);
void Share(eng::World& world, const std::string& text, const std::string& title);
void Leaderboards();
void Stats(eng::World& world);

}  // namespace game::EndPopup
