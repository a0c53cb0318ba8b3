// Reading and writing the Classic run recording.
#include "data/ClassicRun.h"

#include <charconv>

#include "data/Daily.h"

namespace game {
namespace {

// Turns a Classic run into JSON and back, and begins new runs. Begin seeds the deal generator from
// the run's own seed, ToJson writes seed, drops and, on request, the generator's state, and
// FromJson rebuilds the run through the two readers here. They check type and range, and one
// failed check makes FromJson return nullopt for the whole run.
bool ReadU64(const eng::Json& j, uint64_t& out) {
    if (!j.is_string()) return false;
    const std::string& s = j.get_ref<const std::string&>();
    if (s.empty()) return false;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // Both tests are needed: from_chars stops quietly at the first non-digit, so "12x" parses as
    // 12 with end short of the text, while a number beyond 64 bits sets ec.
    return ec == std::errc{} && end == s.data() + s.size();
}

// Accepts JSON integers only, so 3.0 is refused. The range is tested on 64 bits before the cast,
// otherwise a huge number could be narrowed into lo..hi.
bool ReadInt(const eng::Json& j, int lo, int hi, int& out) {
    if (!j.is_number_integer()) return false;
    const auto v = j.get<int64_t>();
    if (v < lo || v > hi) return false;
    out = static_cast<int>(v);
    return true;
}

}  // namespace

ClassicRun ClassicRun::Begin(uint64_t seed, std::string runId, std::string board) {
    ClassicRun run;
    run.seed = seed;
    run.runId = std::move(runId);
    run.board = std::move(board);
    run.deal.Seed(seed);
    return run;
}

eng::Json ClassicRun::ToJson(bool withDeal) const {
    eng::Json list = eng::Json::array();
    for (const RunDrop& d : drops) list.push_back(eng::Json::array({d.slot, d.x, d.y}));
    eng::Json j{
        {"runId", runId}, {"board", board}, {"seed", std::to_string(seed)}, {"drops", std::move(list)}};
    if (!date.empty()) j["date"] = date;
    if (withDeal) {
        eng::Json state = eng::Json::array();
        for (uint64_t w : deal.State()) state.push_back(std::to_string(w));
        j["deal"] = std::move(state);
    }
    return j;
}

std::optional<ClassicRun> ClassicRun::FromJson(const eng::Json& j) {
    if (!j.is_object()) return std::nullopt;
    ClassicRun run;
    if (!j.contains("seed") || !ReadU64(j["seed"], run.seed)) return std::nullopt;
    if (j.contains("runId")) {
        if (!j["runId"].is_string()) return std::nullopt;
        run.runId = j["runId"].get<std::string>();
    }
    if (j.contains("board")) {
        if (!j["board"].is_string()) return std::nullopt;
        run.board = j["board"].get<std::string>();
    }
    if (j.contains("date")) {
        if (!j["date"].is_string() || !ParseIsoDate(j["date"].get<std::string>())) return std::nullopt;
        run.date = j["date"].get<std::string>();
    }
    // Drops must be present, though the list may be empty; a missing runId or board just keeps its
    // default.
    if (!j.contains("drops") || !j["drops"].is_array()) return std::nullopt;
    for (const eng::Json& d : j["drops"]) {
        RunDrop drop;
        if (!d.is_array() || d.size() != 3 || !ReadInt(d[0], 0, 2, drop.slot) ||
            !ReadInt(d[1], 0, 9, drop.x) || !ReadInt(d[2], 0, 9, drop.y))
            return std::nullopt;
        run.drops.push_back(drop);
    }
    // Seeding comes first so that a text without "deal" still gets a generator, standing at the
    // start of the game; a stored state then replaces it.
    run.deal.Seed(run.seed);
    if (j.contains("deal")) {
        const eng::Json& s = j["deal"];
        if (!s.is_array() || s.size() != 4) return std::nullopt;
        std::array<uint64_t, 4> state{};
        for (size_t i = 0; i < 4; ++i)
            if (!ReadU64(s[i], state[i])) return std::nullopt;
        run.deal.SetState(state);
    }
    return run;
}

}  // namespace game
