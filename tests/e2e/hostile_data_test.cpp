// Hostile data through the real executable: broken recordings, overflowing and oversized levels, a save
// past the file-size limit, an endless driver line. None may crash the game, hang it or lose the save.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "DriverRun.h"
#include "engine/Files.h"

namespace fs = std::filesystem;

namespace {

struct Ran {
    int exitCode = -1;
    std::string out, err;
};

// Runs the executable with `flags` through the shell (`prefix` runs first, e.g. a ulimit).
Ran RunGame(const fs::path& dir, const std::string& flags, const std::string& prefix = "") {
    const fs::path out = dir / "out.txt", err = dir / "err.txt";
    const std::string cmd =
        prefix + std::string(BW_EXE) + " " + flags + " >'" + out.string() + "' 2>'" + err.string() + "'";
    const int st = std::system(cmd.c_str());
    Ran r;
    r.exitCode = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    r.out = eng::ReadFile(out.string()).value_or("");
    r.err = eng::ReadFile(err.string()).value_or("");
    return r;
}

void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Each of these once threw out of the replay reader and aborted; now each names its fault and exits with 2,
// before anything touches the data folder.
TEST(HostileDataE2E, BrokenRecordingsAreRefusedWithExit2) {
    const std::string head =
        R"({"blockwise_recording":1,"seed":3,"screen":[540,960],"lang":"en","prefs":""})";
    const struct {
        const char* what;
        std::string text;
        const char* says;
    } cases[] = {
        {"string dt", head + "\n" + R"({"dt":"fast"})" + "\n", "line 2: \"dt\" must be a number"},
        {"non-string phase", head + "\n" + R"({"dt":0.01,"in":[[1,2,3]]})" + "\n", "line 2: a touch must be"},
        {"string seed",
         R"({"blockwise_recording":1,"seed":"7"})"
         "\n",
         "line 1: \"seed\" must be"},
        {"numeric prefs",
         R"({"blockwise_recording":1,"prefs":12})"
         "\n",
         "line 1: \"prefs\" must be"},
        {"short event", head + "\n" + R"({"dt":0.01,"in":[["down",5]]})" + "\n", "line 2: a touch must be"},
        {"negative dt", head + "\n" + R"({"dt":-1})" + "\n", "line 2: \"dt\" must be"},
        {"screen of words",
         R"({"blockwise_recording":1,"screen":["a","b"]})"
         "\n",
         "line 1: \"screen\""},
        {"not a recording", "{}\n", "not a recording"},
        {"bad frame line", head + "\n{\"dt\":\n", "line 2: not JSON"},
        // A moves replay is told by its first line and read as strictly.
        {"moves replay with an unknown move",
         R"({"blockwise_moves":1,"random":["1","2","3","4"],"start":{"cmd":"level","n":3}})"
         "\n"
         R"({"frame":9,"move":["laser",1,1]})"
         "\n",
         "line 2: unknown move \"laser\""},
        {"moves replay started by a command that writes a file",
         R"({"blockwise_moves":1,"random":["1","2","3","4"],"start":{"cmd":"screenshot","file":"x.png"}})"
         "\n",
         "line 1: \"start\" must be"},
    };
    for (const auto& c : cases) {
        e2e::TempDir dir;
        const fs::path data = dir.path / "data";
        fs::create_directories(data);
        WriteText(data / "prefs.json", "{}\n");
        WriteText(dir.path / "rec.jsonl", c.text);
        const Ran r = RunGame(dir.path, "--replay '" + (dir.path / "rec.jsonl").string() + "' --data-dir '" +
                                            data.string() + "'");
        EXPECT_EQ(r.exitCode, 2) << c.what << ": " << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.what << ": " << r.err;
        EXPECT_EQ(eng::ReadFile((data / "prefs.json").string()), "{}\n")
            << c.what << ": the save was touched";
    }
}

// A run recorded from no save starts from no save again: no empty prefs.json that the store would then
// find unreadable and move aside.
TEST(HostileDataE2E, ARecordingWithoutASaveReplaysWithoutOne) {
    e2e::TempDir dir;
    const fs::path data = dir.path / "data";
    fs::create_directories(data);
    WriteText(data / "prefs.json", R"({"old": {"i": 1}})");
    WriteText(dir.path / "rec.jsonl", R"({"blockwise_recording":1,"seed":3,"prefs":""})"
                                      "\n"
                                      R"({"dt":0.5})"
                                      "\n");
    const Ran r = RunGame(
        dir.path, "--replay '" + (dir.path / "rec.jsonl").string() + "' --data-dir '" + data.string() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("\"scene\""), std::string::npos) << r.out;
    for (const auto& e : fs::directory_iterator(data))
        EXPECT_EQ(e.path().filename().string().find(".corrupt"), std::string::npos) << e.path();
    EXPECT_EQ(r.err.find("unreadable"), std::string::npos) << r.err;
}

// Two games on one data folder replaced each other's prefs.json through one temp file and lost saves
// without a word. The second one now says so in one line and exits; once the first has gone, it runs.
TEST(HostileDataE2E, ASecondGameOnTheSameDataFolderSaysSoAndLeaves) {
    e2e::TempDir dir;
    const std::string flags = "--headless --data-dir '" + dir.path.string() + "' --screenshot '" +
                              (dir.path / "shot.png").string() + "' --frames 2";
    const int fd = ::open((dir.path / "blockwise.lock").c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0) << "the first game holds the folder";
    const Ran second = RunGame(dir.path, flags);
    EXPECT_EQ(second.exitCode, 3) << second.err;
    EXPECT_NE(second.err.find("another Blockwise is already running on " + dir.path.string()),
              std::string::npos)
        << second.err;
    EXPECT_EQ(std::count(second.err.begin(), second.err.end(), '\n'), 1) << second.err;
    EXPECT_FALSE(fs::exists(dir.path / "prefs.json")) << "the second game touched the save";
    ::close(fd);
    const Ran alone = RunGame(dir.path, flags);
    EXPECT_EQ(alone.exitCode, 0) << alone.err;
    EXPECT_TRUE(fs::exists(dir.path / "shot.png"));
}

// --check-levels once died with exit 134 and no word on a number that overflows.
TEST(HostileDataE2E, CheckLevelsNamesAnOverflowingLevel) {
    e2e::TempDir dir;
    const fs::path levels = dir.path / "levels";
    fs::create_directories(levels);
    fs::copy(fs::path(BW_ASSETS_DIR) / "levels" / "level_000.json", levels / "level_000.json");
    WriteText(levels / "level_001.json", R"({"CountX":1e400})");
    WriteText(levels / "level_002.json", "{\"CountY\":" + std::string(400, '9') + "}");
    const Ran r = RunGame(dir.path, "--check-levels '" + levels.string() + "'");
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.out.find("level_001.json: not valid JSON: number overflow parsing '1e400'"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("level_002.json: not valid JSON: number overflow"), std::string::npos) << r.out;
}

// A level that only breaks a design rule (three moves) passes the check with a warning; --strict, as CI
// runs it on the shipped levels, fails on it.
TEST(HostileDataE2E, CheckLevelsFailsOnWarningsOnlyWhenStrict) {
    e2e::TempDir dir;
    const fs::path levels = dir.path / "levels";
    fs::create_directories(levels);
    fs::copy(fs::path(BW_ASSETS_DIR) / "levels" / "level_000.json", levels / "level_000.json");
    std::string board;
    for (int i = 0; i < 64; ++i) board += i ? ",{}" : "{}";
    WriteText(
        levels / "level_001.json",
        R"({"CountX": 8, "CountY": 8, "CountQuestBlock": 5, "MaxMovePlay": 3, "ListTile": [)" + board + "]}");
    for (const bool strict : {false, true}) {
        const Ran r =
            RunGame(dir.path, "--check-levels '" + levels.string() + "'" + (strict ? " --strict" : ""));
        EXPECT_EQ(r.exitCode, strict ? 1 : 0) << r.out << r.err;
        EXPECT_NE(r.out.find("warning: level_001.json: MaxMovePlay 3 is outside the usual 5 to 300"),
                  std::string::npos)
            << r.out;
        EXPECT_NE(r.out.find("0 error(s), 1 warning(s)"), std::string::npos) << r.out;
    }
}

// The game plays the stand-in (8 x 8, a score quest) for a level the checker turns down, and says why.
TEST(HostileDataE2E, ALevelTheCheckerRejectsPlaysTheStandIn) {
    e2e::TempDir dir;
    const fs::path assets = dir.path / "assets";
    fs::create_directories(assets / "levels");
    for (const auto& e : fs::directory_iterator(BW_ASSETS_DIR))
        if (e.path().filename() != "levels")
            fs::create_directory_symlink(e.path(), assets / e.path().filename());
    for (const auto& e : fs::directory_iterator(fs::path(BW_ASSETS_DIR) / "levels"))
        fs::copy(e.path(), assets / "levels" / e.path().filename());
    std::string huge = R"({"CountX": 100, "CountY": 100, "CountQuestBlock": 5, "ListTile": [)";
    for (int i = 0; i < 10000; ++i) huge += i ? ",{}" : "{}";
    WriteText(assets / "levels" / "level_001.json", huge + "]}");
    WriteText(assets / "levels" / "level_002.json",
              R"({"CountX": 1000, "CountY": 1000, "CountQuestBlock": 5})");
    WriteText(assets / "levels" / "level_999999.json", "{}");
    e2e::SeedSave(dir.path, {{"IsShowTutorialClassic", true}});
    for (const int n : {1, 2}) {
        const auto r = e2e::RunScript(
            dir.path,
            {R"({"cmd":"advance","seconds":4})", R"({"cmd":"level","n":)" + std::to_string(n) + "}",
             R"({"cmd":"advance","seconds":5})", R"({"cmd":"state"})", R"({"cmd":"events"})",
             R"({"cmd":"quit"})"},
            "--assets '" + assets.string() + "'");
        ASSERT_EQ(r.exitCode, 0) << n;
        ASSERT_GE(r.replies.size(), 5u) << n;
        EXPECT_EQ(r.replies[3]["SizeMatrixX"], 8) << n;
        EXPECT_EQ(r.replies[3]["SizeMatrixY"], 8) << n;
        bool named = false;
        for (const auto& e : r.replies[4]["events"])
            if (e.value("type", "") == "log" &&
                e["message"].get<std::string>().find("level_00" + std::to_string(n) + ".json: ") !=
                    std::string::npos)
                named = true;
        EXPECT_TRUE(named) << "level " << n << ": the rejected level is not logged";
    }
}

// A save that runs into the process's file-size limit fails and is logged; the game goes on and the old
// save stays (with the limit's signal at its default the system would end the game mid-write).
TEST(HostileDataE2E, ASavePastTheFileSizeLimitKeepsTheOldSave) {
    e2e::TempDir dir;
    // A whole record as plain JSON: the game writes it back as Base64, a third longer.
    e2e::SeedSave(dir.path, {{"IsShowTutorialClassic", true},
                             {"HighScore", 777},
                             {"board", std::vector<int>(100, 0)},
                             {"boardColor", std::vector<int>(100, 0)},
                             {"startIds", {-1, -1, -1}},
                             {"startBlockColor", {-1, -1, -1}},
                             {"startBlockVisible", {1, 1, 1}}});
    const std::string before = *eng::ReadFile((dir.path / "prefs.json").string());
    WriteText(dir.path / "script.jsonl", R"({"cmd":"advance","seconds":3})"
                                         "\n"
                                         R"({"cmd":"quit"})"
                                         "\n");
    // The limit is one 512-byte block; the game's save is longer than that.
    const Ran r = RunGame(dir.path,
                          "--headless --data-dir '" + dir.path.string() + "' --script '" +
                              (dir.path / "script.jsonl").string() + "'",
                          "ulimit -f 1; ");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(eng::ReadFile((dir.path / "prefs.json").string()), before);
    EXPECT_NE(r.out.find("\"ok\":true"), std::string::npos) << r.out;
}

// A driver line without an end is cut off at its limit and answered with an error; the next one runs.
TEST(HostileDataE2E, AnEndlessDriverLineIsRefusedAndTheNextRuns) {
    e2e::TempDir dir;
    const auto r = e2e::RunScript(dir.path, {"{\"cmd\":\"" + std::string(3u << 20, 'x') + "\"}",
                                             R"({"cmd":"advance","seconds":0.1})", R"({"cmd":"quit"})"});
    ASSERT_EQ(r.exitCode, 0);
    ASSERT_EQ(r.replies.size(), 3u);
    EXPECT_NE(r.replies[0].value("error", "").find("line longer than"), std::string::npos) << r.rawLines[0];
    EXPECT_EQ(r.replies[1]["ok"], true);
}

}  // namespace
