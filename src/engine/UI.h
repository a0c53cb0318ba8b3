// UI: canvas with a scaler, rect transforms with anchors, images, texts, buttons and a UI mesh.
#pragma once
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/DrawList.h"
#include "engine/TextFit.h"

namespace eng {

/// Root of a UI tree. Lives in world space in front of the camera (like a camera-space canvas),
/// so UI elements have world positions that effects can fly to.
class Canvas : public Component {
  public:
    Vec2 referenceResolution{1080, 1920};
    /// 0 = fit width, 1 = fit height, between = blend (logarithmic, as usual for scalers).
    float matchWidthOrHeight = 0.5f;
    int sortingOrder = 100;
    /// Canvas units per screen pixel after scaling (read-only, updated by layout).
    float scaleFactor = 1;
    Vec2 size{1080, 1920};  ///< canvas size in canvas units (read-only)

    /// The whole reference rectangle inside a screen of this size: the tighter of width and height wins.
    void FitInside(float screenWidth, float screenHeight) {
        matchWidthOrHeight =
            screenWidth / referenceResolution.x <= screenHeight / referenceResolution.y ? 0.f : 1.f;
    }
};

/// Placement of a UI element inside its parent's rectangle.
class RectTransform : public Component {
  public:
    Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};
    /// Position of the pivot relative to the anchor reference point, in canvas units.
    Vec2 anchoredPosition() const;
    void SetAnchoredPosition(Vec2 p);
    /// Size in canvas units after anchors.
    Vec2 RectSize() const;
    /// Stretch to fill the parent, with margins (left, bottom, right, top).
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

    // layout cache, maintained by the world
    Vec2 anchorRef{0, 0};
    Vec2 parentSize{0, 0};
    bool laidOut = false;
    Vec2 pendingAnchored{0, 0};
    bool hasPendingAnchored = true;
    /// The placement the last layout used: the world lays out again only when one of them changed.
    Vec2 laidAnchorMin, laidAnchorMax, laidPivot, laidSizeDelta;
    bool ChangedSinceLayout() const {
        return hasPendingAnchored || !(anchorMin == laidAnchorMin) || !(anchorMax == laidAnchorMax) ||
               !(pivot == laidPivot) || !(sizeDelta == laidSizeDelta);
    }
};

class Image : public Component {
  public:
    std::string sprite;  ///< empty = plain colour rectangle
    Color color;
    float fillAmount = 1;
    FillMethod fillMethod = FillMethod::Horizontal;
    bool raycastTarget = true;
    bool preserveAspect = false;
};

class Text : public Component {
  public:
    std::string text;
    float fontSize = 48;  ///< canvas units
    Color color;
    TextAlign alignment = TextAlign::Center;
    bool bold = true;
    /// How the string keeps inside the element's box (see TextFit).
    TextFit fit = TextFit::WrapOrShrink;
    /// The smallest size fitting may step down to, in canvas units; 0 = 60% of fontSize.
    float minFontSize = 0;
    float MinFontSize() const { return minFontSize > 0 ? std::min(minFontSize, fontSize) : fontSize * 0.6f; }

    /// The last layout in screen pixels and what it was made from (kept by the world's drawing, so
    /// fitting runs only when the string, the size or the box changes).
    TextLayout layout;
    std::string layoutKey;
};

class Button : public Component {
  public:
    std::vector<std::function<void()>> onClick;
    bool interactable = true;
    /// Name the driver and logs use for the button's action (e.g. "bPlayClick").
    std::string handlerName;
    void AddListener(std::function<void()> fn) { onClick.push_back(std::move(fn)); }
    void Click();
    bool pressed = false;  ///< finger is down on it (drawn slightly smaller)
};

/// Custom UI graphic: triangles in the element's local canvas units.
class UIMesh : public Component {
  public:
    std::string sprite;
    Color color;
    std::vector<DrawVertex> vertices;
    std::vector<int> indices;
};

}  // namespace eng
