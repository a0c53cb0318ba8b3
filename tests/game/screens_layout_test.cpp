// Fitting the play screen to the screen's shape: the stack of bars, board and tray on phones and tablets,
// a resized window, the safe area, and texts shrinking into their boxes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "data/GameManager.h"
#include "engine/Log.h"
#include "engine/Storage.h"
#include "engine/TextFit.h"
#include "engine/TextMetrics.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "platform/headless/HeadlessAudio.h"
#include "platform/headless/HeadlessDevice.h"
#include "play/GameplayControl.h"
#include "scenes/Scenes.h"
#include "screens/ScreenServices.h"
#include "screens/UiManager.h"

namespace {

namespace fs = std::filesystem;
using game::GameManager;
using game::GameplayControl;

constexpr float kFrame = 1.f / 120.f;

/// The real Classic play scene with a banner 150 px tall on a screen of the asked size.
class LayoutTest : public ::testing::Test {
  protected:
    fs::path dir;
    std::unique_ptr<eng::World> w;
    // Borrowed: the world owns the device, so the pointer is good only until the world is reset.
    plat::HeadlessDevice* device = nullptr;

    void SetUp() override {
        eng::Log::SetEcho(false);
        game::ResetGameStatics();
        dir = fs::temp_directory_path() / ("bw_screens_layout_" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        w.reset();
        // Comes after the world is gone, so that nothing in its destruction meets statics that
        // were already cleared.
        game::ResetGameStatics();
        fs::remove_all(dir);
        eng::Log::SetEcho(true);
    }
    void Open(int sw, int sh) {
        auto& h = game::ScreenServices::Hooks();
        // The height is in screen pixels and the same for every size, which is why ExpectStack can
        // take a plain 150 off the screen's height.
        h.bannerHeight = [] { return 150.f; };
        h.bannerLoaded = [] { return true; };
        eng::WorldConfig cfg;
        cfg.screenWidth = sw;
        cfg.screenHeight = sh;
        cfg.storage = std::make_unique<eng::Storage>((dir / "prefs.json").string());
        w = std::make_unique<eng::World>(std::move(cfg));
        w->SetAudio(std::make_unique<plat::HeadlessAudio>(w->events));
        // The safe area starts as the whole screen, so no insets apply until a test sets some. The
        // raw pointer has to be taken before ownership moves to the world.
        auto d = std::make_unique<plat::HeadlessDevice>(
            w->events, "en", "com.blockwise.puzzle",
            eng::Rect{0, 0, static_cast<float>(sw), static_cast<float>(sh)});
        device = d.get();
        w->SetDevice(std::move(d));
        w->CreateObject("GameManager")->AddComponent<GameManager>();
        game::ClassicFill(GameManager::RecordForTests());
        game::RegisterScenes(*w);
        w->RegisterScene("main_menu", [](eng::World&) {});
        w->LoadSceneNow("scn_play");
        ASSERT_NE(GameplayControl::instance, nullptr);
        Run(1.f);
    }
    void Resize(int sw, int sh) {
        // Screen size and safe area change together; with the old area left in place, the layout
        // would fit the bars to the former window. The 12 frames that follow give the layout time
        // to react.
        w->SetScreenSize(sw, sh);
        device->SetSafeArea({0, 0, static_cast<float>(sw), static_cast<float>(sh)});
        Run(0.1f);
    }
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 120.f + 0.5f); ++i) w->Step(kFrame);
    }
    eng::Rect Ui(const char* name) { return w->UiScreenRect(w->FindObject(name, true)); }
    /// The board panel's screen box (the Classic frame is 10.5 units square).
    eng::Rect Board() {
        const GameplayControl* gc = GameplayControl::instance;
        const eng::Vec3 c = gc->Board->position();
        // World y grows upwards and screen y downwards, so the corner with the larger world y is
        // the top one and the resulting height is positive.
        const eng::Vec2 a = w->camera.WorldToScreenPoint({c.x - 5.25f, c.y + 5.25f});
        const eng::Vec2 b = w->camera.WorldToScreenPoint({c.x + 5.25f, c.y - 5.25f});
        return {a.x, a.y, b.x - a.x, b.y - a.y};
    }
    eng::Rect Slot(int i) {
        const auto* slot = w->FindObject("BlockBgMove" + std::to_string(i), true);
        const eng::Vec2 c = w->camera.WorldToScreenPoint(slot->position().xy());
        // Half of a box 3.2 world units wide, turned into pixels at the camera's present zoom.
        const float half = 1.6f * w->camera.PixelsPerUnit();
        return {c.x - half, c.y - half, 2 * half, 2 * half};
    }
    /// Top bar, board, tray and banner stand in that order down the screen, none over the next.
    void ExpectStack(const std::string& where) {
        // The middle slot stands for the whole tray.
        const eng::Rect bar = Ui("TopBar"), board = Board(), slot = Slot(2);
        const float sh = static_cast<float>(w->camera.screenHeight),
                    sw = static_cast<float>(w->camera.screenWidth);
        // Holds only without a top inset, which is why the safe area test does its own checks.
        EXPECT_NEAR(bar.y, 0, 0.5f) << where;
        EXPECT_GE(board.y, bar.y + bar.h) << where;
        EXPECT_GE(slot.y, board.y + board.h) << where;
        EXPECT_LE(slot.y + slot.h, sh - 150.f) << where << ": the tray reaches under the banner";
        EXPECT_GE(board.x, 0) << where;
        EXPECT_LE(board.x + board.w, sw) << where;
        // The board and the bar share the column's centre.
        EXPECT_NEAR(board.x + board.w / 2, sw / 2, 1.f) << where;
    }
};

