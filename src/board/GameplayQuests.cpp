// Quests on the controller: the set-up at a level start (icons, the cotton box and rocket code lists,
// counters) and the icon's look when a quest is credited on the spot.
#include <array>
#include <initializer_list>
#include <string>
#include <vector>

#include "board/BlockColorDefine.h"
#include "board/GameplayControl.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "screens/UITopControl.h"

namespace game {
namespace {

/// What a level's quest of one kind brings to the lists: the contents a cotton box may turn into and the
/// item codes rockets aim at.
struct QuestSetUp {
    int MapInfor::*target;
    eng::GameObject* GameplayControl::*icon;
    std::vector<int> questIds;
    std::vector<int> rocketTargets;
};

/// In the order the lists are built. The score quest lets cotton boxes turn into blocks, as the block quest
/// does; cakes and colour boxes only draw rockets.
const std::array<QuestSetUp, 18>& SetUpTable() {
    using G = GameplayControl;
    using M = MapInfor;
    static const std::array<QuestSetUp, 18> table{{
        {&M::CountQuestBlock, &G::TransQuestBlock, {1}, {}},
        {&M::CountQuest, &G::TransQuestDog, {2}, {2, 7, 9}},
        {&M::CountQuestCakeCream, &G::TransQuestCakeCream, {}, {3}},
        {&M::CountQuestGosh, &G::TransQuestGosh, {4}, {4}},
        {&M::CountQuestIce, &G::TransQuestIce, {-1}, {}},
        {&M::CountQuestIronBox, &G::TransQuestIronBox, {10}, {10, 13}},
        {&M::CountQuestScore, &G::TransQuestScore, {1}, {}},
        {&M::CountQuestBoomSp1, &G::TransQuestBoomSp1, {15}, {15, 16}},
        {&M::CountQuestBoomSp2, &G::TransQuestBoomSp2, {17}, {17, 18}},
        {&M::CountQuestBubbleBig, &G::TransQuestBubbleBig, {-2}, {}},
        {&M::CountQuestRocket, &G::TransQuestRocket, {}, {}},
        {&M::CountQuestWaterMelon, &G::TransQuestWaterMelon, {}, {}},
        {&M::CountQuestChainIron, &G::TransQuestChainIron, {-3}, {}},
        {&M::CountQuestBrick, &G::TransQuestBrick, {20}, {20, 24}},
        {&M::CountQuestBalloon, &G::TransQuestBalloon, {}, {}},
        {&M::CountQuestBoxRed, &G::TransQuestBoxRed, {}, {29}},
        {&M::CountQuestBoxYellow, &G::TransQuestBoxYellow, {}, {30}},
        {&M::CountQuestBoxBlue, &G::TransQuestBoxBlue, {}, {31}},
    }};
    return table;
}

void ShowSlot(eng::GameObject* icon, bool on) {
    // The slot in the top bar is the icon's parent; the bar's row arranges whichever slots are shown.
    if (icon && icon->parent()) icon->parent()->SetActive(on);
}

}  // namespace

void GameplayControl::SetUpQuests() {
    const MapInfor& level = MapAt(Level);
    LstIdQuest.clear();
    LstIdQuestTargetRocket = {14};  // rockets always go for cotton boxes
    for (const QuestSetUp& q : SetUpTable()) {
        const bool set = level.*q.target >= 1;
        ShowSlot(this->*q.icon, set);
        if (!set) continue;
        LstIdQuest.insert(LstIdQuest.end(), q.questIds.begin(), q.questIds.end());
        LstIdQuestTargetRocket.insert(LstIdQuestTargetRocket.end(), q.rocketTargets.begin(),
                                      q.rocketTargets.end());
    }
    for (int* counter :
         {&QuestDog, &QuestBlock, &QuestIronBox, &QuestGosh, &QuestIce, &QuestScore, &QuestBoomSp1,
          &QuestBoomSp2, &QuestBubbleBig, &QuestRocket, &QuestWaterMelon, &QuestChainIron, &QuestCakeCream,
          &QuestBrick, &QuestBoxRed, &QuestBoxYellow, &QuestBoxBlue, &QuestBalloon})
        *counter = 0;
    // Every shown text starts at its full target.
    if (UITopControl::instance) UITopControl::instance->UpdateQuestController();
}

void GameplayControl::PlayQuestIconCollected(eng::GameObject* icon, bool star) {
    if (!icon) return;
    if (auto* a = icon->GetComponent<eng::Animator>(); a && a->HasState("DogCollectedAnimation"))
        a->Play("DogCollectedAnimation", 0);
    const std::string& fx = BlockColorDefine::Instance()->FxStarActionPhase;
    if (star && !fx.empty() && world().pool().HasTemplate(fx)) world().pool().Spawn(fx, icon->position(), 0);
}

}  // namespace game
