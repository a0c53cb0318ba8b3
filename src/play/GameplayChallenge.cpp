// Challenge mode on the controller: starting a level, the top bar's moves and clock, the two limits.
#include <algorithm>
#include <string>

#include "engine/Animator.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "play/Block.h"
#include "play/BlockColorDefine.h"
#include "play/GameplayControl.h"
#include "play/Grid.h"
#include "play/PlayServices.h"
#include "play/QuestKinds.h"
#include "play/TopAdsbar.h"

namespace game {
namespace {

/// The indicators appear one after the other once the goal popup has had its moment.
constexpr double kIndicatorDelay = 2.3;
/// From these many seconds (or moves) left the indicator warns.
constexpr int kTimeWarningAt = 20;
constexpr int kMoveWarningAt = 10;
/// The clock ticks audibly over its last seconds.
constexpr int kTimeTickFrom = 10;

void PlayState(eng::GameObject* obj, const std::string& state) {
    if (!obj) return;
    if (auto* a = obj->GetComponent<eng::Animator>(); a && a->HasState(state)) a->Play(state);
}

std::vector<eng::GameObject*> QuestIcons(const GameplayControl& gc) {
    std::vector<eng::GameObject*> icons;
    for (const QuestKindInfo* q : QuestKindsBy(&QuestKindInfo::barOrder)) icons.push_back(gc.*q->icon);
    return icons;
}

}  // namespace

void GameplayControl::InitNewGameModeChallenger() {
    if (!ListMap.empty() && Level >= static_cast<int>(ListMap.size())) {
        eng::Log::Warning("challenge: level " + std::to_string(Level) + " is past the last level; playing " +
                          std::to_string(ListMap.size() - 1));
        Level = static_cast<int>(ListMap.size()) - 1;
    }
    if (TopAdsBar) TopAdsBar->SetActive(true);
    PlayServices::ShowTopBarMode(false);
    ShowLevelOnTopBar();
    if (Board && Board->childCount() > 0) Board->GetChild(0)->SetActive(false);

    CreateBoardModeChallenger();

    _isWin = _isShowWin = IsFailed = false;
    _isLose = false;
    IsBoosterBomb = IsBoosterHammer = IsBoosterTnt = false;
    if (moveBlock) moveBlock->gameObject()->SetActive(false);
    _sound = 0;
    InitCamera();

    const MapInfor& L = MapAt(Level);
    // Without a tutorial controller in the scene the level simply starts.
    if (L.LstTutorial.empty() || PlayServices::SavedIsShowTutorialClassic() ||
        !PlayServices::CanShowTutorial()) {
        CreateBoardEffectModeChallenger();
    } else {
        for (eng::GameObject* icon : QuestIcons(*this))
            if (icon && icon->parent()) icon->parent()->SetActive(false);
        PlayServices::ShowTutorial();
    }

    if (TopAdsbar* bar = TopAdsbar::instance) {
        bar->Count = -1;
        bar->Init();
    }
}

void GameplayControl::ShowLevelOnTopBar() {
    PlayServices::ShowTopBarLevel(Level);
    // The indicators and quests of the level before go; this level's make their entrance once it starts.
    for (eng::GameObject* info : {PlayServices::TopBarMoveIndicator(), PlayServices::TopBarTimeIndicator()})
        if (info) info->SetActive(false);
    for (eng::GameObject* icon : QuestIcons(*this))
        if (icon && icon->parent()) icon->parent()->SetActive(false);
}

eng::Routine GameplayControl::InfoTopBarChallenger() {
    SetUpQuests();
    const MapInfor L = MapAt(Level);
    PlayServices::ShowTopBarLevel(Level);

    if (L.MaxMovePlay > 0) {
        co_await eng::WaitForSeconds{kIndicatorDelay};
        eng::GameObject* info = PlayServices::TopBarMoveIndicator();
        if (info) info->SetActive(true);
        SpawnFxAt(BlockColorDefine::Instance()->FxTimeMove, info, true);
        PlayState(info, _animationNormalTimeMove);
        MovePlay = L.MaxMovePlay;
        PlayServices::ShowTopBarMoves();
    } else if (eng::GameObject* info = PlayServices::TopBarMoveIndicator()) {
        info->SetActive(false);
    }

    if (L.MaxTimePlay < 1) {
        if (eng::GameObject* info = PlayServices::TopBarTimeIndicator()) info->SetActive(false);
        co_return;
    }
    co_await eng::WaitForSeconds{kIndicatorDelay};
    CancelInvoke("CountTimeGame");
    eng::GameObject* info = PlayServices::TopBarTimeIndicator();
    if (info) info->SetActive(true);
    SpawnFxAt(BlockColorDefine::Instance()->FxTimeMove, info, true);
    PlayState(info, _animationNormalTimeMove);
    TimePlay = L.MaxTimePlay;
    PlayServices::ShowTopBarClock();
    InvokeRepeating("CountTimeGame", 1.f, 1.f, [this] { CountTimeGame(); });
}

void GameplayControl::CountTimeGame() {
    --TimePlay;
    eng::GameObject* info = PlayServices::TopBarTimeIndicator();
    if (TimePlay == kTimeWarningAt) {
        PlayState(info, _animationWarningTimeMove);
        SpawnFxAt(BlockColorDefine::Instance()->FxWarningTimeMoveEnd, info, false);
        StartCoroutine(SoundWarning());
    }
    if (TimePlay <= 0) {
        TimePlay = 0;
        // Also while play is held by a shift or a booster: the level ends on time unless it is won.
        if (!IsGameEnding()) _limitReached = StartCoroutine(LimitReached(true));
        IsFailed = true;
        CancelInvoke("CountTimeGame");
    } else if (TimePlay <= kTimeTickFrom) {
        PlayServices::PlaySound("TimeOver");
    }
    PlayServices::ShowTopBarClock();
}

eng::Routine GameplayControl::SoundWarning() {
    double t = 0;
    while (t <= 2.0) {
        co_await eng::WaitForSeconds{0.3};
        t += 0.3;
        PlayServices::PlaySound("WarningMove");
    }
}

void GameplayControl::CountMovePlay() {
    --MovePlay;
    // Both indicators stand in the same place of the bar; the time one is the focus of either limit.
    eng::GameObject* timeInfo = PlayServices::TopBarTimeIndicator();
    if (MovePlay == kMoveWarningAt) {
        PlayState(PlayServices::TopBarMoveIndicator(), _animationWarningTimeMove);
        SpawnFxAt(BlockColorDefine::Instance()->FxWarningTimeMoveEnd, timeInfo, false);
        StartCoroutine(SoundWarning());
    }
    if (MovePlay < 1) {
        IsFailed = true;
        MovePlay = 0;
        // The drop that used the last move may also meet every quest, when its clears land: that move
        // wins the level.
        if (!IsGameEnding()) _limitReached = StartCoroutine(LimitReached(false));
    }
    PlayServices::ShowTopBarMoves();
}

void GameplayControl::SpawnFxAt(const std::string& templ, eng::GameObject* at, bool asChild) {
    if (!at || templ.empty() || !world().pool().HasTemplate(templ)) return;
    world().pool().Spawn(templ, at->position(), 0, asChild ? at : nullptr);
}

}  // namespace game
