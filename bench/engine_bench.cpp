// Frame-loop costs: an idle headless frame, building a frame's draw list, and start-up to the first frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/App.h"
#include "app/Options.h"
#include "engine/Log.h"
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
    const std::string cmd = std::string(BW_EXE) + " --headless --data-dir " + dir + " --frames 1 --screenshot " +
                            dir + "/first.png >/dev/null 2>&1";
    for (auto _ : state)
        if (std::system(cmd.c_str()) != 0) state.SkipWithError("the game did not start");
}
BENCHMARK(BM_ProcessToFirstPicture)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
