// Push messaging: subscribes to the game's topic and logs what arrives. The desktop has no push service,
// so the registration token is made locally and messages come only through OnMessageReceived.
#pragma once
#include <string>

#include "engine/Component.h"

namespace game {

class PushMessaging : public eng::Component {
  public:
    std::string topic = "TestTopic";

    /// Attaches the message and token handlers; called once the analytics check says the service is there.
    void Begin();
    /// A message arrived: only logged.
    void OnMessageReceived(const std::string& from, const std::string& text);
    /// A registration token arrived: accepted without keeping it; subscribes and asks for permission.
    void OnTokenReceived(const std::string& token);

  private:
    eng::Routine DeliverToken();

    bool started_ = false;
    bool subscribed_ = false;
};

}  // namespace game
