// Render backend with no window: keeps the last DrawList and paints it in software only for screenshots.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/DrawList.h"
#include "engine/SpriteCatalog.h"
#include "platform/sdl/FontSet.h"
#include "platform/sdl/SdlPtr.h"
#include "platform/sdl/SdlRasterizer.h"

namespace plat {

class HeadlessRenderer : public eng::IRenderBackend {
  public:
    /// `sprites` must outlive the renderer. Needs no display and no SDL video subsystem.
    explicit HeadlessRenderer(const eng::SpriteCatalog& sprites,
                              std::vector<std::string> fontFolders = FontSet::DefaultFolders());
    ~HeadlessRenderer() override;

    /// Keeps a copy of the frame; nothing is painted.
    void Render(const eng::DrawList& list) override;
    /// Paints the last frame at its own size and writes it as a PNG.
    bool SavePng(const std::string& path) override;

    size_t LastCmdCount() const { return last_.cmds.size(); }
    /// The painter behind SavePng, created by the first screenshot (nullptr before).
    const SdlRasterizer* Rasterizer() const { return rasterizer_.get(); }

    static constexpr int kMaxSide = 4096;

  private:
    const eng::SpriteCatalog& sprites_;
    std::vector<std::string> fontFolders_;
    eng::DrawList last_;
    bool hasLast_ = false;
    // Destroyed bottom-up: the painter's textures before their renderer, the renderer before its surface.
    SdlPtr<SDL_Surface> surface_;
    SdlPtr<SDL_Renderer> renderer_;
    std::unique_ptr<FontSet> fonts_;
    std::unique_ptr<SdlRasterizer> rasterizer_;
};

}  // namespace plat
