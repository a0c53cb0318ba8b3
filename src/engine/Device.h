// Device services the game asks the platform for: language, identity, links, sharing, screen.
#pragma once
#include <string>

#include "engine/Math.h"

namespace eng {

class IDevice {
  public:
    virtual ~IDevice() = default;
    /// The platform's preferred language as a code such as "en", "zh-Hant" or "pt_BR" (raw, not mapped).
    virtual std::string Language() = 0;
    /// This app's own application identifier (package name).
    virtual std::string ApplicationId() = 0;
    virtual void OpenUrl(const std::string& url) = 0;
    /// Offers text to the platform's share sheet (desktop: clipboard).
    virtual void Share(const std::string& text, const std::string& title, const std::string& target) = 0;
    virtual void SetKeepScreenOn(bool on) = 0;
    /// Safe area in screen pixels (whole screen when the platform has no notch).
    virtual Rect SafeArea() = 0;
    /// Clipboard text (used by the desktop share).
    virtual void SetClipboard(const std::string& text) { (void)text; }
    /// Whether the game may end itself (a browser page is closed by the browser, never by the game).
    virtual bool CanQuit() { return true; }
    /// Whether the device can buzz (a phone's browser); Vibrate does nothing where it cannot.
    virtual bool CanVibrate() { return false; }
    virtual void Vibrate(int milliseconds) { (void)milliseconds; }
};

}  // namespace eng
