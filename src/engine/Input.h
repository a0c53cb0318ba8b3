// Finger input: events queued by the platform, polled state for the frame, and the finger's captured target.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/Math.h"

namespace eng {

class GameObject;

enum class FingerPhase : uint8_t { Down, Move, Up };

struct FingerEvent {
    FingerPhase phase;
    Vec2 screen;  ///< pixels, origin top-left
};

class Input {
  public:
    /// Platform side: queue a finger event; it is handled at the start of the next frame.
    void Push(FingerPhase phase, Vec2 screenPx) { queue_.push_back({phase, screenPx}); }

    // --- game side, valid during a frame
    bool GetMouseButton() const { return held_; }
    bool GetMouseButtonUp() const { return upThisFrame_; }
    Vec2 mousePosition() const { return position_; }  ///< screen pixels, origin top-left

  private:
    friend class World;
    std::vector<FingerEvent> queue_;
    bool upThisFrame_ = false, held_ = false;
    Vec2 position_;
    uint64_t capturedWorld_ = 0;  ///< id of the object whose collider took the press
    uint64_t capturedUi_ = 0;     ///< id of the UI element that took the press
};

}  // namespace eng
