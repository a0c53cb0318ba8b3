// Sprite texture cache: one PNG texture per key, SVG rasters per drawn size with LRU eviction.
#include "platform/sdl/SpriteTextures.h"

#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/Log.h"

namespace plat {
namespace {

/// True when every pixel of an ARGB8888 surface but a `border` wide frame has full alpha (such a
/// sprite can be copied, not blended, where that frame is not seen).
bool IsOpaque(SDL_Surface* s, int border) {
    // Alpha is read below as the top byte of a 32 bit pixel, so other formats are refused. A
    // surface with nothing inside the frame counts as not opaque: with a border of 2, a 4 x 4
    // sprite fails because 4 <= 2 * 2.
    if (!s || s->format->format != SDL_PIXELFORMAT_ARGB8888 || s->w <= 2 * border || s->h <= 2 * border)
        return false;
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return false;
    bool opaque = true;
    for (int y = border; y < s->h - border && opaque; ++y) {
        // The pitch is in bytes and may be more than 4 * w, so the row address is worked out on
        // bytes before the cast.
        const Uint32* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = border; x < s->w - border; ++x)
            if ((row[x] >> 24) != 0xff) {
                opaque = false;
                break;
            }
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    return opaque;
}

// Raster cache files: a small header, then the ARGB8888 rows without padding.
constexpr uint32_t kCacheMagic = 0x42575231;  // "BWR1"
constexpr size_t kCacheHeader = 12;
// Only big rasters are kept between runs: the small ones are quicker to make than to read.
constexpr int kMinCachedPixels = 256 * 256;
// Counted in file bytes: a 2048 x 2048 raster takes 16 MiB plus its 12 byte header, so three of
// them stay and a fourth pushes the oldest out.
constexpr uintmax_t kCacheBudget = uintmax_t{64} << 20;

// The result names files that later runs must find again, so it has to be the same in every run,
// which std::hash does not promise. The cast keeps a negative char from flipping the high bits.
uint64_t Fnv1a(const std::string& bytes) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (const char c : bytes) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
    return h;
}

// The name depends on the SVG's content, not on its path: an edited SVG gets a new name and its
// old raster is simply not found any more. The clean-up in WriteCachedRaster looks for the same
// ".raster" ending.
std::string CacheFile(const std::string& dir, const std::string& svg, int side) {
    char name[64];
    std::snprintf(name, sizeof name, "%016llx-%d.raster", static_cast<unsigned long long>(Fnv1a(svg)), side);
    return dir + "/" + name;
}

// Returns nullptr for a file that is absent, too short or has another header; the caller then
// rasterises as if there were no cache. The sides are checked before the surface is made, so a
// damaged header cannot ask for a huge one.
SdlPtr<SDL_Surface> ReadCachedRaster(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return nullptr;
    uint32_t head[3] = {0, 0, 0};
    SdlPtr<SDL_Surface> s;
    if (std::fread(head, 4, 3, f) == 3 && head[0] == kCacheMagic && head[1] > 0 && head[2] > 0 &&
        head[1] <= static_cast<uint32_t>(SpriteTextures::kMaxSide) &&
        head[2] <= static_cast<uint32_t>(SpriteTextures::kMaxSide)) {
        s.reset(SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(head[1]), static_cast<int>(head[2]), 32,
                                               SDL_PIXELFORMAT_ARGB8888));
        const size_t row = static_cast<size_t>(head[1]) * 4;
        // The test of `s` covers a surface that could not be created and also ends the loop after
        // a short read has reset it.
        for (int y = 0; s && y < s->h; ++y)
            if (std::fread(static_cast<Uint8*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch, 1, row,
                           f) != row)
                s.reset();
    }
    std::fclose(f);
    return s;
}

