/*
 * Converts moves to compact JSON arrays and back, the first element being a word that decides
 * which fields follow. Reading checks the leading word, then the field count, then each number,
 * and stops at the first failure with a reason in `error`. Writing checks nothing, so a move with
 * slot 5 is written but refused when read back. On success `error` keeps its old content, so
 * callers must test the returned optional.
 */
#include "rules/Move.h"

#include <array>

namespace game::rules {
namespace {

// Indexed by BoosterKind's numeric value in both directions, so the order here must match the
// enum.
constexpr std::array<const char*, 3> kBoosterNames{"bomb", "hammer", "tnt"};

// The range test runs on the 64-bit value before narrowing: 4294967297 is refused rather than
// wrapping to 1. A float such as 2.0 is refused too, and `out` is written only on success.
bool ReadInt(const eng::Json& v, int lo, int hi, int& out) {
    if (!v.is_number_integer()) return false;
    const long long n = v.get<long long>();
    if (n < lo || n > hi) return false;
    out = static_cast<int>(n);
    return true;
}

}  // namespace

const char* BoosterName(BoosterKind k) {
    const auto i = static_cast<size_t>(k);
    return i < kBoosterNames.size() ? kBoosterNames[i] : "unknown";
}

std::optional<BoosterKind> BoosterFromName(const std::string& name) {
    for (size_t i = 0; i < kBoosterNames.size(); ++i)
        if (name == kBoosterNames[i]) return static_cast<BoosterKind>(i);
    return std::nullopt;
}

eng::Json MoveToJson(const Move& m) {
    if (m.kind == Move::Kind::Drop) return eng::Json::array({"drop", m.slot, m.x, m.y});
    if (m.booster == BoosterKind::Hammer) return eng::Json::array({"hammer", m.slot});
    return eng::Json::array({BoosterName(m.booster), m.x, m.y});
}

std::optional<Move> MoveFromJson(const eng::Json& j, std::string& error) {
    if (!j.is_array() || j.empty() || !j[0].is_string()) {
        error = "a move is [\"drop\", slot, x, y], [\"bomb\"|\"tnt\", x, y] or [\"hammer\", slot]";
        return std::nullopt;
    }
    const std::string kind = j[0].get<std::string>();
    auto slotOk = [&](const eng::Json& v, int& out) {
        if (ReadInt(v, 0, kTraySlots - 1, out)) return true;
        error = kind + ": the slot must be 0, 1 or 2";
        return false;
    };
    auto cellOk = [&](const eng::Json& vx, const eng::Json& vy, int& x, int& y) {
        if (ReadInt(vx, -kMoveCellReach, kMoveCellReach, x) &&
            ReadInt(vy, -kMoveCellReach, kMoveCellReach, y))
            return true;
        error = kind + ": the cell must be two integers between -1000 and 1000";
        return false;
    };
    Move m;
    if (kind == "drop") {
        // The count includes the word itself, and must be checked before j[1] to j[3] are read.
        if (j.size() != 4) {
            error = "drop takes a slot and a cell: [\"drop\", slot, x, y]";
            return std::nullopt;
        }
        m.kind = Move::Kind::Drop;
        if (!slotOk(j[1], m.slot) || !cellOk(j[2], j[3], m.x, m.y)) return std::nullopt;
        return m;
    }
    const std::optional<BoosterKind> booster = BoosterFromName(kind);
    if (!booster) {
        error = "unknown move \"" + kind + "\" (drop, bomb, tnt or hammer)";
        return std::nullopt;
    }
    m.kind = Move::Kind::Booster;
    m.booster = *booster;
    if (*booster == BoosterKind::Hammer) {
        if (j.size() != 2) {
            error = "hammer takes a tray slot: [\"hammer\", slot]";
            return std::nullopt;
        }
        if (!slotOk(j[1], m.slot)) return std::nullopt;
        return m;
    }
    // Only bomb and tnt get this far; their slot stays 0.
    if (j.size() != 3) {
        error = kind + " takes a cell: [\"" + kind + "\", x, y]";
        return std::nullopt;
    }
    if (!cellOk(j[1], j[2], m.x, m.y)) return std::nullopt;
    return m;
}

}  // namespace game::rules
