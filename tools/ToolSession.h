// What the layout and play checks share: their command line (screen shapes, languages, an output folder) and
// a headless game at one shape and language whose driver can take screenshots.
#pragma once
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "TempFolder.h"
#include "app/App.h"
#include "app/Driver.h"
#include "app/GameHooks.h"
#include "app/Options.h"
#include "engine/DrawList.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "scenes/Scenes.h"

namespace tools {

/// "a,b,,c" -> {"a", "b", "c"}.
inline std::vector<std::string> Split(const std::string& s) {
    std::vector<std::string> out;
    std::stringstream in(s);
    for (std::string part; std::getline(in, part, ',');)
        if (!part.empty()) out.push_back(part);
    return out;
}

struct ShapesAndLangs {
    std::vector<std::string> screens, langs;
    /// Where pictures go (empty: none).
    std::string dir;
    bool quiet = false;
};

/// Reads `--screens LIST`, `--langs LIST`, `dirFlag DIR` and `--quiet` over `defaults`. Anything else prints
/// `usage` and gives the exit code in `exitCode` (0 for --help, 2 otherwise).
inline std::optional<ShapesAndLangs> ParseShapesAndLangs(int argc, char** argv, ShapesAndLangs defaults,
                                                         const std::string& dirFlag, const char* usage,
                                                         int& exitCode) {
    ShapesAndLangs a = std::move(defaults);
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : std::string(); };
        if (arg == "--screens") {
            a.screens = Split(next());
        } else if (arg == "--langs") {
            a.langs = Split(next());
        } else if (arg == dirFlag) {
            a.dir = next();
        } else if (arg == "--quiet") {
            a.quiet = true;
        } else {
            std::cerr << usage;
            exitCode = arg == "--help" || arg == "-h" ? 0 : 2;
            return std::nullopt;
        }
    }
    return a;
}

/// "1080x2400" -> {1080, 2400}; nullopt (and a line on stderr) for anything else.
inline std::optional<std::pair<int, int>> ScreenSize(const std::string& size) {
    int w = 0, h = 0;
    if (std::sscanf(size.c_str(), "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0) {
        std::cerr << "bad screen size " << size << "\n";
        return std::nullopt;
    }
    return std::pair{w, h};
}

/// Only the game's errors reach the terminal; the checks print their own findings.
inline void LogErrorsToStderr() {
    eng::Log::SetSink([](eng::LogLevel level, const std::string& msg) {
        if (level == eng::LogLevel::Error) std::cerr << "error: " << msg << "\n";
    });
}

/// Prints each problem (unless quiet) and moves it to `all`.
inline void Report(std::vector<std::string>& problems, std::vector<std::string>& all, bool quiet) {
    for (std::string& p : problems) {
        if (!quiet) std::cout << p << "\n";
        all.push_back(std::move(p));
    }
    problems.clear();
}

/// A headless game in a temporary data folder of its own, at one screen shape and language with a fixed
/// seed; its driver's screenshots are the software renderer's frame.
class HeadlessGame {
  public:
    /// `returningPlayer`: the first Classic lesson is already seen, so each screen shows as it usually does.
    HeadlessGame(const std::string& folderPrefix, int sw, int sh, const std::string& lang, uint64_t seed,
                 bool returningPlayer)
        : folder_(folderPrefix) {
        if (returningPlayer)
            std::ofstream(folder_.path() + "/prefs.json")
                << eng::Json{{"fuckyou", {{"s", eng::Json{{"IsShowTutorialClassic", true}}.dump()}}}}.dump()
                << "\n";
        game::ResetGameStatics();
        app::Options o;
        o.headless = true;
        o.dataDir = folder_.path();
        o.seed = seed;
        o.seedGiven = true;
        o.lang = lang;
        o.screenW = sw;
        o.screenH = sh;
        world_ = app::MakeHeadlessWorld(o);
        app::StartGame(*world_);
        // The new world takes the log for its event log; these runs want errors on the terminal.
        LogErrorsToStderr();
        eng::World* world = world_.get();
        driver_ = std::make_unique<app::Driver>(*world, [world](const std::string& p) {
            eng::IRenderBackend* r = world->renderer();
            if (!r) return false;
            r->Render(world->BuildDrawList());
            return r->SavePng(p);
        });
        app::RegisterGameHooks(*driver_, *world_);
    }
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    eng::World& world() { return *world_; }
    app::Driver& driver() { return *driver_; }

  private:
    // Declared in this order so the driver goes before its world and the world before its folder.
    TempFolder folder_;
    std::unique_ptr<eng::World> world_;
    std::unique_ptr<app::Driver> driver_;
};

}  // namespace tools
