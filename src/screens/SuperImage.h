// A full-screen dimming picture with a rectangular window that follows another interface rectangle.
#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"

namespace eng {
class RectTransform;
class UIMesh;
}  // namespace eng

namespace game {

/// Four insets of a window: x left, y top, z right, w bottom.
struct SuperImageMargin {
    float x = 0, y = 0, z = 0, w = 0;
};

/// Covers its own rectangle with `texture` tinted by `color`, leaving open the rectangle of `hole`
/// shrunk by `margin`. The shape is rebuilt every frame, so the window follows `hole` while it moves
/// or changes size. Disabling the component removes the picture.
class SuperImage : public eng::Component {
  public:
    /// Sprite key of the picture; empty draws a plain colour.
    std::string texture;
    eng::Color color{0, 0, 0, 0.72f};
    /// The rectangle to leave open; null (or of zero size) covers everything.
    eng::RectTransform* hole = nullptr;
    /// Insets of the window in canvas units: x left, y top, z right, w bottom (positive shrinks it).
    SuperImageMargin margin;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    /// Rebuilds the triangles now (the frame does it by itself).
    void Rebuild();

    /// The window in this object's local canvas units (min x, min y, max x, max y); false when the
    /// whole rectangle is covered.
    bool Window(eng::Vec2& lo, eng::Vec2& hi) const;

  private:
    eng::UIMesh* Mesh();
    eng::UIMesh* mesh_ = nullptr;
};

}  // namespace game
