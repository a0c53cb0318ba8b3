// DrawList painter on SDL_Renderer: sprite quads with fills and flips, cached text, meshes, rectangles.
#include "platform/sdl/SdlRasterizer.h"

#include <SDL_image.h>
#ifndef __EMSCRIPTEN__
#include <png.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <span>
#include <vector>

#include "engine/Log.h"

namespace plat {
namespace {

Uint8 Channel(float v) {
    return static_cast<Uint8>(std::lround(eng::Clamp01(v) * 255.f));
}
SDL_Color ToSdl(eng::Color c) {
    return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
}
SDL_Color Multiply(eng::Color a, eng::Color b) {
    return ToSdl({a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a});
}

void Modulate(SDL_Texture* t, SDL_Color c) {
    SDL_SetTextureColorMod(t, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(t, c.a);
}

/// Turns a point in the quad's own frame (centre origin, y down) into screen pixels.
struct QuadFrame {
    float cx, cy, cosA, sinA;
    bool flipX, flipY;
    SDL_FPoint ToScreen(float x, float y) const {
        if (flipX) x = -x;
        if (flipY) y = -y;
        return {cx + x * cosA - y * sinA, cy + x * sinA + y * cosA};
    }
};

QuadFrame FrameOf(float cx, float cy, float rotation, bool flipX, bool flipY) {
    const float a = rotation * eng::kDeg2Rad;
    return {cx, cy, std::cos(a), std::sin(a), flipX, flipY};
}

/// The first whole pixel at or after an edge at `v`. The pixels between two edges are those whose
/// centres lie between them, as a GPU's rasteriser fills a quad, so two quads that share an edge share
/// it in whole pixels too: no gap, no pixel painted twice. (SDL's software renderer cuts a rectangle's
/// position and size towards zero one by one, which opens a one-pixel gap wherever the fractions of two
/// neighbours add up past a whole pixel.)
int PixelEdge(float v) {
    if (std::isnan(v)) return 0;
    constexpr float kLimit = 1 << 24;
    return static_cast<int>(std::ceil(std::clamp(v - 0.5f, -kLimit, kLimit)));
}

/// The whole pixels a quad from (left, top) to (right, bottom) covers.
SDL_Rect PixelBox(float left, float top, float right, float bottom) {
    const int x = PixelEdge(left), y = PixelEdge(top);
    return {x, y, std::max(0, PixelEdge(right) - x), std::max(0, PixelEdge(bottom) - y)};
}

/// How many quarter turns clockwise (0 to 3) a rotation is, or -1 when it is not within a hair of one.
int QuarterTurns(float degrees) {
    if (!std::isfinite(degrees)) return -1;
    const float turns = std::fmod(degrees / 90.f, 4.f), whole = std::round(turns);
    if (std::fabs(turns - whole) > 1e-4f) return -1;
    return (static_cast<int>(whole) % 4 + 4) % 4;
}

bool SameVertex(const eng::DrawVertex& a, const eng::DrawVertex& b) {
    return a.x == b.x && a.y == b.y && a.u == b.u && a.v == b.v && a.color == b.color;
}

/// Two commands that paint the same pixels.
bool SameCmd(const eng::DrawCmd& a, const eng::DrawCmd& b) {
    return a.kind == b.kind && a.cx == b.cx && a.cy == b.cy && a.w == b.w && a.h == b.h &&
           a.rotation == b.rotation && a.color == b.color && a.flipX == b.flipX && a.flipY == b.flipY &&
           a.fill == b.fill && a.fillMethod == b.fillMethod && a.fontPx == b.fontPx && a.align == b.align &&
           a.bold == b.bold && a.sprite == b.sprite && a.text == b.text && a.indices == b.indices &&
           std::equal(a.vertices.begin(), a.vertices.end(), b.vertices.begin(), b.vertices.end(), SameVertex);
}

bool SameList(const eng::DrawList& a, const eng::DrawList& b) {
    return a.width == b.width && a.height == b.height && a.clear == b.clear &&
           std::equal(a.cmds.begin(), a.cmds.end(), b.cmds.begin(), b.cmds.end(), SameCmd);
}

size_t SamePrefix(std::span<const eng::DrawCmd> a, std::span<const eng::DrawCmd> b) {
    size_t n = 0;
    while (n < a.size() && n < b.size() && SameCmd(a[n], b[n])) ++n;
    return n;
}

int64_t Area(const SDL_Rect& r) {
    return static_cast<int64_t>(r.w) * r.h;
}

SDL_Rect Around(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect u;
    SDL_UnionRect(&a, &b, &u);
    return u;
}

// Each box repainted costs a copy of the back layer into it and a walk over the commands: two boxes
// closer than this many pixels' worth are repainted as one.
constexpr int64_t kBoxJoinPixels = 128 * 128;
constexpr size_t kMaxBoxes = 8;

/// Adds `r` to a few boxes that cover everything added: it joins a box when the box around both costs
/// little more than the two apart, and past kMaxBoxes the two that waste least together are joined.
void AddBox(std::vector<SDL_Rect>& boxes, SDL_Rect r) {
    if (r.w <= 0 || r.h <= 0) return;
    for (size_t i = 0; i < boxes.size();) {
        const SDL_Rect u = Around(boxes[i], r);
        if (Area(u) <= Area(boxes[i]) + Area(r) + kBoxJoinPixels) {
            // The bigger box may now reach others: look at all of them again.
            r = u;
            boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(i));
            i = 0;
        } else {
            ++i;
        }
    }
    boxes.push_back(r);
    if (boxes.size() <= kMaxBoxes) return;
    size_t a = 0, b = 1;
    int64_t least = INT64_MAX;
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            const int64_t waste = Area(Around(boxes[i], boxes[j])) - Area(boxes[i]) - Area(boxes[j]);
            if (waste < least) least = waste, a = i, b = j;
        }
    const SDL_Rect joined = Around(boxes[a], boxes[b]);
    boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(b));
    boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(a));
    AddBox(boxes, joined);
}

