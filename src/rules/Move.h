// What a player does to the board, as plain values: a drop of a tray piece on an anchor cell, or a booster
// used on its target. The touch code, the driver, the bots, the browser's page and replays all hand these
// to the one entry that plays them (GameplayControl::Apply). A lesson step is one of these too: a lesson
// only narrows which target it takes.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/Json.h"

namespace game::rules {

/// The boosters a Challenge level offers, in the booster bar's own numbering.
enum class BoosterKind : uint8_t { Bomb = 0, Hammer = 1, Tnt = 2 };

/// "bomb", "hammer", "tnt".
const char* BoosterName(BoosterKind k);
std::optional<BoosterKind> BoosterFromName(const std::string& name);

struct Move {
    enum class Kind : uint8_t { Drop, Booster };
    Kind kind = Kind::Drop;
    /// Booster moves only.
    BoosterKind booster = BoosterKind::Bomb;
    /// A drop's tray slot (0 to 2); the hammer's target, the tray piece it strikes.
    int slot = 0;
    /// A drop's anchor cell; the bomb's and the TNT's target cell.
    int x = 0, y = 0;

    static Move Drop(int slot, int x, int y) { return {Kind::Drop, BoosterKind::Bomb, slot, x, y}; }
    /// The bomb or the TNT on cell (x, y).
    static Move BoosterOnCell(BoosterKind k, int x, int y) { return {Kind::Booster, k, 0, x, y}; }
    /// The hammer on the tray piece in `slot`.
    static Move HammerOnPiece(int slot) { return {Kind::Booster, BoosterKind::Hammer, slot, 0, 0}; }

    bool operator==(const Move&) const = default;
};

/// A move the game took and the frame it took it on.
struct PlayedMove {
    int64_t frame = 0;
    Move move;
};

/// Slots a tray has; cells a move may name lie within +-kMoveCellReach (off the board is refused when
/// the move is played, not when it is read).
inline constexpr int kTraySlots = 3;
inline constexpr int kMoveCellReach = 1000;

/// ["drop", slot, x, y], ["bomb", x, y], ["tnt", x, y] or ["hammer", slot].
eng::Json MoveToJson(const Move& m);
/// The same forms back; nullopt with the reason in `error` for anything else (an unknown kind, a count of
/// fields that does not match it, a number that is not an integer or out of range).
std::optional<Move> MoveFromJson(const eng::Json& j, std::string& error);

}  // namespace game::rules
