// Desktop window and event translation: mouse and touch as one finger, app-state changes, resizes.
#include "platform/sdl/SdlWindow.h"

#include <algorithm>
#include <string>

#include "engine/Log.h"

namespace plat {

namespace {

/// True for an OpenGL renderer whose driver rasterises on the processor.
bool EmulatedGpu(SDL_Renderer* renderer) {
    // An info struct SDL cannot fill, or one without a name, counts as a real GPU, so the caller
    // keeps the renderer it has.
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return false;
    const std::string name = info.name;
    // rfind with start 0 can match only at the beginning, so this is a prefix test: "opengl" and
    // "opengles2" go on, while "direct3d11" or "metal" return here before any GL call.
    if (name.rfind("opengl", 0) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int kGlRenderer = 0x1F01;
    // Looked up at run time, so nothing here links against OpenGL. It needs a current GL context,
    // which is why this runs right after the renderer is created.
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* text = get ? get(kGlRenderer) : nullptr;
    if (!text) return false;
    const std::string gl = reinterpret_cast<const char*>(text);
    for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
        if (gl.find(soft) != std::string::npos) return true;
    return false;
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Open(const Options& options) {
    // The mouse stays a mouse (we make the finger ourselves); touches still make mouse events,
    // which PollEvents drops by their touch id.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
#ifdef SDL_HINT_WINDOWS_DPI_AWARENESS
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
#endif
    // The constructor is private, so std::make_unique cannot be used. From here on, each early
    // return destroys this object, and the destructor undoes whatever was started so far.
    std::unique_ptr<SdlWindow> self(new SdlWindow());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        eng::Log::Error(std::string("window: cannot start video: ") + SDL_GetError());
        return nullptr;
    }
    // Set only after the subsystems started, so that the destructor's quit is matched by a
    // successful init.
    self->videoStarted_ = true;

    int w = std::max(options.width, 64), h = std::max(options.height, 64);
    // A size asked for a phone (1080x1920) on a smaller desktop opens scaled down to fit, keeping its shape.
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        // Takes the tightest of three limits, with 1 keeping a window that fits at its own size.
        // For 1080x1920 on a usable 1920x1040 they are 1, about 1.69 and 0.4875, which gives
        // roughly 526x936. The margins leave space for the title bar and borders, which the window
        // size does not count.
        const float scale = std::min(
            {1.f, usable.w * 0.95f / static_cast<float>(w), usable.h * 0.9f / static_cast<float>(h)});
        if (scale < 1.f) {
            w = std::max(64, static_cast<int>(static_cast<float>(w) * scale));
            h = std::max(64, static_cast<int>(static_cast<float>(h) * scale));
        }
    }
    self->window_.reset(SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                         SDL_WINDOWPOS_CENTERED, w, h,
                                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!self->window_) {
        eng::Log::Error(std::string("window: cannot open: ") + SDL_GetError());
        return nullptr;
    }
    // Without a renderer, software_ stays false and PixelSize measures the window itself.
    if (!options.renderer) return self;
    const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    // SDL_GetHint also sees the environment variable, so a software driver can be chosen from
    // outside even when the options ask for a GPU. The hint has to be in place before SDL creates
    // the window surface that such a renderer draws into.
    if (options.software || (driver && std::string(driver) == "software"))
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (!options.software) {
        const Uint32 flags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
        // Index -1 lets SDL pick the first driver that supports the flags. Failure is not fatal:
        // renderer_ stays null and the software branch below takes over.
        self->renderer_.reset(SDL_CreateRenderer(self->window_.get(), -1, flags));
        if (!self->renderer_)
            eng::Log::Warning(std::string("window: no GPU renderer, drawing in software: ") + SDL_GetError());
    }
    if (self->renderer_ && EmulatedGpu(self->renderer_.get())) {
        // A GPU emulated on the processor (Mesa's llvmpipe, as under Xvfb or in a VM) is much slower
        // than our own software path with its caches.
        eng::Log::Info("window: the GPU renderer is emulated in software; drawing in software instead");
        // Must happen before the next SDL_CreateRenderer, because SDL allows a window only one
        // renderer at a time.
        self->renderer_.reset();
    }
    // Reached in three ways: software was asked for, the GPU renderer failed, or it was dropped as
    // emulated.
    if (!self->renderer_) {
        // The window's pixels go straight to the display, not through a GPU texture each frame.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        self->renderer_.reset(SDL_CreateRenderer(self->window_.get(), -1, SDL_RENDERER_SOFTWARE));
        self->software_ = true;
    }
    if (!self->renderer_) {
        eng::Log::Error(std::string("window: cannot create a renderer: ") + SDL_GetError());
        return nullptr;
    }
    SDL_RendererInfo info{};
    // Only the log line depends on this query; the window is returned either way.
    if (SDL_GetRendererInfo(self->renderer_.get(), &info) == 0) {
        const SDL_Point px = self->PixelSize();
        eng::Log::Info(std::string("window: ") + std::to_string(px.x) + "x" + std::to_string(px.y) +
                       " pixels, " + (info.name ? info.name : "?") + " renderer");
    }
    return self;
}

// The order matters: the renderer goes before its window, and both before video shuts down. Left
// to the members' own destructors, they would be released after SDL_QuitSubSystem had already run.
SdlWindow::~SdlWindow() {
    renderer_.reset();
    window_.reset();
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// Prefers the renderer's output size and falls back to the window's pixel size when there is no
// renderer or it reports no width. With neither, the result is 0x0.
SDL_Point SdlWindow::PixelSize() const {
    SDL_Point p{0, 0};
    if (renderer_ && SDL_GetRendererOutputSize(renderer_.get(), &p.x, &p.y) == 0 && p.x > 0) return p;
    if (window_) SDL_GetWindowSizeInPixels(window_.get(), &p.x, &p.y);
    return p;
}

// SDL reports 0 for an unknown rate, and anything under 30 is treated the same way: 144 is
// returned as it is, 0 or 24 becomes 60. A failed display lookup (negative index) uses display 0.
int SdlWindow::RefreshRate() const {
    SDL_DisplayMode mode{};
    const int display = window_ ? SDL_GetWindowDisplayIndex(window_.get()) : 0;
    if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 && mode.refresh_rate >= 30)
        return mode.refresh_rate;
    return 60;
}

// Mouse events come in window units, which differ from pixels on high-DPI screens: in a window 540
// units wide with 1080 pixels, x = 100 becomes 200. A window of zero size uses factor 1 to avoid
// dividing by zero.
SDL_FPoint SdlWindow::MouseToPixels(int x, int y) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_.get(), &ww, &wh);
    const SDL_Point px = PixelSize();
    const float sx = ww > 0 ? static_cast<float>(px.x) / ww : 1.f;
    const float sy = wh > 0 ? static_cast<float>(px.y) / wh : 1.f;
    return {x * sx, y * sy};
}