TEST_F(LayoutTest, TheStackFitsEveryScreenShapeAndFollowsAResizedWindow) {
    // The world is opened once and then resized through the other shapes, so each case checks the
    // change from the previous layout and not a fresh start.
    Open(1080, 1920);
    // The design screen keeps its picture: board panel and tray where they always were.
    EXPECT_NEAR(Board().y, 763.8f - 516.9f, 1.f);
    EXPECT_NEAR(Slot(1).x + Slot(1).w / 2, 540.f - 344.6f, 1.f);
    ExpectStack("1080x1920");
    struct Case {
        int w, h;
        float barWidth;  // the bar is as wide as the phone column
    };
    // The bar's width is the screen's width, but at most 9/16 of its height. 1536x2048 gives 2048
    // x 9/16 = 1152, so the bar starts at (1536 - 1152) / 2 = 192; 1440x3200 would allow 1800 and
    // so keeps its full 1440.
    for (const Case c : {Case{1080, 2400, 1080}, Case{1440, 3200, 1440}, Case{720, 1280, 720},
                         Case{1536, 2048, 1152}, Case{1668, 2388, 1343.2f}, Case{900, 1000, 562.5f}}) {
        Resize(c.w, c.h);
        const std::string where = std::to_string(c.w) + "x" + std::to_string(c.h);
        ExpectStack(where);
        EXPECT_NEAR(Ui("TopBar").w, c.barWidth, 1.f) << where;
        EXPECT_NEAR(Ui("TopBar").x, (c.w - c.barWidth) / 2, 1.f) << where;
    }
}

TEST_F(LayoutTest, TheBarsKeepOutOfTheSafeAreaInsets) {
    Open(1080, 2400);
    // The area starts 120 pixels down and is 2200 high, which leaves 80 of the 2400 free at the
    // bottom.
    device->SetSafeArea({0, 120, 1080, 2200});  // a notch above, a home bar below
    Run(0.1f);
    EXPECT_NEAR(Ui("TopBar").y, 120.f, 0.5f);
    EXPECT_GE(Board().y, 120.f + Ui("TopBar").h);
}

