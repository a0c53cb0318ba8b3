// Desktop device services: system language, links in the browser, sharing via the clipboard, screen saver.
#pragma once
#include <string>

#include "engine/Device.h"

namespace plat {

class SdlWindow;

class SdlDevice : public eng::IDevice {
  public:
    /// `window` (may be null) gives the safe area and must outlive the device.
    explicit SdlDevice(std::string applicationId, const SdlWindow* window = nullptr);

    /// "ll" or "ll-CC" from the preferred locales; "en" when the system names none.
    std::string Language() override;
    std::string ApplicationId() override { return applicationId_; }
    void OpenUrl(const std::string& url) override;
    /// The desktop has no share sheet: the text goes to the clipboard and the log.
    void Share(const std::string& text, const std::string& title, const std::string& target) override;
    void SetKeepScreenOn(bool on) override;
    /// The whole window in pixels (no notches on the desktop).
    eng::Rect SafeArea() override;
    void SetClipboard(const std::string& text) override;

  private:
    std::string applicationId_;
    const SdlWindow* window_;
};

}  // namespace plat