void SdlWindow::Emit(const std::function<void(const PlatformEvent&)>& handler, PlatformEvent::Kind kind,
                     float x, float y) {
    // Remembers where the finger was, so SetBackground can lift it there without an event of its
    // own. Other kinds are left out because their x and y are no finger position; Resized carries
    // a size.
    if (kind == PlatformEvent::FingerDown || kind == PlatformEvent::FingerMove ||
        kind == PlatformEvent::FingerUp) {
        lastX_ = x;
        lastY_ = y;
    }
    handler(PlatformEvent{kind, x, y});
}

void SdlWindow::SetBackground(const std::function<void(const PlatformEvent&)>& handler, bool background) {
    // One switch away can raise several events, such as focus lost and then minimized; only the
    // first that changes the state gets through.
    if (background == background_) return;
    background_ = background;
    if (background && finger_ != Finger::None) {
        // Cleared before the handler runs. The real release, if it arrives later, then finds no
        // finger down and is ignored, so the handler gets one FingerUp per FingerDown.
        finger_ = Finger::None;
        Emit(handler, PlatformEvent::FingerUp, lastX_, lastY_);
    }
    Emit(handler, background ? PlatformEvent::Background : PlatformEvent::Foreground, 0, 0);
}

void SdlWindow::PollEvents(const std::function<void(const PlatformEvent&)>& handler) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
            case SDL_APP_TERMINATING:
                // Does not end the loop: events queued behind the quit are still delivered.
                Emit(handler, PlatformEvent::Quit, 0, 0);
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                SetBackground(handler, true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                SetBackground(handler, false);
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN:
                    // Losing focus counts as background even while the window stays visible.
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        SetBackground(handler, true);
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        SetBackground(handler, false);
                        break;
                    // Uncovered: the picture may be gone, so the next frame is drawn in full.
                    case SDL_WINDOWEVENT_EXPOSED:
                    case SDL_WINDOWEVENT_SIZE_CHANGED: {
                        // Asks for the pixel size because the event's own numbers are in window
                        // units. An uncovered window sends Resized too, so the handler must accept
                        // a size equal to the last one.
                        const SDL_Point px = PixelSize();
                        Emit(handler, PlatformEvent::Resized, static_cast<float>(px.x),
                             static_cast<float>(px.y));
                        break;
                    }
                    default:
                        break;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                // A click during a touch is dropped, and so are its motion and release, since both
                // require finger_ to be Mouse.
                if (finger_ == Finger::None) {
                    finger_ = Finger::Mouse;
                    const SDL_FPoint p = MouseToPixels(e.button.x, e.button.y);
                    Emit(handler, PlatformEvent::FingerDown, p.x, p.y);
                }
                break;
            case SDL_MOUSEMOTION:
                // Moves count only while the left button holds the finger; plain hovering sends
                // nothing.
                if (e.motion.which == SDL_TOUCH_MOUSEID || finger_ != Finger::Mouse) break;
                {
                    const SDL_FPoint p = MouseToPixels(e.motion.x, e.motion.y);
                    Emit(handler, PlatformEvent::FingerMove, p.x, p.y);
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                if (finger_ == Finger::Mouse) {
                    finger_ = Finger::None;
                    const SDL_FPoint p = MouseToPixels(e.button.x, e.button.y);
                    Emit(handler, PlatformEvent::FingerUp, p.x, p.y);
                }
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Touch coordinates are 0..1 of the window; the game works in pixels.
                const SDL_Point px = PixelSize();
                const float x = e.tfinger.x * static_cast<float>(px.x),
                            y = e.tfinger.y * static_cast<float>(px.y);
                // The game follows one finger; others are ignored until it lifts.
                if (e.type == SDL_FINGERDOWN && finger_ == Finger::None) {
                    finger_ = Finger::Touch;
                    // Later motion and lift events must carry this id, which is how a second
                    // finger is told apart.
                    touchId_ = e.tfinger.fingerId;
                    Emit(handler, PlatformEvent::FingerDown, x, y);
                } else if (finger_ == Finger::Touch && e.tfinger.fingerId == touchId_) {
                    if (e.type == SDL_FINGERMOTION) {
                        Emit(handler, PlatformEvent::FingerMove, x, y);
                    } else if (e.type == SDL_FINGERUP) {
                        // A second finger already resting on the screen does not take over now; it
                        // has to lift and touch again to send a new FINGERDOWN.
                        finger_ = Finger::None;
                        Emit(handler, PlatformEvent::FingerUp, x, y);
                    }
                }
                break;
            }
            default:
                break;
        }
    }
}

}  // namespace plat
