// The Classic game-over popup (count-up, best score, cup, replay), the rate prompt's conditions and
// buttons, and the round buttons every end popup shares.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/GameManager.h"
#include "engine/Animator.h"
#include "engine/Log.h"
#include "engine/Storage.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "fresh_game_fixture.h"
#include "platform/headless/HeadlessAudio.h"
#include "platform/headless/HeadlessDevice.h"
#include "play/Block.h"
#include "play/GameplayControl.h"
#include "play/PlayServices.h"
#include "scenes/Scenes.h"
#include "screens/LoadingControl.h"
#include "screens/LosePopupClassicControl.h"
#include "screens/LosePopupControl.h"
#include "screens/RateControl.h"
#include "screens/ScreenServices.h"
#include "screens/UITopControl.h"
#include "screens/UiManager.h"
#include "services/API.h"
#include "services/Analytics.h"
#include "services/AudioManager.h"
#include "services/CrossAdsController.h"
#include "services/GPG_LeaderboardManager.h"
#include "services/HouseAdNetwork.h"

namespace {

namespace fs = std::filesystem;
using game::GameManager;
using game::GameplayControl;
using game::LosePopupClassicControl;
using game::ScreenServices::Hooks;

// Loads the real play scene in a headless world, forces the end of a game through GameOver, and
// steps frames to watch the popups, the saved record and the service hooks. SetUp prepares one
// world per test, and the tests share it through gc and pop, which point into that world. Opening
// a popup is what starts its work, so scores, record and countdown have to be in place before it
// is activated. Several tests loop over cases in the same world and therefore put flags, event
// lists and panels back between rounds.
constexpr float kFrame = 1.f / 120.f;
constexpr const char* kRateKey = game::LoadingControl::kRatePopupActive;

/// A Classic game in the real play scene, brought to its end by hand.
class PopupTest : public gametest::FreshGameTest {
  protected:
    fs::path dir;
    std::unique_ptr<eng::World> w;
    std::vector<std::string> sounds;
    std::vector<int64_t> posted;
    int leaderboardOpened = 0;
    // Both pointers refer to components owned by the world and are valid only until TearDown
    // resets it.
    GameplayControl* gc = nullptr;
    LosePopupClassicControl* pop = nullptr;

    void SetUp() override {
        FreshGameTest::SetUp();
        dir = fs::temp_directory_path() / ("bw_screens_popup_" + std::to_string(getpid()));
        // The name holds just the process id, so tests in one process reuse the directory;
        // removing it first gives each an empty one.
        fs::remove_all(dir);
        fs::create_directories(dir);
        auto& h = Hooks();
        h.playSound = [this](const std::string& cue) { sounds.push_back(cue); };
        h.addScoreToLeaderBoard = [this](int64_t s) { posted.push_back(s); };
        h.showLeaderBoard = [this] { ++leaderboardOpened; };
        eng::WorldConfig cfg;
        cfg.storage = std::make_unique<eng::Storage>((dir / "prefs.json").string());
        w = std::make_unique<eng::World>(std::move(cfg));
        w->SetAudio(std::make_unique<plat::HeadlessAudio>(w->events));
        w->SetDevice(std::make_unique<plat::HeadlessDevice>(w->events, "en", "com.blockwise.puzzle"));
        // The play scene is loaded without a menu before it, so the GameManager object is created
        // here by hand.
        w->CreateObject("GameManager")->AddComponent<GameManager>();
        game::ClassicFill(GameManager::RecordForTests());
        game::RegisterScenes(*w);
        w->LoadSceneNow("scn_play");
        gc = GameplayControl::instance;
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use gc
        // and pop without checking them again.
        ASSERT_NE(gc, nullptr);
        ASSERT_NE(gc->LosePopupClassic, nullptr);
        pop = gc->LosePopupClassic->GetComponent<LosePopupClassicControl>();
        ASSERT_NE(pop, nullptr);
        Run(1.0f);
    }
    void TearDown() override {
        w.reset();
        fs::remove_all(dir);
        FreshGameTest::TearDown();
    }

