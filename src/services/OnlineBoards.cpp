// The online boards' client: registration, issued runs, the submission queue with backoff, board reads.
#include "services/OnlineBoards.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Storage.h"
#include "engine/WebClient.h"

namespace game {
namespace {

// Three keys hold all that lasts: the player as an object with player and token, the one run held
// for the next game, and an array of finished runs.
constexpr const char* kPlayerKey = "onlinePlayer";
constexpr const char* kRunKey = "onlineRun";
constexpr const char* kQueueKey = "onlineQueue";
constexpr const char* kJson = "application/json";

/// A final answer: the run is decided (accepted, refused as forged, already submitted, unknown). A busy
/// or restarting server (5xx), too many requests (429) and no answer at all are worth another try.
bool Final(long status) {
    // 401 counts as final here, so the daily request in Poll tests for it separately before it
    // asks this.
    return status >= 200 && status < 500 && status != 408 && status != 429;
}

/// Seconds since 1970 on the device's clock.
int64_t NowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

/// A run held unplayed for more than half the life the server gives it is let go: the game played on it
/// would likely be refused as expired when it is sent. Runs from before the server said how long they
/// last are kept.
bool Stale(const eng::Json& run) {
    if (!run.contains("heldSince") || !run["heldSince"].is_number_integer() ||
        !run.contains("expiresInDays") || !run["expiresInDays"].is_number_integer())
        return false;
    // Both times come from the device's clock. With expiresInDays 7 the limit is 7 * 86400 / 2 =
    // 302400 seconds, so a run is stale once held for more than three and a half days. A clock set
    // back gives a negative age, and the run is kept.
    const int64_t held = NowSeconds() - run["heldSince"].get<int64_t>();
    return held > run["expiresInDays"].get<int64_t>() * 86400 / 2;
}

}  // namespace

std::optional<std::string> OnlineBoards::urlOverride = std::string();

// Trailing slashes go because each request path starts with one. A base made only of slashes ends
// up empty, which switches the client off.
OnlineBoards::OnlineBoards(eng::Storage* storage, std::string baseUrl)
    : storage_(storage), base_(std::move(baseUrl)) {
    while (!base_.empty() && base_.back() == '/') base_.pop_back();
}

// Defined here because the header only forward-declares WebClient, and the unique_ptr needs the
// complete type to delete it.
OnlineBoards::~OnlineBoards() = default;

double OnlineBoards::BackoffSeconds(int failures) {
    if (failures <= 0) return 0;
    // 1 failure gives 2 s, 2 give 4 s, 8 give 256 s; the 9th would give 512 s and is cut to 300.
    // Clamping the exponent at 16 keeps the power small however long the server is away.
    return std::min(300.0, 2.0 * std::pow(2.0, std::min(failures - 1, 16)));
}

// A missing key and text that does not parse both read as null, so callers check the type before
// they use the value.
eng::Json OnlineBoards::Read(const char* key) const {
    if (!storage_) return memory_.contains(key) ? memory_[key] : eng::Json();
    if (!storage_->HasKey(key)) return nullptr;
    std::optional<eng::Json> j = eng::ParseJson(storage_->GetString(key));
    return j ? *j : eng::Json();
}

void OnlineBoards::Write(const char* key, const eng::Json& value) {
    if (!storage_) {
        memory_[key] = value;
        return;
    }
    // Null means forget: the key is removed, and Read then answers null. The in-memory branch
    // stores the null itself, which reads back the same way.
    if (value.is_null())
        storage_->DeleteKey(key);
    else
        storage_->SetString(key, value.dump());
    storage_->Flush();
}

// Poll indexes player and token without further checks once this has returned true.
bool OnlineBoards::HasPlayer() const {
    const eng::Json p = Read(kPlayerKey);
    return p.is_object() && p.contains("player") && p["player"].is_number_integer() && p.contains("token") &&
           p["token"].is_string();
}

bool OnlineBoards::HasIssuedRun() const {
    const eng::Json r = Read(kRunKey);
    return r.is_object() && r.contains("runId") && r.contains("seed");
}

// The out parameters are written only when this returns true. Taking the run empties its slot, and
// a later Poll fills it again once the queue is empty.
bool OnlineBoards::TakeIssuedRun(uint64_t& seed, std::string& runId, std::string& board) {
    if (!Enabled() || !HasIssuedRun()) return false;
    const eng::Json r = Read(kRunKey);
    if (Stale(r)) {
        Write(kRunKey, nullptr);
        return false;
    }
    const std::optional<ClassicRun> parsed = ClassicRun::FromJson({{"seed", r["seed"]},
                                                                   {"runId", r["runId"]},
                                                                   {"board", r.value("board", "classic")},
                                                                   {"drops", eng::Json::array()}});
    Write(kRunKey, nullptr);  // each issued run is played once
    // The slot is already cleared at this point, so a run that does not parse is dropped instead
    // of blocking every later game.
    if (!parsed) return false;
    seed = parsed->seed;
    runId = parsed->runId;
    board = parsed->board;
    return true;
}

void OnlineBoards::Finished(const ClassicRun& run, int score) {
    // A daily game needs no run issued ahead: its seed is its day's, and its run id is asked for when it
    // is sent. A day has one counted game, so one entry per date.
    const bool daily = run.board == "daily" && !run.date.empty();
    if (!Enabled() || (run.runId.empty() && !daily)) return;
    eng::Json q = Read(kQueueKey);
    if (!q.is_array()) q = eng::Json::array();
    // Daily entries are matched by date, not by run id, because the id may be filled in while the
    // entry waits. The first game queued for a date stays and a second one is ignored.
    for (const eng::Json& e : q)
        if (daily ? e.value("date", "") == run.date : e.value("runId", "") == run.runId)
            return;  // queued already
    eng::Json entry = run.ToJson(false);
    entry["score"] = score;
    q.push_back(std::move(entry));
    Write(kQueueKey, q);
    // This lifts only the wait; a request already in flight still has to be answered before Poll
    // sends another.
    nextTry_ = {};  // a fresh run goes out at once, whatever the backoff said
    failures_ = 0;
}

void OnlineBoards::Send(const std::string& path, eng::Json body,
                        std::function<void(const eng::WebResult&)> done) {
    if (!web_) web_ = std::make_unique<eng::WebClient>();
    eng::WebRequestOptions opt;
    opt.connectTimeoutMs = 3000;
    opt.totalTimeoutMs = 45000;  // a submission waits for its replay
    opt.maxBytes = 256 * 1024;
    inFlight_ = true;
    web_->Post(
        base_ + path, body.dump(), kJson,
        [this, done = std::move(done)](const eng::WebResult& r) {
            // Cleared before the handler runs, so that every outcome, failure included, leaves
            // Poll free to send again.
            inFlight_ = false;
            done(r);
        },
        opt);
}

void OnlineBoards::Failed(const eng::WebResult& r, const std::string& what) {
    // Only the first failure of a streak is logged, so a long time offline does not fill the log.
    // The count must go up after this test and before the delay is worked out: the first failure
    // then waits 2 s.
    if (failures_ == 0)
        eng::Log::Warning("online boards: " + what + " failed (" + (r.error.empty() ? "no answer" : r.error) +
                          "); trying again later");
    ++failures_;
    nextTry_ = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                  std::chrono::duration<double>(BackoffSeconds(failures_)));
}

