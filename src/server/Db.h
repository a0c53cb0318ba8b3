// The PostgreSQL side of the server: a small pool of connections that reconnect after the database
// restarts, and the versioned migrations.
#pragma once
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <pqxx/pqxx>
#include <stdexcept>
#include <string>
#include <vector>

namespace server {

/// The database cannot be reached now (down, restarting, refusing connections): worth a retry later.
struct DbUnavailable : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Db {
  public:
    /// Nothing connects until a connection is first asked for.
    Db(std::string url, int poolSize);
    ~Db();
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;

    /// Runs `fn` on a pooled connection. A broken connection is dropped (the next use reconnects) and
    /// reported as DbUnavailable, as is a failure to connect; SQL errors pass through as pqxx throws them.
    void With(const std::function<void(pqxx::connection&)>& fn);

    /// Applies every migration in `dir` (files NNN_name.sql) newer than the schema, each in its own
    /// transaction, under an advisory lock so two servers starting together do not both apply one.
    /// Returns the schema version reached. Throws on any failure.
    int Migrate(const std::string& dir);

  private:
    std::string url_;
    std::mutex mutex_;
    std::condition_variable freed_;
    std::vector<std::unique_ptr<pqxx::connection>> idle_;
    int free_ = 0;
};

}  // namespace server
