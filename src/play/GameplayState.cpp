// The game as it stands, read off the board's cells, the tray and the controller into plain data.
#include <cstddef>

#include "engine/GameObject.h"
#include "play/Block.h"
#include "play/GameplayControl.h"
#include "play/Grid.h"
#include "play/QuestKinds.h"

namespace game {
namespace {

// Takes a snapshot of the running game as plain values, so the result holds no pointers into the
// scene. BoardStateNow walks the placed cells and passes each one through CellOf, then adds the
// tray, the score and move counters, and the quest counters. Nothing on the board changes.
rules::BoardCell CellOf(const Grid& g) {
    rules::BoardCell c;
    c.TypeId = g.TypeId;
    c.haveBlockCell = g.haveBlockCell;
    c.gridCol = static_cast<int>(g.gridCol);
    c.LevelIceNormal = g.LevelIceNormal;
    c.LevelIceSpread = g.LevelIceSpread;
    c.LevelChocolate = g.LevelChocolate;
    c.LevelChainIron = g.LevelChainIron;
    c.LevelBubbleBig = g.LevelBubbleBig;
    c.LevelCakeCream = g.LevelCakeCream;
    c.IdCakeCream = g.IdCakeCream;
    c.LevelBoxIron = g.LevelBoxIron;
    c.LevelBubble = g.LevelBubble;
    c.LevelGhost = g.LevelGhost;
    c.LevelBrick = g.LevelBrick;
    c.DestroyItemFall = g.DestroyItemFall;
    c.DestroyItemFly = g.DestroyItemFly;
    c.TimeBlockTime = g.TimeBlockTime;
    c.TimeBombIce = g.TimeBombIce;
    c.TimeEmptyBall = g.TimeEmptyBall;
    c.TimeBlockGrey = g.TimeBlockGrey;
    c.TimeBombToxic = g.TimeBombToxic;
    c.TimeRocketToxic = g.TimeRocketToxic;
    c.SkinDog = g.SkinDog;
    return c;
}

}  // namespace

// The quest loop below uses each kind's number directly as an index into the snapshot's quests, so
// both counts must agree.
static_assert(rules::kQuestCount == kQuestKindCount);

rules::BoardState GameplayControl::BoardStateNow() const {
    // The cells as placed (PlaceCells), which a level's size only names.
    const int w = static_cast<int>(grids.size());
    // The outer vector holds columns, so the height comes from the first one; with no columns,
    // front() must not be called.
    const int h = grids.empty() ? 0 : static_cast<int>(grids.front().size());
    rules::BoardState s(w, h);
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
            const Grid* g = GridAt(x, y);
            s.At(x, y) = g ? CellOf(*g) : rules::BoardCell{false};
        }
    // Picking a piece up hides it in its slot, and the drag piece stays active until a fly-back
    // ends; meanwhile the slot still counts as occupied.
    const bool inHand = moveBlock && moveBlock->gameObject()->activeSelf();
    for (std::size_t i = 0; i < s.tray.size() && i < listStartBlock.size(); ++i) {
        const Block* b = listStartBlock[i];
        if (!b) continue;
        s.tray[i] = {true, b->id, static_cast<int>(b->blockColor()),
                     b->IsShownPiece() || (inHand && b == _startBlock)};
    }
    s.Score = _score;
    s.ComboMatchCount = ComboMatchCount;
    s.MovePlay = MovePlay;
    s.TimePlay = TimePlay;
    // Each table entry holds a pointer to the controller's member that counts its kind.
    for (const QuestKindInfo& q : QuestKinds()) s.quests[static_cast<std::size_t>(q.kind)] = this->*q.counter;
    return s;
}

}  // namespace game
