// Fitting a scene to the screen it is shown on: canvas scale, safe-area insets, the phone-wide game
// column, the camera's view and the background, followed again whenever the screen changes shape.
#pragma once
#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace eng {
class World;
class Canvas;
class RectTransform;
}  // namespace eng

namespace game {

class ScreenFit : public eng::Component {
  public:
    /// The design screen: every screen shows at least this many canvas units both ways.
    static constexpr float kDesignWidth = 1080.f, kDesignHeight = 1920.f;
    /// The game column never gets wider than a phone's, so tablets keep the phone's proportions.
    static constexpr float kColumnWidth = 1080.f;

    /// Screen pixels per canvas unit: the design screen scaled to fit inside the screen, so a longer
    /// phone gains height and a tablet gains width, and nothing shrinks below the design.
    static float CanvasScale(const eng::World& w);
    /// Sets a canvas's scaler to fit the design inside this screen (its blend picks the tighter side).
    static void FitCanvas(const eng::World& w, eng::Canvas& cv);
    /// Edges of the screen the platform keeps for itself (notch, rounded corners, home bar), in canvas
    /// units: left, bottom, right, top.
    struct Insets {
        float left = 0, bottom = 0, right = 0, top = 0;
    };
    static Insets SafeInsets(eng::World& w);
    /// Places a rectangle of the canvas as the top of the safe area: kStripHeight tall, at most
    /// kColumnWidth wide and centred. The bars hang from its top edge.
    static void PlaceColumn(eng::World& w, eng::RectTransform& column);
    static constexpr float kStripHeight = 400.f;

    /// Half the view height that keeps a 9:16 view of `orthoFor916` (the camera's orthographic size)
    /// on any screen: longer screens see more height, wider ones more width.
    static float OrthoFor(const eng::World& w, float orthoFor916);

    /// Camera half-height of this scene on a 9:16 screen (0 = the camera is left alone).
    float ortho = 0;
    /// Sprite that covers the whole view; resized to cover when the view changes.
    eng::GameObject* background = nullptr;
    /// Safe top strips of the scene's canvas (several, where draw order splits what hangs from them).
    std::vector<eng::RectTransform*> columns;
    /// Called after every re-fit caused by a change of the screen (not on the first fit).
    std::function<void()> onScreenChanged;

    void Awake() override { Fit(); }
    /// Screen size, safe area or camera changed since the last fit: fits again (a resized window).
    void Update() override;
    void LateUpdate() override { Update(); }

    /// Covers the view with the background sprite (its art is 9:16).
    static void CoverView(const eng::World& w, eng::GameObject* background);

  private:
    void Fit();
    int width_ = 0, height_ = 0;
    eng::Rect safe_{};
    float cameraSize_ = 0;
};

}  // namespace game