// Also called when the server refuses a run for good: it did answer, so there is no reason to wait
// before the next request.
void OnlineBoards::Succeeded() {
    failures_ = 0;
    nextTry_ = {};
}

void OnlineBoards::Poll() {
    // Answers are delivered before the checks below, so a request that has just finished lets the
    // next one go out in the same call, and board fetches are answered even during a backoff.
    if (web_) web_->Poll();
    // From here at most one request is sent per call, by priority: register the player, then send
    // the head of the queue, then fetch a run for the next game.
    if (!Enabled() || inFlight_ || Clock::now() < nextTry_) return;

    if (!HasPlayer()) {
        Send("/v1/players", eng::Json::object(), [this](const eng::WebResult& r) {
            const std::optional<eng::Json> j = r.ok ? eng::ParseJson(r.body) : std::nullopt;
            if (!j || !j->is_object() || !j->contains("player") || !j->contains("token"))
                return Failed(r, "registering");
            Write(kPlayerKey, {{"player", (*j)["player"]}, {"token", (*j)["token"]}});
            Succeeded();
        });
        return;
    }
    const eng::Json player = Read(kPlayerKey);
    const eng::Json queue = Read(kQueueKey);
    if (queue.is_array() && !queue.empty()) {
        // Only the oldest entry is worked on; while it keeps failing, the ones behind it wait.
        const eng::Json head = queue[0];
        if (head.value("runId", "").empty()) {
            // A daily game: the server issues the run of its date first (today's or yesterday's).
            const std::string date = head.value("date", "");
            Send(
                "/v1/runs",
                {{"player", player["player"]},
                 {"token", player["token"]},
                 {"board", "daily"},
                 {"date", date}},
                [this, date](const eng::WebResult& r) {
                    const std::optional<eng::Json> j = r.ok ? eng::ParseJson(r.body) : std::nullopt;
                    const bool issued =
                        j && j->is_object() && j->contains("runId") && (*j)["runId"].is_string();
                    // A 401 means the server does not accept this player, so it is forgotten and
                    // the next try registers a new one. The daily entry stays queued for that
                    // player.
                    if (!issued && r.status == 401) Write(kPlayerKey, nullptr);
                    if (!issued && (r.status == 401 || !Final(r.status)))
                        return Failed(r, "starting a daily run");
                    // The queue is read afresh because Finished may have added entries while the
                    // request was out; writing back the earlier copy would lose them.
                    eng::Json q = Read(kQueueKey);
                    if (!q.is_array()) q = eng::Json::array();
                    for (auto e = q.begin(); e != q.end(); ++e) {
                        if (!e->is_object() || e->value("date", "") != date || !e->value("runId", "").empty())
                            continue;
                        // Only the id is stored now. The next Poll finds the head with a run id
                        // and submits it.
                        if (issued)
                            (*e)["runId"] = (*j)["runId"];
                        else {
                            // Refused for good (a day too old): it stays a local result.
                            eng::Log::Warning("online boards: no daily run for " + date + ": " + r.body);
                            q.erase(e);
                        }
                        // Leaving the loop at once matters after the erase, which invalidates the
                        // iterator.
                        break;
                    }
                    Write(kQueueKey, q);
                    Succeeded();
                });
            return;
        }
        eng::Json body{{"player", player["player"]},
                       {"token", player["token"]},
                       {"runId", head.value("runId", "")},
                       {"score", head.value("score", 0)},
                       {"drops", head.value("drops", eng::Json::array())}};
        const std::string runId = head.value("runId", "");
        Send("/v1/runs/submit", std::move(body), [this, runId](const eng::WebResult& r) {
            // The entry is still in the queue here, so returning early is enough to have it sent
            // again after the backoff.
            if (!Final(r.status)) return Failed(r, "submitting a run");
            if (!r.ok) eng::Log::Warning("online boards: the server refused run " + runId + ": " + r.body);
            eng::Json q = Read(kQueueKey);
            if (q.is_array()) {
                // Removed by id from the current queue, whether accepted or refused, so entries
                // added meanwhile stay.
                q.erase(std::remove_if(q.begin(), q.end(),
                                       [&](const eng::Json& e) { return e.value("runId", "") == runId; }),
                        q.end());
                Write(kQueueKey, q);
            }
            Succeeded();
        });
        return;
    }
    // Reached only with an empty queue. Clearing the stale run makes the next check fail, so its
    // replacement is requested in this same call.
    if (HasIssuedRun() && Stale(Read(kRunKey))) {
        eng::Log::Info(
            "online boards: the run held for the next game is about to expire; asking for another");
        Write(kRunKey, nullptr);
    }
    if (!HasIssuedRun()) {
        Send("/v1/runs", {{"player", player["player"]}, {"token", player["token"]}, {"board", "classic"}},
             [this](const eng::WebResult& r) {
                 const std::optional<eng::Json> j = r.ok ? eng::ParseJson(r.body) : std::nullopt;
                 if (!j || !j->is_object() || !j->contains("runId") || !j->contains("seed"))
                     return r.status == 401 ? (Write(kPlayerKey, nullptr), Failed(r, "starting a run"))
                                            : Failed(r, "starting a run");
                 eng::Json held{{"runId", (*j)["runId"]},
                                {"seed", (*j)["seed"]},
                                {"board", "classic"},
                                {"heldSince", NowSeconds()}};
                 // Copied only when it is an integer; without it Stale never lets the run go.
                 if (j->contains("expiresInDays") && (*j)["expiresInDays"].is_number_integer())
                     held["expiresInDays"] = (*j)["expiresInDays"];
                 Write(kRunKey, held);
                 Succeeded();
             });
    }
}

