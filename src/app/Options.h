// Command-line options of the game executable.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct Options {
    bool headless = false;
    std::string script;   ///< driver script file, "-" for standard input
    std::string dataDir;  ///< empty: the platform's per-user folder
    uint64_t seed = 0;    ///< 0: seed from the clock (windowed) or 1 (headless)
    bool seedGiven = false;
    std::string lang;              ///< device language override, e.g. "ja"
    int screenW = 0, screenH = 0;  ///< headless default 1080x1920, window default 540x960
    std::string assetsDir;         ///< empty: built-in assets
    std::string screenshot;        ///< write a PNG after `frames` frames, then quit
    int frames = 60;
    std::string demoDir;  ///< headless demo: render the play frame into this folder
    bool checkLevels = false;
    std::string checkLevelsDir;
    bool strictLevels = false;  ///< --check-levels fails on warnings as well as errors
    std::string record;         ///< windowed: write every frame's time step and touches here
    std::string replay;         ///< headless: play a recording back frame by frame
    bool frameTimes = false;    ///< windowed: print frames per second and frame times every two seconds
    std::string online;         ///< the online boards' server (overrides assets/data/services.json)
    bool onlineGiven = false;
    bool help = false;
};

/// Parses argv; nullopt plus a message on bad usage.
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error);
const char* UsageText();

}  // namespace app
