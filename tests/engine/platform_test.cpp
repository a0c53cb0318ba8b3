// Platform layer: sprite catalogue, fonts, painted pixels, headless records, audio, device, window events.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/DrawList.h"
#include "engine/EventLog.h"
#include "engine/Log.h"
#include "engine/SpriteCatalog.h"
#include "platform/headless/HeadlessAudio.h"
#include "platform/headless/HeadlessDevice.h"
#include "platform/headless/HeadlessRenderer.h"
#include "platform/sdl/FontSet.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlDevice.h"
#include "platform/sdl/SdlRasterizer.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/sdl/SpriteTextures.h"
#include "platform/sdl/TextRuns.h"

namespace {

namespace fs = std::filesystem;
using eng::DrawCmd;
using eng::DrawList;
using plat::SdlPtr;

// The path is built from the compiled-in source name: tests/engine/platform_test.cpp goes up two
// levels to tests, then down to tests/fixtures/platform. The source tree must therefore still be
// present when the test runs, and if the compiler was given a relative file name, the working
// directory matters too.
fs::path FixtureDir() {
    return fs::path(__FILE__).parent_path().parent_path() / "fixtures" / "platform";
}

// The process id in the folder name keeps two test runs on one machine from sharing files. Each
// call creates the folder if it is missing, so callers may write into it straight away, and
// remove_all(TempDir()) makes it, if need be, and then deletes it.
fs::path TempDir() {
    const fs::path dir = fs::temp_directory_path() / ("bw_platform_test_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    return dir;
}

/// Collects log lines (and keeps stderr quiet) for the life of the object.
struct LogCapture {
    std::vector<std::string> lines;
    // The sink captures this object's address, so a LogCapture must stay where it was built and
    // must not be copied.
    LogCapture() {
        eng::Log::SetEcho(false);
        eng::Log::SetSink([this](eng::LogLevel, const std::string& m) { lines.push_back(m); });
    }
    // The sink is dropped before the lines vector dies, since a later message would otherwise be
    // pushed into a destroyed object. It is reset to empty rather than to the previous sink, so
    // when two captures overlap, the end of the inner one also stops the outer one from
    // collecting.
    ~LogCapture() {
        eng::Log::SetSink({});
        eng::Log::SetEcho(true);
    }
    // Counts the lines that contain the needle, not its occurrences: the comparison yields 0 or 1,
    // so a line that names a file twice still adds one. The tests that expect a warning just once
    // rely on this.
    size_t Count(const std::string& needle) const {
        size_t n = 0;
        for (const std::string& l : lines) n += l.find(needle) != std::string::npos;
        return n;
    }
};

struct Rgba {
    int r, g, b, a;
};

// Alpha is not compared, only the three colour channels. The default tolerance of 40 absorbs
// scaling and blending differences and still tells the swatch colours apart, because they differ
// by 255 in at least one channel. A half-transparent 128 passes from 88 to 168.
bool Near(Rgba c, Rgba want, int tol = 40) {
    return std::abs(c.r - want.r) <= tol && std::abs(c.g - want.g) <= tol && std::abs(c.b - want.b) <= tol;
}

std::string Show(Rgba c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a) + ")";
}

// Reads four bytes per pixel, so the surface must be in a 32-bit format, and x and y must lie
// inside it because nothing is range-checked. Rows are found through pitch, which may be larger
// than width times 4. Callers convert loaded PNGs to RGBA32 first for this reason.
Rgba PixelOf(SDL_Surface* s, int x, int y) {
    const auto* row = static_cast<const Uint8*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch;
    Uint8 r, g, b, a;
    SDL_GetRGBA(*reinterpret_cast<const Uint32*>(row + x * 4), s->format, &r, &g, &b, &a);
    return {r, g, b, a};
}

/// Software renderer drawing into an RGBA surface we can read directly.
struct Canvas {
    // The surface is declared before the renderer because the renderer draws into it. Members are
    // built in this order and destroyed in reverse, so the renderer is gone before its pixels are
    // freed.
    SdlPtr<SDL_Surface> surface;
    SdlPtr<SDL_Renderer> renderer;
    Canvas(int w, int h)
        : surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32)),
          renderer(SDL_CreateSoftwareRenderer(surface.get())) {}
    Rgba At(int x, int y) {
        // SDL may queue draw calls, so the queue has to be flushed before the pixels are read
        // directly; otherwise a probe could see the previous frame.
        SDL_RenderFlush(renderer.get());
        return PixelOf(surface.get(), x, y);
    }
    /// Bounding box of pixels matching `ink`; w = 0 when none.
    SDL_Rect Ink(bool (*ink)(Rgba)) {
        // The predicate is a plain function pointer, so callers can pass only lambdas without
        // captures.
        SDL_RenderFlush(renderer.get());
        // The box starts inside out, with the minimum at the far edge and the maximum at -1, so
        // the first matching pixel sets all four sides. If none matches, x1 stays -1, which marks
        // the empty result.
        int x0 = surface->w, y0 = surface->h, x1 = -1, y1 = -1;
        for (int y = 0; y < surface->h; ++y)
            for (int x = 0; x < surface->w; ++x)
                if (ink(PixelOf(surface.get(), x, y))) {
                    x0 = std::min(x0, x);
                    y0 = std::min(y0, y);
                    x1 = std::max(x1, x);
                    y1 = std::max(y1, y);
                }
        // Both bounds are inclusive, hence the + 1: a single matching pixel at (5, 7) gives x0 =
        // x1 = 5 and a width of 1.
        return x1 < 0 ? SDL_Rect{0, 0, 0, 0} : SDL_Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    }
};

// The capture inside this function clears the global log sink on return. A test that wants to
// count log lines must call this first and create its own LogCapture afterwards, or its capture
// would go deaf.
eng::SpriteCatalog FixtureCatalog() {
    LogCapture quiet;  // the broken fixture is meant to warn
    eng::SpriteCatalog c;
    c.LoadDir(FixtureDir().string());
    return c;
}

// Position is the centre of the box, not its corner: centre (50, 50) with size 80 by 80 covers 10
// to 90 on both axes. The probe points in the tests are worked out from this.
DrawCmd SpriteCmd(const std::string& key, float cx, float cy, float w, float h) {
    DrawCmd c;
    c.kind = DrawCmd::Kind::Sprite;
    c.sprite = key;
    c.cx = cx;
    c.cy = cy;
    c.w = w;
    c.h = h;
    return c;
}

DrawCmd TextCmd(const std::string& text, float cx, float cy, float w, float h, float px, eng::Color color) {
    DrawCmd c;
    c.kind = DrawCmd::Kind::Text;
    c.text = text;
    c.cx = cx;
    c.cy = cy;
    c.w = w;
    c.h = h;
    c.fontPx = px;
    c.color = color;
    return c;
}

// The first four are the fixture swatch's quadrants: blue top left, green top right, yellow bottom
// left, magenta bottom right. With four different corners, a flip, a turn or a cut-off part can be
// told from the corner colours alone.
constexpr Rgba kBlue{0, 0, 255, 255}, kGreen{0, 255, 0, 255}, kYellow{255, 255, 0, 255},
    kMagenta{255, 0, 255, 255}, kBlack{0, 0, 0, 255}, kRed{255, 0, 0, 255};

// ---------------------------------------------------------------------------------------------

