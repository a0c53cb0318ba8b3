// Driver command handling: advance, touch, state, events, screenshot, quit, plus commands the game adds.
#include "app/Driver.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <iterator>
#include <limits>
#include <optional>
#include <set>

#include "engine/World.h"

namespace app {

Driver::Driver(eng::World& world, std::function<bool(const std::string&)> screenshot)
    : world_(world), screenshot_(std::move(screenshot)) {}

// The JSON library stores signed and unsigned integers apart, so the two are read separately.
// `out` is written only on success; after a refusal the caller's variable keeps its old value.
bool Driver::ReadInt(const eng::Json& v, long long lo, long long hi, int& out) {
    if (!v.is_number_integer()) return false;
    long long n = 0;
    if (v.is_number_unsigned()) {
        const unsigned long long u = v.get<unsigned long long>();
        // Casting a larger value would wrap: 18446744073709551615 would turn into -1 and could
        // then pass a range that allows negatives.
        if (u > static_cast<unsigned long long>(std::numeric_limits<long long>::max())) return false;
        n = static_cast<long long>(u);
    } else {
        n = v.get<long long>();
    }
    // The caller's range is narrowed to what an int can hold, so the final cast cannot lose bits
    // even when lo or hi is wider than that.
    lo = std::max(lo, static_cast<long long>(std::numeric_limits<int>::min()));
    hi = std::min(hi, static_cast<long long>(std::numeric_limits<int>::max()));
    if (n < lo || n > hi) return false;
    out = static_cast<int>(n);
    return true;
}

// Registering a name twice replaces the earlier command. Handle tries its built-in names first, so
// a command added as "state" or "quit" would never run.
void Driver::AddCommand(const std::string& name, Command fn) {
    commands_[name] = std::move(fn);
}

void Driver::AddStateField(std::function<void(eng::Json&)> fn) {
    // Callbacks run in the order they were added, after the core fields are filled in, so a later
    // one can overwrite a key set before it.
    state_.push_back(std::move(fn));
}

void Driver::StepFrames(int n) {
    // The quit flag is tested before each frame, so the world takes no further step once it is
    // set. A count of zero or less does nothing.
    for (int i = 0; i < n && !quit_; ++i) world_.Step(kFrame);
}

// For example, 0.02 s is 2.4 frames and advances 2, while 0.001 s is 0.12 frames, rounds to 0 and
// is raised to 1. The longest "advance" request, 36000 s, is 4,320,000 frames and fits an int.
void Driver::Advance(double seconds) {
    // Round to whole frames; a tiny positive request still advances one frame.
    int frames = static_cast<int>(std::llround(seconds / kFrame));
    if (frames == 0 && seconds > 0) frames = 1;
    StepFrames(frames);
}

eng::Json Driver::State() {
    eng::Json s;
    s["scene"] = world_.ActiveScene();
    s["frame"] = world_.time.frameCount;
    s["time"] = world_.time.time;
    eng::Json shown = eng::Json::array();
    std::set<std::string> seen;
    // The active test comes before the insert, so a hidden object does not use up a name that an
    // active object shares. Each name is listed once, at its first active object.
    for (eng::GameObject* g : world_.AllObjects())
        if (g->activeInHierarchy() && seen.insert(g->name).second) shown.push_back(g->name);
    s["shown"] = std::move(shown);
    for (auto& f : state_) f(s);
    return s;
}

// Each path returns one reply object. Parse and shape errors are answered first, then the built-in
// commands are tried by name, and last the ones the game registered.
eng::Json Driver::Handle(const std::string& line) {
    std::string parseError;
    std::optional<eng::Json> parsed = eng::ParseJson(line, &parseError);
    if (!parsed) return {{"error", "malformed line: " + parseError}};
    eng::Json cmd = std::move(*parsed);
    if (!cmd.is_object() || !cmd.contains("cmd") || !cmd["cmd"].is_string())
        return {{"error", "expected an object with a string field \"cmd\""}};
    const std::string name = cmd["cmd"].get<std::string>();
    // A standard exception from any command becomes an error reply with the command's name, so the
    // session goes on. Whatever the command changed before it threw stays changed.
    try {
        if (name == "advance") {
            if (!cmd.contains("seconds") || !cmd["seconds"].is_number())
                return {{"error", "advance needs a number \"seconds\""}};
            const double s = cmd["seconds"].get<double>();
            // Written as a negated comparison so that a NaN would be refused too; `s < 0` would
            // let it through.
            if (!(s >= 0) || s > 36000) return {{"error", "advance: seconds must be between 0 and 36000"}};
            Advance(s);
            return {{"ok", true}, {"frame", world_.time.frameCount}, {"time", world_.time.time}};
        }
        if (name == "touch") {
            if (!cmd.contains("phase") || !cmd["phase"].is_string() || !cmd.contains("x") ||
                !cmd["x"].is_number() || !cmd.contains("y") || !cmd["y"].is_number())
                return {{"error", "touch needs \"phase\" (down|move|up), \"x\" and \"y\""}};
            const std::string ph = cmd["phase"].get<std::string>();
            eng::FingerPhase phase;
            if (ph == "down")
                phase = eng::FingerPhase::Down;
            else if (ph == "move")
                phase = eng::FingerPhase::Move;
            else if (ph == "up")
                phase = eng::FingerPhase::Up;
            else
                return {{"error", "touch phase must be down, move or up"}};
            // Pixels; anything beyond a million is no point on any screen (and would not fit a float).
            const double x = cmd["x"].get<double>(), y = cmd["y"].get<double>();
            if (!(std::abs(x) <= 1e6) || !(std::abs(y) <= 1e6))
                return {{"error", "touch: x and y must be pixels between -1000000 and 1000000"}};
            world_.input.Push(phase, {static_cast<float>(x), static_cast<float>(y)});
            StepFrames(1);  // the event is handled at the start of a frame
            return {{"ok", true}, {"frame", world_.time.frameCount}};
        }
        if (name == "state") return State();
        if (name == "events") {
            eng::Json arr = eng::Json::array();
            for (auto& e : world_.events.Drain()) arr.push_back(std::move(e));
            return {{"events", std::move(arr)}};
        }
        if (name == "screenshot") {
            if (!cmd.contains("file") || !cmd["file"].is_string())
                return {{"error", "screenshot needs \"file\""}};
            const std::string f = cmd["file"].get<std::string>();
            // An empty screenshot callback is tested first, because calling an empty std::function
            // throws.
            if (!screenshot_ || !screenshot_(f)) return {{"error", "could not write " + f}};
            return {{"ok", true}, {"file", f}};
        }
        if (name == "quit") {
            // Only the flag is set here. Run still writes this reply and then leaves its loop at
            // the next test.
            quit_ = true;
            return {{"ok", true}};
        }
        auto it = commands_.find(name);
        if (it != commands_.end()) return it->second(cmd);
        return {{"error", "unknown command \"" + name + "\""}};
    } catch (const std::exception& e) {
        return {{"error", name + ": " + e.what()}};
    }
}

// Reads one line of at most `limit` bytes into `line`; a longer one is read to its end and dropped, and
// `tooLong` says so. False at the end of the input.
static bool ReadBoundedLine(std::istream& in, std::string& line, std::size_t limit, bool& tooLong) {
    line.clear();
    tooLong = false;
    // These iterators read the stream's buffer directly and do not set the stream's end flag,
    // which is why it is set by hand below.
    std::istreambuf_iterator<char> it(in), end;
    if (it == end) {
        in.setstate(std::ios::eofbit);
        return false;
    }
    for (; it != end; ++it) {
        const char c = *it;
        if (c == '\n') {
            // The newline must be consumed, or the next call would start on it and return an empty
            // line, over and over.
            ++it;
            return true;
        }
        // A line of exactly `limit` bytes is kept whole; one byte more sets `tooLong`. The rest is
        // read but not stored, so memory stays bounded and the next call starts on a fresh line. A
        // carriage return before the newline counts towards the limit.
        if (line.size() < limit)
            line.push_back(c);
        else
            tooLong = true;
    }
    // The input ended without a newline. What was read still counts as a line, and the next call
    // reports the end.
    return true;
}

int Driver::Run(std::istream& in, std::ostream& out) {
    std::string line;
    bool tooLong = false;
    while (!quit_ && ReadBoundedLine(in, line, kMaxLineBytes, tooLong)) {
        // The buffer holds only the start of the line here, so it must not reach Handle, where a
        // cut-off command could be misread.
        if (tooLong) {
            out << eng::Json{{"error",
                              "line longer than " + std::to_string(kMaxLineBytes) + " bytes; ignored"}}
                       .dump()
                << '\n'
                << std::flush;
            continue;
        }
        // Input with Windows line endings leaves a carriage return at the end of the line.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find_first_not_of(" \t") == std::string::npos) continue;  // blank lines get no reply
        // An indent of -1 keeps the reply on one line. Invalid UTF-8, such as in an echoed file
        // name, is replaced, since by default dump would throw here, outside Handle's try block.
        // The flush lets a caller that waits for each reply go on.
        out << Handle(line).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n'
            << std::flush;
    }
    return 0;
}

}  // namespace app
