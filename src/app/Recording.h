// A recording of a windowed run (seed, screen, language, starting save, every frame's time step and
// touches), read strictly so that --replay either plays exactly what was recorded or says what is wrong.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Input.h"

namespace app {

/// One touch of a recorded frame, in screen pixels.
struct RecordedTouch {
    eng::FingerPhase phase = eng::FingerPhase::Down;
    float x = 0, y = 0;
};

/// One recorded frame: its time step and the touches handled at its start.
struct RecordedFrame {
    float dt = 0;
    std::vector<RecordedTouch> in;
};

struct Recording {
    uint64_t seed = 1;
    /// 0 when the recording does not say.
    int screenW = 0, screenH = 0;
    std::string lang;
    /// The prefs.json the run started from; empty when it started without a save.
    std::string prefs;
    std::vector<RecordedFrame> frames;
};

/// Largest recording read (hours of frames) and longest line in it.
inline constexpr std::size_t kMaxRecordingBytes = 64u << 20;
inline constexpr std::size_t kMaxRecordingLine = 64u << 10;
/// Longest time step a frame may have; a window held still by the system can stall for seconds.
inline constexpr float kMaxRecordedStep = 60.f;

/// Reads a whole recording: a head line {"blockwise_recording":1, "seed":N, "screen":[W,H], "lang":"..",
/// "prefs":".."} and one line per frame {"dt":s, "in":[["down"|"move"|"up", x, y], ...]}; blank lines are
/// skipped and a frame without "dt" takes one 1/120 s step. nullopt, with "line N: what is wrong" in
/// `error`, on anything else: not JSON, a field of the wrong type or out of range, a short touch.
/// With `eachFrame`, every frame is handed to it in order instead of being kept in `frames` (a long
/// recording then costs no more memory than its text).
std::optional<Recording> ParseRecording(const std::string& text, std::string& error,
                                        const std::function<void(const RecordedFrame&)>& eachFrame = {});

}  // namespace app
