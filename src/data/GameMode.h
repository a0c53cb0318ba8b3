// The two games, as the save record's `ModeGame` stores them.
#pragma once

namespace game {

inline constexpr int kModeClassic = 1;
inline constexpr int kModeChallenge = 2;

}  // namespace game
