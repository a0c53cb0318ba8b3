// Replays in child processes: a fresh temp data folder and a script file per run, limits set in the child
// before exec, the child killed when the server dies or the wall clock runs out.
#include "server/Verifier.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "engine/Json.h"

namespace server {
namespace {

/// Largest answer read from one replay; the final state is well under this.
constexpr size_t kMaxOutput = 64u << 20;

// Default stream formatting drops trailing zeros: 1.5 gives "1.5" and 2.0 gives "2".
std::string Seconds(double s) {
    std::ostringstream o;
    o << s;
    return o.str();
}

// Checks the shape, not the calendar. The match also keeps quotes and backslashes out of the
// script, where the date is pasted in unescaped.
bool IsDate(const std::string& text) {
    static const std::regex date(R"(^\d{4}-\d{2}-\d{2}$)");
    return std::regex_match(text, date);
}

}  // namespace

// At least one slot, or every Verify call would wait its full time and answer Busy.
Verifier::Verifier(VerifierSettings s) : s_(std::move(s)), free_(std::max(1, s_.workers)) {}

// Builds the child's input, one JSON command per line: start the game, then a drag and a pause for
// each drop, then state and quit. Run counts the drag replies and finds the state by its place, so
// a change in the commands here needs a matching change there.
std::string Verifier::Script(uint64_t seed, const std::vector<Drop>& drops,
                             const std::string& dailyDate) const {
    std::string out;
    out += "{\"cmd\":\"advance\",\"seconds\":3}\n";
    // The daily game deals from its date alone (the driver answers with the day's seed).
    if (IsDate(dailyDate))
        out += "{\"cmd\":\"daily\",\"date\":\"" + dailyDate + "\"}\n";
    else
        out += "{\"cmd\":\"classic\",\"seed\":\"" + std::to_string(seed) + "\"}\n";
    out += "{\"cmd\":\"advance\",\"seconds\":1}\n";
    const std::string gap = "{\"cmd\":\"advance\",\"seconds\":" + Seconds(s_.secondsPerDrop) + "}\n";
    for (const Drop& d : drops) {
        out += "{\"cmd\":\"drag\",\"slot\":" + std::to_string(d.slot) + ",\"cell\":[" + std::to_string(d.x) +
               "," + std::to_string(d.y) + "]}\n";
        out += gap;
    }
    // The state must come directly before quit, because Run takes the last output line but one as
    // the state.
    out += "{\"cmd\":\"advance\",\"seconds\":2}\n{\"cmd\":\"state\"}\n{\"cmd\":\"quit\"}\n";
    return out;
}

// Limits how many replays run at once. A caller waits up to waitSeconds for a slot and gets Busy
// if none comes free; otherwise Run does the work and Release gives the slot back, even when Run
// throws.
Verdict Verifier::Verify(uint64_t seed, const std::vector<Drop>& drops, const std::string& dailyDate) {
    {
        std::unique_lock lock(mutex_);
        if (!freed_.wait_for(lock, std::chrono::seconds(s_.waitSeconds), [this] { return free_ > 0; })) {
            Verdict v;
            v.kind = Verdict::Kind::Busy;
            v.detail = "every verifier is busy";
            return v;
        }
        --free_;
    }
    struct Release {
        Verifier& v;
        ~Release() {
            std::lock_guard lock(v.mutex_);
            ++v.free_;
            v.freed_.notify_one();
        }
    } release{*this};
    return Run(seed, drops, dailyDate);
}

// Writes the script, starts the game as a child, collects its output under a deadline, then checks
// that the replay matches the request before reading the score. Each early return leaves the
// verdict's kind at its default and puts the reason in detail; only a replay that passes the
// checks becomes Replayed.
Verdict Verifier::Run(uint64_t seed, const std::vector<Drop>& drops, const std::string& dailyDate) {
    Verdict verdict;
    if (!dailyDate.empty() && !IsDate(dailyDate)) {
        verdict.detail = "no such date";
        return verdict;
    }
    std::error_code ec;
    // An error here is not reported by itself; if the folder is missing, mkdtemp fails next and
    // its message is returned.
    std::filesystem::create_directories(s_.workDir, ec);
    std::string tmpl = (std::filesystem::path(s_.workDir) / "replay-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs a writable, null-terminated buffer.
    std::vector<char> dirBuf(tmpl.begin(), tmpl.end());
    dirBuf.push_back('\0');
    if (!mkdtemp(dirBuf.data())) {
        verdict.detail = std::string("no temp folder: ") + std::strerror(errno);
        return verdict;
    }
    const std::filesystem::path dir(dirBuf.data());
    // Removes the folder on every way out. The error_code overload keeps a failed removal from
    // throwing out of the destructor.
    struct Cleanup {
        std::filesystem::path dir;
        ~Cleanup() {
            std::error_code e;
            std::filesystem::remove_all(dir, e);
        }
    } cleanup{dir};

    const std::string scriptPath = (dir / "run.jsonl").string();
    {
        // The stream has its own block so that the file is flushed and closed before the child
        // opens it.
        std::ofstream f(scriptPath);
        f << Script(seed, drops, dailyDate);
        if (!f) {
            verdict.detail = "the replay script could not be written";
            return verdict;
        }
    }
    const std::string dataDir = (dir / "data").string();
    std::vector<std::string> args = {s_.gameExe, "--headless",         "--script",   scriptPath,
                                     "--seed",   std::to_string(seed), "--data-dir", dataDir};
    if (!s_.assetsDir.empty()) {
        args.push_back("--assets");
        args.push_back(s_.assetsDir);
    }
    // These pointers refer into args, which must not change or go away before exec.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    int out[2];
    // Close-on-exec keeps children started by other threads from inheriting the write end, which
    // would hold back end of file here after this child exits.
    if (pipe2(out, O_CLOEXEC) != 0) {
        verdict.detail = "no pipe";
        return verdict;
    }
    const pid_t parent = getpid();
    // The soft limit sends SIGXCPU, and the hard limit one second later kills the process.
    const rlimit cpu{static_cast<rlim_t>(s_.cpuSeconds), static_cast<rlim_t>(s_.cpuSeconds + 1)};
    const pid_t pid = fork();
    if (pid < 0) {
        close(out[0]);
        close(out[1]);
        verdict.detail = "fork failed";
        return verdict;
    }
    if (pid == 0) {
        // Only async-signal-safe calls from here to exec.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // Covers a parent that died between fork and prctl: its death signal would never arrive,
        // so the child leaves by itself.
        if (getppid() != parent) _exit(127);
        setrlimit(RLIMIT_CPU, &cpu);
        const int devnull = open("/dev/null", O_RDWR);
        dup2(devnull, 0);
        // The copy made by dup2 does not carry close-on-exec, so standard output stays open in the
        // game.
        dup2(out[1], 1);
        dup2(devnull, 2);
        execv(argv[0], argv.data());
        // Reached only if exec failed; the parent then reports an exit with 127.
        _exit(127);
    }
    // While the parent held its own write end, read would never report end of file.
    close(out[1]);

    std::string output;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(s_.wallSeconds);
    bool timedOut = false;
    char buf[65536];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        pollfd p{out[0], POLLIN, 0};
        // Waits at most a second at a time before the deadline is checked again: with 2500 ms left
        // it polls for 1000.
        const int r = poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 1000)));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) continue;
        const ssize_t n = read(out[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        output.append(buf, static_cast<size_t>(n));
        // Too much output takes the same path as a timeout: the child is killed and the verdict
        // gives the same detail.
        if (output.size() > kMaxOutput) {
            timedOut = true;
            break;
        }
    }
    close(out[0]);
    // The kill must come before waitpid, which would otherwise block on a child that is still
    // running.
    if (timedOut) kill(pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (timedOut) {
        verdict.detail = "the replay ran out of time";
        return verdict;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        verdict.detail = WIFSIGNALED(status)
                             ? "the replay was stopped by signal " + std::to_string(WTERMSIG(status))
                             : "the replay exited with " + std::to_string(WEXITSTATUS(status));
        return verdict;
    }

    // One reply per command: the drags' say whether their piece went down; the state is last but one.
    std::istringstream lines(output);
    std::string line, last, beforeLast;
    int dragIndex = 0;
    verdict.allPlaced = true;
    while (std::getline(lines, line)) {
        // The size limit keeps a long line, such as a large state, from being counted as a drag
        // reply.
        if (line.find("\"placed\"") != std::string::npos && line.size() < 512) {
            const std::optional<eng::Json> j = eng::ParseJson(line);
            const bool placed = j && j->is_object() && j->value("placed", false);
            // Keeps the first failure only, counted from zero: replies true, true, false, false
            // give firstMisfit 2. A reply that does not parse counts as not placed.
            if (!placed && verdict.allPlaced) {
                verdict.allPlaced = false;
                verdict.firstMisfit = dragIndex;
            }
            ++dragIndex;
        }
        // After replies A, B and C, last holds C and beforeLast holds B.
        beforeLast = std::move(last);
        last = line;
    }
    const std::optional<eng::Json> state = eng::ParseJson(beforeLast, nullptr, 256);
    // Every drop needs its own reply; a child that stopped partway gives fewer and is turned down
    // here.
    if (dragIndex != static_cast<int>(drops.size()) || !state || !state->is_object() ||
        !state->contains("Score")) {
        verdict.detail = "the replay ended early";
        return verdict;
    }
    const bool daily = !dailyDate.empty();
    // A null value to refer to when the state has no daily object; it fails the is_object check
    // below.
    const eng::Json none;
    const eng::Json& run = !daily ? (*state)["run"]
                           : state->contains("daily") && (*state)["daily"].is_object()
                               ? (*state)["daily"]["run"]
                               : none;
    if (!run.is_object() || run.value("seed", std::string()) != std::to_string(seed) ||
        (daily && run.value("date", std::string()) != dailyDate)) {
        verdict.detail = "the replay did not play the issued seed";
        return verdict;
    }
    // Replayed does not mean that every piece went down; the caller must look at allPlaced as
    // well.
    verdict.kind = Verdict::Kind::Replayed;
    // A daily game that ended reports its final score with its run (the board has moved on to the next).
    verdict.score =
        daily && run.value("ended", false) && run.contains("score") && run["score"].is_number_integer()
            ? run["score"].get<int64_t>()
            : (*state)["Score"].get<int64_t>();
    // Without a drops array, dropsRecorded keeps its default.
    if (run.contains("drops") && run["drops"].is_array())
        verdict.dropsRecorded = static_cast<int>(run["drops"].size());
    return verdict;
}

}  // namespace server
