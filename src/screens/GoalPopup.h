// The level-start goal popup: the level number and one entry per quest the level sets, with its target.
#pragma once
#include <string>

#include "data/Lang.h"
#include "engine/Component.h"
#include "play/QuestKinds.h"

namespace eng {
class Text;
}

namespace game {

class GoalPopup : public eng::Component {
  public:
    static GoalPopup* instance;

    /// The level number on the popup's title, and its dark outline copy.
    eng::Text* TxtLevel = nullptr;
    eng::Text* TxtLevelOutLine = nullptr;
    /// The target of each quest kind; a text's parent is the kind's entry (picture and number), shown
    /// only for the quests the level sets.
    eng::Text* TxtCountQuestDog = nullptr;
    eng::Text* TxtCountQuestBlock = nullptr;
    eng::Text* TxtCountQuestIronBox = nullptr;
    eng::Text* TxtCountQuestIce = nullptr;
    eng::Text* TxtCountQuestGosh = nullptr;
    eng::Text* TxtCountQuestBoomSp1 = nullptr;
    eng::Text* TxtCountQuestBoomSp2 = nullptr;
    eng::Text* TxtCountQuestScore = nullptr;
    eng::Text* TxtCountQuestBubbleBig = nullptr;
    eng::Text* TxtCountQuestCakeCream = nullptr;
    eng::Text* TxtCountQuestRocket = nullptr;
    eng::Text* TxtCountQuestWaterMelon = nullptr;
    eng::Text* TxtCountQuestChainIron = nullptr;
    eng::Text* TxtCountQuestBrick = nullptr;
    eng::Text* TxtCountQuestBalloon = nullptr;
    eng::Text* TxtCountQuestBoxRed = nullptr;
    eng::Text* TxtCountQuestBoxYellow = nullptr;
    eng::Text* TxtCountQuestBoxBlue = nullptr;

    void Awake() override;
    void OnDestroy() override;

    /// Fills the popup with the level number and the level's eighteen targets (CountQuest first), then
    /// makes that level the controller's current one.
    void InitInfoGoal(int level, int questDog, int questBlock, int questIronBox, int questIce, int questGosh,
                      int questBoomSp1, int questBoomSp2, int questScore, int questBubbleBig,
                      int questCakeCream, int questRocket, int questWaterMelon, int questChainIron,
                      int questBrick, int questBalloon, int questBoxRed, int questBoxYellow,
                      int questBoxBlue);

    /// The line under a quest's entry that says what it asks ("Clear 24 blocks"), in `lang`.
    static std::string GoalLine(Lang lang, QuestKind kind, int target);

    /// The popup's count text of a quest kind (TxtCountQuest<name>).
    static eng::Text* GoalPopup::*QuestText(QuestKind kind);

    static void ResetStatics() { instance = nullptr; }
};

}  // namespace game
