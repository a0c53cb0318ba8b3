// Connection pool and migrations.
#include "server/Db.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace server {

// Hands pooled PostgreSQL connections to callers and brings the schema up to date. With takes one
// of a fixed number of slots, lends a connection to the callback and returns the slot however the
// callback ends; Migrate does its work inside one With call. The slot count and the idle
// connections share one mutex, and a pool has at least one slot, since With waits without a time
// limit for a free one.
Db::Db(std::string url, int poolSize) : url_(std::move(url)), free_(std::max(1, poolSize)) {}

Db::~Db() = default;

void Db::With(const std::function<void(pqxx::connection&)>& fn) {
    std::unique_ptr<pqxx::connection> c;
    {
        std::unique_lock lock(mutex_);
        freed_.wait(lock, [this] { return free_ > 0; });
        --free_;
        if (!idle_.empty()) {
            c = std::move(idle_.back());
            idle_.pop_back();
        }
    }
    // Whatever happens, the slot goes back; the connection only when it is still good.
    struct Release {
        Db& db;
        std::unique_ptr<pqxx::connection>& c;
        ~Release() {
            std::lock_guard lock(db.mutex_);
            // A handler that reset the connection leaves null here, so a broken one is never
            // pooled and the slot's next user connects afresh.
            if (c && c->is_open()) db.idle_.push_back(std::move(c));
            ++db.free_;
            db.freed_.notify_one();
        }
    } release{*this, c};
    try {
        // Connecting happens outside the mutex, so a slow connect does not hold up callers that
        // find an idle connection.
        if (!c) c = std::make_unique<pqxx::connection>(url_);
        fn(*c);
    } catch (const pqxx::broken_connection& e) {
        c.reset();
        throw DbUnavailable(e.what());
    } catch (const pqxx::in_doubt_error& e) {
        c.reset();
        throw DbUnavailable(e.what());
    } catch (const pqxx::sql_error& e) {
        // A server shutting down ends sessions with these; the connection is no use afterwards.
        const std::string state = e.sqlstate();
        // Prefix tests on the SQLSTATE: 57P01 becomes DbUnavailable, while 23505 is rethrown as it
        // came and its connection stays in the pool.
        if (state.rfind("57P", 0) == 0 || state.rfind("08", 0) == 0) {
            c.reset();
            throw DbUnavailable(e.what());
        }
        throw;
    }
}

int Db::Migrate(const std::string& dir) {
    // Sorted by number, not by file name, so 10 runs after 9.
    std::map<int, std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".sql" || name.size() < 5) continue;
        const int version = std::stoi(name.substr(0, name.find('_')));
        if (!files.emplace(version, entry.path()).second)
            throw std::runtime_error("two migrations numbered " + std::to_string(version));
    }
    int reached = 0;
    With([&](pqxx::connection& c) {
        pqxx::nontransaction n(c);
        n.exec("SELECT pg_advisory_lock(727274)");
        n.exec(
            "CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY, name TEXT NOT NULL, "
            "applied_at TIMESTAMPTZ NOT NULL DEFAULT now())");
        // Read only once the lock is held, so a server that waited sees what the other one
        // applied.
        const pqxx::row top = n.exec1("SELECT COALESCE(MAX(version), 0) FROM schema_migrations");
        n.commit();
        reached = top[0].as<int>();
        try {
            for (const auto& [version, path] : files) {
                // With the schema at 3 and files 1 to 5, only 4 and 5 run; a file numbered below
                // the highest applied version is skipped.
                if (version <= reached) continue;
                std::ifstream in(path);
                std::stringstream sql;
                sql << in.rdbuf();
                pqxx::work w(c);
                w.exec(sql.str());
                w.exec_params("INSERT INTO schema_migrations (version, name) VALUES ($1, $2)", version,
                              path.filename().string());
                w.commit();
                reached = version;
            }
        } catch (...) {
            // The advisory lock belongs to the session, which goes back to the pool, so it must be
            // released on failure too.
            pqxx::nontransaction u(c);
            u.exec("SELECT pg_advisory_unlock(727274)");
            throw;
        }
        pqxx::nontransaction u(c);
        u.exec("SELECT pg_advisory_unlock(727274)");
    });
    return reached;
}

}  // namespace server