bool IsSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    return renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// Budget of the scaled sprite copies; unused ones go after two seconds at 60 frames a second, and a
// full budget makes no more until they do.
constexpr size_t kFittedBudget = size_t{32} << 20;
constexpr uint64_t kFittedIdleFrames = 120;
// A back layer worth keeping covers at least this many commands.
constexpr size_t kMinLayerCmds = 2;
constexpr int kMinCachedMeshPixels = 256 * 256;
constexpr size_t kMaxCachedMeshes = 4;
// How far a screen-covering sprite must reach past every edge so its soft edge is never seen.
constexpr int kCoverMargin = 4 * SpriteTextures::kEdge;

}  // namespace

SdlRasterizer::SdlRasterizer(SDL_Renderer* renderer, const eng::SpriteCatalog& sprites, FontSet& fonts)
    : renderer_(renderer), sprites_(renderer, sprites), text_(renderer, fonts) {
    software_ = IsSoftware(renderer);
    caching_ = software_;
}

size_t SdlRasterizer::FitHash::operator()(const FitKey& k) const {
    uint64_t h = k.raster * 0x9E3779B97F4A7C15ull;
    for (const int v : {k.sx, k.sy, k.sw, k.sh, k.w, k.h})
        h = (h ^ static_cast<uint32_t>(v)) * 0x100000001B3ull;
    return static_cast<size_t>(h ^ (h >> 29));
}

void SdlRasterizer::Render(const eng::DrawList& list) {
    skipped_ = skipUnchanged_ && hasLast_ && SameList(list, last_);
    if (skipped_) {
        ++framesSkipped_;
        changed_ = {0, 0, 0, 0};
        boxes_.clear();
        return;
    }
    Draw(list);
    SDL_RenderPresent(renderer_);
    last_ = list;
    hasLast_ = true;
}

bool SdlRasterizer::SavePng(const std::string& path) {
    if (!hasLast_) {
        eng::Log::Warning("render: no frame to save to " + path);
        return false;
    }
    Draw(last_);
    return WritePng(renderer_, path);
}

bool SdlRasterizer::WritePng(SDL_Renderer* renderer, const std::string& path) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
        eng::Log::Warning(std::string("render: no output to save: ") + SDL_GetError());
        return false;
    }
    SdlPtr<SDL_Surface> shot(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
    if (!shot ||
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) != 0) {
        eng::Log::Warning(std::string("render: cannot read back the frame: ") + SDL_GetError());
        return false;
    }
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    std::string error;
    if (!WriteFastPng(shot.get(), path, error)) {
        eng::Log::Warning("render: cannot write " + path + ": " + error);
        return false;
    }
    return true;
}

