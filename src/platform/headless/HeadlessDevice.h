// Device services with no device: fixed language and identity, links and shares go to the event log.
#pragma once
#include <string>

#include "engine/Device.h"
#include "engine/EventLog.h"

namespace plat {

class HeadlessDevice : public eng::IDevice {
  public:
    /// `events` must outlive this object. The safe area defaults to a whole 1080x1920 screen.
    HeadlessDevice(eng::EventLog& events, std::string language, std::string applicationId,
                   eng::Rect safeArea = {0, 0, 1080, 1920});

    std::string Language() override { return language_; }
    std::string ApplicationId() override { return applicationId_; }
    /// {"type":"url","url"}
    void OpenUrl(const std::string& url) override;
    /// {"type":"share","text","title","target"}; the text also lands on the clipboard.
    void Share(const std::string& text, const std::string& title, const std::string& target) override;
    /// {"type":"keep_screen_on","on"}
    void SetKeepScreenOn(bool on) override;
    eng::Rect SafeArea() override { return safeArea_; }
    void SetClipboard(const std::string& text) override { clipboard_ = text; }
    /// No buzz unless a test gives the device one (SetCanVibrate).
    bool CanVibrate() override { return canVibrate_; }
    /// {"type":"vibrate","ms"}
    void Vibrate(int milliseconds) override;
    void SetCanVibrate(bool on) { canVibrate_ = on; }

    void SetLanguage(std::string language) { language_ = std::move(language); }
    void SetSafeArea(eng::Rect area) { safeArea_ = area; }
    const std::string& Clipboard() const { return clipboard_; }

  private:
    eng::EventLog& events_;
    std::string language_, applicationId_, clipboard_;
    eng::Rect safeArea_;
    bool canVibrate_ = false;
};

}  // namespace plat
