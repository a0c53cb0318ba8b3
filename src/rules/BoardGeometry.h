// Where a board's cells stand, how far the dragged piece floats above the finger, and the levels that
// carry boosters: the numbers the board, the driver, the browser's page and the screens share.
#pragma once

namespace game::rules {

/// One world unit per cell; the board is centred on its object. These give cell (x, y)'s centre on a
/// w x h board whose object stands at (boardX, boardY); cells off the board follow the same grid.
inline float CellCentreX(float boardX, int w, int x) {
    return boardX - (w - 1) * 0.5f + static_cast<float>(x);
}
inline float CellCentreY(float boardY, int h, int y) {
    return boardY + (h - 1) * 0.5f - static_cast<float>(y);
}

/// The dragged piece is drawn this many units above the finger, so the finger never hides the shape.
inline constexpr float kDragLift = 3.f;

/// Boosters belong to the levels from this one on: the bar drains with the score, a level starts with
/// its first booster on hand and the tips say "from level 10" below it.
inline constexpr int kBoosterFirstLevel = 10;
/// Level 16, the first board whose contents shift down after a clear, opens without a booster on hand.
inline constexpr int kLevelWithoutStartBooster = 16;

inline bool LevelHasBoosters(int level) {
    return level >= kBoosterFirstLevel;
}
inline bool LevelStartsWithBooster(int level) {
    return LevelHasBoosters(level) && level != kLevelWithoutStartBooster;
}

}  // namespace game::rules
