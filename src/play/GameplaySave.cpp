// The Classic game in the save record (stored after every drop, read back at the next start) and piece
// weights.
#include <cstddef>

#include "data/DailyPlay.h"
#include "data/GameManager.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "play/Block.h"
#include "play/GameplayControl.h"
#include "play/Grid.h"
#include "play/PlayServices.h"

namespace game {

ClassicGameRecord ClassicRecordOf(const rules::BoardState& s) {
    ClassicGameRecord rec;
    rec.CurrentScore = s.Score;
    constexpr int kSide = 10;
    for (int x = 0; x < kSide; ++x)
        for (int y = 0; y < kSide; ++y) {
            const rules::BoardCell c = s.Get(x, y);
            const auto i = static_cast<std::size_t>(x * kSide + y);
            // Only settled blocks are kept. A cell whose break is still pending, or a drag preview, is
            // filled for the line test but free by its code: stored, it would come back as a block.
            rec.board[i] = c.SettledBlock() ? 1 : 0;
            rec.boardColor[i] = c.exists ? c.gridCol : 0;
        }
    for (std::size_t i = 0; i < s.tray.size(); ++i) {
        const rules::TraySlot& t = s.tray[i];
        // A slot without a piece object keeps the record's defaults.
        if (!t.exists) continue;
        rec.startIds[i] = t.id;
        rec.startBlockColor[i] = t.blockColor;
        rec.startBlockVisible[i] = t.inTray ? 1 : 0;
    }
    return rec;
}

void GameplayControl::InitDataAndSave() {
    // A finished game is not kept: the next start deals a fresh board.
    const bool daily = DailyPlay::Active();
    if (IsFailed) {
        if (!daily) GameManager::EndClassicRun(_score);
        ClearDataSave();
        return;
    }
    const ClassicGameRecord rec = ClassicRecordOf(BoardStateNow());
    // The run goes into the storage first, so the save's flush writes both together.
    if (!daily) GameManager::StoreClassicRun();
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
    if (DailyPlay::Active()) {
        // The daily game's lines and deals go with its board.
        DailyPlay::Restart();
        DailyPlay::Store(world().storage());
        return;
    }
    PlayServices::StoreClassicGame(ClassicGameRecord{});
}

void GameplayControl::LoadDataBlockMove() {
    PlayServices::LoadLevelWeights(Level);
}

void GameplayControl::LoadDataBlockMoveModeClassic() {
    PlayServices::LoadClassicWeights();
}

}  // namespace game
