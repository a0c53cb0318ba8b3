// Game-logic cost of one frame in the middle of a bomb chain on a full 10x10 Challenge board, with the
// break, explosion, rocket and collection effects of the chain all in flight.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "data/GameManager.h"
#include "data/MapInfor.h"
#include "data/Tile.h"
#include "engine/Log.h"
#include "engine/Renderers.h"
#include "engine/World.h"
#include "play/BlockColorDefine.h"
#include "play/CollectFx.h"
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

constexpr float kFrame = 1.f / 60.f;

/// CPU seconds this thread has used: a frame's own cost, whatever else the machine is doing.
double ThreadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}
constexpr int kSize = 10;

// Top row first. 15 cross bomb, 17 area bomb, 12 triple rocket, 10 iron box, 1 block.
// The cross at (1, 1) sets off every other bomb in turn; the iron boxes fly to their quest icon.
const char* const kChainBoard[kSize] = {
    "1 1 1 10 1 1 1 10 1 1",    //
    "1 15 1 17 1 1 1 1 15 1",   //
    "10 1 1 1 1 10 1 1 1 1",    //
    "1 1 1 1 1 1 1 1 1 10",     //
    "1 17 1 1 10 1 1 1 1 1",    //
    "1 1 1 10 1 1 1 1 1 1",     //
    "10 1 1 1 1 1 10 1 1 1",    //
    "1 1 1 1 1 1 1 1 1 1",      //
    "1 15 1 1 12 1 1 10 15 1",  //
    "1 1 10 1 1 1 1 1 1 1",     //
};

/// A Challenge play board whose scene has every effect template the chain spawns.
struct ChainBoard {
    std::unique_ptr<eng::World> world;
    GameplayControl* gc = nullptr;
    game::MapInfor level;

    ChainBoard() {
        eng::Log::SetEcho(false);
        game::GameManager::ResetStatics();
        game::AudioManager::ResetStatics();
        game::API::ResetStatics();
        game::UITopControl::ResetStatics();
        game::UiManager::ResetStatics();
        game::PlayServices::Reset();
        game::GameManager::Pieces().LoadFromFolder(std::string(BW_ASSETS_DIR) + "/data");
        game::GameManager::RecordForTests().ModeGame = 2;
        game::GameManager::RecordForTests().Level = 1;
        eng::WorldConfig cfg;
        cfg.seed = 11;
        world = std::make_unique<eng::World>(std::move(cfg));
        game::BuildPlayBoard(*world);
        game::WirePlayBoard(*world);
        gc = GameplayControl::instance;
        RegisterEffects();
        world->Step(kFrame);

        level.CountX = level.CountY = kSize;
        level.ListTile.resize(kSize * kSize);
        for (int y = 0; y < kSize; ++y) {
            const char* p = kChainBoard[y];
            for (int x = 0; x < kSize; ++x) {
                char* end = nullptr;
                const int code = static_cast<int>(std::strtol(p, &end, 10));
                p = end;
                game::Tile& t = level.ListTile[static_cast<size_t>(x * kSize + y)];
                t.TypeId = code;
                if (code == game::Code::IronBox) t.LevelBoxIron = 3;
            }
        }
        level.CountQuestIronBox = 1000;  // the iron box quest stays open, so every box flies to its icon
        gc->ListMap = {game::MapInfor{}, level};
        gc->Level = 1;
        gc->PlaceCells(kSize, kSize);
        if (!gc->TransQuestIronBox) gc->TransQuestIronBox = world->CreateObject("TransQuestIronBox");
        gc->TransQuestIronBox->SetActive(true);
    }

