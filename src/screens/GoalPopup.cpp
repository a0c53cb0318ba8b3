// The level-start goal popup: entries of the level's quests shown with their targets, the others hidden.
#include "screens/GoalPopup.h"

#include <array>
#include <string>
#include <utility>

#include "data/Words.h"
#include "engine/Device.h"
#include "engine/GameObject.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "play/InPlay.h"
#include "screens/TextOutline.h"

namespace game {

// Fills the level-start popup and publishes the popup that woke last through a static pointer.
// InitInfoGoal puts the targets into an array indexed by QuestKind, then walks the kinds, using
// QuestText to find each count text and GoalLine to word the request. An entry is reached as the
// parent of its count text, so the scene hierarchy matters as much as the wired fields.
GoalPopup* GoalPopup::instance = nullptr;

void GoalPopup::Awake() {
    instance = this;
}
// Clears the pointer only if it is still this popup, so a newer one that woke before this was
// destroyed stays reachable.
void GoalPopup::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void GoalPopup::InitInfoGoal(int level, int questDog, int questBlock, int questIronBox, int questIce,
                             int questGosh, int questBoomSp1, int questBoomSp2, int questScore,
                             int questBubbleBig, int questCakeCream, int questRocket, int questWaterMelon,
                             int questChainIron, int questBrick, int questBalloon, int questBoxRed,
                             int questBoxYellow, int questBoxBlue) {
    eng::IDevice* device = world().device();
    const Lang lang = DeviceLang(device ? device->Language() : std::string());
    // The arguments come in QuestKind order.
    const std::array<int, kQuestKindCount> targets{
        questDog,       questBlock, questIronBox,   questIce,       questGosh,      questBoomSp1,
        questBoomSp2,   questScore, questBubbleBig, questCakeCream, questRocket,    questWaterMelon,
        questChainIron, questBrick, questBalloon,   questBoxRed,    questBoxYellow, questBoxBlue};
    for (const QuestKindInfo& q : QuestKinds()) {
        // QuestText gives a pointer to a member, which is bound to this popup here.
        eng::Text* text = this->*QuestText(q.kind);
        const int target = targets[static_cast<std::size_t>(q.kind)];
        if (!text) continue;
        const bool set = target >= 1;
        // A hidden entry keeps its previous number; it is rewritten when a later level sets that
        // quest.
        if (set) SetLabelText(text, std::to_string(target));
        eng::GameObject* entry = text->gameObject()->parent();
        if (!entry) continue;
        entry->SetActive(set);
        if (!set) continue;
        // The line is looked up by name under the entry, so renaming the scene object silently
        // leaves its text unchanged.
        if (eng::GameObject* g = entry->Find(std::string("TxtGoalLine") + q.name))
            if (auto* line = g->GetComponent<eng::Text>()) line->text = GoalLine(lang, q.kind, target);
    }
    for (eng::Text* t : {TxtLevel, TxtLevelOutLine})
        if (t) t->text = std::to_string(level);
    // Reached whichever texts are wired, because a null one skips only its own entry.
    InPlay::SetLevel(level);
}

// The word key is "Goal" plus the kind's name, so a kind named "Block" looks up "GoalBlock" with
// the target as its count.
std::string GoalPopup::GoalLine(Lang lang, QuestKind kind, int target) {
    return CountWord(lang, std::string("Goal") + QuestOf(kind).name, target);
}

// Static because it returns which field to use, not a text. The kind's value is the table index,
// so a new kind needs its entry at the same position.
eng::Text* GoalPopup::*GoalPopup::QuestText(QuestKind kind) {
    using P = GoalPopup;
    // In QuestKind order.
    static constexpr std::array<eng::Text * P::*, kQuestKindCount> texts{
        &P::TxtCountQuestDog,       &P::TxtCountQuestBlock,     &P::TxtCountQuestIronBox,
        &P::TxtCountQuestIce,       &P::TxtCountQuestGosh,      &P::TxtCountQuestBoomSp1,
        &P::TxtCountQuestBoomSp2,   &P::TxtCountQuestScore,     &P::TxtCountQuestBubbleBig,
        &P::TxtCountQuestCakeCream, &P::TxtCountQuestRocket,    &P::TxtCountQuestWaterMelon,
        &P::TxtCountQuestChainIron, &P::TxtCountQuestBrick,     &P::TxtCountQuestBalloon,
        &P::TxtCountQuestBoxRed,    &P::TxtCountQuestBoxYellow, &P::TxtCountQuestBoxBlue};
    return texts[static_cast<std::size_t>(kind)];
}

}  // namespace game