TEST(SpriteCatalog, SvgSizeFromAttributesUnitsOrViewBox) {
    struct Case {
        const char* svg;
        bool ok;
        float w, h;
    };
    // Physical units convert at 96 pixels to the inch, so 1in, 72pt, 25.4mm and 2.54cm all give
    // 96. When one side is missing, it follows from the viewBox ratio: width 60 with a 120 by 60
    // box gives 60 * 60 / 120 = 30. Percentages fall back to the viewBox size. A size inside an
    // XML comment is skipped, and a zero, unreadable or cut-off size fails.
    const Case cases[] = {
        {R"(<svg width="64" height="32"></svg>)", true, 64, 32},
        {R"(<svg width='10px' height='20px'/>)", true, 10, 20},
        {R"(<svg width="1in" height="72pt"/>)", true, 96, 96},
        {R"(<svg width="25.4mm" height="2.54cm"/>)", true, 96, 96},
        {R"(<svg viewBox="0 0 120 60"/>)", true, 120, 60},
        {R"(<svg viewBox="0,0,120,60" width="60"/>)", true, 60, 30},
        {R"(<svg height="30" viewBox="0 0 120 60"/>)", true, 60, 30},
        {R"(<svg width="100%" height="100%" viewBox="0 0 50 40"/>)", true, 50, 40},
        {"<?xml version=\"1.0\"?>\n<!-- <svg width=\"1\" height=\"1\"> -->\n<!DOCTYPE svg>\n"
         "<svg\n  xmlns=\"http://www.w3.org/2000/svg\"\n  width=\"8\" height=\"9\">",
         true, 8, 9},
        {R"(<svg:svg width="5" height="6"/>)", true, 5, 6},
        {R"(<svg xmlns="http://www.w3.org/2000/svg"><rect/></svg>)", false, 0, 0},
        {R"(<svg width="0" height="10"/>)", false, 0, 0},
        {R"(<svg width="abc" height="10"/>)", false, 0, 0},
        {R"(<html width="10" height="10"/>)", false, 0, 0},
        {R"(<svg width="40" height)", false, 0, 0},
        {R"(<svg width="40)", false, 0, 0},
        {"<!-- never closed", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.svg);
        float w = 0, h = 0;
        std::string error;
        EXPECT_EQ(eng::SpriteCatalog::ParseSvgSize(c.svg, w, h, error), c.ok) << error;
        if (c.ok) {
            EXPECT_NEAR(w, c.w, 0.01f);
            EXPECT_NEAR(h, c.h, 0.01f);
        } else {
            // A rejected document must also say why.
            EXPECT_FALSE(error.empty());
        }
    }
}

TEST(SpriteCatalog, LoadDirFindsSvgAndPngInSubfoldersAndSkipsBrokenFiles) {
    // The catalogue is loaded directly here rather than through FixtureCatalog, whose own capture
    // would swallow the warning counted below and leave this one without a sink.
    LogCapture log;
    eng::SpriteCatalog c;
    c.LoadDir(FixtureDir().string());
    // The keys are file names without folder or extension, compared in alphabetical order. A new
    // picture in the fixture folder has to be added to this list.
    const std::vector<std::string> want = {"block", "bomb", "dot", "gem", "star", "swatch", "wide"};
    EXPECT_EQ(c.Keys(), want);
    EXPECT_EQ(c.Size(), want.size());
    ASSERT_NE(c.Find("dot"), nullptr);
    EXPECT_EQ(c.Find("dot")->width, 3);
    EXPECT_EQ(c.Find("dot")->height, 2);
    ASSERT_NE(c.Find("gem"), nullptr);
    EXPECT_EQ(c.Find("gem")->width, 64);
    EXPECT_EQ(c.Find("gem")->height, 48);
    EXPECT_TRUE(fs::exists(c.Find("gem")->path));
    EXPECT_EQ(c.Find("wide")->width, 120);
    EXPECT_EQ(c.Find("broken"), nullptr);
    EXPECT_EQ(c.Find("readme"), nullptr);
    // One unreadable file costs one warning and its own entry; the others are still loaded.
    EXPECT_EQ(log.Count("broken.svg"), 1u);

    std::string error;
    float w = 0, h = 0;
    // The text has a valid 8-byte PNG signature but is only 14 bytes long. A PNG keeps its width
    // and height in bytes 16 to 23, so the parser has to check the length and not just the
    // signature.
    EXPECT_FALSE(eng::SpriteCatalog::ParsePngSize("\x89PNG\r\n\x1a\n short", w, h, error));
    // Loading a folder that does not exist warns once and leaves the earlier entries alone; the
    // lookup and the size check below depend on them still being there.
    c.LoadDir((FixtureDir() / "no_such_folder").string());
    EXPECT_EQ(log.Count("no_such_folder"), 1u);
    // Adding a key that is already present replaces its entry: the width goes from 3 to 7 while
    // the count stays the same. The path given here need not exist.
    c.Add({"dot", "/elsewhere/dot.png", 7, 7});
    EXPECT_EQ(c.Find("dot")->width, 7);
    EXPECT_EQ(c.Size(), want.size());
}

// ---------------------------------------------------------------------------------------------

TEST(TextRuns, ArabicRunsRightToLeftWithNumbersAndLatinKeptLeftToRight) {
    using plat::TextRun;
    struct Case {
        const char* line;
        std::vector<TextRun> runs;  // screen order, left to right
    };
    // The first strongly directional letter sets the direction of the whole line. In "12 مستوى"
    // that letter is Arabic, so the line reads from the right and the leading 12 ends up as the
    // rightmost run. "Level مستوى 5" starts in Latin, yet the 5 follows Arabic and so stands to
    // its left. Within a run the text stays in reading order, a space goes with the Arabic, and a
    // percent sign stays with its number.
    const std::vector<Case> cases = {
        {"Hello 12", {{"Hello 12", false}}},
        {"こんにちは", {{"こんにちは", false}}},
        {"مرحبا", {{"مرحبا", true}}},
        {"لا يمكنك!", {{"لا يمكنك!", true}}},
        {"12 مستوى", {{" مستوى", true}, {"12", false}}},
        {"50% أكثر", {{" أكثر", true}, {"50%", false}}},
        {"هذا 3x3 صاروخ", {{" صاروخ", true}, {"3x3", false}, {"هذا ", true}}},
        {"Level مستوى 5", {{"Level ", false}, {"5", false}, {"مستوى ", true}}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::vector<TextRun> got = plat::VisualRuns(c.line);
        // The sizes have to match before the loop, because the expected runs are indexed by the
        // position in the result.
        ASSERT_EQ(got.size(), c.runs.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].text, c.runs[i].text) << "run " << i;
            EXPECT_EQ(got[i].rtl, c.runs[i].rtl) << "run " << i;
        }
    }
}

TEST(TextRuns, MalformedUtf8BecomesReplacementCharacters) {
    // Decoding resumes right after a bad byte instead of swallowing its neighbour: 0xC3 wants a
    // continuation byte, finds "(", and yields one replacement character while the bracket
    // survives. The last three bytes encode U+D800, a surrogate that UTF-8 forbids, and each of
    // them is replaced separately.
    const std::vector<plat::CodePoint> cps = plat::DecodeUtf8("a\xC3(\xE2\x82\xAC\xED\xA0\x80");
    std::vector<char32_t> values;
    for (const auto& c : cps) values.push_back(c.value);
    // 'a', a truncated pair, '(', the euro sign, then three bytes of an encoded surrogate.
    const std::vector<char32_t> want = {U'a', 0xFFFD, U'(', 0x20AC, 0xFFFD, 0xFFFD, 0xFFFD};
    EXPECT_EQ(values, want);
    // Offset and size count bytes in the source text, not characters: "a", 0xC3 and "(" take bytes
    // 0 to 2, so the euro sign starts at 3 and is 3 bytes long.
    EXPECT_EQ(cps[3].offset, 3u);
    EXPECT_EQ(cps[3].size, 3u);
}

// ---------------------------------------------------------------------------------------------