/// Written beside and renamed into place, so a reader never sees half a file; the oldest files go
/// when the folder grows past its budget.
void WriteCachedRaster(const std::string& dir, const std::string& path, SDL_Surface* s) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const std::string tmp = path + ".tmp";
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return;
    const uint32_t head[3] = {kCacheMagic, static_cast<uint32_t>(s->w), static_cast<uint32_t>(s->h)};
    bool ok = std::fwrite(head, 4, 3, f) == 3;
    const size_t row = static_cast<size_t>(s->w) * 4;
    for (int y = 0; ok && y < s->h; ++y)
        ok = std::fwrite(static_cast<const Uint8*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch, 1, row,
                         f) == row;
    // fclose comes first in the expression so the file is closed even after a failed write; its
    // own result counts because buffered bytes may fail only here.
    ok = std::fclose(f) == 0 && ok;
    if (ok) std::filesystem::rename(tmp, path, ec);
    if (!ok || ec) std::filesystem::remove(tmp, ec);
    std::vector<std::filesystem::directory_entry> files;
    uintmax_t total = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec))
        if (e.is_regular_file(ec) && e.path().extension() == ".raster") {
            total += e.file_size(ec);
            files.push_back(e);
        }
    // Oldest write first. Reading a raster does not renew its time, so files go by the age of
    // their writing, not by their last use.
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
        std::error_code e1, e2;
        return a.last_write_time(e1) < b.last_write_time(e2);
    });
    for (size_t i = 0; total > kCacheBudget && i < files.size(); ++i) {
        total -= files[i].file_size(ec);
        std::filesystem::remove(files[i].path(), ec);
    }
}

}  // namespace

// A texture limit of 0 is raised to 1. The byte limit is taken as given, since Evict spares the
// rasters of the current frame whatever the limits are.
SpriteTextures::SpriteTextures(SDL_Renderer* renderer, const eng::SpriteCatalog& catalog, size_t maxTextures,
                               size_t maxBytes)
    : renderer_(renderer),
      catalog_(catalog),
      maxTextures_(std::max<size_t>(maxTextures, 1)),
      maxBytes_(maxBytes) {}

// The pointer stays good while other keys are added, because map nodes do not move and nothing
// here erases a source. Broken sources are stored too, so a bad file is tried and logged once; an
// unknown key is not stored and asks the catalog again each time.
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
        // A file that could not be opened also ends up here, as it yields no bytes.
        if (src.bytes.empty()) src.broken = true;
        if (src.broken)
            eng::Log::Warning("sprites: cannot read " + src.path + ", '" + info->key + "' not drawn");
    } else {
        SdlPtr<SDL_Surface> surface(IMG_Load(src.path.c_str()));
        // IsOpaque accepts only this format, so the conversion comes before both the upload and
        // the alpha scans. When it fails, the surface is null and the source ends up broken.
        if (surface && surface->format->format != SDL_PIXELFORMAT_ARGB8888)
            surface.reset(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_ARGB8888, 0));
        if (surface) src.png = TextureFromSurface(renderer_, surface.get());
        if (src.png) {
            SDL_SetTextureScaleMode(src.png.get(), SDL_ScaleModeLinear);
            src.pngW = surface->w;
            src.pngH = surface->h;
            // PNGs and SVG rasters draw from one counter that starts at 1, so ids never clash
            // between the two and 0 is left for a Found without a texture.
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
    if (!src->svg)
        return {src->png.get(), src->pngW, src->pngH, src->pngId, src->pngOpaque, src->pngOpaqueInside};
    const float aw = std::fabs(w), ah = std::fabs(h);
    // Written as a negated test so that two NaN sizes are refused as well; one side may be 0 as
    // long as the other is not.
    if (!(aw > 0 || ah > 0) || !std::isfinite(aw) || !std::isfinite(ah)) return {};
    const float natW = src->width > 0 ? src->width : std::max(aw, 1.f);
    const float natH = src->height > 0 ? src->height : std::max(ah, 1.f);
    // The larger ratio makes the raster cover the box both ways. A 100 x 50 sprite drawn at 150 x
    // 90 gives max(1.5, 1.8) = 1.8, a long side of 180, and 184 after rounding up to a multiple of
    // 8.
    const float scale = std::max(aw / natW, ah / natH);
    // Capped while still a float, so a huge size cannot overflow the cast to int below.
    const float longSide = std::min(scale * std::max(natW, natH), static_cast<float>(kMaxSide));
    const int side = std::clamp(static_cast<int>(std::ceil(longSide / kStep)) * kStep, kStep, kMaxSide);

    std::list<Raster>::iterator best = lru_.end();
    if (const auto found = byKey_.find(key); found != byKey_.end()) {
        std::list<Raster>::iterator bigger = lru_.end(), smaller = lru_.end();
        // An exact side wins, then the smallest of the bigger ones, then the largest of the
        // smaller ones. For a side of 200 the limits are 300 (300 * 2 <= 200 * 3) and 180 (180 *
        // 10 >= 200 * 9); integer products keep them exact.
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
        // splice relinks the node without copying it, so the iterators held in byKey_ stay valid.
        // Moving to the front and stamping the frame go together: Evict relies on the back being
        // the raster unused for longest.
        lru_.splice(lru_.begin(), lru_, best);
        best->lastFrame = frame_;
        return {best->texture.get(), best->w, best->h, best->id, best->opaque, best->opaqueInside};
    }
    return Rasterise(std::string(key), *src, side);
}

