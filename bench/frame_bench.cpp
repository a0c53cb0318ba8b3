// Whole software frames of the real game at 1080x1920 (logic, draw list, paint), the music loop's synthesis.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/App.h"
#include "app/Driver.h"
#include "app/GameHooks.h"
#include "app/Options.h"
#include "engine/Log.h"
#include "engine/SpriteCatalog.h"
#include "engine/Synth.h"
#include "engine/World.h"
#include "platform/sdl/FontSet.h"
#include "platform/sdl/SdlPtr.h"
#include "platform/sdl/SdlRasterizer.h"

namespace {

// Drives the real game headlessly to a chosen screen, then times frames painted by SDL's software
// renderer into a surface in memory. A GameScreen owns that whole chain; its Frame runs step, draw
// list and paint in turn and sums the time of each, and RunGameFrame turns the sums into counters.
// The first-paint benchmark uses the same setup with a new painter per iteration, while the music
// benchmark needs only the sound bank. A failed SDL setup leaves the painter null, so it has to be
// checked before drawing.
constexpr int kWidth = 1080, kHeight = 1920;

/// A headless game driven to one screen, painted by its own software renderer as a window would.
struct GameScreen {
    // Declaration order matters: members are destroyed in reverse, so the painter goes before the
    // fonts, renderer and world it was built from, and the renderer before its surface.
    std::unique_ptr<eng::World> world;
    std::unique_ptr<app::Driver> driver;
    plat::SdlPtr<SDL_Surface> surface;
    plat::SdlPtr<SDL_Renderer> renderer;
    std::unique_ptr<plat::FontSet> fonts;
    std::unique_ptr<plat::SdlRasterizer> painter;

    explicit GameScreen(const std::string& which) {
        eng::Log::SetEcho(false);
        const auto dir = std::filesystem::temp_directory_path() / ("bw-bench-frame-" + which);
        // Emptied first, so a save or sprite cache left by an earlier run cannot change what is
        // measured.
        std::filesystem::remove_all(dir);
        app::Options o;
        o.headless = true;
        o.dataDir = dir.string();
        o.seed = 5;
        // Without this flag MakeHeadlessWorld would ignore the seed and use 1.
        o.seedGiven = true;
        world = app::MakeHeadlessWorld(o);
        app::StartGame(*world);
        driver = std::make_unique<app::Driver>(*world, [](const std::string&) { return false; });
        app::RegisterGameHooks(*driver, *world);
        driver->Advance(4.0);  // the home panel
        // Other names, such as "home" and "first", match neither branch and stay on the home
        // panel.
        if (which == "classic") {
            driver->Handle(R"({"cmd":"press","button":"BtnClassic"})");
            driver->Advance(3.0);
            driver->Handle(R"({"cmd":"drag","slot":1,"cell":[4,5]})");
            driver->Handle(R"({"cmd":"drag","slot":0,"cell":[1,8]})");
            driver->Advance(1.0);
        } else if (which == "challenge") {
            driver->Handle(R"({"cmd":"level","n":12})");
            driver->Advance(5.0);
        }
        surface.reset(SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888));
        if (surface) renderer.reset(SDL_CreateSoftwareRenderer(surface.get()));
        fonts = std::make_unique<plat::FontSet>();
        if (renderer)
            painter = std::make_unique<plat::SdlRasterizer>(renderer.get(), *world->sprites(), *fonts);
    }

