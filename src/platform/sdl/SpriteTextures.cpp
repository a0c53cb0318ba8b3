// Sprite texture cache: one PNG texture per key, SVG rasters per drawn size with LRU eviction.
#include "platform/sdl/SpriteTextures.h"

#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/Log.h"

namespace plat {
namespace {

/// True when every pixel of an ARGB8888 surface but a `border` wide frame has full alpha (such a
/// sprite can be copied, not blended, where that frame is not seen).
bool IsOpaque(SDL_Surface* s, int border) {
    if (!s || s->format->format != SDL_PIXELFORMAT_ARGB8888 || s->w <= 2 * border || s->h <= 2 * border)
        return false;
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return false;
    bool opaque = true;
    for (int y = border; y < s->h - border && opaque; ++y) {
        const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = border; x < s->w - border; ++x)
            if ((row[x] >> 24) != 0xff) {
                opaque = false;
                break;
            }
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    return opaque;
}

}  // namespace

SpriteTextures::SpriteTextures(SDL_Renderer* renderer, const eng::SpriteCatalog& catalog, size_t maxTextures,
                               size_t maxBytes)
    : renderer_(renderer),
      catalog_(catalog),
      maxTextures_(std::max<size_t>(maxTextures, 1)),
      maxBytes_(maxBytes) {}

SpriteTextures::Source* SpriteTextures::SourceFor(std::string_view key) {
    if (const auto it = sources_.find(key); it != sources_.end()) return &it->second;
    const eng::SpriteInfo* info = catalog_.Find(key);
    if (!info) {
        if (unknownLogged_.insert(std::string(key)).second)
            eng::Log::Warning("sprites: unknown sprite '" + std::string(key) + "', not drawn");
        return nullptr;
    }
    Source src;
    src.path = info->path;
    src.width = info->width;
    src.height = info->height;
    std::string ext = src.path.size() >= 4 ? src.path.substr(src.path.size() - 4) : "";
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    src.svg = ext == ".svg";
    if (src.svg) {
        std::ifstream in(src.path, std::ios::binary);
        src.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (!in.good() && !in.eof()) src.broken = true;
        if (src.bytes.empty()) src.broken = true;
        if (src.broken)
            eng::Log::Warning("sprites: cannot read " + src.path + ", '" + info->key + "' not drawn");
    } else {
        SdlPtr<SDL_Surface> surface(IMG_Load(src.path.c_str()));
        if (surface && surface->format->format != SDL_PIXELFORMAT_ARGB8888)
            surface.reset(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_ARGB8888, 0));
        if (surface) src.png = TextureFromSurface(renderer_, surface.get());
        if (src.png) {
            SDL_SetTextureScaleMode(src.png.get(), SDL_ScaleModeLinear);
            src.pngW = surface->w;
            src.pngH = surface->h;
            src.pngId = nextId_++;
            src.pngOpaque = IsOpaque(surface.get(), 0);
            src.pngOpaqueInside = IsOpaque(surface.get(), kEdge);
        } else {
            src.broken = true;
            eng::Log::Warning("sprites: cannot load " + src.path + " (" + SDL_GetError() + "), '" +
                              info->key + "' not drawn");
        }
    }
    return &sources_.emplace(std::string(key), std::move(src)).first->second;
}

SpriteTextures::Found SpriteTextures::Get(std::string_view key, float w, float h) {
    Source* src = SourceFor(key);
    if (!src || src->broken) return {};
    if (!src->svg) return {src->png.get(), src->pngW, src->pngH, src->pngId, src->pngOpaque,
                            src->pngOpaqueInside};
    const float aw = std::fabs(w), ah = std::fabs(h);
    if (!(aw > 0 || ah > 0) || !std::isfinite(aw) || !std::isfinite(ah)) return {};
    const float natW = src->width > 0 ? src->width : std::max(aw, 1.f);
    const float natH = src->height > 0 ? src->height : std::max(ah, 1.f);
    const float scale = std::max(aw / natW, ah / natH);
    const float longSide = std::min(scale * std::max(natW, natH), static_cast<float>(kMaxSide));
    const int side = std::clamp(static_cast<int>(std::ceil(longSide / kStep)) * kStep, kStep, kMaxSide);

    std::list<Raster>::iterator best = lru_.end();
    if (const auto found = byKey_.find(key); found != byKey_.end()) {
        std::list<Raster>::iterator bigger = lru_.end(), smaller = lru_.end();
        for (const auto& it : found->second) {
            if (it->side == side) {
                best = it;
                break;
            }
            if (it->side > side && it->side * 2 <= side * 3 &&
                (bigger == lru_.end() || it->side < bigger->side))
                bigger = it;
            if (it->side < side && it->side * 10 >= side * 9 &&
                (smaller == lru_.end() || it->side > smaller->side))
                smaller = it;
        }
        if (best == lru_.end()) best = bigger != lru_.end() ? bigger : smaller;
    }
    if (best != lru_.end()) {
        lru_.splice(lru_.begin(), lru_, best);
        best->lastFrame = frame_;
        return {best->texture.get(), best->w, best->h, best->id, best->opaque, best->opaqueInside};
    }
    return Rasterise(std::string(key), *src, side);
}

SpriteTextures::Found SpriteTextures::Rasterise(const std::string& key, Source& src, int side) {
    SDL_RWops* rw = SDL_RWFromConstMem(src.bytes.data(), static_cast<int>(src.bytes.size()));
    // Only the long side is given so the rasteriser keeps the document's aspect ratio.
    const bool wide = src.width >= src.height;
    SdlPtr<SDL_Surface> surface(rw ? IMG_LoadSizedSVG_RW(rw, wide ? side : 0, wide ? 0 : side) : nullptr);
    if (rw) SDL_RWclose(rw);
    if (surface && surface->format->format != SDL_PIXELFORMAT_ARGB8888)
        surface.reset(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    SdlPtr<SDL_Texture> texture = surface ? TextureFromSurface(renderer_, surface.get()) : nullptr;
    if (!texture) {
        src.broken = true;
        eng::Log::Warning("sprites: cannot rasterise " + src.path + " (" + SDL_GetError() + "), '" + key +
                          "' not drawn");
        return {};
    }
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    ++rasterisations_;
    Raster r;
    r.key = key;
    r.side = side;
    r.w = surface->w;
    r.h = surface->h;
    r.bytes = static_cast<size_t>(r.w) * static_cast<size_t>(r.h) * 4;
    r.lastFrame = frame_;
    r.id = nextId_++;
    r.opaque = IsOpaque(surface.get(), 0);
    r.opaqueInside = r.opaque || IsOpaque(surface.get(), kEdge);
    r.texture = std::move(texture);
    bytes_ += r.bytes;
    lru_.push_front(std::move(r));
    byKey_[key].push_back(lru_.begin());
    const Raster& made = lru_.front();
    const Found out{made.texture.get(), made.w, made.h, made.id, made.opaque, made.opaqueInside};
    Evict();
    return out;
}

void SpriteTextures::Evict() {
    // Textures drawn in this frame stay even over budget, or a busy frame would rasterise forever.
    while ((lru_.size() > maxTextures_ || bytes_ > maxBytes_) && !lru_.empty() &&
           lru_.back().lastFrame != frame_) {
        const auto victim = std::prev(lru_.end());
        auto& list = byKey_[victim->key];
        list.erase(std::remove(list.begin(), list.end(), victim), list.end());
        if (list.empty()) byKey_.erase(victim->key);
        bytes_ -= victim->bytes;
        lru_.erase(victim);
    }
}

}  // namespace plat
