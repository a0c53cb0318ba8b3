// The seven piece colours; the save record stores them as plain integers.
#pragma once

namespace game {

enum BlockColor { BC_0 = 0, BC_1, BC_2, BC_3, BC_4, BC_5, BC_6 };

constexpr int kBlockColorCount = 7;

/// A stored integer back to a colour; anything out of range falls back to BC_0.
inline BlockColor ToBlockColor(int v) {
    return (v >= 0 && v < kBlockColorCount) ? static_cast<BlockColor>(v) : BC_0;
}

}  // namespace game
