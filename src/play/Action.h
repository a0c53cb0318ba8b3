// A multicast callback: every added handler runs, in the order added, when it is invoked.
#pragma once
#include <functional>
#include <vector>

namespace game {

class Action {
  public:
    void Add(std::function<void()> fn) { handlers_.push_back(std::move(fn)); }
    void Invoke() const {
        auto copy = handlers_;  // a handler may add more while we run
        for (auto& h : copy)
            if (h) h();
    }
    void Clear() { handlers_.clear(); }
    size_t Count() const { return handlers_.size(); }

  private:
    std::vector<std::function<void()>> handlers_;
};

}  // namespace game
