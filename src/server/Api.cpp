// Request handling: every input checked before use, every query parameterised, every refusal a JSON
// error with its status. A submission is verified outside any transaction and decided in one.
#include "server/Api.h"

#include <httplib.h>

#include <regex>

#include "engine/Json.h"
#include "server/Secrets.h"
#if __has_include("data/Daily.h")
#include "data/Daily.h"
#endif

namespace server {
namespace {

using eng::Json;

/// Why a request is refused, with its HTTP status.
struct Refusal {
    int status;
    std::string message;
    // Set on the 503 refusals, where the same request may succeed later. The others, 429 included,
    // leave it false, and Refuse then omits the field from the reply.
    bool retry = false;
};

// Overwrites whatever status and body the response already held. The submit handler relies on
// this: a reply prepared before a failing commit is replaced by the refusal.
void Reply(httplib::Response& res, int status, const Json& body) {
    res.status = status;
    res.set_content(body.dump(), "application/json");
}

void Refuse(httplib::Response& res, const Refusal& r) {
    Json body{{"error", r.message}};
    if (r.retry) body["retry"] = true;
    Reply(res, r.status, body);
}

// Reports every problem by throwing, so it must run inside a handler wrapped by Mount's guard,
// which turns the Refusal into a reply. Valid JSON that is not an object, such as [1], is refused
// too, because the field readers look members up by name.
Json Body(const httplib::Request& req) {
    std::string error;
    std::optional<Json> j = eng::ParseJson(req.body, &error, 8);
    if (!j || !j->is_object()) throw Refusal{400, "the body must be a JSON object"};
    return std::move(*j);
}

// Both bounds are inclusive. A missing field, a string such as "5" and a fraction such as 5.0 all
// get the same 400, so callers can use the result without checking it again.
int64_t IntField(const Json& j, const char* name, int64_t lo, int64_t hi) {
    // The presence test must come first: on a const object, operator[] may not be used with a
    // missing key.
    if (!j.contains(name) || !j[name].is_number_integer())
        throw Refusal{400, std::string("\"") + name + "\" must be an integer"};
    const int64_t v = j[name].get<int64_t>();
    if (v < lo || v > hi)
        throw Refusal{400, std::string("\"") + name + "\" must be between " + std::to_string(lo) + " and " +
                               std::to_string(hi)};
    return v;
}

// Refuses an empty string as well as one over maxLength, so callers never receive "". The length
// is counted in bytes, not characters.
std::string StringField(const Json& j, const char* name, size_t maxLength) {
    if (!j.contains(name) || !j[name].is_string())
        throw Refusal{400, std::string("\"") + name + "\" must be a string"};
    std::string v = j[name].get<std::string>();
    if (v.empty() || v.size() > maxLength)
        throw Refusal{400, std::string("\"") + name + "\" has a bad length"};
    return v;
}

// Accepts lower-case digits only; an upper-case spelling of the same value does not pass.
bool IsHex(const std::string& s, size_t n) {
    return s.size() == n && std::all_of(s.begin(), s.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

/// The player a request speaks for: its token is checked against the stored hash in constant time.
int64_t Authenticate(pqxx::connection& c, const Json& body) {
    const int64_t player = IntField(body, "player", 1, INT64_MAX);
    const std::string token = StringField(body, "token", 128);
    std::string stored(64, '0');  // an unknown player is compared against a hash nothing matches
    bool known = false;
    {
        // The inner block ends this transaction before the function returns. pqxx allows one open
        // transaction per connection, and the callers open their own on c straight afterwards.
        pqxx::read_transaction t(c);
        const pqxx::result r = t.exec_params("SELECT token_hash FROM players WHERE id = $1", player);
        if (!r.empty()) {
            stored = r[0][0].as<std::string>();
            known = true;
        }
    }
    // Computed before known is looked at, so an unknown player costs the same hash and comparison
    // as a wrong token, and both get the same message.
    const bool match = ConstantTimeEqual(Sha256Hex(token), stored);
    if (!known || !match) throw Refusal{401, "unknown player or wrong token"};
    return player;
}

/// The client's address for the per-address limits. Behind a proxy of our own (the web page's host
/// forwarding /v1/), every request comes from the proxy: then the address it appends to X-Forwarded-For
/// is the client's. Only the last entry is the proxy's word; earlier ones are whatever the client sent.
std::string Address(const httplib::Request& req, bool behindProxy) {
    if (behindProxy && req.has_header("X-Forwarded-For")) {
        std::string list = req.get_header_value("X-Forwarded-For");
        // For a list "a, b" the last comma gives " b", and trimming the spaces gives "b". Without
        // a comma the whole value is the entry.
        const size_t comma = list.rfind(',');
        std::string last = comma == std::string::npos ? list : list.substr(comma + 1);
        const size_t a = last.find_first_not_of(' '), b = last.find_last_not_of(' ');
        // A blank last entry, or one longer than 64 characters, is passed over and the
        // connection's own address is used, which keeps the limiter's keys short.
        if (a != std::string::npos && b - a < 64) return last.substr(a, b - a + 1);
    }
    return req.remote_addr;
}

/// Runs `fn` on the database; an unreachable database becomes a 503 the client may retry.
template <class Fn>
void WithDb(Db& db, Fn&& fn) {
    // Only DbUnavailable is translated here. A Refusal thrown inside fn is not caught at this
    // level, and other pqxx failures are left to Mount's guard.
    try {
        db.With(fn);
    } catch (const DbUnavailable&) {
        throw Refusal{503, "the database is unavailable; try again", true};
    }
}

/// What a submission is, for answering a retry of it the same way.
std::string SubmissionHash(const std::string& runId, int64_t score, const std::vector<Drop>& drops) {
    // Drops need no separators because ReadDrops has limited each number to one digit. Score 120
    // with drops [0,3,4] and [2,9,1] gives "<runId>:120:034291". Widening those ranges would let
    // different recordings produce the same text. Stored hashes also depend on this format, so
    // changing it breaks retries of runs already decided.
    std::string s = runId + ":" + std::to_string(score) + ":";
    for (const Drop& d : drops) s += std::to_string(d.slot) + std::to_string(d.x) + std::to_string(d.y);
    return Sha256Hex(s);
}

// One plus the number of strictly higher scores, so equal scores share a rank: 50, 40, 40, 30 rank
// 1, 2, 2, 4. Returns 0 when the player has no row on that board. It runs in the caller's
// transaction and therefore sees a best score written there but not yet committed.
int64_t RankOn(pqxx::transaction_base& t, const std::string& key, int64_t player) {
    const pqxx::result r = t.exec_params(
        "SELECT 1 + (SELECT count(*) FROM bests o WHERE o.board_key = b.board_key AND o.score > b.score) "
        "FROM bests b WHERE b.board_key = $1 AND b.player_id = $2",
        key, player);
    return r.empty() ? 0 : r[0][0].as<int64_t>();
}

/// The board key a rank is reported on: the first one the run counts for.
std::string FirstKey(const std::string& keys) {
    // "classic classic-week:2027-W01" gives "classic". With no space, find returns npos and substr
    // keeps the whole key, as for a daily run.
    return keys.substr(0, keys.find(' '));
}

/// The answer to a decided run, for the submission that decided it or a retry of it.
void AnswerDecided(pqxx::transaction_base& t, const pqxx::row& run, int64_t player, bool repeat,
                   httplib::Response& res) {
    // The row must carry id, state, score, reason and board_keys, so each query that feeds this
    // function selects them. The rank is worked out now and belongs to the player's stored score
    // on the board, so a retry can report another rank than the first answer did, and the rank
    // need not come from this run's score.
    const std::string state = run["state"].as<std::string>();
    const std::string runId = run["id"].as<std::string>();
    if (state == "accepted") {
        const int64_t score = run["score"].as<int64_t>();
        Reply(res, 200,
              {{"accepted", true},
               {"runId", runId},
               {"score", score},
               {"board", FirstKey(run["board_keys"].as<std::string>())},
               {"rank", RankOn(t, FirstKey(run["board_keys"].as<std::string>()), player)},
               {"repeat", repeat}});
    } else {
        // A rejected run is final and answers 422 on the first submission and on each identical
        // retry. A NULL reason falls back to the general text.
        Reply(res, 422,
              {{"accepted", false},
               {"runId", runId},
               {"error", run["reason"].as<std::string>("the run was refused")},
               {"repeat", repeat}});
    }
}

std::vector<Drop> ReadDrops(const Json& body, int maxDrops) {
    if (!body.contains("drops") || !body["drops"].is_array())
        throw Refusal{400, "\"drops\" must be an array"};
    const Json& list = body["drops"];
    // The count is checked before anything is reserved or read, so an oversized list costs no
    // further work. An empty list passes and is left to the replay to judge.
    if (list.size() > static_cast<size_t>(maxDrops))
        throw Refusal{413, "the recording has more than " + std::to_string(maxDrops) + " drops"};
    std::vector<Drop> drops;
    drops.reserve(list.size());
    // Tests the type before converting, and compares as 64-bit so that a large number is not cut
    // down to an int that happens to lie in range.
    auto in = [](const Json& v, int lo, int hi) {
        return v.is_number_integer() && v.get<int64_t>() >= lo && v.get<int64_t>() <= hi;
    };
    for (const Json& d : list) {
        // The array and size tests come first because the indexing after them needs exactly three
        // elements. These ranges are also what SubmissionHash builds on.
        if (!d.is_array() || d.size() != 3 || !in(d[0], 0, 2) || !in(d[1], 0, 9) || !in(d[2], 0, 9))
            throw Refusal{400, "each drop must be [slot 0-2, x 0-9, y 0-9]"};
        drops.push_back({d[0].get<int>(), d[1].get<int>(), d[2].get<int>()});
    }
    return drops;
}

/// A run issued too long ago: final, so a client drops it from its queue instead of sending it again.
Refusal Expired(int days) {
    return {410, "this run was issued more than " + std::to_string(days) +
                     " days ago and has expired; its score cannot be ranked"};
}

// Checks the shape only: 2027-13-40 passes and is then looked up like any other key.
const std::regex kDate(R"(^\d{4}-\d{2}-\d{2}$)");
const std::regex kWeek(R"(^\d{4}-W\d{2}$)");

}  // namespace

// An empty result means there is no daily game for that date, which the run handler answers with
// 404.
std::optional<uint64_t> DailySeedFor(const std::string& date) {
#if __has_include("data/Daily.h")
    // The day's seed is the game's own function of the date, so server and game deal the same pieces.
    if (const std::optional<uint32_t> seed = game::DailySeedOfIsoDate(date)) return *seed;
    return std::nullopt;
#else
    // No daily game in this build: its board opens once the game has the day's seed.
    (void)date;
    return std::nullopt;
#endif
}

// Registrations are limited by address and run starts by player. Submissions have both limits: the
// address is checked before the body is parsed, the player once the token has been verified.
Api::Api(Db& db, Verifier& verifier, ApiLimits limits)
    : db_(db),
      verifier_(verifier),
      limits_(limits),
      registerByAddress_(limits.registerPerAddressPerMinute),
      runsByPlayer_(limits.runsPerPlayerPerMinute),
      submitsByPlayer_(limits.submitsPerPlayerPerMinute),
      submitsByAddress_(limits.submitsPerAddressPerMinute) {}

// The handlers capture this, so the Api must outlive the server it is mounted on. httplib may run
// them at the same time on several threads, which is why everything belonging to one request lives
// in local variables.
void Api::Mount(httplib::Server& http) {
    http.set_payload_max_length(limits_.maxBodyBytes);
    // Answers the library makes itself (no such route, a body over the limit) get a JSON body too.
    http.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        // httplib calls this handler for any error status, including the ones set by Refuse.
        // Without this test the specific message would be replaced by a general one.
        if (!res.body.empty()) return;
        const char* what = res.status == 413   ? "the request body is too large"
                           : res.status == 404 ? "no such endpoint"
                                               : "the request was refused";
        Reply(res, res.status, {{"error", what}});
    });
    // Catches what guard lets through, meaning exceptions that are neither a Refusal nor a
    // pqxx::failure. The client gets no detail of them.
    http.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
        Reply(res, 500, {{"error", "internal error"}});
    });

    // Wraps a handler so that it can refuse from any depth by throwing, even from inside a
    // database callback. Every route below is registered through it.
    auto guard = [](auto fn) {
        return [fn](const httplib::Request& req, httplib::Response& res) {
            try {
                fn(req, res);
            } catch (const Refusal& r) {
                Refuse(res, r);
            } catch (const pqxx::failure&) {
                // A commit whose outcome was lost also ends here. Repeating a submission is then
                // harmless: if the run was decided after all, the same hash brings back the stored
                // decision.
                Refuse(res, {503, "the database failed; try again", true});
            }
        };
    };

    http.Get("/v1/health", guard([this](const httplib::Request&, httplib::Response& res) {
                 int64_t version = 0;
                 WithDb(db_, [&](pqxx::connection& c) {
                     pqxx::read_transaction t(c);
                     // COALESCE makes an empty migrations table report version 0 instead of NULL,
                     // which could not be converted. An unreachable database turns the health
                     // check into a 503.
                     version =
                         t.exec1("SELECT COALESCE(MAX(version), 0) FROM schema_migrations")[0].as<int64_t>();
                 });
                 Reply(res, 200, {{"ok", true}, {"schema", version}});
             }));

    http.Post(
        "/v1/players", guard([this](const httplib::Request& req, httplib::Response& res) {
            if (!registerByAddress_.Allow(Address(req, limits_.behindProxy)))
                throw Refusal{429, "too many players registered from this address; wait a minute"};
            // Only the hash of the token is stored, so this reply is the one time the server can
            // hand the token out.
            const std::string token = RandomHex(32);
            int64_t id = 0;
            WithDb(db_, [&](pqxx::connection& c) {
                pqxx::work w(c);
                id = w.exec_params1("INSERT INTO players (token_hash) VALUES ($1) RETURNING id",
                                    Sha256Hex(token))[0]
                         .as<int64_t>();
                // Without the commit, pqxx::work rolls back when it goes out of scope, and the
                // reply would name a player who does not exist.
                w.commit();
            });
            Reply(res, 201, {{"player", id}, {"token", token}, {"name", "Player " + std::to_string(id)}});
        }));

    http.Post(
        "/v1/runs", guard([this](const httplib::Request& req, httplib::Response& res) {
            const Json body = Body(req);
            const std::string board = body.value("board", std::string("classic"));
            if (board != "classic" && board != "daily")
                throw Refusal{400, "\"board\" must be \"classic\" or \"daily\""};
            // Sixteen random bytes written as the 32 hex digits that the submit handler requires
            // of a run id.
            const std::string runId = RandomHex(16);
            Json answer;
            WithDb(db_, [&](pqxx::connection& c) {
                // The token is checked before the limiter is asked, so requests with a wrong token
                // do not use up the player's allowance.
                const int64_t player = Authenticate(c, body);
                if (!runsByPlayer_.Allow(std::to_string(player)))
                    throw Refusal{429, "too many runs started; wait a minute"};
                pqxx::work w(c);
                // Both days come from the database's clock in a single query, so they are always
                // consecutive, even when the request arrives around midnight.
                const pqxx::row days = w.exec1(
                    "SELECT to_char(now() AT TIME ZONE 'UTC', 'YYYY-MM-DD'), "
                    "to_char((now() AT TIME ZONE 'UTC') - interval '1 day', 'YYYY-MM-DD')");
                const std::string today = days[0].as<std::string>(), yesterday = days[1].as<std::string>();
                uint64_t seed = 0;
                std::string keys;
                if (board == "daily") {
                    // The game's days are UTC days; yesterday's game is still taken, for a game finished
                    // after midnight or queued offline overnight.
                    const std::string date = body.contains("date") ? StringField(body, "date", 10) : today;
                    if (date != today && date != yesterday)
                        throw Refusal{400, "\"date\" must be today's or yesterday's (UTC), like " + today};
                    const std::optional<uint64_t> daily = DailySeedFor(date);
                    if (!daily) throw Refusal{404, "there is no daily game yet"};
                    seed = *daily;
                    keys = "daily:" + date;
                } else {
                    // 53 bits: the seed survives any JSON reader as a number.
                    seed = std::stoull(RandomHex(8), nullptr, 16) >> 11;
                    // A classic run counts on two boards, held as one space-separated string such
                    // as "classic classic-week:2027-W01". IYYY is the year that belongs to the ISO
                    // week: 1 January 2027 lies in 2026-W53. The week is fixed when the run is
                    // issued, so a run submitted a week later still counts for its starting week.
                    keys = w.exec1(
                                "SELECT 'classic classic-week:' || to_char(now() AT TIME ZONE 'UTC', "
                                "'IYYY-\"W\"IW')")[0]
                               .as<std::string>();
                }
                // The seed goes into a signed column. Daily seeds have at most 32 bits and classic
                // ones 53, so the cast loses nothing and the submit handler can cast it back.
                w.exec_params(
                    "INSERT INTO runs (id, player_id, board, seed, board_keys) VALUES ($1, $2, $3, $4, $5)",
                    runId, player, board, static_cast<int64_t>(seed), keys);
                w.commit();
                answer = {{"runId", runId},
                          {"seed", std::to_string(seed)},
                          {"board", board},
                          {"expiresInDays", limits_.runExpiryDays}};
                // Cuts off the six characters of "daily:" and leaves the date.
                if (board == "daily") answer["date"] = keys.substr(6);
            });
            Reply(res, 201, answer);
        }));

    http.Post(
        "/v1/runs/submit", guard([this](const httplib::Request& req, httplib::Response& res) {
            if (!submitsByAddress_.Allow(Address(req, limits_.behindProxy)))
                throw Refusal{429, "too many submissions from this address; wait a minute"};
            const Json body = Body(req);
            const std::string runId = StringField(body, "runId", 64);
            // A malformed id gets the same answer as an unknown one, without a visit to the
            // database.
            if (!IsHex(runId, 32)) throw Refusal{404, "no such run"};
            const int64_t claim = IntField(body, "score", 0, 1000000000);
            const std::vector<Drop> drops = ReadDrops(body, limits_.maxDrops);
            // Taken from the parsed values, not from the request text, so a retry with other
            // spacing or field order still matches.
            const std::string hash = SubmissionHash(runId, claim, drops);

            int64_t player = 0;
            uint64_t seed = 0;
            std::string dailyDate;
            // The return inside the callback leaves only the callback. This flag tells the handler
            // that the reply is already written.
            bool decided = false;
            WithDb(db_, [&](pqxx::connection& c) {
                player = Authenticate(c, body);
                pqxx::read_transaction t(c);
                // Filtering by player as well makes another player's run look the same as one that
                // does not exist.
                const pqxx::result r = t.exec_params(
                    "SELECT id, state, board, seed, score, reason, board_keys, submission_hash, "
                    "issued_at < now() - make_interval(days => $3) AS expired FROM runs "
                    "WHERE id = $1 AND player_id = $2",
                    runId, player, limits_.runExpiryDays);
                if (r.empty()) throw Refusal{404, "no such run"};
                const pqxx::row run = r[0];
                if (run["state"].as<std::string>() != "issued") {
                    // The same hash means the client is repeating a submission whose answer it may
                    // have missed, so it gets the stored decision with "repeat" true. Any other
                    // content for a decided run is a conflict.
                    if (run["submission_hash"].as<std::string>("") != hash)
                        throw Refusal{409, "this run has already been submitted"};
                    AnswerDecided(t, run, player, true, res);
                    decided = true;
                    return;
                }
                // Tested only for undecided runs, so a retry of a decided one is still answered
                // after the expiry time.
                if (run["expired"].as<bool>()) throw Expired(limits_.runExpiryDays);
                seed = static_cast<uint64_t>(run["seed"].as<int64_t>());
                // A daily run counts on one key, "daily:DATE": its replay is that day's daily game.
                const std::string keys = run["board_keys"].as<std::string>();
                if (run["board"].as<std::string>() == "daily" && keys.rfind("daily:", 0) == 0)
                    dailyDate = keys.substr(6);
            });
            if (decided) return;
            // Placed after the stored answer has been returned, so retries of decided runs do not
            // count against the player, and before the replay, which is the costly part.
            if (!submitsByPlayer_.Allow(std::to_string(player)))
                throw Refusal{429, "too many submissions; wait a minute"};

            // The run is still "issued" during the replay and may be decided, expire or be pruned
            // meanwhile. The UPDATE below therefore checks its state and age again.
            const Verdict v = verifier_.Verify(seed, drops, dailyDate);
            // Busy and Failed say nothing about the recording, so the run stays "issued" and can
            // be submitted again.
            if (v.kind == Verdict::Kind::Busy) throw Refusal{503, "the verifiers are busy; try again", true};
            if (v.kind == Verdict::Kind::Failed)
                throw Refusal{503, "the run could not be replayed now: " + v.detail, true};
            // The first reason found is kept, and an empty reason means accepted. firstMisfit
            // counts from 0, so 0 is reported as drop 1.
            std::string reason;
            if (!v.allPlaced)
                reason = "drop " + std::to_string(v.firstMisfit + 1) + " of the recording does not fit";
            else if (v.dropsRecorded != static_cast<int>(drops.size()))
                reason = "the recording does not replay as one game";
            else if (v.score != claim)
                reason = "the replay scores " + std::to_string(v.score) + ", not " + std::to_string(claim);
            const bool accepted = reason.empty();

            WithDb(db_, [&](pqxx::connection& c) {
                pqxx::work w(c);
                // The WHERE clause decides which submission wins. When two arrive together, the
                // second waits for the first one's row lock, then finds the state no longer
                // "issued" and updates nothing, so a run enters the scores at most once.
                const pqxx::result r = w.exec_params(
                    "UPDATE runs SET state = $2, decided_at = now(), claimed_score = $3, score = $4, drops = "
                    "$5, "
                    "submission_hash = $6, reason = NULLIF($7, '') WHERE id = $1 AND state = 'issued' "
                    "AND issued_at >= now() - make_interval(days => $8) "
                    "RETURNING id, state, score, reason, board_keys",
                    runId, accepted ? "accepted" : "rejected", claim, v.score,
                    static_cast<int64_t>(drops.size()), hash, reason, limits_.runExpiryDays);
                if (r.empty()) {
                    // Another submission of this run was decided meanwhile, or the run expired (and may
                    // have been pruned) while it was replayed.
                    const pqxx::result again = w.exec_params(
                        "SELECT id, state, score, reason, board_keys, submission_hash FROM runs "
                        "WHERE id = $1",
                        runId);
                    // A row that is gone was pruned, and one still "issued" can only have missed
                    // the update because of its age. Both are expired.
                    if (again.empty() || again[0]["state"].as<std::string>() == "issued")
                        throw Expired(limits_.runExpiryDays);
                    const pqxx::row run = again[0];
                    if (run["submission_hash"].as<std::string>("") != hash)
                        throw Refusal{409, "this run has already been submitted"};
                    AnswerDecided(w, run, player, true, res);
                    w.commit();
                    return;
                }
                if (accepted) {
                    // An accepted run's claim equals the replayed score, so claim can be stored
                    // here and in bests.
                    w.exec_params("INSERT INTO scores (run_id, player_id, score) VALUES ($1, $2, $3)", runId,
                                  player, claim);
                    std::string keys = r[0]["board_keys"].as<std::string>();
                    size_t at = 0;
                    // Walks the space-separated keys. For "classic classic-week:2027-W01", 29
                    // characters long, the pieces are 0 to 7 and 8 to 29; at then becomes 30 and
                    // the loop ends. On the last key find returns npos, which min turns into the
                    // length.
                    while (at <= keys.size()) {
                        const size_t end = std::min(keys.find(' ', at), keys.size());
                        // On the boards that keep a best, an equal score does not replace the
                        // stored one. Its earlier achieved_at stays, and that decides the order of
                        // ties in the listing.
                        const std::string key = keys.substr(at, end - at);
                        // A day's board ranks each player's counted game, the first one accepted; the
                        // other boards keep each player's best.
                        if (key.rfind("daily:", 0) == 0)
                            w.exec_params(
                                "INSERT INTO bests (board_key, player_id, score, run_id) VALUES ($1, $2, $3, "
                                "$4) ON CONFLICT (board_key, player_id) DO NOTHING",
                                key, player, claim, runId);
                        else if (!key.empty())
                            w.exec_params(
                                "INSERT INTO bests (board_key, player_id, score, run_id) VALUES ($1, $2, $3, "
                                "$4) "
                                "ON CONFLICT (board_key, player_id) DO UPDATE SET score = EXCLUDED.score, "
                                "run_id = EXCLUDED.run_id, achieved_at = now() WHERE bests.score < "
                                "EXCLUDED.score",
                                key, player, claim, runId);
                        at = end + 1;
                    }
                }
                // Written before the commit because the rank is read inside this transaction. If
                // the commit throws, guard replaces this reply with a 503.
                AnswerDecided(w, r[0], player, false, res);
                w.commit();
            });
        }));

    http.Get(
        R"(/v1/boards/([a-z-]+))", guard([this](const httplib::Request& req, httplib::Response& res) {
            const std::string name = req.matches[1];
            int top = 10;
            if (req.has_param("top")) {
                const std::string t = req.get_param_value("top");
                // At most four digits, so stoi cannot overflow. The clamp then turns 0 into 1 and
                // anything above maxTop into maxTop.
                if (t.empty() || t.size() > 4 || !std::all_of(t.begin(), t.end(), ::isdigit))
                    throw Refusal{400, "\"top\" must be a number"};
                top = std::clamp(std::stoi(t), 1, limits_.maxTop);
            }
            int64_t player = 0;
            if (req.has_param("player")) {
                const std::string p = req.get_param_value("player");
                // Eighteen digits always fit in an int64_t. No token is asked for, as the id only
                // selects which row to show as "you".
                if (p.empty() || p.size() > 18 || !std::all_of(p.begin(), p.end(), ::isdigit))
                    throw Refusal{400, "\"player\" must be a number"};
                player = std::stoll(p);
            }
            Json answer;
            WithDb(db_, [&](pqxx::connection& c) {
                pqxx::read_transaction t(c);
                std::string key;
                if (name == "classic") {
                    key = "classic";
                } else if (name == "classic-week") {
                    // A missing parameter reads as an empty string, so leaving "week" out and
                    // sending it blank both mean the current ISO week.
                    std::string week = req.get_param_value("week");
                    if (week.empty())
                        week = t.exec1("SELECT to_char(now() AT TIME ZONE 'UTC', 'IYYY-\"W\"IW')")[0]
                                   .as<std::string>();
                    else if (!std::regex_match(week, kWeek))
                        throw Refusal{400, "\"week\" must look like 2027-W01"};
                    key = "classic-week:" + week;
                } else if (name == "daily") {
                    std::string date = req.get_param_value("date");
                    if (date.empty())
                        date = t.exec1("SELECT to_char(now() AT TIME ZONE 'UTC', 'YYYY-MM-DD')")[0]
                                   .as<std::string>();
                    else if (!std::regex_match(date, kDate))
                        throw Refusal{400, "\"date\" must look like 2027-01-03"};
                    key = "daily:" + date;
                } else {
                    throw Refusal{404, "no board \"" + name + "\" (classic, classic-week, daily)"};
                }
                // Shared by the top list and the rows around the player; both queries must return
                // player_id, score and rank.
                auto rows = [](const pqxx::result& r) {
                    Json list = Json::array();
                    for (const pqxx::row& row : r) {
                        const int64_t id = row["player_id"].as<int64_t>();
                        list.push_back({{"rank", row["rank"].as<int64_t>()},
                                        {"player", id},
                                        {"name", "Player " + std::to_string(id)},
                                        {"score", row["score"].as<int64_t>()}});
                    }
                    return list;
                };
                answer["board"] = key;
                // rank() gives equal scores the same rank, just as RankOn does. achieved_at and
                // player_id only fix the order in which tied rows are listed.
                answer["entries"] = rows(t.exec_params(
                    "SELECT player_id, score, rank() OVER (ORDER BY score DESC) AS rank FROM bests "
                    "WHERE board_key = $1 ORDER BY score DESC, achieved_at, player_id LIMIT $2",
                    key, top));
                // Counts everyone on the board, not just the rows that "top" let through.
                answer["players"] =
                    t.exec_params1("SELECT count(*) FROM bests WHERE board_key = $1", key)[0].as<int64_t>();
                // Stays null when no player was asked for or the player has no score on this
                // board; "around" is added only when there is one.
                answer["you"] = nullptr;
                if (player > 0) {
                    const pqxx::result me = t.exec_params(
                        "SELECT score, 1 + (SELECT count(*) FROM bests o WHERE o.board_key = $1 AND o.score "
                        "> b.score) "
                        "AS rank FROM bests b WHERE board_key = $1 AND player_id = $2",
                        key, player);
                    if (!me.empty()) {
                        // The window reaches two ranks either way: rank 10 asks for 8 to 12, and
                        // rank 1 for 1 to 3.
                        const int64_t rank = me[0]["rank"].as<int64_t>();
                        answer["you"] = {
                            {"rank", rank}, {"player", player}, {"score", me[0]["score"].as<int64_t>()}};
                        // The rows just above and below the player, in board order.
                        answer["around"] = rows(t.exec_params(
                            "SELECT player_id, score, rank FROM (SELECT player_id, score, achieved_at, "
                            "rank() OVER (ORDER BY score DESC) AS rank FROM bests WHERE board_key = $1) "
                            "ranked "
                            "WHERE rank BETWEEN $2 AND $3 ORDER BY score DESC, achieved_at, player_id LIMIT "
                            "5",
                            key, std::max<int64_t>(1, rank - 2), rank + 2));
                    }
                }
            });
            Reply(res, 200, answer);
        }));
}

