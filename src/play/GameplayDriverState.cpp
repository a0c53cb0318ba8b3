// The game in play as the driver reports it: the controller's figures, every cell and the tray.
#include <cstddef>
#include <string>

#include "play/Block.h"
#include "play/GameplayControl.h"
#include "play/QuestKinds.h"

namespace game {
namespace {

// Builds a JSON picture of the running game for outside reading, without changing the game.
// DescribeState takes one board state and draws the score, moves, time, quest progress and cells
// from it, so those figures belong to the same moment; flags, tray and spawn counters come
// straight from the controller. CellState turns one existing cell into an object that carries its
// own coordinates. TypeId and haveBlockCell are both written because they can disagree: a cleared
// cell already has the free code while it stays filled until it breaks.
eng::Json CellState(int x, int y, const rules::BoardCell& g) {
    return {{"X", x},
            {"Y", y},
            {"TypeId", g.TypeId},
            {"haveBlockCell", g.haveBlockCell},
            {"gridCol", g.gridCol},
            {"LevelIceNormal", g.LevelIceNormal},
            {"LevelIceSpread", g.LevelIceSpread},
            {"LevelChocolate", g.LevelChocolate},
            {"LevelChainIron", g.LevelChainIron},
            {"LevelBubbleBig", g.LevelBubbleBig},
            {"LevelCakeCream", g.LevelCakeCream},
            {"IdCakeCream", g.IdCakeCream},
            {"LevelBoxIron", g.LevelBoxIron},
            {"LevelBubble", g.LevelBubble},
            {"LevelGhost", g.LevelGhost},
            {"LevelBrick", g.LevelBrick},
            {"DestroyItemFall", g.DestroyItemFall},
            {"DestroyItemFly", g.DestroyItemFly},
            {"TimeBlockTime", g.TimeBlockTime},
            {"TimeBombIce", g.TimeBombIce},
            {"TimeEmptyBall", g.TimeEmptyBall},
            {"TimeBlockGrey", g.TimeBlockGrey},
            {"TimeBombToxic", g.TimeBombToxic},
            {"TimeRocketToxic", g.TimeRocketToxic},
            {"SkinDog", g.SkinDog}};
}

}  // namespace

void GameplayControl::DescribeState(eng::Json& s) const {
    // The board's figures from the board state; the rest from the controller.
    const rules::BoardState state = BoardStateNow();
    s["Score"] = state.Score;
    // True does not by itself mean a loss: CheckWin and WinCoroutine raise this flag too, so read
    // it together with _isWin.
    s["IsFailed"] = IsFailed;
    s["ComboMatchCount"] = state.ComboMatchCount;
    s["Level"] = Level;
    s["SizeMatrixX"] = SizeMatrixX;
    s["SizeMatrixY"] = SizeMatrixY;
    eng::Json cols = eng::Json::array();
    // The outer array runs over x and the inner one over y, so a cell is read as grids[x][y]. A
    // state 2 wide and 3 high gives two arrays of three entries, and grids[1][2] is the cell at x
    // 1, y 2.
    for (int x = 0; x < state.width; ++x) {
        eng::Json col = eng::Json::array();
        for (int y = 0; y < state.height; ++y) {
            const rules::BoardCell& c = state.At(x, y);
            // A missing cell still takes its place as null; skipping it would shift the later
            // cells of the column to wrong y indices.
            col.push_back(c.exists ? CellState(x, y, c) : eng::Json(nullptr));
        }
        cols.push_back(std::move(col));
    }
    s["grids"] = std::move(cols);
    eng::Json tray = eng::Json::array();
    for (const Block* b : listStartBlock) {
        // An empty slot is written as null so that the index in the array stays the slot number:
        // piece, empty, piece gives three entries with null at index 1.
        if (!b) {
            tray.push_back(nullptr);
            continue;
        }
        // CheckLose counts a piece as placeable when both shown and haveMatchPos are true. The
        // match flag is reported as last set, not worked out again here.
        tray.push_back({{"id", b->id},
                        {"blockColor", static_cast<int>(b->blockColor())},
                        {"shown", b->IsShownPiece()},
                        {"haveMatchPos", b->haveMatchPos()}});
    }
    s["tray"] = std::move(tray);

    s["MovePlay"] = state.MovePlay;
    s["TimePlay"] = state.TimePlay;
    // _isWin and _isShowWin may differ for a while: CheckWin sets the first, and ShowWin sets the
    // second when it starts the win sequence.
    s["_isWin"] = _isWin;
    s["_isShowWin"] = _isShowWin;
    // Targets and limits follow the current Level. AdvanceLevelAfterWin raises it before the win
    // popup, so from then on they are those of the next level.
    const MapInfor& L = MapAt(Level);
    s["quests"] = eng::Json::object();
    s["questTargets"] = eng::Json::object();
    // One table row supplies both entries: kind indexes the progress array, and target is a member
    // pointer that picks the field of the level's map. The keys differ in form, since only the
    // progress key gets the Quest prefix.
    for (const QuestKindInfo& q : QuestKinds()) {
        s["quests"][std::string("Quest") + q.name] = state.quests[static_cast<std::size_t>(q.kind)];
        s["questTargets"][q.targetKey] = L.*q.target;
    }
    s["MaxMovePlay"] = L.MaxMovePlay;
    s["MaxTimePlay"] = L.MaxTimePlay;
    s["counters"] = {{"CountBlockTime", CountBlockTime},
                     {"CountBoomSp1", CountBoomSp1},
                     {"CountBoomSp2", CountBoomSp2},
                     {"CountSpawnBombToxic", CountSpawnBombToxic},
                     {"CountSpawnRocketToxic", CountSpawnRocketToxic},
                     {"CountSpawnBubble", CountSpawnBubble},
                     {"CountSpawnBoxCotton", CountSpawnBoxCotton},
                     {"CountSpawnEmptyBall", CountSpawnEmptyBall},
                     {"CountSpawnBoomIce", CountSpawnBoomIce},
                     {"CountSpawnGosh", CountSpawnGosh},
                     {"CountSpawnChainIron", CountSpawnChainIron},
                     {"CountSpawnBoxIron", CountSpawnBoxIron},
                     {"CountSpawnBoxRandom", CountSpawnBoxRandom},
                     {"CountSpawnIceNormal", CountSpawnIceNormal},
                     {"CountSpawnBubbleBig", CountSpawnBubbleBig},
                     {"CountSpawnRocket", CountSpawnRocket},
                     {"CountSpawnThreeRocket", CountSpawnThreeRocket},
                     {"CountSpawnWaterMelon", CountSpawnWaterMelon},
                     {"CountSpawnBalloon", CountSpawnBalloon},
                     {"CountSpawnBoxColor", CountSpawnBoxColor},
                     {"CountSpawnBrick", CountSpawnBrick},
                     {"_countSpawnItem", _countSpawnItem},
                     {"_countMoveSpawnChocolate", _countMoveSpawnChocolate},
                     {"_countMoveSpawnBrick", _countMoveSpawnBrick},
                     {"CountBubbleOutBoder", CountBubbleOutBoder}};
}

}  // namespace game
