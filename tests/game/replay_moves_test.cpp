// A game played through the real touch path, saved as its start and moves, replays in a fresh world to the
// same board, tray, score and quests; a replay the game cannot follow, or a broken file, says why.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/App.h"
#include "app/Driver.h"
#include "app/GameHooks.h"
#include "app/MovesReplay.h"
#include "data/GameManager.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "play/Block.h"
#include "play/GameplayControl.h"
#include "play/Grid.h"
#include "play/PlayServices.h"
#include "scenes/Scenes.h"

namespace {

using game::GameplayControl;

/// The parts of the driver state that a replay must reach again (frame numbers and logs aside).
eng::Json Outcome(const eng::Json& s) {
    eng::Json o;
    // A key is copied only when the state has it, so a mode without, say, quests compares equal on
    // both sides, while a key present in just one of the two states makes the comparison fail.
    for (const char* k : {"Score", "ComboMatchCount", "Level", "grids", "tray", "quests", "MovePlay",
                          "TimePlay", "_isWin", "counters"})
        if (s.contains(k)) o[k] = s[k];
    if (s.contains("booster")) o["booster"] = s["booster"];
    // Only `drops` is lifted out of `run`; the rest of that object is left out of the comparison.
    if (s.contains("run") && s["run"].is_object()) o["drops"] = s["run"]["drops"];
    return o;
}

// Drives one game twice. PlayAndSave opens a world, plays it through driver commands, saves the
// moves and closes the world; Replay then parses that text and lets PlayMovesReplay run it under
// its own options. The two halves share only the seed and the replay text, so equal outcomes must
// come from the file.
class ReplayMovesTest : public ::testing::Test {
  protected:
    // Holds the data folders `played` and `replayed` and the saved `game.moves`. The process id in
    // its name keeps test processes running at the same time apart.
    std::filesystem::path dir;
    std::unique_ptr<eng::World> world;
    // The driver refers to the world, so it is declared after it and destroyed before it.
    std::unique_ptr<app::Driver> driver;
    /// Drops played while a lesson pointed at their cell.
    int lessonDrops = 0;

