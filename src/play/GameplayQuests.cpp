// Quests on the controller: the set-up at a level start (icons, the cotton box and rocket code lists,
// counters, kept at their targets) and the icon's look when a quest is credited on the spot.
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "play/BlockColorDefine.h"
#include "play/GameplayControl.h"
#include "play/PlayServices.h"
#include "play/QuestKinds.h"

namespace game {
namespace {

void ShowSlot(eng::GameObject* icon, bool on) {
    // The slot in the top bar is the icon's parent; the bar's row arranges whichever slots are shown.
    if (icon && icon->parent()) icon->parent()->SetActive(on);
}

}  // namespace

void GameplayControl::SetUpQuests() {
    const MapInfor& level = MapAt(Level);
    LstIdQuest.clear();
    LstIdQuestTargetRocket = {14};  // rockets always go for cotton boxes
    for (const QuestKindInfo* q : QuestKindsBy(&QuestKindInfo::setUpOrder)) {
        const bool set = level.*q->target >= 1;
        ShowSlot(this->*q->icon, set);
        if (!set) continue;
        LstIdQuest.insert(LstIdQuest.end(), q->cottonContents.begin(), q->cottonContents.end());
        LstIdQuestTargetRocket.insert(LstIdQuestTargetRocket.end(), q->rocketTargets.begin(),
                                      q->rocketTargets.end());
    }
    for (const QuestKindInfo& q : QuestKinds()) this->*q.counter = 0;
    // Every shown text starts at its full target.
    PlayServices::RefreshQuestTexts();
}

void GameplayControl::CapQuestCounters() {
    rules::BoardState s = BoardStateNow();
    rules::CapQuests(s, QuestTargets(MapAt(Level)));
    for (const QuestKindInfo& q : QuestKinds()) this->*q.counter = s.quests[static_cast<std::size_t>(q.kind)];
}

void GameplayControl::PlayQuestIconCollected(eng::GameObject* icon, bool star) {
    if (!icon) return;
    if (auto* a = icon->GetComponent<eng::Animator>(); a && a->HasState("DogCollectedAnimation"))
        a->Play("DogCollectedAnimation", 0);
    const std::string& fx = BlockColorDefine::Instance()->FxStarActionPhase;
    if (star && !fx.empty() && world().pool().HasTemplate(fx)) world().pool().Spawn(fx, icon->position(), 0);
}

}  // namespace game
