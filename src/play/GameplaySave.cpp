// The Classic game in the save record (stored after every drop, read back at the next start) and piece
// weights.
#include "data/GameManager.h"
#include "engine/GameObject.h"
#include "play/Block.h"
#include "play/GameplayControl.h"
#include "play/Grid.h"
#include "play/PlayServices.h"

namespace game {

void GameplayControl::InitDataAndSave() {
    // A finished game is not kept: the next start deals a fresh board.
    if (IsFailed) {
        GameManager::EndClassicRun(_score);
        ClearDataSave();
        return;
    }
    ClassicGameRecord rec;
    rec.CurrentScore = _score;
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 10; ++y) {
            const Grid* g = GridAt(x, y);
            const size_t i = static_cast<size_t>(x * 10 + y);
            // Only settled blocks are kept. A cell whose break is still pending, or a drag preview, is
            // filled for the line test but free by its code: stored, it would come back as a block.
            rec.board[i] = g && g->haveBlockCell && g->TypeId == Code::Block ? 1 : 0;
            rec.boardColor[i] = g ? static_cast<int>(g->gridCol) : 0;
        }
    // The piece in the finger (or flying back) still belongs to its slot.
    const bool inHand = moveBlock && moveBlock->gameObject()->activeSelf();
    for (size_t i = 0; i < 3 && i < listStartBlock.size(); ++i) {
        const Block* b = listStartBlock[i];
        if (!b) continue;
        rec.startIds[i] = b->id;
        rec.startBlockColor[i] = static_cast<int>(b->blockColor());
        rec.startBlockVisible[i] = b->IsShownPiece() || (inHand && b == _startBlock) ? 1 : 0;
    }
    // The run goes into the storage first, so the save's flush writes both together.
    GameManager::StoreClassicRun();
    PlayServices::StoreClassicGame(rec);
}

void GameplayControl::SaveBoardAsItStands() {
    if (PlayServices::IsChallengeMode() || PlayServices::IsShowingTutorial() || grids.empty()) return;
    InitDataAndSave();
}

void GameplayControl::InitDataAndSaveReset() {
    _score = 0;
    InitDataAndSave();
}

void GameplayControl::ClearDataSave() {
    PlayServices::StoreClassicGame(ClassicGameRecord{});
}

void GameplayControl::LoadDataBlockMove() {
    PlayServices::LoadLevelWeights(Level);
}

void GameplayControl::LoadDataBlockMoveModeClassic() {
    PlayServices::LoadClassicWeights();
}

}  // namespace game
