// Plays a submitted Classic run again in the game's own headless driver, in a pool of worker processes
// with a CPU-time and wall-clock limit each, and reports the score it reaches.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace server {

struct Drop {
    int slot = 0, x = 0, y = 0;
};

struct VerifierSettings {
    std::string gameExe;          ///< the blockwise executable
    std::string assetsDir;        ///< its assets (empty: the executable's built-in default)
    std::string workDir;          ///< where each replay gets its fresh data folder
    int workers = 2;              ///< replays at once
    int cpuSeconds = 20;          ///< CPU time one replay may use (RLIMIT_CPU)
    int wallSeconds = 40;         ///< wall-clock time before the replay is killed
    int waitSeconds = 30;         ///< how long a submission waits for a free worker
    double secondsPerDrop = 0.5;  ///< game time between drops: long enough for clears and refills to settle
};

struct Verdict {
    enum class Kind {
        Replayed,  ///< the game ran to the end: `score`, `allPlaced` and `dropsRecorded` are its answer
        Busy,      ///< no worker came free in time (retry later)
        Failed,    ///< the replay crashed or ran out of time or CPU (our fault or a pathological run)
    } kind = Kind::Failed;
    int64_t score = 0;
    bool allPlaced = false;
    int firstMisfit = -1;  ///< index of the first drop that did not go down
    int dropsRecorded = 0;
    std::string detail;
};

class Verifier {
  public:
    explicit Verifier(VerifierSettings s);
    /// Blocks until a worker is free (at most waitSeconds), then replays. Thread-safe. `dailyDate`
    /// ("YYYY-MM-DD") replays that day's daily game instead of a Classic game on `seed`.
    Verdict Verify(uint64_t seed, const std::vector<Drop>& drops, const std::string& dailyDate = {});
    /// The driver script for a run: only numbers from the checked drops (and a checked date) go into it.
    std::string Script(uint64_t seed, const std::vector<Drop>& drops,
                       const std::string& dailyDate = {}) const;
    const VerifierSettings& Settings() const { return s_; }

  private:
    Verdict Run(uint64_t seed, const std::vector<Drop>& drops, const std::string& dailyDate);
    VerifierSettings s_;
    std::mutex mutex_;
    std::condition_variable freed_;
    int free_;
};

}  // namespace server