    void SetUp() override {
        eng::Log::SetEcho(false);
        game::ResetGameStatics();
        dir = std::filesystem::temp_directory_path() / ("bw-replay-moves-test-" + std::to_string(getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        CloseWorld();
        std::error_code ec;
        // The overload with an error code is used so that a failed removal does not throw out of
        // the teardown.
        std::filesystem::remove_all(dir, ec);
    }
    app::Options Opts(const std::string& data) const {
        app::Options o;
        o.headless = true;
        // Each side names its own subfolder, so the replay cannot pick up data that the played
        // game stored.
        o.dataDir = (dir / data).string();
        o.seed = 11;
        o.seedGiven = true;
        return o;
    }
    void OpenWorld() {
        world = app::MakeHeadlessWorld(Opts("played"));
        app::StartGame(*world);
        // The order matters: the driver needs a live world, the hooks need the driver, and the
        // wait below steps its frames through the driver.
        driver = std::make_unique<app::Driver>(*world, nullptr);
        app::RegisterGameHooks(*driver, *world);
        ASSERT_TRUE(Until(15, [] { return game::GameManager::IsDataLoaded(); }));
    }
    void CloseWorld() {
        // The driver goes before the world it refers to, and the statics are reset last so that
        // the next world does not start from this one's state.
        driver.reset();
        world.reset();
        game::ResetGameStatics();
    }
    bool Until(double seconds, const std::function<bool()>& ready) {
        // The limit is counted in frames at 120 a second, so 15 seconds is 1800 steps. The
        // condition is tested before each step, which means one that already holds costs no frame,
        // and once more after the last step.
        for (int i = 0; i < static_cast<int>(seconds * 120); ++i) {
            if (ready()) return true;
            driver->StepFrames(1);
        }
        return ready();
    }
    eng::Json Do(const eng::Json& cmd) { return driver->Handle(cmd.dump()); }

    static bool Ready() {
        const GameplayControl* gc = GameplayControl::instance;
        // There is no instance before the play scene exists, and a finished game takes no more
        // drops, so both count as not ready.
        if (!gc || gc->IsFailed || gc->IsWin() || gc->IsLose()) return false;
        // A visible moveBlock means a dragged piece has not settled yet; a new drag has to wait
        // for it.
        if (gc->moveBlock && gc->moveBlock->gameObject()->activeSelf()) return false;
        for (const game::Block* b : gc->listStartBlock)
            if (b && b->IsShownPiece()) return true;
        return false;
    }

    /// Drags the first tray piece that fits to the first cell it fits (the lesson's target in a lesson),
    /// after one drag off the board that puts its piece back: a player's fumble leaves no move behind.
    bool DropOne(bool fumble) {
        const GameplayControl* gc = GameplayControl::instance;
        // Cell (-6, -6) lies off the board, so this drag cannot place anything.
        if (fumble) Do({{"cmd", "drag"}, {"slot", 0}, {"cell", {-6, -6}}});
        Until(1, Ready);
        for (int slot = 0; slot < 3; ++slot) {
            const game::Block* b = gc->listStartBlock[static_cast<size_t>(slot)];
            if (!b || !b->IsShownPiece()) continue;
            // The scan runs by slot, then row, then column from zero, so the same board and tray
            // lead to the same choice.
            for (int y = 0; y < gc->SizeMatrixY; ++y)
                for (int x = 0; x < gc->SizeMatrixX; ++x) {
                    const game::Grid* g = gc->GridAt(x, y);
                    if (!g || !g->FitsAt(b->id)) continue;
                    if (game::PlayServices::IsShowingTutorial() &&
                        !game::PlayServices::IsTutorialTarget(x, y))
                        continue;
                    // Read before the drag, because a successful drop may itself end the lesson.
                    const bool lesson = game::PlayServices::IsShowingTutorial();
                    const eng::Json r = Do({{"cmd", "drag"}, {"slot", slot}, {"cell", {x, y}}});
                    // A refused drag is not an error here: the search goes on with the next cell.
                    if (!r.value("placed", false)) continue;
                    lessonDrops += lesson ? 1 : 0;
                    return true;
                }
        }
        return false;
    }

    /// Presses the booster button until its booster is armed, then strikes where the lesson points.
    void UseLessonBooster() {
        // The condition does work of its own: each try presses the button and steps 6 frames, and
        // Until adds one more. The 5 seconds therefore mean up to 600 tries, not 600 frames.
        ASSERT_TRUE(Until(5, [this] {
            const GameplayControl* g = GameplayControl::instance;
            // Tested before pressing, so a booster that is already armed is not pressed again.
            if (g && (g->IsBoosterBomb || g->IsBoosterHammer || g->IsBoosterTnt)) return true;
            Do({{"cmd", "press"}, {"button", "BtnBooster"}});
            driver->StepFrames(6);
            return false;
        }));
        driver->StepFrames(30);
        const GameplayControl* gc = GameplayControl::instance;
        const game::TutorialModuleBooster lesson = gc->MapAt(gc->Level).TutorialModuleBooster;
        // The hammer strikes a tray piece, here the one in slot 1, while the other boosters strike
        // a board cell, which is read from the level's lesson data.
        if (gc->IsBoosterHammer)
            Do({{"cmd", "tap_slot"}, {"slot", 1}});
        else
            Do({{"cmd", "tap_cell"}, {"cell", {lesson.endBlockMovePosX, lesson.andBlockMovePosY}}});
    }

    /// Plays and saves; returns the outcome at the end and the replay's text.
    eng::Json PlayAndSave(const eng::Json& start, bool boosterLesson, int drops, std::string& text) {
        OpenWorld();
        EXPECT_TRUE(Do(start).contains("ok")) << start.dump();
        // A lesson may hold the game in a state that Ready refuses, so a showing lesson also ends
        // the wait.
        Until(6, [] { return Ready() || game::PlayServices::IsShowingTutorial(); });
        if (boosterLesson) {
            UseLessonBooster();
            Until(6, Ready);
        }
        int placed = 0;
        for (int i = 0; i < drops && Until(6, Ready); ++i) {
            // Only the second drop is preceded by the fumble, so a move has already been recorded
            // when it happens.
            if (!DropOne(i == 1)) break;
            ++placed;
            driver->StepFrames(60);
        }
        EXPECT_GE(placed, 3) << start.dump() << ": the game took too few drops to be a test";
        driver->Advance(2);
        const std::string file = (dir / "game.moves").string();
        const eng::Json saved = Do({{"cmd", "save_moves"}, {"file", file}});
        EXPECT_EQ(saved.value("ok", false), true) << saved.dump();
        // The booster strike counts as one move and the fumble as none: 20 drops after a booster
        // lesson must save 21 moves.
        EXPECT_EQ(saved.value("moves", 0), placed + (boosterLesson ? 1 : 0));
        const eng::Json outcome = Outcome(driver->State());
        CloseWorld();
        // An unreadable file gives an empty text, which the replay test asserts against before
        // parsing.
        text = eng::ReadFile(file).value_or("");
        return outcome;
    }

    std::optional<eng::Json> Replay(const std::string& text, std::string& error) {
        const std::optional<app::MovesReplay> r = app::ParseMovesReplay(text, error);
        if (!r) return std::nullopt;
        std::optional<eng::Json> state = app::PlayMovesReplay(Opts("replayed"), *r, error);
        // The statics are reset before the result is looked at, so a failed replay leaves them as
        // clean for the next game as a finished one.
        game::ResetGameStatics();
        if (!state) return std::nullopt;
        return Outcome(*state);
    }
};

struct Game {
    const char* what;
    eng::Json start;
    // The first flag makes PlayAndSave strike with the booster before any drop; the second says
    // whether some drops are expected to land while a lesson is showing.
    bool boosterLesson, dropLesson;
};

TEST_F(ReplayMovesTest, AGameReplaysToTheSameBoardAndScore) {
    const Game games[] = {
        {"Classic", {{"cmd", "classic"}, {"seed", "424242"}}, false, false},
        {"a daily game", {{"cmd", "daily"}, {"date", "2026-05-01"}}, false, false},
        {"the drop lesson of level 5", {{"cmd", "level"}, {"n", 5}}, false, true},
        {"the TNT lesson of level 10", {{"cmd", "level"}, {"n", 10}}, true, false},
        {"the hammer lesson of level 12", {{"cmd", "level"}, {"n", 12}}, true, false},
    };
    for (const Game& g : games) {
        SCOPED_TRACE(g.what);
        std::string text, error;
        lessonDrops = 0;
        const eng::Json played = PlayAndSave(g.start, g.boosterLesson, 20, text);
        // Compared as two booleans, so the check fails both when an expected lesson never appears
        // and when one turns up in a game that should have none.
        EXPECT_EQ(lessonDrops > 0, g.dropLesson);
        ASSERT_FALSE(text.empty());
        const std::optional<eng::Json> replayed = Replay(text, error);
        ASSERT_TRUE(replayed) << error;
        EXPECT_EQ(played, *replayed) << "played:\n" << played.dump() << "\nreplayed:\n" << replayed->dump();
    }
}

TEST_F(ReplayMovesTest, AMoveTheGameDoesNotTakeStopsTheReplayWithItsNumber) {
    std::string text, error;
    PlayAndSave({{"cmd", "classic"}, {"seed", "424242"}}, false, 3, text);
    std::optional<app::MovesReplay> r = app::ParseMovesReplay(text, error);
    ASSERT_TRUE(r) << error;
    // The change below copies the first move over the second, so there must be at least two.
    ASSERT_GE(r->moves.size(), 2u);
    // The second drop played again from the slot the first one emptied.
    r->moves[1].move = r->moves[0].move;
    EXPECT_FALSE(app::PlayMovesReplay(Opts("replayed"), *r, error));
    game::ResetGameStatics();
    // The message counts moves from 1, so index 1 is move 2. The space at the end keeps "move 20"
    // from matching.
    EXPECT_NE(error.find("move 2 "), std::string::npos) << error;
    EXPECT_NE(error.find("was not taken"), std::string::npos) << error;
}

TEST(MovesReplayFile, BrokenFilesAreRefusedWithTheLineAndTheReason) {
    // A valid first line, so that cases built on it fail at the line appended after it, number 2
    // or 3.
    const std::string head =
        R"({"blockwise_moves":1,"random":["1","2","3","4"],"start":{"cmd":"level","n":3},"storage":{}})";
    struct Case {
        std::string text;
        const char* error;
    };
    const Case cases[] = {
        {"", "empty file"},
        {"{\"blockwise_recording\":1}", "line 1: not a moves replay"},
        {R"({"blockwise_moves":2,"random":["1","2","3","4"],"start":{"cmd":"level","n":3}})",
         "line 1: \"blockwise_moves\" is a version"},
        {R"({"blockwise_moves":1,"random":[1,2,3,4],"start":{"cmd":"level","n":3}})", "line 1: \"random\""},
        // Only the commands that begin a game may start a replay: nothing that writes a file or presses.
        {R"({"blockwise_moves":1,"random":["1","2","3","4"],"start":{"cmd":"screenshot","file":"/tmp/x"}})",
         "line 1: \"start\""},
        {head + "\n{\"frame\":5,\"move\":[\"drop\",0,1]}", "line 2: drop takes a slot and a cell"},
        {head + "\n{\"frame\":5,\"move\":[\"drop\",3,1,1]}", "line 2: drop: the slot must be 0, 1 or 2"},
        {head + "\n{\"frame\":5,\"move\":[\"rocket\",1,1]}", "line 2: unknown move \"rocket\""},
        {head + "\n{\"frame\":5,\"move\":[\"hammer\",0]}\n{\"frame\":5,\"move\":[\"bomb\",1,1]}",
         "line 3: \"frame\" must be a whole number after the previous move's frame (5)"},
        {head + "\n{\"frame\":9,\"move\":[\"tnt\",1,1]}\n{\"end\":4}", "line 3: \"end\" must be"},
        {head + "\n{\"end\":4}\n{\"frame\":9,\"move\":[\"tnt\",1,1]}", "line 3: nothing may follow"},
        {head + "\nnot json", "line 2: not JSON"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(app::ParseMovesReplay(c.text, error)) << c.text;
        // Searching backwards from position 0 can only match at the start, so this requires the
        // message to begin with the expected text; what follows it is free.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << "\n -> " << error;
    }
    std::string error;
    const auto ok = app::ParseMovesReplay(
        head + "\n{\"frame\":5,\"move\":[\"drop\",2,-1,7]}\n\n{\"frame\":9,\"move\":[\"hammer\",1]}\n",
        error);
    ASSERT_TRUE(ok) << error;
    // The blank line between the two moves is skipped and does not count as a move.
    ASSERT_EQ(ok->moves.size(), 2u);
    // Column -1 is accepted by the parser: whether a drop can be played there is not decided at
    // this stage.
    EXPECT_EQ(ok->moves[0].move, game::rules::Move::Drop(2, -1, 7));
    EXPECT_EQ(ok->moves[1].move, game::rules::Move::HammerOnPiece(1));
    EXPECT_EQ(ok->end, 9) << "without an end line the replay ends at its last move";
    // What is written reads back the same.
    const auto again = app::ParseMovesReplay(app::WriteMovesReplay(*ok), error);
    ASSERT_TRUE(again) << error;
    EXPECT_EQ(again->moves[1].move, ok->moves[1].move);
    EXPECT_EQ(again->random, ok->random);
    EXPECT_EQ(again->start, ok->start);
}

}  // namespace
