// The play controller's life: scene start, camera, opening and closing a game, the Classic set-up.
#include "play/GameplayControl.h"

#include <algorithm>
#include <utility>

#include "data/DailyPlay.h"
#include "data/GameManager.h"
#include "data/GameMode.h"
#include "data/LevelLoader.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/Storage.h"
#include "engine/World.h"
#include "play/Block.h"
#include "play/Grid.h"
#include "play/PlayServices.h"

namespace game {

// Carries the play scene from start to popups. Start either sets up Classic at once or stores the
// saved level and waits for the tips panel, while StartNewGame goes through the InAnimation
// routine, which picks the mode again a frame later. IsFailed doubles as the input lock: Start
// sets it, and the Classic set-up clears it once the board and score are in place. Timed steps run
// as coroutines, and the board shake shares its current offset with the next shake through a
// field.
GameplayControl* GameplayControl::instance = nullptr;

void GameplayControl::Awake() {
    if (eng::IDevice* d = world().device()) d->SetKeepScreenOn(true);
    world().time.targetFrameRate = 120;
    instance = this;
}

void GameplayControl::OnDestroy() {
    // A newer controller may already have put itself here in its Awake, so only the current owner
    // clears the pointer.
    if (instance == this) instance = nullptr;
}

void GameplayControl::Start() {
    StartCoroutine(InitCameraCoroutine());
    ShuffleListColorBlock();
    if (PlayServices::ModeGame() == kModeClassic) {
        IsFailed = true;
        InitNewGameModeClassic();
    } else {
        // The tips panel starts the level when it closes.
        IsFailed = true;
        Level = PlayServices::SavedLevel();
        // Behind the tips the bar already wears its Challenge halves, not an empty Classic score, and
        // tells the level about to be played.
        PlayServices::ShowTopBarMode(false);
        ShowLevelOnTopBar();
        if (PanelTips)
            PanelTips->SetActive(true);
        else if (StartLevelWithoutTips)
            StartNewGame();
    }
}

eng::Routine GameplayControl::InitCameraCoroutine() {
    InitCamera();
    co_await eng::WaitForSeconds{0.3};
    PlayServices::SetPossBoardBackGround();
}

const MapInfor& GameplayControl::MapAt(int level) const {
    return GetMap(ListMap, level);
}

void GameplayControl::ShuffleListColorBlock() {
    std::vector<std::pair<float, BlockColor>> keyed;
    keyed.reserve(ListColorBlock.size());
    // Keys are drawn once per colour before sorting, because a comparator that drew random numbers
    // would give no consistent order. Equal keys keep their earlier order through the stable sort.
    for (BlockColor c : ListColorBlock) keyed.emplace_back(world().random.Value(), c);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < keyed.size(); ++i) ListColorBlock[i] = keyed[i].second;
}

void GameplayControl::InitCamera() {
    const bool challenge = PlayServices::IsChallengeMode();
    const float a = challenge ? 9.5f : 9.75f;
    eng::Camera& cam = world().camera;
    // On a 1080 x 2400 screen r is 0.45, so the Challenge size 9.5 grows to 9.5 * 0.5625 / 0.45 =
    // 11.875. At 3:4 the formula gives 7.125 and the max keeps 9.5. A zero height falls back to
    // 9:16, which leaves the base size as it is.
    const float r = cam.screenHeight > 0
                        ? static_cast<float>(cam.screenWidth) / static_cast<float>(cam.screenHeight)
                        : 0.5625f;
    // Keep the visible width at least that of a 9:16 screen.
    cam.orthographicSize = std::max(a, a * 0.5625f / std::max(r, 1e-4f));
    const float s = challenge ? 0.45000002f : 0.55f;
    ScaleStarBlock = {s, s, s};
}

void GameplayControl::StartNewGame() {
    movesPlayed_.clear();
    StartCoroutine(InAnimation(EIT_NEW_GAME));
}

eng::Routine GameplayControl::InAnimation(EndInAnimationType type) {
    PlayServices::SetTopBarIsPause(false);
    // A restart from the pause menu: the menu goes with the old game. (The bar's appear animation closes
    // it too, but a level plays that animation from its end, past the event that would.)
    if (type == EIT_NEW_GAME) PlayServices::CloseTopBarPauseMenu();
    co_await eng::NextFrame{};
    if (type != EIT_NEW_GAME) co_return;
    if (PlayServices::IsChallengeMode()) {
        InitNewGameModeChallenger();
        PlayServices::PlayTopBarAnimation("TopAppear2", 1.f);
    } else {
        PlayServices::PlayTopBarAnimation("TopAppear2", 0.f);
        CreateBoardEffectModeClassic();
    }
}

void GameplayControl::InitNewGameModeClassic() {
    Level = 0;
    if (TopAdsBar) TopAdsBar->SetActive(false);
    PlayServices::ShowTopBarMode(true);
    if (Board && Board->childCount() > 0) Board->GetChild(0)->SetActive(true);
    _score = PlayServices::SavedCurrentScore();
    if (DailyPlay::Active())
        GameManager::SetAsideClassicRun();
    else
        GameManager::ResumeClassicRun();
    LoadDataBlockMoveModeClassic();
    InfoTopBarModeClassic();
    CreateBoardClassic();

    PlayServices::StopMusic();
    _isWin = _isShowWin = IsFailed = false;
    IsBoosterBomb = IsBoosterHammer = IsBoosterTnt = false;
    if (moveBlock) moveBlock->gameObject()->SetActive(false);
    _sound = 0;
    InitCamera();

    // The first-start tutorial, once, for a player who has not gone beyond the first level.
    if (!DailyPlay::Active() && !ListMap.empty() && !ListMap[0].LstTutorial.empty() &&
        !PlayServices::SavedIsShowTutorialClassic() && PlayServices::SavedLevelMax() <= 1 &&
        PlayServices::CanShowTutorial()) {
        PlayServices::SetSavedIsShowTutorialClassic(true);
        PlayServices::SaveData();
        PlayServices::ShowTutorial();
        return;
    }
    StartCoroutine(LoadStartBlockClassic());
}

