// Desktop device services through SDL: locale, URL opening, clipboard, screen saver.
#include "platform/sdl/SdlDevice.h"

#include "engine/Log.h"
#include "platform/sdl/SdlWindow.h"

namespace plat {

SdlDevice::SdlDevice(std::string applicationId, const SdlWindow* window)
    : applicationId_(std::move(applicationId)), window_(window) {}

// Takes the first usable entry, since SDL lists locales in order of preference: "C" followed by
// "de" with country "AT" gives "de-AT", and a list with no usable entry leaves "en".
std::string SdlDevice::Language() {
    std::string result = "en";
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return result;
    // SDL ends the array with an entry whose language is null.
    for (const SDL_Locale* l = locales; l->language; ++l) {
        const std::string language = l->language;
        // "C" and "POSIX" say nothing about the player's language.
        if (language.empty() || language == "C" || language == "POSIX") continue;
        result = language;
        // The country may be null, in which case the bare language stands.
        if (l->country && *l->country) result += std::string("-") + l->country;
        break;
    }
    // The caller owns the list; the result holds its own copies of the strings, so it outlives
    // this.
    SDL_free(locales);
    return result;
}

void SdlDevice::OpenUrl(const std::string& url) {
    eng::Log::Info("device: opening " + url);
    if (SDL_OpenURL(url.c_str()) != 0)
        eng::Log::Warning("device: cannot open " + url + ": " + SDL_GetError());
}

void SdlDevice::Share(const std::string& text, const std::string& title, const std::string& target) {
    SetClipboard(text);
    eng::Log::Info("device: share \"" + title + "\" for " + target + " copied to the clipboard: " + text);
}

void SdlDevice::SetKeepScreenOn(bool on) {
    if (on)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

// Asks the window on each call rather than keeping a size; without a window the rectangle is
// value-initialised.
eng::Rect SdlDevice::SafeArea() {
    if (!window_) return {};
    const SDL_Point px = window_->PixelSize();
    return {0, 0, static_cast<float>(px.x), static_cast<float>(px.y)};
}

// A failure is only logged, so callers such as Share get no sign of it.
void SdlDevice::SetClipboard(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) != 0)
        eng::Log::Warning(std::string("device: clipboard unavailable: ") + SDL_GetError());
}

}  // namespace plat
