// The software painter's caches (scaled sprite copies, the static back layer, big meshes, covered
// commands skipped) and its partial redraw (only what changed, on a target that keeps its pixels) paint
// the same pictures as drawing every command afresh, on the game's own screens.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/App.h"
#include "app/Driver.h"
#include "app/GameHooks.h"
#include "app/Options.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "platform/sdl/FontSet.h"
#include "platform/sdl/SdlPtr.h"
#include "platform/sdl/SdlRasterizer.h"
#include "scenes/Scenes.h"

namespace {

constexpr int kW = 1080, kH = 1920;

struct Canvas {
    plat::SdlPtr<SDL_Surface> surface{
        SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888)};
    plat::SdlPtr<SDL_Renderer> renderer{surface ? SDL_CreateSoftwareRenderer(surface.get()) : nullptr};
};

struct Difference {
    int worst = 0;     ///< largest difference of one channel
    double share = 0;  ///< share of pixels off by more than 2 in some channel
};

Difference Compare(SDL_Surface* a, SDL_Surface* b) {
    Difference d;
    long off = 0;
    for (int y = 0; y < kH; ++y) {
        const auto* ra = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(a->pixels) + y * a->pitch);
        const auto* rb = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(b->pixels) + y * b->pitch);
        for (int x = 0; x < kW; ++x) {
            int worst = 0;
            for (int shift = 0; shift < 24; shift += 8)  // red, green, blue: the screen's alpha is unseen
                worst = std::max(worst, std::abs(static_cast<int>((ra[x] >> shift) & 255) -
                                                 static_cast<int>((rb[x] >> shift) & 255)));
            d.worst = std::max(d.worst, worst);
            if (worst > 2) ++off;
        }
    }
    d.share = static_cast<double>(off) / (static_cast<double>(kW) * kH);
    return d;
}

class RenderCacheTest : public ::testing::Test {
  protected:
    std::unique_ptr<eng::World> world;
    std::unique_ptr<app::Driver> driver;
    std::unique_ptr<plat::FontSet> fonts;

    void SetUp() override {
        eng::Log::SetEcho(false);
        game::ResetGameStatics();
        // One folder per process: other checkouts may run this test on the same machine at the same time.
        dir = std::filesystem::temp_directory_path() / ("bw-render-cache-test-" + std::to_string(getpid()));
        std::filesystem::remove_all(dir);
        app::Options o;
        o.headless = true;
        o.dataDir = dir.string();
        o.seed = 5;
        o.seedGiven = true;
        world = app::MakeHeadlessWorld(o);
        app::StartGame(*world);
        driver = std::make_unique<app::Driver>(*world, [](const std::string&) { return false; });
        app::RegisterGameHooks(*driver, *world);
        fonts = std::make_unique<plat::FontSet>();
    }
    void TearDown() override {
        driver.reset();
        world.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::filesystem::path dir;
};

/// Two painters fed the same frames: one with its caches, one drawing every command afresh.
struct PainterPair {
    Canvas cached, fresh;
    std::unique_ptr<plat::SdlRasterizer> painter, reference;

