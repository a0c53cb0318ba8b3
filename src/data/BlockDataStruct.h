// One shape's weight and its integer band in the active piece weights.
#pragma once
#include <array>

namespace game {

/// A shape's squares in its 5x5 frame, indexed [column][row]; 1 marks a square of the piece.
/// [c][r] lies c - 2 columns right of and r - 2 rows below the centre square [2][2].
using BlockGrid = std::array<std::array<int, 5>, 5>;

struct BlockDataStruct {
    /// The shape's weight in per cent.
    float percent = 0.0f;
    /// The shape id (its index in the catalogue).
    int pos = 0;
    /// Last integer of the shape's band (inclusive); below percentNumMin when the band is empty.
    int percentNumMax = 0;
    /// First integer of the shape's band (inclusive).
    int percentNumMin = 0;
    BlockGrid grid{};
};

}  // namespace game
