// Owning smart pointers for SDL, SDL_ttf and SDL_mixer objects, and texture creation in one pixel format.
#pragma once
#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <memory>

namespace plat {

struct SdlDeleter {
    void operator()(SDL_Window* p) const { SDL_DestroyWindow(p); }
    void operator()(SDL_Renderer* p) const { SDL_DestroyRenderer(p); }
    void operator()(SDL_Texture* p) const { SDL_DestroyTexture(p); }
    void operator()(SDL_Surface* p) const { SDL_FreeSurface(p); }
    void operator()(TTF_Font* p) const { TTF_CloseFont(p); }
    void operator()(Mix_Chunk* p) const { Mix_FreeChunk(p); }
};

template <class T>
using SdlPtr = std::unique_ptr<T, SdlDeleter>;

/// A blended texture from a surface, in ARGB8888: the software renderer only has fast blitters
/// (alpha and colour modulation included) between surfaces of that format.
inline SdlPtr<SDL_Texture> TextureFromSurface(SDL_Renderer* renderer, SDL_Surface* surface) {
    SdlPtr<SDL_Surface> converted;
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        converted.reset(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0));
        if (!converted) return nullptr;
        surface = converted.get();
    }
    SdlPtr<SDL_Texture> texture(SDL_CreateTextureFromSurface(renderer, surface));
    if (texture) SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    return texture;
}

}  // namespace plat
