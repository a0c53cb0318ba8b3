// Frame-loop costs: an idle headless frame, building a frame's draw list, start-up to the first frame, and
// what tearing objects down costs per object as their number grows.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/App.h"
#include "app/Options.h"
#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Renderers.h"
#include "engine/World.h"

namespace {

std::string BenchDataDir(const char* name) {
    const auto d = std::filesystem::temp_directory_path() / (std::string("bw-bench-") + name);
    std::filesystem::remove_all(d);
    std::filesystem::create_directories(d);
    return d.string();
}

std::unique_ptr<eng::World> PlayWorld(const char* name) {
    eng::Log::SetEcho(false);
    app::Options o;
    o.headless = true;
    o.dataDir = BenchDataDir(name);
    auto w = app::MakeHeadlessWorld(o);
    app::StartGame(*w);
    for (int i = 0; i < 120 * 4; ++i) w->Step(1.f / 120);  // past the loading panel
    w->LoadSceneNow("scn_play");
    for (int i = 0; i < 120 * 3; ++i) w->Step(1.f / 120);  // the board has appeared
    return w;
}

/// One headless frame of the Classic play scene with nothing happening (no drawing).
void BM_IdleFrameStep(benchmark::State& state) {
    auto w = PlayWorld("idle");
    for (auto _ : state) w->Step(1.f / 120);
    state.counters["objects"] = static_cast<double>(w->ObjectCount());
}
BENCHMARK(BM_IdleFrameStep)->Unit(benchmark::kMicrosecond);

/// Building the plain draw list of that frame (what a backend is handed every frame in a window).
void BM_BuildDrawList(benchmark::State& state) {
    auto w = PlayWorld("draw");
    size_t cmds = 0;
    for (auto _ : state) {
        eng::DrawList l = w->BuildDrawList();
        cmds = l.cmds.size();
        benchmark::DoNotOptimize(l);
    }
    state.counters["cmds"] = static_cast<double>(cmds);
}
BENCHMARK(BM_BuildDrawList)->Unit(benchmark::kMicrosecond);

/// In process: world with storage, sprites and sounds, the first scene, one frame, its draw list.
void BM_StartToFirstFrame(benchmark::State& state) {
    eng::Log::SetEcho(false);
    const std::string dir = BenchDataDir("start");
    for (auto _ : state) {
        app::Options o;
        o.headless = true;
        o.dataDir = dir;
        auto w = app::MakeHeadlessWorld(o);
        app::StartGame(*w);
        w->Step(1.f / 120);
        benchmark::DoNotOptimize(w->BuildDrawList());
    }
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

/// A whole process: start, one frame rendered to a PNG, exit.
void BM_ProcessToFirstPicture(benchmark::State& state) {
    const std::string dir = BenchDataDir("proc");
    const std::string cmd = std::string(BW_EXE) + " --headless --data-dir " + dir +
                            " --frames 1 --screenshot " + dir + "/first.png >/dev/null 2>&1";
    for (auto _ : state)
        if (std::system(cmd.c_str()) != 0) state.SkipWithError("the game did not start");
}
BENCHMARK(BM_ProcessToFirstPicture)->Unit(benchmark::kMillisecond)->Iterations(5);

/// Going back to the menu from a running Classic game: the play scene's objects go, the menu's come.
void BM_PlayToMenu(benchmark::State& state) {
    auto w = PlayWorld("tomenu");
    for (auto _ : state) {
        state.PauseTiming();
        w->LoadSceneNow("scn_play");
        for (int i = 0; i < 120; ++i) w->Step(1.f / 120);
        state.ResumeTiming();
        w->LoadSceneNow("main_menu");
    }
}
BENCHMARK(BM_PlayToMenu)->Unit(benchmark::kMillisecond)->Iterations(10);

/// Something with a per-frame hook and a routine, like most of the game's components.
class Ticker : public eng::Component {
  public:
    int frames = 0;
    void Update() override { ++frames; }
    eng::Routine Idle() {
        for (;;) co_await eng::WaitForSeconds{5};
    }
};

/// `n` objects: roots of eight (a root and seven children), every one with a sprite, every root with a ticker
/// that runs a routine; half of the roots come from the pool.
void BuildObjects(eng::World& w, int n) {
    w.pool().RegisterTemplate("group", [](eng::World& world) {
        eng::GameObject* g = world.CreateObject("group");
        g->AddComponent<eng::SpriteRenderer>()->sprite = "cell";
        for (int c = 0; c < 7; ++c) world.CreateObject("part", g)->AddComponent<eng::SpriteRenderer>();
        return g;
    });
    for (int i = 0; i < n / 8; ++i) {
        eng::GameObject* g = nullptr;
        if (i % 2) {
            g = w.pool().Spawn("group", {static_cast<float>(i % 10), 0, 0});
        } else {
            g = w.CreateObject("group");
            g->AddComponent<eng::SpriteRenderer>()->sprite = "cell";
            for (int c = 0; c < 7; ++c) w.CreateObject("part", g)->AddComponent<eng::SpriteRenderer>();
        }
        auto* t = g->AddComponent<Ticker>();
        t->StartCoroutine(t->Idle());
    }
    w.Step(1.f / 120);
}

/// Destroying a whole world of `n` objects; per object it should not grow with `n`.
void BM_TeardownPerObject(benchmark::State& state) {
    eng::Log::SetEcho(false);
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto w = std::make_unique<eng::World>();
        BuildObjects(*w, n);
        state.ResumeTiming();
        w.reset();
    }
    state.counters["per_object"] =
        benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TeardownPerObject)->RangeMultiplier(2)->Range(1 << 10, 1 << 14)->Unit(benchmark::kMillisecond);

/// Destroying every root at the end of a frame (the scene-object path), then the frame that does it.
void BM_DestroyAtFrameEndPerObject(benchmark::State& state) {
    eng::Log::SetEcho(false);
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto w = std::make_unique<eng::World>();
        BuildObjects(*w, n);
        state.ResumeTiming();
        for (eng::GameObject* r : w->Roots()) w->Destroy(r);
        w->Step(1.f / 120);
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
    state.counters["per_object"] =
        benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DestroyAtFrameEndPerObject)
    ->RangeMultiplier(2)
    ->Range(1 << 10, 1 << 14)
    ->Unit(benchmark::kMillisecond);

}  // namespace
