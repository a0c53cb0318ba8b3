// Draws the engine's DrawList with an SDL_Renderer (GPU or software): sprites, text, meshes, rectangles.
#pragma once
#include <set>
#include <string>
#include <vector>

#include "engine/DrawList.h"
#include "engine/SpriteCatalog.h"
#include "platform/sdl/FontSet.h"
#include "platform/sdl/SdlPtr.h"
#include "platform/sdl/SpriteTextures.h"
#include "platform/sdl/TextTextures.h"

namespace plat {

/// Sprite fill amounts cut from the left (Horizontal), from the bottom (Vertical), or as a
/// clockwise sweep starting at the bottom (Radial360). Text is drawn at the rounded font size,
/// aligned horizontally in its box and centred vertically; lines wider than a positive box
/// width wrap. Flips and fills mirror with the sprite; a sprite with no key is a flat colour.
class SdlRasterizer : public eng::IRenderBackend {
  public:
    /// Does not own the renderer; `renderer`, `sprites` and `fonts` must outlive the rasterizer.
    SdlRasterizer(SDL_Renderer* renderer, const eng::SpriteCatalog& sprites, FontSet& fonts);

    /// Draws the frame, presents it and keeps a copy for SavePng.
    void Render(const eng::DrawList& list) override;
    /// Draws the last rendered frame again and writes it as a PNG.
    bool SavePng(const std::string& path) override;

    /// Draws a frame into the renderer's current target without presenting it.
    void Draw(const eng::DrawList& list);
    /// Reads back the renderer's current target and writes it as a PNG; false (logged) on failure.
    static bool WritePng(SDL_Renderer* renderer, const std::string& path);

    /// Text line textures made so far; drawing an unchanged text again adds none.
    size_t TextTexturesCreated() const { return text_.TexturesCreated(); }
    /// SVG rasterisations so far.
    size_t SpriteRasterisations() const { return sprites_.Rasterisations(); }
    size_t CachedSpriteRasters() const { return sprites_.CachedRasters(); }

  private:
    /// A quad ready to paint: size already positive, flips resolved; no texture = flat colour.
    struct Quad {
        float cx = 0, cy = 0, w = 0, h = 0, rotation = 0;
        bool flipX = false, flipY = false;
        float fill = 1;
        eng::FillMethod method = eng::FillMethod::Horizontal;
        SDL_Color color{255, 255, 255, 255};
        SDL_Texture* texture = nullptr;
        int texW = 1, texH = 1;
    };

    void DrawSprite(const eng::DrawCmd& cmd);
    void DrawQuad(const Quad& q);
    void DrawRadial(const Quad& q);
    void DrawText(const eng::DrawCmd& cmd);
    void DrawMesh(const eng::DrawCmd& cmd);
    void DrawRect(const eng::DrawCmd& cmd);

    SDL_Renderer* renderer_;
    SpriteTextures sprites_;
    TextTextures text_;
    eng::DrawList last_;
    bool hasLast_ = false;
    std::vector<SDL_Vertex> verts_;
    std::vector<int> indices_;
    std::set<std::string> badMeshLogged_;
};

}  // namespace plat
