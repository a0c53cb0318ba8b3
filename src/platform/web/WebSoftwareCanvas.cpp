// Software-drawn frames into the page's canvas through its 2D context (only in the WebAssembly build).
#ifdef __EMSCRIPTEN__
#include "platform/web/WebSoftwareCanvas.h"

#include <emscripten.h>

#include <algorithm>
#include <string>

#include "engine/Log.h"

namespace plat {
namespace {

// clang-format off
// The pixels are shown straight from the wasm memory: an ImageData over them, remade when the memory grows
// (the old view is then detached) or the size changes. The canvas has no alpha: the frame is opaque.
// 0 when the canvas could not take it (not the frame's size yet, no 2D context).
EM_JS(int, bw_js_put_frame, (const void* pixels, int width, int height, int x, int y, int w, int h), {
    var canvas = Module.canvas;
    if (!canvas || canvas.width !== width || canvas.height !== height) return 0;  // a resize is on its way
    var st = Module.bwSoftCanvas || (Module.bwSoftCanvas = {});
    if (st.canvas !== canvas) {
        st.canvas = canvas;
        st.ctx = canvas.getContext("2d", { alpha: false });
        st.image = null;
        // A canvas the browser dropped (a hidden tab, a GPU reset) comes back blank: show all of it.
        canvas.addEventListener("contextrestored", function () { st.whole = true; });
    }
    if (!st.ctx) return 0;
    if (!st.image || st.buffer !== HEAPU8.buffer || st.ptr !== pixels || st.image.width !== width ||
        st.image.height !== height) {
        st.image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4), width, height);
        st.buffer = HEAPU8.buffer;
        st.ptr = pixels;
    }
    if (st.whole) {
        st.whole = false;
        x = 0; y = 0; w = width; h = height;
    }
    st.ctx.putImageData(st.image, 0, 0, x, y, w, h);
    return 1;
});
// clang-format on

}  // namespace

std::unique_ptr<WebSoftwareCanvas> WebSoftwareCanvas::Open(int width, int height) {
    std::unique_ptr<WebSoftwareCanvas> self(new WebSoftwareCanvas());
    self->surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888));
    if (self->surface_) self->renderer_.reset(SDL_CreateSoftwareRenderer(self->surface_.get()));
    if (!self->renderer_ || !self->MakeTarget(width, height)) {
        eng::Log::Error(std::string("canvas: no software renderer: ") + SDL_GetError());
        return nullptr;
    }
    eng::Log::Info("canvas: " + std::to_string(width) + "x" + std::to_string(height) +
                   " pixels, software renderer into a 2D canvas");
    return self;
}

bool WebSoftwareCanvas::MakeTarget(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    // ARGB8888 like every texture the rasterizer makes: SDL's fast blitters work between that format only.
    SdlPtr<SDL_Texture> target(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888,
                                                 SDL_TEXTUREACCESS_TARGET, width, height));
    if (!target || SDL_SetRenderTarget(renderer_.get(), target.get()) != 0) return false;
    target_ = std::move(target);
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0xff000000u);
    showAll_ = true;
    SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
    SDL_RenderClear(renderer_.get());
    return true;
}

void WebSoftwareCanvas::Resize(int width, int height) {
    // The page sets the canvas's size again, which blanks it even when the size stays.
    showAll_ = true;
    if (width == width_ && height == height_) return;
    if (!MakeTarget(width, height))
        eng::Log::Error(std::string("canvas: cannot follow the new size: ") + SDL_GetError());
}

void WebSoftwareCanvas::Present(std::span<const SDL_Rect> changed) {
    const SDL_Rect whole{0, 0, width_, height_};
    SDL_Rect r{0, 0, 0, 0};
    if (showAll_) {
        // The buffer holds every pixel of the frame: the parts that changed are read, the rest is as it was.
        for (const SDL_Rect& c : changed)
            if (SDL_IntersectRect(&c, &whole, &r)) ReadBack(r);
        showAll_ = bw_js_put_frame(pixels_.data(), width_, height_, 0, 0, width_, height_) == 0;
        return;
    }
    for (const SDL_Rect& c : changed) {
        if (!SDL_IntersectRect(&c, &whole, &r) || !ReadBack(r)) continue;
        if (bw_js_put_frame(pixels_.data(), width_, height_, r.x, r.y, r.w, r.h) == 0) showAll_ = true;
    }
}

bool WebSoftwareCanvas::ReadBack(const SDL_Rect& r) {
    // Read back as the target holds it (a plain copy of rows) into the same place of the whole frame's
    // buffer that the canvas is given, then put the channels in the canvas's order (R, G, B, A): one pass
    // over whole pixels is several times quicker than SDL's conversion, which goes byte by byte.
    const size_t stride = static_cast<size_t>(width_);
    std::uint32_t* at = pixels_.data() + static_cast<size_t>(r.y) * stride + static_cast<size_t>(r.x);
    if (SDL_RenderReadPixels(renderer_.get(), &r, SDL_PIXELFORMAT_ARGB8888, at, width_ * 4) != 0)
        return false;
    for (int y = 0; y < r.h; ++y) {
        std::uint32_t* row = at + static_cast<size_t>(y) * stride;
        for (int x = 0; x < r.w; ++x) {
            const std::uint32_t p = row[x];
            row[x] = (p & 0xff00ff00u) | ((p >> 16) & 0xffu) | ((p & 0xffu) << 16);
        }
    }
    return true;
}

}  // namespace plat
#endif  // __EMSCRIPTEN__
