// Image bytes decoded through SDL_image into a surface that is dropped at once: only the verdict counts.
#include "platform/sdl/ImageDecode.h"

#include <SDL.h>
#include <SDL_image.h>

#include <climits>

namespace plat {

bool DecodesAsImage(std::string_view bytes, std::string& error) {
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT_MAX)) {
        error = "no image bytes";
        return false;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) {
        error = SDL_GetError();
        return false;
    }
    SDL_Surface* surface = IMG_Load_RW(rw, 1);
    if (!surface) {
        error = std::string("the image does not decode (") + IMG_GetError() + ")";
        return false;
    }
    SDL_FreeSurface(surface);
    return true;
}

}  // namespace plat
