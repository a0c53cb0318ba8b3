// The ad after a won level belongs to that level: a play scene loaded while it is up holds another game,
// which its close must not move on.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/Driver.h"
#include "app/GameHooks.h"
#include "app/Options.h"
#include "engine/World.h"
#include "fresh_game_fixture.h"
#include "services/HouseAdNetwork.h"

namespace {

namespace fs = std::filesystem;

class EndAdTest : public gametest::FreshGameTest {
  protected:
    void SetUp() override {
        FreshGameTest::SetUp();
        game::HouseAdNetwork::SetFillOverride(true);
        game::HouseAdNetwork::SetGamesOverride(
            std::vector<game::PromotedGame>{{"TileTrail", "com.example.tiletrail", "crossads/TileTrail_pos1",
                                             "https://example.com/tiletrail"}});
        dir = fs::temp_directory_path() / ("bw-end-ad-" + std::to_string(getpid()));
        fs::remove_all(dir);
        app::Options o;
        o.headless = true;
        o.dataDir = dir.string();
        o.seed = 3;
        o.seedGiven = true;
        world = app::MakeHeadlessWorld(o);
        app::StartGame(*world);
        driver = std::make_unique<app::Driver>(*world, [](const std::string&) { return false; });
        app::RegisterGameHooks(*driver, *world);
        // Past the loading panel and the first half minute, in which no full-screen ad shows.
        driver->Advance(31);
    }
    void TearDown() override {
        driver.reset();
        world.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
        FreshGameTest::TearDown();
    }
    eng::Json Cmd(const std::string& line) { return driver->Handle(line); }
    bool Shown(const eng::Json& state, const std::string& name) {
        for (const eng::Json& n : state["shown"])
            if (n == name) return true;
        return false;
    }

    fs::path dir;
    std::unique_ptr<eng::World> world;
    std::unique_ptr<app::Driver> driver;
};

TEST_F(EndAdTest, AWonLevelsAdClosingOverAnotherLevelLeavesThatLevelAlone) {
    ASSERT_EQ(Cmd(R"({"cmd":"level","n":6})").value("Level", 0), 6);
    driver->Advance(4);
    ASSERT_TRUE(Cmd(R"({"cmd":"finish","result":"win"})").value("ok", false));
    // The sweep, then the ad that leads to the win popup.
    eng::Json s = driver->State();
    for (int i = 0; i < 40 && !Shown(s, "AdInterstitial"); ++i) {
        driver->Advance(0.25);
        s = driver->State();
    }
    ASSERT_TRUE(Shown(s, "AdInterstitial"));
    ASSERT_EQ(s["dataSave"]["Level"], 6);

    // Another level is loaded under the ad (as the driver's QA command does), then the ad closes.
    ASSERT_EQ(Cmd(R"({"cmd":"level","n":3})").value("Level", 0), 3);
    driver->Advance(1);
    ASSERT_TRUE(Cmd(R"({"cmd":"press","button":"BtnCloseAd"})").value("ok", false));
    driver->Advance(2);
    s = driver->State();
    EXPECT_EQ(s["dataSave"]["Level"], 3);
    EXPECT_EQ(s["Level"], 3);
    EXPECT_FALSE(Shown(s, "PanelVictory"));
}

}  // namespace
