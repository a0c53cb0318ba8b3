// The fit test of a whole tray at every anchor: the board's own test against the bot's bitboard, and their
// ratio; the bitboard against its first version on the fit test of every shape and on a three-piece
// search over every order of the tray.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "../tools/Bitboard.h"
#include "bitboard_baseline.h"
#include "data/GameManager.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "play/GameplayControl.h"
#include "play/Grid.h"
#include "play/PlayServices.h"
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
        game::ClassicFill(game::GameManager::RecordForTests());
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

    /// What the bot does first each move: the board read into a mask, through a flat copy of the cells.
    bot::Mask ReadBoard() const {
        uint8_t cells[bot::Bitboard::kMaxCells];
        for (int y = 0; y < bitboard.Height(); ++y)
            for (int x = 0; x < bitboard.Width(); ++x)
                cells[bitboard.Index(x, y)] = gc->GridAt(x, y)->TypeId != game::Code::Free;
        return bot::Mask::Of(bitboard.FromCells(cells));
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

/// The first bitboard and the current one built on the same 10x10 board and shapes, and boards to test on.
struct SearchBench {
    std::vector<bot::Frame> shapes;
    bot::Bitboard now;
    bot::baseline::Bitboard before;
    std::vector<bot::Mask> boards;

    SearchBench() {
        eng::Log::SetEcho(false);
        game::GameManager::ResetStatics();
        game::GameManager::Pieces().LoadFromFolder(std::string(BW_ASSETS_DIR) + "/data");
        for (const auto& g : game::GameManager::Pieces().listBlockData) shapes.push_back(g);
        now = bot::Bitboard(10, 10, shapes);
        before = bot::baseline::Bitboard(10, 10, shapes);
        eng::Random rng(7);
        for (int b = 0; b < 16; ++b) {
            const float density = 0.15f + 0.03f * static_cast<float>(b);
            bot::Mask m;
            for (int i = 0; i < 100; ++i)
                if (rng.Value() < density) m.Set(i);
            boards.push_back(m);
        }
    }
    ~SearchBench() { eng::Log::SetEcho(true); }
};

/// Leaves of a full three-piece search, every order of the tray at every anchor, with the board after
/// each drop's clears; the free cells of every leaf summed, so that both searches can be checked alike.
template <class Board, class MaskT>
int64_t SearchLeaves(const Board& bb, MaskT start, const int (&tray)[3], int64_t& freeSum) {
    static constexpr int kOrders[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    int64_t leaves = 0;
    for (const auto& order : kOrders) {
        const int a = tray[order[0]], b = tray[order[1]], c = tray[order[2]];
        for (MaskT f1 = bb.FitAnchors(start, a); f1.Any(); f1 = f1.WithoutLowest()) {
            const MaskT m1 = bb.Place(start, a, f1.Lowest()).board;
            for (MaskT f2 = bb.FitAnchors(m1, b); f2.Any(); f2 = f2.WithoutLowest()) {
                const MaskT m2 = bb.Place(m1, b, f2.Lowest()).board;
                for (MaskT f3 = bb.FitAnchors(m2, c); f3.Any(); f3 = f3.WithoutLowest()) {
                    const MaskT m3 = bb.Place(m2, c, f3.Lowest()).board;
                    freeSum += 100 - m3.Count();
                    ++leaves;
                }
            }
        }
    }
    return leaves;
}

/// The same search on plain bits, the way the level bot searches.
int64_t SearchLeavesFast(const bot::Bitboard& bb, bot::Bits start, const int (&tray)[3], int64_t& freeSum) {
    static constexpr int kOrders[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    int64_t leaves = 0;
    for (const auto& order : kOrders) {
        const int a = tray[order[0]], b = tray[order[1]], c = tray[order[2]];
        for (bot::Bits f1 = bb.FitBits(start, a); f1; f1 &= f1 - 1) {
            const bot::Bits m1 = bb.PlaceBits(start, a, bot::LowestBit(f1)).board;
            for (bot::Bits f2 = bb.FitBits(m1, b); f2; f2 &= f2 - 1) {
                const bot::Bits m2 = bb.PlaceBits(m1, b, bot::LowestBit(f2)).board;
                for (bot::Bits f3 = bb.FitBits(m2, c); f3; f3 &= f3 - 1) {
                    const bot::Bits m3 = bb.PlaceBits(m2, c, bot::LowestBit(f3)).board;
                    freeSum += 100 - bot::Popcount(m3);
                    ++leaves;
                }
            }
        }
    }
    return leaves;
}

// Both searches over the same boards and trays in one run: leaves per second of each and their ratio.
void BM_ThreePieceSearchLeaves(benchmark::State& state) {
    SearchBench f;
    const int trays[4][3] = {{30, 14, 25}, {0, 3, 29}, {7, 8, 12}, {36, 5, 21}};
    using Clock = std::chrono::steady_clock;
    double beforeSeconds = 0, nowSeconds = 0, fastSeconds = 0;
    int64_t beforeLeaves = 0, nowLeaves = 0, fastLeaves = 0;
    bool agree = true;
    for (auto _ : state) {
        for (size_t b = 0; b < f.boards.size(); b += 3)
            for (const auto& tray : trays) {
                int64_t s0 = 0, s1 = 0, s2 = 0;
                bot::baseline::Mask old;
                old.lo = f.boards[b].lo;
                old.hi = f.boards[b].hi;
                const auto t0 = Clock::now();
                const int64_t n0 = SearchLeaves(f.before, old, tray, s0);
                const auto t1 = Clock::now();
                const int64_t n1 = SearchLeaves(f.now, f.boards[b], tray, s1);
                const auto t2 = Clock::now();
                const int64_t n2 = SearchLeavesFast(f.now, f.boards[b].bits(), tray, s2);
                const auto t3 = Clock::now();
                agree = agree && n0 == n1 && n1 == n2 && s0 == s1 && s1 == s2;
                beforeLeaves += n0;
                nowLeaves += n1;
                fastLeaves += n2;
                beforeSeconds += std::chrono::duration<double>(t1 - t0).count();
                nowSeconds += std::chrono::duration<double>(t2 - t1).count();
                fastSeconds += std::chrono::duration<double>(t3 - t2).count();
            }
    }
    if (!agree) state.SkipWithError("the searches found different leaves");
    state.counters["baseline_Mleaves_s"] =
        beforeSeconds > 0 ? static_cast<double>(beforeLeaves) / beforeSeconds / 1e6 : 0;
    state.counters["mask_Mleaves_s"] = nowSeconds > 0 ? static_cast<double>(nowLeaves) / nowSeconds / 1e6 : 0;
    state.counters["bits_Mleaves_s"] =
        fastSeconds > 0 ? static_cast<double>(fastLeaves) / fastSeconds / 1e6 : 0;
    state.counters["ratio"] = fastSeconds > 0 ? beforeSeconds / fastSeconds : 0;
}
BENCHMARK(BM_ThreePieceSearchLeaves)->Unit(benchmark::kMillisecond);

// Every anchor of every shape at once, on the same boards in one run: ns per shape of each version.
void BM_AllAnchorsFitPerPiece(benchmark::State& state) {
    SearchBench f;
    using Clock = std::chrono::steady_clock;
    double beforeSeconds = 0, nowSeconds = 0;
    int64_t pieces = 0, sum0 = 0, sum1 = 0;
    const int shapes = f.now.ShapeCount();
    for (auto _ : state) {
        for (const bot::Mask& m : f.boards) {
            bot::baseline::Mask old;
            old.lo = m.lo;
            old.hi = m.hi;
            const auto t0 = Clock::now();
            for (int id = 0; id < shapes; ++id) {
                const bot::baseline::Mask fit = f.before.FitAnchors(old, id);
                benchmark::DoNotOptimize(fit);
                sum0 += static_cast<int64_t>(fit.lo ^ fit.hi);
            }
            const auto t1 = Clock::now();
            const bot::Bits bits = m.bits();
            for (int id = 0; id < shapes; ++id) {
                const bot::Bits fit = f.now.FitBits(bits, id);
                benchmark::DoNotOptimize(fit);
                sum1 += static_cast<int64_t>(static_cast<uint64_t>(fit) ^ static_cast<uint64_t>(fit >> 64));
            }
            const auto t2 = Clock::now();
            beforeSeconds += std::chrono::duration<double>(t1 - t0).count();
            nowSeconds += std::chrono::duration<double>(t2 - t1).count();
            pieces += shapes;
        }
    }
    if (sum0 != sum1) state.SkipWithError("the fit tests disagree");
    const double n = static_cast<double>(pieces > 0 ? pieces : 1);
    state.counters["baseline_ns_per_piece"] = beforeSeconds * 1e9 / n;
    state.counters["ns_per_piece"] = nowSeconds * 1e9 / n;
    state.counters["ratio"] = nowSeconds > 0 ? beforeSeconds / nowSeconds : 0;
}
BENCHMARK(BM_AllAnchorsFitPerPiece);

}  // namespace
