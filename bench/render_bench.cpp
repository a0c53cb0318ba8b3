// Software-renderer frame cost at 1080x1920: 300 SVG sprites and 20 texts, warm caches and first frame.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/DrawList.h"
#include "engine/Log.h"
#include "engine/SpriteCatalog.h"
#include "platform/sdl/FontSet.h"
#include "platform/sdl/SdlPtr.h"
#include "platform/sdl/SdlRasterizer.h"

namespace {

using plat::SdlPtr;
constexpr int kWidth = 1080, kHeight = 1920;

/// SVG keys to draw: the game's sprites when there are any, else the test fixtures.
std::vector<std::string> PickKeys(eng::SpriteCatalog& catalog) {
    const std::filesystem::path fixtures =
        std::filesystem::path(__FILE__).parent_path().parent_path() / "tests" / "fixtures" / "platform";
    for (const std::string& dir : {std::string(BW_ASSETS_DIR) + "/sprites", fixtures.string()}) {
        eng::SpriteCatalog c;
        c.LoadDir(dir);
        std::vector<std::string> svg;
        for (const std::string& key : c.Keys())
            if (c.Find(key)->path.ends_with(".svg")) svg.push_back(key);
        if (svg.empty()) continue;
        // Ten keys spread over the catalogue rather than its first ten names.
        std::vector<std::string> keys;
        const size_t step = std::max<size_t>(1, svg.size() / 10);
        for (size_t i = 0; i < svg.size() && keys.size() < 10; i += step) keys.push_back(svg[i]);
        catalog = std::move(c);
        return keys;
    }
    return {};
}

eng::DrawList MakeFrame(const std::vector<std::string>& keys) {
    eng::DrawList list;
    list.width = kWidth;
    list.height = kHeight;
    list.clear = eng::Color::Hex(0x1b1240);
    eng::DrawCmd panel;
    panel.kind = eng::DrawCmd::Kind::FillRect;
    panel.cx = kWidth / 2.f;
    panel.cy = 900;
    panel.w = 1040;
    panel.h = 1040;
    panel.color = eng::Color::Hex(0x14204a, 0.85f);
    list.cmds.push_back(panel);
    // A 10x10 board of cells, the tray pieces and some flying effects: 300 sprites in all.
    for (int i = 0; i < 300; ++i) {
        eng::DrawCmd s;
        s.kind = eng::DrawCmd::Kind::Sprite;
        s.sprite = keys[static_cast<size_t>(i) % keys.size()];
        if (i < 100) {
            s.cx = 90.f + static_cast<float>(i % 10) * 100.f;
            s.cy = 430.f + static_cast<float>(i / 10) * 100.f;
            s.w = s.h = 96;
        } else if (i < 250) {
            s.cx = 120.f + static_cast<float>((i * 37) % 840);
            s.cy = 1500.f + static_cast<float>((i * 53) % 300);
            s.w = s.h = 56;
        } else {
            s.cx = static_cast<float>((i * 71) % kWidth);
            s.cy = static_cast<float>((i * 29) % kHeight);
            s.w = s.h = 72;
            s.rotation = static_cast<float>(i * 13 % 360);
            s.color.a = 0.7f;
        }
        list.cmds.push_back(s);
    }
    const char* texts[] = {"Score", "Best", "Level 12",       "12 مستوى", "レベル",
                           "레벨",  "关卡", "NÄCHSTE EBENE.", "+120",     "Combo x3"};
    for (int i = 0; i < 20; ++i) {
        eng::DrawCmd t;
        t.kind = eng::DrawCmd::Kind::Text;
        t.text = texts[i % 10];
        if (i >= 10) t.text += " " + std::to_string(i * 111);
        t.cx = 270.f + static_cast<float>(i % 2) * 540.f;
        t.cy = 60.f + static_cast<float>(i / 2) * 32.f;
        t.w = 500;
        t.h = 40;
        t.fontPx = i < 4 ? 48.f : 28.f;
        list.cmds.push_back(t);
    }
    return list;
}

struct Setup {
    SdlPtr<SDL_Surface> surface;
    SdlPtr<SDL_Renderer> renderer;
    eng::SpriteCatalog catalog;
    std::vector<std::string> keys;
    plat::FontSet fonts;
    eng::DrawList frame;
    Setup() {
        eng::Log::SetEcho(false);
        surface.reset(SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888));
        if (surface) renderer.reset(SDL_CreateSoftwareRenderer(surface.get()));
        keys = PickKeys(catalog);
        if (!keys.empty()) frame = MakeFrame(keys);
    }
    bool Ok(benchmark::State& state) const {
        if (renderer && !keys.empty()) return true;
        state.SkipWithError("no software renderer or no SVG sprites");
        return false;
    }
};

void BM_RenderFrameWarm(benchmark::State& state) {
    Setup s;
    if (!s.Ok(state)) return;
    plat::SdlRasterizer painter(s.renderer.get(), s.catalog, s.fonts);
    painter.Draw(s.frame);  // rasterise every sprite and text once
    SDL_RenderFlush(s.renderer.get());
    const size_t rasters = painter.SpriteRasterisations(), texts = painter.TextTexturesCreated();
    for (auto _ : state) {
        painter.Draw(s.frame);
        SDL_RenderFlush(s.renderer.get());  // the software renderer paints on flush
    }
    // Both must stay 0: a warm frame rasterises nothing.
    state.counters["svg_rasters_per_frame"] = benchmark::Counter(
        static_cast<double>(painter.SpriteRasterisations() - rasters), benchmark::Counter::kAvgIterations);
    state.counters["text_textures_per_frame"] = benchmark::Counter(
        static_cast<double>(painter.TextTexturesCreated() - texts), benchmark::Counter::kAvgIterations);
    state.counters["sprite_keys"] = static_cast<double>(s.keys.size());
}
BENCHMARK(BM_RenderFrameWarm)->Unit(benchmark::kMillisecond);

void BM_RenderFirstFrame(benchmark::State& state) {
    Setup s;
    if (!s.Ok(state)) return;
    for (auto _ : state) {
        plat::SdlRasterizer painter(s.renderer.get(), s.catalog, s.fonts);
        painter.Draw(s.frame);
        SDL_RenderFlush(s.renderer.get());
    }
}
BENCHMARK(BM_RenderFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace

// main() comes from one shared bench file (board_bench.cpp at present): bw_bench is a single binary.

namespace {

/// Fifty sprites turning a little every frame (flying effects) over the board: nothing can be kept
/// from the frame before, so this is the cost of drawing rotated sprites themselves.
void BM_RenderSpinningSprites(benchmark::State& state) {
    Setup s;
    if (!s.Ok(state)) return;
    plat::SdlRasterizer painter(s.renderer.get(), s.catalog, s.fonts);
    eng::DrawList frame = s.frame;
    int tick = 0;
    for (auto _ : state) {
        ++tick;
        for (size_t i = 250; i < 300 && i + 1 < frame.cmds.size(); ++i)
            frame.cmds[i + 1].rotation = static_cast<float>((tick * 7 + static_cast<int>(i) * 13) % 360);
        painter.Draw(frame);
        SDL_RenderFlush(s.renderer.get());
    }
}
BENCHMARK(BM_RenderSpinningSprites)->Unit(benchmark::kMillisecond);

}  // namespace
