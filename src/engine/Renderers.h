// World-space drawables: sprite renderer, world text, and a textured triangle mesh.
#pragma once
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/DrawList.h"

namespace eng {
/// Ever-growing creation counter shared by all drawables (ties of sorting order go by it).
uint64_t NextCreationIndex();
/// Starts the counter again, so that a world built after another draws its ties in the same order.
void ResetCreationIndex();
}  // namespace eng

namespace eng {

/// Draws a sprite centred on its object at the sprite's native size (100 px per unit) times the world scale.
class SpriteRenderer : public Component {
  public:
    std::string sprite;
    Color color;
    int sortingOrder = 0;
    bool flipX = false, flipY = false;
    /// Overrides the native size in world units when both are > 0.
    Vec2 size{0, 0};
    /// Draw order of the sprite's creation; ties of sortingOrder are broken by it.
    uint64_t creationIndex = NextCreationIndex();
};

/// Text drawn in the world (score pop-ups, countdown numbers on cells).
class TextMesh : public Component {
  public:
    std::string text;
    float characterSize = 0.5f;  ///< font height in world units
    Color color;
    TextAlign alignment = TextAlign::Center;
    int sortingOrder = 10;
    Vec2 box{4, 1};  ///< layout box in world units
    uint64_t creationIndex = NextCreationIndex();
};

/// Triangles in the object's local space (world units), optionally textured.
class MeshRenderer : public Component {
  public:
    std::string sprite;
    std::vector<DrawVertex> vertices;  ///< x, y in local units; u, v in 0..1
    std::vector<int> indices;
    int sortingOrder = 0;
    Color color;
    uint64_t creationIndex = NextCreationIndex();
};

}  // namespace eng