TEST(FontSet, CanRenderEveryGameLanguageButNotPrivateUse) {
    plat::FontSet fonts;
    struct Case {
        const char* text;
        bool ok;
    };
    // Line breaks need no glyph and an empty string counts as renderable, so neither makes a text
    // fail. The private-use characters show the opposite end: one code point without a glyph is
    // enough for false.
    const Case cases[] = {
        {"Hello", true},
        {"NÄCHSTE EBENE. Größe", true},
        {"¡Qué bien! Atenção", true},
        {"مرحبا", true},
        {"هذا الصاروخ يمكنه تدمير مكعب بمساحة 3x3", true},
        {"12 مستوى", true},
        {"こんにちは", true},
        {"你好", true},
        {"안녕하세요", true},
        {"Level 5\nレベル", true},
        {"", true},
        {"\xEE\x80\x80", false},     // U+E000, private use
        {"ok \xEE\x80\x81", false},  // one bad code point spoils the string
    };
    for (const Case& c : cases) EXPECT_EQ(fonts.CanRender(c.text), c.ok) << c.text;
    EXPECT_NE(fonts.Pick("Hello", 20), nullptr);
    EXPECT_NE(fonts.Pick("안녕하세요", 20), nullptr);
}

TEST(FontSet, PicksTheFaceByScriptAndFallsBackForMissingGlyphs) {
    plat::FontSet fonts;
    struct Case {
        const char* text;
        const char* family;
    };
    // One face is chosen for the whole string, so the single U+0180 moves "ab" and "c" to Noto
    // Sans as well. Kana selects the Japanese face, Hangul the Korean one, and Han characters
    // without kana the simplified Chinese one; digits and spaces beside them do not change the
    // choice.
    const Case cases[] = {
        {"Score 120", "Comfortaa"},       {"ab\u0180c", "Noto Sans"},  // the rounded face has no U+0180
        {"مرحبا 12", "Noto Sans Arabic"}, {"レベル 5", "Noto Sans CJK JP"},
        {"레벨", "Noto Sans CJK KR"},     {"关卡", "Noto Sans CJK SC"},
    };
    for (const Case& c : cases) {
        TTF_Font* font = fonts.Pick(c.text, 24);
        ASSERT_NE(font, nullptr) << c.text;
        EXPECT_STREQ(TTF_FontFaceFamilyName(font), c.family) << c.text;
    }
}

TEST(FontSet, MissingFontsAreLoggedOnceAndDrawNothing) {
    LogCapture log;
    // With an empty font folder each call has to give a harmless answer: a null font or surface, a
    // width of 0, but a positive line height, so that layout still has something to work with. The
    // failed lookup is remembered, which is why several calls leave only one log line for the
    // rounded face.
    plat::FontSet fonts({(FixtureDir() / "no_fonts_here").string()});
    EXPECT_EQ(fonts.Pick("Hello", 20), nullptr);
    EXPECT_FALSE(fonts.CanRender("Hello"));
    EXPECT_EQ(fonts.RenderLine("Hello", 20, true), nullptr);
    EXPECT_EQ(fonts.MeasureLine("Hello", 20, true), 0);
    EXPECT_GT(fonts.LineHeight(20, true), 0);
    EXPECT_EQ(log.Count("Comfortaa-Bold.ttf"), 1u);

    // The painter copes too: text silently absent, the rest drawn.
    eng::SpriteCatalog none;
    Canvas canvas(64, 64);
    plat::SdlRasterizer r(canvas.renderer.get(), none, fonts);
    DrawList list{64, 64, {0, 0, 0, 1}, {TextCmd("Hello", 32, 32, 64, 64, 20, eng::Color::White())}};
    // Drawn twice so that a second frame, too, has to cope with the missing font. The counter
    // stays at 0 because there is no texture to make.
    r.Draw(list);
    r.Draw(list);
    EXPECT_EQ(r.TextTexturesCreated(), 0u);
    EXPECT_EQ(canvas.Ink([](Rgba c) { return c.r > 60; }).w, 0);
}

// ---------------------------------------------------------------------------------------------

TEST(HeadlessRenderer, ScreenshotShowsRectSpriteAndTextWithoutADisplay) {
    const eng::SpriteCatalog catalog = FixtureCatalog();
    plat::HeadlessRenderer renderer(catalog);
    const fs::path png = TempDir() / "headless.png";
    {
        LogCapture log;
        // SavePng paints the most recently rendered list, so it must report failure until Render
        // has been called once. The capture around it keeps the complaint off stderr.
        EXPECT_FALSE(renderer.SavePng(png.string()));  // nothing rendered yet
    }

    DrawList list;
    list.width = 240;
    list.height = 160;
    list.clear = eng::Color::Hex(0x202020);
    DrawCmd rect;
    rect.kind = DrawCmd::Kind::FillRect;
    rect.cx = 40;
    rect.cy = 40;
    rect.w = 40;
    rect.h = 40;
    rect.color = eng::Color::Hex(0xff0000);
    list.cmds.push_back(rect);
    list.cmds.push_back(SpriteCmd("swatch", 160, 50, 64, 64));
    list.cmds.push_back(TextCmd("Hi", 120, 130, 240, 40, 28, eng::Color::White()));
    renderer.Render(list);
    EXPECT_EQ(renderer.LastCmdCount(), 3u);
    // Render only stores the list and its command count; the rasteriser is created when SavePng
    // needs pixels. Tests that never take a screenshot therefore do not pay for painting.
    EXPECT_EQ(renderer.Rasterizer(), nullptr);  // rendering a frame paints nothing
    ASSERT_TRUE(renderer.SavePng(png.string()));
    // Painting uses a software renderer on a plain surface, so no display is needed. The check
    // covers the whole process: a test that ran earlier and left SDL's video subsystem running
    // would make it fail.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);

    SdlPtr<SDL_Surface> loaded(IMG_Load(png.string().c_str()));
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SdlPtr<SDL_Surface> img(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    ASSERT_EQ(img->w, 240);
    ASSERT_EQ(img->h, 160);
    struct Probe {
        int x, y;
        Rgba want;
    };
    // The rectangle spans 20 to 60 on both axes, so (22, 22) is just inside and (70, 40) outside.
    // The swatch is centred at (160, 50) with a size of 64, so it spans x 128 to 192 and y 18 to
    // 82, and its quadrant centres are x 144 or 176 and y 34 or 66. The clear colour 0x202020
    // reads back as 32 per channel.
    const Probe probes[] = {
        {40, 40, kRed},
        {22, 22, kRed},
        {5, 5, {32, 32, 32, 255}},
        {70, 40, {32, 32, 32, 255}},
        {144, 34, kBlue},
        {176, 34, kGreen},
        {144, 66, kYellow},
        {176, 66, kMagenta},
        {230, 100, {32, 32, 32, 255}},
    };
    for (const Probe& p : probes) {
        const Rgba got = PixelOf(img.get(), p.x, p.y);
        EXPECT_TRUE(Near(got, p.want, 8)) << p.x << "," << p.y << " is " << Show(got);
    }
    // White needs all three channels above 200, so the yellow and magenta quadrants are not
    // counted: each has a channel at 0. The text box is 40 high around y = 130 and so starts at
    // 110, and "Hi" centred on x = 120 has to stay between 90 and 150.
    int white = 0, whiteOutside = 0;
    for (int y = 0; y < img->h; ++y)
        for (int x = 0; x < img->w; ++x) {
            const Rgba c = PixelOf(img.get(), x, y);
            if (c.r > 200 && c.g > 200 && c.b > 200) {
                ++white;
                if (y < 110 || x < 90 || x > 150) ++whiteOutside;
            }
        }
    EXPECT_GT(white, 40);
    EXPECT_EQ(whiteOutside, 0);

    // A frame of another size is painted at its own size.
    list.width = 100;
    list.height = 50;
    renderer.Render(list);
    ASSERT_TRUE(renderer.SavePng(png.string()));
    SdlPtr<SDL_Surface> small(IMG_Load(png.string().c_str()));
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->w, 100);
    EXPECT_EQ(small->h, 50);
    // Removes the whole per-process folder, so nothing that is needed later may be kept in it.
    fs::remove_all(TempDir());
}

// ---------------------------------------------------------------------------------------------

