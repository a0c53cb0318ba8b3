// The Classic game-over popup: count-up, best score and cup, the rate prompt, replay and the other buttons.
#include "screens/LosePopupClassicControl.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "data/DailyPlay.h"
#include "data/DailyWords.h"
#include "data/GameManager.h"
#include "data/Lang.h"
#include "data/PlayerStats.h"
#include "data/Words.h"
#include "engine/Animator.h"
#include "engine/Device.h"
#include "engine/Storage.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "play/InPlay.h"
#include "screens/EndPopupKit.h"
#include "screens/LoadingControl.h"
#include "screens/ScreenServices.h"
#include "screens/ShareCardController.h"
#include "screens/TextOutline.h"

namespace game {
namespace {

// Runs the end of a Classic or daily game as one coroutine that starts each time the popup is
// enabled. It resets the labels, takes over the score, clears the finished game, counts up, and
// then settles the best score and the rate prompt. canReplay stays false until the last step, so
// bPlayClick does nothing while the count-up runs. Daily games take their best from PlayerStats
// instead of the save record, and their best is only displayed here, not stored.
void Write(eng::Text* t, long value) {
    SetLabelText(t, std::to_string(value));
}

}  // namespace

void LosePopupClassicControl::OnEnable() {
    StartCoroutine(CountUpScore());
}

// Every early step up to the first wait runs before the one-second delay, so the popup never shows
// the previous game's numbers while it waits. The scene references are optional and are checked
// before use.
eng::Routine LosePopupClassicControl::CountUpScore() {
    if (ButtonPlay) ButtonPlay->SetActive(false);
    if (NewBest) NewBest->SetActive(false);
    if (Cup) Cup->Play("1");
    // A daily game stands beside Classic: its best is the best daily result, and the heading says
    // whether this game was the day's result or practice.
    const bool daily = DailyPlay::Active();
    eng::Storage* dailyStore = world().storage();
    const Lang lang = DeviceLang(world().device() ? world().device()->Language() : std::string());
    if (tHeading) {
        const auto& finish = DailyPlay::LastFinish();
        SetLabelText(tHeading, !daily                       ? Word(lang, "GameOver")
                               : finish && finish->practice ? DailyWord(lang, "DailyPracticeNote")
                                                            : DailyWord(lang, "DailyCounted"));
    }
    const int highScore = daily ? (dailyStore ? PlayerStats::Count(*dailyStore, PlayerStats::kDailyBest) : 0)
                                : GameManager::Record().HighScore;
    _bestScoreOld = static_cast<float>(highScore);
    Write(tBest, highScore);
    score = 0;
    Write(tScore, 0);
    canReplay = false;

    // The score is copied before the game is cleared; everything below works from this copy, so
    // the clearing cannot change the count-up or the best score.
    const int target = InPlay::Score();
    ClearGameData();

    co_await eng::WaitForSeconds{kDelay};
    ScreenServices::PlaySound("ScoreRun");
    float elapsed = 0;
    // The step is per frame, not per second. A score of 700 gives 5 a frame: at 60 frames a second
    // the 1.4 seconds reach only about 420, and the write after the loop jumps to 700. At 120
    // frames a second the total is reached early and the cap holds it there.
    const float step = static_cast<float>(target) / kStepsPerScore;
    while (elapsed <= kCountSeconds) {
        elapsed += world().time.deltaTime;
        score += step;
        // At high frame rates the fixed step passes the score before the time is up; never show more.
        Write(tScore, std::lround(std::min(score, static_cast<float>(target))));
        co_await eng::NextFrame{};
    }
    // Puts the exact score on show, whatever the frame rate let the loop reach.
    Write(tScore, target);
    if (ButtonPlay)
        if (auto* a = ButtonPlay->GetComponent<eng::Animator>()) a->Play("LosePopup BestScoreIcon Show");

    // The daily best may already include this game, so an equal score passes: 300 against a best
    // of 300 is celebrated. A score of zero or a practice game is not.
    if (daily) {
        // Counted when the game ended; a new daily best only shows.
        if (target > 0 && target >= highScore &&
            !(DailyPlay::LastFinish() && DailyPlay::LastFinish()->practice)) {
            ScreenServices::PlaySound("BestScore");
            if (Cup) Cup->Play("2");
            if (NewBest) NewBest->SetActive(true);
        }
    } else if (target > GameManager::Record().HighScore) {
        // Classic needs a strictly higher score, so matching the old best changes nothing. The
        // record is changed before the rate check below, which therefore sees the new best.
        ScreenServices::PlaySound("BestScore");
        GameManager::Change([target](DataSaveModule& save) { save.HighScore = target; });
        if (Cup) Cup->Play("2");
        if (NewBest) NewBest->SetActive(true);
        Write(tBest, target);
        ScreenServices::OnAddScoreToLeaderBoard(target);
    }

    const eng::Storage* storage = world().storage();
    // Without storage or without the key the countdown reads as 0 and does not hold the prompt
    // back. A first best of 600 reached in this very game is enough, provided the app has been
    // started at least three times.
    const int rateCountdown = storage ? storage->GetInt(LoadingControl::kRatePopupActive, 0) : 0;
    const DataSaveModule& save = GameManager::Record();
    if (rateCountdown <= 0 && save.CountOpenApp >= kRateMinOpenApp && save.HighScore >= kRateMinHighScore) {
        eng::GameObject* rate = InPlay::RatePopup();
        // The popup known to InPlay comes first; the search by name is the fallback, and if both
        // find nothing the prompt is skipped.
        if (!rate) rate = world().FindObject("RatePopup", true);
        if (rate) rate->SetActive(true);
    }

    if (ButtonPlay) ButtonPlay->SetActive(true);
    canReplay = true;
}

void LosePopupClassicControl::ClearGameData() {
    InPlay::ClearFinishedClassicGame();
}

void LosePopupClassicControl::bPlayClick() {
    if (!canReplay) return;
    ScreenServices::PlaySound("Tap");
    if (eng::GameObject* popup = InPlay::ClassicGameOverPopup()) popup->SetActive(false);
    InPlay::StartNewGame();
    gameObject()->SetActive(false);
}

// The card needs an active daily game, a stored finish and a panel carrying the card component. If
// one of them is absent, the general share text is used, so the button still leads somewhere.
void LosePopupClassicControl::ButtonShare() {
    // After a daily game the result itself is shared: the text with its board and the card.
    if (const auto& finish = DailyPlay::LastFinish(); DailyPlay::Active() && finish) {
        eng::GameObject* cardGo = world().FindObject("PanelShareCard", true);
        if (auto* card = cardGo ? cardGo->GetComponent<ShareCardController>() : nullptr) {
            ScreenServices::SetIsPauseSystem();
            ScreenServices::PlaySound("Tap");
            card->Show(finish->result, finish->board);
            return;
        }
    }
    const ScreenLinks& links = ScreenServices::Links();
    EndPopup::Share(world(), links.menuShareText, links.menuShareTitle);
}

void LosePopupClassicControl::ButtonRate() {
    EndPopup::Leaderboards();
}

void LosePopupClassicControl::ButtonHome() {
    EndPopup::Home(world());
}

}  // namespace game
