// Strict reading and writing of moves replays: every field is checked before anything plays.
#include "app/MovesReplay.h"

#include <charconv>
#include <string_view>

namespace app {
namespace {

// Reads and writes replays as text with one JSON value per line: a head, then the timed moves,
// then an "end" line. ParseMovesReplay walks the lines once, gives the first to ReadHead and holds
// each later frame number against the one before it. The first fault ends the reading with its
// line number, and no partly filled replay is returned. WriteMovesReplay puts out the same layout.
constexpr int kMinScreenSide = 64;
constexpr int kMaxScreenSide = 8192;
constexpr std::size_t kMaxLangLength = 16;
/// Ten hours of frames.
constexpr int64_t kMaxFrame = int64_t{120} * 3600 * 10;

bool IntInRange(const eng::Json& v, int64_t lo, int64_t hi) {
    if (!v.is_number_integer()) return false;
    // An unsigned value above the int64 range would turn negative in the next step:
    // 18446744073709551615 would read as -1 and pass as a storage integer. The cast of hi needs hi
    // to be zero or more, as it is in the calls here.
    if (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(hi)) return false;
    const int64_t n = v.get<int64_t>();
    return n >= lo && n <= hi;
}

// The whole string must be one unsigned decimal number that fits 64 bits. "12a" stops at the "a"
// and fails, as do a sign, a space or an overflow. out may already be changed when this returns
// false.
bool ReadWord(const eng::Json& v, uint64_t& out) {
    if (!v.is_string()) return false;
    const std::string& t = v.get_ref<const std::string&>();
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
    return !t.empty() && ec == std::errc{} && end == t.data() + t.size();
}

// "random" and "start" are required; "screen", "lang" and "storage" may be absent and then keep
// the replay's defaults. r is filled along the way, so after a false return it holds only part of
// a head and must be dropped.
bool ReadHead(const eng::Json& head, MovesReplay& r, std::string& error) {
    if (!head.is_object() || !head.contains("blockwise_moves")) {
        error = "not a moves replay (the first line has no \"blockwise_moves\")";
        return false;
    }
    if (head["blockwise_moves"] != 1) {
        error = "\"blockwise_moves\" is a version this game does not read (it reads 1)";
        return false;
    }
    if (const auto screen = head.find("screen"); screen != head.end()) {
        if (!screen->is_array() || screen->size() != 2 ||
            !IntInRange((*screen)[0], kMinScreenSide, kMaxScreenSide) ||
            !IntInRange((*screen)[1], kMinScreenSide, kMaxScreenSide)) {
            error = "\"screen\" must be [width, height] in pixels, 64 to 8192 each";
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
    const auto random = head.find("random");
    // The size is tested before the elements are read, because indexing a const JSON array past
    // its end is undefined.
    if (random == head.end() || !random->is_array() || random->size() != 4 ||
        !ReadWord((*random)[0], r.random[0]) || !ReadWord((*random)[1], r.random[1]) ||
        !ReadWord((*random)[2], r.random[2]) || !ReadWord((*random)[3], r.random[3])) {
        error = "\"random\" must be the generator's four words as decimal strings";
        return false;
    }
    const auto start = head.find("start");
    const char* const kinds[] = {"level", "classic", "daily"};
    bool known = false;
    if (start != head.end() && start->is_object() && start->contains("cmd") && (*start)["cmd"].is_string())
        for (const char* k : kinds) known = known || (*start)["cmd"] == k;
    if (!known) {
        error = "\"start\" must be the command that began the game: level, classic or daily";
        return false;
    }
    // The whole command is kept, but only its "cmd" name has been checked here; its other fields
    // pass through unread.
    r.start = *start;
    if (const auto storage = head.find("storage"); storage != head.end()) {
        if (!storage->is_object()) {
            error = "\"storage\" must be an object of strings and integers";
            return false;
        }
        for (const auto& [key, value] : storage->items())
            if (!value.is_string() && !IntInRange(value, INT32_MIN, INT32_MAX)) {
                error = "\"storage\" entry \"" + key.substr(0, 40) + "\" is neither a string nor an integer";
                return false;
            }
        r.storage = *storage;
    }
    return true;
}

}  // namespace

// Looks at the first line only, or at the whole text when it has no newline. A match says nothing
// about whether the replay will parse.
bool LooksLikeMovesReplay(const std::string& text) {
    const std::string_view head(text.data(), std::min(text.size(), text.find('\n')));
    return head.find("\"blockwise_moves\"") != std::string_view::npos;
}

std::optional<MovesReplay> ParseMovesReplay(const std::string& text, std::string& error) {
    if (text.size() > kMaxMovesReplayBytes) {
        error = "larger than " + std::to_string(kMaxMovesReplayBytes >> 20) + " MiB";
        return std::nullopt;
    }
    MovesReplay r;
    std::size_t lineNo = 0, from = 0;
    bool headRead = false, endRead = false;
    // Frame of the last accepted move. Starting at 0 makes 1 the earliest frame a move can have,
    // which agrees with CurrentMovesReplay keeping only moves after the start frame.
    int64_t last = 0;
    while (from < text.size()) {
        std::size_t to = text.find('\n', from);
        if (to == std::string::npos) to = text.size();
        std::string_view line(text.data() + from, to - from);
        // After a last line without a newline this lands one past the text's size, which ends the
        // loop.
        from = to + 1;
        ++lineNo;
        // Takes files with Windows line ends, whose carriage return is still on the line after
        // splitting at the newline.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const auto fail = [&](const std::string& what) {
            error = "line " + std::to_string(lineNo) + ": " + what;
            return std::nullopt;
        };
        // Blank lines after the head are skipped but still counted, so error messages keep the
        // file's own line numbers. This comes before the "end" check, so blank lines may follow
        // the end.
        if (line.find_first_not_of(" \t") == std::string_view::npos) {
            if (!headRead) return fail("not a moves replay (the first line is empty)");
            continue;
        }
        if (line.size() > kMaxMovesReplayLine)
            return fail("longer than " + std::to_string(kMaxMovesReplayLine >> 20) + " MiB");
        std::string parseError;
        const std::optional<eng::Json> j = eng::ParseJson(line, &parseError);
        if (!j) return fail("not JSON: " + parseError);
        std::string what;
        if (!headRead) {
            if (!ReadHead(*j, r, what)) return fail(what);
            headRead = true;
            continue;
        }
        if (endRead) return fail("nothing may follow the \"end\" line");
        if (!j->is_object()) return fail("a line must be {\"frame\":F,\"move\":[...]} or {\"end\":F}");
        if (const auto end = j->find("end"); end != j->end()) {
            // The end may share the last move's frame: after a move at 5, an end of 5 is accepted
            // and 4 is refused.
            if (!IntInRange(*end, last, kMaxFrame))
                return fail("\"end\" must be a frame number no earlier than the last move's");
            r.end = end->get<int64_t>();
            endRead = true;
            continue;
        }
        const auto frame = j->find("frame");
        const auto move = j->find("move");
        if (frame == j->end() || move == j->end()) return fail("a move line needs \"frame\" and \"move\"");
        // Frames must strictly rise, so a frame holds one move at most: after 10, 11 is accepted
        // and a second 10 is refused.
        if (!IntInRange(*frame, last + 1, kMaxFrame))
            return fail("\"frame\" must be a whole number after the previous move's frame (" +
                        std::to_string(last) + ")");
        const std::optional<game::rules::Move> m = game::rules::MoveFromJson(*move, what);
        if (!m) return fail(what);
        last = frame->get<int64_t>();
        r.moves.push_back({last, *m});
    }
    if (!headRead) {
        error = "empty file";
        return std::nullopt;
    }
    // Without an "end" line the replay ends at its last move, or at 0 when it has none.
    if (!endRead) r.end = last;
    return r;
}

std::string WriteMovesReplay(const MovesReplay& r) {
    eng::Json head{{"blockwise_moves", 1},
                   {"random", eng::Json::array({std::to_string(r.random[0]), std::to_string(r.random[1]),
                                                std::to_string(r.random[2]), std::to_string(r.random[3])})},
                   {"start", r.start},
                   {"storage", r.storage}};
    // An unset screen or language is left out rather than written as a zero or an empty string;
    // ReadHead would refuse a width of 0.
    if (r.screenW > 0) head["screen"] = eng::Json::array({r.screenW, r.screenH});
    if (!r.lang.empty()) head["lang"] = r.lang;
    // By default dump throws on a string that is not valid UTF-8, which a stored value may be.
    // Here the bad bytes are replaced, so such a value does not come back unchanged. The compact
    // form also keeps the head on one line, as the reader needs.
    std::string out = head.dump(-1, ' ', false, eng::Json::error_handler_t::replace) + "\n";
    for (const MovesReplay::TimedMove& m : r.moves)
        out += eng::Json{{"frame", m.frame}, {"move", game::rules::MoveToJson(m.move)}}.dump() + "\n";
    out += eng::Json{{"end", r.end}}.dump() + "\n";
    return out;
}

}  // namespace app
