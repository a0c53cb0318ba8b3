// The desktop window (resizable, high-DPI, portrait), its renderer, and its events as fingers and app states.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/sdl/PlatformEvent.h"
#include "platform/sdl/SdlPtr.h"

namespace plat {

class SdlWindow {
  public:
    struct Options {
        std::string title = "Blockwise";
        int width = 540, height = 960;  ///< logical size; shrunk to fit a smaller screen
        bool vsync = true;
        bool software = false;  ///< skip the GPU renderer
        bool renderer = true;   ///< false: no renderer; the caller draws into the window by itself
    };

    /// Starts SDL video, opens the window and an accelerated vsync renderer (software when that
    /// fails, none when not asked for); nullptr (logged) when there is no display.
    static std::unique_ptr<SdlWindow> Open(const Options& options);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Window* Window() const { return window_.get(); }
    SDL_Renderer* Renderer() const { return renderer_.get(); }  ///< nullptr when none was asked for
    bool IsSoftware() const { return software_; }
    /// Drawable size in pixels (larger than the logical size on high-DPI screens).
    SDL_Point PixelSize() const;
    /// Refresh rate of the display the window is on, in frames per second (60 when it does not say).
    int RefreshRate() const;

    /// Hands every pending event to `handler`. Mouse (left button) and touch both act as one
    /// finger; the mouse events SDL makes up from touches are ignored so a tap is not seen twice.
    /// A finger still down when the app leaves the foreground is lifted first.
    void PollEvents(const std::function<void(const PlatformEvent&)>& handler);

  private:
    SdlWindow() = default;
    void Emit(const std::function<void(const PlatformEvent&)>& handler, PlatformEvent::Kind kind, float x,
              float y);
    void SetBackground(const std::function<void(const PlatformEvent&)>& handler, bool background);
    SDL_FPoint MouseToPixels(int x, int y) const;

    SdlPtr<SDL_Window> window_;
    SdlPtr<SDL_Renderer> renderer_;
    bool software_ = false;
    bool videoStarted_ = false;
    bool background_ = false;
    enum class Finger { None, Mouse, Touch } finger_ = Finger::None;
    SDL_FingerID touchId_ = 0;
    float lastX_ = 0, lastY_ = 0;
};

}  // namespace plat
