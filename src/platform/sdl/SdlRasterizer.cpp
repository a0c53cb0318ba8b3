// DrawList painter on SDL_Renderer: sprite quads with fills and flips, cached text, meshes, rectangles.
#include "platform/sdl/SdlRasterizer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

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

}  // namespace

SdlRasterizer::SdlRasterizer(SDL_Renderer* renderer, const eng::SpriteCatalog& sprites, FontSet& fonts)
    : renderer_(renderer), sprites_(renderer, sprites), text_(renderer, fonts) {}

void SdlRasterizer::Render(const eng::DrawList& list) {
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
    if (IMG_SavePNG(shot.get(), path.c_str()) != 0) {
        eng::Log::Warning("render: cannot write " + path + ": " + IMG_GetError());
        return false;
    }
    return true;
}

void SdlRasterizer::Draw(const eng::DrawList& list) {
    sprites_.BeginFrame();
    text_.BeginFrame();
    const SDL_Color clear = ToSdl(list.clear);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(renderer_);
    for (const eng::DrawCmd& cmd : list.cmds) {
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
            const SDL_FRect r{q.cx + x0, q.cy + y0, x1 - x0, y1 - y0};
            SDL_RenderFillRectF(renderer_, &r);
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
    Modulate(q.texture, q.color);
    const SDL_FRect dst{q.cx + x0, q.cy + y0, x1 - x0, y1 - y0};
    if (q.rotation == 0 && !q.flipX && !q.flipY) {
        SDL_RenderCopyF(renderer_, q.texture, &src, &dst);
        return;
    }
    // Rotate about the whole quad's centre even when the fill has cut part of it away.
    const SDL_FPoint centre{-x0, -y0};
    const int flip = (q.flipX ? SDL_FLIP_HORIZONTAL : 0) | (q.flipY ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyExF(renderer_, q.texture, &src, &dst, q.rotation, &centre,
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
    verts_.clear();
    // SDL refuses a whole mesh when one texture coordinate strays outside 0..1, even by rounding.
    for (const eng::DrawVertex& v : cmd.vertices)
        verts_.push_back({{v.x, v.y}, Multiply(v.color, cmd.color), {eng::Clamp01(v.u), eng::Clamp01(v.v)}});
    SDL_RenderGeometry(renderer_, texture, verts_.data(), n, cmd.indices.data(),
                       static_cast<int>(cmd.indices.size()));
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
