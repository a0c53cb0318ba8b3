// The fit test of a whole tray at every anchor: the board's own test against the bot's bitboard, and their
// ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "../tools/Bitboard.h"
#include "board/GameplayControl.h"
#include "board/PlayServices.h"
#include "data/GameManager.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "items/Grid.h"
#include "scenes/PlayBoardLayout.h"
#include "screens/UITopControl.h"
#include "screens/UiManager.h"
#include "services/API.h"
#include "services/AudioManager.h"

namespace {

using game::GameplayControl;
using game::Grid;

/// A Classic play board after its start, and a set of seeded random boards to test on.
struct FitBench {
    std::unique_ptr<eng::World> world;
    GameplayControl* gc = nullptr;
    std::vector<std::vector<bool>> boards;  ///< [board][y * 10 + x], true for a block
    bot::Bitboard bitboard;
    const int tray[3] = {30, 14, 25};  // 3x3 square, an L and an S: a mix of big and awkward

    FitBench() {
        eng::Log::SetEcho(false);
        game::GameManager::ResetStatics();
        game::AudioManager::ResetStatics();
        game::API::ResetStatics();
        game::UITopControl::ResetStatics();
        game::UiManager::ResetStatics();
        game::PlayServices::Reset();
        game::GameManager::Pieces().LoadFromFolder(std::string(BW_ASSETS_DIR) + "/data");
        game::ClassicFill(game::GameManager::dataSave);
        eng::WorldConfig cfg;
        cfg.seed = 5;
        world = std::make_unique<eng::World>(std::move(cfg));
        game::BuildPlayBoard(*world);
        game::WirePlayBoard(*world);
        gc = GameplayControl::instance;
        for (int i = 0; i < 120; ++i) world->Step(1.f / 120.f);
        bitboard = bot::Bitboard(gc->SizeMatrixX, gc->SizeMatrixY, game::GameManager::Pieces().listBlockData);
        eng::Random rng(99);
        for (int b = 0; b < 16; ++b) {
            // From nearly empty to crowded, as a game goes.
            const float density = 0.1f + 0.05f * static_cast<float>(b);
            std::vector<bool> cells(100);
            for (size_t i = 0; i < cells.size(); ++i) cells[i] = rng.Value() < density;
            boards.push_back(std::move(cells));
        }
    }
    ~FitBench() { eng::Log::SetEcho(true); }

    void Draw(size_t b) {
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) {
                Grid* g = gc->GridAt(x, y);
                g->ResetGrid();
                if (!boards[b][static_cast<size_t>(y * 10 + x)]) continue;
                g->TypeId = game::Code::Block;
                g->haveBlockCell = true;
            }
    }

    /// The board's own rule: every tray piece tried on every cell.
    int GameFits() const {
        int n = 0;
        for (const int id : tray)
            for (const auto& column : gc->grids)
                for (Grid* g : column) n += g->Init(id, true, true, false)[0];
        return n;
    }

    /// What the bot does first each move: the board read into a mask.
    bot::Mask ReadBoard() const {
        bot::Mask occupied;
        for (int y = 0; y < bitboard.Height(); ++y)
            for (int x = 0; x < bitboard.Width(); ++x)
                if (gc->GridAt(x, y)->TypeId != game::Code::Free) occupied.Set(bitboard.Index(x, y));
        return occupied;
    }

    /// Then every anchor of every tray piece at once.
    int BitboardFits(bot::Mask occupied) const {
        int n = 0;
        for (const int id : tray) n += bitboard.FitAnchors(occupied, id).Count();
        return n;
    }
};

// Both forms on the same boards in the same run, so the ratio does not depend on the machine's mood.
void BM_TrayFitGameVersusBitboard(benchmark::State& state) {
    FitBench f;
    using Clock = std::chrono::steady_clock;
    double gameSeconds = 0, readSeconds = 0, maskSeconds = 0;
    int64_t rounds = 0;
    bool agree = true;
    for (auto _ : state) {
        for (size_t b = 0; b < f.boards.size(); ++b) {
            f.Draw(b);
            const auto t0 = Clock::now();
            int g = f.GameFits();
            const auto t1 = Clock::now();
            bot::Mask occupied = f.ReadBoard();
            const auto t2 = Clock::now();
            int bits = f.BitboardFits(occupied);
            const auto t3 = Clock::now();
            benchmark::DoNotOptimize(g);
            benchmark::DoNotOptimize(occupied);
            benchmark::DoNotOptimize(bits);
            agree = agree && g == bits;
            gameSeconds += std::chrono::duration<double>(t1 - t0).count();
            readSeconds += std::chrono::duration<double>(t2 - t1).count();
            maskSeconds += std::chrono::duration<double>(t3 - t2).count();
            ++rounds;
        }
    }
    if (!agree) state.SkipWithError("the bitboard and the board disagree on a fit count");
    const double n = static_cast<double>(rounds > 0 ? rounds : 1);
    // Each figure carries one clock read's overhead (some tens of ns), which flatters the game's side.
    state.counters["game_ns"] = gameSeconds * 1e9 / n;
    state.counters["read_ns"] = readSeconds * 1e9 / n;
    state.counters["masks_ns"] = maskSeconds * 1e9 / n;
    state.counters["ratio"] = readSeconds + maskSeconds > 0 ? gameSeconds / (readSeconds + maskSeconds) : 0;
    state.counters["ratio_masks_only"] = maskSeconds > 0 ? gameSeconds / maskSeconds : 0;
}
BENCHMARK(BM_TrayFitGameVersusBitboard);

}  // namespace
