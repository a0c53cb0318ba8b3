// Screen fitting: the scale that keeps the design inside any screen, safe insets, the column, the view.
#include "screens/ScreenFit.h"

#include <algorithm>
#include <cmath>

#include "engine/Device.h"
#include "engine/Renderers.h"
#include "engine/UI.h"
#include "engine/World.h"

namespace game {

// Derives one scale from the screen's pixels and uses it for the insets and the top column, while
// the camera and background are fitted in world units. Fit runs on Awake and again from Update
// when the screen size or safe area differs from the values it stored. The camera size has to be
// set before CoverView, which sizes the background from it. A change of the camera alone only
// covers the view again.
float ScreenFit::CanvasScale(const eng::World& w) {
    const float sw = static_cast<float>(w.camera.screenWidth), sh = static_cast<float>(w.camera.screenHeight);
    // The tighter side wins: 1536 x 2048 gives min(1.422, 1.067) = 1.067. The floor keeps the
    // divisions by this scale finite when the screen has no size.
    return std::max(1e-3f, std::min(sw / kDesignWidth, sh / kDesignHeight));
}

void ScreenFit::FitCanvas(const eng::World& w, eng::Canvas& cv) {
    cv.referenceResolution = {kDesignWidth, kDesignHeight};
    cv.FitInside(static_cast<float>(w.camera.screenWidth), static_cast<float>(w.camera.screenHeight));
}

ScreenFit::Insets ScreenFit::SafeInsets(eng::World& w) {
    Insets in;
    eng::IDevice* d = w.device();
    if (!d) return in;
    const eng::Rect s = d->SafeArea();
    const float sw = static_cast<float>(w.camera.screenWidth), sh = static_cast<float>(w.camera.screenHeight);
    // An empty safe area means no insets; without this test the right and bottom edges would take
    // up the whole screen.
    if (!(s.w > 0) || !(s.h > 0)) return in;
    const float k = 1.f / CanvasScale(w);
    in.left = std::clamp(s.x, 0.f, sw) * k;
    in.top = std::clamp(s.y, 0.f, sh) * k;
    in.right = std::clamp(sw - s.x - s.w, 0.f, sw) * k;
    in.bottom = std::clamp(sh - s.y - s.h, 0.f, sh) * k;
    return in;
}

void ScreenFit::PlaceColumn(eng::World& w, eng::RectTransform& column) {
    const float k = CanvasScale(w);
    const float cw = static_cast<float>(w.camera.screenWidth) / k;
    const Insets in = SafeInsets(w);
    const float safeW = std::max(0.f, cw - in.left - in.right);
    // Half of the surplus width goes on each side. At 1536 x 2048 the canvas is 1440 units wide,
    // so without insets side is 180 and 1080 remain.
    const float side = std::max(0.f, safeW - kColumnWidth) * 0.5f;
    // A strip along the top edge: what hangs from it keeps its place inside the strip whatever the screen's
    // height, so animations that hold a position stay right after a resize.
    column.anchorMin = {0, 1};
    column.anchorMax = {1, 1};
    column.pivot = {0.5f, 1};
    // The anchors stretch across the parent, so the width is given as what to cut off, hence the
    // minus sign.
    column.sizeDelta = {-(in.left + in.right + 2 * side), kStripHeight};
    // The two sides cancel out, leaving half the difference of the insets: 60 on the left and 0 on
    // the right shift the centre by 30.
    column.SetAnchoredPosition({(in.left + side - in.right - side) * 0.5f, -in.top});
}

float ScreenFit::OrthoFor(const eng::World& w, float orthoFor916) {
    // A base of 9.6 at aspect 0.45 grows to 12, which keeps the width; at 0.75 the formula gives
    // 7.2, so 9.6 stays.
    return std::max(orthoFor916, orthoFor916 * 0.5625f / std::max(w.camera.aspect(), 1e-4f));
}

void ScreenFit::CoverView(const eng::World& w, eng::GameObject* background) {
    auto* sr = background ? background->GetComponent<eng::SpriteRenderer>() : nullptr;
    if (!sr) return;
    const float h = w.camera.orthographicSize * 2.f;
    const float wd = h * w.camera.aspect();
    // The larger ratio covers both directions, and the extra 2 percent hides the edges. A view of
    // 14.4 x 19.2 gives 1.333 * 1.02 = 1.36.
    const float k = std::max(wd / 10.8f, h / 19.2f) * 1.02f;
    sr->size = {10.8f * k, 19.2f * k};
    background->localPosition = {w.camera.position.x, w.camera.position.y, background->localPosition.z};
}

void ScreenFit::Fit() {
    eng::World& w = world();
    width_ = w.camera.screenWidth;
    height_ = w.camera.screenHeight;
    safe_ = w.device() ? w.device()->SafeArea() : eng::Rect{};
    // Every canvas, also one inside another object (the cross-promotion overlay lives under its controller).
    std::vector<eng::GameObject*> todo = w.Roots();
    while (!todo.empty()) {
        eng::GameObject* g = todo.back();
        todo.pop_back();
        if (auto* cv = g->GetComponent<eng::Canvas>()) FitCanvas(w, *cv);
        todo.insert(todo.end(), g->children().begin(), g->children().end());
    }
    if (ortho > 0) w.camera.orthographicSize = OrthoFor(w, ortho);
    for (eng::RectTransform* c : columns)
        if (c) PlaceColumn(w, *c);
    CoverView(w, background);
    cameraSize_ = w.camera.orthographicSize;
}

void ScreenFit::Update() {
    eng::World& w = world();
    const eng::Rect safe = w.device() ? w.device()->SafeArea() : eng::Rect{};
    const bool screen = w.camera.screenWidth != width_ || w.camera.screenHeight != height_ ||
                        safe.x != safe_.x || safe.y != safe_.y || safe.w != safe_.w || safe.h != safe_.h;
    if (screen) {
        Fit();
        if (onScreenChanged) onScreenChanged();
        cameraSize_ = w.camera.orthographicSize;
    } else if (w.camera.orthographicSize != cameraSize_) {
        // The game zoomed its camera: the background follows.
        CoverView(w, background);
        cameraSize_ = w.camera.orthographicSize;
    }
}

}  // namespace game
