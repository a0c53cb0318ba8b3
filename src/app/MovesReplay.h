// A game as the moves that were played in it: where it began (the world's generator, the save, the
// driver command that started it) and each move with the frame it was played in. Read strictly, as the
// frame recordings are (Recording.h); the format is in docs/replays.md.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Json.h"
#include "rules/Move.h"

namespace app {

struct MovesReplay {
    /// 0 when the replay does not say.
    int screenW = 0, screenH = 0;
    std::string lang;
    /// The world's random generator as the game began.
    std::array<uint64_t, 4> random{};
    /// The key-value storage as the game began: an object of strings and integers.
    eng::Json storage = eng::Json::object();
    /// The driver command that began the game: "level", "classic" or "daily" with its fields.
    eng::Json start;
    struct TimedMove {
        /// Frames after the start command was handed in; the move is played in this frame.
        int64_t frame = 0;
        game::rules::Move move;
    };
    std::vector<TimedMove> moves;
    /// Frames from the start to the end of the recording (the last move's frame when it does not say).
    int64_t end = 0;
};

/// Largest replay read and longest line (the head carries the save).
inline constexpr std::size_t kMaxMovesReplayBytes = 16u << 20;
inline constexpr std::size_t kMaxMovesReplayLine = 4u << 20;

/// True when the text's first line is a moves replay's head (rather than a frame recording's).
bool LooksLikeMovesReplay(const std::string& text);

/// nullopt, with "line N: what is wrong" in `error`, for anything but a whole, well-formed replay.
std::optional<MovesReplay> ParseMovesReplay(const std::string& text, std::string& error);
/// The replay as text, one JSON object a line, the head first.
std::string WriteMovesReplay(const MovesReplay& r);

}  // namespace app
