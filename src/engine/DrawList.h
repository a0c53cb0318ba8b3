// Plain description of one rendered frame, handed from the engine to a render backend.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace eng {

/// One textured vertex in screen pixels (origin top-left, y down); uv in 0..1 of the sprite.
struct DrawVertex {
    float x = 0, y = 0;
    float u = 0, v = 0;
    Color color;
};

enum class TextAlign : uint8_t { Left, Center, Right };

/// Which way an image is cut by its fill amount (1 = whole image shown).
enum class FillMethod : uint8_t { Horizontal, Vertical, Radial360 };

struct DrawCmd {
    enum class Kind : uint8_t { Sprite, Text, Mesh, FillRect };
    Kind kind = Kind::Sprite;
    /// Sprite key as registered in the sprite catalogue (for Sprite and Mesh; empty Mesh = untextured).
    std::string sprite;
    /// Centre of the quad in screen pixels, its size in pixels, rotation in degrees clockwise on screen.
    float cx = 0, cy = 0, w = 0, h = 0, rotation = 0;
    Color color;
    bool flipX = false, flipY = false;
    float fill = 1.f;
    FillMethod fillMethod = FillMethod::Horizontal;
    // Text: UTF-8 string, font size in pixels, alignment within the box (cx, cy, w, h).
    std::string text;
    float fontPx = 0;
    TextAlign align = TextAlign::Center;
    bool bold = true;
    // Mesh: triangles, three indices each.
    std::vector<DrawVertex> vertices;
    std::vector<int> indices;
};

struct DrawList {
    int width = 0, height = 0;  ///< target size in pixels
    Color clear{0, 0, 0, 1};
    std::vector<DrawCmd> cmds;  ///< in painting order: first is at the back
};

/// What a platform gives the engine for pictures.
class IRenderBackend {
  public:
    virtual ~IRenderBackend() = default;
    /// Draws a whole frame and presents it.
    virtual void Render(const DrawList& list) = 0;
    /// Writes the last rendered frame as a PNG; false (and a log line) on failure.
    virtual bool SavePng(const std::string& path) = 0;
};

}  // namespace eng
