// The quest table and the few questions every user of it asks.
#include "play/QuestKinds.h"

#include <algorithm>

#include "play/BlockColorDefine.h"
#include "play/GameplayControl.h"
#include "data/MapInfor.h"
#include "engine/GameObject.h"

namespace game {

// Ties each quest kind to its counter and icon on the play controller, its target in the level and
// its effect, through pointers to members, so one loop or lookup can serve every kind without a
// switch. The table is the only data here, and the functions below read it with a controller or
// level supplied by the caller. Rows must stand in QuestKind order, because QuestOf uses the enum
// value as the row index; a row out of place would hand one kind another's counter and target.
const std::array<QuestKindInfo, kQuestKindCount>& QuestKinds() {
    using G = GameplayControl;
    using M = MapInfor;
    using R = BlockColorDefine;
    using K = QuestKind;
    // The score quest lets cotton boxes turn into blocks, as the block quest does; cakes and colour boxes
    // only draw rockets.
    static const std::array<QuestKindInfo, kQuestKindCount> table{{
        {K::Dog, "Dog", "Dog", "CountQuest", &G::QuestDog, &M::CountQuest, &G::TransQuestDog, "kitten_bubble_0",
         &R::FxBubble, 0, 1, {2}, {2, 7, 9}},
        {K::Block, "Block", "Block", "CountQuestBlock", &G::QuestBlock, &M::CountQuestBlock, &G::TransQuestBlock,
         "quest_any_block", nullptr, 1, 0, {1}, {}},  // any placed block counts, whatever its colour
        {K::IronBox, "IronBox", "IronBox", "CountQuestIronBox", &G::QuestIronBox, &M::CountQuestIronBox,
         &G::TransQuestIronBox, "box_iron_1", &R::FxBoxIron, 2, 5, {10}, {10, 13}},
        {K::Ice, "Ice", "IceNormal", "CountQuestIce", &G::QuestIce, &M::CountQuestIce, &G::TransQuestIce, "ice_3",
         &R::FxIceNormal, 4, 4, {-1}, {}},
        {K::Gosh, "Gosh", "Gosh", "CountQuestGosh", &G::QuestGosh, &M::CountQuestGosh, &G::TransQuestGosh,
         "ghost", &R::FxGhost, 3, 3, {4}, {4}},
        {K::BoomSp1, "BoomSp1", "BoomSp1", "CountQuestBoomSp1", &G::QuestBoomSp1, &M::CountQuestBoomSp1,
         &G::TransQuestBoomSp1, "cross_bomb", nullptr, 6, 7, {15}, {15, 16}},
        {K::BoomSp2, "BoomSp2", "BoomSp2", "CountQuestBoomSp2", &G::QuestBoomSp2, &M::CountQuestBoomSp2,
         &G::TransQuestBoomSp2, "area_bomb", nullptr, 7, 8, {17}, {17, 18}},
        {K::Score, "Score", "Score", "CountQuestScore", &G::QuestScore, &M::CountQuestScore, &G::TransQuestScore,
         "icon_star", nullptr, 5, 6, {1}, {}},
        {K::BubbleBig, "BubbleBig", "BubbleBig", "CountQuestBubbleBig", &G::QuestBubbleBig,
         &M::CountQuestBubbleBig, &G::TransQuestBubbleBig, "big_bubble_1", &R::FxBubbleBig, 8, 9, {-2}, {}},
        {K::CakeCream, "CakeCream", "CakeCream", "CountQuestCakeCream", &G::QuestCakeCream,
         &M::CountQuestCakeCream, &G::TransQuestCakeCream, "cake_4", &R::FxCakeCream, 9, 2, {}, {3}},
        {K::Rocket, "Rocket", "Rocket", "CountQuestRocket", &G::QuestRocket, &M::CountQuestRocket,
         &G::TransQuestRocket, "rocket", nullptr, 10, 10, {}, {}},
        {K::WaterMelon, "WaterMelon", "WaterMelon", "CountQuestWaterMelon", &G::QuestWaterMelon,
         &M::CountQuestWaterMelon, &G::TransQuestWaterMelon, "watermelon", &R::FxFruitWaterMelon, 11, 11, {}, {}},
        {K::ChainIron, "ChainIron", "ChainIron", "CountQuestChainIron", &G::QuestChainIron,
         &M::CountQuestChainIron, &G::TransQuestChainIron, "chain", &R::FxChainIron, 12, 12, {-3}, {}},
        {K::Brick, "Brick", "Brick", "CountQuestBrick", &G::QuestBrick, &M::CountQuestBrick, &G::TransQuestBrick,
         "brick_1", &R::FxBrick, 13, 13, {20}, {20, 24}},
        {K::Balloon, "Balloon", "Balloon", "CountQuestBalloon", &G::QuestBalloon, &M::CountQuestBalloon,
         &G::TransQuestBalloon, "balloon", &R::FxBalloon, 14, 14, {}, {}},
        {K::BoxRed, "BoxRed", "BoxRed", "CountQuestBoxRed", &G::QuestBoxRed, &M::CountQuestBoxRed,
         &G::TransQuestBoxRed, "red_box", &R::FxBoxRed, 15, 15, {}, {29}},
        {K::BoxYellow, "BoxYellow", "BoxYellow", "CountQuestBoxYellow", &G::QuestBoxYellow,
         &M::CountQuestBoxYellow, &G::TransQuestBoxYellow, "yellow_box", &R::FxBoxYellow, 16, 16, {}, {30}},
        {K::BoxBlue, "BoxBlue", "BoxBlue", "CountQuestBoxBlue", &G::QuestBoxBlue, &M::CountQuestBoxBlue,
         &G::TransQuestBoxBlue, "blue_box", &R::FxBoxBlue, 17, 17, {}, {31}},
    }};
    // The static table is built on the first call and then shared, so references and pointers to
    // its rows stay valid after the return.
    return table;
}

// The index is unchecked, so kind must be one of the enumerators.
const QuestKindInfo& QuestOf(QuestKind kind) { return QuestKinds()[static_cast<std::size_t>(kind)]; }

// The caller picks the sort key as a pointer to member: barOrder yields Dog, Block, IronBox, Gosh
// first, while setUpOrder yields Block, Dog, CakeCream, Gosh.
std::vector<const QuestKindInfo*> QuestKindsBy(int QuestKindInfo::*order) {
    std::vector<const QuestKindInfo*> out;
    // Binding by reference matters: the stored address is that of the table's row, where a loop
    // copy would leave a dangling pointer.
    for (const QuestKindInfo& q : QuestKinds()) out.push_back(&q);
    // Stable, so kinds given an equal place would keep their QuestKind order.
    std::stable_sort(out.begin(), out.end(),
                     [order](const QuestKindInfo* a, const QuestKindInfo* b) { return a->*order < b->*order; });
    return out;
}

std::array<int, kQuestKindCount> QuestTargets(const MapInfor& level) {
    std::array<int, kQuestKindCount> out{};
    // The slot comes from the row's own kind, so callers can index the result by QuestKind.
    for (const QuestKindInfo& q : QuestKinds()) out[static_cast<std::size_t>(q.kind)] = level.*q.target;
    return out;
}

bool QuestTakesCredit(const GameplayControl& gc, QuestKind kind) {
    const QuestKindInfo& q = QuestOf(kind);
    const eng::GameObject* icon = gc.*q.icon;
    // The icon is tested first, so a kind with a missing or hidden icon is refused before the
    // level is looked up. The comparison is strict: with a target of 5, a counter of 4 still takes
    // credit and 5 does not, and a target of 0 refuses from a counter of 0.
    return icon && icon->activeInHierarchy() && gc.*q.counter < gc.MapAt(gc.Level).*q.target;
}

}  // namespace game
