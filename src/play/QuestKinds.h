// The eighteen quest kinds, named once: each kind's counter on the play controller, target in the level,
// icon, captions, picture, collection effect and places in the game's lists.
#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace eng {
class GameObject;
}

namespace game {

class GameplayControl;
class BlockColorDefine;
struct MapInfor;

/// The kinds in the order the goal popup and the end popups list them (and take their targets).
enum class QuestKind : int {
    Dog,
    Block,
    IronBox,
    Ice,
    Gosh,
    BoomSp1,
    BoomSp2,
    Score,
    BubbleBig,
    CakeCream,
    Rocket,
    WaterMelon,
    ChainIron,
    Brick,
    Balloon,
    BoxRed,
    BoxYellow,
    BoxBlue,
};
constexpr std::size_t kQuestKindCount = 18;

/// One row of the quest table. A new quest kind is one row here, its counter, target and icon fields, and
/// what credits it.
struct QuestKindInfo {
    QuestKind kind;
    /// The kind's name in object names: TransQuest<name> (top-bar icon), Quest<name> (end-popup row).
    const char* name;
    /// The top bar's text object is TxtQuest<barText> (the ice quest's text is "IceNormal").
    const char* barText;
    /// The target's key in a level file.
    const char* targetKey;
    int GameplayControl::*counter;
    int MapInfor::*target;
    eng::GameObject* GameplayControl::*icon;
    /// The picture the popups show for the kind.
    const char* sprite;
    /// The effect template that flies a collected item to the icon; null for kinds credited on the spot.
    std::string BlockColorDefine::*collectFx;
    /// Place of the kind's slot in the top bar's row, left to right.
    int barOrder;
    /// Place of the kind when a level start builds the cotton-box and rocket code lists.
    int setUpOrder;
    /// Contents a cotton box may turn into while this quest is set (-1 ice, -2 big bubble, -3 chain).
    std::vector<int> cottonContents;
    /// Content codes rockets aim at while this quest is set.
    std::vector<int> rocketTargets;
};

/// Every kind, in QuestKind order.
const std::array<QuestKindInfo, kQuestKindCount>& QuestKinds();
const QuestKindInfo& QuestOf(QuestKind kind);
/// The kinds sorted by one of the order fields (&QuestKindInfo::barOrder, &QuestKindInfo::setUpOrder).
std::vector<const QuestKindInfo*> QuestKindsBy(int QuestKindInfo::*order);

/// The level's target of each kind, in QuestKind order.
std::array<int, kQuestKindCount> QuestTargets(const MapInfor& level);
/// Whether the kind's quest still takes credit: its icon is shown and the counter is below the target.
bool QuestTakesCredit(const GameplayControl& gc, QuestKind kind);

}  // namespace game
