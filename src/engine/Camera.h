// Orthographic camera: maps world units to screen pixels (screen origin top-left, y down; world y up).
#pragma once
#include "engine/Math.h"

namespace eng {

struct Camera {
    Vec2 position{0, 0};
    float orthographicSize = 5;  ///< half the visible height in world units
    int screenWidth = 1080, screenHeight = 1920;
    Color background = Color::Hex(0x1b1240);

    float PixelsPerUnit() const { return screenHeight / (2.f * orthographicSize); }
    float aspect() const { return screenHeight > 0 ? static_cast<float>(screenWidth) / screenHeight : 1.f; }
    Vec2 WorldToScreenPoint(Vec2 w) const {
        const float ppu = PixelsPerUnit();
        return {(w.x - position.x) * ppu + screenWidth * 0.5f,
                screenHeight * 0.5f - (w.y - position.y) * ppu};
    }
    Vec2 ScreenToWorldPoint(Vec2 s) const {
        const float ppu = PixelsPerUnit();
        return {(s.x - screenWidth * 0.5f) / ppu + position.x,
                (screenHeight * 0.5f - s.y) / ppu + position.y};
    }
};

}  // namespace eng