SpriteTextures::Found SpriteTextures::Rasterise(const std::string& key, Source& src, int side) {
    // A big raster made in an earlier run is read back instead of made again (the background alone
    // takes most of a first frame to rasterise).
    const std::string& cacheDir = catalog_.RasterCacheDir();
    const std::string cached = cacheDir.empty() ? std::string() : CacheFile(cacheDir, src.bytes, side);
    SdlPtr<SDL_Surface> surface;
    if (!cached.empty()) surface = ReadCachedRaster(cached);
    const bool fromCache = surface != nullptr;
    if (!surface) {
        // The stream reads straight from src.bytes without a copy, so the string must stay
        // unchanged until the stream is closed. The sized SVG loader does not close it, hence the
        // call below.
        SDL_RWops* rw = SDL_RWFromConstMem(src.bytes.data(), static_cast<int>(src.bytes.size()));
        // Only the long side is given so the rasteriser keeps the document's aspect ratio.
        const bool wide = src.width >= src.height;
        surface.reset(rw ? IMG_LoadSizedSVG_RW(rw, wide ? side : 0, wide ? 0 : side) : nullptr);
        if (rw) SDL_RWclose(rw);
    }
    if (surface && surface->format->format != SDL_PIXELFORMAT_ARGB8888)
        surface.reset(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    // fromCache keeps a raster just read from being written again. The limit is on area: 512 x 128
    // is exactly 65536 pixels and is stored, 512 x 120 is not.
    if (surface && !fromCache && !cached.empty() && surface->w * surface->h >= kMinCachedPixels)
        WriteCachedRaster(cacheDir, cached, surface.get());
    SdlPtr<SDL_Texture> texture = surface ? TextureFromSurface(renderer_, surface.get()) : nullptr;
    if (!texture) {
        // Final for this key: Get returns an empty Found from now on, so a bad document is neither
        // tried nor logged in every frame.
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
    // A fully opaque raster needs no second scan, and one too small to have an inside still counts
    // as opaque there.
    r.opaqueInside = r.opaque || IsOpaque(surface.get(), kEdge);
    r.texture = std::move(texture);
    bytes_ += r.bytes;
    lru_.push_front(std::move(r));
    // The iterator is taken after the push, when the raster is in its final node; it stays valid
    // until Evict erases that node.
    byKey_[key].push_back(lru_.begin());
    const Raster& made = lru_.front();
    const Found out{made.texture.get(), made.w, made.h, made.id, made.opaque, made.opaqueInside};
    // Runs after the new raster is in the list, so its bytes are counted. That raster carries the
    // current frame and is spared, which keeps the texture in `out` alive.
    Evict();
    return out;
}

// Only the back has to be looked at: the list is ordered by last use, so when the back was drawn
// in this frame, so was everything before it.
void SpriteTextures::Evict() {
    // Textures drawn in this frame stay even over budget, or a busy frame would rasterise forever.
    while ((lru_.size() > maxTextures_ || bytes_ > maxBytes_) && !lru_.empty() &&
           lru_.back().lastFrame != frame_) {
        const auto victim = std::prev(lru_.end());
        auto& list = byKey_[victim->key];
        list.erase(std::remove(list.begin(), list.end(), victim), list.end());
        if (list.empty()) byKey_.erase(victim->key);
        bytes_ -= victim->bytes;
        // Must come last: the key, the byte count and the iterator comparison above all still need
        // the node.
        lru_.erase(victim);
    }
}

}  // namespace plat