bool SdlRasterizer::WriteFastPng(SDL_Surface* rgba, const std::string& path, std::string& error) {
#ifdef __EMSCRIPTEN__
    // The browser build has no libpng: SDL_image's own writer serves its rare screenshots.
    if (IMG_SavePNG(rgba, path.c_str()) == 0) return true;
    error = IMG_GetError();
    return false;
#else
    // Screenshots are written often (tests, the demo) and read by people: the fastest deflate level
    // with the cheap "up" filter writes them several times faster than the library's default, at a
    // size within a few tens of per cent of it.
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        error = std::strerror(errno);
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = png && info;
    if (ok && setjmp(png_jmpbuf(png))) {
        ok = false;
    } else if (ok) {
        png_init_io(png, file);
        png_set_IHDR(png, info, static_cast<png_uint_32>(rgba->w), static_cast<png_uint_32>(rgba->h), 8,
                     PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_set_compression_level(png, 1);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
        png_write_info(png, info);
        for (int y = 0; y < rgba->h; ++y)
            png_write_row(
                png, static_cast<png_const_bytep>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch);
        png_write_end(png, nullptr);
    }
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    if (std::fclose(file) != 0) ok = false;
    if (!ok) error = "PNG encoding failed";
    return ok;
#endif
}

void SdlRasterizer::Draw(const eng::DrawList& list) {
    sprites_.BeginFrame();
    text_.BeginFrame();
    ++frame_;
    if (frame_ % 30 == 0) TrimFitted();
    if (!caching_) {
        changed_ = {0, 0, 0, 0};
        SDL_GetRendererOutputSize(renderer_, &changed_.w, &changed_.h);
        boxes_.assign(1, changed_);
        Clear(list.clear);
        DrawCommands(list.cmds);
        return;
    }
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    // Whatever lies under an opaque sprite that covers the whole screen is never seen.
    cover_ = nullptr;
    const size_t first = LastCover(list.cmds, outW, outH);
    const std::span<const eng::DrawCmd> cmds(list.cmds.data() + first, list.cmds.size() - first);
    // Commands at the back unchanged for three frames are worth a layer of their own.
    const bool sameScreen = outW == layerW_ && outH == layerH_ && list.clear == layerClear_;
    const size_t same = sameScreen ? SamePrefix(cmds, previous_) : 0;
    const size_t stable = std::min(same, stableRun_);
    stableRun_ = same;
    screen_ = SDL_GetRenderTarget(renderer_);
    clipping_ = false;
    changed_ = {0, 0, outW, outH};
    boxes_.assign(1, changed_);
    if (partial_) {
        boxes_ = FindChangedBoxes(cmds, outW, outH, sameScreen);
        changed_ = {0, 0, 0, 0};
        for (const SDL_Rect& box : boxes_) changed_ = changed_.w > 0 ? Around(changed_, box) : box;
        clipping_ = changed_.w < outW || changed_.h < outH;
        if (!clipping_ && changed_.w > 0) boxes_.assign(1, changed_);
    }
    previous_.assign(cmds.begin(), cmds.end());
    layerClear_ = list.clear;
    if (outW != layerW_ || outH != layerH_) layer_.reset();
    layerW_ = outW;
    layerH_ = outH;

    bool useLayer = layer_ && !layerCmds_.empty() && SamePrefix(cmds, layerCmds_) == layerCmds_.size();
    // Rebuilt once what has settled stops growing: not at each step while a change settles. Painting the
    // layer covers the whole screen, so a frame that repaints only a small box draws its commands there
    // instead (a piece dragged over the board changes the cells under it every few frames).
    const bool bigChange =
        !clipping_ || static_cast<int64_t>(changed_.w) * changed_.h * 4 >= static_cast<int64_t>(outW) * outH;
    if (stable >= kMinLayerCmds && stable == same && (!useLayer || stable > layerCmds_.size()) && bigChange)
        useLayer = RebuildLayer(list.clear, cmds.first(stable));
    if (changed_.w <= 0 || changed_.h <= 0) {
        // Nothing changed: the target still shows this very frame. The layer stays as it was.
        if (!useLayer) layerCmds_.clear();
        return;
    }
    if (!useLayer) layerCmds_.clear();
    for (const SDL_Rect& box : boxes_) {
        clip_ = box;
        if (clipping_) SDL_RenderSetClipRect(renderer_, &clip_);
        if (!useLayer) {
            Clear(list.clear);
            DrawCommandsInBox(cmds, 0);
        } else {
            SDL_SetTextureBlendMode(layer_.get(), SDL_BLENDMODE_NONE);
            SDL_RenderCopy(renderer_, layer_.get(), nullptr, nullptr);
            DrawCommandsInBox(cmds, layerCmds_.size());
        }
    }
    if (clipping_) SDL_RenderSetClipRect(renderer_, nullptr);
    clipping_ = false;
}

void SdlRasterizer::DrawCommandsInBox(std::span<const eng::DrawCmd> cmds, size_t from) {
    const bool known = clipping_ && previousBounds_.size() == cmds.size();
    for (size_t i = from; i < cmds.size(); ++i) {
        SDL_Rect cut;
        if (known && !SDL_IntersectRect(&previousBounds_[i], &clip_, &cut)) {
            LookUpSprite(cmds[i]);
            continue;
        }
        DrawCommand(cmds[i]);
    }
}

void SdlRasterizer::LookUpSprite(const eng::DrawCmd& cmd) {
    const float w = std::fabs(cmd.w), h = std::fabs(cmd.h);
    if (cmd.kind == eng::DrawCmd::Kind::Sprite && !cmd.sprite.empty() && eng::Clamp01(cmd.fill) > 0 &&
        cmd.color.a > 0 && w > 0 && h > 0) {
        sprites_.Get(cmd.sprite, w, h);
    } else if (cmd.kind == eng::DrawCmd::Kind::Mesh && !cmd.sprite.empty() && !cmd.vertices.empty() &&
               !cmd.indices.empty() && cmd.color.a > 0) {
        float minX = cmd.vertices[0].x, maxX = minX, minY = cmd.vertices[0].y, maxY = minY;
        for (const eng::DrawVertex& v : cmd.vertices) {
            minX = std::min(minX, v.x);
            maxX = std::max(maxX, v.x);
            minY = std::min(minY, v.y);
            maxY = std::max(maxY, v.y);
        }
        sprites_.Get(cmd.sprite, std::max(maxX - minX, 1.f), std::max(maxY - minY, 1.f));
    }
}

SDL_Rect SdlRasterizer::Bounds(const eng::DrawCmd& cmd) {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (cmd.kind == eng::DrawCmd::Kind::Mesh) {
        if (cmd.vertices.empty()) return {0, 0, 0, 0};
        x0 = x1 = cmd.vertices[0].x;
        y0 = y1 = cmd.vertices[0].y;
        for (const eng::DrawVertex& v : cmd.vertices) {
            x0 = std::min(x0, v.x);
            x1 = std::max(x1, v.x);
            y0 = std::min(y0, v.y);
            y1 = std::max(y1, v.y);
        }
    } else {
        // The unrotated box about the centre: the quad, or the text lines as DrawText places them.
        float left = -std::fabs(cmd.w) / 2, right = std::fabs(cmd.w) / 2, top = -std::fabs(cmd.h) / 2,
              bottom = std::fabs(cmd.h) / 2;
        if (cmd.kind == eng::DrawCmd::Kind::Text) {
            if (cmd.text.empty() || !(cmd.fontPx > 0)) return {0, 0, 0, 0};
            const int px =
                static_cast<int>(std::lround(std::min(cmd.fontPx, static_cast<float>(FontSet::kMaxPx))));
            const int wrap = cmd.w > 0 ? static_cast<int>(std::ceil(cmd.w)) : 0;
            int total = 0, widest = 0;
            for (const TextTextures::Line& line : text_.Layout(cmd.text, px, cmd.bold, wrap)) {
                total += line.h;
                widest = std::max(widest, line.w);
            }
            // Left- or right-aligned lines start at an edge of the box; centred ones about its centre.
            left = std::min(left, -static_cast<float>(widest) / 2);
            right = std::max(right, static_cast<float>(widest) / 2);
            if (cmd.align != eng::TextAlign::Center) {
                left = std::min(left, -std::fabs(cmd.w) / 2);
                right = std::max(right, -std::fabs(cmd.w) / 2 + widest);
                left = std::min(left, std::fabs(cmd.w) / 2 - widest);
            }
            top = std::min(top, -static_cast<float>(total) / 2 - 1);
            bottom = std::max(bottom, static_cast<float>(total) / 2 + 1);
        }
        if (cmd.rotation == 0) {
            x0 = cmd.cx + left;
            x1 = cmd.cx + right;
            y0 = cmd.cy + top;
            y1 = cmd.cy + bottom;
        } else {
            const QuadFrame f = FrameOf(cmd.cx, cmd.cy, cmd.rotation, false, false);
            const SDL_FPoint p[4] = {f.ToScreen(left, top), f.ToScreen(right, top), f.ToScreen(right, bottom),
                                     f.ToScreen(left, bottom)};
            x0 = x1 = p[0].x;
            y0 = y1 = p[0].y;
            for (const SDL_FPoint& q : p) {
                x0 = std::min(x0, q.x);
                x1 = std::max(x1, q.x);
                y0 = std::min(y0, q.y);
                y1 = std::max(y1, q.y);
            }
        }
    }
    if (!std::isfinite(x0) || !std::isfinite(x1) || !std::isfinite(y0) || !std::isfinite(y1))
        return {-(1 << 20), -(1 << 20), 1 << 21, 1 << 21};
    constexpr float kMargin = 3;  // whole-pixel cuts, the text's rounding, rotation's resampling
    const float limit = 1 << 20;
    const int ix0 = static_cast<int>(std::floor(std::clamp(x0 - kMargin, -limit, limit)));
    const int iy0 = static_cast<int>(std::floor(std::clamp(y0 - kMargin, -limit, limit)));
    const int ix1 = static_cast<int>(std::ceil(std::clamp(x1 + kMargin, -limit, limit)));
    const int iy1 = static_cast<int>(std::ceil(std::clamp(y1 + kMargin, -limit, limit)));
    return {ix0, iy0, ix1 - ix0, iy1 - iy0};
}

std::vector<SDL_Rect> SdlRasterizer::FindChangedBoxes(std::span<const eng::DrawCmd> cmds, int outW, int outH,
                                                      bool sameScreen) {
    std::vector<SDL_Rect> bounds;
    bounds.reserve(cmds.size());
    for (const eng::DrawCmd& c : cmds) bounds.push_back(Bounds(c));
    const SDL_Rect whole{0, 0, outW, outH};
    if (!sameScreen || previousBounds_.size() != previous_.size()) {
        previousBounds_ = std::move(bounds);
        return {whole};
    }
    // A pixel outside every command that differs is painted by the same commands in the same order as in
    // the frame before: the unchanged front and back runs of the two lists, and between them the commands
    // equal to the one at their place in the frame before when the lists are as long.
    const size_t front = SamePrefix(cmds, previous_);
    size_t back = 0;
    while (back < cmds.size() - front && back < previous_.size() - front &&
           SameCmd(cmds[cmds.size() - 1 - back], previous_[previous_.size() - 1 - back]))
        ++back;
    std::vector<SDL_Rect> boxes;
    auto add = [&boxes, &whole](const SDL_Rect& r) {
        SDL_Rect cut;
        if (r.w > 0 && r.h > 0 && SDL_IntersectRect(&r, &whole, &cut)) AddBox(boxes, cut);
    };
    if (cmds.size() == previous_.size()) {
        // The same number of commands: those that match their counterpart paint as before.
        for (size_t i = front; i < cmds.size() - back; ++i)
            if (!SameCmd(cmds[i], previous_[i])) {
                add(bounds[i]);
                add(previousBounds_[i]);
            }
    } else {
        for (size_t i = front; i < cmds.size() - back; ++i) add(bounds[i]);
        for (size_t i = front; i < previous_.size() - back; ++i) add(previousBounds_[i]);
    }
    previousBounds_ = std::move(bounds);
    return boxes;
}

void SdlRasterizer::BackTo(SDL_Texture* target) {
    SDL_SetRenderTarget(renderer_, target);
    // Switching targets drops the clip; the screen keeps the box being repainted.
    if (clipping_ && target == screen_) SDL_RenderSetClipRect(renderer_, &clip_);
}

size_t SdlRasterizer::LastCover(const std::vector<eng::DrawCmd>& cmds, int outW, int outH) {
    // The last sprite whose whole pixels (as DrawQuad places them) reach past every edge of the screen
    // far enough that the art's soft edge is off it.
    size_t candidate = cmds.size();
    for (size_t i = cmds.size(); i-- > 0 && candidate == cmds.size();) {
        const eng::DrawCmd& c = cmds[i];
        if (c.kind != eng::DrawCmd::Kind::Sprite || c.sprite.empty() || c.rotation != 0 || c.flipX ||
            c.flipY || c.fill < 1 || Channel(c.color.a) != 255 || !(c.w > 0) || !(c.h > 0))
            continue;
        const SDL_Rect box = PixelBox(c.cx - c.w / 2, c.cy - c.h / 2, c.cx + c.w / 2, c.cy + c.h / 2);
        const int m = kCoverMargin;
        if (box.x <= -m && box.y <= -m && box.x + box.w >= outW + m && box.y + box.h >= outH + m)
            candidate = i;
    }
    if (candidate == cmds.size()) return 0;
    // Everything under it is still looked up, in painting order, so that which raster serves which
    // size stays as when everything is drawn (a raster is reused for nearby sizes).
    for (size_t i = 0; i < candidate; ++i)
        if (cmds[i].kind == eng::DrawCmd::Kind::Sprite && !cmds[i].sprite.empty() &&
            std::fabs(cmds[i].w) > 0 && std::fabs(cmds[i].h) > 0)
            sprites_.Get(cmds[i].sprite, std::fabs(cmds[i].w), std::fabs(cmds[i].h));
    const eng::DrawCmd& c = cmds[candidate];
    if (!sprites_.Get(c.sprite, c.w, c.h).opaqueInside) return 0;
    cover_ = &c;
    return candidate;
}

bool SdlRasterizer::RebuildLayer(eng::Color clear, std::span<const eng::DrawCmd> cmds) {
    if (!layer_) {
        layer_.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, layerW_,
                                       layerH_));
        if (!layer_) return false;
    }
    SDL_Texture* screen = SDL_GetRenderTarget(renderer_);
    if (SDL_SetRenderTarget(renderer_, layer_.get()) != 0) {
        layer_.reset();
        return false;
    }
    Clear(clear);
    DrawCommands(cmds);
    BackTo(screen);
    layerCmds_.assign(cmds.begin(), cmds.end());
    ++layerBuilds_;
    return true;
}

