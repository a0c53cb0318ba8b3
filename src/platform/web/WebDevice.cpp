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

EM_JS(void, bw_js_share, (const char* text, const char* title), {
    var t = UTF8ToString(text), h = UTF8ToString(title);
    if (navigator.share) {
        // Dismissing the share sheet rejects the promise; the empty catch keeps that from
        // surfacing as an unhandled rejection.
        navigator.share({ title: h, text: t }).catch(function () {});
    } else if (navigator.clipboard) {
        // The fallback copies the text alone; the title is dropped.
        navigator.clipboard.writeText(t).catch(function () {});
    }
});

// Does nothing, without an error, where the page has no clipboard object, and a refused write is
// swallowed too.
EM_JS(void, bw_js_clipboard, (const char* text), {
    if (navigator.clipboard) navigator.clipboard.writeText(UTF8ToString(text)).catch(function () {});
});

EM_JS(void, bw_js_keep_screen_on, (int on), {
    if (!("wakeLock" in navigator)) return;
    if (on) {
        // The lock arrives asynchronously, so it is kept on Module, where a later call with 0
        // finds it to release.
        navigator.wakeLock.request("screen").then(function (l) { Module.bwWakeLock = l; }).catch(function () {});
    } else if (Module.bwWakeLock) {
        Module.bwWakeLock.release().catch(function () {});
        Module.bwWakeLock = null;
    }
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

void WebDevice::OpenUrl(const std::string& url) {
    eng::Log::Info("device: opening " + url + " in a new tab");
    bw_js_open_url(url.c_str());
}

// The target goes into the log only; the browser is handed just the text and the title.
void WebDevice::Share(const std::string& text, const std::string& title, const std::string& target) {
    eng::Log::Info("device: share \"" + title + "\" for " + target + ": " + text);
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

void WebDevice::SetClipboard(const std::string& text) {
    bw_js_clipboard(text.c_str());
}

}  // namespace plat
#endif  // __EMSCRIPTEN__
