// The end of a game: which tray pieces still fit, the lose test with its hint, the dimming sweep, the lose
// sequence.
#include <algorithm>

#include "board/Block.h"
#include "board/GameplayControl.h"
#include "board/PlayServices.h"
#include "engine/World.h"
#include "items/Grid.h"

namespace game {
namespace {

/// Anchors remembered per tray piece; enough to tell "one place" from "several".
constexpr size_t kMatchesKept = 3;

}  // namespace

// Refreshes, for each tray piece, the flag and the list of anchors that CheckLose reads, so it has
// to run after the board or tray changes and before that test. The search stops at kMatchesKept: a
// list of one means exactly one place, a list of three means three or more.
void GameplayControl::CheckHaveStartBlockMatch() {
    for (Block* b : listStartBlock) {
        if (!b) continue;
        b->SethaveMatchPos(true);
        b->listGridsCanMatch.clear();
        for (const auto& column : grids) {
            for (Grid* g : column) {
                if (g && g->Init(b->id, true, true, false)[0]) b->listGridsCanMatch.push_back(g);
                if (b->listGridsCanMatch.size() >= kMatchesKept) break;
            }
            // The inner break leaves only the current column; this one ends the search for the
            // piece.
            if (b->listGridsCanMatch.size() >= kMatchesKept) break;
        }
        b->SethaveMatchPos(!b->listGridsCanMatch.empty());
    }
}

void GameplayControl::CheckLose() {
    // `only` holds the last placeable piece found, so it is meaningful just when the count is 1.
    // Empty slots and pieces not shown do not count, and a tray without a shown piece gives 0, the
    // same as one where nothing fits.
    int placeable = 0;
    Block* only = nullptr;
    for (Block* b : listStartBlock)
        if (b && b->IsShownPiece() && b->haveMatchPos()) {
            ++placeable;
            only = b;
        }
    // A single way out is pointed at.
    if (placeable == 1 && only->listGridsCanMatch.size() == 1)
        only->listGridsCanMatch[0]->Init(only->id, false, false, true);
    // IsFailed marks the game as over either way, since CheckWin sets it too. It keeps the lose
    // sequence from starting twice or after a win.
    if (placeable > 0 || IsFailed || _isWin) return;
    IsFailed = true;
    if (PlayServices::IsChallengeMode()) {
        PlayServices::NotYet("LosePopupControl.InitLoseNoSpace");
        StartCoroutine(LoseCoroutine());
    } else {
        StartCoroutine(LoseCoroutineModeClassic());
    }
}

eng::Routine GameplayControl::LoseSweep(bool classicCount) {
    // Fisher-Yates; the shuffled order stays in the list.
    for (int n = static_cast<int>(ListAllGrids.size()); n >= 2; --n)
        std::swap(ListAllGrids[static_cast<size_t>(world().random.Range(0, n))],
                  ListAllGrids[static_cast<size_t>(n - 1)]);
    auto qualifies = [](const Grid* g) {
        return g->TypeId == Code::Block && g->LevelIceSpread < 1 && g->LevelIceNormal < 1;
    };
    // The classic count includes iced blocks although the sweep skips them, which shortens it: 30
    // blocks give steps of 0.1 s, and if 6 are iced the other 24 take 2.4 s.
    const long n = std::count_if(ListAllGrids.begin(), ListAllGrids.end(), [&](const Grid* g) {
        return classicCount ? g->TypeId == Code::Block : qualifies(g);
    });
    // About three seconds whatever the number of blocks.
    const double step = n > 0 ? 3.0 / static_cast<double>(n) : 0.1;
    for (size_t i = 0; i < ListAllGrids.size(); ++i) {
        Grid* g = ListAllGrids[i];
        if (!qualifies(g)) continue;
        co_await eng::WaitForSecondsRealtime{step};
        // The list may have changed during the wait, so the cell is touched only if it is still at
        // the same index.
        if (i < ListAllGrids.size() && ListAllGrids[i] == g) g->SetGridLose();
    }
}

eng::Routine GameplayControl::LoseCoroutineModeClassic() {
    PlayServices::StopMusic();
    PlayServices::StopEffects();
    if (RatePopup) RatePopup->SetActive(false);
    // Played after StopEffects, which would otherwise come after it and could cut it off.
    PlayServices::PlaySound("GameNoSpace");
    co_await LoseSweep(true);
    PlayServices::ShowFull([] {
        // Looks the controller up again instead of capturing `this`, because it may be gone or
        // disabled by the time the callback runs.
        if (GameplayControl* gc = GameplayControl::instance; gc && gc->isActiveAndEnabled())
            gc->StartCoroutine(gc->OutAnimation(EOT_SHOW_LOSE_POPUP));
    });
}

// ---------------------------------------------------------------- Challenge ends

bool GameplayControl::AllQuestsMet() const {
    PlayServices::NotYet("quest targets of the level");
    return false;
}

void GameplayControl::CheckWin() {
    if (IsFailed) return;
    if (!AllQuestsMet()) return;
    PlayServices::PlaySound("QuestTheEnd");
    // Set on a win as well: it makes later calls of CheckWin return at once and stops CheckLose
    // from starting a lose sequence.
    IsFailed = true;
    _isWin = true;
    if (moveBlock) moveBlock->gameObject()->SetActive(false);
    CancelInvoke("CountTimeGame");
}

void GameplayControl::ShowWin() {
    // The flag is raised before the coroutine starts, so repeated calls start it at most once.
    if (!AllQuestsMet() || _isShowWin) return;
    _isShowWin = true;
    StartCoroutine(WinCoroutine());
}

eng::Routine GameplayControl::WinCoroutine() {
    PlayServices::NotYet("WinCoroutine");
    co_return;
}

eng::Routine GameplayControl::LoseCoroutine() {
    PlayServices::NotYet("LoseCoroutine");
    co_return;
}

}  // namespace game
