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
    /// Opens the link in a new tab, never in place of the game. The game's own store page (rating it)
    /// shares the page's address instead, as ShareLink does.
    void OpenUrl(const std::string& url) override;
    /// ShareLink: the text goes out with the page's own address.
    void Share(const std::string& text, const std::string& title, const std::string& target) override;
    /// Shares `text` (may be empty) followed by the page's own address (origin and path, no flags):
    /// through the browser's share sheet (Web Share) where it has one, otherwise copied to the clipboard
    /// with a short notice over the page.
    static void ShareLink(const std::string& text, const std::string& title);
    /// A page is closed by the browser: the game offers no Exit.
    bool CanQuit() override { return false; }
    /// Where the browser has the Vibration API (phones' browsers).
    bool CanVibrate() override;
    void Vibrate(int milliseconds) override;
    /// Asks for a screen wake lock (where the browser grants one) or releases it.
    void SetKeepScreenOn(bool on) override;
    /// The canvas less the insets the browser reports for notches and rounded corners, in pixels.
    eng::Rect SafeArea() override;
    void SetClipboard(const std::string& text) override;

  private:
    /// Whether `url` is a store page of this app (its "id=" query names our identifier).
    bool IsOwnStorePage(const std::string& url) const;

    std::string applicationId_;
    const SdlWindow* window_;
};

}  // namespace plat
