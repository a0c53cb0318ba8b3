// Counts requests per key in one-minute windows and says when a key has had its share.
#pragma once
#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace server {

class RateLimiter {
  public:
    /// `perMinute` requests per key per window; 0 or less lets everything through.
    explicit RateLimiter(int perMinute) : perMinute_(perMinute) {}
    /// Counts one request for `key`; false when the key is over its limit in this minute.
    bool Allow(const std::string& key) {
        if (perMinute_ <= 0) return true;
        const auto now = std::chrono::steady_clock::now();
        std::lock_guard lock(mutex_);
        if (now - windowStart_ >= std::chrono::minutes(1)) {
            counts_.clear();
            windowStart_ = now;
        }
        return ++counts_[key] <= perMinute_;
    }

  private:
    int perMinute_;
    std::mutex mutex_;
    std::chrono::steady_clock::time_point windowStart_ = std::chrono::steady_clock::now();
    std::unordered_map<std::string, int> counts_;
};

}  // namespace server
