// Frame clock: scaled and unscaled frame time, time scale, frame count, requested frame rate.
#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

namespace eng {

struct Time {
    /// Seconds of game time since the world started (scaled).
    double time = 0;
    /// Seconds of real time since the world started.
    double realtimeSinceStartup = 0;
    float deltaTime = 0;          ///< scaled frame time
    float unscaledDeltaTime = 0;  ///< real frame time
    float timeScale = 1;          ///< 0 freezes game time; real-time waits go on
    int64_t frameCount = 0;
    /// Frame rate the game asks for; the windowed loop caps at this (-1 = platform default).
    int targetFrameRate = -1;
    /// Longest step a single frame may take, so a stall does not fast-forward the game.
    float maximumDeltaTime = 1.f / 3.f;

    /// Freezes game time while `holder` holds it (the pause menu, a full-screen ad, an offer over a
    /// level); several holders may hold at once and time runs again when the last lets go. Holding
    /// twice or letting go of what was not held changes nothing.
    void Hold(const void* holder, bool hold) {
        const auto at = std::find(holders_.begin(), holders_.end(), holder);
        if (hold && at == holders_.end()) holders_.push_back(holder);
        if (!hold && at != holders_.end()) holders_.erase(at);
        timeScale = holders_.empty() ? 1.f : 0.f;
    }
    bool Held() const { return !holders_.empty(); }

  private:
    std::vector<const void*> holders_;
};

}  // namespace eng
