// blockwise-server: the online boards. Migrates the database, then serves the API on 127.0.0.1.
#include <httplib.h>
#include <signal.h>
#include <sys/socket.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>

#include "server/Api.h"
#include "server/Db.h"
#include "server/Verifier.h"

namespace {

// Turns the command line into settings, then builds the server in dependency order: database,
// verifier, API, pruning thread, HTTP listener. Each stage holds references to earlier ones, so
// the order of the locals in main is also their lifetime order: the last made goes first. The
// database is migrated before anything can query it, and expired runs are pruned once before the
// port opens. Bad arguments end the process with code 2, and a failed migration or bind with 1.
// After that the main thread stays inside the HTTP server's loop while the pruner wakes on its own
// timer.
const char* kUsage =
    "usage: blockwise-server --db URL [--port N] [--host 127.0.0.1] [--game EXE] [--assets DIR]\n"
    "                        [--workers N] [--threads N] [--work-dir DIR] [--migrations DIR]\n"
    "                        [--limit-submits-per-address N] [--limit-submits-per-player N]\n"
    "                        [--limit-runs-per-player N] [--limit-register-per-address N]\n"
    "                        [--run-expiry-days N] [--prune-every-minutes N] [--behind-proxy]\n"
    "  --port 0 (the default) takes a free port; the address is printed as \"listening on http://...\"\n"
    "  --run-expiry-days (default 30): issued runs not submitted by then are refused and pruned, at "
    "start-up\n"
    "  and every --prune-every-minutes (default 60)\n"
    "  --behind-proxy: the per-address limits count the last X-Forwarded-For address (only when every\n"
    "  request comes through a proxy that sets it, such as ./web.sh serve --api)\n";

// Accepts a number only if the whole string is used up: "12" passes, while "12x" stops after two
// characters and is refused. std::stol throws on empty, non-numeric or overflowing text, and the
// catch turns that into false. `out` is written on success alone, and the range check comes before
// the narrowing to int.
bool ReadInt(const std::string& s, int lo, int hi, int& out) {
    try {
        size_t used = 0;
        const long v = std::stol(s, &used);
        if (used != s.size() || v < lo || v > hi) return false;
        out = static_cast<int>(v);
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string db, host = "127.0.0.1", migrations = BW_SERVER_MIGRATIONS;
    int port = 0;
    int threads = 0;
    int pruneMinutes = 60;
    server::VerifierSettings vs;
    vs.gameExe = BW_SERVER_GAME;
    // hardware_concurrency may return 0 when the count is unknown, so at least one worker is kept.
    // This replaces the default of 2 in VerifierSettings.
    vs.workers = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    vs.workDir = (std::filesystem::temp_directory_path() / "blockwise-verify").string();
    server::ApiLimits limits;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the following argument as the flag's value and moves the loop's own `i` past it,
        // so the value is not read as a flag on the next round. As the last argument, a flag has
        // no value and the process exits.
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::cerr << a << " needs a value\n" << kUsage;
                std::exit(2);
            }
            return argv[++i];
        };
        auto number = [&](int lo, int hi) {
            int v = 0;
            if (!ReadInt(next(), lo, hi, v)) {
                std::cerr << a << " must be a number from " << lo << " to " << hi << "\n";
                std::exit(2);
            }
            return v;
        };
        if (a == "--db")
            db = next();
        else if (a == "--port")
            port = number(0, 65535);
        else if (a == "--host")
            host = next();
        else if (a == "--game")
            vs.gameExe = next();
        else if (a == "--assets")
            vs.assetsDir = next();
        else if (a == "--workers")
            vs.workers = number(1, 256);
        else if (a == "--threads")
            threads = number(1, 1024);
        else if (a == "--work-dir")
            vs.workDir = next();
        else if (a == "--migrations")
            migrations = next();
        else if (a == "--limit-submits-per-address")
            limits.submitsPerAddressPerMinute = number(0, 1000000);
        else if (a == "--limit-submits-per-player")
            limits.submitsPerPlayerPerMinute = number(0, 1000000);
        else if (a == "--limit-runs-per-player")
            limits.runsPerPlayerPerMinute = number(0, 1000000);
        else if (a == "--limit-register-per-address")
            limits.registerPerAddressPerMinute = number(0, 1000000);
        else if (a == "--run-expiry-days")
            limits.runExpiryDays = number(1, 3650);
        else if (a == "--prune-every-minutes")
            pruneMinutes = number(1, 7 * 24 * 60);
        else if (a == "--behind-proxy")
            limits.behindProxy = true;
        else if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            return 0;
        } else {
            std::cerr << "unknown flag " << a << "\n" << kUsage;
            return 2;
        }
    }
    if (db.empty()) {
        std::cerr << "--db URL is needed (./server.sh starts a local database and passes it)\n" << kUsage;
        return 2;
    }
    // Another host is still served; this is a warning, not a refusal.
    if (host != "127.0.0.1" && host != "localhost" && host != "::1")
        std::cerr << "warning: serving on " << host
                  << "; the API has no TLS of its own, put a proxy in front\n";
    // Writing to a socket whose client has gone raises SIGPIPE, which by default ends the process.
    // Ignored, the write fails with an error that the HTTP library can handle for that one
    // connection.
    signal(SIGPIPE, SIG_IGN);
    // Submissions hold an HTTP thread while they wait for a verifier; enough threads keep board reads
    // and registrations answering meanwhile.
    if (threads <= 0) threads = std::max(32, vs.workers * 8);

    // Half the thread count, but at least 4: 8 workers give 64 threads and 32 here, while
    // --threads 4 still gives 4.
    server::Db database(db, std::max(4, threads / 2));
    try {
        const int version = database.Migrate(migrations);
        std::cerr << "database schema at version " << version << "\n";
    } catch (const std::exception& e) {
        std::cerr << "the database could not be prepared: " << e.what() << "\n";
        return 1;
    }
    server::Verifier verifier(vs);
    server::Api api(database, verifier, limits);
    // Issued runs that nobody submits would pile up for good: prune them now and then. A database that is
    // down just means the next round does it.
    auto prune = [&api] {
        // Errors stop here because this also runs on the pruner thread, where an escaping
        // exception would terminate the whole server.
        try {
            const int64_t n = api.PruneExpiredRuns();
            if (n > 0) std::cerr << "pruned " << n << " expired runs\n";
        } catch (const std::exception& e) {
            std::cerr << "pruning expired runs failed: " << e.what() << "\n";
        }
    };
    prune();  // before serving, so a start-up always leaves the table pruned
    std::mutex pruneMutex;
    std::condition_variable_any pruneWake;
    // The predicate is constantly false, so a spurious wake-up does not prune early: the wait ends
    // at the timeout or on a stop request. Both return false, which is why the stop token is
    // tested again before pruning. The jthread's destructor requests the stop and joins, so
    // leaving main, even through a failed bind below, does not wait out the interval. It must stay
    // declared after the mutex, the condition and `api`, which it uses.
    std::jthread pruner([&](std::stop_token stop) {
        std::unique_lock lock(pruneMutex);
        while (!pruneWake.wait_for(lock, stop, std::chrono::minutes(pruneMinutes), [] { return false; }) &&
               !stop.stop_requested())
            prune();
    });
    httplib::Server http;
    // The library takes ownership of the pool it gets from this factory.
    http.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
    http.set_read_timeout(10, 0);
    http.set_write_timeout(10, 0);
    api.Mount(http);
    // The library listens with a backlog of 5, which drops connections under a burst of clients (each
    // costs a second of SYN retry); the socket is kept so its backlog can be raised once it listens.
    int listenFd = -1;
    // This replaces the library's own socket options, so address reuse is set here again; it lets
    // a restart bind while old connections linger in TIME_WAIT. The callback runs during the bind
    // below, so it has to be registered first.
    http.set_socket_options([&listenFd](int sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        listenFd = sock;
    });
    if (port == 0) {
        // The port picked by the system is stored back, so the printed address names the real one.
        port = http.bind_to_any_port(host);
        if (port < 0) {
            std::cerr << "no free port on " << host << "\n";
            return 1;
        }
    } else if (!http.bind_to_port(host, port)) {
        std::cerr << "cannot listen on " << host << ":" << port << "\n";
        return 1;
    }
    // A second listen on a socket that already listens just changes its backlog, which the kernel
    // may cap lower.
    if (listenFd >= 0) ::listen(listenFd, 1024);
    std::printf("listening on http://%s:%d\n", host.c_str(), port);
    // Piped output is buffered in full, so without the flush a launcher waiting for the address
    // would not see it while the server runs.
    std::fflush(stdout);
    return http.listen_after_bind() ? 0 : 1;
}
