// Menu flow: the open-app cycle over several app starts, one-mode and two-mode home, the mode decision, home
// buttons.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "data/GameManager.h"
#include "engine/Log.h"
#include "engine/Storage.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "fresh_game_fixture.h"
#include "platform/headless/HeadlessAudio.h"
#include "platform/headless/HeadlessDevice.h"
#include "play/PlayServices.h"
#include "scenes/MenuScene.h"
#include "scenes/Scenes.h"
#include "screens/LoadingControl.h"
#include "screens/PanelLoadingController.h"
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
using game::ScreenServices::Hooks;

// Steps the real menu scene through a headless world at 120 frames a second and checks what is
// shown, what is stored and which service hooks were called. StartApp throws the old world and the
// statics away and builds new ones on the same prefs.json, so storage is the one thing that passes
// from one app start to the next. The hooks answer from the fixture's fields and count calls into
// them, so a test sets remote and crossPresent before it runs frames. A hook that a test replaces
// has to be set after StartApp, which installs the standard set again.
constexpr float kFrame = 1.f / 120.f;
constexpr const char* kAppId = "com.blockwise.puzzle";

/// Remote settings as the open-app sequence and the mode routine read them.
struct Remote {
    // Counts only together with doneAt >= 0: the success hook reports false for a fetch that never
    // finishes, even when this is true.
    bool success = true;
    double doneAt = 0;  // seconds of real time; < 0 never
    int numberModeOpen = 2;
    // The cases fill this struct by position, so the order of the fields matters: {true, 0, 2, 1,
    // 2, 1} means one cross-promotion and two full-screen turns per cycle, with the ad switch on.
    int crossPerCycle = 0, fullPerCycle = 0, fullSwitch = 0;
};

/// App starts that share one storage file; each start is a fresh world and fresh statics.
class MenuTest : public gametest::FreshGameTest {
  protected:
    fs::path dir;
    // Null between two starts, which is why the fetch hook tests it before reading the clock.
    std::unique_ptr<eng::World> w;
    Remote remote;
    bool crossPresent = false;
    // StartApp does not reset these counts. A test that wants the calls of one start alone zeroes
    // them itself.
    int fullAsked = 0, crossShown = 0;
    std::vector<std::string> sounds;
    struct Event {
        std::string name, param;
        int value;
    };
    std::vector<Event> analytics;

    void SetUp() override {
        FreshGameTest::SetUp();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Process id, suite and test name together keep tests that run at the same time from
        // sharing a prefs.json.
        dir = fs::temp_directory_path() /
              ("bw_screens_" + std::to_string(getpid()) + "_" + info->test_suite_name() + "_" + info->name());
        fs::remove_all(dir);
        // Names of parameterised suites and tests contain a slash, so the path can be several
        // directories deep and the parents have to be created too.
        fs::create_directories(dir);
    }
    void TearDown() override {
        // The world owns the storage on this directory, so it is destroyed before the directory is
        // removed.
        w.reset();
        fs::remove_all(dir);
        FreshGameTest::TearDown();
    }

    // Called at every StartApp, after the statics are reset. The lambdas capture the fixture and
    // read its fields when they are called, so changing remote between frames changes the answers
    // without a new installation.
    void InstallHooks() {
        auto& h = Hooks();
        h.playSound = [this](const std::string& cue) { sounds.push_back(cue); };
        h.showFull = [this](std::function<void()> closed) {
            ++fullAsked;
            if (closed) closed();  // no ad available: the callback runs at once
        };
        h.showBanner = [](bool) {};
        h.remoteFetchDone = [this] {
            // The clock is that of the current world, so doneAt = 0.5 means half a second into
            // this start, and a negative value never becomes done.
            return remote.doneAt >= 0 && w && w->time.realtimeSinceStartup >= remote.doneAt;
        };
        h.remoteFetchSuccess = [this] { return remote.success && remote.doneAt >= 0; };
        h.remoteLong = [this](const std::string& key) -> int64_t {
            // Keys are matched by their exact text; one that is not listed here reads as 0.
            if (key == "NumberModeOpen") return remote.numberModeOpen;
            if (key == "ShowCrossWhenOpenApp") return remote.crossPerCycle;
            if (key == "ShowFullWhenOpenApp") return remote.fullPerCycle;
            if (key == "ShowFull") return remote.fullSwitch;
            return 0;
        };
        h.crossAdsPresent = [this] { return crossPresent; };
        h.showCrossAds = [this] { ++crossShown; };
        h.logEvent = [this](const std::string& n, const std::string& p, int v) {
            analytics.push_back({n, p, v});
        };
    }