void SdlRasterizer::Clear(eng::Color color) {
    const SDL_Color clear = ToSdl(color);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    // A clear ignores the clip; an unblended fill is the same paint within it.
    if (clipping_ && SDL_GetRenderTarget(renderer_) == screen_)
        SDL_RenderFillRect(renderer_, nullptr);
    else
        SDL_RenderClear(renderer_);
}

void SdlRasterizer::DrawCommands(std::span<const eng::DrawCmd> cmds) {
    for (const eng::DrawCmd& cmd : cmds) DrawCommand(cmd);
}

void SdlRasterizer::DrawCommand(const eng::DrawCmd& cmd) {
    {
        switch (cmd.kind) {
            case eng::DrawCmd::Kind::Sprite:
                DrawSprite(cmd);
                break;
            case eng::DrawCmd::Kind::Text:
                DrawText(cmd);
                break;
            case eng::DrawCmd::Kind::Mesh:
                DrawMesh(cmd);
                break;
            case eng::DrawCmd::Kind::FillRect:
                DrawRect(cmd);
                break;
        }
    }
}

SDL_Texture* SdlRasterizer::FittedCopy(SDL_Texture* texture, uint64_t raster, const SDL_Rect& src, int w,
                                       int h) {
    if (w <= 0 || h <= 0 || raster == 0 || (w == src.w && h == src.h)) return nullptr;
    const size_t bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
    if (bytes > kFittedBudget / 2) return nullptr;
    const auto [it, inserted] = fitted_.try_emplace(FitKey{raster, src.x, src.y, src.w, src.h, w, h});
    Fitted& f = it->second;
    if (inserted) f.firstFrame = frame_;
    f.lastFrame = frame_;
    // Only what is drawn again in a later frame is worth a copy to keep; a one-off size (a tween) is
    // scaled into the scratch texture instead.
    if (f.texture) return f.texture.get();
    if (f.firstFrame == frame_) return ScratchCopy(texture, src, w, h);
    if (fittedBytes_ + bytes > kFittedBudget) {
        TrimFitted();
        // Full of copies still in use: this one is scaled in the scratch texture. Dropping the least
        // recently drawn
        // instead would, where sizes come round in a cycle (a breathing button), drop each copy just
        // before it is needed again and make one every frame.
        if (fittedBytes_ + bytes > kFittedBudget) return ScratchCopy(texture, src, w, h);
    }
    SdlPtr<SDL_Texture> copy(
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h));
    if (!copy) return nullptr;
    SDL_Texture* screen = SDL_GetRenderTarget(renderer_);
    if (SDL_SetRenderTarget(renderer_, copy.get()) != 0) return nullptr;
    // The very scaling SDL does for a scaled draw: the sprite's pixels stretched as they are.
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(texture, &mode);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    Modulate(texture, {255, 255, 255, 255});
    SDL_RenderCopy(renderer_, texture, &src, nullptr);
    SDL_SetTextureBlendMode(texture, mode);
    BackTo(screen);
    SDL_SetTextureScaleMode(copy.get(), SDL_ScaleModeLinear);
    f.texture = std::move(copy);
    f.bytes = bytes;
    fittedBytes_ += bytes;
    ++fittedMade_;
    return f.texture.get();
}

