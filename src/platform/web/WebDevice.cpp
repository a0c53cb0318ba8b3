// Device services in a browser page (only in the WebAssembly build).
#ifdef __EMSCRIPTEN__
#include "platform/web/WebDevice.h"

#include <emscripten.h>

#include <cstdlib>

#include "engine/Log.h"
#include "platform/sdl/SdlWindow.h"

namespace plat {
namespace {

// clang-format off
EM_JS(char*, bw_js_language, (), {
    var langs = (navigator.languages && navigator.languages.length) ? navigator.languages : [navigator.language || "en"];
    return allocateUTF8(String(langs[0] || "en"));
});

// With "noopener" window.open normally returns null, so clearing the opener matters only where a
// window is returned all the same.
EM_JS(void, bw_js_open_url, (const char* url), {
    var w = window.open(UTF8ToString(url), "_blank", "noopener");
    if (w) w.opener = null;
});

// The page's share (web.js): the share sheet with the page's own link, else the link copied with a notice.
EM_JS(void, bw_js_share, (const char* text, const char* title), {
    if (Module.bwShare) Module.bwShare(UTF8ToString(text), UTF8ToString(title));
});

// Does nothing, without an error, where the page has no clipboard object, and a refused write is
// swallowed too.
EM_JS(void, bw_js_clipboard, (const char* text), {
    if (navigator.clipboard) navigator.clipboard.writeText(UTF8ToString(text)).catch(function () {});
});

EM_JS(void, bw_js_keep_screen_on, (int on), {
    if (Module.bwKeepScreenOn) Module.bwKeepScreenOn(on);
});

EM_JS(int, bw_js_can_vibrate, (), {
    return typeof navigator.vibrate === "function" ? 1 : 0;
});

EM_JS(void, bw_js_vibrate, (int ms), {
    if (Module.bwVibrate) Module.bwVibrate(ms);
});

// Insets in CSS pixels, read from the probe element the page keeps (web.js); [top, right, bottom, left].
EM_JS(double, bw_js_inset, (int side), {
    return Module.bwSafeInset ? Module.bwSafeInset(side) * (window.devicePixelRatio || 1) : 0;
});
// clang-format on

}  // namespace

WebDevice::WebDevice(std::string applicationId, const SdlWindow* window)
    : applicationId_(std::move(applicationId)), window_(window) {}

// allocateUTF8 puts the string on the C heap and leaves it to the caller, so it is copied into a
// std::string before being freed.
std::string WebDevice::Language() {
    char* raw = bw_js_language();
    std::string lang = raw ? raw : "en";
    std::free(raw);
    return lang.empty() ? "en" : lang;
}

bool WebDevice::IsOwnStorePage(const std::string& url) const {
    const std::string key = "id=" + applicationId_;
    const size_t at = url.find(key);
    if (at == std::string::npos || at == 0 || (url[at - 1] != '?' && url[at - 1] != '&')) return false;
    const size_t end = at + key.size();
    return end == url.size() || url[end] == '&' || url[end] == '#';
}

void WebDevice::OpenUrl(const std::string& url) {
    // A page has no store entry to rate: the player is offered the page's own address to pass on instead.
    if (IsOwnStorePage(url)) {
        eng::Log::Info("device: the store page " + url + " stands for this page; sharing its address");
        ShareLink("", "");
        return;
    }
    eng::Log::Info("device: opening " + url + " in a new tab");
    bw_js_open_url(url.c_str());
}

void WebDevice::Share(const std::string& text, const std::string& title, const std::string& target) {
    eng::Log::Info("device: share \"" + title + "\" for " + target + ": " + text);
    ShareLink(text, title);
}

void WebDevice::ShareLink(const std::string& text, const std::string& title) {
    bw_js_share(text.c_str(), title.c_str());
}

void WebDevice::SetKeepScreenOn(bool on) {
    bw_js_keep_screen_on(on ? 1 : 0);
}

// The insets are scaled by devicePixelRatio to match PixelSize. At ratio 3, a 1170x2532 canvas
// with insets of 47 at the top and 34 at the bottom gives 141 and 102 pixels, hence a 1170x2289
// area starting at y 141. Without a window the result is a default rectangle.
eng::Rect WebDevice::SafeArea() {
    if (!window_) return {};
    const SDL_Point px = window_->PixelSize();
    // The side numbers follow the probe's order: 0 top, 1 right, 2 bottom, 3 left.
    const float top = static_cast<float>(bw_js_inset(0)), right = static_cast<float>(bw_js_inset(1)),
                bottom = static_cast<float>(bw_js_inset(2)), left = static_cast<float>(bw_js_inset(3));
    return {left, top, static_cast<float>(px.x) - left - right, static_cast<float>(px.y) - top - bottom};
}

bool WebDevice::CanVibrate() {
    return bw_js_can_vibrate() != 0;
}

void WebDevice::Vibrate(int milliseconds) {
    bw_js_vibrate(milliseconds);
}

void WebDevice::SetClipboard(const std::string& text) {
    bw_js_clipboard(text.c_str());
}

}  // namespace plat
#endif  // __EMSCRIPTEN__
