// Headless rendering: frames are only remembered; screenshots paint them in software.
#include "platform/headless/HeadlessRenderer.h"

#include "engine/Log.h"

namespace plat {

HeadlessRenderer::HeadlessRenderer(const eng::SpriteCatalog& sprites, std::vector<std::string> fontFolders)
    : sprites_(sprites), fontFolders_(std::move(fontFolders)) {}

HeadlessRenderer::~HeadlessRenderer() {
    // The rasterizer was built on the renderer and handed `*fonts_`, so it goes first; the font
    // set is released after this body, with the other members.
    rasterizer_.reset();
    renderer_.reset();
    surface_.reset();
}

void HeadlessRenderer::Render(const eng::DrawList& list) {
    last_ = list;
    hasLast_ = true;
}

bool HeadlessRenderer::SavePng(const std::string& path) {
    if (!hasLast_) {
        eng::Log::Warning("render: no frame to save to " + path);
        return false;
    }
    const int w = last_.width, h = last_.height;
    // Refuses an empty frame and any side over 4096. At that limit the 32-bit target already takes
    // 4096 x 4096 x 4 bytes, which is 64 MiB.
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
        eng::Log::Warning("render: frame size " + std::to_string(w) + "x" + std::to_string(h) +
                          " cannot be saved to " + path);
        return false;
    }
    if (!surface_ || surface_->w != w || surface_->h != h) {
        // A new size needs a new target; the caches belong to the old renderer and go with it.
        rasterizer_.reset();
        renderer_.reset();
        surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
        if (surface_) renderer_.reset(SDL_CreateSoftwareRenderer(surface_.get()));
        // Catches both failures, since the renderer stays null when the surface could not be made.
        // Dropping the surface makes the next call come back in here and try again.
        if (!renderer_) {
            eng::Log::Error(std::string("render: cannot create the offscreen renderer: ") + SDL_GetError());
            surface_.reset();
            return false;
        }
        // Fonts are not tied to a renderer, so they survive a change of size and only the
        // rasterizer is rebuilt.
        if (!fonts_) fonts_ = std::make_unique<FontSet>(fontFolders_);
        rasterizer_ = std::make_unique<SdlRasterizer>(renderer_.get(), sprites_, *fonts_);
    }
    rasterizer_->Draw(last_);
    return SdlRasterizer::WritePng(renderer_.get(), path);
}

}  // namespace plat