TEST(SdlRasterizer, SpriteFlipsRotationFillsAndTint) {
    // The sprite covers 10 to 90, so the probes at 30 and 70 are the quadrant centres, as far as
    // possible from edges and blended pixels.
    const eng::SpriteCatalog catalog = FixtureCatalog();
    plat::FontSet fonts;
    Canvas canvas(100, 100);
    plat::SdlRasterizer r(canvas.renderer.get(), catalog, fonts);
    // Equal to kBlack, so a probe cannot tell "not drawn" from "drawn black"; in the red tint case
    // the black corners are painted ones.
    constexpr Rgba kNone = kBlack;  // the clear colour: nothing drawn there
    struct Case {
        const char* name;
        void (*setup)(DrawCmd&);
        Rgba tl, tr, bl, br;
    };
    // The fill cuts the sprite before it is flipped or turned, so the kept part moves along: half
    // filled and flipped shows the blue and yellow side on the right. Horizontal fill keeps the
    // left, vertical the bottom. Radial fill starts at the bottom and runs clockwise, so a quarter
    // shows bottom left, a half adds top left and three quarters add top right. A tint multiplies
    // the channels: red leaves yellow and magenta red and turns blue and green black.
    const Case cases[] = {
        {"plain", [](DrawCmd&) {}, kBlue, kGreen, kYellow, kMagenta},
        {"flipX", [](DrawCmd& c) { c.flipX = true; }, kGreen, kBlue, kMagenta, kYellow},
        {"negative width", [](DrawCmd& c) { c.w = -c.w; }, kGreen, kBlue, kMagenta, kYellow},
        {"flipY", [](DrawCmd& c) { c.flipY = true; }, kYellow, kMagenta, kBlue, kGreen},
        {"rotate 90 clockwise", [](DrawCmd& c) { c.rotation = 90; }, kYellow, kBlue, kMagenta, kGreen},
        {"rotate 180", [](DrawCmd& c) { c.rotation = 180; }, kMagenta, kYellow, kGreen, kBlue},
        {"horizontal half", [](DrawCmd& c) { c.fill = 0.5f; }, kBlue, kNone, kYellow, kNone},
        {"horizontal half flipped",
         [](DrawCmd& c) {
             c.fill = 0.5f;
             c.flipX = true;
         },
         kNone, kBlue, kNone, kYellow},
        {"horizontal half rotated 180",
         [](DrawCmd& c) {
             c.fill = 0.5f;
             c.rotation = 180;
         },
         kNone, kYellow, kNone, kBlue},
        {"vertical half",
         [](DrawCmd& c) {
             c.fill = 0.5f;
             c.fillMethod = eng::FillMethod::Vertical;
         },
         kNone, kNone, kYellow, kMagenta},
        {"radial half",
         [](DrawCmd& c) {
             c.fill = 0.5f;
             c.fillMethod = eng::FillMethod::Radial360;
         },
         kBlue, kNone, kYellow, kNone},
        {"radial quarter",
         [](DrawCmd& c) {
             c.fill = 0.25f;
             c.fillMethod = eng::FillMethod::Radial360;
         },
         kNone, kNone, kYellow, kNone},
        {"radial three quarters",
         [](DrawCmd& c) {
             c.fill = 0.75f;
             c.fillMethod = eng::FillMethod::Radial360;
         },
         kBlue, kGreen, kYellow, kNone},
        {"empty fill", [](DrawCmd& c) { c.fill = 0; }, kNone, kNone, kNone, kNone},
        {"red tint",
         [](DrawCmd& c) {
             c.color = {1, 0, 0, 1};
         },
         kBlack, kBlack, kRed, kRed},
        {"half alpha",
         [](DrawCmd& c) { c.color.a = 0.5f; },
         {0, 0, 128, 255},
         {0, 128, 0, 255},
         {128, 128, 0, 255},
         {128, 0, 128, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawCmd cmd = SpriteCmd("swatch", 50, 50, 80, 80);
        // The case changes a fresh command each time, so no setting leaks from one case into the
        // next.
        c.setup(cmd);
        r.Draw(DrawList{100, 100, {0, 0, 0, 1}, {cmd}});
        const Rgba tl = canvas.At(30, 30), tr = canvas.At(70, 30), bl = canvas.At(30, 70),
                   br = canvas.At(70, 70);
        EXPECT_TRUE(Near(tl, c.tl)) << "top left " << Show(tl);
        EXPECT_TRUE(Near(tr, c.tr)) << "top right " << Show(tr);
        EXPECT_TRUE(Near(bl, c.bl)) << "bottom left " << Show(bl);
        EXPECT_TRUE(Near(br, c.br)) << "bottom right " << Show(br);
    }
    // One raster served every case: same key, same size.
    EXPECT_EQ(r.SpriteRasterisations(), 1u);

    // Rounding at some sizes used to push a texture coordinate just below zero, and SDL then
    // dropped the whole sector.
    for (int side = 40; side <= 99; ++side) {
        DrawCmd cmd = SpriteCmd("swatch", 50, 50, static_cast<float>(side), static_cast<float>(side));
        cmd.fill = 0.6f;
        cmd.fillMethod = eng::FillMethod::Radial360;
        r.Draw(DrawList{100, 100, {0, 0, 0, 1}, {cmd}});
        EXPECT_TRUE(Near(canvas.At(40, 40), kBlue)) << "side " << side << " " << Show(canvas.At(40, 40));
    }
}

TEST(SdlRasterizer, NeighboursAtFractionalEdgesLeaveNoSeamAndNoOverlap) {
    // A rim drawn from several pieces, each starting where the one before ends, at edges that fall
    // between pixels (the board's cells are 98.46 px at 1080 wide). Half alpha on black shows both
    // faults: a gap stays black, a pixel painted twice comes out brighter. The line looked along runs
    // through the swatch's top half (blue, then green), whatever way the pieces are turned, where the
    // channels of each pixel add up to the same, blends between the two included.
    const eng::SpriteCatalog catalog = FixtureCatalog();
    plat::FontSet fonts;
    Canvas canvas(100, 100);
    struct Case {
        const char* name;
        DrawCmd::Kind kind;
        float rotation;
        bool flipX;
        bool alongX;  ///< the pieces follow each other across the screen, else down it
        int line;     ///< the row (or column) looked along
    };
    // Across its length a piece covers 50.3 plus or minus 3.3, about 47 to 53.6, with its middle
    // at 50.3. The swatch's top half is therefore under 48 when upright. A half turn puts it at
    // 52, a clockwise quarter turn moves it to the right, column 52, and a counter-clockwise one
    // to the left, column 48. A horizontal flip does not change this.
    const Case cases[] = {
        {"sprites", DrawCmd::Kind::Sprite, 0, false, true, 48},
        {"flipped sprites", DrawCmd::Kind::Sprite, 0, true, true, 48},
        {"sprites turned 90", DrawCmd::Kind::Sprite, 90, false, false, 52},
        {"sprites turned -90", DrawCmd::Kind::Sprite, -90, false, false, 48},
        {"sprites turned 180", DrawCmd::Kind::Sprite, 180, false, true, 52},
        {"sprites turned 270 and flipped", DrawCmd::Kind::Sprite, 270, true, false, 48},
        {"rectangles", DrawCmd::Kind::FillRect, 0, false, true, 48},
    };
    constexpr float kLength = 9.846f, kThickness = 6.6f, kAcross = 50.3f;
    constexpr int kPieces = 8;
    // The starts place the first edge before, exactly on and after a pixel centre, and one just
    // past a pixel boundary, so the pieces' inner edges also fall at many different fractions.
    for (const Case& c : cases)
        for (const float start : {10.3f, 10.5f, 10.77f, 11.02f})
            for (const bool caching : {true, false}) {
                SCOPED_TRACE(std::string(c.name) + " from " + std::to_string(start) +
                             (caching ? " cached" : " uncached"));
                // A new rasteriser for each combination starts with empty caches, so the first
                // frame takes the uncached path even when caching is on.
                plat::SdlRasterizer r(canvas.renderer.get(), catalog, fonts);
                r.SetCaching(caching);
                DrawList list{100, 100, {0, 0, 0, 1}, {}};
                for (int i = 0; i < kPieces; ++i) {
                    // Centre of piece i, which covers start + i * kLength up to start + (i + 1) *
                    // kLength. Neighbours compute the shared edge from different centres, so tiny
                    // float differences between the two are part of the test.
                    const float along = start + (static_cast<float>(i) + 0.5f) * kLength;
                    // A piece's own length lies along x; a quarter turn stands it up.
                    const bool upright = c.rotation == 90 || c.rotation == -90 || c.rotation == 270;
                    DrawCmd cmd = SpriteCmd("swatch", c.alongX ? along : kAcross, c.alongX ? kAcross : along,
                                            kLength, kThickness);
                    // Guards the table above: a row with a quarter turn must also run down the
                    // screen, otherwise the pieces would lie across the rim and the pixel sums
                    // would mean nothing.
                    ASSERT_EQ(upright, !c.alongX);
                    cmd.kind = c.kind;
                    if (c.kind == DrawCmd::Kind::FillRect) cmd.sprite.clear();
                    cmd.rotation = c.rotation;
                    cmd.flipX = c.flipX;
                    cmd.color = c.kind == DrawCmd::Kind::FillRect ? eng::Color{0, 0, 1, 0.5f}
                                                                  : eng::Color{1, 1, 1, 0.5f};
                    list.cmds.push_back(cmd);
                }
                // Three frames: the later ones blit the copies scaled once to the drawn size.
                for (int frame = 0; frame < 3; ++frame) {
                    SCOPED_TRACE("frame " + std::to_string(frame));
                    r.Draw(list);
                    // Every pixel whose centre lies within the rim is painted once, and no other.
                    const float end = start + kPieces * kLength;
                    // A pixel belongs to the rim if its centre, p + 0.5, is at or after the start
                    // and before the end. For start 10.3 the end is 10.3 + 78.768 = 89.068, which
                    // gives first = ceil(9.8) = 10 and last = ceil(88.568) - 1 = 88. A centre
                    // exactly on the start, as with 10.5, counts as inside.
                    const int first = static_cast<int>(std::ceil(start - 0.5f));
                    const int last = static_cast<int>(std::ceil(end - 0.5f)) - 1;
                    // Goes one pixel beyond each end, so paint that spills outside the rim is
                    // caught as well.
                    for (int p = first - 1; p <= last + 1; ++p) {
                        const Rgba px = c.alongX ? canvas.At(p, c.line) : canvas.At(c.line, p);
                        // Half alpha over black gives about 128 in total. A gap would give 0 and a
                        // pixel painted twice about 191, both far outside the tolerance of 4.
                        const int sum = px.r + px.g + px.b;
                        if (p < first || p > last)
                            EXPECT_EQ(sum, 0) << "at " << p << " " << Show(px);
                        else
                            EXPECT_NEAR(sum, 128, 4) << "at " << p << " " << Show(px);
                    }
                }
            }
}

TEST(SdlRasterizer, MeshesRectanglesAndUnknownSprites) {
    // Loaded before the capture below, because FixtureCatalog clears the log sink on its way out.
    const eng::SpriteCatalog catalog = FixtureCatalog();
    LogCapture log;
    plat::FontSet fonts;
    Canvas canvas(100, 100);
    plat::SdlRasterizer r(canvas.renderer.get(), catalog, fonts);

    DrawCmd tri;
    tri.kind = DrawCmd::Kind::Mesh;
    const eng::Color green = eng::Color::Hex(0x00ff00);
    // The slanted side runs along x + y = 100. Points with a smaller sum, such as (25, 25), are
    // covered, and (95, 50) is not.
    tri.vertices = {{10, 10, 0, 0, green}, {90, 10, 1, 0, green}, {10, 90, 0, 1, green}};
    tri.indices = {0, 1, 2};
    DrawCmd quad;  // the swatch's right half mapped onto the bottom-right corner
    quad.kind = DrawCmd::Kind::Mesh;
    quad.sprite = "swatch";
    // Texture coordinates run from 0 to 1 over the sprite, so u from 0.5 to 1 takes the green and
    // magenta half. The quad's middle is at y = 80, which puts green at y = 70 and magenta at y =
    // 90. The default vertex colour has to leave the texture untinted for these probes to match.
    quad.vertices = {
        {60, 60, 0.5f, 0, {}}, {100, 60, 1, 0, {}}, {100, 100, 1, 1, {}}, {60, 100, 0.5f, 1, {}}};
    quad.indices = {0, 1, 2, 0, 2, 3};
    DrawCmd bad = tri;
    // Index 5 points past the three vertices, so the whole mesh has to be refused before it
    // reaches the renderer.
    bad.indices = {0, 1, 5};
    DrawCmd turned;
    turned.kind = DrawCmd::Kind::FillRect;
    turned.cx = 80;
    turned.cy = 20;
    turned.w = 20;
    turned.h = 20;
    turned.rotation = 45;
    turned.color = eng::Color::Hex(0xff0000);
    DrawList list{
        100, 100, {0, 0, 0, 1}, {tri, quad, bad, turned, SpriteCmd("no_such_sprite", 50, 50, 10, 10)}};
    r.Draw(list);
    // The second frame repeats the bad mesh and the unknown sprite. The counts of 1 below show
    // that such a problem is reported once and not on each frame.
    r.Draw(list);

    EXPECT_TRUE(Near(canvas.At(25, 25), kGreen)) << Show(canvas.At(25, 25));
    EXPECT_TRUE(Near(canvas.At(80, 70), kGreen)) << Show(canvas.At(80, 70));
    EXPECT_TRUE(Near(canvas.At(80, 90), kMagenta)) << Show(canvas.At(80, 90));
    EXPECT_TRUE(Near(canvas.At(80, 20), kRed)) << Show(canvas.At(80, 20));
    // A 45 degree square leaves the corners of its unrotated box to what lies beneath.
    EXPECT_TRUE(Near(canvas.At(71, 11), kGreen)) << Show(canvas.At(71, 11));
    EXPECT_TRUE(Near(canvas.At(95, 50), kBlack)) << Show(canvas.At(95, 50));
    EXPECT_EQ(log.Count("no_such_sprite"), 1u);
    EXPECT_EQ(log.Count("bad indices"), 1u);
}

TEST(SdlRasterizer, TextIsRasterisedOnceAlignedColouredAndWrapped) {
    eng::SpriteCatalog none;
    plat::FontSet fonts;
    Canvas canvas(300, 200);
    plat::SdlRasterizer r(canvas.renderer.get(), none, fonts);
    // Each call draws a whole frame with a single command and clears to black first, so the ink
    // measured afterwards belongs to that command alone.
    auto draw = [&](const DrawCmd& cmd) { r.Draw(DrawList{300, 200, {0, 0, 0, 1}, {cmd}}); };
    auto greenInk = [](Rgba c) { return c.g > 120; };
    auto anyInk = [](Rgba c) { return c.r > 120 || c.g > 120 || c.b > 120; };

    DrawCmd hello = TextCmd("Hello", 150, 100, 280, 100, 32, eng::Color::Hex(0x00ff00));
    draw(hello);
    const SDL_Rect centred = canvas.Ink(greenInk);
    ASSERT_GT(centred.w, 20);
    // The vertical tolerance is twice the horizontal one because the line box is centred, not the
    // ink: "Hello" has no descenders, so its visible part sits off the middle.
    EXPECT_NEAR(centred.x + centred.w / 2.0, 150, 6);
    EXPECT_NEAR(centred.y + centred.h / 2.0, 100, 12);
    EXPECT_EQ(canvas.Ink([](Rgba c) { return c.r > 60 || c.b > 60; }).w, 0) << "tint must be green only";
    EXPECT_EQ(r.TextTexturesCreated(), 1u);

    // Same text again, in other colours and places: no new texture.
    for (int frame = 0; frame < 3; ++frame) {
        hello.color = eng::Color::Hex(frame == 1 ? 0xffffff : 0x00ff00);
        hello.cx = 150.f + static_cast<float>(frame);
        draw(hello);
    }
    EXPECT_EQ(r.TextTexturesCreated(), 1u);

    hello.color = eng::Color::Hex(0x00ff00);
    hello.align = eng::TextAlign::Left;
    draw(hello);
    // The box is 280 wide around x = 150, so it spans 10 to 290. The extra 10 allows for the blank
    // margin that a glyph may have at its side; the right-aligned check does the same from 290.
    EXPECT_LT(canvas.Ink(greenInk).x, 10 + 10);
    hello.align = eng::TextAlign::Right;
    draw(hello);
    const SDL_Rect right = canvas.Ink(greenInk);
    EXPECT_GT(right.x + right.w, 290 - 10);
    EXPECT_EQ(r.TextTexturesCreated(), 1u);

    // A second line stacks below the first; only the new line is rasterised.
    hello.align = eng::TextAlign::Center;
    hello.text = "Hello\nWorld";
    draw(hello);
    const SDL_Rect twoLines = canvas.Ink(greenInk);
    EXPECT_GT(twoLines.h, centred.h * 2 - 4);
    // Textures are kept for each line of text and font size. "Hello" is reused and only "World" is
    // new, which makes 2; at font size 20 both lines have to be made again, which makes 4. Colour,
    // place and alignment play no part.
    EXPECT_EQ(r.TextTexturesCreated(), 2u);
    hello.fontPx = 20;
    draw(hello);
    EXPECT_EQ(r.TextTexturesCreated(), 4u);

    // A narrow box wraps at spaces, and no line is wider than the box.
    const DrawCmd wrapped = TextCmd("one two three four", 150, 100, 110, 200, 24, eng::Color::White());
    draw(wrapped);
    const SDL_Rect block = canvas.Ink(anyInk);
    EXPECT_LE(block.w, 112);
    // At 24 pixels a single line cannot be 60 high, so this shows that the text really was broken
    // into several lines.
    EXPECT_GT(block.h, 60);
    const size_t afterWrap = r.TextTexturesCreated();
    draw(wrapped);
    EXPECT_EQ(r.TextTexturesCreated(), afterWrap);

    // Arabic (shaped, with a number) and CJK draw something.
    for (const char* text : {"12 مستوى", "こんにちは", "你好", "안녕하세요"}) {
        // The box here is 0 by 0. A box without a width must not wrap or hide the text; it is
        // drawn around the centre point.
        draw(TextCmd(text, 150, 100, 0, 0, 28, eng::Color::White()));
        EXPECT_GT(canvas.Ink(anyInk).w, 20) << text;
    }
}

TEST(SpriteTextures, BigRastersAreKeptOnDiskForTheNextRunAndABadFileIsMadeAgain) {
    const auto dir = std::filesystem::temp_directory_path() / ("bw-raster-cache-" + std::to_string(getpid()));
    // Clears what a crashed run with the same process id may have left, since an old file would
    // upset the file count below.
    std::filesystem::remove_all(dir);
    eng::SpriteCatalog catalog = FixtureCatalog();
    catalog.SetRasterCacheDir(dir.string());
    Canvas canvas(8, 8);
    // Copies a cached texture into a target of the same size and reads it back. Blending is off so
    // that colour and alpha arrive unchanged, without mixing with the new target's undefined
    // contents. The texture belongs to the cache, so its blend mode is put back to BLEND, and the
    // old render target is restored before the temporary one is destroyed.
    auto pixels = [&](const plat::SpriteTextures::Found& f) {
        std::vector<Uint32> out(static_cast<size_t>(f.w) * static_cast<size_t>(f.h));
        SDL_Texture* old = SDL_GetRenderTarget(canvas.renderer.get());
        SdlPtr<SDL_Texture> target(SDL_CreateTexture(canvas.renderer.get(), SDL_PIXELFORMAT_ARGB8888,
                                                     SDL_TEXTUREACCESS_TARGET, f.w, f.h));
        SDL_SetRenderTarget(canvas.renderer.get(), target.get());
        SDL_SetTextureBlendMode(f.texture, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(canvas.renderer.get(), f.texture, nullptr, nullptr);
        SDL_RenderReadPixels(canvas.renderer.get(), nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(), f.w * 4);
        SDL_SetTextureBlendMode(f.texture, SDL_BLENDMODE_BLEND);
        SDL_SetRenderTarget(canvas.renderer.get(), old);
        return out;
    };
    std::vector<Uint32> made;
    {
        plat::SpriteTextures first(canvas.renderer.get(), catalog);
        const auto f = first.Get("swatch", 300, 300);
        ASSERT_NE(f.texture, nullptr);
        made = pixels(f);
        first.Get("swatch", 40, 40);  // small: not worth a file
    }
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(dir)) files.push_back(e.path());
    // Exactly one file: the 300 by 300 raster was stored and the 40 by 40 one was not. The check
    // is fatal because files[0] is used below.
    ASSERT_EQ(files.size(), 1u);
    {
        // A new SpriteTextures has nothing in memory, so it stands for the next start of the
        // program. Pixel equality means the detour through the disk may lose nothing, alpha
        // included.
        plat::SpriteTextures second(canvas.renderer.get(), catalog);
        EXPECT_EQ(pixels(second.Get("swatch", 300, 300)), made);
    }
    // A cut-off file is not trusted: the sprite is rasterised again, the same as before.
    std::filesystem::resize_file(files[0], 100);
    {
        plat::SpriteTextures third(canvas.renderer.get(), catalog);
        EXPECT_EQ(pixels(third.Get("swatch", 300, 300)), made);
    }
    // The file was cut to 100 bytes, so a larger size now shows that the new raster was written
    // over the damaged one.
    EXPECT_GT(std::filesystem::file_size(files[0]), 100u);
    std::filesystem::remove_all(dir);
}

TEST(SpriteTextures, SvgRasterisedPerDrawnSizeAndCacheStaysBounded) {
    const eng::SpriteCatalog catalog = FixtureCatalog();
    Canvas canvas(8, 8);
    // The last argument is the limit on cached rasters. It is set to 2 so that a few sprites are
    // enough to exceed it.
    plat::SpriteTextures cache(canvas.renderer.get(), catalog, 2);

    cache.BeginFrame();
    const auto a = cache.Get("swatch", 100, 100);
    ASSERT_NE(a.texture, nullptr);
    // 100 is rounded up to 13 * 8 = 104, and 101 lands on the same value, so small size changes
    // share one raster instead of making a new one each time.
    EXPECT_EQ(a.w, 104);  // rounded up to a multiple of 8
    EXPECT_EQ(cache.Get("swatch", 101, 101).texture, a.texture);
    EXPECT_EQ(cache.Get("swatch", 90, 90).texture, a.texture);  // a little smaller reuses the raster
    EXPECT_EQ(cache.Rasterisations(), 1u);
    const auto big = cache.Get("swatch", 300, 280);  // after a resize: sharp again
    EXPECT_NE(big.texture, a.texture);
    EXPECT_EQ(big.w, 304);
    EXPECT_EQ(cache.Rasterisations(), 2u);
    // The aspect ratio comes from the document, whatever box it is drawn in.
    const auto wide = cache.Get("wide", 60, 30);
    // The document is 120 by 60. A drawn width of 60 rounds up to 64, and the height follows from
    // the ratio: 64 * 60 / 120 = 32.
    EXPECT_EQ(wide.w, 64);
    EXPECT_EQ(wide.h, 32);
    // Three rasters used in one frame all stay, even over the limit of two.
    EXPECT_EQ(cache.CachedRasters(), 3u);
    const auto dot = cache.Get("dot", 50, 50);  // PNG: loaded once, at its own size
    // A PNG has one fixed resolution, so the requested size is ignored and both requests return
    // the same texture.
    EXPECT_EQ(dot.w, 3);
    EXPECT_EQ(cache.Get("dot", 500, 500).texture, dot.texture);

    // Each size is asked for in a frame of its own, so the rasters of earlier frames are no longer
    // protected and can be evicted down to the limit. The sizes lie so far apart that none can
    // stand in for the next; 40 in particular may not reuse the raster for 400.
    for (int side : {16, 200, 400, 40}) {
        cache.BeginFrame();
        EXPECT_NE(cache.Get("star", static_cast<float>(side), static_cast<float>(side)).texture, nullptr);
    }
    EXPECT_EQ(cache.CachedRasters(), 2u);
    EXPECT_EQ(cache.Get("broken", 10, 10).texture, nullptr);
}

TEST(SdlRasterizer, SavePngRedrawsTheLastFrame) {
    const eng::SpriteCatalog catalog = FixtureCatalog();
    plat::FontSet fonts;
    Canvas canvas(20, 10);
    plat::SdlRasterizer r(canvas.renderer.get(), catalog, fonts);
    // The "sub" folder does not exist yet, so SavePng has to create missing parent folders itself.
    const fs::path png = TempDir() / "sub" / "frame.png";
    {
        LogCapture log;
        EXPECT_FALSE(r.SavePng(png.string()));
    }
    r.Render(DrawList{20, 10, eng::Color::Hex(0x3366ff), {}});
    ASSERT_TRUE(r.SavePng(png.string()));
    SdlPtr<SDL_Surface> loaded(IMG_Load(png.string().c_str()));
    ASSERT_NE(loaded, nullptr);
    SdlPtr<SDL_Surface> img(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    // A flat clear colour has no edges to blend, so a tolerance of 2 is enough and would reveal
    // swapped red and blue channels.
    EXPECT_TRUE(Near(PixelOf(img.get(), 10, 5), {0x33, 0x66, 0xff, 255}, 2));
    fs::remove_all(TempDir());
}

// ---------------------------------------------------------------------------------------------

TEST(EventLog, AnUndrainedLogKeepsTheLatestEventsOnly) {
    eng::EventLog events;
    // Adds more than three times the limit, plus 7 so that the total is not a multiple of it,
    // which makes the log trim itself repeatedly and end part-way through a cycle.
    const int total = static_cast<int>(eng::EventLog::kMaxKept) * 3 + 7;
    for (int i = 0; i < total; ++i) events.Add("tick", {{"n", i}});
    const auto kept = events.Drain();
    ASSERT_FALSE(kept.empty());
    EXPECT_LE(kept.size(), eng::EventLog::kMaxKept);
    EXPECT_EQ(kept.back()["n"], total - 1);
    // Consecutive numbers ending at total - 1 show that only the oldest events were dropped, with
    // no holes and no change of order.
    for (size_t i = 1; i < kept.size(); ++i) ASSERT_EQ(kept[i]["n"], kept[i - 1]["n"].get<int>() + 1);
    EXPECT_TRUE(events.Drain().empty());
}

TEST(HeadlessBackends, RecordSoundsMusicLinksSharesAndKeepAwake) {
    eng::EventLog events;
    plat::HeadlessAudio audio(events);
    plat::HeadlessDevice device(events, "ar", "com.example.blockwise");
    const eng::AudioClip tap{"Tap", 44100, {0, 1, 2}};
    const eng::AudioClip loop{"Music", 44100, {0}};
    audio.PlayOneShot(tap, 0.5f, "ButtonShare");
    audio.PlayMusic(loop, 0.25f, true, "AudioManager");
    audio.SetMusicVolume(0.1f);
    audio.StopMusic();
    device.OpenUrl("https://example.com/policy");
    device.Share("Play with me", "Blockwise", device.ApplicationId());
    device.SetKeepScreenOn(true);

    const auto got = events.Drain();
    // Seven calls leave six events: SetMusicVolume only changes a value that can be read back. The
    // objects are ordered, so the order of the keys is part of the comparison. The volumes 0.5 and
    // 0.25 are exact in binary and survive the step from float to double, which lets them be
    // compared for equality.
    const std::vector<nlohmann::ordered_json> want = {
        {{"type", "sound"}, {"clip", "Tap"}, {"volume", 0.5}, {"player", "ButtonShare"}},
        {{"type", "music"}, {"clip", "Music"}, {"loop", true}, {"volume", 0.25}, {"player", "AudioManager"}},
        {{"type", "music_stop"}},
        {{"type", "url"}, {"url", "https://example.com/policy"}},
        {{"type", "share"},
         {"text", "Play with me"},
         {"title", "Blockwise"},
         {"target", "com.example.blockwise"}},
        {{"type", "keep_screen_on"}, {"on", true}},
    };
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(got[i], want[i]) << got[i].dump();
    EXPECT_EQ(device.Language(), "ar");
    // Sharing also places the text on the headless clipboard, so a test can read it without going
    // through the events.
    EXPECT_EQ(device.Clipboard(), "Play with me");
    EXPECT_FLOAT_EQ(audio.MusicVolume(), 0.1f);
    EXPECT_EQ(device.SafeArea().w, 1080);
}

// ---------------------------------------------------------------------------------------------

TEST(SdlAudio, SilentWithoutADeviceAndConvertsClipsToTheDeviceFormat) {
    const eng::AudioClip clip{"Pop", 22050, std::vector<int16_t>(2205, 1000)};  // 0.1 s
    {
        LogCapture log;
        // The hint has to be set before SdlAudio is built, because the driver is chosen when the
        // device is opened. A driver name that does not exist forces the failure on any machine,
        // with or without sound hardware.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "no_such_driver", SDL_HINT_OVERRIDE);
        plat::SdlAudio silent;
        EXPECT_FALSE(silent.IsOpen());
        silent.PlayOneShot(clip, 1, "test");
        silent.PlayMusic(clip, 1, true, "test");
        silent.SetMusicVolume(0.5f);
        silent.StopMusic();
        EXPECT_EQ(silent.PreparedBytes("Pop"), 0u);
        // The failed opening is logged once; the calls made while silent add nothing more.
        EXPECT_EQ(log.lines.size(), 1u);
    }
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    plat::SdlAudio audio;
    ASSERT_TRUE(audio.IsOpen());
    audio.PlayOneShot(clip, 0.8f, "test");
    // Expected size is seconds times frames per second times channels times 2 bytes per sample. At
    // 44100 Hz in stereo that would be 0.1 * 44100 * 2 * 2 = 17640 bytes. The 2 percent leave room
    // for the resampler's rounding at the ends.
    const double want = 0.1 * audio.Frequency() * audio.Channels() * 2;
    EXPECT_NEAR(static_cast<double>(audio.PreparedBytes("Pop")), want, want * 0.02);
    audio.PlayMusic(clip, 0.5f, true, "test");
    // When all mixer channels are busy, further sounds have to be dropped or take over a channel
    // without failing.
    for (int i = 0; i < 40; ++i) audio.PlayOneShot(clip, 0.3f, "test");  // more than the channels
    audio.StopMusic();
    EXPECT_EQ(audio.PreparedBytes("Nothing"), 0u);
    // Hints are global to the process, so the override is removed to give later tests the normal
    // choice of driver.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, nullptr, SDL_HINT_OVERRIDE);
}

TEST(SdlAudio, MusicStillToBeMadeIsMadeOffTheCallersThreadAndPlaysOnlyIfStillWanted) {
    // A recipe that finishes only when the test lets it: PlayMusic must return before it does.
    struct Gate {
        std::mutex m;
        std::condition_variable cv;
        bool open = false;
        void Wait() {
            std::unique_lock<std::mutex> lock(m);
            // The condition is checked before sleeping and after each wake-up, so opening the gate
            // early or waking by accident does no harm. The 10 second limit lets a broken test end
            // instead of hanging.
            cv.wait_for(lock, std::chrono::seconds(10), [this] { return open; });
        }
        void Open() {
            const std::lock_guard<std::mutex> lock(m);
            open = true;
            cv.notify_all();
        }
    };
    auto deferred = [](const std::string& name, Gate& gate) {
        // The clip arrives with no samples, only with a recipe that produces them. The recipe
        // holds a reference to its gate, so the gate must live until the recipe has finished.
        eng::AudioClip clip{name, 22050, {}, nullptr};
        clip.render = std::make_shared<const std::function<std::vector<int16_t>()>>([&gate] {
            gate.Wait();
            return std::vector<int16_t>(2205, 500);
        });
        return clip;
    };
    // Polls for up to 1000 * 10 ms = 10 seconds and then returns whatever is there, so a clip that
    // never gets ready shows up as 0 bytes in the caller's check.
    auto waitPrepared = [](const plat::SdlAudio& audio, const std::string& name) {
        for (int i = 0; i < 1000 && audio.PreparedBytes(name) == 0; ++i) SDL_Delay(10);
        return audio.PreparedBytes(name);
    };
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    {
        plat::SdlAudio audio;
        ASSERT_TRUE(audio.IsOpen());
        Gate gate, other;
        audio.PlayMusic(deferred("music", gate), 0.5f, true, "test");
        // The gate is still shut, so 0 bytes shows that PlayMusic returned before the recipe was
        // done. Had it run the recipe itself, it would have been stuck in Wait until the time
        // limit and the samples would be ready by now.
        EXPECT_EQ(audio.PreparedBytes("music"), 0u);
        gate.Open();
        EXPECT_GT(waitPrepared(audio, "music"), 0u);

        // Stopped before it was made: made, kept, but not played.
        audio.PlayMusic(deferred("menu_music", other), 0.5f, true, "test");
        // The stop has to come before the gate opens; the request is then withdrawn while the
        // recipe is still running.
        audio.StopMusic();
        other.Open();
        // There is no signal for something that does not happen, so the test allows a fixed half
        // second for the recipe to finish and then checks that the count is still 0.
        for (int i = 0; i < 50; ++i) SDL_Delay(10);
        EXPECT_EQ(audio.PreparedBytes("menu_music"), 0u);
    }
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, nullptr, SDL_HINT_OVERRIDE);
}

TEST(SdlDevice, LanguageFromPreferredLocales) {
    struct Case {
        const char* locales;
        const char* want;
    };
    // SDL lists locales in order of preference with an underscore, and the result uses a hyphen.
    // "C" names no language, so it is skipped in favour of the next entry; if nothing else is
    // left, the answer is "en".
    const Case cases[] = {
        {"pt_BR", "pt-BR"}, {"de", "de"}, {"zh_TW,en", "zh-TW"}, {"C,fr_FR", "fr-FR"}, {"C", "en"}};
    plat::SdlDevice device("com.example.blockwise");
    for (const Case& c : cases) {
        // The device was built before the loop, so Language has to look up the locales on each
        // call rather than remember the first answer.
        SDL_SetHintWithPriority(SDL_HINT_PREFERRED_LOCALES, c.locales, SDL_HINT_OVERRIDE);
        EXPECT_EQ(device.Language(), c.want) << c.locales;
    }
    SDL_SetHintWithPriority(SDL_HINT_PREFERRED_LOCALES, nullptr, SDL_HINT_OVERRIDE);
    EXPECT_EQ(device.ApplicationId(), "com.example.blockwise");
    EXPECT_EQ(device.SafeArea().w, 0);  // no window
}

// ---------------------------------------------------------------------------------------------

TEST(SdlWindow, MouseAndTouchBecomeOneFingerInPixels) {
    LogCapture log;
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    plat::SdlWindow::Options options;
    // The dummy video driver has no graphics hardware behind it, so a software renderer is
    // requested.
    options.software = true;
    std::unique_ptr<plat::SdlWindow> window = plat::SdlWindow::Open(options);
    ASSERT_NE(window, nullptr);
    const SDL_Point px = window->PixelSize();
    ASSERT_GT(px.y, px.x);  // portrait
    std::vector<plat::PlatformEvent> got;
    auto collect = [&](const plat::PlatformEvent& e) { got.push_back(e); };
    // Opening a window queues events of its own. They are drained and thrown away so that the list
    // below starts with the first event pushed by the test.
    window->PollEvents(collect);
    got.clear();

    auto push = [](SDL_Event e) { SDL_PushEvent(&e); };
    auto finger = [](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    };
    // Motion and button events are different members of the same union with different layouts, so
    // the coordinates have to be written through the member that matches the type.
    auto mouse = [](Uint32 type, Uint32 which, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = which;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.which = which;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        return e;
    };
    // Carries the real window id, so the event is recognised as belonging to this window.
    auto windowEvent = [&](Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        e.window.windowID = SDL_GetWindowID(window->Window());
        return e;
    };
    push(finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f));
    push(mouse(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, 3, 3));  // made up from the touch: dropped
    push(finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f));                // a second finger: ignored
    push(finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f));
    push(finger(SDL_FINGERMOTION, 8, 0.1f, 0.1f));
    push(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));  // lifts the finger first
    push(windowEvent(SDL_WINDOWEVENT_MINIMIZED));   // already in the background
    // The finger was already lifted when the focus was lost, so this late release must not produce
    // a second FingerUp.
    push(finger(SDL_FINGERUP, 7, 0.5f, 0.5f));
    push(windowEvent(SDL_WINDOWEVENT_RESTORED));
    push(mouse(SDL_MOUSEMOTION, 0, 5, 5));  // hovering is not a finger
    push(mouse(SDL_MOUSEBUTTONDOWN, 0, 10, 20));
    push(mouse(SDL_MOUSEMOTION, 0, 30, 40));
    // Another mouse event derived from touch, this time while the real mouse button is held. If it
    // were not dropped, the drag would end here and the real release after it would go missing.
    push(mouse(SDL_MOUSEBUTTONUP, SDL_TOUCH_MOUSEID, 30, 40));
    push(mouse(SDL_MOUSEBUTTONUP, 0, 30, 40));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    window->PollEvents(collect);

    using K = plat::PlatformEvent;
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window->Window(), &ww, &wh);
    // Mouse positions come in window units, which differ from pixels on high-density displays, so
    // they are scaled by pixel size over window size. Touch positions are fractions from 0 to 1
    // and are multiplied by the pixel size directly.
    const float sx = static_cast<float>(px.x) / static_cast<float>(ww),
                sy = static_cast<float>(px.y) / static_cast<float>(wh);
    const float hx = px.x * 0.5f, qy = px.y * 0.25f, hy = px.y * 0.5f;
    // The seventeen pushed events shrink to nine. The first FingerUp comes from the lost focus and
    // repeats the last known position, (0.5, 0.5), since that event carries none. It has to
    // precede Background, so that the game sees the touch end before it is paused.
    const std::vector<K> want = {
        {K::FingerDown, hx, qy},
        {K::FingerMove, hx, hy},
        {K::FingerUp, hx, hy},
        {K::Background, 0, 0},
        {K::Foreground, 0, 0},
        {K::FingerDown, 10 * sx, 20 * sy},
        {K::FingerMove, 30 * sx, 40 * sy},
        {K::FingerUp, 30 * sx, 40 * sy},
        {K::Quit, 0, 0},
    };
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].kind, want[i].kind) << "event " << i;
        EXPECT_NEAR(got[i].x, want[i].x, 0.01) << "event " << i;
        EXPECT_NEAR(got[i].y, want[i].y, 0.01) << "event " << i;
    }
    // The window is closed before the driver hint is removed, so it is opened and shut down under
    // the same driver.
    window.reset();
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, nullptr, SDL_HINT_OVERRIDE);
}

}  // namespace
