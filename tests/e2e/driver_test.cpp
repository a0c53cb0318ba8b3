// The driver contract, end to end through the real executable: one reply per command, errors that do not stop
// it.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <set>

#include "DriverRun.h"

namespace {

// Four kinds of bad line are sent: no JSON, an unknown command, a missing argument and a missing
// cmd. Each must be answered in its own place, and the process must still exit with 0.
TEST(DriverE2E, OneReplyPerCommandAndBadLinesGetErrors) {
    e2e::TempDir dir;
    auto r = e2e::RunScript(dir.path, {
                                          R"({"cmd":"advance","seconds":0.5})",
                                          R"(this is not json)",
                                          R"({"cmd":"fly"})",
                                          R"({"cmd":"advance"})",
                                          R"({"nocmd":1})",
                                          "",
                                          R"({"cmd":"state"})",
                                          R"({"cmd":"events"})",
                                          R"({"cmd":"quit"})",
                                          R"({"cmd":"state"})",
                                      });
    EXPECT_EQ(r.exitCode, 0);
    ASSERT_EQ(r.replies.size(), 8u) << "blank lines get no reply and nothing runs after quit";
    // Half a second is 60 frames, so the driver steps at 120 frames a second. The same 60 in the
    // later state shows that the four errors stepped nothing.
    EXPECT_EQ(r.replies[0]["frame"], 60);
    for (int i : {1, 2, 3, 4}) EXPECT_TRUE(r.replies[i].contains("error")) << r.rawLines[i];
    const auto& state = r.replies[5];
    EXPECT_EQ(state["frame"], 60) << "errors must not advance time";
    EXPECT_TRUE(state["scene"].is_string());
    EXPECT_NEAR(state["time"].get<double>(), 0.5, 1e-6);
    EXPECT_TRUE(state["shown"].is_array());
    ASSERT_TRUE(r.replies[6]["events"].is_array());
    bool sawSceneLoad = false;
    for (auto& e : r.replies[6]["events"]) sawSceneLoad |= e["type"] == "scene_load";
    EXPECT_TRUE(sawSceneLoad);
    EXPECT_EQ(r.replies[7]["ok"], true);
}

// A record stored as plain JSON (as older versions kept it; the loader takes it unchanged) reads in the
// state's "saved" as the Base64 form does, not as null until the first save.
TEST(DriverE2E, SavedReadsAPlainJsonRecordToo) {
    e2e::TempDir dir;
    e2e::SeedSave(dir.path, {{"Level", 12}, {"LevelMax", 12}, {"ModeGame", 2}});
    // State is the first command, before any time is advanced, so what it reads is the seeded
    // record.
    const auto r = e2e::RunScript(dir.path, {R"({"cmd":"state"})", R"({"cmd":"quit"})"});
    ASSERT_EQ(r.exitCode, 0);
    ASSERT_GE(r.replies.size(), 1u);
    ASSERT_TRUE(r.replies[0]["saved"].is_object()) << r.replies[0]["saved"].dump();
    EXPECT_EQ(r.replies[0]["saved"]["Level"], 12);
}

TEST(DriverE2E, ScreenshotWritesARealPicture) {
    e2e::TempDir dir;
    // The test does not create the shots folder, so the screenshot command has to make it.
    const auto png = dir.path / "shots" / "frame.png";
    auto r = e2e::RunScript(
        dir.path, {R"({"cmd":"advance","seconds":1})",
                   R"({"cmd":"screenshot","file":")" + png.string() + R"("})", R"({"cmd":"quit"})"});
    ASSERT_EQ(r.replies.size(), 3u);
    EXPECT_EQ(r.replies[1]["ok"], true) << r.rawLines[1];
    SDL_Surface* s = IMG_Load(png.string().c_str());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 1080);
    EXPECT_EQ(s->h, 1920);
    // Not a blank frame: sample a column of pixels and expect several different colours.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    // Samples the middle column (x = 540) every 40 rows, 48 pixels in all. The mask keeps the top
    // four bits of each channel, so near shades such as 0x12 and 0x1F count as one and slight
    // noise cannot pass for a picture.
    std::set<uint32_t> colours;
    // pitch is the row length in bytes and may include padding, so rows are stepped by pitch / 4
    // pixels and not by the width.
    const auto* px = static_cast<const uint32_t*>(rgba->pixels);
    for (int y = 0; y < rgba->h; y += 40)
        colours.insert(px[y * (rgba->pitch / 4) + rgba->w / 2] & 0xF0F0F0F0u);
    EXPECT_GT(colours.size(), 4u);
    // The conversion returned a second surface of its own, so both have to be freed.
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(s);
}

// Each run gets its own folder, so the second cannot pick up anything the first saved. The whole
// state is compared, so a field that depends on the wall clock or the folder's path would break
// this test.
TEST(DriverE2E, SameSeedSameRun) {
    e2e::TempDir a, b;
    const std::vector<std::string> script = {R"({"cmd":"advance","seconds":3})", R"({"cmd":"state"})",
                                             R"({"cmd":"quit"})"};
    auto ra = e2e::RunScript(a.path, script, "--seed 7");
    auto rb = e2e::RunScript(b.path, script, "--seed 7");
    ASSERT_EQ(ra.replies.size(), 3u);
    ASSERT_EQ(rb.replies.size(), 3u);
    auto sa = ra.replies[1], sb = rb.replies[1];
    EXPECT_EQ(sa, sb);
}

}  // namespace
