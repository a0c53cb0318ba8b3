// Strict reading of recordings for --replay: every field's type and range is checked before anything plays.
#include "app/Recording.h"

#include <cmath>
#include <string_view>

#include "engine/Json.h"

namespace app {
namespace {

// Turns the text of a recording into a Recording, stopping at the first line that does not fit.
// ParseRecording cuts the text into lines and parses each non-blank one as JSON; the first goes to
// ReadHead and the later ones to ReadFrame, which has ReadTouch check each touch. The helpers
// return false with a bare reason, and ParseRecording puts the line number in front. Frames are
// handed on as they are read, so an eachFrame callback may already have seen many of them when a
// later line fails.
constexpr float kDefaultStep = 1.f / 120.f;
// The same bounds --screen has.
constexpr int kMinScreenSide = 64;
constexpr int kMaxScreenSide = 8192;
// A language tag such as "pt" or "zh-Hant".
constexpr std::size_t kMaxLangLength = 16;
// Finger positions are screen pixels; anything this far off is no touch of a real screen.
constexpr double kMaxCoordinate = 1e6;

bool IntInRange(const eng::Json& v, int lo, int hi) {
    if (!v.is_number_integer()) return false;
    // Large unsigned values are caught before the signed read, where 18446744073709551615 would
    // turn into -1. The cast of `hi` relies on it not being negative.
    if (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(hi)) return false;
    const int64_t n = v.get<int64_t>();
    return n >= lo && n <= hi;
}

bool ReadHead(const eng::Json& head, Recording& r, std::string& error) {
    // Only the presence of the marker key is tested, not its value.
    if (!head.is_object() || !head.contains("blockwise_recording")) {
        error = "not a recording (the first line has no \"blockwise_recording\")";
        return false;
    }
    if (const auto seed = head.find("seed"); seed != head.end()) {
        // The number may be stored as unsigned or signed, so both forms are accepted; a fraction
        // such as 1.0 is not.
        if (!seed->is_number_unsigned() && !(seed->is_number_integer() && seed->get<int64_t>() >= 0)) {
            error = "\"seed\" must be a non-negative whole number";
            return false;
        }
        r.seed = seed->get<uint64_t>();
    }
    if (const auto screen = head.find("screen"); screen != head.end()) {
        // Type and size are tested before the elements are indexed.
        if (!screen->is_array() || screen->size() != 2 ||
            !IntInRange((*screen)[0], kMinScreenSide, kMaxScreenSide) ||
            !IntInRange((*screen)[1], kMinScreenSide, kMaxScreenSide)) {
            error = "\"screen\" must be [width, height] in pixels, " + std::to_string(kMinScreenSide) +
                    " to " + std::to_string(kMaxScreenSide) + " each";
            return false;
        }
        r.screenW = (*screen)[0].get<int>();
        r.screenH = (*screen)[1].get<int>();
    }
    if (const auto lang = head.find("lang"); lang != head.end()) {
        if (!lang->is_string() || lang->get_ref<const std::string&>().size() > kMaxLangLength) {
            error = "\"lang\" must be a language tag such as \"en\"";
            return false;
        }
        r.lang = lang->get<std::string>();
    }
    if (const auto prefs = head.find("prefs"); prefs != head.end()) {
        if (!prefs->is_string()) {
            error = "\"prefs\" must be the text of the save it started from";
            return false;
        }
        r.prefs = prefs->get<std::string>();
    }
    return true;
}

bool ReadTouch(const eng::Json& ev, RecordedTouch& t, std::string& error) {
    if (!ev.is_array() || ev.size() != 3 || !ev[0].is_string() || !ev[1].is_number() || !ev[2].is_number()) {
        error = "a touch must be [\"down\"|\"move\"|\"up\", x, y]";
        return false;
    }
    const std::string& phase = ev[0].get_ref<const std::string&>();
    if (phase == "down")
        t.phase = eng::FingerPhase::Down;
    else if (phase == "move")
        t.phase = eng::FingerPhase::Move;
    else if (phase == "up")
        t.phase = eng::FingerPhase::Up;
    else {
        // Cut to 16 bytes so that a long bad string does not flood the message.
        error = "touch phase \"" + phase.substr(0, 16) + "\" is not down, move or up";
        return false;
    }
    const double x = ev[1].get<double>(), y = ev[2].get<double>();
    // Written as a negated <= so that NaN would fail as well, and done in double before the values
    // are narrowed to float.
    if (!(std::fabs(x) <= kMaxCoordinate) || !(std::fabs(y) <= kMaxCoordinate)) {
        error = "touch position out of range";
        return false;
    }
    t.x = static_cast<float>(x);
    t.y = static_cast<float>(y);
    return true;
}

bool ReadFrame(const eng::Json& f, RecordedFrame& frame, std::string& error) {
    if (!f.is_object()) {
        error = "a frame line must be an object";
        return false;
    }
    // Set before the lookup, so an empty object {} is a valid frame: one default step and no
    // touches.
    frame.dt = kDefaultStep;
    if (const auto dt = f.find("dt"); dt != f.end()) {
        if (!dt->is_number() || !(dt->get<double>() >= 0 && dt->get<double>() <= kMaxRecordedStep)) {
            error = "\"dt\" must be a number of seconds from 0 to " +
                    std::to_string(static_cast<int>(kMaxRecordedStep));
            return false;
        }
        frame.dt = static_cast<float>(dt->get<double>());
    }
    if (const auto in = f.find("in"); in != f.end()) {
        if (!in->is_array()) {
            error = "\"in\" must be a list of touches";
            return false;
        }
        for (const eng::Json& ev : *in) {
            RecordedTouch t;
            if (!ReadTouch(ev, t, error)) return false;
            frame.in.push_back(t);
        }
    }
    return true;
}

}  // namespace

std::optional<Recording> ParseRecording(const std::string& text, std::string& error,
                                        const std::function<void(const RecordedFrame&)>& eachFrame) {
    if (text.size() > kMaxRecordingBytes) {
        error = "larger than " + std::to_string(kMaxRecordingBytes >> 20) + " MiB";
        return std::nullopt;
    }
    Recording r;
    std::size_t lineNo = 0, start = 0;
    bool headRead = false;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // The last line may lack a newline. `start` then ends up past the size, which stops the
        // loop.
        if (end == std::string::npos) end = text.size();
        std::string_view line(text.data() + start, end - start);
        start = end + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Line numbers count from 1 and include blank lines, so they match what an editor shows.
        const auto fail = [&](const std::string& what) {
            error = "line " + std::to_string(lineNo) + ": " + what;
            return std::nullopt;
        };
        // Tested after the '\r' is dropped, so an empty line with a Windows ending counts as
        // blank.
        if (line.find_first_not_of(" \t") == std::string_view::npos) {
            if (!headRead) return fail("not a recording (the first line is empty)");
            continue;
        }
        // Checked before parsing, so the JSON parser is not given an overlong line.
        if (line.size() > kMaxRecordingLine)
            return fail("longer than " + std::to_string(kMaxRecordingLine) + " bytes");
        std::string parseError;
        const std::optional<eng::Json> j = eng::ParseJson(line, &parseError);
        if (!j) return fail("not JSON: " + parseError);
        std::string what;
        if (!headRead) {
            if (!ReadHead(*j, r, what)) return fail(what);
            headRead = true;
            continue;
        }
        RecordedFrame frame;
        if (!ReadFrame(*j, frame, what)) return fail(what);
        // With a callback, r.frames stays empty and the returned Recording carries just the head.
        if (eachFrame)
            eachFrame(frame);
        else
            r.frames.push_back(std::move(frame));
    }
    // Reached without a head only for zero-length text, since the first line either gives the head
    // or fails above.
    if (!headRead) {
        error = "empty file";
        return std::nullopt;
    }
    return r;
}

}  // namespace app
