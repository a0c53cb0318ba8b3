// Every shipped Challenge level starts from its file through the real level start and takes a few real
// drops (finger down, moves, up) without a warning or an error in the log.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "challenge_test_fixture.h"
#include "data/LevelLoader.h"

namespace {

using boardtest::GameplayControl;

constexpr int kDrops = 3;
/// Waiting steps at 20 frames a second (drags go at the fixture's 120): the game's timers and routines
/// run on any frame rate, and the levels under sanitizers stay quick.
constexpr float kWaitFrame = 1.f / 20.f;

std::string LevelsDir() {
    return std::string(BW_ASSETS_DIR) + "/levels";
}
std::string LevelPath(int n) {
    return LevelsDir() + "/" + game::LevelFileName(n);
}

/// Levels the game names for a rule of its own: a piece table (97), pieces dealt by score (164), fixed
/// tips.
bool NamedByTheGame(int n) {
    for (const int named : {97, 106, 116, 150, 164, 171, 174, 234, 316, 317, 386, 392})
        if (n == named) return true;
    return false;
}

/// level_001.json onward, up to the first missing number. Every level's file is parsed and checked by
/// check_levels; the smoke test starts 1-80 (drawn by hand), and of 81 on the first of every ten (its new
/// mechanic), the ninth (its peak) and the levels the game names, which keeps
/// it under two minutes under the sanitizers. BW_SMOKE_ALL=1 in the environment starts every level.
std::vector<int> ShippedLevels() {
    const char* all = std::getenv("BW_SMOKE_ALL");
    const bool every = all && std::string(all) == "1";
    std::vector<int> out;
    for (int n = 1; std::filesystem::exists(LevelPath(n)); ++n) {
        const int pos = (n - 1) % 10;
        if (every || n <= 80 || pos == 0 || pos == 8 || NamedByTheGame(n)) out.push_back(n);
    }
    return out;
}

bool Ended(const GameplayControl* gc) {
    return !gc || gc->IsWin() || gc->IsShowWin() || gc->IsLose();
}

/// Play is open: a tray piece on show, no piece in the finger, no cell still breaking.
bool Ready(const GameplayControl* gc) {
    if (!gc || gc->IsFailed || gc->ListAllGrids.empty()) return false;
    if (gc->moveBlock && gc->moveBlock->gameObject()->activeSelf()) return false;
    for (const game::Grid* g : gc->ListAllGrids)
        if (!g->gameObject()->activeInHierarchy() || (g->TypeId == game::Code::Free && g->haveBlockCell))
            return false;
    for (const game::Block* b : gc->listStartBlock)
        if (b && b->IsShownPiece()) return true;
    return false;
}

class LevelSmoke : public boardtest::ChallengeTest, public ::testing::WithParamInterface<int> {
  protected:
    std::vector<std::string> logged;  ///< warnings and errors, in order

    void SetUp() override {
        ChallengeTest::SetUp();
        eng::Log::SetSink([this](eng::LogLevel level, const std::string& msg) {
            if (level == eng::LogLevel::Warning) logged.push_back("warning: " + msg);
            if (level == eng::LogLevel::Error) logged.push_back("error: " + msg);
        });
    }
    void TearDown() override {
        ChallengeTest::TearDown();
        eng::Log::SetSink({});
    }

    /// Steps until `ready` holds; false after `seconds` of game time.
    bool Until(double seconds, const std::function<bool()>& ready) {
        for (double t = 0; !ready(); t += kWaitFrame) {
            if (t >= seconds) return false;
            world->Step(kWaitFrame);
        }
        return true;
    }
    void Wait(double seconds) {
        for (double t = 0; t < seconds; t += kWaitFrame) world->Step(kWaitFrame);
    }

    /// The first tray slot and cell the game's own fit test takes.
    bool FirstFit(int& slot, int& x, int& y) const {
        for (size_t s = 0; s < gc->listStartBlock.size(); ++s) {
            const game::Block* b = gc->listStartBlock[s];
            if (!b || !b->IsShownPiece() || !b->haveMatchPos()) continue;
            for (int cy = 0; cy < gc->SizeMatrixY; ++cy)
                for (int cx = 0; cx < gc->SizeMatrixX; ++cx)
                    if (Cell(cx, cy)->FitsAt(b->id)) {
                        slot = static_cast<int>(s);
                        x = cx;
                        y = cy;
                        return true;
                    }
        }
        return false;
    }

    std::string Logged() const {
        std::string s;
        for (const std::string& l : logged) s += "\n  " + l;
        return s;
    }
};

TEST_P(LevelSmoke, StartsFromItsFileAndTakesRealDrops) {
    const int n = GetParam();
    const game::LevelLoadResult file = game::LoadLevelFile(LevelPath(n));
    ASSERT_TRUE(file.level.has_value()) << file.error;

    // The whole shipped list, so that rules going by the level number (pieces, boosters) are the level's.
    gc->ListMap = game::LoadListMap(LevelsDir());
    game::GameManager::RecordForTests().Level = n;
    gc->Level = n;
    gc->StartNewGame();
    ASSERT_TRUE(Until(10.0, [this] { return Ready(gc); }))
        << "level " << n << " never opened play with a tray of pieces" << Logged();
    EXPECT_EQ(gc->Level, n);
    EXPECT_EQ(gc->SizeMatrixX, file.level->CountX);
    EXPECT_EQ(gc->SizeMatrixY, file.level->CountY);
    EXPECT_EQ(gc->MovePlay, file.level->MaxMovePlay);
    EXPECT_EQ(gc->TimePlay, file.level->MaxTimePlay);

    for (int drop = 1; drop <= kDrops && !Ended(gc); ++drop) {
        int slot = 0, x = 0, y = 0;
        if (!FirstFit(slot, x, y)) break;  // a dealt tray that fits nowhere is the game's loss to show
        FingerDownOnSlot(slot);
        ASSERT_TRUE(gc->moveBlock->gameObject()->activeSelf())
            << "level " << n << " drop " << drop << ": the piece was not picked up";
        for (int i = 0; i < 3; ++i) FingerToCell(x, y);
        FingerUp();
        // A refused drop flies back to the tray with the drag piece still on show.
        EXPECT_FALSE(gc->moveBlock->gameObject()->activeSelf())
            << "level " << n << " drop " << drop << " at " << x << "," << y << " was refused";
        if (file.level->MaxMovePlay > 0) {
            EXPECT_EQ(gc->MovePlay, file.level->MaxMovePlay - drop);
        }
        Wait(0.5);  // the game's own check comes 0.45 s after a drop
        ASSERT_TRUE(Until(6.0, [this] { return Ended(gc) || Ready(gc); }))
            << "level " << n << " drop " << drop << " left play held" << Logged();
    }
    EXPECT_TRUE(logged.empty()) << "level " << n << " logged:" << Logged();
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, LevelSmoke, ::testing::ValuesIn(ShippedLevels()),
                         [](const ::testing::TestParamInfo<int>& info) {
                             char name[16];
                             std::snprintf(name, sizeof name, "Level%03d", info.param);
                             return std::string(name);
                         });

}  // namespace
