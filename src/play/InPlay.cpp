// The game in play as the screens, the scenes and the app reach it (play/InPlay.h).
#include "play/InPlay.h"

#include <algorithm>

#include "engine/World.h"
#include "play/Block.h"
#include "play/GameplayControl.h"
#include "play/Grid.h"
#include "play/PlayServices.h"
#include "play/QuestKinds.h"

namespace game::InPlay {
namespace {

// Looked up afresh on each call rather than kept, because the controller comes and goes with its
// play scene. The functions below that use it test the result for null before they reach through
// it.
GameplayControl* Gc() {
    return GameplayControl::instance;
}

// A function-local static, so the reference LevelAsset hands out without a controller stays valid
// after the call.
const MapInfor& NoLevel() {
    static const MapInfor none;
    return none;
}

// One shared empty list per element type, for the accessors that return a reference and so need an
// object that outlives the call.
template <class T>
const std::vector<T>& NoList() {
    static const std::vector<T> none;
    return none;
}

}  // namespace

bool Active() {
    return Gc() != nullptr;
}

int Level() {
    return Gc() ? Gc()->Level : 0;
}

int Score() {
    return Gc() ? Gc()->Score() : 0;
}

bool InputLocked() {
    return Gc() && Gc()->IsFailed;
}

int BoardWidth() {
    return Gc() ? Gc()->SizeMatrixX : 0;
}

int BoardHeight() {
    return Gc() ? Gc()->SizeMatrixY : 0;
}

eng::GameObject* BoardObject() {
    return Gc() ? Gc()->Board : nullptr;
}

Grid* CellAt(int x, int y) {
    return Gc() ? Gc()->GridAt(x, y) : nullptr;
}

// Both arms are lvalues of the same vector type, so the caller gets the controller's own list and
// no copy. It sees later changes to the tray and should not keep the reference beyond the play
// scene.
const std::vector<Block*>& Tray() {
    return Gc() ? Gc()->listStartBlock : NoList<Block*>();
}

// The sign is tested before the cast, since -1 as a size_t would be a huge index. Without a
// controller the tray is empty, so each slot gives null.
Block* TrayPiece(int slot) {
    const std::vector<Block*>& tray = Tray();
    return slot >= 0 && slot < static_cast<int>(tray.size()) ? tray[static_cast<size_t>(slot)] : nullptr;
}

bool Dragging() {
    return Gc() && Gc()->moveBlock && Gc()->moveBlock->gameObject()->activeSelf();
}

const Block* PickedPiece() {
    return Gc() ? Gc()->startBlock() : nullptr;
}

const Grid* AnchorCell() {
    return Gc() ? Gc()->AnchorCell() : nullptr;
}

const std::vector<MapInfor>& Levels() {
    return Gc() ? Gc()->ListMap : NoList<MapInfor>();
}

const MapInfor& LevelAsset(int level) {
    return Gc() ? Gc()->MapAt(level) : NoLevel();
}

eng::Vec3 TrayPieceScale() {
    return Gc() ? Gc()->ScaleStarBlock : eng::Vec3{0.55f, 0.55f, 0.55f};
}

const std::vector<BlockColor>& PieceColours() {
    return Gc() ? Gc()->ListColorBlock : NoList<BlockColor>();
}

eng::Vec2 CellCentre(int x, int y) {
    return Gc() ? Gc()->CellCentre(x, y) : eng::Vec2{};
}

eng::Vec2 FingerPointForAnchor(int x, int y, bool withDragPiece) {
    return Gc() ? Gc()->FingerPointForAnchor(x, y, withDragPiece) : eng::Vec2{};
}

bool BoosterBarShown() {
    return Gc() && Gc()->TopAdsBar && Gc()->TopAdsBar->activeInHierarchy();
}

// The values fill ArmedBooster by position: bomb, hammer, tnt. Reordering the struct's fields
// would swap the flags without a compile error.
ArmedBooster Armed() {
    if (!Gc()) return {};
    return {Gc()->IsBoosterBomb, Gc()->IsBoosterHammer, Gc()->IsBoosterTnt};
}

eng::GameObject* QuitPanel() {
    return Gc() ? Gc()->PanelQuitLevelMap : nullptr;
}

eng::GameObject* VictoryPanel() {
    return Gc() ? Gc()->PanelVictory : nullptr;
}

eng::GameObject* TipsPanel() {
    return Gc() ? Gc()->PanelTips : nullptr;
}

eng::Storage* Storage() {
    return Gc() ? Gc()->world().storage() : nullptr;
}

void StartNewGame() {
    if (Gc()) Gc()->StartNewGame();
}

void RestartUnlessLocked() {
    if (Gc() && !Gc()->IsFailed) Gc()->StartNewGame();
}

// Only stores the number; the board and its quest counters stay as they are until something else
// rebuilds them.
void SetLevel(int level) {
    if (Gc()) Gc()->Level = level;
}

void SaveBoardAsItStands() {
    if (Gc()) Gc()->SaveBoardAsItStands();
}

void FrameCamera() {
    if (Gc()) Gc()->InitCamera();
}

// Not a pure query, since it writes clamped counters back to the controller. Kinds missing from
// the quest table stay 0.
std::array<int, kQuestKindCount> QuestsRemaining() {
    std::array<int, kQuestKindCount> remaining{};
    GameplayControl* gc = Gc();
    if (!gc) return remaining;
    const MapInfor& level = gc->MapAt(gc->Level);
    for (const QuestKindInfo& k : QuestKinds()) {
        // A reference, so the clamp below changes the controller's counter itself. Each table
        // entry names its counter and target as member pointers, so one loop serves all kinds.
        int& counter = gc->*k.counter;
        const int target = level.*k.target;
        // A credit may overshoot (a triple rocket, a floating bubble): the counter stops at the target.
        if (counter > target) counter = target;
        // With a target of 10, a counter of 7 leaves 3; a counter of 12 has just been cut to 10
        // and leaves 0, never a negative count. Indexing by kind makes the result independent of
        // the table's order.
        remaining[static_cast<size_t>(k.kind)] = target - counter;
    }
    return remaining;
}

// Raises counters but never lowers them: with a target of 10, 4 becomes 10 and 12 stays 12. No win
// test runs here; that takes a separate CheckWin.
void MeetEveryQuest() {
    GameplayControl* gc = Gc();
    if (!gc) return;
    const MapInfor& level = gc->MapAt(gc->Level);
    for (const QuestKindInfo& k : QuestKinds()) gc->*k.counter = std::max(gc->*k.counter, level.*k.target);
}

void ShowWin() {
    if (Gc()) Gc()->ShowWin();
}

void CheckWin() {
    if (Gc()) Gc()->CheckWin();
}

void CheckLose() {
    if (Gc()) Gc()->CheckLose();
}

void CheckTrayFits() {
    if (Gc()) Gc()->CheckHaveStartBlockMatch();
}

void ShuffleColours() {
    if (Gc()) Gc()->ShuffleListColorBlock();
}

void ResetBoard() {
    if (Gc()) Gc()->ResetGridBoard();
}

void DrawOutline() {
    if (Gc()) Gc()->CreateMapPanel();
}

void StartGameAfterLesson(bool challenge) {
    if (!Gc()) return;
    if (challenge)
        Gc()->CreateBoardEffectModeChallenger();
    else
        Gc()->CreateBoardEffectModeClassic();
}

void LayIce(Grid* cell, int level) {
    if (Gc()) Gc()->Set_IceNormal(cell, level);
}

const std::vector<std::string>& BubbleAnimalLooks() {
    return Gc() ? Gc()->LstBallSmallDog : NoList<std::string>();
}

const std::vector<std::string>& SpawnerAnimalLooks() {
    return Gc() ? Gc()->LstSpawnSmallDog : NoList<std::string>();
}

// Appends without looking for the cell first, so a caller adds each ghost cell once.
void AddGhost(Grid* cell) {
    if (Gc() && cell) Gc()->LstGhost.push_back(cell);
}

void DescribeState(eng::Json& s) {
    if (Gc()) Gc()->DescribeState(s);
}

// ---------------------------------------------------------------- the end popups

std::vector<int> QuestCounters() {
    std::vector<int> got;
    if (const GameplayControl* gc = Gc())
        for (const QuestKindInfo& q : QuestKinds()) got.push_back(gc->*q.counter);
    // Pushed in table order, so an entry's position matches its kind only while the quest table is
    // listed in QuestKind order. The raw counter is given and may exceed its target.
    return got;
}

void ShowTipsThenStart() {
    if (Gc()) Gc()->ShowTipsThenStart();
}

void ClearFinishedClassicGame() {
    GameplayControl* gc = Gc();
    if (!gc) return;
    for (size_t i = 0; i < gc->listStartBlock.size(); ++i) {
        Block* b = gc->listStartBlock[i];
        if (!b) continue;
        b->gameObject()->SetActive(true);
        b->InitBlock(PlayServices::GetRandomBlockId());
        b->SetPossBlock();
        // Slot i takes colour i of the current order, wrapping round if there are more slots than
        // colours. The colour list must not be empty, as its size is the divisor.
        b->SetblockColor(gc->ListColorBlock[i % gc->ListColorBlock.size()]);
        // Marked as fitting without a test, because the loop below empties the board.
        b->SethaveMatchPos(true);
        b->NewBlockEffect();
    }
    // Both the fixed 10 and the real sizes bound the loops, so a smaller grid is not overrun and
    // cells past 10 by 10 are left alone.
    for (int x = 0; x < 10 && x < static_cast<int>(gc->grids.size()); ++x)
        for (int y = 0; y < 10 && y < static_cast<int>(gc->grids[static_cast<size_t>(x)].size()); ++y)
            if (Grid* g = gc->grids[static_cast<size_t>(x)][static_cast<size_t>(y)]) g->ResetGrid();
    // Comes last, once the tray and the cells already hold their fresh state.
    gc->InitDataAndSave();
}

eng::GameObject* ClassicGameOverPopup() {
    return Gc() ? Gc()->LosePopupClassic : nullptr;
}

eng::GameObject* RatePopup() {
    return Gc() ? Gc()->RatePopup : nullptr;
}

}  // namespace game::InPlay