    void Run(float seconds) {
        // Rounds to the nearest frame: 2.2 s gives 264 frames, and Run(kFrame) would give exactly
        // one.
        const int frames = static_cast<int>(seconds * 120.f + 0.5f);
        for (int i = 0; i < frames; ++i) w->Step(kFrame);
    }
    /// The game is over with `target` points; the popup opens.
    void GameOver(int target, int highScore, int openApp = 1, int rateCountdown = 0) {
        // Record, countdown and score are set before the popup is activated, because it takes them
        // over as it opens: the best score is already on show before a frame has run.
        GameManager::RecordForTests().HighScore = highScore;
        GameManager::RecordForTests().CountOpenApp = openApp;
        w->storage()->SetInt(kRateKey, rateCountdown);
        gc->SetScore(target);
        gc->IsFailed = true;
        // Emptied just before opening, so Count sees the cues of this popup alone.
        sounds.clear();
        gc->LosePopupClassic->SetActive(true);
    }
    std::string Score() const { return pop->tScore->text; }
    // A scene without the prompt counts as not shown.
    bool RateShown() const { return gc->RatePopup && gc->RatePopup->activeSelf(); }
    int Count(const std::string& cue) const {
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), cue));
    }
};

TEST_F(PopupTest, CountUpWaitsASecondThenClimbsByAFixedStepToTheScore) {
    // Leftovers of a game in progress, planted so that the checks below can see the popup wipe
    // them.
    GameManager::RecordForTests().CurrentScore = 123;
    GameManager::RecordForTests().board[5] = 1;
    GameOver(700, 250);
    EXPECT_EQ(Score(), "0");
    EXPECT_EQ(pop->tBest->text, "250");
    EXPECT_FLOAT_EQ(pop->_bestScoreOld, 250.f);
    EXPECT_FALSE(pop->ButtonPlay->activeSelf());
    EXPECT_EQ(pop->Cup->CurrentState(), "1");
    // The finished game is gone from the record, and the tray already holds a fresh deal.
    EXPECT_EQ(GameManager::RecordForTests().CurrentScore, 0);
    EXPECT_EQ(GameManager::RecordForTests().board[5], 0);
    for (game::Block* b : gc->listStartBlock) EXPECT_TRUE(b->gameObject()->activeSelf());

    int frames = 0;
    // The limit of 300 frames makes a missing cue fail the check below instead of looping for
    // ever.
    while (Count("ScoreRun") == 0 && frames < 300) {
        w->Step(kFrame);
        ++frames;
    }
    EXPECT_NEAR(frames, 120, 1);  // one second
    // The frame that plays the cue already shows the first step, so entry i holds 5 * (i + 1):
    // entry 3 is 20, entry 100 is 505, and 700 is reached at entry 139. The 200 further frames
    // leave room to see it stay there.
    std::vector<int> shown{std::stoi(Score())};
    for (int i = 0; i < 200; ++i) {
        w->Step(kFrame);
        shown.push_back(std::stoi(Score()));
    }
    // 700 / 140 = 5 points per frame, never past the score, and the score exactly at the end.
    EXPECT_EQ((std::vector<int>(shown.begin(), shown.begin() + 4)), (std::vector<int>{5, 10, 15, 20}));
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_LE(shown[100], 700);
    EXPECT_EQ(shown.back(), 700);
    EXPECT_TRUE(pop->canReplay);
    EXPECT_TRUE(pop->ButtonPlay->activeSelf());
    EXPECT_EQ(pop->ButtonPlay->GetComponent<eng::Animator>()->CurrentState(), "LosePopup BestScoreIcon Show");
    EXPECT_EQ(Count("ScoreRun"), 1);
}

// A tie is not a new best: 250 over 250 keeps the old cup and posts nothing, and neither does 0
// over 0. 700 over 250 changes the record, the save, the label, the cup and the leaderboard
// together.
TEST_F(PopupTest, OnlyAStrictlyHigherScoreIsANewBest) {
    const struct {
        int target, high;
        bool best;
    } cases[] = {{700, 250, true}, {250, 250, false}, {100, 250, false}, {0, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.target) + " over " + std::to_string(c.high));
        posted.clear();
        GameOver(c.target, c.high);
        // Enough for the one-second wait and the count-up, which for 700 points takes 140 frames,
        // about 1.2 s.
        Run(3.0f);
        const int expectedHigh = c.best ? c.target : c.high;
        EXPECT_EQ(Count("BestScore"), c.best ? 1 : 0);
        EXPECT_EQ(GameManager::RecordForTests().HighScore, expectedHigh);
        if (c.best) {
            // Reads the saved text back, so a new best that lived only in memory would fail.
            EXPECT_EQ(game::LoadSaveText(w->storage()->GetString(game::kSaveKey)).record.HighScore, c.target);
        }
        EXPECT_EQ(pop->tBest->text, std::to_string(expectedHigh));
        EXPECT_EQ(pop->Cup->CurrentState(), c.best ? "2" : "1");
        EXPECT_EQ(pop->NewBest->activeSelf(), c.best) << "\"New best!\" only on a new best";
        EXPECT_EQ(w->FindObject("TxtNewBestOutLine", true)->activeInHierarchy(), c.best)
            << "nor its dark copy";
        // Compares the whole list, so posting the same score twice would fail as well.
        EXPECT_EQ(posted, c.best ? std::vector<int64_t>{c.target} : std::vector<int64_t>{});
        EXPECT_EQ(Score(), std::to_string(c.target));
        // Closed again so that the next GameOver really opens the popup rather than activating one
        // that is already active.
        gc->LosePopupClassic->SetActive(false);
    }
}

