// The game in play as the screens, the scenes and the app reach it: questions, views for drawing and the
// driver, and the operations they start.
#pragma once
#include <array>
#include <vector>

#include "data/MapInfor.h"
#include "engine/Json.h"
#include "engine/Math.h"
#include "play/BlockColor.h"
#include "play/QuestKinds.h"

namespace eng {
class GameObject;
class Storage;
}  // namespace eng

namespace game {

class Block;
class Grid;

/// The other way round from PlayServices: what lives above the play layer asks the game in play here
/// instead of holding the play controller. Every call answers "none" (0, false, null, an empty list)
/// while no play scene runs, so the menu scene and a test world without a board pass through.
namespace InPlay {

/// A play scene's controller is live.
bool Active();

// ---------------------------------------------------------------- questions

/// The level in play (0 in Classic mode); also the number the player sees.
int Level();
/// The game's score.
int Score();
/// The board ignores the finger: a game that is starting or over, an armed booster, a board shift.
bool InputLocked();
/// Board width and height in cells.
int BoardWidth();
int BoardHeight();
/// The object the cells stand under (its position is the board's centre).
eng::GameObject* BoardObject();
/// The cell at (x, y), or null off the board.
Grid* CellAt(int x, int y);
/// Tray slots 0 to 2, left to right (a slot may be null in a scene built without it).
const std::vector<Block*>& Tray();
/// The tray piece in slot `slot`, or null.
Block* TrayPiece(int slot);
/// A piece is in the finger (the drag piece is shown).
bool Dragging();
/// The tray piece the finger picked up last, or null.
const Block* PickedPiece();
/// The cell the dragged piece would be dropped on now, or null.
const Grid* AnchorCell();
/// The level assets; entry 0 serves Classic mode.
const std::vector<MapInfor>& Levels();
/// The level asset of a level number (the last one past the end).
const MapInfor& LevelAsset(int level);
/// The scale a tray piece is drawn at in this mode.
eng::Vec3 TrayPieceScale();
/// The seven piece colours in the order of the next deal.
const std::vector<BlockColor>& PieceColours();
/// World centre of cell (x, y), also off the board.
eng::Vec2 CellCentre(int x, int y);
/// Where the finger goes for the dragged piece's anchor to be cell (x, y) (docs/architecture.md).
eng::Vec2 FingerPointForAnchor(int x, int y, bool withDragPiece);
/// The booster bar is on screen (Challenge mode).
bool BoosterBarShown();
/// Which booster is armed.
struct ArmedBooster {
    bool bomb = false, hammer = false, tnt = false;
};
ArmedBooster Armed();
/// The panels the controller opens: the quit question, the won level, the tips before a level.
eng::GameObject* QuitPanel();
eng::GameObject* VictoryPanel();
eng::GameObject* TipsPanel();
/// The play scene's storage (the daily game keeps its own entries there).
eng::Storage* Storage();

// ---------------------------------------------------------------- operations

/// A new game of the current mode (the tips panel's close, the retry and replay buttons).
void StartNewGame();
/// The top bar's restart: a new game, unless play is locked (a game that is ending is not restarted).
void RestartUnlessLocked();
/// The level the goal popup shows is the one in play.
void SetLevel(int level);
/// The Classic game as it stands goes to the save record (the pause menu, the app going away).
void SaveBoardAsItStands();
/// The camera and the tray's scale for the mode, as at a game's start (a new screen shape).
void FrameCamera();
/// Every quest counter past its level's target is brought back to it; the counts still to collect, in
/// QuestKind order.
std::array<int, kQuestKindCount> QuestsRemaining();
/// Every quest of the level is met at once (the driver's "finish win").
void MeetEveryQuest();
/// The win and lose tests and the tray's fit test, as after a drop.
void ShowWin();
void CheckWin();
void CheckLose();
void CheckTrayFits();
/// Reshuffles the piece colours.
void ShuffleColours();

// Lessons build their own boards on the controller's cells.
/// Every cell back to free, the outline gone.
void ResetBoard();
/// The board outline around the cells as they are now.
void DrawOutline();
/// The player's own game after a lesson: a new Classic game, or the level's board built.
void StartGameAfterLesson(bool challenge);
/// Lays normal ice of `level` on a cell.
void LayIce(Grid* cell, int level);
/// The looks of the small animal in a bubble and of the animal spawner.
const std::vector<std::string>& BubbleAnimalLooks();
const std::vector<std::string>& SpawnerAnimalLooks();
/// A cell now holds a ghost (the lessons' boards count them as a level's do).
void AddGhost(Grid* cell);

// ---------------------------------------------------------------- the driver

/// The board's part of the driver's state: score, lock, combo, level and size, every cell, the tray, the
/// limits, the quests and the on-board counters (docs/driver.md).
void DescribeState(eng::Json& s);

// ---------------------------------------------------------------- the end popups

/// Where each quest of the level got to, in QuestKind order (empty without a play scene).
std::vector<int> QuestCounters();
/// The tips panel, whose close starts the next game of the current level (a popup's next or retry).
void ShowTipsThenStart();
/// The finished Classic game is cleared so that the next one starts fresh: each tray slot gets a new
/// piece in its colour, the board is emptied and the stored game is wiped.
void ClearFinishedClassicGame();
/// The Classic game-over popup and the rate prompt the controller holds.
eng::GameObject* ClassicGameOverPopup();
eng::GameObject* RatePopup();

}  // namespace InPlay
}  // namespace game
