// Frames as the browser page's software canvas makes them, at a phone's 1080x2400: home, a standing
// Classic board, a piece dragged, the lesson's drop clearing its line (the second after the drop). Each
// frame steps the game, skips an unchanged frame, repaints only the boxes that changed and reads them
// back in the canvas's byte order.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/Driver.h"
#include "app/GameHooks.h"
#include "app/Options.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "platform/sdl/FontSet.h"
#include "platform/sdl/SdlPtr.h"
#include "platform/sdl/SdlRasterizer.h"
#include "play/InPlay.h"

namespace {

constexpr int kWidth = 1080, kHeight = 2400;

struct PageScreen {
    std::unique_ptr<eng::World> world;
    std::unique_ptr<app::Driver> driver;
    plat::SdlPtr<SDL_Surface> surface;
    plat::SdlPtr<SDL_Renderer> renderer;
    plat::SdlPtr<SDL_Texture> target;
    std::unique_ptr<plat::FontSet> fonts;
    std::unique_ptr<plat::SdlRasterizer> painter;
    std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(static_cast<size_t>(kWidth) * kHeight);
    eng::Vec2 from{}, to{};
    std::string drop;  ///< the driver's drag onto the lesson's target, made once the painter is warm
    int frame = 0;
    bool dragging = false;
    double workMs = 0, painted = 0;
    int frames = 0, skipped = 0;

    explicit PageScreen(const std::string& which) {
        eng::Log::SetEcho(false);
        const auto dir = std::filesystem::temp_directory_path() / ("bw-bench-page-" + which);
        std::filesystem::remove_all(dir);
        app::Options o;
        o.headless = true;
        o.dataDir = dir.string();
        o.seed = 5;
        o.seedGiven = true;
        o.screenW = kWidth;
        o.screenH = kHeight;
        world = app::MakeHeadlessWorld(o);
        app::StartGame(*world);
        driver = std::make_unique<app::Driver>(*world, [](const std::string&) { return false; });
        app::RegisterGameHooks(*driver, *world);
        driver->Advance(4.0);  // the home panel
        if (which != "home") {
            // The first Classic game: its lesson asks for one drop that clears a line.
            driver->Handle(R"({"cmd":"press","button":"BtnClassic"})");
            driver->Advance(3.5);
            const eng::Json s = driver->State();
            int slot = 0;
            for (int i = 0; i < 3; ++i)
                if (s["tray"][i].value("shown", false)) slot = i;
            eng::Json cell = eng::Json::array({4, 4});
            if (s.contains("tutorial") && s["tutorial"].contains("target") &&
                s["tutorial"]["target"].is_array())
                cell = s["tutorial"]["target"];
            if (which == "clear") {
                drop = R"({"cmd":"drag","slot":)" + std::to_string(slot) + R"(,"cell":)" + cell.dump() + "}";
            } else {
                const eng::Json a = driver->Handle(R"({"cmd":"locate","slot":)" + std::to_string(slot) + "}");
                from = {a.value("x", 0.f), a.value("y", 0.f)};
                // Where the finger holds the piece so that it lands on the cell, as the page's tests ask.
                to = world->camera.WorldToScreenPoint(
                    game::InPlay::FingerPointForAnchor(cell[0].get<int>(), cell[1].get<int>(), true));
            }
        }
        surface.reset(SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888));
        if (surface) renderer.reset(SDL_CreateSoftwareRenderer(surface.get()));
        if (renderer)
            target.reset(SDL_CreateTexture(renderer.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                           kWidth, kHeight));
        if (!target || SDL_SetRenderTarget(renderer.get(), target.get()) != 0) return;
        fonts = std::make_unique<plat::FontSet>();
        painter = std::make_unique<plat::SdlRasterizer>(renderer.get(), *world->sprites(), *fonts);
        painter->SetPartialRedraw(true);
        painter->SetSkipUnchanged(true);
        if (which == "drag") {
            world->input.Push(eng::FingerPhase::Down, from);
            dragging = true;
        }
    }

    /// One frame of the page: the finger moves back and forth while dragging.
    void Frame() {
        const auto t0 = std::chrono::steady_clock::now();
        if (dragging) {
            const float f = (std::sin(static_cast<float>(frame) / 20.f) + 1.f) / 2.f;
            world->input.Push(eng::FingerPhase::Move, from + (to - from) * f);
        }
        ++frame;
        world->Step(1.f / 60.f);
        painter->Render(world->BuildDrawList());
        for (const SDL_Rect& r : painter->ChangedBoxes()) {
            std::uint32_t* at = pixels.data() + static_cast<size_t>(r.y) * kWidth + r.x;
            SDL_RenderReadPixels(renderer.get(), &r, SDL_PIXELFORMAT_ARGB8888, at, kWidth * 4);
            for (int y = 0; y < r.h; ++y)
                for (std::uint32_t *p = at + static_cast<size_t>(y) * kWidth, *end = p + r.w; p < end; ++p)
                    *p = (*p & 0xff00ff00u) | ((*p >> 16) & 0xffu) | ((*p & 0xffu) << 16);
            painted += static_cast<double>(r.w) * r.h;
        }
        skipped += painter->LastSkipped() ? 1 : 0;
        ++frames;
        workMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
};

void RunPageFrame(benchmark::State& state, const std::string& which) {
    PageScreen s(which);
    if (!s.painter) {
        state.SkipWithError("no software renderer");
        return;
    }
    for (int i = 0; i < 10; ++i) s.Frame();  // caches warm
    if (!s.drop.empty()) s.driver->Handle(s.drop);
    s.workMs = s.painted = 0;
    s.frames = s.skipped = 0;
    for (auto _ : state) s.Frame();
    state.counters["painted_px"] = s.frames ? s.painted / s.frames : 0;
    state.counters["skipped"] = s.frames ? static_cast<double>(s.skipped) / s.frames : 0;
}

void BM_PageFrameHome(benchmark::State& state) {
    RunPageFrame(state, "home");
}
void BM_PageFrameBoard(benchmark::State& state) {
    RunPageFrame(state, "board");
}
void BM_PageFrameDrag(benchmark::State& state) {
    RunPageFrame(state, "drag");
}
void BM_PageFrameClear(benchmark::State& state) {
    RunPageFrame(state, "clear");
}
BENCHMARK(BM_PageFrameHome)->Unit(benchmark::kMillisecond)->Iterations(240);
BENCHMARK(BM_PageFrameBoard)->Unit(benchmark::kMillisecond)->Iterations(240);
BENCHMARK(BM_PageFrameDrag)->Unit(benchmark::kMillisecond)->Iterations(240);
// The clear and what follows it settle within a second.
BENCHMARK(BM_PageFrameClear)->Unit(benchmark::kMillisecond)->Iterations(60);

}  // namespace
