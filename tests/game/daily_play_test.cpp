// The daily game in the play scene: a game still open when its day ends is ended and counted for that
// day, while a Classic game goes on through midnight.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "data/DailyPlay.h"
#include "data/GameManager.h"
#include "data/PlayerStats.h"
#include "engine/Storage.h"
#include "engine/World.h"
#include "fresh_game_fixture.h"
#include "platform/headless/HeadlessAudio.h"
#include "platform/headless/HeadlessDevice.h"
#include "play/GameplayControl.h"
#include "scenes/Scenes.h"
#include "screens/ScreenServices.h"

namespace {

namespace fs = std::filesystem;
using game::DailyPlay::SetTodayOverride;

// Each test plays the real scenes in a world of its own, with headless sound and device and a
// prefs file in a directory named after the process id. Every end-of-game ad closes at once, so a
// game's end is not held up.
class DailyPlayTest : public gametest::FreshGameTest {
  protected:
    fs::path dir;
    std::unique_ptr<eng::World> w;

    void SetUp() override {
        FreshGameTest::SetUp();
        dir = fs::temp_directory_path() / ("bw_daily_play_" + std::to_string(getpid()));
        // Clears what an aborted run under the same process id may have left, so no old prefs file
        // is picked up.
        fs::remove_all(dir);
        fs::create_directories(dir);
        // No ad stands between the end and its popup.
        game::ScreenServices::Hooks().showFull = [](std::function<void()> closed) { closed(); };
        eng::WorldConfig cfg;
        cfg.storage = std::make_unique<eng::Storage>((dir / "prefs.json").string());
        w = std::make_unique<eng::World>(std::move(cfg));
        w->SetAudio(std::make_unique<plat::HeadlessAudio>(w->events));
        w->SetDevice(std::make_unique<plat::HeadlessDevice>(w->events, "en", "com.blockwise.puzzle"));
        w->CreateObject("GameManager")->AddComponent<game::GameManager>();
        game::ClassicFill(game::GameManager::RecordForTests());
        game::GameManager::RecordForTests().IsShowTutorialClassic = true;
        game::RegisterScenes(*w);
    }
    void TearDown() override {
        // The world owns the storage on prefs.json, so it goes before the directory is deleted.
        w.reset();
        fs::remove_all(dir);
        FreshGameTest::TearDown();
    }
    void Run(float seconds) {
        // Fixed steps of 1/120 s; adding 0.5 rounds to the nearest step, so 1.5 s gives 180.5, cut
        // to 180.
        for (int i = 0, n = static_cast<int>(seconds * 120.f + 0.5f); i < n; ++i) w->Step(1.f / 120.f);
    }
    // Also false while no controller exists.
    bool Over() const { return game::GameplayControl::instance && game::GameplayControl::instance->IsFailed; }
};

// The first five seconds on one date show that play alone does not end the game; once the date
// moves, 1.5 s is enough. The result is filed under the 3rd, the day the game began for, and the
// 4th stays free.
TEST_F(DailyPlayTest, ADailyGameOpenAtMidnightEndsAndCountsForItsDay) {
    SetTodayOverride(game::DailyDate{2027, 1, 3});
    game::DailyPlay::Begin(w->storage(), {2027, 1, 3});
    w->LoadSceneNow("scn_play");
    Run(3);
    ASSERT_FALSE(Over());
    Run(2);
    EXPECT_FALSE(Over()) << "the same day goes on";

    SetTodayOverride(game::DailyDate{2027, 1, 4});
    Run(1.5f);
    EXPECT_TRUE(Over());
    const auto counted = game::PlayerStats::DailyResultOf(*w->storage(), {2027, 1, 3});
    ASSERT_TRUE(counted.has_value());
    EXPECT_EQ(counted->streak, 1);
    EXPECT_FALSE(game::PlayerStats::DailyResultOf(*w->storage(), {2027, 1, 4}).has_value());
}

// Without DailyPlay::Begin the same scene plays Classic; the empty history shows that nothing was
// counted.
TEST_F(DailyPlayTest, AClassicGameGoesOnThroughMidnight) {
    SetTodayOverride(game::DailyDate{2027, 1, 3});
    w->LoadSceneNow("scn_play");
    Run(3);
    ASSERT_FALSE(Over());
    SetTodayOverride(game::DailyDate{2027, 1, 4});
    Run(3);
    EXPECT_FALSE(Over());
    EXPECT_TRUE(game::PlayerStats::DailyHistory(*w->storage()).empty());
}

}  // namespace
