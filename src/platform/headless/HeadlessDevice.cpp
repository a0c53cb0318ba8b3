// Headless device: what the game asks of the outside world is recorded, never performed.
#include "platform/headless/HeadlessDevice.h"

namespace plat {

HeadlessDevice::HeadlessDevice(eng::EventLog& events, std::string language, std::string applicationId,
                               eng::Rect safeArea)
    : events_(events),
      language_(std::move(language)),
      applicationId_(std::move(applicationId)),
      safeArea_(safeArea) {}

void HeadlessDevice::OpenUrl(const std::string& url) {
    events_.Add("url", {{"url", url}});
}

// Replaces whatever SetClipboard stored before, so Clipboard() returns the shared text afterwards;
// title and target are kept only in the log entry.
void HeadlessDevice::Share(const std::string& text, const std::string& title, const std::string& target) {
    clipboard_ = text;
    events_.Add("share", {{"text", text}, {"title", title}, {"target", target}});
}

// Logged whatever CanVibrate() returns: an entry shows that the call was made, not that the device
// could buzz.
void HeadlessDevice::Vibrate(int milliseconds) {
    events_.Add("vibrate", {{"ms", milliseconds}});
}

// No state is kept, so repeating the same value adds another entry.
void HeadlessDevice::SetKeepScreenOn(bool on) {
    events_.Add("keep_screen_on", {{"on", on}});
}

}  // namespace plat