    /// Effects as the scene dresses them: a sprite that returns to the pool by itself, or a flight.
    void RegisterEffects() {
        const game::BlockColorDefine* reg = game::BlockColorDefine::Instance();
        eng::Pool& pool = world->pool();
        for (const std::string& name : {reg->FxBoomSp1, reg->FxBoomSp2, reg->FxBreakBoxIron,
                                        reg->FxBreakRocket, reg->FxStarActionPhase}) {
            if (pool.HasTemplate(name)) continue;
            pool.RegisterTemplate(name, [name](eng::World& w) {
                eng::GameObject* o = w.CreateObject(name);
                o->AddComponent<eng::SpriteRenderer>()->sprite = "cell_highlight";
                o->AddComponent<game::AutoDespawn>()->Time = 0.6f;
                return o;
            });
        }
        if (!pool.HasTemplate(reg->FxBoxIron))
            pool.RegisterTemplate(reg->FxBoxIron, [](eng::World& w) {
                eng::GameObject* o = w.CreateObject("FxBoxIron");
                o->AddComponent<eng::SpriteRenderer>()->sprite = "box_iron_1";
                o->AddComponent<game::FxIronBox>();
                return o;
            });
        if (!pool.HasTemplate(reg->FxRocket))
            pool.RegisterTemplate(reg->FxRocket, [](eng::World& w) {
                eng::GameObject* o = w.CreateObject("FxRocket");
                o->AddComponent<eng::SpriteRenderer>()->sprite = "rocket";
                o->AddComponent<game::FxRocket>()->Speed = 0.4f;
                return o;
            });
    }

    /// The board as the level lays it, the quest counters back at 0 and the rockets' targets listed.
    void Reset() {
        for (int x = 0; x < kSize; ++x)
            for (int y = 0; y < kSize; ++y) {
                Grid* g = gc->GridAt(x, y);
                g->ResetGrid();
                g->SetUpContent(level.ListTile[static_cast<size_t>(x * kSize + y)], level);
            }
        gc->QuestIronBox = 0;
        gc->LstGridTarget.clear();
        for (int i = 0; i < 6; ++i) gc->LstGridTarget.push_back(gc->GridAt(9 - i, 9 - i));
        gc->IsFailed = false;
    }
};

void BM_FrameDuringACrossBombChain(benchmark::State& state) {
    ChainBoard b;
    // The window measured: from the first bomb until the last ring and the flights have died down.
    constexpr int kChainFrames = 70;
    int frame = kChainFrames;
    size_t peakObjects = 0;
    double slowest = 0;     // the heaviest single frame of all the chains
    double slowestCpu = 0;  // the same in CPU time, which a busy machine does not inflate
    int freed = 0;          // by the end of the window: shows the chain went all the way
    for (auto _ : state) {
        if (frame == kChainFrames) {
            for (int i = 0; i < 90; ++i) b.world->Step(kFrame);  // let the last chain settle (not timed)
            b.Reset();
            b.gc->GridAt(1, 1)->ClearItemBoomSupport1(0);
            frame = 0;
        }
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = ThreadCpuSeconds();
        b.world->Step(kFrame);
        slowestCpu = std::max(slowestCpu, ThreadCpuSeconds() - cpuStart);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        slowest = std::max(slowest, seconds);
        const size_t effects = b.world->pool().Spawned().size() -
                               static_cast<size_t>(b.world->pool().SpawnedCount(b.gc->gridPrefap));
        peakObjects = std::max(peakObjects, effects);
        ++frame;
        if (frame == kChainFrames) {
            freed = 0;
            for (int x = 0; x < kSize; ++x)
                for (int y = 0; y < kSize; ++y) freed += b.gc->GridAt(x, y)->TypeId == game::Code::Free;
        }
    }
    state.counters["cells_freed"] = freed;
    state.counters["slowest_frame_us"] = slowest * 1e6;
    state.counters["slowest_frame_cpu_us"] = slowestCpu * 1e6;
    state.counters["effects_peak"] = static_cast<double>(peakObjects);
}
BENCHMARK(BM_FrameDuringACrossBombChain)->UseManualTime()->Iterations(70 * 30)->Unit(benchmark::kMicrosecond);

// The same board with nothing going off: what a frame costs before any blast, for comparison.
void BM_FrameOnTheChainBoardAtRest(benchmark::State& state) {
    ChainBoard b;
    b.Reset();
    for (int i = 0; i < 30; ++i) b.world->Step(kFrame);
    for (auto _ : state) b.world->Step(kFrame);
}
BENCHMARK(BM_FrameOnTheChainBoardAtRest)->Unit(benchmark::kMicrosecond);

}  // namespace