    /// One frame as the window loop runs it: a step of game time, the draw list, the paint.
    void Frame() {
        const auto t0 = std::chrono::steady_clock::now();
        // A fixed sixtieth of a second, however long the real frame took, so the game advances
        // equally on slow and fast machines.
        world->Step(1.f / 60.f);
        const auto t1 = std::chrono::steady_clock::now();
        const eng::DrawList list = world->BuildDrawList();
        const auto t2 = std::chrono::steady_clock::now();
        painter->Draw(list);
        // SDL may queue draw calls; flushing here makes the software renderer do the work before
        // t3 is read.
        SDL_RenderFlush(renderer.get());
        const auto t3 = std::chrono::steady_clock::now();
        stepMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
        listMs += std::chrono::duration<double, std::milli>(t2 - t1).count();
        paintMs += std::chrono::duration<double, std::milli>(t3 - t2).count();
        ++frames;
    }
    // Sums over every Frame call, warm-up included: after 10 warm-up and 90 timed frames the
    // averages divide by 100.
    double stepMs = 0, listMs = 0, paintMs = 0;
    int frames = 0;
};

void RunGameFrame(benchmark::State& state, const std::string& which) {
    GameScreen s(which);
    if (!s.painter) {
        state.SkipWithError("no software renderer");
        return;
    }
    for (int i = 0; i < 10; ++i) s.Frame();  // caches warm, as after the first second of play
    for (auto _ : state) s.Frame();
    // Where the frame goes: game logic, building the draw list, painting (ms per frame).
    state.counters["step_ms"] = (s.stepMs) / s.frames;
    state.counters["list_ms"] = (s.listMs) / s.frames;
    state.counters["paint_ms"] = (s.paintMs) / s.frames;
    // A total since the painter was made, warm-up included, unlike the per-frame times above.
    state.counters["svg_rasters"] = static_cast<double>(s.painter->SpriteRasterisations());
    state.counters["cmds"] = static_cast<double>(s.world->BuildDrawList().cmds.size());
    state.counters["layer_cmds"] = static_cast<double>(s.painter->StaticLayerCommands());
    state.counters["layer_builds"] = static_cast<double>(s.painter->StaticLayerBuilds());
}

void BM_GameFrameHome(benchmark::State& state) {
    RunGameFrame(state, "home");
}
void BM_GameFrameClassic(benchmark::State& state) {
    RunGameFrame(state, "classic");
}
void BM_GameFrameChallenge(benchmark::State& state) {
    RunGameFrame(state, "challenge");
}
BENCHMARK(BM_GameFrameHome)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameFrameClassic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameFrameChallenge)->Unit(benchmark::kMillisecond);

/// The first painted frame of a fresh process's home screen: every sprite rasterised cold.
void BM_GameFirstPaint(benchmark::State& state) {
    GameScreen s("first");
    if (!s.painter) {
        state.SkipWithError("no software renderer");
        return;
    }
    // Built once outside the loop, so only the painter's creation, drawing and destruction are
    // timed. The fonts and sprite catalogue are shared by all iterations.
    const eng::DrawList list = s.world->BuildDrawList();
    for (auto _ : state) {
        plat::SdlRasterizer painter(s.renderer.get(), *s.world->sprites(), *s.fonts);
        painter.Draw(list);
        SDL_RenderFlush(s.renderer.get());
    }
}
BENCHMARK(BM_GameFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(5);

/// Synthesising the music loop, the longest sound of the bank.
void BM_SynthMusicLoop(benchmark::State& state) {
    std::ifstream in(std::string(BW_ASSETS_DIR) + "/sounds/cues.json");
    // With exceptions off, a missing or malformed file gives a discarded value instead of a throw;
    // it is no object, so the name stays empty and the benchmark is skipped.
    nlohmann::json bank = nlohmann::json::parse(in, nullptr, false);
    if (bank.is_object() && bank.contains("cues")) bank = bank["cues"];
    std::string name;
    // The last match wins: if cues "a" and "b" both have a sequence, "b" is rendered.
    for (auto it = bank.begin(); bank.is_object() && it != bank.end(); ++it)
        if (it.value().is_object() && it.value().contains("sequence")) name = it.key();
    if (name.empty()) {
        state.SkipWithError("no music in the sound bank");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(eng::RenderSound(bank[name], name));
    state.SetLabel(name);
}
BENCHMARK(BM_SynthMusicLoop)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
