// Sprite textures for one renderer: SVGs rasterised at their drawn size in a bounded LRU, PNGs loaded once.
#pragma once
#include <cstdint>
#include <list>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/SpriteCatalog.h"
#include "platform/sdl/SdlPtr.h"

namespace plat {

class SpriteTextures {
  public:
    struct Found {
        SDL_Texture* texture = nullptr;  ///< nullptr: unknown or broken sprite (already logged)
        int w = 0, h = 0;                ///< texture size in pixels
        uint64_t id = 0;                 ///< names this very texture; never reused for another
        bool opaque = false;             ///< every pixel has full alpha
        bool opaqueInside = false;       ///< every pixel but a kEdge wide frame (soft art edges) has
    };

    /// `renderer` and `catalog` must outlive this object.
    SpriteTextures(SDL_Renderer* renderer, const eng::SpriteCatalog& catalog, size_t maxTextures = 512,
                   size_t maxBytes = size_t{96} << 20);
    SpriteTextures(const SpriteTextures&) = delete;
    SpriteTextures& operator=(const SpriteTextures&) = delete;

    /// Marks the start of a frame: textures used in the current frame are never evicted.
    void BeginFrame() { ++frame_; }
    /// A texture good for drawing `key` at w x h pixels. SVGs are rasterised with their long side
    /// rounded up to a multiple of 8 px; a cached raster is reused while it is no more than 1.5x
    /// too big or 10% too small, so small size changes do not rasterise again.
    Found Get(std::string_view key, float w, float h);

    /// How many times an SVG was rasterised since creation.
    size_t Rasterisations() const { return rasterisations_; }
    /// SVG rasters currently cached.
    size_t CachedRasters() const { return lru_.size(); }

    static constexpr int kStep = 8;
    static constexpr int kEdge = 2;
    static constexpr int kMaxSide = 4096;

  private:
    struct Raster {
        std::string key;
        int side = 0;  ///< bucketed long side
        SdlPtr<SDL_Texture> texture;
        int w = 0, h = 0;
        size_t bytes = 0;
        uint64_t lastFrame = 0;
        uint64_t id = 0;
        bool opaque = false, opaqueInside = false;
    };
    struct Source {
        std::string path;
        bool svg = false;
        bool broken = false;
        float width = 0, height = 0;
        std::string bytes;  ///< SVG document, read once
        SdlPtr<SDL_Texture> png;
        int pngW = 0, pngH = 0;
        uint64_t pngId = 0;
        bool pngOpaque = false, pngOpaqueInside = false;
    };

    Source* SourceFor(std::string_view key);
    Found Rasterise(const std::string& key, Source& src, int side);
    void Evict();

    SDL_Renderer* renderer_;
    const eng::SpriteCatalog& catalog_;
    size_t maxTextures_, maxBytes_;
    uint64_t frame_ = 1;
    size_t rasterisations_ = 0, bytes_ = 0;
    uint64_t nextId_ = 1;
    std::map<std::string, Source, std::less<>> sources_;
    std::set<std::string, std::less<>> unknownLogged_;
    std::list<Raster> lru_;  ///< most recently used first
    std::map<std::string, std::vector<std::list<Raster>::iterator>, std::less<>> byKey_;
};

}  // namespace plat
