// Device services in a browser page: navigator.languages, links in a new tab, the share sheet, wake lock,
// the notch insets the browser reports (env(safe-area-inset-*)).
#pragma once
#include <string>

#include "engine/Device.h"

namespace plat {

class SdlWindow;

class WebDevice : public eng::IDevice {
  public:
    /// `window` gives the canvas size in pixels and must outlive the device.
    WebDevice(std::string applicationId, const SdlWindow* window);

    /// The first of navigator.languages ("en" when the browser names none).
    std::string Language() override;
    std::string ApplicationId() override { return applicationId_; }
    /// Opens the link in a new tab, never in place of the game.
    void OpenUrl(const std::string& url) override;
    /// The browser's share sheet where it has one, else the clipboard.
    void Share(const std::string& text, const std::string& title, const std::string& target) override;
    /// Asks for a screen wake lock (where the browser grants one) or releases it.
    void SetKeepScreenOn(bool on) override;
    /// The canvas less the insets the browser reports for notches and rounded corners, in pixels.
    eng::Rect SafeArea() override;
    void SetClipboard(const std::string& text) override;

  private:
    std::string applicationId_;
    const SdlWindow* window_;
};

}  // namespace plat
