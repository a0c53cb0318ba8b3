// The end of a game: what still fits, the lose and win tests, sweep and spotlight, the end sequences.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/Math.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "play/Block.h"
#include "play/BlockColorDefine.h"
#include "play/GameplayControl.h"
#include "play/Grid.h"
#include "play/PlayServices.h"
#include "play/QuestKinds.h"
#include "play/TopAdsbar.h"
#include "services/Analytics.h"
#include "services/GPG_LeaderboardManager.h"

namespace game {
namespace {

/// Anchors remembered per tray piece; enough to tell "one place" from "several".
constexpr size_t kMatchesKept = 3;
/// The first levels play without full-screen ads between them.
constexpr int kFirstLevelWithAds = 2;
/// The spotlight closes from this size to the last one, this much each frame.
constexpr float kSpotStart = 3000.f, kSpotEnd = 200.f, kSpotStep = 20.f;
/// The step between two cells of one clearing or blast.
constexpr float kClearStep = 0.03f;
/// The longest a used-up limit waits for the board to settle before the level ends.
constexpr double kLimitSettleMax = 4.0;

/// The play controller that asked for an ad, when it is still the one in play as the ad closes: a play
/// scene loaded under the ad holds another game, which that game's end must not touch.
GameplayControl* StillInPlay(uint64_t askedBy) {
    GameplayControl* gc = GameplayControl::instance;
    return gc && gc->gameObject()->Id() == askedBy && gc->isActiveAndEnabled() ? gc : nullptr;
}

/// The closed-callback of a full-screen ad: the popup opens if the game that asked is still there.
std::function<void()> ShowPopupWhenClosed(const GameplayControl& asking, EndOutAnimationType type) {
    return [askedBy = asking.gameObject()->Id(), type] {
        if (GameplayControl* gc = StillInPlay(askedBy)) gc->StartCoroutine(gc->OutAnimation(type));
    };
}

}  // namespace

void GameplayControl::CheckHaveStartBlockMatch() {
    // Decided on the board state, walking it column by column as the cells are kept.
    const rules::BoardState state = BoardStateNow();
    const rules::CellState cells = state.Cells();
    for (Block* b : listStartBlock) {
        if (!b) continue;
        b->SethaveMatchPos(true);
        b->listGridsCanMatch.clear();
        const BlockGrid* shape = PlayServices::Shape(b->id);
        for (int x = 0; shape && x < state.width && b->listGridsCanMatch.size() < kMatchesKept; ++x)
            for (int y = 0; y < state.height && b->listGridsCanMatch.size() < kMatchesKept; ++y)
                if (state.At(x, y).exists && rules::Fits(cells, *shape, x, y))
                    b->listGridsCanMatch.push_back(GridAt(x, y));
        b->SethaveMatchPos(!b->listGridsCanMatch.empty());
    }
}

void GameplayControl::CheckLose() {
    int placeable = 0;
    Block* only = nullptr;
    for (Block* b : listStartBlock)
        if (b && b->IsShownPiece() && b->haveMatchPos()) {
            ++placeable;
            only = b;
        }
    // A single way out is pointed at.
    if (placeable == 1 && only->listGridsCanMatch.size() == 1) only->listGridsCanMatch[0]->ShowHint(only->id);
    if (placeable > 0 || IsFailed || _isWin) return;
    IsFailed = true;
    if (PlayServices::IsChallengeMode()) {
        PlayServices::LoseNoSpace(LosePopup);
        _isLose = true;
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
    const long n = std::count_if(ListAllGrids.begin(), ListAllGrids.end(), [&](const Grid* g) {
        return classicCount ? g->TypeId == Code::Block : qualifies(g);
    });
    // About three seconds whatever the number of blocks.
    const double step = n > 0 ? 3.0 / static_cast<double>(n) : 0.1;
    for (size_t i = 0; i < ListAllGrids.size(); ++i) {
        Grid* g = ListAllGrids[i];
        if (!qualifies(g)) continue;
        co_await eng::WaitForSecondsRealtime{step};
        if (i < ListAllGrids.size() && ListAllGrids[i] == g) g->SetGridLose();
    }
}

eng::Routine GameplayControl::LoseCoroutineModeClassic() {
    // Counted at once: a game closed during the sweep or the ad is still a finished game.
    RecordBoardGameOver();
    PlayServices::StopMusic();
    PlayServices::StopEffects();
    if (RatePopup) RatePopup->SetActive(false);
    PlayServices::PlaySound("GameNoSpace");
    PlayServices::Vibrate(world(), PlayServices::Buzz::Loss);
    co_await LoseSweep(true);
    PlayServices::ShowFull(ShowPopupWhenClosed(*this, EOT_SHOW_LOSE_POPUP));
}

// ---------------------------------------------------------------- Challenge ends

bool GameplayControl::AllQuestsMet() const {
    return rules::AllQuestsMet(BoardStateNow(), QuestTargets(MapAt(Level)));
}

void GameplayControl::CheckWin() {
    if (IsFailed) return;
    if (!AllQuestsMet()) return;
    PlayServices::PlaySound("QuestTheEnd");
    IsFailed = true;
    _isWin = true;
    if (moveBlock) moveBlock->gameObject()->SetActive(false);
    CancelInvoke("CountTimeGame");
}

void GameplayControl::ShowWin() {
    // A lost game stays lost even when a credit still in flight completes the quests.
    if (!AllQuestsMet() || _isShowWin || _isLose) return;
    _isShowWin = true;
    StartCoroutine(WinCoroutine());
}

eng::Routine GameplayControl::WinCoroutine() {
    IsFailed = true;
    // The quests may have been met while play was held (a shift, a booster, a used-up limit), when
    // the win test stands aside: its cue and the clock's stop come now.
    if (!_isWin) {
        PlayServices::PlaySound("QuestTheEnd");
        _isWin = true;
        CancelInvoke("CountTimeGame");
    }
    if (moveBlock) moveBlock->gameObject()->SetActive(false);
    if (LosePopup) LosePopup->SetActive(false);
    PlayServices::PlaySound("PopupClear");
    co_await LoseSweep(false);
    co_await eng::WaitForSecondsRealtime{1.68};
    if (Level < kFirstLevelWithAds) {
        AdvanceLevelAfterWin(false);
        co_return;
    }
    PlayServices::ShowFull([askedBy = gameObject()->Id()] {
        if (GameplayControl* gc = StillInPlay(askedBy)) gc->AdvanceLevelAfterWin(true);
    });
}

void GameplayControl::AdvanceLevelAfterWin(bool postToLeaderboard) {
    RecordChallengeResult(Level, true);
    Level = eng::SaturatingAdd(Level, 1);
    PlayServices::StoreLevelReached(Level);
    Analytics::LogEvent("LevelPlay", "LevelPlay", std::to_string(Level));
    if (postToLeaderboard && GPG_LeaderboardManager::instance)
        GPG_LeaderboardManager::instance->OnAddLevelToLeaderBoard(PlayServices::SavedLevelMax(), false);
    StartCoroutine(OutAnimation(EOT_SHOW_WIN_POPUP));
}

void GameplayControl::ReleasePlayLock() {
    if (!IsGameEnding()) IsFailed = false;
}

bool GameplayControl::ClearsPending() const {
    // A cleared cell is free by its code at once but stays filled until it breaks.
    for (const Grid* g : ListAllGrids)
        if (g && g->TypeId == Code::Free && g->haveBlockCell) return true;
    const std::string& rocket = BlockColorDefine::Instance()->FxRocket;
    return !rocket.empty() && world().pool().SpawnedCount(rocket) > 0;
}

eng::Routine GameplayControl::LimitReached(bool outOfTime) {
    // With nothing left to land the level ends at once. Otherwise the board has to settle: a cell
    // that breaks may set off a blast, which waits up to one step per cell of its reach before it
    // hits, so settled means nothing pending for that long. The wait is bounded whatever happens.
    if (ClearsPending()) {
        const double quietNeeded = static_cast<double>(kClearStep) * (std::max(SizeMatrixX, SizeMatrixY) + 2);
        double quiet = 0, waited = 0;
        while (quiet < quietNeeded && waited < kLimitSettleMax && !_isShowWin) {
            co_await eng::NextFrame{};
            const double dt = world().time.deltaTime;
            waited += dt;
            quiet = ClearsPending() ? 0 : quiet + dt;
        }
    }
    if (_isShowWin || _isLose) co_return;
    if (AllQuestsMet()) {
        // The limit's last move (or second) met the quests: that wins the level.
        ShowWin();
        co_return;
    }
    // Both indicators stand in the same place of the bar; the time one is the focus of either limit.
    eng::GameObject* focus = PlayServices::TopBarTimeIndicator();
    if (outOfTime)
        PlayServices::LoseOutOfTime(LosePopup, focus);
    else
        PlayServices::LoseOutOfMoves(LosePopup, focus);
    _isLose = true;
    // A booster still waiting for its target is put away: the level is over.
    if ((IsBoosterBomb || IsBoosterHammer || IsBoosterTnt) && TopAdsbar::instance)
        TopAdsbar::instance->ResetBooster();
    StartCoroutine(LoseCoroutine());
}

eng::Routine GameplayControl::LoseCoroutine() {
    _isLose = true;
    RecordChallengeResult(Level, false);
    PlayServices::StopMusic();
    PlayServices::StopEffects();
    CancelInvoke("CountTimeGame");
    if (RatePopup) RatePopup->SetActive(false);
    PlayServices::PlaySound("GameNoSpace");
    PlayServices::Vibrate(world(), PlayServices::Buzz::Loss);
    if (const LoseSpot spot = PlayServices::LoseSpotOf(LosePopup); spot.spotlight)
        co_await LoseSpotlight(spot.focus);
    else
        co_await LoseSweep(false);
    if (Level < kFirstLevelWithAds)
        StartCoroutine(OutAnimation(EOT_SHOW_LOSE_POPUP));
    else
        PlayServices::ShowFull(ShowPopupWhenClosed(*this, EOT_SHOW_LOSE_POPUP));
}

eng::Routine GameplayControl::LoseSpotlight(eng::GameObject* focus) {
    // The tutorial overlay serves as the spotlight; a scene without one may hand its own objects.
    eng::GameObject* spot = FocusTus;
    if (eng::GameObject* lessonSpot = PlayServices::TutorialSpotlight()) spot = lessonSpot;
    eng::Component* const veil = PlayServices::TutorialVeil();
    const bool veilObjWasShown = SuperImage && SuperImage->activeSelf();
    if (spot && focus) spot->SetPosition(focus->position());
    if (veil) {
        veil->gameObject()->SetActive(true);
        veil->SetEnabled(true);
    } else if (SuperImage) {
        SuperImage->SetActive(true);
    }
    if (spot) spot->SetActive(true);
    auto* rt = spot ? spot->GetComponent<eng::RectTransform>() : nullptr;
    for (float s = kSpotStart; s > kSpotEnd;) {
        s -= kSpotStep;
        if (rt) rt->sizeDelta = {s, s};
        co_await eng::NextFrame{};
    }
    co_await eng::WaitForSecondsRealtime{1.5};
    if (veil)
        veil->SetEnabled(false);
    else if (SuperImage && !veilObjWasShown)
        SuperImage->SetActive(false);
    if (spot) spot->SetActive(false);
}

}  // namespace game
