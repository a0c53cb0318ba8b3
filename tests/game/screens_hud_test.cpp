// The top bar's pause menu and buttons, the sound switch, and the layout manager's scale, banner offset and
// markers.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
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
#include "play/Grid.h"
#include "play/PlayServices.h"
#include "scenes/Scenes.h"
#include "screens/LoadingControl.h"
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
using game::UiManager;
using game::UITopControl;
using game::ScreenServices::Hooks;

// One step of the world, 1/120 of a second; Run turns seconds into a number of these.
constexpr float kFrame = 1.f / 120.f;

/// The real play scene in Classic mode, with a save record holder and recorded cues.
class HudTest : public gametest::FreshGameTest {
  protected:
    fs::path dir;
    std::unique_ptr<eng::World> w;
    // Cues in the order the game asked for them. Open clears the list at its end, so a test sees
    // only what it caused itself.
    std::vector<std::string> sounds;
    // The hooks read this and the banner fields at each call through the captured fixture, so a
    // test can change them while the world is running.
    bool tutorial = false;
    /// The first Classic lesson has been played (the tray is dealt at once).
    bool lessonDone = false;
    float bannerHeight = 0;
    bool bannerLoaded = false;
    // Borrowed from the scene's statics and refreshed by Open; they must not be used after the
    // world is reset.
    UITopControl* top = nullptr;
    GameplayControl* gc = nullptr;

