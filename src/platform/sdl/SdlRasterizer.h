// Draws the engine's DrawList with an SDL_Renderer (GPU or software): sprites, text, meshes, rectangles.
#pragma once
#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <unordered_map>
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
///
/// On a software renderer two caches keep a frame cheap without changing a pixel of it. A sprite
/// drawn at the same size in two frames gets a copy scaled once to that whole-pixel size (the
/// scaling SDL would otherwise redo, with a temporary surface, on every draw), blitted unblended
/// when it is opaque. And the longest run of draw commands at the back of the frame that has not
/// changed for two frames (background, board panel, empty cells, tray slots) is painted once into
/// a screen-sized layer that later frames copy instead of drawing those commands again.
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
    /// Writes an RGBA32 surface as a PNG at a fast compression level; false with the reason on failure.
    static bool WriteFastPng(SDL_Surface* rgba, const std::string& path, std::string& error);

    /// Text line textures made so far; drawing an unchanged text again adds none.
    size_t TextTexturesCreated() const { return text_.TexturesCreated(); }
    /// SVG rasterisations so far.
    size_t SpriteRasterisations() const { return sprites_.Rasterisations(); }
    /// Sprite copies scaled to their drawn size, made so far.
    size_t FittedCopiesMade() const { return fittedMade_; }
    /// Draw commands the static back layer holds now (0: none); times it has been painted.
    size_t StaticLayerCommands() const { return layerCmds_.size(); }
    size_t StaticLayerBuilds() const { return layerBuilds_; }
    /// Turns both software caches off (on by default on a software renderer): for comparing pictures.
    void SetCaching(bool on) { caching_ = on && software_; }
    /// On a software renderer with the caches on, and only where the target keeps its pixels from one
    /// frame to the next (off by default): each frame repaints only the box around the commands that
    /// changed since the frame before, clipped to it; a frame in which nothing changed paints nothing.
    void SetPartialRedraw(bool on) { partial_ = on; }
    /// The part of the target the last Draw painted (the whole target when it repainted all of it; empty
    /// when nothing changed).
    SDL_Rect Changed() const { return changed_; }
    /// Where the shown picture stays until the next present (a window, a WebGL canvas): a frame whose draw
    /// list equals the last one is neither drawn nor presented (off by default). Saves the battery on an
    /// idle screen; the caller must not count on a present to pace its frames then.
    void SetSkipUnchanged(bool on) { skipUnchanged_ = on; }
    /// The next frame is drawn and presented even when unchanged (the window was uncovered or resized).
    void ForceNextFrame() { hasLast_ = false; }
    /// Whether the last Render drew nothing because nothing had changed.
    bool LastSkipped() const { return skipped_; }
    /// Frames skipped that way so far.
    uint64_t FramesSkipped() const { return framesSkipped_; }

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
        uint64_t raster = 0;
        bool opaque = false, opaqueInside = false;
        bool cover = false;  ///< paints the whole screen: its soft edge is off it
    };

    /// A copy of a sprite scaled to exactly w x h pixels, made once it is drawn so in a second frame.
    struct Fitted {
        SdlPtr<SDL_Texture> texture;
        uint64_t firstFrame = 0, lastFrame = 0;
        size_t bytes = 0;
    };
    struct FitKey {
        uint64_t raster;
        int sx, sy, sw, sh, w, h;
        bool operator==(const FitKey&) const = default;
    };
    struct FitHash {
        size_t operator()(const FitKey& k) const;
    };

    void Clear(eng::Color color);
    void DrawCommands(std::span<const eng::DrawCmd> cmds);
    /// Index of the last command that paints every pixel opaquely (0 when none does).
    size_t LastCover(const std::vector<eng::DrawCmd>& cmds, int outW, int outH);
    void DrawCommand(const eng::DrawCmd& cmd);
    /// The cached copy for drawing `src` of `texture` into a w x h rectangle, or nullptr.
    SDL_Texture* FittedCopy(SDL_Texture* texture, uint64_t raster, const SDL_Rect& src, int w, int h);
    void TrimFitted();
    /// Draws a big mesh seen unchanged in an earlier frame from a copy of its pixels; false: draw it as
    /// usual.
    bool DrawCachedMesh(const eng::DrawCmd& cmd, SDL_Texture* texture);
    struct CachedMesh {
        eng::DrawCmd cmd;
        SdlPtr<SDL_Texture> texture;
        SDL_Rect box{};
        uint64_t firstFrame = 0, lastFrame = 0;
    };
    bool RebuildLayer(eng::Color clear, std::span<const eng::DrawCmd> cmds);
    /// Where a command may paint, in whole pixels with a margin (SDL rounds edges).
    SDL_Rect Bounds(const eng::DrawCmd& cmd);
    /// The box to repaint this frame, from the commands that differ from the previous frame's.
    SDL_Rect ChangedBox(std::span<const eng::DrawCmd> cmds, int outW, int outH, bool sameScreen);
    /// Draws into `target` again after a detour into a cache texture, with this frame's clip when it is
    /// the screen.
    void BackTo(SDL_Texture* target);
    void DrawSprite(const eng::DrawCmd& cmd);
    void DrawQuad(const Quad& q);
    /// On a software renderer: draws `src` of the quad's texture into `part` (of the quad's own frame,
    /// centre origin) turned by `turns` quarter turns, on whole pixels.
    void DrawWholePixels(const Quad& q, SDL_Rect src, const SDL_FRect& part, int turns);
    void DrawRadial(const Quad& q);
    void DrawText(const eng::DrawCmd& cmd);
    void DrawMesh(const eng::DrawCmd& cmd);
    void DrawRect(const eng::DrawCmd& cmd);

    SDL_Renderer* renderer_;
    SpriteTextures sprites_;
    TextTextures text_;
    eng::DrawList last_;
    bool hasLast_ = false;
    bool skipUnchanged_ = false, skipped_ = false;
    uint64_t framesSkipped_ = 0;
    std::vector<SDL_Vertex> verts_;
    std::vector<int> indices_;
    std::set<std::string> badMeshLogged_;

    bool software_ = false, caching_ = false;
    uint64_t frame_ = 0;
    std::unordered_map<FitKey, Fitted, FitHash> fitted_;
    size_t fittedBytes_ = 0, fittedMade_ = 0;
    // The static back layer: what it holds, the frame it is for, and the previous frame's commands.
    SdlPtr<SDL_Texture> layer_;
    std::vector<eng::DrawCmd> layerCmds_;
    eng::Color layerClear_;
    int layerW_ = 0, layerH_ = 0;
    size_t layerBuilds_ = 0;
    std::vector<CachedMesh> meshes_;
    const eng::DrawCmd* cover_ = nullptr;  ///< this frame's screen-covering sprite
    std::vector<eng::DrawCmd> previous_;
    std::vector<SDL_Rect> previousBounds_;  ///< where each of previous_ painted (partial redraw only)
    bool partial_ = false, clipping_ = false;
    SDL_Rect changed_{0, 0, 0, 0};
    SDL_Texture* screen_ = nullptr;  ///< this frame's target
    size_t stableRun_ = 0;  ///< commands at the back unchanged since the frame before the previous one
};

}  // namespace plat
