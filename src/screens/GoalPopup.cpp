// The level-start goal popup: entries of the level's quests shown with their targets, the others hidden.
#include "screens/GoalPopup.h"

#include <array>
#include <string>
#include <utility>

#include "board/GameplayControl.h"
#include "engine/GameObject.h"
#include "engine/UI.h"
#include "screens/TextOutline.h"

namespace game {

GoalPopup* GoalPopup::instance = nullptr;

void GoalPopup::Awake() {
    instance = this;
}
void GoalPopup::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void GoalPopup::InitInfoGoal(int level, int questDog, int questBlock, int questIronBox, int questIce,
                             int questGosh, int questBoomSp1, int questBoomSp2, int questScore,
                             int questBubbleBig, int questCakeCream, int questRocket, int questWaterMelon,
                             int questChainIron, int questBrick, int questBalloon, int questBoxRed,
                             int questBoxYellow, int questBoxBlue) {
    const std::array<std::pair<eng::Text*, int>, 18> entries{{
        {TxtCountQuestDog, questDog},
        {TxtCountQuestBlock, questBlock},
        {TxtCountQuestIronBox, questIronBox},
        {TxtCountQuestIce, questIce},
        {TxtCountQuestGosh, questGosh},
        {TxtCountQuestBoomSp1, questBoomSp1},
        {TxtCountQuestBoomSp2, questBoomSp2},
        {TxtCountQuestScore, questScore},
        {TxtCountQuestBubbleBig, questBubbleBig},
        {TxtCountQuestCakeCream, questCakeCream},
        {TxtCountQuestRocket, questRocket},
        {TxtCountQuestWaterMelon, questWaterMelon},
        {TxtCountQuestChainIron, questChainIron},
        {TxtCountQuestBrick, questBrick},
        {TxtCountQuestBalloon, questBalloon},
        {TxtCountQuestBoxRed, questBoxRed},
        {TxtCountQuestBoxYellow, questBoxYellow},
        {TxtCountQuestBoxBlue, questBoxBlue},
    }};
    for (const auto& [text, target] : entries) {
        if (!text) continue;
        const bool set = target >= 1;
        if (set) SetLabelText(text, std::to_string(target));
        if (eng::GameObject* entry = text->gameObject()->parent()) entry->SetActive(set);
    }
    for (eng::Text* t : {TxtLevel, TxtLevelOutLine})
        if (t) t->text = std::to_string(level);
    if (GameplayControl::instance) GameplayControl::instance->Level = level;
}

}  // namespace game
