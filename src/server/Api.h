// The online boards' HTTP API (JSON over HTTP; docs/server.md): players, runs, submissions, boards.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "server/Db.h"
#include "server/RateLimiter.h"
#include "server/Verifier.h"

namespace httplib {
class Server;
}

namespace server {

struct ApiLimits {
    size_t maxBodyBytes = 64 * 1024;  ///< larger request bodies are refused with 413
    int maxDrops = 5000;              ///< longest recording accepted
    int registerPerAddressPerMinute = 20;
    int runsPerPlayerPerMinute = 30;
    int submitsPerPlayerPerMinute = 30;
    int submitsPerAddressPerMinute = 120;
    int maxTop = 100;  ///< most rows one board read returns
    /// An issued run not submitted within this many days is refused (410) and pruned; decided runs stay.
    int runExpiryDays = 30;
    /// Requests come through a proxy that appends the client's address to X-Forwarded-For (and the
    /// server is reachable through it only): the per-address limits count that address.
    bool behindProxy = false;
};

/// The seed of the daily game of `date` (YYYY-MM-DD), or none while the game has no daily game.
std::optional<uint64_t> DailySeedFor(const std::string& date);

class Api {
  public:
    Api(Db& db, Verifier& verifier, ApiLimits limits);
    /// Adds the routes, the body limit and the JSON error answers to `http`.
    void Mount(httplib::Server& http);
    /// Deletes the issued runs older than the expiry, a batch at a time; returns how many went. Only
    /// runs still in state "issued" go, so no decided run (and no score told to a client) is touched.
    int64_t PruneExpiredRuns();

  private:
    Db& db_;
    Verifier& verifier_;
    ApiLimits limits_;
    RateLimiter registerByAddress_, runsByPlayer_, submitsByPlayer_, submitsByAddress_;
};

}  // namespace server