/// Every character is 10 px wide at 20 px; the size scales the width.
class FixedMetrics : public eng::ITextMetrics {
  public:
    float LineWidth(const std::string& line, int px, bool) override {
        // Half the pixel size per character: 15 characters at 62 are 465 wide. The style flag is
        // ignored, so results do not depend on it.
        return static_cast<float>(line.size()) * px / 2.f;
    }
    float LineHeight(int px, bool) override { return px * 1.25f; }
    // Greedy wrapping: words join the current line while it fits. A word wider than the box still
    // gets a line of its own, because a line is pushed only when something is already on it.
    std::vector<std::string> WrapLines(const std::string& text, int px, bool, float width) override {
        std::vector<std::string> lines;
        std::string cur;
        size_t start = 0;
        // Reaching the end itself is allowed, so an empty text still goes round once and gives one
        // empty line. Setting start to one past the end is what stops the loop.
        while (start <= text.size()) {
            size_t end = text.find(' ', start);
            if (end == std::string::npos) end = text.size();
            const std::string word = text.substr(start, end - start);
            const std::string tryLine = cur.empty() ? word : cur + " " + word;
            if (!cur.empty() && LineWidth(tryLine, px, true) > width) {
                lines.push_back(cur);
                cur = word;
            } else {
                cur = tryLine;
            }
            start = end + 1;
        }
        lines.push_back(cur);
        return lines;
    }
};

TEST(TextFit, LabelsWrapThenShrinkToTheirFloorAndCaptionsStayOnOneLine) {
    FixedMetrics m;
    struct Case {
        const char* text;
        eng::TextFit fit;
        float px, minPx, boxW, boxH;
        int wantPx;
        size_t wantLines;
    };
    // The sizes are the largest that fit. At 54, 15 characters are exactly 405 wide, and an exact
    // fit counts. In the 300x108 box one line would need 40, but two lines work at 43 (107.5 high)
    // and no longer at 44 (110). The last text would be 315 wide at its floor of 30, and the floor
    // wins over the box.
    const Case cases[] = {
        {"CLASSIC", eng::TextFit::Shrink, 40, 20, 400, 60, 40, 1},           // fits as it is
        {"HERAUSFORDERUNG", eng::TextFit::Shrink, 62, 30, 470, 120, 62, 1},  // 15 x 31 = 465
        {"HERAUSFORDERUNG", eng::TextFit::Shrink, 62, 30, 400, 120, 53, 1},  // 15 x 26.5 = 397.5
        {"SIGUIENTE NIVEL", eng::TextFit::Shrink, 56, 30, 405, 108, 54, 1},
        {"SIGUIENTE NIVEL", eng::TextFit::WrapOrShrink, 56, 30, 300, 150, 56, 2},  // two lines fit
        {"SIGUIENTE NIVEL", eng::TextFit::WrapOrShrink, 56, 30, 300, 108, 43, 2},  // 2 x 53.75 <= 108
        {"A VERY LONG WORDINESS", eng::TextFit::Shrink, 40, 30, 100, 60, 30, 1},   // floor: drawn anyway
    };
    for (const Case& c : cases) {
        const eng::TextLayout l = eng::FitText(m, c.text, c.px, c.minPx, c.boxW, c.boxH, true, c.fit);
        EXPECT_EQ(l.px, c.wantPx) << c.text << " in " << c.boxW << "x" << c.boxH;
        EXPECT_EQ(l.lines.size(), c.wantLines) << c.text << " in " << c.boxW << "x" << c.boxH;
        // A text that ended at its floor may overflow, so only results above it have to fit.
        if (c.wantPx > c.minPx) {
            EXPECT_TRUE(l.Fits(c.boxW, c.boxH)) << c.text;
        }
    }
}

TEST(TextFit, TheGlyphBoxFollowsTheAlignment) {
    FixedMetrics m;
    const eng::TextLayout l =
        eng::FitText(m, "ABCD", 20, 10, 200, 50, true, eng::TextFit::Shrink);  // 40 x 25
    // The box is centred on (100, 50), so x is 100 - 40 / 2 = 80 and y is 50 - 25 / 2 = 37.5. The
    // 200 wide area runs from 0 to 200, which puts left-aligned text at 0 and right-aligned text
    // at 200 - 40 = 160.
    const eng::Rect centre = eng::GlyphBox(l, 100, 50, 200, eng::TextAlign::Center);
    EXPECT_FLOAT_EQ(centre.x, 80);
    EXPECT_FLOAT_EQ(centre.y, 37.5f);
    EXPECT_FLOAT_EQ(eng::GlyphBox(l, 100, 50, 200, eng::TextAlign::Left).x, 0);
    EXPECT_FLOAT_EQ(eng::GlyphBox(l, 100, 50, 200, eng::TextAlign::Right).x, 160);
}

}  // namespace