int64_t Api::PruneExpiredRuns() {
    // Small batches keep each transaction short beside the submissions going on meanwhile. A run being
    // decided at this moment either commits first (then it is no longer "issued" and stays) or finds its
    // row gone and answers 410; it is never both accepted and deleted.
    constexpr int kBatch = 5000;
    int64_t total = 0;
    for (;;) {
        int64_t n = 0;
        // Uses With directly instead of WithDb, since a Refusal only has meaning inside a request.
        // Each batch commits on its own, so a failure later on keeps the earlier deletions.
        db_.With([&](pqxx::connection& c) {
            pqxx::work w(c);
            // The outer condition is checked again on a row that changed while the delete waited for it;
            // the inner one alone would not be.
            n = w.exec_params(
                     "DELETE FROM runs WHERE state = 'issued' AND issued_at < now() - make_interval(days => "
                     "$1) AND id IN (SELECT id FROM runs WHERE state = 'issued' AND issued_at < now() - "
                     "make_interval(days => $1) LIMIT $2)",
                     limits_.runExpiryDays, kBatch)
                    .affected_rows();
            w.commit();
        });
        total += n;
        // A full batch may have left more behind. With 12000 expired runs the passes delete 5000,
        // 5000 and 2000, then stop; with exactly 5000 a second pass deletes none and ends the
        // loop.
        if (n < kBatch) return total;
    }
}

}  // namespace server
