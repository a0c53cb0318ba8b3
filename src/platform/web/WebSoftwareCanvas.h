// The browser page's canvas drawn by SDL's software renderer and shown through a 2D canvas context, for
// machines whose WebGL is emulated on the processor.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/sdl/SdlPtr.h"

namespace plat {

/// SDL's own software path in the browser draws at the canvas's CSS size, not its device pixels, so the
/// game draws into a screen-sized target texture of a software renderer instead and `Present` copies it
/// into the canvas (putImageData). The rasterizer's software caches (sprites scaled once, opaque copies,
/// the unchanged back of the frame kept as one layer) then work as on the desktop.
class WebSoftwareCanvas {
  public:
    /// A canvas of `width` x `height` pixels; nullptr (logged) when SDL cannot make one.
    static std::unique_ptr<WebSoftwareCanvas> Open(int width, int height);
    WebSoftwareCanvas(const WebSoftwareCanvas&) = delete;
    WebSoftwareCanvas& operator=(const WebSoftwareCanvas&) = delete;

    /// The renderer to draw with; its output is the screen-sized target, whatever the canvas does.
    SDL_Renderer* Renderer() const { return renderer_.get(); }
    /// Follows a resized canvas; what was drawn is gone until the next frame.
    void Resize(int width, int height);
    /// Shows the parts `changed` of the frame drawn since the last call in the page's canvas (the rest of
    /// it is as the canvas shows it already); nothing when `changed` is empty.
    void Present(std::span<const SDL_Rect> changed);

  private:
    WebSoftwareCanvas() = default;
    bool MakeTarget(int width, int height);
    /// Reads `r` of the target into the same place of pixels_.
    bool ReadBack(const SDL_Rect& r);

    SdlPtr<SDL_Surface> surface_;  ///< the renderer's own 1x1 output, never shown
    SdlPtr<SDL_Renderer> renderer_;
    SdlPtr<SDL_Texture> target_;
    int width_ = 0, height_ = 0;
    std::vector<std::uint32_t> pixels_;  ///< the whole frame in the canvas's byte order (RGBA)
    bool showAll_ = true;                ///< the canvas was blanked: show every pixel next time
};

}  // namespace plat