void GameplayControl::InfoTopBarModeClassic() {
    PlayServices::ShowHighScoreTexts(PlayServices::SavedHighScore());
    PlayServices::ShowTopBarScore();
}

eng::Routine GameplayControl::ReplayBlockClassic() {
    for (Grid* g : ListAllGrids) g->gameObject()->SetActive(false);
    // Diagonals from the bottom-right corner to the top-left one.
    for (int s = SizeMatrixX + SizeMatrixY - 2; s >= 0; --s) {
        // x + y equals s along a diagonal. On an 8 x 8 board s runs from 14 to 0, and s = 14
        // reaches only cell (7, 7); the other pairs lie off the board, where GridAt gives null.
        // The 15 steps take about 0.45 seconds.
        for (int x = 0; x <= s; ++x) {
            if (Grid* g = GridAt(x, s - x)) {
                g->gameObject()->SetActive(true);
                g->AppearEffect();
            }
        }
        co_await eng::WaitForSeconds{0.03};
    }
}

eng::Routine GameplayControl::OutAnimation(EndOutAnimationType type) {
    co_await eng::NextFrame{};
    switch (type) {
        case EOT_SHOW_RATE_POPUP:
            if (RatePopup) RatePopup->SetActive(true);
            break;
        case EOT_SHOW_WIN_POPUP: {
            PlayServices::StopEffects();
            PlayServices::StopMusic();
            if (PanelVictory) PanelVictory->SetActive(true);
            // The level just won: Level has already moved on.
            PlayServices::ShowWinGoal(PanelVictory, QuestTargetsInPopupOrder(MapAt(Level - 1)));
            const int rate = world().storage() ? world().storage()->GetInt("ratePopupActive", 0) : 0;
            // Level is already the next one, so winning level 10 gives 11 % 10 == 1 and the rate
            // popup opens on top of the victory panel. A stored value above 0 suppresses it.
            if (Level % 10 == 1 && rate <= 0 && RatePopup) RatePopup->SetActive(true);
            break;
        }
        case EOT_SHOW_LOSE_POPUP:
            if (PlayServices::IsChallengeMode()) {
                if (LosePopup) {
                    LosePopup->SetActive(true);
                    // A loss leaves Level unchanged, so the goals come from MapAt(Level), unlike
                    // the win case.
                    PlayServices::ShowLoseGoal(LosePopup, QuestTargetsInPopupOrder(MapAt(Level)));
                }
            } else if (LosePopupClassic) {
                LosePopupClassic->SetActive(true);
            }
            break;
    }
}

void GameplayControl::ShowTipsThenStart() {
    // The level is chosen: from its tip on the bar tells that level, not the one just played.
    if (PlayServices::IsChallengeMode()) ShowLevelOnTopBar();
    if (PanelTips) {
        PanelTips->SetActive(true);
        return;
    }
    // What the tips panel does when it closes.
    if (PanelVictory) PanelVictory->SetActive(false);
    StartNewGame();
}

void GameplayControl::SetstartBlock(Block* b) {
    if (!b) return;
    // Stored first, since MoveBlockMoveOut takes no argument to receive the piece.
    _startBlock = b;
    MoveBlockMoveOut();
}

void GameplayControl::ShakeBoard(int lines) {
    if (!Board || !isActiveAndEnabled()) return;
    if (shake_.IsRunning()) StopCoroutine(shake_);
    // A stopped shake never reaches its own final restore, so its last offset is taken off here.
    // Without this, quick successive clears would make the board drift. After a finished shake the
    // offset is zero and nothing moves.
    Board->localPosition = Board->localPosition - shakeOffset_;
    shakeOffset_ = {};
    shake_ = StartCoroutine(ShakeBoardCoroutine(lines));
}

eng::Routine GameplayControl::ShakeBoardCoroutine(int lines) {
    // Two lines give 0.1; six or more reach the 0.3 cap.
    const float amp = std::min(0.05f * static_cast<float>(lines), 0.3f);
    constexpr float kDuration = 0.28f;
    float t = 0;
    while (t < kDuration && Board) {
        // Offsets are applied as deltas, so a layout move of the board during the shake is kept.
        const float k = 1.f - t / kDuration;
        // k falls from 1 towards 0, so the jitter fades out. For two lines at t = 0.14, k is 0.5
        // and each axis stays within 0.05.
        const eng::Vec3 off{shakeRng_.Range(-1.f, 1.f) * amp * k, shakeRng_.Range(-1.f, 1.f) * amp * k, 0};
        Board->localPosition = Board->localPosition - shakeOffset_ + off;
        shakeOffset_ = off;
        co_await eng::NextFrame{};
        t += world().time.deltaTime;
    }
    if (Board) Board->localPosition = Board->localPosition - shakeOffset_;
    // Zeroed so that the next ShakeBoard does not subtract the same offset twice.
    shakeOffset_ = {};
}

}  // namespace game