SDL_Texture* SdlRasterizer::ScratchCopy(SDL_Texture* texture, const SDL_Rect& src, int w, int h) {
    if (!scratch_ || scratchW_ < w || scratchH_ < h) {
        const int sw = std::max(w, scratchW_), sh = std::max(h, scratchH_);
        scratch_.reset(
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, sw, sh));
        scratchW_ = scratch_ ? sw : 0;
        scratchH_ = scratch_ ? sh : 0;
        if (!scratch_) return nullptr;
        SDL_SetTextureScaleMode(scratch_.get(), SDL_ScaleModeLinear);
    }
    SDL_Texture* screen = SDL_GetRenderTarget(renderer_);
    if (SDL_SetRenderTarget(renderer_, scratch_.get()) != 0) return nullptr;
    // The same scaling as a kept copy's, into the top-left w x h of the scratch texture (the rest of it is
    // never drawn from).
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(texture, &mode);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    Modulate(texture, {255, 255, 255, 255});
    const SDL_Rect into{0, 0, w, h};
    SDL_RenderCopy(renderer_, texture, &src, &into);
    SDL_SetTextureBlendMode(texture, mode);
    BackTo(screen);
    return scratch_.get();
}

void SdlRasterizer::TrimFitted() {
    for (auto it = fitted_.begin(); it != fitted_.end();) {
        if (it->second.lastFrame + kFittedIdleFrames < frame_) {
            fittedBytes_ -= it->second.bytes;
            it = fitted_.erase(it);
        } else {
            ++it;
        }
    }
}

