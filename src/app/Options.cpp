// Command-line parsing for the game executable.
#include "app/Options.h"

#include <cstdlib>
#include <string_view>

namespace app {
namespace {

// Turns the command line into one Options value, and keeps the usage text beside it. A single
// left-to-right pass matches each argument against the known flags; a flag either sets a switch or
// takes the argument after it through a shared helper that moves the loop index along. Numbers go
// through one integer reader, and each flag then applies its own range. The first problem ends the
// pass with a message in `error` and nullopt, so a caller never sees half-filled options. When a
// flag with a value is repeated, the last one wins.
bool ParseInt(const std::string& s, long long& out) {
    // strtoll leaves `end` on the terminator for an empty string too, so without this test "x1920"
    // would pass as a width of 0.
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtoll(s.c_str(), &end, 10);
    // The number must reach the end of the string: "12a" stops at 'a' and fails. A sign is
    // accepted, so callers check the range themselves.
    return end && *end == '\0';
}

}  // namespace

// Nothing ties this list to the branches of ParseOptions; a new flag has to be added in both
// places.
const char* UsageText() {
    return "usage: blockwise [options]\n"
           "  --headless             run without a window (deterministic 1/120 s frames)\n"
           "  --script FILE|-        driver script: one JSON command per line (see docs/driver.md)\n"
           "  --data-dir DIR         saves and cached files (default: the per-user data folder)\n"
           "  --seed N               seed of the game's random generator\n"
           "  --online URL           the online boards' server (\"\" for none); headless runs use none "
           "unless given\n"
           "  --lang TAG             device language, e.g. en, ja, es, pt, zh, de, ar, ko, fr\n"
           "  --screen WxH           screen size in pixels (headless default 1080x1920, window 540x960)\n"
           "  --assets DIR           assets folder (default: the built-in assets)\n"
           "  --screenshot FILE      write a PNG of the frame after --frames N frames, then quit\n"
           "  --frames N             frames before the screenshot (default 60)\n"
           "  --demo DIR             headless demo: render the play screen into DIR and quit\n"
           "  --check-levels [DIR]   parse and check every level file, then quit (exit 1 on errors)\n"
           "  --strict               with --check-levels: exit 1 on warnings too\n"
           "  --record FILE          windowed: record the run (time steps and touches) for --replay\n"
           "  --replay FILE          headless: play a recording back exactly, print the final state\n"
           "  --frame-times          windowed: print frames per second and frame times every 2 s\n"
           "  --help                 this text\n";
}

std::optional<Options> ParseOptions(int argc, char** argv, std::string& error) {
    Options o;
    // Takes `i` by reference, so the loop steps over the value it consumed. The value is not
    // inspected: one that begins with "--" is still taken as the value, and "-" or an empty string
    // passes through.
    auto need = [&](int& i, std::string_view flag) -> std::optional<std::string> {
        if (i + 1 >= argc) {
            error = std::string(flag) + " needs a value";
            return std::nullopt;
        }
        return std::string(argv[++i]);
    };
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        long long n = 0;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--script") {
            auto v = need(i, a);
            if (!v) return std::nullopt;
            o.script = *v;
            // A script implies a headless run, as --demo and --replay do, whatever the order of
            // the flags.
            o.headless = true;
        } else if (a == "--online") {
            auto v = need(i, a);
            if (!v) return std::nullopt;
            o.online = *v;
            // An empty address is a valid value meaning no server, so a separate flag records that
            // the option was given at all.
            o.onlineGiven = true;
        } else if (a == "--data-dir") {
            auto v = need(i, a);
            if (!v) return std::nullopt;
            o.dataDir = *v;
        } else if (a == "--seed") {
            auto v = need(i, a);
            if (!v) return std::nullopt;
            if (!ParseInt(*v, n) || n < 0) {
                error = "--seed needs a non-negative whole number";
                return std::nullopt;
            }
            o.seed = static_cast<uint64_t>(n);
            // Tells an explicit `--seed 0` from the default of 0.
            o.seedGiven = true;
        } else if (a == "--lang") {
            auto v = need(i, a);
            if (!v) return std::nullopt;
            o.lang = *v;
        } else if (a == "--screen") {
            auto v = need(i, a);
            if (!v) return std::nullopt;
            const auto x = v->find('x');
            long long w = 0, h = 0;
            // "1080x1920" splits at the first 'x' into 1080 and 1920. "1080x1920x2" fails because
            // its second half, "1920x2", is not a whole number. The limits of 64 to 8192 also keep
            // the casts to int below lossless.
            if (x == std::string::npos || !ParseInt(v->substr(0, x), w) || !ParseInt(v->substr(x + 1), h) ||
                w < 64 || h < 64 || w > 8192 || h > 8192) {
                error = "--screen needs WxH in pixels, e.g. 1080x1920";
                return std::nullopt;
            }
            o.screenW = static_cast<int>(w);
            o.screenH = static_cast<int>(h);
        } else if (a == "--assets") {
            auto v = need(i, a);
            if (!v) return std::nullopt;
            o.assetsDir = *v;
        } else if (a == "--screenshot") {
            auto v = need(i, a);
            if (!v) return std::nullopt;
            o.screenshot = *v;
        } else if (a == "--frames") {
            auto v = need(i, a);
            if (!v) return std::nullopt;
            // The upper limit keeps the value well inside int for the cast below.
            if (!ParseInt(*v, n) || n < 1 || n > 10000000) {
                error = "--frames needs a positive whole number";
                return std::nullopt;
            }
            o.frames = static_cast<int>(n);
        } else if (a == "--demo") {
            auto v = need(i, a);
            if (!v) return std::nullopt;
            o.demoDir = *v;
            o.headless = true;
        } else if (a == "--check-levels") {
            o.checkLevels = true;
            // The folder is optional, so the next argument is looked at before it is taken:
            // `--check-levels --strict` leaves the folder empty and handles --strict on the next
            // turn.
            if (i + 1 < argc && std::string_view(argv[i + 1]).substr(0, 2) != "--")
                o.checkLevelsDir = argv[++i];
        } else if (a == "--strict") {
            o.strictLevels = true;
        } else if (a == "--record") {
            auto v = need(i, a);
            if (!v) return std::nullopt;
            o.record = *v;
        } else if (a == "--replay") {
            auto v = need(i, a);
            if (!v) return std::nullopt;
            o.replay = *v;
            o.headless = true;
        } else if (a == "--frame-times") {
            o.frameTimes = true;
        } else if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so a bad option later on the line still fails instead of
            // showing the help.
            o.help = true;
        } else {
            error = "unknown option " + a;
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace app
