// Records what the game did for the outside world (sounds, URLs, scene loads, log lines) for the driver.
#pragma once
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace eng {

class EventLog {
  public:
    /// A run that no driver drains (a window, the browser page) keeps at most this many of the latest
    /// events, so the log cannot grow for as long as the game is played.
    static constexpr size_t kMaxKept = 20000;

    /// Adds one event; `type` becomes the "type" field, the rest is copied in.
    void Add(const std::string& type, nlohmann::ordered_json fields = nlohmann::ordered_json::object()) {
        if (!enabled) return;
        nlohmann::ordered_json e;
        e["type"] = type;
        for (auto& [k, v] : fields.items()) e[k] = v;
        if (events_.size() >= kMaxKept)  // drops the older half at once: O(1) a call on average
            events_.erase(events_.begin(), events_.begin() + static_cast<std::ptrdiff_t>(kMaxKept / 2));
        events_.push_back(std::move(e));
    }
    /// Everything since the last call, in order.
    std::vector<nlohmann::ordered_json> Drain() {
        std::vector<nlohmann::ordered_json> out;
        out.swap(events_);
        return out;
    }
    const std::vector<nlohmann::ordered_json>& Peek() const { return events_; }
    bool enabled = true;

  private:
    std::vector<nlohmann::ordered_json> events_;
};

}  // namespace eng