void SdlRasterizer::DrawSprite(const eng::DrawCmd& cmd) {
    const float fill = eng::Clamp01(cmd.fill);
    const float w = std::fabs(cmd.w), h = std::fabs(cmd.h);
    if (fill <= 0 || cmd.color.a <= 0 || !(w > 0) || !(h > 0)) return;
    Quad q;
    q.cx = cmd.cx;
    q.cy = cmd.cy;
    q.w = w;
    q.h = h;
    q.rotation = cmd.rotation;
    // A negative size is a mirror, as with a negative scale.
    q.flipX = cmd.flipX != (cmd.w < 0);
    q.flipY = cmd.flipY != (cmd.h < 0);
    q.fill = fill;
    q.method = cmd.fillMethod;
    q.color = ToSdl(cmd.color);
    if (!cmd.sprite.empty()) {
        const SpriteTextures::Found found = sprites_.Get(cmd.sprite, w, h);
        if (!found.texture) return;
        q.texture = found.texture;
        q.texW = found.w;
        q.texH = found.h;
        q.raster = found.id;
        q.opaque = found.opaque;
        q.opaqueInside = found.opaqueInside;
        q.cover = &cmd == cover_;
    }
    DrawQuad(q);
}

void SdlRasterizer::DrawQuad(const Quad& q) {
    if (q.method == eng::FillMethod::Radial360 && q.fill < 1) {
        DrawRadial(q);
        return;
    }
    SDL_Rect src{0, 0, q.texW, q.texH};
    float x0 = -q.w / 2, x1 = q.w / 2, y0 = -q.h / 2, y1 = q.h / 2;
    if (q.fill < 1 && q.method == eng::FillMethod::Horizontal) {
        src.w = std::max(1, static_cast<int>(std::lround(q.texW * q.fill)));
        if (q.flipX)
            x0 = x1 - q.w * q.fill;
        else
            x1 = x0 + q.w * q.fill;
    } else if (q.fill < 1 && q.method == eng::FillMethod::Vertical) {
        src.h = std::max(1, static_cast<int>(std::lround(q.texH * q.fill)));
        src.y = q.texH - src.h;
        if (q.flipY)
            y1 = y0 + q.h * q.fill;
        else
            y0 = y1 - q.h * q.fill;
    }
    if (!q.texture) {
        if (q.rotation == 0) {
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(renderer_, q.color.r, q.color.g, q.color.b, q.color.a);
            if (software_) {
                const SDL_Rect r = PixelBox(q.cx + x0, q.cy + y0, q.cx + x1, q.cy + y1);
                if (r.w > 0 && r.h > 0) SDL_RenderFillRect(renderer_, &r);
            } else {
                const SDL_FRect r{q.cx + x0, q.cy + y0, x1 - x0, y1 - y0};
                SDL_RenderFillRectF(renderer_, &r);
            }
            return;
        }
        const QuadFrame f = FrameOf(q.cx, q.cy, q.rotation, false, false);
        const SDL_FPoint p[4] = {f.ToScreen(x0, y0), f.ToScreen(x1, y0), f.ToScreen(x1, y1),
                                 f.ToScreen(x0, y1)};
        verts_.clear();
        for (const SDL_FPoint& corner : p) verts_.push_back({corner, q.color, {0, 0}});
        static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(renderer_, nullptr, verts_.data(), 4, kQuad, 6);
        return;
    }
    if (software_) {
        if (const int turns = q.rotation == 0 ? 0 : QuarterTurns(q.rotation); turns >= 0) {
            DrawWholePixels(q, src, {x0, y0, x1 - x0, y1 - y0}, turns);
            return;
        }
    }
    // Any other angle (a tween's passing turn) goes to SDL as it is.
    SDL_FRect dst{q.cx + x0, q.cy + y0, x1 - x0, y1 - y0};
    SDL_Texture* texture = q.texture;
    const bool plain = q.rotation == 0 && !q.flipX && !q.flipY;
    if (caching_) {
        // SDL cuts the destination to whole pixels; a copy of exactly that size draws unscaled.
        const int w = static_cast<int>(dst.w), h = static_cast<int>(dst.h);
        if (SDL_Texture* fitted = FittedCopy(q.texture, q.raster, src, w, h)) {
            texture = fitted;
            src = {0, 0, w, h};
            dst.w = static_cast<float>(w);
            dst.h = static_cast<float>(h);
            const bool copy = plain && q.color.a == 255 && (q.opaque || (q.cover && q.opaqueInside));
            SDL_SetTextureBlendMode(fitted, copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        }
    }
    Modulate(texture, q.color);
    if (plain) {
        SDL_RenderCopyF(renderer_, texture, &src, &dst);
        return;
    }
    // Rotate about the whole quad's centre even when the fill has cut part of it away.
    const SDL_FPoint centre{-x0, -y0};
    const int flip = (q.flipX ? SDL_FLIP_HORIZONTAL : 0) | (q.flipY ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyExF(renderer_, texture, &src, &dst, q.rotation, &centre,
                      static_cast<SDL_RendererFlip>(flip));
}

void SdlRasterizer::DrawWholePixels(const Quad& q, SDL_Rect src, const SDL_FRect& part, int turns) {
    // The screen box of the part after its quarter turns about the quad's centre: with y down, each
    // clockwise turn takes (x, y) to (-y, x).
    float l = part.x, t = part.y, r = part.x + part.w, b = part.y + part.h;
    for (int i = 0; i < turns; ++i) {
        const float nl = -b, nt = l, nr = -t, nb = r;
        l = nl, t = nt, r = nr, b = nb;
    }
    const SDL_Rect box = PixelBox(q.cx + l, q.cy + t, q.cx + r, q.cy + b);
    if (box.w <= 0 || box.h <= 0) return;
    // The unturned rectangle that, turned about its own top-left corner, covers exactly that box. SDL
    // turns quarter turns pixel for pixel and places the result by that corner, so the box is kept to
    // the pixel (about any other point it is floored once more, a pixel off from piece to piece).
    const bool across = turns % 2 == 1;
    SDL_Rect dst{box.x, box.y, across ? box.h : box.w, across ? box.w : box.h};
    if (turns == 1 || turns == 2) dst.x += box.w;
    if (turns >= 2) dst.y += box.h;
    const bool plain = turns == 0 && !q.flipX && !q.flipY;
    SDL_Texture* texture = q.texture;
    if (caching_) {
        // A copy of exactly the drawn size blits unscaled.
        if (SDL_Texture* fitted = FittedCopy(q.texture, q.raster, src, dst.w, dst.h)) {
            texture = fitted;
            src = {0, 0, dst.w, dst.h};
            const bool copy = plain && q.color.a == 255 && (q.opaque || (q.cover && q.opaqueInside));
            SDL_SetTextureBlendMode(fitted, copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        }
    }
    Modulate(texture, q.color);
    if (plain) {
        SDL_RenderCopy(renderer_, texture, &src, &dst);
        return;
    }
    const SDL_Point corner{0, 0};
    const int flip = (q.flipX ? SDL_FLIP_HORIZONTAL : 0) | (q.flipY ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyEx(renderer_, texture, &src, &dst, 90.0 * turns, &corner,
                     static_cast<SDL_RendererFlip>(flip));
}

void SdlRasterizer::DrawRadial(const Quad& q) {
    constexpr float kTwoPi = 6.28318530718f;
    const float hw = q.w / 2, hh = q.h / 2;
    const float end = q.fill * kTwoPi;
    // Sweep angle 0 points down; growing angles turn clockwise on screen (down, left, up, right).
    auto direction = [](float a) { return SDL_FPoint{-std::sin(a), std::cos(a)}; };
    float angles[6];
    int count = 0;
    angles[count++] = 0;
    const float corners[4][2] = {{-hw, hh}, {-hw, -hh}, {hw, -hh}, {hw, hh}};
    for (const auto& c : corners) {
        float a = std::atan2(-c[0], c[1]);
        if (a < 0) a += kTwoPi;
        if (a > 0 && a < end) angles[count++] = a;
    }
    angles[count++] = end;
    // At most six angles: a plain insertion sort (std::sort trips GCC 12's bounds warning here).
    for (int i = 1; i < count; ++i)
        for (int j = i; j > 0 && angles[j] < angles[j - 1]; --j) std::swap(angles[j], angles[j - 1]);

    const QuadFrame frame = FrameOf(q.cx, q.cy, q.rotation, q.flipX, q.flipY);
    auto vertex = [&](float x, float y) {
        // Clamped: SDL rejects the whole fan for a coordinate a rounding error below zero.
        return SDL_Vertex{
            frame.ToScreen(x, y), q.color, {eng::Clamp01(x / q.w + 0.5f), eng::Clamp01(y / q.h + 0.5f)}};
    };
    verts_.clear();
    indices_.clear();
    verts_.push_back(vertex(0, 0));
    for (int i = 0; i < count; ++i) {
        const SDL_FPoint d = direction(angles[i]);
        const float tx = std::fabs(d.x) > 1e-6f ? hw / std::fabs(d.x) : 1e30f;
        const float ty = std::fabs(d.y) > 1e-6f ? hh / std::fabs(d.y) : 1e30f;
        const float t = std::min(tx, ty);
        verts_.push_back(vertex(d.x * t, d.y * t));
        if (i > 0) {
            indices_.push_back(0);
            indices_.push_back(i);
            indices_.push_back(i + 1);
        }
    }
    if (q.texture) Modulate(q.texture, {255, 255, 255, 255});  // the vertex colour carries the tint
    SDL_RenderGeometry(renderer_, q.texture, verts_.data(), static_cast<int>(verts_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
}

void SdlRasterizer::DrawText(const eng::DrawCmd& cmd) {
    if (cmd.text.empty() || !(cmd.fontPx > 0) || cmd.color.a <= 0) return;
    const int px = static_cast<int>(std::lround(std::min(cmd.fontPx, static_cast<float>(FontSet::kMaxPx))));
    const int wrap = cmd.w > 0 ? static_cast<int>(std::ceil(cmd.w)) : 0;
    const std::vector<TextTextures::Line>& lines = text_.Layout(cmd.text, px, cmd.bold, wrap);
    int total = 0;
    for (const TextTextures::Line& line : lines) total += line.h;
    const SDL_Color color = ToSdl(cmd.color);
    // Whole pixels keep the glyphs crisp: text textures are drawn 1:1.
    float y = std::round(cmd.cy - total / 2.f);
    for (const TextTextures::Line& line : lines) {
        if (line.texture) {
            float x = cmd.cx - line.w / 2.f;
            if (cmd.align == eng::TextAlign::Left)
                x = cmd.cx - cmd.w / 2;
            else if (cmd.align == eng::TextAlign::Right)
                x = cmd.cx + cmd.w / 2 - line.w;
            x = std::round(x);
            Modulate(line.texture, color);
            const SDL_FRect dst{x, y, static_cast<float>(line.w), static_cast<float>(line.h)};
            if (cmd.rotation == 0) {
                SDL_RenderCopyF(renderer_, line.texture, nullptr, &dst);
            } else {
                const SDL_FPoint centre{cmd.cx - x, cmd.cy - y};
                SDL_RenderCopyExF(renderer_, line.texture, nullptr, &dst, cmd.rotation, &centre,
                                  SDL_FLIP_NONE);
            }
        }
        y += static_cast<float>(line.h);
    }
}

void SdlRasterizer::DrawMesh(const eng::DrawCmd& cmd) {
    const int n = static_cast<int>(cmd.vertices.size());
    const bool valid = cmd.indices.size() % 3 == 0 && std::all_of(cmd.indices.begin(), cmd.indices.end(),
                                                                  [n](int i) { return i >= 0 && i < n; });
    if (!valid) {
        if (badMeshLogged_.insert(cmd.sprite).second)
            eng::Log::Warning("render: mesh with bad indices (sprite '" + cmd.sprite + "'), not drawn");
        return;
    }
    if (cmd.indices.empty() || cmd.color.a <= 0) return;
    SDL_Texture* texture = nullptr;
    if (!cmd.sprite.empty()) {
        float minX = cmd.vertices[0].x, maxX = minX, minY = cmd.vertices[0].y, maxY = minY;
        for (const eng::DrawVertex& v : cmd.vertices) {
            minX = std::min(minX, v.x);
            maxX = std::max(maxX, v.x);
            minY = std::min(minY, v.y);
            maxY = std::max(maxY, v.y);
        }
        const SpriteTextures::Found found =
            sprites_.Get(cmd.sprite, std::max(maxX - minX, 1.f), std::max(maxY - minY, 1.f));
        if (!found.texture) return;
        texture = found.texture;
        Modulate(texture, {255, 255, 255, 255});
    }
    if (caching_ && DrawCachedMesh(cmd, texture)) return;
    verts_.clear();
    // SDL refuses a whole mesh when one texture coordinate strays outside 0..1, even by rounding.
    for (const eng::DrawVertex& v : cmd.vertices)
        verts_.push_back({{v.x, v.y}, Multiply(v.color, cmd.color), {eng::Clamp01(v.u), eng::Clamp01(v.v)}});
    // A mesh always blends: an untextured one takes the renderer's draw mode, which a clear leaves at
    // "none" (the lessons' veil then covered the whole screen when nothing was drawn between them).
    if (texture)
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    else
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, texture, verts_.data(), n, cmd.indices.data(),
                       static_cast<int>(cmd.indices.size()));
}

bool SdlRasterizer::DrawCachedMesh(const eng::DrawCmd& cmd, SDL_Texture* texture) {
    float minX = cmd.vertices[0].x, maxX = minX, minY = cmd.vertices[0].y, maxY = minY;
    for (const eng::DrawVertex& v : cmd.vertices) {
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y);
        maxY = std::max(maxY, v.y);
    }
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    const int x0 = std::max(0, static_cast<int>(std::floor(minX))),
              y0 = std::max(0, static_cast<int>(std::floor(minY)));
    const int x1 = std::min(outW, static_cast<int>(std::ceil(maxX)) + 1);
    const int y1 = std::min(outH, static_cast<int>(std::ceil(maxY)) + 1);
    // Small meshes are cheap to draw; a big one (a dimming veil) costs a temporary surface each time.
    if (x1 <= x0 || y1 <= y0 || (x1 - x0) * (y1 - y0) < kMinCachedMeshPixels) return false;
    auto it = std::find_if(meshes_.begin(), meshes_.end(),
                           [&](const CachedMesh& m) { return SameCmd(m.cmd, cmd); });
    if (it == meshes_.end()) {
        if (meshes_.size() >= kMaxCachedMeshes) meshes_.erase(meshes_.begin());
        meshes_.push_back({cmd, nullptr, {}, frame_, frame_});
        return false;
    }
    it->lastFrame = frame_;
    if (!it->texture) {
        if (it->firstFrame == frame_) return false;
        // The mesh's own pixels, colour and alpha as they are, on a clear square: blending that copy
        // later is the very blit SDL ends a blended triangle fill with.
        const SDL_Rect box{x0, y0, x1 - x0, y1 - y0};
        SdlPtr<SDL_Texture> copy(
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, box.w, box.h));
        if (!copy) return false;
        SDL_Texture* screen = SDL_GetRenderTarget(renderer_);
        if (SDL_SetRenderTarget(renderer_, copy.get()) != 0) return false;
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
        SDL_RenderClear(renderer_);
        SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
        if (texture) {
            SDL_GetTextureBlendMode(texture, &mode);
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        }
        verts_.clear();
        for (const eng::DrawVertex& v : cmd.vertices)
            verts_.push_back({{v.x - static_cast<float>(box.x), v.y - static_cast<float>(box.y)},
                              Multiply(v.color, cmd.color),
                              {eng::Clamp01(v.u), eng::Clamp01(v.v)}});
        SDL_RenderGeometry(renderer_, texture, verts_.data(), static_cast<int>(verts_.size()),
                           cmd.indices.data(), static_cast<int>(cmd.indices.size()));
        if (texture) SDL_SetTextureBlendMode(texture, mode);
        BackTo(screen);
        SDL_SetTextureBlendMode(copy.get(), SDL_BLENDMODE_BLEND);
        it->texture = std::move(copy);
        it->box = box;
    }
    SDL_RenderCopy(renderer_, it->texture.get(), nullptr, &it->box);
    return true;
}

void SdlRasterizer::DrawRect(const eng::DrawCmd& cmd) {
    const float w = std::fabs(cmd.w), h = std::fabs(cmd.h);
    if (cmd.color.a <= 0 || !(w > 0) || !(h > 0)) return;
    Quad q;
    q.cx = cmd.cx;
    q.cy = cmd.cy;
    q.w = w;
    q.h = h;
    q.rotation = cmd.rotation;
    q.color = ToSdl(cmd.color);
    DrawQuad(q);
}

}  // namespace plat
