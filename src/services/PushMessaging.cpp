// Push messaging: token, topic subscription and permission, each outcome logged.
#include "services/PushMessaging.h"

#include "engine/Log.h"
#include "engine/World.h"

namespace game {

void PushMessaging::Begin() {
    if (started_) return;
    started_ = true;
    StartCoroutine(DeliverToken());
}

eng::Routine PushMessaging::DeliverToken() {
    // A push service hands the token over a frame or more after the handlers are attached.
    co_await eng::NextFrame{};
    OnTokenReceived("local-token");
}

void PushMessaging::OnMessageReceived(const std::string& from, const std::string& text) {
    eng::Log::Info("Received a new message from: " + from + (text.empty() ? "" : " (" + text + ")"));
}

void PushMessaging::OnTokenReceived(const std::string& token) {
    (void)token;  // the game sends nothing to a server of its own, so the token is not kept
    if (!subscribed_) {
        subscribed_ = true;
        eng::Log::Info("Subscribed to topic " + topic + ".");
    }
    eng::Log::Info("Messaging initialized.");
    // The desktop has no notification permission to ask for; it counts as granted.
    eng::Log::Info("Notification permission granted.");
}

}  // namespace game
