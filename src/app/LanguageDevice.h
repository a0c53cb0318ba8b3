// A device whose language is the one asked for on the command line (or the page's address), while
// everything else is the platform's.
#pragma once
#include <memory>
#include <string>
#include <utility>

#include "engine/Device.h"

namespace app {

class LanguageDevice : public eng::IDevice {
  public:
    LanguageDevice(std::unique_ptr<eng::IDevice> inner, std::string language)
        : inner_(std::move(inner)), language_(std::move(language)) {}

    std::string Language() override { return language_; }
    std::string ApplicationId() override { return inner_->ApplicationId(); }
    void OpenUrl(const std::string& url) override { inner_->OpenUrl(url); }
    void Share(const std::string& text, const std::string& title, const std::string& target) override {
        inner_->Share(text, title, target);
    }
    void SetKeepScreenOn(bool on) override { inner_->SetKeepScreenOn(on); }
    eng::Rect SafeArea() override { return inner_->SafeArea(); }
    void SetClipboard(const std::string& text) override { inner_->SetClipboard(text); }
    bool CanQuit() override { return inner_->CanQuit(); }
    bool CanVibrate() override { return inner_->CanVibrate(); }
    void Vibrate(int milliseconds) override { inner_->Vibrate(milliseconds); }

  private:
    std::unique_ptr<eng::IDevice> inner_;
    std::string language_;
};

/// `device` as it is, or speaking `language` when one was asked for.
inline std::unique_ptr<eng::IDevice> WithLanguage(std::unique_ptr<eng::IDevice> device,
                                                  const std::string& language) {
    if (language.empty()) return device;
    return std::make_unique<LanguageDevice>(std::move(device), language);
}

}  // namespace app