    /// A fresh app start on the shared storage; the play scene is a stand-in so only the menu runs.
    void StartApp() {
        // Writes what the old run stored to prefs.json before its world goes. The new Storage
        // below loads that file, and this is how counters and the save record reach the next
        // start.
        if (w) w->storage()->Flush();
        w.reset();
        // The order matters: the old world is already gone, so nothing of it is left to use the
        // statics, and the new one is not built yet, so it starts from clean values.
        game::ResetGameStatics();
        InstallHooks();
        eng::WorldConfig cfg;
        cfg.storage = std::make_unique<eng::Storage>((dir / "prefs.json").string());
        cfg.storage->Load();
        w = std::make_unique<eng::World>(std::move(cfg));
        w->SetAudio(std::make_unique<plat::HeadlessAudio>(w->events));
        w->SetDevice(std::make_unique<plat::HeadlessDevice>(w->events, "en", kAppId));
        w->RegisterScene("main_menu", [](eng::World& world) { game::BuildMenuScene(world); });
        w->RegisterScene("scn_play", [](eng::World&) {});
        // Loads the scene within this call, so a test can look up menu objects straight after
        // StartApp without running a frame.
        w->LoadSceneNow("main_menu");
    }

    void Run(float seconds) {
        // Adding a half rounds to the nearest frame instead of cutting off: 2.5 s gives 300
        // frames, and a product that float error leaves just under 1 still gives the one frame
        // that Run(kFrame) asks for.
        const int frames = static_cast<int>(seconds * 120.f + 0.5f);
        for (int i = 0; i < frames; ++i) w->Step(kFrame);
    }
    /// Past the loading intro and the open-app sequence.
    void RunPastIntro() { Run(2.5f); }

    // The second argument includes inactive objects, so a hidden panel is found as well.
    eng::GameObject* Obj(const char* name) { return w->FindObject(name, true); }
    // Looks at the whole parent chain, not just the object's own flag: a button on a hidden panel
    // is not shown. A name that is not in the scene also counts as not shown.
    bool Shown(const char* name) {
        eng::GameObject* g = Obj(name);
        return g && g->activeInHierarchy();
    }
    // Clicks the first shown object of that name that carries a Button. Names can repeat within
    // the scene, so `under` narrows the search to one panel. The walk ends with the click, so
    // objects the click adds or removes do not disturb the loop; finding no button is a test
    // failure, not a crash.
    void Press(const char* name, eng::GameObject* under = nullptr) {
        for (eng::GameObject* g : w->AllObjects()) {
            if (g->name != name || !g->activeInHierarchy()) continue;
            if (under && !IsUnder(g, under)) continue;
            if (auto* b = g->GetComponent<eng::Button>()) return b->Click();
        }
        ADD_FAILURE() << "no shown button " << name;
    }
    // The root counts as being under itself.
    static bool IsUnder(const eng::GameObject* g, const eng::GameObject* root) {
        for (; g; g = g->parent())
            if (g == root) return true;
        return false;
    }
    // An absent key reads as 0, the same as a stored 0. Tests that must tell the two apart ask
    // HasKey.
    int Stored(const char* key) { return w->storage()->GetInt(key, 0); }
};

// ---------------------------------------------------------------- open-app cycle

struct CycleCase {
    // Becomes the last part of the test's name, so it must be unique in the suite and made of
    // letters, digits and underscores, as GoogleTest requires.
    const char* name;
    Remote remote;
    /// Per opening (1, 2, 3 ...): 'C' cross-promotion, 'F' full-screen ad asked for, '-' nothing.
    std::string expected;
};

class OpenAppCycle : public MenuTest, public ::testing::WithParamInterface<CycleCase> {};