// Goes past Send, so it neither waits for a submission in flight nor changes the failure count or
// backoff. The answer still needs Poll to be called.
void OnlineBoards::FetchBoard(std::function<void(const OnlineBoardView*)> done) {
    if (!Enabled()) {
        if (done) done(nullptr);
        return;
    }
    if (!web_) web_ = std::make_unique<eng::WebClient>();
    std::string url = base_ + "/v1/boards/classic?top=10";
    const eng::Json player = Read(kPlayerKey);
    // The player number is optional: an unregistered player still gets the top rows.
    if (player.is_object() && player.contains("player") && player["player"].is_number_integer())
        url += "&player=" + std::to_string(player["player"].get<int64_t>());
    eng::WebRequestOptions opt;
    opt.connectTimeoutMs = 2000;
    opt.totalTimeoutMs = 5000;
    opt.maxBytes = 256 * 1024;
    web_->Get(
        url,
        [done = std::move(done)](const eng::WebResult& r) {
            const std::optional<eng::Json> j = r.ok ? eng::ParseJson(r.body) : std::nullopt;
            if (!j || !j->is_object() || !j->contains("entries") || !(*j)["entries"].is_array()) {
                if (done) done(nullptr);
                return;
            }
            auto row = [](const eng::Json& e) {
                OnlineBoardRow o;
                o.rank = e.value("rank", int64_t{0});
                o.player = e.value("player", int64_t{0});
                o.name = e.value("name", std::string("Player"));
                o.score = e.value("score", int64_t{0});
                return o;
            };
            OnlineBoardView view;
            for (const eng::Json& e : (*j)["entries"])
                if (e.is_object()) view.top.push_back(row(e));
            if (j->contains("you") && (*j)["you"].is_object()) view.you = row((*j)["you"]);
            // The view lives on this stack frame, so the pointer is good only during the call; a
            // receiver that needs the board later must copy it.
            if (done) done(&view);
        },
        opt);
}

}  // namespace game
