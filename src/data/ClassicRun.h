// The recording of one Classic game: its deal seed and every accepted drop in order, so a server can play
// the same game again and check its score.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Json.h"
#include "engine/Random.h"

namespace game {

/// One accepted drop: the tray slot the piece came from and the board cell its anchor landed on.
struct RunDrop {
    int slot = 0;
    int x = 0;
    int y = 0;
    bool operator==(const RunDrop&) const = default;
};

/// A Classic game as seed + drops. The tray's shapes come from `deal` alone (seeded with `seed` when the
/// game begins), so the same drops on the same seed deal the same pieces and reach the same score,
/// whatever else the game drew meanwhile (effects, colours) and however long the player paused.
struct ClassicRun {
    /// The server's name for the run; empty when the game was played without one (not rankable).
    std::string runId;
    /// The board the run counts for: "classic" or "daily".
    std::string board = "classic";
    /// The day of a daily game ("YYYY-MM-DD"; its seed is that day's); empty for a Classic game.
    std::string date;
    uint64_t seed = 0;
    std::vector<RunDrop> drops;
    /// The deal generator as it stands now.
    eng::Random deal;

    /// Storage key of the run in play, written beside the Classic game in the save.
    static constexpr const char* kStorageKey = "classicRun";

    /// A run beginning now on `seed`.
    static ClassicRun Begin(uint64_t seed, std::string runId, std::string board = "classic");
    /// {"runId","board","seed","drops":[[slot,x,y],...]} (and "date" for a daily game) plus the generator
    /// state (as decimal strings, so the 64-bit words survive any JSON reader).
    eng::Json ToJson(bool withDeal = true) const;
    /// Null for anything malformed (a run that cannot be trusted is dropped, never half-read).
    static std::optional<ClassicRun> FromJson(const eng::Json& j);
};

}  // namespace game