TEST_F(PopupTest, ZeroScoreShowsZeroThroughoutAndReplayComesAfterAboutTwoAndAHalfSeconds) {
    GameOver(0, 40);
    for (int i = 0; i < 2 * 120 + 36; ++i) {  // 2.3 s
        w->Step(kFrame);
        ASSERT_EQ(Score(), "0");
    }
    // Replay is still locked after 276 frames and open after 24 more, so the unlocking falls
    // between 2.3 and 2.5 s even though there is nothing to count.
    EXPECT_FALSE(pop->canReplay);
    Run(0.2f);
    EXPECT_TRUE(pop->canReplay);
    EXPECT_EQ(Count("BestScore"), 0);
}

TEST_F(PopupTest, ReplayWorksOnlyOnceTheCountUpHasFinished) {
    GameOver(300, 0);
    // Too early: the click must do nothing at all, not even play its sound.
    pop->bPlayClick();
    EXPECT_TRUE(gc->LosePopupClassic->activeSelf());
    EXPECT_EQ(Count("Tap"), 0);
    Run(3.0f);
    pop->bPlayClick();
    EXPECT_FALSE(gc->LosePopupClassic->activeSelf());
    EXPECT_EQ(Count("Tap"), 1);
    // Gives the restart time to finish before the new game's state is read.
    Run(1.0f);
    EXPECT_FALSE(gc->IsFailed);  // a new game is on
    EXPECT_EQ(gc->Score(), 0);
}

