// A world built after another one starts exactly where the first started: nothing a run leaves behind in a
// static (singletons, logged-once sets, the drawables' creation counter, the no-world piece generator)
// reaches the next one once ResetGameStatics() has run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "data/GameManager.h"
#include "engine/Log.h"
#include "engine/Renderers.h"
#include "engine/Storage.h"
#include "engine/World.h"
#include "fresh_game_fixture.h"
#include "platform/headless/HeadlessAudio.h"
#include "platform/headless/HeadlessDevice.h"
#include "play/GameplayControl.h"
#include "play/Grid.h"
#include "scenes/Scenes.h"

namespace {

namespace fs = std::filesystem;
using game::GameManager;
using game::GameplayControl;

constexpr float kFrame = 1.f / 120.f;

class FreshWorldTest : public gametest::FreshGameTest {
  protected:
    fs::path dir;
    std::vector<std::string> logs;

    void SetUp() override {
        FreshGameTest::SetUp();
        dir = fs::temp_directory_path() / ("bw_fresh_world_" + std::to_string(getpid()));
        fs::remove_all(dir);
        eng::Log::SetSink([this](eng::LogLevel, const std::string& m) { logs.push_back(m); });
    }
    void TearDown() override {
        eng::Log::SetSink({});
        std::error_code ec;
        fs::remove_all(dir, ec);
        FreshGameTest::TearDown();
    }

    /// One app run from an empty data folder into a Classic game: what it looked like after a second of
    /// play, what it logged, and the pieces drawn once its world was gone.
    std::string Run() {
        fs::remove_all(dir);
        fs::create_directories(dir);
        logs.clear();
        std::ostringstream out;
        {
            eng::WorldConfig cfg;
            cfg.seed = 11;
            cfg.storage = std::make_unique<eng::Storage>((dir / "prefs.json").string());
            eng::World w(std::move(cfg));
            w.SetAudio(std::make_unique<plat::HeadlessAudio>(w.events));
            w.SetDevice(std::make_unique<plat::HeadlessDevice>(w.events, "en", "com.blockwise.puzzle"));
            w.CreateObject("GameManager")->AddComponent<GameManager>();
            game::ClassicFill(GameManager::RecordForTests());
            game::RegisterScenes(w);
            w.LoadSceneNow("scn_play");
            for (int i = 0; i < 120; ++i) w.Step(kFrame);
            for (const eng::GameObject* g : w.AllObjects()) {
                out << g->name << ' ' << g->activeSelf();
                if (const auto* sr = g->GetComponent<eng::SpriteRenderer>())
                    out << ' ' << sr->sprite << '#' << sr->creationIndex;
                out << '\n';
            }
            GameplayControl* gc = GameplayControl::instance;
            EXPECT_NE(gc, nullptr);
            if (gc) {
                out << "score " << gc->Score() << '\n';
                // An effect the scene does not have is reported once per run.
                for (int i = 0; i < 2; ++i) (void)gc->GridAt(0, 0)->SpawnFx("fx_not_in_this_scene");
            }
        }
        // Tools draw pieces without a world; the draws follow the same sequence in every run.
        GameManager::Pieces().LoadFromFolder(std::string(BW_ASSETS_DIR) + "/data");
        out << "pieces";
        for (int i = 0; i < 6; ++i) out << ' ' << GameManager::GetRandomBlockId(0, 0);
        out << '\n';
        for (const std::string& l : logs) out << "log " << l << '\n';
        return out.str();
    }
};

TEST_F(FreshWorldTest, TwoWorldsOneAfterTheOtherStartInTheSameState) {
    const std::string first = Run();
    game::ResetGameStatics();
    const std::string second = Run();
    EXPECT_NE(first.find("log cell items: no effect template 'fx_not_in_this_scene'"), std::string::npos);
    EXPECT_EQ(first, second);
}

}  // namespace
