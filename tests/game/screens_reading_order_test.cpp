// Rows of quests read from the reader's side: left to right, or from the right in a right-to-left language.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/Driver.h"
#include "app/GameHooks.h"
#include "app/Options.h"
#include "app/UiDriver.h"
#include "engine/World.h"
#include "fresh_game_fixture.h"
#include "scenes/Scenes.h"

namespace {

namespace fs = std::filesystem;

class ReadingOrderTest : public gametest::FreshGameTest {
  protected:
    void TearDown() override {
        Close();
        FreshGameTest::TearDown();
    }

    /// Ends the game and forgets every per-run static, as a new start of the app would find them.
    void Close() {
        driver.reset();
        world.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
        game::ResetGameStatics();
    }

    /// Level 37 (four quests) in `lang`, with its goal popup up over the top bar.
    void OpenLevel37(const std::string& lang) {
        dir = fs::temp_directory_path() / ("bw-reading-order-" + std::to_string(getpid()) + "-" + lang);
        fs::remove_all(dir);
        app::Options o;
        o.headless = true;
        o.dataDir = dir.string();
        o.seed = 3;
        o.seedGiven = true;
        o.lang = lang;
        o.screenW = 1080;
        o.screenH = 2400;
        world = app::MakeHeadlessWorld(o);
        app::StartGame(*world);
        driver = std::make_unique<app::Driver>(*world, [](const std::string&) { return false; });
        app::RegisterGameHooks(*driver, *world);
        driver->Advance(4);
        ASSERT_EQ(driver->Handle(R"({"cmd":"level","n":37})").value("Level", 0), 37);
        driver->Advance(0.9);
    }

    /// Centres across the screen of the shown elements whose name starts with `prefix`, in the order the
    /// row lists them (its children's order).
    std::vector<float> Centres(const std::string& prefix) const {
        std::vector<float> xs;
        for (const eng::Json& e : app::UiElements(*world))
            if (e.value("kind", "") != "text" && e.value("name", "").rfind(prefix, 0) == 0)
                xs.push_back(e["rect"][0].get<float>() + e["rect"][2].get<float>() / 2);
        return xs;
    }

    fs::path dir;
    std::unique_ptr<eng::World> world;
    std::unique_ptr<app::Driver> driver;
};

TEST_F(ReadingOrderTest, TheTopBarsQuestsAndTheGoalPopupStartOnTheReadersSide) {
    const struct {
        const char* lang;
        bool fromTheRight;
    } cases[] = {{"en", false}, {"de", false}, {"ar", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lang);
        OpenLevel37(c.lang);
        for (const char* row : {"TransQuest", "GoalIcon"}) {
            SCOPED_TRACE(row);
            const std::vector<float> xs = Centres(row);
            ASSERT_EQ(xs.size(), 4u);
            for (size_t i = 1; i < xs.size(); ++i)
                EXPECT_EQ(xs[i] < xs[i - 1], c.fromTheRight) << i << ": " << xs[i - 1] << " then " << xs[i];
        }
        Close();
    }
}

}  // namespace