// The prompt needs a countdown of 0 or less, at least three starts and a best score of at least
// 600. The best is taken after this game has been counted: 650 over 0 qualifies, 599 over 0 does
// not. A countdown of -4 passes, while 1 holds the prompt back.
TEST_F(PopupTest, RatePromptNeedsCountdownDoneThirdStartAndBestOf600) {
    const struct {
        const char* name;
        int countdown, openApp, high, target;
        bool shown;
    } cases[] = {
        {"all met", 0, 3, 600, 10, true},
        {"second start", 0, 2, 900, 10, false},
        {"best below 600", 0, 3, 599, 10, false},
        {"held back", 1, 5, 900, 10, false},
        {"new best reaches 600", -4, 3, 0, 650, true},
        {"new best short of 600", 0, 3, 0, 599, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A prompt shown by the previous case would still be open and spoil the early check below.
        gc->RatePopup->SetActive(false);
        GameOver(c.target, c.high, c.openApp, c.countdown);
        Run(2.2f);
        EXPECT_FALSE(RateShown());  // not before the count-up is over
        Run(0.6f);
        EXPECT_EQ(RateShown(), c.shown);
        gc->LosePopupClassic->SetActive(false);
    }
}

TEST_F(PopupTest, RateButtonsHideThePromptAndHoldItBack) {
    const struct {
        const char* button;
        // The value the button writes to the countdown. Each app start takes one off, so 10 from
        // the close button is used up after ten starts, against a thousand for the other two.
        int holdBack;
        const char* cue;
        bool opensStore;
    } cases[] = {{"BtnRate", 1000, "Tap", true},
                 {"BtnLater", 1000, "Tap", false},
                 {"BtnCloseRate", 10, "Tap_back", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        game::API::IsPauseSystem = false;
        w->storage()->SetInt(kRateKey, 0);
        // Opened directly, without a finished game: the conditions have their own test, and here
        // only the buttons matter.
        gc->RatePopup->SetActive(true);
        EXPECT_EQ(gc->RatePopup->GetComponent<game::RateControl>()->ani->CurrentState(), "RatePopup");
        sounds.clear();
        (void)w->events.Drain();
        gc->RatePopup->Find(c.button)->GetComponent<eng::Button>()->Click();
        // The button hides the prompt within the click; no frame has run since.
        EXPECT_FALSE(gc->RatePopup->activeSelf());
        EXPECT_EQ(w->storage()->GetInt(kRateKey), c.holdBack);
        EXPECT_EQ(sounds, std::vector<std::string>{c.cue});
        int urls = 0;
        for (auto& e : w->events.Drain())
            if (e["type"] == "url") {
                ++urls;
                EXPECT_NE(e["url"].get<std::string>().find("id=com.blockwise.puzzle"), std::string::npos);
            }
        EXPECT_EQ(urls, c.opensStore ? 1 : 0);
        // The flag is set just when the player is sent out to the store. It was cleared at the top
        // of the round, so an earlier button cannot have left it on.
        EXPECT_EQ(game::API::IsPauseSystem, c.opensStore);
    }
}

TEST_F(PopupTest, GameOverSideButtons) {
    GameOver(50, 0);
    Run(3.0f);
    sounds.clear();
    (void)w->events.Drain();
    // On this popup ButtonRate opens the leaderboard, not the rate prompt.
    pop->ButtonRate();
    EXPECT_EQ(leaderboardOpened, 1);
    EXPECT_TRUE(game::API::IsPauseSystem);
    pop->ButtonShare();
    int shares = 0;
    for (auto& e : w->events.Drain())
        if (e["type"] == "share") {
            ++shares;
            EXPECT_EQ(e["text"], game::ScreenServices::Links().menuShareText);
            EXPECT_EQ(e["target"], "com.blockwise.puzzle");
        }
    EXPECT_EQ(shares, 1);
    pop->ButtonHome();
    // Home does not leave the scene at once; it opens PanelQuitLevelMap first.
    EXPECT_TRUE(gc->PanelQuitLevelMap->activeSelf());
    EXPECT_EQ(sounds, (std::vector<std::string>{"Tap", "Tap", "Tap"}));
}

// The three end popups' round buttons come from one builder and one set of actions: each still does its
// own popup's job (the win popup shares the win text, the others the menu's).
TEST_F(PopupTest, EveryEndPopupsRoundButtonsReachTheirActions) {
    const game::ScreenLinks& links = game::ScreenServices::Links();
    struct Case {
        eng::GameObject* popup;
        std::string shareText;
    };
    const Case cases[] = {{gc->LosePopupClassic, links.menuShareText},
                          {gc->LosePopup, links.menuShareText},
                          {gc->PanelVictory, links.winShareText}};
    eng::GameObject* stats = w->FindObject("PanelStats", true);
    ASSERT_NE(stats, nullptr);
    for (const Case& c : cases) {
        ASSERT_NE(c.popup, nullptr);
        SCOPED_TRACE(c.popup->name);
        // An ASSERT leaves only the lambda, and works here because the lambda returns nothing.
        // After a missing button the round goes on, and the checks that follow fail too.
        auto press = [&c](const char* name) {
            // Looks beneath one popup, since the three use the same button names. The popups
            // themselves are not opened in this test; their buttons are found and clicked all the
            // same.
            eng::GameObject* b = c.popup->Find(name);
            ASSERT_NE(b, nullptr) << name;
            b->GetComponent<eng::Button>()->Click();
        };
        sounds.clear();
        leaderboardOpened = 0;
        game::API::IsPauseSystem = false;
        (void)w->events.Drain();
        // The home and stats buttons of the previous round opened these two panels, so they are
        // closed to make this round's presses show.
        gc->PanelQuitLevelMap->SetActive(false);
        stats->SetActive(false);

        press("ButtonShare");
        std::vector<std::string> shared;
        for (auto& e : w->events.Drain())
            if (e["type"] == "share") {
                shared.push_back(e["text"]);
                EXPECT_EQ(e["target"], "com.blockwise.puzzle");
            }
        // The whole list is compared: one press must give exactly one share, with this popup's own
        // text.
        EXPECT_EQ(shared, std::vector<std::string>{c.shareText});
        EXPECT_TRUE(game::API::IsPauseSystem);
        press("ButtonRate");
        EXPECT_EQ(leaderboardOpened, 1);
        press("ButtonHome");
        EXPECT_TRUE(gc->PanelQuitLevelMap->activeSelf());
        press("ButtonStats");
        EXPECT_TRUE(stats->activeSelf());
        EXPECT_EQ(sounds, (std::vector<std::string>{"Tap", "Tap", "Tap", "Tap"}));
    }
}

}  // namespace

TEST_F(PopupTest, TheGameOverPopupSaysSoAndTheLosePopupSaysWhyAndHowFarEachQuestGot) {
    eng::GameObject* over = w->FindObject("TxtGameOver", true);
    ASSERT_NE(over, nullptr);
    EXPECT_EQ(over->GetComponent<eng::Text>()->text, "Game over");

    auto* lose = gc->LosePopup->GetComponent<game::LosePopupControl>();
    ASSERT_NE(lose, nullptr);
    eng::GameObject* anchor = gc->gameObject();
    struct Case {
        // A plain function pointer is enough, as the lambdas capture nothing. They share one
        // signature, so the first takes an anchor it does not use.
        void (*init)(game::LosePopupControl&, eng::GameObject*);
        const char* heading;
    };
    const Case cases[] = {
        {[](game::LosePopupControl& p, eng::GameObject*) { p.InitLoseNoSpace(); }, "No space left"},
        {[](game::LosePopupControl& p, eng::GameObject* g) { p.InitLoseOutMove(g); }, "Out of moves"},
        {[](game::LosePopupControl& p, eng::GameObject* g) { p.InitLoseOutTime(g); }, "Out of time"},
        {[](game::LosePopupControl& p, eng::GameObject* g) { p.InitLoseTimeBlock(g); },
         "A time block ran out"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading);
        // The reason is set while the popup is still hidden, and the goals are filled in after it
        // is active; the heading must survive both steps.
        c.init(*lose, anchor);
        gc->QuestBlock = 18;
        gc->QuestIce = 30;  // more than asked: shown as done, not past it
        gc->QuestScore = 120;
        // What the level asks for, by quest index; 0 means not asked. The counts on gc are what
        // was reached, so 18 of 24 blocks reads 18/24, while 30 ice against 6 is held at 6/6.
        std::vector<int> targets(18, 0);
        targets[1] = 24;   // blocks
        targets[3] = 6;    // ice
        targets[7] = 500;  // score
        gc->LosePopup->SetActive(true);
        lose->InitInfoGoal(targets);
        EXPECT_EQ(lose->TxtReason->text, c.heading);
        // A missing row or label yields a question mark, so the comparison fails with a readable
        // message instead of a null access.
        auto progress = [](eng::GameObject* row) {
            eng::GameObject* t = row ? row->Find("TxtProgress") : nullptr;
            return t ? t->GetComponent<eng::Text>()->text : std::string("?");
        };
        EXPECT_EQ(progress(lose->QuestBlock), "18/24");
        EXPECT_EQ(progress(lose->QuestIce), "6/6");
        EXPECT_EQ(lose->TxtQuestScore->text, "120/500");
        // Its target stayed 0, so the row is hidden rather than shown as 0/0.
        EXPECT_FALSE(lose->QuestDog->activeSelf());
        gc->LosePopup->SetActive(false);
    }
}

TEST_F(PopupTest, TheBoardDimsAndSaysPausedWhileThePauseMenuIsOpen) {
    auto* top = game::UITopControl::instance;
    ASSERT_NE(top, nullptr);
    eng::GameObject* veil = w->FindObject("PauseVeil", true);
    ASSERT_NE(veil, nullptr);
    EXPECT_FALSE(veil->activeSelf());
    // Opened as the menu's animation opens it.
    top->PausePanel->SetActive(true);
    Run(0.1f);
    EXPECT_TRUE(top->PausePanel->activeInHierarchy());
    EXPECT_TRUE(veil->activeSelf());
    EXPECT_EQ(w->FindObject("TxtPaused", true)->GetComponent<eng::Text>()->text, "Paused");
    // The veil takes the touches that miss the menu; the menu and the pause button stand in front of it.
    EXPECT_TRUE(veil->GetComponent<eng::Image>()->raycastTarget);
    // Asks which element a touch at the button's centre would reach. If the veil lay in front, it
    // would be returned instead, and the menu could not be used while paused.
    for (const char* name : {"BtnContinue", "BtnPause"}) {
        eng::GameObject* b = w->FindObject(name, true);
        const eng::Rect r = w->UiScreenRect(b);
        EXPECT_EQ(w->UiAt({r.x + r.w / 2, r.y + r.h / 2}), b) << name;
    }
    top->ButtonContinue();
    // Allows time for the menu to close; the veil must go away with it.
    Run(1.0f);
    EXPECT_FALSE(top->PausePanel->activeInHierarchy());
    EXPECT_FALSE(veil->activeSelf());
    // Restart and Continue must not share one picture, or the player could not tell them apart.
    EXPECT_NE(w->FindObject("BtnRestart", true)->GetComponent<eng::Image>()->sprite,
              w->FindObject("BtnContinue", true)->GetComponent<eng::Image>()->sprite);
}