// Plays one app start per letter of `expected` and builds the same kind of string from what was
// asked for. The turn is carried in storage, so the starts have to share the file and run in
// order.
TEST_P(OpenAppCycle, OpeningsFollowTheCycle) {
    const CycleCase& c = GetParam();
    // The counted cycle needs cross-promotion to be present. Without it the menu asks for one ad
    // per run and writes no counters.
    crossPresent = true;
    remote = c.remote;
    std::string seen;
    for (size_t opening = 1; opening <= c.expected.size(); ++opening) {
        StartApp();
        fullAsked = crossShown = 0;
        RunPastIntro();
        // At most one request per opening; otherwise the single letter below would hide the second
        // one.
        ASSERT_LE(fullAsked + crossShown, 1) << "opening " << opening;
        seen += crossShown ? 'C' : fullAsked ? 'F' : '-';
        EXPECT_TRUE(Shown("PanelHome")) << "opening " << opening << " did not go on";
    }
    EXPECT_EQ(seen, c.expected);
}

// In OneCrossTwoFull a cycle has 1 + 2 = 3 turns. The first opening stays free, openings 2 to 4
// give C, F, F, and openings 5 to 7 repeat them; the eighth starts a third round with C.
INSTANTIATE_TEST_SUITE_P(
    Screens, OpenAppCycle,
    ::testing::Values(
        CycleCase{"OneCrossTwoFull", {true, 0, 2, 1, 2, 1}, "-CFFCFFC"},
        // Without remote settings the fixed values 0 / 1 / 1 ask for an ad at every opening from the second.
        CycleCase{"NoRemoteSettings", {false, -1, 2, 5, 5, 1}, "-FFFF"},
        // The switch off: the full-screen turns still pass, but no ad is asked for.
        CycleCase{"FullSwitchOff", {true, 0, 2, 1, 1, 0}, "-C-C-"},
        CycleCase{"AllZero", {true, 0, 2, 0, 0, 0}, "----"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuTest, FirstOpeningLeavesTheCountersAloneAndCyclesRestartWhenFull) {
    crossPresent = true;
    remote = {true, 0, 2, 1, 1, 1};
    StartApp();
    RunPastIntro();
    // HasKey is asked because Stored would give 0 for a missing key too, and the point here is
    // that nothing was written.
    EXPECT_FALSE(w->storage()->HasKey("ShowCross"));
    EXPECT_FALSE(w->storage()->HasKey("ShowFull"));

    StartApp();  // second opening: the cross-promotion's turn
    RunPastIntro();
    EXPECT_EQ(crossShown, 1);
    EXPECT_EQ(Stored("ShowCross"), 1);
    EXPECT_EQ(Stored("ShowFull"), 0);

    StartApp();  // third: the ad's turn completes the cycle, both counters go back to 0
    RunPastIntro();
    EXPECT_EQ(fullAsked, 1);
    EXPECT_EQ(Stored("ShowCross"), 0);
    EXPECT_EQ(Stored("ShowFull"), 0);
}

TEST_F(MenuTest, ReturningToTheMenuRunsTheSequenceAgain) {
    crossPresent = true;
    // No cross-promotion turns and three ad turns: with the counter going 1, 2 the cycle is not
    // yet full, so the second value can be read before it would go back to 0.
    remote = {true, 0, 2, 0, 3, 1};
    StartApp();
    RunPastIntro();
    StartApp();
    RunPastIntro();
    EXPECT_EQ(Stored("ShowFull"), 1);
    w->LoadScene("main_menu");
    // One frame lets the requested scene change take place, so that RunPastIntro has its full 2.5
    // s for the new menu.
    Run(kFrame);
    RunPastIntro();
    // One request came from the second start and one from the return to the menu; the very first
    // opening asked for nothing.
    EXPECT_EQ(fullAsked, 2);
    EXPECT_EQ(Stored("ShowFull"), 2);
}

TEST_F(MenuTest, WithoutCrossPromotionOneAdIsAskedForPerRun) {
    remote = {true, 0, 2, 1, 1, 1};
    StartApp();  // even the very first opening asks, and no counter is used
    RunPastIntro();
    EXPECT_EQ(fullAsked, 1);
    // The flag marks that this run has had its ad. The reload of the menu below goes on to the
    // home panel with the count still at 1.
    EXPECT_TRUE(GameManager::instance->AdsShowFullOpenApp);
    w->LoadScene("main_menu");
    Run(kFrame);
    RunPastIntro();
    EXPECT_EQ(fullAsked, 1);
    EXPECT_TRUE(Shown("PanelHome"));
    EXPECT_FALSE(w->storage()->HasKey("ShowFull"));
    EXPECT_FALSE(w->storage()->HasKey("ShowCross"));

    StartApp();  // a new run asks again
    fullAsked = 0;
    RunPastIntro();
    EXPECT_EQ(fullAsked, 1);
}

TEST_F(MenuTest, HomeWaitsForTheAdToClose) {
    std::function<void()> pending;
    StartApp();
    // Keeps the callback instead of calling it, which stands for an ad that is still open. It is
    // set after StartApp, which would otherwise put the standard hook back.
    Hooks().showFull = [&pending](std::function<void()> closed) { pending = std::move(closed); };
    RunPastIntro();
    EXPECT_FALSE(Shown("PanelHome"));
    // Fatal on purpose: calling an empty std::function throws.
    ASSERT_TRUE(pending);
    pending();
    Run(kFrame);
    EXPECT_TRUE(Shown("PanelHome"));
}

TEST_F(MenuTest, AFasterPacePlaysTheSameIntroInLessTime) {
    // introPace is static and would carry over into later tests. The destructor puts it back even
    // when an ASSERT leaves the test early.
    struct Restore {
        ~Restore() { game::PanelLoadingController::introPace = 1.f; }
    } restore;
    for (const float pace : {1.f, 2.f}) {
        SCOPED_TRACE(pace);
        game::PanelLoadingController::introPace = pace;
        StartApp();
        // The intro takes 2.2 s at pace 1 and 1.1 s at pace 2. The checks below are placed
        // relative to this length, so the same ones serve both rounds.
        const float intro = 2.2f / pace;
        eng::GameObject* bar = Obj("LoadingBarFill");
        ASSERT_TRUE(bar);
        // Belongs to the world of this round. The next StartApp destroys that world, so the bar is
        // looked up anew each time.
        const eng::Image* fill = bar->GetComponent<eng::Image>();
        Run(intro / 2);
        EXPECT_GT(fill->fillAmount, 0.5f);  // filling, eased
        EXPECT_LT(fill->fillAmount, 0.95f);
        // Stops 0.1 s before the end, at 2.1 s or 1.0 s: the bar is already full but home is still
        // closed. The 0.2 s after it ends 0.1 s past the intro.
        Run(intro / 2 - 0.1f);
        EXPECT_FLOAT_EQ(fill->fillAmount, 1.f);
        EXPECT_FALSE(Shown("PanelHome"));
        Run(0.2f);
        EXPECT_TRUE(Shown("PanelHome"));
    }
}

// ---------------------------------------------------------------- one mode, two modes

TEST_F(MenuTest, TheHomePanelShowsOnlyItsOwnLayoutFromItsFirstFrame) {
    for (const int modes : {2, 1}) {
        SCOPED_TRACE(modes);
        // A first start each time: the remote value decides.
        w.reset();
        // The world was reset first, so StartApp finds none to flush and cannot write the previous
        // round's record back into the emptied directory.
        fs::remove_all(dir);
        fs::create_directories(dir);
        remote.numberModeOpen = modes;
        StartApp();
        std::function<void()> pending;
        Hooks().showFull = [&pending](std::function<void()> closed) { pending = std::move(closed); };
        GameManager::instance->CheckShowHome = true;  // a one-mode install has had its direct start
        RunPastIntro();
        ASSERT_TRUE(pending);
        pending();  // the ad closes: the panel opens, and no frame has run since
        EXPECT_TRUE(Shown("PanelHome"));
        EXPECT_EQ(Shown("OneMode"), modes == 1);
        EXPECT_EQ(Shown("TwoMode"), modes != 1);
    }
}

TEST_F(MenuTest, TwoModeInstallShowsBothModeButtons) {
    remote.numberModeOpen = 2;
    StartApp();
    RunPastIntro();
    EXPECT_EQ(w->ActiveScene(), "main_menu");
    EXPECT_TRUE(Shown("TwoMode"));
    EXPECT_FALSE(Shown("OneMode"));
    EXPECT_TRUE(Shown("BtnChallenge"));
}

// Covers two visits in one run. On the first, CheckShowHome is not yet set and the game goes
// straight to the play scene; that sets the flag, so the second visit stops at the one-mode home.
TEST_F(MenuTest, OneModeInstallPlaysAtOnceThenShowsTheOneModeHome) {
    remote.numberModeOpen = 1;
    StartApp();
    GameManager::dataSave.ModeGame = 2;  // whatever was stored, a one-mode home plays Classic
    RunPastIntro();
    EXPECT_EQ(w->ActiveScene(), "scn_play");
    EXPECT_TRUE(GameManager::instance->CheckShowHome);

    w->LoadScene("main_menu");
    Run(kFrame);
    RunPastIntro();
    EXPECT_EQ(w->ActiveScene(), "main_menu");
    EXPECT_TRUE(Shown("OneMode"));
    EXPECT_FALSE(Shown("TwoMode"));
    EXPECT_FALSE(Shown("BtnChallenge"));
    EXPECT_EQ(GameManager::dataSave.ModeGame, 1);

    // The home panel wrote the record: a new run reads the one-mode choice back.
    StartApp();
    EXPECT_EQ(GameManager::dataSave.NumberModeOpen, 1);
    EXPECT_EQ(GameManager::dataSave.ModeGame, 1);
}

// ---------------------------------------------------------------- the mode decision

struct ModeCase {
    const char* name;
    int storedOpenCount;  // CountOpenApp before this start
    int storedNumberModeOpen;
    Remote remote;
    // The decision must fall within 0.1 s of this time. It equals doneAt when the settings arrive,
    // and is 5 when doneAt is negative.
    float decidedBy;  // seconds
    int expected;
};

class ModeRoutine : public MenuTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ModeRoutine, DecidesWhenSettingsArriveOrAfterFiveSeconds) {
    const ModeCase& c = GetParam();
    remote = c.remote;
    if (c.storedOpenCount > 0) {
        StartApp();  // a first run writes a record that the next start changes
        // One less than the case says, because the start under test adds itself: for 3, a 2 is
        // stored and the start makes it 3.
        GameManager::dataSave.CountOpenApp = c.storedOpenCount - 1;
        GameManager::dataSave.NumberModeOpen = c.storedNumberModeOpen;
        // Puts the changed record into the world's storage. The StartApp below flushes it to the
        // file and reads it back.
        GameManager::SaveData();
    }
    StartApp();
    Run(c.decidedBy - 0.1f);
    EXPECT_FALSE(game::LoadingControl::Ins->IsModeDecided());
    Run(0.2f);
    // Fatal, since NumberModeOpen means nothing for this check until the decision has been made.
    ASSERT_TRUE(game::LoadingControl::Ins->IsModeDecided());
    EXPECT_EQ(GameManager::dataSave.NumberModeOpen, c.expected);
}

// A first start takes the remote value if the fetch succeeded and falls back to 1 otherwise. A
// later start keeps what is stored and turns an unset 0 into 2, whatever the remote value says:
// LaterStartKeepsOne stays at 1 although the settings offer 2.
INSTANTIATE_TEST_SUITE_P(
    Screens, ModeRoutine,
    ::testing::Values(ModeCase{"FirstStartTakesTheRemoteValue", 0, 0, {true, 1.0, 2}, 1.0f, 2},
                      ModeCase{"FirstStartRemoteSaysOne", 0, 0, {true, 0.5, 1}, 0.5f, 1},
                      ModeCase{"FirstStartFetchFailed", 0, 0, {false, 2.0, 2}, 2.0f, 1},
                      ModeCase{"FirstStartNoAnswerWaitsFiveSeconds", 0, 0, {true, -1, 2}, 5.0f, 1},
                      ModeCase{"LaterStartUnsetBecomesTwo", 3, 0, {true, -1, 1}, 5.0f, 2},
                      ModeCase{"LaterStartKeepsOne", 3, 1, {true, 0.3, 2}, 0.3f, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuTest, EachStartCountsTheOpeningAndTheRateCountdown) {
    StartApp();
    Run(0.1f);
    EXPECT_EQ(GameManager::dataSave.CountOpenApp, 1);
    EXPECT_EQ(Stored(game::LoadingControl::kRatePopupActive), -1);  // absent counts as 0
    // Written into the running world's storage; the next StartApp carries it over, and that start
    // takes one off, which gives 999.
    w->storage()->SetInt(game::LoadingControl::kRatePopupActive, 1000);
    StartApp();
    Run(0.1f);
    EXPECT_EQ(GameManager::dataSave.CountOpenApp, 2);
    EXPECT_EQ(Stored(game::LoadingControl::kRatePopupActive), 999);
    EXPECT_FALSE(GameManager::Pieces().listBlockData.empty());

    // Coming back to the menu neither counts an opening nor the countdown again.
    w->LoadScene("main_menu");
    Run(0.2f);
    EXPECT_EQ(GameManager::dataSave.CountOpenApp, 2);
    EXPECT_EQ(Stored(game::LoadingControl::kRatePopupActive), 999);
}

// Counters read back from storage can hold anything; counting on from the int limits stays at them
// (signed overflow is undefined behaviour), and a level below the first reads as the first.
TEST_F(MenuTest, CountersFromStorageSaturateAtTheIntLimits) {
    constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    {
        // Prepares the file before there is a world. The inner block ends this Storage's life
        // before StartApp opens the same file.
        eng::Storage s((dir / "prefs.json").string());
        game::DataSaveModule record;
        record.CountOpenApp = kMax;
        record.CountOpenModeClassic = kMax;
        record.CountOpenModeChallenger = kMax;
        record.Level = -5;
        record.LevelMax = kMin;
        s.SetString(game::kSaveKey, game::EncodeSave(record));
        s.SetInt(game::LoadingControl::kRatePopupActive, kMin);
        ASSERT_TRUE(s.Flush());
    }
    // The second round starts from the file the first one left, so the limits also have to survive
    // being saved and loaded again.
    for (const char* button : {"BtnClassic", "BtnChallenge"}) {
        SCOPED_TRACE(button);
        StartApp();
        RunPastIntro();
        EXPECT_EQ(GameManager::dataSave.CountOpenApp, kMax);
        EXPECT_EQ(Stored(game::LoadingControl::kRatePopupActive), kMin);
        EXPECT_EQ(GameManager::dataSave.Level, 1);
        EXPECT_EQ(GameManager::dataSave.LevelMax, 1);
        Press(button, Obj("TwoMode"));
        Run(kFrame);
        EXPECT_EQ(GameManager::dataSave.CountOpenModeClassic, kMax);
        EXPECT_EQ(GameManager::dataSave.CountOpenModeChallenger, kMax);
    }
    // A stored number past the int range (written by some other program) saturates too.
    eng::Storage s((dir / "prefs.json").string());
    s.Load();
    s.SetString(game::kSaveKey, R"({"CountOpenApp": 99999999999, "HighScore": -99999999999})");
    ASSERT_TRUE(s.Flush());
    StartApp();
    Run(0.1f);
    EXPECT_EQ(GameManager::dataSave.CountOpenApp, kMax);
    EXPECT_EQ(GameManager::dataSave.HighScore, kMin);
}

// ---------------------------------------------------------------- home buttons

TEST_F(MenuTest, ModeButtonsStoreTheModeAndLoadThePlayScene) {
    for (const char* button : {"BtnClassic", "BtnChallenge"}) {
        SCOPED_TRACE(button);
        analytics.clear();
        sounds.clear();
        StartApp();
        RunPastIntro();
        // Counts are compared with their values before the click, since the second round inherits
        // the first round's counts through the shared file.
        const int classicBefore = GameManager::dataSave.CountOpenModeClassic;
        const int challengeBefore = GameManager::dataSave.CountOpenModeChallenger;
        Press(button, Obj("TwoMode"));
        Run(kFrame);
        const bool classic = std::string(button) == "BtnClassic";
        EXPECT_EQ(w->ActiveScene(), "scn_play");
        EXPECT_EQ(GameManager::dataSave.ModeGame, classic ? 1 : 2);
        EXPECT_EQ(GameManager::dataSave.CountOpenModeClassic, classicBefore + (classic ? 1 : 0));
        EXPECT_EQ(GameManager::dataSave.CountOpenModeChallenger, challengeBefore + (classic ? 0 : 1));
        // Fatal, because the checks below index the first entry.
        ASSERT_EQ(analytics.size(), 1u);
        EXPECT_EQ(analytics[0].name, classic ? "Classic" : "Challenge");
        EXPECT_EQ(analytics[0].param, analytics[0].name);
        EXPECT_EQ(analytics[0].value, classic ? 1 : 2);
        EXPECT_EQ(sounds.back(), "Tap");
        // The choice is on disk, not only in memory.
        const auto stored = game::LoadSaveText(w->storage()->GetString(game::kSaveKey));
        EXPECT_EQ(stored.record.ModeGame, classic ? 1 : 2);
    }
}

TEST_F(MenuTest, ShareRateAndPolicyLeaveTheGameWithoutAnAdOnReturn) {
    StartApp();
    RunPastIntro();
    sounds.clear();
    (void)w->events.Drain();
    for (const char* button : {"ButtonShare", "ButtonRate", "ButtonPolicy"}) {
        // Cleared before each press; otherwise the first button would leave it true and the other
        // two would pass without setting it.
        game::API::IsPauseSystem = false;
        Press(button);
        EXPECT_TRUE(game::API::IsPauseSystem) << button;
    }
    // Events come out in the order of the presses, so urls[0] is the store page from the rate
    // button and urls[1] the privacy page from the policy button.
    std::vector<nlohmann::ordered_json> shares, urls;
    for (auto& e : w->events.Drain()) {
        if (e["type"] == "share") shares.push_back(e);
        if (e["type"] == "url") urls.push_back(e);
    }
    ASSERT_EQ(shares.size(), 1u);
    EXPECT_EQ(shares[0]["target"], kAppId);
    EXPECT_FALSE(shares[0]["text"].get<std::string>().empty());
    ASSERT_EQ(urls.size(), 2u);
    EXPECT_NE(urls[0]["url"].get<std::string>().find(std::string("?id=") + kAppId), std::string::npos);
    // The privacy notice that comes with the game, at the player's language.
    const std::string privacy = urls[1]["url"].get<std::string>();
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // the prefix.
    EXPECT_EQ(privacy.rfind("file://", 0), 0u) << privacy;
    EXPECT_NE(privacy.find("privacy/privacy.html#en"), std::string::npos) << privacy;
    // Rating from home holds the prompt back for a thousand starts.
    EXPECT_EQ(Stored(game::LoadingControl::kRatePopupActive), 1000);
    EXPECT_EQ(sounds, (std::vector<std::string>{"Tap", "Tap", "Tap"}));
}

TEST_F(MenuTest, QuitPanelOpensWithItsSoundAndNoStays) {
    StartApp();
    RunPastIntro();
    sounds.clear();
    int quits = 0;
    Hooks().quitApp = [&quits] { ++quits; };
    Press("BtnQuitGame");
    Run(kFrame);
    EXPECT_TRUE(Shown("PanelQuitGame"));
    Press("BNo", Obj("PanelQuitGame"));
    // No frame runs after the click: No hides the panel within the click itself.
    EXPECT_FALSE(Shown("PanelQuitGame"));
    Press("BtnQuitGame");
    Run(kFrame);
    Press("BYes", Obj("PanelQuitGame"));
    EXPECT_EQ(quits, 1);
    // One cue per press in order: open, No, open again, Yes. No has the going-back sound, while
    // Yes has the ordinary tap.
    EXPECT_EQ(sounds,
              (std::vector<std::string>{"AC_Popup_Open_Close", "Tap_back", "AC_Popup_Open_Close", "Tap"}));
}

TEST(ScreensLinks, BrokenOrMissingFileKeepsTheBuiltInAddresses) {
    eng::Log::SetEcho(false);
    const fs::path p = fs::temp_directory_path() / ("bw_links_" + std::to_string(getpid()) + ".json");
    const struct {
        const char* text;
        const char* expectedStore;
    } cases[] = {
        {"{not json", "https://play.google.com/store/apps/details"},
        {R"({"storeDetailsUrl": 12, "menuShareTitle": "x"})", "https://play.google.com/store/apps/details"},
        {R"({"storeDetailsUrl": "https://store.example/app?ref=menu"})",
         "https://store.example/app?ref=menu"},
    };
    for (const auto& c : cases) {
        {
            // Mode "w" empties the file, so each case replaces the text of the one before. It is
            // closed before Load reads it.
            std::FILE* f = std::fopen(p.string().c_str(), "w");
            std::fputs(c.text, f);
            std::fclose(f);
        }
        const game::ScreenLinks links = game::ScreenLinks::Load(p.string());
        EXPECT_EQ(links.storeDetailsUrl, c.expectedStore) << c.text;
    }
    // The file still holds the last case, whose address already has a query, so the id is joined
    // with &. The built-in address has none and gets a question mark instead.
    EXPECT_EQ(game::ScreenLinks::Load(p.string()).StorePage("a.b"),
              "https://store.example/app?ref=menu&id=a.b");
    EXPECT_EQ(game::ScreenLinks::Load((p.string() + ".missing")).StorePage("a.b"),
              "https://play.google.com/store/apps/details?id=a.b");
    fs::remove(p);
    eng::Log::SetEcho(true);
}

}  // namespace
