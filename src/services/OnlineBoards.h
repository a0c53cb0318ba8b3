// The online boards' client: an anonymous player, runs issued by the server ahead of time, finished runs
// queued on disk and submitted with backoff, and the Classic board fetched for the leaderboard screen.
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/ClassicRun.h"
#include "engine/Json.h"

namespace eng {
class Storage;
class WebClient;
struct WebResult;
}  // namespace eng

namespace game {

/// One row of an online board.
struct OnlineBoardRow {
    int64_t rank = 0;
    int64_t player = 0;
    std::string name;
    int64_t score = 0;
};

/// The Classic board as the server last sent it.
struct OnlineBoardView {
    std::vector<OnlineBoardRow> top;
    /// The player's own rank and best, when the player is on the board.
    std::optional<OnlineBoardRow> you;
};

/// Everything runs from Poll (once a frame) on the game's web client, one request at a time; nothing
/// blocks the frame. The player, the next issued run and the queue of finished runs live in the
/// key-value storage (flushed at each change), so they survive closing the game. A queued run leaves the
/// queue only on the server's final answer (accepted or refused); a failure to reach it, a busy server or
/// a database restart keeps it for a later try, 2 s, 4 s ... up to 5 minutes apart. Sending one twice is
/// safe: the server answers a repeat the same way and counts the score once.
class OnlineBoards {
  public:
    /// `baseUrl` like "http://127.0.0.1:8787"; empty switches the client off. `storage` may be null (then
    /// nothing is kept between runs).
    OnlineBoards(eng::Storage* storage, std::string baseUrl);
    ~OnlineBoards();
    OnlineBoards(const OnlineBoards&) = delete;
    OnlineBoards& operator=(const OnlineBoards&) = delete;

    /// The address the game uses; none (null) means the one in assets/data/services.json. Off ("") unless
    /// the app says otherwise (the window and --online do), so tests, tools and the server's own replays
    /// never reach out.
    static std::optional<std::string> urlOverride;

    bool Enabled() const { return !base_.empty(); }
    /// Answers arrived, next request sent when due.
    void Poll();
    /// Hands out the run the server issued ahead of time (and asks for the next one); false when none is
    /// at hand (offline): that game is played on a seed of the game's own and not submitted.
    bool TakeIssuedRun(uint64_t& seed, std::string& runId, std::string& board);
    /// Queues a finished run (one with a server run id) for submission.
    void Finished(const ClassicRun& run, int score);
    /// Asks for the Classic board (top 10 and the player's rank); `done` runs from Poll with the view,
    /// or null when the server did not answer.
    void FetchBoard(std::function<void(const OnlineBoardView*)> done);

    bool HasPlayer() const;
    bool HasIssuedRun() const;

    /// The earliest time of the next try after `failures` failures in a row.
    static double BackoffSeconds(int failures);

  private:
    using Clock = std::chrono::steady_clock;
    eng::Json Read(const char* key) const;
    void Write(const char* key, const eng::Json& value);
    void Failed(const eng::WebResult& r, const std::string& what);
    void Succeeded();
    void Send(const std::string& path, eng::Json body, std::function<void(const eng::WebResult&)> done);

    eng::Storage* storage_;
    std::string base_;
    std::unique_ptr<eng::WebClient> web_;
    bool inFlight_ = false;
    int failures_ = 0;
    Clock::time_point nextTry_{};
    // Without storage the state is kept here.
    eng::Json memory_ = eng::Json::object();
};

}  // namespace game