    void SetUp() override {
        FreshGameTest::SetUp();
        dir = fs::temp_directory_path() / ("bw_screens_hud_" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        // The world goes first because its storage keeps its file in this folder.
        w.reset();
        fs::remove_all(dir);
        FreshGameTest::TearDown();
    }

    // Hooks, storage, audio, device and the save record are all put in place before the scene
    // loads, because the scene reads them while it wakes. Anything a test wants seen at start,
    // such as a banner height or lessonDone, must be set before this call.
    void Open(int screenW = 1080, int screenH = 1920, bool canVibrate = false) {
        auto& h = Hooks();
        h.playSound = [this](const std::string& cue) { sounds.push_back(cue); };
        h.isShowingTutorial = [this] { return tutorial; };
        h.bannerHeight = [this] { return bannerHeight; };
        h.bannerLoaded = [this] { return bannerLoaded; };
        eng::WorldConfig cfg;
        cfg.screenWidth = screenW;
        cfg.screenHeight = screenH;
        cfg.storage = std::make_unique<eng::Storage>((dir / "prefs.json").string());
        w = std::make_unique<eng::World>(std::move(cfg));
        w->SetAudio(std::make_unique<plat::HeadlessAudio>(w->events));
        auto device = std::make_unique<plat::HeadlessDevice>(w->events, "en", "com.blockwise.puzzle");
        device->SetCanVibrate(canVibrate);
        w->SetDevice(std::move(device));
        w->CreateObject("GameManager")->AddComponent<GameManager>();
        game::ClassicFill(GameManager::RecordForTests());
        // With this flag true the record says the first lesson has been played, and the scene
        // deals the tray without it.
        GameManager::RecordForTests().IsShowTutorialClassic = lessonDone;
        game::RegisterScenes(*w);
        w->RegisterScene("main_menu", [](eng::World&) {});  // only whether it is asked for matters here
        w->LoadSceneNow("scn_play");
        top = UITopControl::instance;
        gc = GameplayControl::instance;
        ASSERT_NE(top, nullptr);
        ASSERT_NE(gc, nullptr);
        Run(1.0f);  // the Classic game is dealt and playable
        ASSERT_FALSE(gc->IsFailed);
        // Drops the cues of the starting game.
        sounds.clear();
    }
    void Run(float seconds) {
        // Adding a half rounds to the nearest frame, so a product that lands just under a whole
        // number loses no step: 0.3 seconds is 36 frames and Run(kFrame) is exactly one.
        const int frames = static_cast<int>(seconds * 120.f + 0.5f);
        for (int i = 0; i < frames; ++i) w->Step(kFrame);
    }
    bool Shown(const char* name) {
        eng::GameObject* g = w->FindObject(name, true);
        // Asks about the whole hierarchy, so an object that is active under a hidden parent does
        // not count as shown. A name that is not found also gives false.
        return g && g->activeInHierarchy();
    }
    std::string PauseState() const { return top->Animator ? top->Animator->CurrentState() : ""; }
};

TEST_F(HudTest, TopBarWakesWithBothIndicatorsHiddenAndClassicHalvesShown) {
    Open();
    EXPECT_FALSE(top->InfoTime->activeSelf());
    EXPECT_FALSE(top->InfoMove->activeSelf());
    // The bar's own animator. The pause menu's state is read through a different field,
    // `Animator`, in PauseState.
    EXPECT_EQ(top->Ani, top->gameObject()->GetComponent<eng::Animator>());
    EXPECT_TRUE(top->ModeClassicLeft->activeInHierarchy());
    EXPECT_FALSE(top->ModeChallengerLeft->activeInHierarchy());
    EXPECT_FALSE(top->PausePanel->activeSelf());
}

TEST_F(HudTest, PauseMenuOpensAndClosesAndPlaysTapEachTime) {
    Open();
    top->ShowPauseMenu();
    EXPECT_TRUE(top->IsPause);
    EXPECT_EQ(PauseState(), "TopShowPause");
    Run(0.3f);
    EXPECT_TRUE(Shown("BtnRestart"));

    // The same call toggles: with the menu open it folds it away.
    top->ShowPauseMenu();
    EXPECT_FALSE(top->IsPause);
    EXPECT_EQ(PauseState(), "TopHidePause");
    Run(0.3f);
    EXPECT_FALSE(Shown("BtnRestart"));
    // Comparing the whole list checks the number and the order of the cues as well as their names.
    EXPECT_EQ(sounds, (std::vector<std::string>{"Tap", "Tap"}));
}

TEST_F(HudTest, PauseDoesNothingWhileFailedOrDuringATutorial) {
    Open();
    const struct {
        const char* name;
        bool failed, tutorial;
    } cases[] = {{"lost game", true, false}, {"tutorial", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both flags are written in each round, so the tutorial case does not inherit the lost
        // game from the one before.
        gc->IsFailed = c.failed;
        tutorial = c.tutorial;
        // The state is compared with what it was rather than with a fixed name, since the point is
        // that the press changes nothing.
        const std::string before = PauseState();
        top->ShowPauseMenu();
        Run(0.3f);
        EXPECT_FALSE(top->IsPause);
        EXPECT_EQ(PauseState(), before);
        EXPECT_FALSE(Shown("BtnRestart"));
        EXPECT_TRUE(sounds.empty());
    }
}

TEST_F(HudTest, ContinueFoldsTheMenuAndOnePressOfPauseOpensItAgain) {
    Open();
    top->ShowPauseMenu();
    Run(0.3f);
    // The cue of opening the menu is dropped, so the list checked below holds only what Continue
    // played.
    sounds.clear();
    top->ButtonContinue();
    // Continue folds the menu with a clip on the bar's animator, not with the "TopHidePause" state
    // the pause button uses. The flag must still end up cleared, or the next press would try to
    // close a menu that is already gone.
    EXPECT_EQ(top->Ani->CurrentState(), "PanelPauseIn");
    EXPECT_FALSE(top->IsPause);
    Run(0.4f);
    EXPECT_FALSE(Shown("BtnRestart"));
    EXPECT_EQ(sounds, (std::vector<std::string>{"Tap_back"}));
    top->ShowPauseMenu();
    Run(0.3f);
    EXPECT_TRUE(Shown("BtnRestart"));
}

TEST_F(HudTest, WhileThePauseMenuIsOpenTouchesOnTheBoardAndTrayDoNothing) {
    // Without the lesson the tray is dealt at once, so slot 0 surely holds a piece to drag.
    lessonDone = true;
    Open();
    top->ShowPauseMenu();
    Run(0.3f);
    ASSERT_TRUE(Shown("PauseVeil"));
    const int score = gc->Score();
    // A real finger: down on a tray piece, across the board, up over a cell; then a tap on the board.
    game::Block* piece = gc->listStartBlock[0];
    ASSERT_NE(piece, nullptr);
    ASSERT_TRUE(piece->gameObject()->activeSelf());
    // Finger positions are projected from the objects' world positions, so the touches land on the
    // piece and the cell wherever the layout has put them.
    auto screen = [this](const eng::GameObject* g) {
        const eng::Vec3 p = g->position();
        return w->camera.WorldToScreenPoint({p.x, p.y});
    };
    const eng::Vec2 from = screen(piece->gameObject());
    const eng::Vec2 to = screen(gc->GridAt(4, 4)->gameObject());
    w->input.Push(eng::FingerPhase::Down, from);
    Run(kFrame);
    // Ten moves, each a tenth of the way and each followed by a frame, so the play code would see
    // a continuous drag and not a jump.
    for (int i = 1; i <= 10; ++i) {
        w->input.Push(eng::FingerPhase::Move, from + (to - from) * (static_cast<float>(i) / 10.f));
        Run(kFrame);
    }
    w->input.Push(eng::FingerPhase::Up, to);
    Run(kFrame);
    // Down and up are queued before any frame runs, so the tap reaches the game within a single
    // step.
    w->input.Push(eng::FingerPhase::Down, to);
    w->input.Push(eng::FingerPhase::Up, to);
    Run(0.5f);
    EXPECT_EQ(gc->Score(), score);
    EXPECT_FALSE(gc->moveBlock->gameObject()->activeSelf());
    EXPECT_TRUE(piece->gameObject()->activeSelf());
    EXPECT_TRUE(top->IsPause);
    EXPECT_TRUE(Shown("BtnRestart"));
    // Nor does a piece picked up by the play code itself.
    gc->OnStartBlockDown(piece);
    EXPECT_FALSE(gc->moveBlock->gameObject()->activeSelf());
}

TEST_F(HudTest, HomeFromThePauseMenuClosesItAndHoldsTheGameUntilTheQuestionIsAnswered) {
    Open();
    top->ShowPauseMenu();
    Run(0.3f);
    // Home is pressed with the menu open, so it has to fold the menu and bring up the question in
    // one go.
    top->ButtonHome();
    Run(0.5f);
    EXPECT_TRUE(Shown("PanelQuitLevelMap"));
    EXPECT_FALSE(top->IsPause);
    EXPECT_FALSE(Shown("BtnRestart"));
    EXPECT_FALSE(Shown("PauseVeil"));
    // The question pops open in real time, whole, while the game's time stands still.
    eng::GameObject* card = w->FindObject("PanelQuitLevelMap", true)->Find("Panel");
    ASSERT_NE(card, nullptr);
    EXPECT_FLOAT_EQ(card->GetComponent<eng::Image>()->color.a, 1.f);
    EXPECT_NEAR(card->localScale.x, 1.f, 1e-3);
    // 120 frames are stepped below and the game clock must not move at all, hence the exact
    // comparison. The card above reached full size with the clock held, so its animation cannot
    // depend on it.
    const double held = w->time.time;
    Run(1.f);
    EXPECT_DOUBLE_EQ(w->time.time, held);
    // Staying goes back to the game, not to the menu.
    w->FindObject("PanelQuitLevelMap", true)->Find("BNo")->GetComponent<eng::Button>()->Click();
    Run(0.5f);
    EXPECT_GT(w->time.time, held);
    EXPECT_FALSE(Shown("BtnRestart"));
    // This press has to open the menu, which works only if Home left the pause flag cleared.
    top->ShowPauseMenu();
    Run(0.3f);
    EXPECT_TRUE(Shown("BtnRestart"));
}

TEST_F(HudTest, TheOpenPauseMenuHoldsGameTimeUntilItIsClosed) {
    Open();
    // Both ways of closing run in one world, so the second round also shows that the first left
    // the menu ready to open again.
    for (const bool byContinue : {false, true}) {
        SCOPED_TRACE(byContinue ? "continue" : "pause button");
        top->ShowPauseMenu();
        Run(0.3f);
        ASSERT_TRUE(Shown("BtnRestart"));
        const double held = w->time.time;
        Run(1.f);
        EXPECT_DOUBLE_EQ(w->time.time, held);
        if (byContinue)
            top->ButtonContinue();
        else
            top->ShowPauseMenu();
        Run(0.4f);  // the menu folds away in real time
        EXPECT_FALSE(Shown("BtnRestart"));
        // Taken after the fold, so the half second measured next holds only frames in which the
        // game is running. The tolerance of 0.01 is a little more than one frame, 0.0083.
        const double resumed = w->time.time;
        Run(0.5f);
        EXPECT_NEAR(w->time.time - resumed, 0.5, 0.01);
    }
}

TEST_F(HudTest, RestartStartsANewGameOnlyWhileTheGameIsOn) {
    Open();
    // The lost game comes first: its restart must leave the 77 in place. The second round sets the
    // score again, clears the flag, and the restart must bring the score to 0.
    for (bool failed : {true, false}) {
        SCOPED_TRACE(failed ? "failed" : "playing");
        gc->SetScore(77);
        gc->IsFailed = failed;
        top->ButtonRestart();
        Run(1.0f);
        EXPECT_EQ(gc->Score(), failed ? 77 : 0);
        // The cue may be missing, but if anything sounds it must be a single "StartGame".
        EXPECT_TRUE(sounds.empty() || sounds == std::vector<std::string>{"StartGame"});
        sounds.clear();
    }
}

TEST_F(HudTest, TheBarsAppearanceOfANewGameClosesAnOpenPauseMenu) {
    Open();
    top->ShowPauseMenu();
    Run(0.3f);
    top->IsPause = false;  // a starting game clears the flag and plays the bar's appearance
    // Playing this clip alone has to hide the menu. The flag is already false, so the toggle would
    // not do it.
    top->Ani->Play(UITopControl::kTopAppear);
    Run(kFrame);
    EXPECT_FALSE(Shown("BtnRestart"));
    top->ShowPauseMenu();  // and the next press opens the menu again
    Run(0.3f);
    EXPECT_TRUE(Shown("BtnRestart"));
}

TEST_F(HudTest, HomeAsksBeforeLeavingAndYesGoesToTheMenu) {
    Open();
    top->ButtonHome();
    // No frame is stepped between the press and this check: the question must be up at once, and
    // gone at once after No.
    EXPECT_TRUE(Shown("PanelQuitLevelMap"));
    // The pointer stays good for the second round, because No only hides the panel while the scene
    // lives on.
    eng::GameObject* panel = w->FindObject("PanelQuitLevelMap", true);
    panel->Find("BNo")->GetComponent<eng::Button>()->Click();
    EXPECT_FALSE(Shown("PanelQuitLevelMap"));
    EXPECT_EQ(w->ActiveScene(), "scn_play");

    top->ButtonHome();
    panel->Find("BYes")->GetComponent<eng::Button>()->Click();
    // The change of scene takes effect on a step, so one frame has to run before the active scene
    // is asked for.
    Run(kFrame);
    EXPECT_EQ(w->ActiveScene(), "main_menu");
    EXPECT_EQ(sounds, (std::vector<std::string>{"Tap", "Tap_back", "Tap", "Tap"}));
}

TEST_F(HudTest, SoundButtonFlipsTheSwitchAndItsIcon) {
    Open();
    // Child 1 is the icon for the switched-off state, so its activity is the opposite of the
    // switch.
    eng::GameObject* off = top->BtnAudio->GetChild(1);
    EXPECT_FALSE(off->activeSelf());  // sound starts on
    top->ButtonAudio();
    EXPECT_FALSE(GameManager::RecordForTests().isSoundOn);
    EXPECT_TRUE(off->activeSelf());
    // Parses the text in the storage, not the record in memory, so the press must also have saved
    // the new setting.
    EXPECT_FALSE(game::LoadSaveText(w->storage()->GetString(game::kSaveKey)).record.isSoundOn);
    top->ButtonAudio();
    EXPECT_TRUE(GameManager::RecordForTests().isSoundOn);
    EXPECT_FALSE(off->activeSelf());
    EXPECT_EQ(sounds, (std::vector<std::string>{"Common_click", "Common_click"}));
}

TEST_F(HudTest, VibrationSwitchShowsOnlyWhereTheDeviceBuzzesAndGatesEveryBuzz) {
    Open();
    EXPECT_EQ(top->BtnVibrate, nullptr) << "no switch for a device without vibration";
    game::PlayServices::Vibrate(*w, game::PlayServices::Buzz::Drop);
    // Open builds the new world before the assignment would free the old one; resetting first
    // keeps two worlds from being alive at once.
    w.reset();
    sounds.clear();

    Open(1080, 1920, true);
    ASSERT_NE(top->BtnVibrate, nullptr);
    // Draining empties the event queue, so each call returns the buzzes since the last one and
    // throws other events away.
    auto buzzes = [&] {
        std::vector<int> ms;
        for (const eng::Json& e : w->events.Drain())
            if (e.value("type", "") == "vibrate") ms.push_back(e.value("ms", 0));
        return ms;
    };
    // Discards whatever was queued while the game was opening.
    buzzes();
    using game::PlayServices::Buzz;
    for (const Buzz b : {Buzz::Drop, Buzz::Clear, Buzz::Loss}) game::PlayServices::Vibrate(*w, b);
    const std::vector<int> on = buzzes();
    ASSERT_EQ(on.size(), 3u);
    // Only the order of the lengths is fixed, a drop shorter than a clear and a clear shorter than
    // a loss; the milliseconds themselves can be tuned without touching this test.
    EXPECT_LT(on[0], on[1]);
    EXPECT_LT(on[1], on[2]);

    // Off: the switch's icon shows it, the storage keeps it, and nothing buzzes.
    top->ButtonVibrate();
    EXPECT_TRUE(top->BtnVibrate->GetChild(1)->activeSelf());
    // The default of 1 means that a key never written fails the check just like a switch that
    // stayed on.
    EXPECT_EQ(w->storage()->GetInt("isVibrateOn", 1), 0);
    game::PlayServices::Vibrate(*w, Buzz::Clear);
    EXPECT_TRUE(buzzes().empty());
    // On again: one buzz to feel it.
    top->ButtonVibrate();
    EXPECT_FALSE(top->BtnVibrate->GetChild(1)->activeSelf());
    EXPECT_EQ(buzzes().size(), 1u);
}

TEST_F(HudTest, SoundOffIconFollowsTheSavedSwitchAtStart) {
    Hooks().playSound = [](const std::string&) {};
    // The record is read before the bar starts.
    GameManager::RecordForTests().isSoundOn = false;
    eng::WorldConfig cfg;
    w = std::make_unique<eng::World>(std::move(cfg));
    game::RegisterScenes(*w);
    w->LoadSceneNow("scn_play");
    w->Step(kFrame);
    EXPECT_TRUE(UITopControl::instance->BtnAudio->GetChild(1)->activeSelf());
}

// ---------------------------------------------------------------- layout manager

TEST(ScreensUiManager, SizeScaleTakesTheLargerRatio) {
    // The scale is the larger of reference width over width and reference height over height. For
    // 900x1920 these are 1.2 and 1, so 1.2; for 1080x2400 they are 1 and 0.8, so 1.
    const struct {
        float w, h, expected;
    } cases[] = {
        {1080, 1920, 1.f},  // reference screen
        {720, 1280, 1.5f},  // same shape, smaller
        {1080, 2400, 1.f},  // taller: the height ratio would leave the width short
        {1440, 1920, 1.f},  // wider: the height ratio already covers the width
        {1440, 2560, 0.75f}, {900, 1920, 1.2f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(UiManager::SizeScale(1080, 1920, c.w, c.h), c.expected) << c.w << "x" << c.h;
}

TEST_F(HudTest, BannerRaisesTheScreenViewAndTheBoardFollowsItsMarker) {
    // Set before Open, so the banner is already there when the scene lays itself out.
    bannerHeight = 150;
    bannerLoaded = true;
    Open(720, 1280);  // sizeScale 1.5
    UiManager* m = UiManager::Instance;
    ASSERT_NE(m, nullptr);
    EXPECT_FLOAT_EQ(m->sizeScale, 1.5f);
    // The bottom edge of the screen view: the anchored position marks the pivot, so the part of
    // the height below the pivot is taken off.
    auto bottomOffset = [m] {
        const eng::RectTransform* rt = m->ScreenView;
        return rt->anchoredPosition().y - rt->sizeDelta.y * rt->pivot.y;
    };
    // 150 pixels at scale 1.5 are 225 units, and the fixed gap of 6 makes 231.
    EXPECT_FLOAT_EQ(bottomOffset(), 150 * 1.5f + 6);
    EXPECT_TRUE(m->ShowAdsBanner->activeSelf());

    // A banner view that has not loaded yet still takes its room, without the backdrop.
    bannerHeight = 0;
    bannerLoaded = false;
    m->OnBannerShow();
    // With no height to scale only the gap of 6 remains; hiding the banner takes that away as
    // well.
    EXPECT_FLOAT_EQ(bottomOffset(), 6);
    EXPECT_FALSE(m->ShowAdsBanner->activeSelf());
    m->OnBannerHide();
    EXPECT_FLOAT_EQ(bottomOffset(), 0);

    // Markers follow the screen view; the board and the tray are put on them.
    bannerHeight = 100;
    m->OnBannerShow();
    w->Step(kFrame);
    m->SetPossBoardBackGround();
    // Both are copies, so `marker` still holds the position with the banner after the banner is
    // hidden, and the drop can be measured from it.
    const eng::Vec3 board = m->Board->position(), marker = m->BoardPossMid->position();
    EXPECT_NEAR(board.x, marker.x, 1e-4f);
    EXPECT_NEAR(board.y, marker.y, 1e-4f);
    EXPECT_NEAR(m->BlockBgMove3->position().x, m->BlockMoveClassic3->position().x, 1e-4f);
    EXPECT_NEAR(m->BlockBgMove3->position().y, m->BlockMoveClassic3->position().y, 1e-4f);
    EXPECT_NEAR(m->BlockBg->position().y, m->BgPossBot->position().y, 1e-4f);
    // Without the banner board and tray come down together, by half the banner's room.
    const float trayWithBanner = m->BlockMoveClassic1->position().y;
    m->OnBannerHide();
    w->Step(kFrame);
    // World y grows upwards, so a positive difference means the marker came down. The tray must
    // come down by the same amount, or the gap between board and tray would change.
    const float drop = marker.y - m->BoardPossMid->position().y;
    EXPECT_GT(drop, 0.5f);
    EXPECT_NEAR(trayWithBanner - m->BlockMoveClassic1->position().y, drop, 1e-3f);
}

TEST_F(HudTest, WithoutABannerTheBoardStaysWhereTheBoardBuilderPutIt) {
    Open();
    UiManager* m = UiManager::Instance;
    m->OnBannerHide();
    w->Step(kFrame);
    m->SetPossBoardBackGround();
    // Fixed world positions: board centre at (0, 1.2) and first tray slot at (-3.5, -6.6). Placing
    // the board on its marker must land on the same spot when no banner lifts the view.
    EXPECT_NEAR(m->Board->position().x, 0.f, 0.02f);
    EXPECT_NEAR(m->Board->position().y, 1.2f, 0.02f);
    EXPECT_NEAR(m->BlockBgMove1->position().x, -3.5f, 0.02f);
    EXPECT_NEAR(m->BlockBgMove1->position().y, -6.6f, 0.02f);
}

}  // namespace