    PainterPair(const eng::SpriteCatalog& sprites, plat::FontSet& fonts) {
        painter = std::make_unique<plat::SdlRasterizer>(cached.renderer.get(), sprites, fonts);
        reference = std::make_unique<plat::SdlRasterizer>(fresh.renderer.get(), sprites, fonts);
        reference->SetCaching(false);
    }
    void Draw(const eng::DrawList& list) {
        painter->Draw(list);
        reference->Draw(list);
    }
    /// The two pictures agree but for blending's rounding.
    void Compare(const std::string& name) {
        SDL_RenderFlush(cached.renderer.get());
        SDL_RenderFlush(fresh.renderer.get());
        if (const char* out = std::getenv("BW_RENDER_TEST_PNG")) {
            IMG_SavePNG(cached.surface.get(), (std::string(out) + "/" + name + "_cached.png").c_str());
            IMG_SavePNG(fresh.surface.get(), (std::string(out) + "/" + name + "_fresh.png").c_str());
        }
        const Difference d = ::Compare(cached.surface.get(), fresh.surface.get());
        EXPECT_LE(d.worst, 4) << name;
        EXPECT_LE(d.share, 0.0002) << name;
    }
};

TEST_F(RenderCacheTest, HomeClassicAndChallengeScreensLookTheSameWithTheCaches) {
    auto play = [&](PainterPair& p, int frames) {
        eng::DrawList list;
        for (int i = 0; i < frames; ++i) {
            driver->StepFrames(2);
            list = world->BuildDrawList();
            p.Draw(list);
        }
        return list;
    };
    driver->Advance(4.0);
    {
        PainterPair home(*world->sprites(), *fonts);
        play(home, 6);
        home.Compare("home");
    }

    driver->Handle(R"({"cmd":"press","button":"BtnClassic"})");
    driver->Advance(3.0);
    driver->Handle(R"({"cmd":"drag","slot":1,"cell":[4,5]})");
    driver->Advance(1.0);
    PainterPair classic(*world->sprites(), *fonts);
    eng::DrawList list = play(classic, 6);
    classic.Compare("classic");
    // The board and its panel went into the back layer once; sprites were copied at their size.
    const size_t layered = classic.painter->StaticLayerCommands();
    EXPECT_GT(layered, 100u);
    EXPECT_GT(classic.painter->FittedCopiesMade(), 0u);
    EXPECT_EQ(classic.painter->StaticLayerBuilds(), 1u);

    // A cell inside the layer changes: the new block shows at once, and the layer is rebuilt once
    // the board is still again.
    const size_t builds = classic.painter->StaticLayerBuilds();
    size_t cell = 0;
    for (size_t i = 0; i < layered; ++i)
        if (list.cmds[i].sprite == "cell_empty") cell = i;
    ASSERT_GT(cell, 0u);
    list.cmds[cell].sprite = "block_classic_2";
    classic.Draw(list);
    classic.Compare("classic_changed");
    for (int i = 0; i < 3; ++i) classic.Draw(list);
    classic.Compare("classic_relayered");
    EXPECT_GT(classic.painter->StaticLayerBuilds(), builds);
    EXPECT_GE(classic.painter->StaticLayerCommands(), layered);

    driver->Handle(R"({"cmd":"level","n":12})");
    driver->Advance(5.0);
    PainterPair challenge(*world->sprites(), *fonts);
    play(challenge, 6);
    challenge.Compare("challenge");
}

TEST_F(RenderCacheTest, PartialRedrawPaintsOnlyWhatChangedAndKeepsThePictureRight) {
    PainterPair p(*world->sprites(), *fonts);
    p.painter->SetPartialRedraw(true);
    const double screen = static_cast<double>(kW) * kH;
    auto painted = [&] {
        double n = 0;
        for (const SDL_Rect& r : p.painter->ChangedBoxes()) n += static_cast<double>(r.w) * r.h;
        return n;
    };
    auto frame = [&] {
        driver->StepFrames(1);
        p.Draw(world->BuildDrawList());
    };
    // The loading panel, then home with its moving logo and character.
    for (int i = 0; i < 30; ++i) frame();
    p.Compare("partial_loading");
    driver->Advance(4.0);
    // Home's logo and its breathing buttons lie apart: each is repainted in a box of its own, not in one
    // box reaching from the logo down past the buttons.
    int split = 0;
    for (int i = 0; i < 40; ++i) {
        frame();
        if (p.painter->ChangedBoxes().size() < 2) continue;
        ++split;
        const SDL_Rect all = p.painter->Changed();
        EXPECT_LT(painted(), static_cast<double>(all.w) * all.h * 0.8) << "frame " << i;
    }
    EXPECT_GT(split, 0);
    p.Compare("partial_home");
    // The same frame again paints nothing and leaves the picture as it is.
    const eng::DrawList still = world->BuildDrawList();
    p.Draw(still);
    p.Draw(still);
    EXPECT_EQ(painted(), 0.0);
    p.Compare("partial_still");

    // Classic: a piece dragged by a finger frame by frame, dropped, and the board afterwards.
    driver->Handle(R"({"cmd":"press","button":"BtnClassic"})");
    driver->Advance(3.0);
    for (int i = 0; i < 4; ++i) frame();
    const eng::Json from = driver->Handle(R"({"cmd":"locate","slot":1})");
    const eng::Json to = driver->Handle(R"({"cmd":"locate","cell":[4,5]})");
    ASSERT_TRUE(from.value("ok", false) && to.value("ok", false)) << from.dump() << to.dump();
    const float x0 = from["x"], y0 = from["y"], x1 = to["x"], y1 = to["y"];
    driver->Handle(R"({"cmd":"touch","phase":"down","x":)" + std::to_string(x0) + R"(,"y":)" +
                   std::to_string(y0) + "}");
    p.Draw(world->BuildDrawList());
    double dragged = 0;
    constexpr int kSteps = 24;
    for (int i = 1; i <= kSteps; ++i) {
        const float k = static_cast<float>(i) / kSteps;
        driver->Handle(R"({"cmd":"touch","phase":"move","x":)" + std::to_string(x0 + (x1 - x0) * k) +
                       R"(,"y":)" + std::to_string(y0 + (y1 - y0) * k) + "}");
        p.Draw(world->BuildDrawList());
        if (i > 4) dragged = std::max(dragged, painted());
        if (i == kSteps / 2) p.Compare("partial_drag");
    }
    p.Compare("partial_drag_end");
    // A piece moving a few pixels a frame repaints boxes around what moved, not the screen.
    EXPECT_GT(dragged, 0.0);
    EXPECT_LT(dragged, screen / 4);
    driver->Handle(R"({"cmd":"touch","phase":"up","x":)" + std::to_string(x1) + R"(,"y":)" +
                   std::to_string(y1) + "}");
    for (int i = 0; i < 60; ++i) frame();
    p.Compare("partial_dropped");
}

TEST_F(RenderCacheTest, AnUnchangedFrameIsNeitherDrawnNorPresentedWhenSkippingIsOn) {
    Canvas canvas;
    plat::SdlRasterizer painter(canvas.renderer.get(), *world->sprites(), *fonts);
    painter.SetSkipUnchanged(true);
    driver->Advance(4.0);  // home, with its moving logo
    // A marker pixel that only a drawn frame paints over.
    auto mark = [&] { static_cast<Uint32*>(canvas.surface->pixels)[0] = 0x12345678u; };
    auto marked = [&] { return static_cast<Uint32*>(canvas.surface->pixels)[0] == 0x12345678u; };
    const eng::DrawList still = world->BuildDrawList();
    painter.Render(still);
    EXPECT_FALSE(painter.LastSkipped()) << "the first frame is always drawn";
    mark();
    painter.Render(still);
    EXPECT_TRUE(painter.LastSkipped());
    EXPECT_TRUE(marked()) << "a skipped frame leaves the picture alone";
    EXPECT_EQ(painter.FramesSkipped(), 1u);

    // The next frame of a moving screen, a forced frame (the window was uncovered) and skipping turned
    // off are all drawn.
    driver->StepFrames(2);
    painter.Render(world->BuildDrawList());
    EXPECT_FALSE(painter.LastSkipped());
    const eng::DrawList again = world->BuildDrawList();
    painter.Render(again);  // the same frame as the one just drawn: skipped
    EXPECT_TRUE(painter.LastSkipped());
    mark();
    painter.ForceNextFrame();
    painter.Render(again);
    EXPECT_FALSE(painter.LastSkipped());
    EXPECT_FALSE(marked());
    painter.SetSkipUnchanged(false);
    mark();
    painter.Render(again);
    EXPECT_FALSE(marked());
    EXPECT_EQ(painter.FramesSkipped(), 2u);
}

}  // namespace
