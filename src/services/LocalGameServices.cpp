// Our own game-services platform: sign-in, SQLite boards in the data folder, the board screen.
#include "services/LocalGameServices.h"

#include <sqlite3.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "data/Lang.h"
#include "data/Words.h"
#include "engine/Device.h"
#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/UI.h"
#include "engine/World.h"

namespace game {
namespace {

// SQLite's own name for a database kept in memory, which is gone once its connection closes.
// OpenStore also compares its path with this, so that a failed memory store is not tried a second
// time.
constexpr const char* kMemory = ":memory:";
// More rows than any screen or load asks for; keeps a swollen file from costing a frame.
constexpr int kMaxRowsRead = 1000;

/// A prepared statement that is finalised however the function using it ends.
class Statement {
  public:
    // Without a database nothing is prepared and `rc_` stays at SQLITE_MISUSE, so ok() is false
    // and callers need no null check of their own. The -1 has SQLite read the SQL up to its
    // terminator.
    Statement(sqlite3* db, const char* sql) {
        if (db) rc_ = sqlite3_prepare_v2(db, sql, -1, &st_, nullptr);
    }
    // Finalising a null statement does nothing, so this also covers a prepare that failed.
    ~Statement() { sqlite3_finalize(st_); }
    // A copy would finalise the same statement a second time.
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool ok() const { return rc_ == SQLITE_OK && st_; }
    sqlite3_stmt* get() const { return st_; }
    int rc() const { return rc_; }

  private:
    sqlite3_stmt* st_ = nullptr;
    int rc_ = SQLITE_MISUSE;
};

// SQLite owns the returned text and may drop it at the next step or finalise, so it is copied out
// here. A NULL column reads as an empty string.
std::string Column(sqlite3_stmt* st, int i) {
    const unsigned char* t = sqlite3_column_text(st, i);
    return t ? reinterpret_cast<const char*>(t) : "";
}

/// Clears the platform's pointer to its screen when the screen object goes away first.
class ScreenGuard : public eng::Component {
  public:
    // The platform's holder of its current screen pointer, held weakly: once the platform is gone
    // the lock fails and there is nothing to clear.
    std::weak_ptr<eng::GameObject*> slot;
    void OnDestroy() override {
        // The comparison matters when BuildScreen replaces an open screen: the holder may already
        // point at the new one by the time the old one is destroyed, and must then keep its value.
        if (auto s = slot.lock(); s && *s == gameObject()) *s = nullptr;
    }
};

eng::RectTransform* Place(eng::GameObject* g, eng::Vec2 size, eng::Vec2 at) {
    auto* rt = g->AddComponent<eng::RectTransform>();
    rt->sizeDelta = size;
    rt->SetAnchoredPosition(at);
    return rt;
}

/// The game's own look: its bold rounded type in white or lavender, with the dark copy under headings
/// that every other popup's titles have.
eng::Text* AddText(eng::World& w, eng::GameObject* parent, const std::string& name, const std::string& text,
                   eng::Vec2 size, eng::Vec2 at, float fontSize, eng::TextAlign align,
                   eng::Color color = eng::Color::White(), bool shadow = false) {
    // The copy is made first, before the text it belongs to, and its call leaves `shadow` at
    // false, so the recursion stops after one level. The drop grows with the type: size 64 gives
    // 3.84 units, and sizes under 50 get the minimum of 3.
    if (shadow) {
        const float drop = std::max(3.f, fontSize * 0.06f);
        eng::Text* copy = AddText(w, parent, name + "OutLine", text, size, {at.x, at.y - drop}, fontSize,
                                  align, eng::Color::Hex(0x1a0f3d, 0.85f));
        (void)copy;
    }
    auto* g = w.CreateObject(name, parent);
    Place(g, size, at);
    auto* t = g->AddComponent<eng::Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->alignment = align;
    t->color = color;
    t->bold = true;
    t->fit = eng::TextFit::Shrink;  // rows and titles stay on their line
    return t;
}

constexpr eng::Color kLavender = eng::Color::Hex(0xd9d2ff);
constexpr eng::Color kGold = eng::Color::Hex(0xffd45c);

}  // namespace

// The deleter behind db_. The v2 close puts off freeing the connection while a statement is still
// unfinalised, where the plain close would refuse; a null handle does nothing.
void LocalGameServices::DbCloser::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}

// The default clock gives whole seconds since 1970 in UTC, the unit of posted_at, of the time
// spans in LoadScores and of FormatDate.
LocalGameServices::LocalGameServices(eng::World& world, LocalGameServicesSettings settings)
    : world_(world),
      settings_(std::move(settings)),
      now_([] { return static_cast<int64_t>(std::time(nullptr)); }) {}

// An open screen is not closed here. It lives on in the world, and its guard and close button
// learn from their weak pointers that the platform has gone.
LocalGameServices::~LocalGameServices() = default;

// Opening the store here lets Entries read boards before the first post or load, as it does not
// open the store itself. A failure is not fatal: StoreScore and LoadScores call OpenStore again.
void LocalGameServices::Initialize(const GameServicesConfig& config) {
    (void)config;
    initialized_ = true;
    OpenStore();
}

// ---------------------------------------------------------------- the store

bool LocalGameServices::CreateSchema(std::string& error) {
    // The primary key allows one row per player and board, and the upsert in StoreScore names the
    // same pair as its conflict target, so the two must change together. This is also the first
    // real use of the file: SQLite opens lazily, so a file that is no database shows up here
    // rather than at the open.
    Statement create(db_.get(),
                     "CREATE TABLE IF NOT EXISTS scores ("
                     " board TEXT NOT NULL, player_id TEXT NOT NULL, player_name TEXT NOT NULL,"
                     " score INTEGER NOT NULL, posted_at INTEGER NOT NULL,"
                     " PRIMARY KEY (board, player_id))");
    if (!create.ok() || sqlite3_step(create.get()) != SQLITE_DONE) {
        error = sqlite3_errmsg(db_.get());
        return false;
    }
    return true;
}

// Tries the file first, then a fresh file after moving an unusable one aside, then memory.
// Whichever opens stays in db_ and later calls return at once, so after falling back to memory the
// file is not tried again by this object. False means that even memory failed.
bool LocalGameServices::OpenStore() {
    if (db_) return true;
    std::string path;
    if (const eng::DataFolder* folder = world_.dataFolder())
        if (const auto p = folder->Resolve(settings_.databaseFile)) path = *p;
    if (path.empty()) {
        eng::Log::Warning("leaderboards: no data folder for " + settings_.databaseFile +
                          "; scores last for this run only");
        path = kMemory;
    } else {
        std::error_code ec;
        // The error is left unread on purpose of flow: if the folder is still missing, the open
        // below fails and leads to the memory store.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    }
    const auto open = [this](const std::string& where) {
        sqlite3* raw = nullptr;
        const int rc =
            sqlite3_open_v2(where.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        db_.reset(raw);  // a failed open still hands back a handle to close
        if (rc != SQLITE_OK) {
            // The message belongs to the handle, so it has to be read before the reset below
            // closes it.
            eng::Log::Error("leaderboards: cannot open " + where + ": " +
                            (raw ? sqlite3_errmsg(raw) : "out of memory"));
            db_.reset();
            return false;
        }
        // Waits up to 200 ms for another connection's lock before a statement gives up as busy;
        // the wait blocks the calling thread.
        sqlite3_busy_timeout(raw, 200);
        std::string error;
        if (!CreateSchema(error)) {
            eng::Log::Error("leaderboards: " + where + " cannot be used: " + error);
            // Dropping the handle keeps the rule that a non-null db_ is a store with its table in
            // place; the early return above relies on it. It also closes the file before it is
            // renamed.
            db_.reset();
            return false;
        }
        return true;
    };
    if (open(path)) return true;
    if (path != kMemory) {
        std::error_code ec;
        // With no regular file at the path there is nothing to move aside, and the memory store is
        // next.
        if (std::filesystem::is_regular_file(path, ec)) {
            // Kept beside the fresh store rather than deleted: the scores may still be recoverable.
            std::string aside;
            // Looks for the first free name: with ".corrupt-1" already there, the file becomes
            // ".corrupt-2", so earlier copies stay.
            for (int n = 1; n < 1000; ++n) {
                aside = path + ".corrupt-" + std::to_string(n);
                if (!std::filesystem::exists(aside, ec)) break;
            }
            std::filesystem::rename(path, aside, ec);
            // If the rename failed, the unusable file is still in place and opening it again would
            // fail the same way.
            if (!ec) {
                eng::Log::Warning("leaderboards: unreadable store moved to " + aside);
                if (open(path)) return true;
            }
        }
        eng::Log::Warning("leaderboards: scores last for this run only");
        if (open(kMemory)) return true;
    }
    return false;
}

// A board listed without an id matches nothing, not even an empty `boardId`, so it can be neither
// posted to nor loaded.
bool LocalGameServices::KnowsBoard(const std::string& boardId) const {
    return std::any_of(settings_.boards.begin(), settings_.boards.end(),
                       [&](const LocalBoard& b) { return !b.id.empty() && b.id == boardId; });
}

bool LocalGameServices::StoreScore(const std::string& boardId, int64_t score, std::string& error) {
    if (!OpenStore()) {
        error = "the board store cannot be opened";
        return false;
    }
    // A board keeps each player's best; a lower post is accepted but changes nothing.
    Statement up(
        db_.get(),
        "INSERT INTO scores (board, player_id, player_name, score, posted_at) VALUES (?1, ?2, ?3, ?4, ?5)"
        " ON CONFLICT (board, player_id) DO UPDATE SET score = excluded.score,"
        " posted_at = excluded.posted_at, player_name = excluded.player_name"
        " WHERE excluded.score > scores.score");
    // The upsert's comparison is strict. With a best of 500, posting 500 again keeps the old time,
    // and so the place among equals, while 600 replaces score, time and name together. A post that
    // changes nothing still steps to SQLITE_DONE and counts as a success.
    if (!up.ok()) {
        error = sqlite3_errmsg(db_.get());
        return false;
    }
    // SQLITE_TRANSIENT makes SQLite take its own copy of the text, so the binding does not depend
    // on how long the string lives.
    sqlite3_bind_text(up.get(), 1, boardId.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(up.get(), 2, settings_.playerId.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(up.get(), 3, settings_.playerName.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(up.get(), 4, score);
    sqlite3_bind_int64(up.get(), 5, now_ ? now_() : 0);
    if (sqlite3_step(up.get()) != SQLITE_DONE) {
        error = sqlite3_errmsg(db_.get());
        return false;
    }
    return true;
}

// Returns a board's rows with the best first, or nothing when the store is not open or the query
// fails. Equal scores are ordered by the earlier post, then by player id, which keeps the order
// the same from one read to the next.
std::vector<LeaderboardEntry> LocalGameServices::Entries(const std::string& boardId) const {
    std::vector<LeaderboardEntry> out;
    if (!db_) return out;
    Statement q(db_.get(),
                "SELECT player_id, player_name, score, posted_at FROM scores WHERE board = ?1"
                " ORDER BY score DESC, posted_at ASC, player_id ASC LIMIT ?2");
    if (!q.ok()) {
        eng::Log::Warning(std::string("leaderboards: cannot read the boards: ") + sqlite3_errmsg(db_.get()));
        return out;
    }
    sqlite3_bind_text(q.get(), 1, boardId.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(q.get(), 2, kMaxRowsRead);
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(q.get())) == SQLITE_ROW) {
        LeaderboardEntry e;
        e.playerId = Column(q.get(), 0);
        e.playerName = Column(q.get(), 1);
        e.score = sqlite3_column_int64(q.get(), 2);
        e.postedAt = sqlite3_column_int64(q.get(), 3);
        // The rank is the place in the sorted result, so ties do not share one: two players on 900
        // get ranks 1 and 2.
        e.rank = static_cast<int>(out.size()) + 1;
        out.push_back(std::move(e));
    }
    // A read that breaks off is logged, and the rows gathered so far are still returned.
    if (rc != SQLITE_DONE)
        eng::Log::Warning(std::string("leaderboards: reading the boards stopped: ") +
                          sqlite3_errmsg(db_.get()));
    return out;
}

// ---------------------------------------------------------------- sign-in, posts, loads

void LocalGameServices::Authenticate(std::function<void(bool, const std::string&)> done) {
    // Nothing is answered inside the call: the work waits in due_ until Poll, and the offline
    // state is looked at then, not now. A failed sign-in also ends an earlier one.
    due_.push_back([this, done = std::move(done)] {
        if (offline_) {
            signedIn_ = false;
            if (done) done(false, "the game services cannot be reached (offline)");
            return;
        }
        signedIn_ = true;
        if (debugLog_) eng::Log::Info("local game services: signed in as " + settings_.playerName);
        if (done) done(true, "");
    });
}

void LocalGameServices::SignOut() {
    // Takes effect at once, ahead of the queue, so a post or load still waiting for Poll will find
    // the player signed out.
    signedIn_ = false;
    if (debugLog_) eng::Log::Info("local game services: signed out");
}

void LocalGameServices::ReportScore(int64_t score, const std::string& boardId,
                                    std::function<void(bool)> done) {
    // The board id is copied because the caller's string may be gone when Poll runs this. The
    // first failed check names the reason, which goes to the debug log; the caller gets just true
    // or false.
    due_.push_back([this, score, boardId, done = std::move(done)] {
        std::string error;
        bool ok = false;
        if (!signedIn_)
            error = "not signed in";
        else if (offline_)
            error = "offline";
        else if (!KnowsBoard(boardId))
            error = "no board '" + boardId + "'";
        else
            ok = StoreScore(boardId, score, error);
        if (!ok && debugLog_)
            eng::Log::Info("local game services: posting to '" + boardId + "' failed: " + error);
        if (done) done(ok);
    });
}

void LocalGameServices::LoadScores(const std::string& boardId, LeaderboardStart start, int rowCount,
                                   LeaderboardCollection collection, LeaderboardTimeSpan timeSpan,
                                   std::function<void(const LeaderboardScoreData&)> done) {
    // There are no friends on this platform: the social circle is everyone on the device.
    (void)collection;
    // The queue runs in order, so a load asked for after a post sees the posted score.
    due_.push_back([this, boardId, start, rowCount, timeSpan, done = std::move(done)] {
        LeaderboardScoreData data;
        data.boardId = boardId;
        // Valid means that the player is signed in and the board exists; Success also needs the
        // rows to be reachable. Offline on a known board therefore gives Valid true and Success
        // false.
        data.Valid = signedIn_ && KnowsBoard(boardId);
        if (!data.Valid) {
            data.error = signedIn_ ? "no board '" + boardId + "'" : "not signed in";
        } else if (offline_ || !OpenStore()) {
            data.error = offline_ ? "offline" : "the board store cannot be opened";
        } else {
            data.Success = true;
            std::vector<LeaderboardEntry> all = Entries(boardId);
            // The spans roll back from now instead of following calendar days: at 1000000 a daily
            // load keeps posts from 913600 on, that second included. A span other than AllTime or
            // Daily counts as seven days.
            if (timeSpan != LeaderboardTimeSpan::AllTime) {
                const int64_t span = timeSpan == LeaderboardTimeSpan::Daily ? 86400 : 7 * 86400;
                const int64_t since = (now_ ? now_() : 0) - span;
                all.erase(std::remove_if(all.begin(), all.end(),
                                         [&](const LeaderboardEntry& e) { return e.postedAt < since; }),
                          all.end());
                // Ranks are counted again among the rows that are left: if ranks 1 and 3 survive
                // the filter, they become 1 and 2.
                for (std::size_t i = 0; i < all.size(); ++i) all[i].rank = static_cast<int>(i) + 1;
            }
            // Searched after the filter, because erasing would invalidate an iterator found
            // earlier, and a player whose row was filtered out must not be reported.
            const auto mine = std::find_if(all.begin(), all.end(), [&](const LeaderboardEntry& e) {
                return e.playerId == settings_.playerId;
            });
            // Filled in even when the player's row falls outside the rows returned below.
            if (mine != all.end()) data.PlayerScore = *mine;
            // A negative count is treated as zero; cast directly, it would become a huge unsigned
            // number.
            const std::size_t rows = static_cast<std::size_t>(std::max(0, rowCount));
            std::size_t first = 0;
            if (start == LeaderboardStart::PlayerCentered && mine != all.end()) {
                const std::size_t at = static_cast<std::size_t>(mine - all.begin());
                // Puts the player in the middle: index 10 with 5 rows starts at 8 and returns 8 to
                // 12. Index 1 would start below zero, so it starts at 0. Near the end the window
                // is not moved back: with 12 entries, index 11 starts at 9 and returns three rows.
                first = at > rows / 2 ? at - rows / 2 : 0;
            }
            for (std::size_t i = first; i < all.size() && data.entries.size() < rows; ++i)
                data.entries.push_back(all[i]);
        }
        if (done) done(data);
    });
}

void LocalGameServices::Poll() {
    // Answers queued by the answers themselves wait for the next frame, as they would on a network.
    std::deque<std::function<void()>> now;
    // The loop walks a deque of its own, so an answer may queue more work without changing the
    // container being iterated.
    now.swap(due_);
    for (auto& fn : now) fn();
}

// ---------------------------------------------------------------- the screen

void LocalGameServices::Record(const std::string& action, int rows) {
    eng::Json e;
    e["action"] = action;
    // A negative count leaves the field out of the event; zero is a real count and is written.
    if (rows >= 0) e["rows"] = rows;
    world_.events.Add("leaderboard", std::move(e));
}

// The date is in UTC, so it can differ from the player's local day: 86400 gives 1970-01-02. A time
// that cannot be converted gives an empty string.
std::string LocalGameServices::FormatDate(int64_t secondsSince1970) {
    const std::time_t t = static_cast<std::time_t>(secondsSince1970);
    std::tm tm{};
    if (!gmtime_r(&t, &tm)) return "";
    char buf[32];
    if (std::strftime(buf, sizeof buf, "%Y-%m-%d", &tm) == 0) return "";
    return buf;
}

// Works signed out too: the screen then shows the online board if there is one, or else the
// signed-out line.
void LocalGameServices::ShowLeaderboardUI() {
    BuildScreen();
}

void LocalGameServices::CloseScreen() {
    eng::GameObject* screen = *screen_;
    // With no screen open there is no event and no callback. The holder is cleared before the
    // callback runs, so a screen opened from onScreenClosed is kept as the current one.
    if (!screen) return;
    *screen_ = nullptr;
    screen->SetActive(false);
    world_.Destroy(screen);
    Record("screen_close");
    if (onScreenClosed) onScreenClosed();
}

std::string LocalGameServices::Say(const std::string& setting, const std::string& english,
                                   const char* key) const {
    // The shipped English texts speak the player's language; a text of the settings' own is shown as written.
    if (setting != english) return setting;
    eng::IDevice* device = world_.device();
    return Word(DeviceLang(device ? device->Language() : std::string()), key);
}

std::string LocalGameServices::BoardTitle(const LocalBoard& board) const {
    // The same text is passed twice so that Say finds them equal and looks up the translation. The
    // match is on the title, not the id, so a renamed board shows its own title untranslated.
    if (board.title == "Best score") return Say(board.title, board.title, "LbHighScore");
    if (board.title == "Highest level") return Say(board.title, board.title, "LbHighLevel");
    return board.title;
}

void LocalGameServices::BuildScreen() {
    // Asked again while open (each successful post opens it): the new screen shows the new rows.
    if (eng::GameObject* old = *screen_) {
        *screen_ = nullptr;
        // Replacing a screen is not a close: neither the screen_close event nor onScreenClosed
        // fires. The old root is renamed so that a lookup by name cannot find it in place of the
        // new one.
        old->SetActive(false);
        old->name += " (closed)";
        world_.Destroy(old);
    }
    eng::World& w = world_;
    // Default settings, used as the English originals that Say compares the loaded texts with.
    const LocalGameServicesSettings shipped;
    eng::GameObject* root = w.CreateObject("LeaderboardScreen");
    root->dontDestroyOnLoad = true;
    // The guard shares the holder, so a root destroyed by something other than CloseScreen does
    // not leave a dangling pointer in it.
    root->AddComponent<ScreenGuard>()->slot = screen_;
    auto* canvas = root->AddComponent<eng::Canvas>();
    // Below the ads canvas at 1000, so a full-screen ad covers the board.
    canvas->sortingOrder = 900;
    // Like the game's canvases: the 1080x1920 design fits inside the screen, whatever its shape.
    canvas->FitInside(static_cast<float>(w.camera.screenWidth), static_cast<float>(w.camera.screenHeight));
    *screen_ = root;

    auto* dim = w.CreateObject("LeaderboardDim", root);
    dim->AddComponent<eng::RectTransform>()->Stretch();
    auto* dimImage = dim->AddComponent<eng::Image>();
    dimImage->sprite = "dim";
    dimImage->color = {1, 1, 1, 0.7f};

    // The card is as tall as its rows, so a short board does not float in an empty panel.
    constexpr float kTitle = 170, kHeader = 70, kRow = 60, kGap = 30, kFoot = 50, kSource = 70;
    const std::size_t rowLimit = static_cast<std::size_t>(std::max(0, settings_.screenRows));
    // The online Classic board, when the server sent one; the boards on this device otherwise.
    const OnlineBoardView* online = onlineState && onlineState->view ? onlineState->view : nullptr;
    // `titles` and `boards` run in parallel: index b must mean the same board in both.
    std::vector<LocalBoard> titles;
    std::vector<std::vector<LeaderboardEntry>> boards;
    if (online) {
        titles.push_back({"online", settings_.onlineTitle});
        std::vector<LeaderboardEntry> rows;
        for (const OnlineBoardRow& r : online->top) {
            LeaderboardEntry e;
            e.rank = static_cast<int>(r.rank);
            // The player's own online row carries the name from the settings instead of the one
            // the server sent.
            e.playerName = online->you && online->you->player == r.player ? settings_.playerName : r.name;
            e.score = r.score;
            rows.push_back(std::move(e));
        }
        boards.push_back(std::move(rows));
    } else if (signedIn_) {
        for (const LocalBoard& board : settings_.boards) {
            std::vector<LeaderboardEntry> entries = Entries(board.id);
            // Cut after ranking, so the best rows stay. The limit applies to the boards on the
            // device; online rows are shown as they were sent.
            if (entries.size() > rowLimit) entries.resize(rowLimit);
            titles.push_back(board);
            boards.push_back(std::move(entries));
        }
    }
    const bool showSource = onlineState && onlineState->configured;
    // This sum has to follow the same steps as the drawing below. One local board with three rows
    // and no source line needs 170 + 50 + 70 + 180 + 30 = 500. An empty board counts as one row
    // for its "no scores" line.
    float height = kTitle + kFoot + (showSource ? kSource : 0) + (online && online->you ? kRow : 0);
    if (!signedIn_ && !online) height += kHeader;
    for (const auto& rows : boards)
        height += kHeader + kRow * static_cast<float>(std::max<std::size_t>(1, rows.size())) + kGap;
    // The lower bound lifts small cards: a single empty board adds up to 380 and gets 480.
    height = std::clamp(height, 480.f, 1500.f);
    const float top = height / 2;

    auto* panel = w.CreateObject("LeaderboardPanel", root);
    Place(panel, {900, height}, {0, 0});
    // The small card keeps its corners round on short boards; stretched, the tall one would not.
    panel->AddComponent<eng::Image>()->sprite = height < 800 ? "panel_small" : "panel_popup";
    AddText(w, panel, "LeaderboardTitle", Say(settings_.screenTitle, shipped.screenTitle, "LbTitle"),
            {700, 90}, {0, top - 85}, 64, eng::TextAlign::Center, eng::Color::White(), true);

    int rows = 0;
    // `y` is the centre of the next line, measured from the middle of the panel and falling as
    // lines are added. At a height of 500 `top` is 250 and the first board title is centred at 45.
    float y = top - kTitle - kHeader / 2;
    if (showSource) {
        // An online board wins over the waiting state, which wins over the plain local line.
        // Reading onlineState here relies on showSource having checked it.
        const std::string line = online ? Say(settings_.onlineLine, shipped.onlineLine, "LbOnline")
                                 : onlineState->waiting
                                     ? Say(settings_.waitingLine, shipped.waitingLine, "LbWaiting")
                                     : Say(settings_.localLine, shipped.localLine, "LbLocal");
        AddText(w, panel, online ? "LeaderboardSourceOnline" : "LeaderboardSourceLocal", line, {780, 56},
                {0, y + kHeader / 2 - kSource / 2 + 10}, 34, eng::TextAlign::Center, kLavender);
        y -= kSource;
    }
    if (!signedIn_ && !online)
        AddText(w, panel, "LeaderboardSignedOut",
                Say(settings_.signedOutText, shipped.signedOutText, "LbSignedOut"), {780, 70}, {0, y}, 46,
                eng::TextAlign::Center, kLavender);
    for (std::size_t b = 0; b < boards.size(); ++b) {
        AddText(w, panel, "LeaderboardBoard", BoardTitle(titles[b]), {780, 70}, {0, y}, 50,
                eng::TextAlign::Center, kGold);
        // From the centre of the title to the centre of the first row is half of each height, 65
        // units: 45 becomes -20.
        y -= (kHeader + kRow) / 2;
        if (boards[b].empty()) {
            AddText(w, panel, "LeaderboardEmpty",
                    Say(settings_.noScoresText, shipped.noScoresText, "LbNoScores"), {780, 56}, {0, y}, 38,
                    eng::TextAlign::Center, kLavender);
            y -= kRow;
        }
        // The player's own row is translated while the settings still hold the shipped name "You";
        // a name of their own is shown as written.
        for (const LeaderboardEntry& e : boards[b]) {
            // Name, score and date columns with room between them and inside the card's rim.
            const std::string name =
                e.playerId == settings_.playerId ? Say(e.playerName, "You", "LbYou") : e.playerName;
            // The panel spans -450 to 450. The name takes -380 to 0, the score 10 to 180 and the
            // date 210 to 380, so a column cannot be widened without moving its neighbour.
            AddText(w, panel, "LeaderboardRowName", std::to_string(e.rank) + ". " + name, {380, 56},
                    {-190, y}, 38, eng::TextAlign::Left);
            // The online board has no dates: its scores take the right-hand column.
            AddText(w, panel, "LeaderboardRowScore", std::to_string(e.score), {170, 56},
                    {online ? 295.f : 95.f, y}, 38, eng::TextAlign::Right);
            if (!online)
                AddText(w, panel, "LeaderboardRowDate", FormatDate(e.postedAt), {170, 56}, {295, y}, 32,
                        eng::TextAlign::Right);
            y -= kRow;
            // Counts score rows alone for the event; the "no scores" and own-rank lines are left
            // out.
            ++rows;
        }
        // Drawn even when the player is also among the top rows; the height above set aside one
        // row for it.
        if (online && online->you) {
            AddText(w, panel, "LeaderboardYourRank",
                    Say(settings_.yourRankText, shipped.yourRankText, "LbYourRank") + ": " +
                        std::to_string(online->you->rank) + "   " + std::to_string(online->you->score),
                    {780, 56}, {0, y}, 40, eng::TextAlign::Center, kGold);
            y -= kRow;
        }
        // Goes from the centre of the row after the last to the centre of the next title. Three
        // rows starting at -20 leave `y` at -200, and 35 more gives -235, exactly one block of 280
        // below the first title at 45.
        y -= kGap + (kHeader - kRow) / 2;
    }

    auto* close = w.CreateObject("BtnCloseLeaderboard", panel);
    Place(close, {130, 130}, {390, top - 60});
    close->AddComponent<eng::Image>()->sprite = "btn_close";
    auto* button = close->AddComponent<eng::Button>();
    button->handlerName = "BtnCloseLeaderboard";
    std::weak_ptr<eng::GameObject*> slot = screen_;
    // The screen can outlive the platform, so `this` may be used only after the slot is known to
    // be alive. The root and the world are captured on their own for the case where it is not.
    button->AddListener([this, slot, root, &w] {
        if (slot.expired()) {  // the platform is gone; the screen still closes
            root->SetActive(false);
            w.Destroy(root);
            return;
        }
        CloseScreen();
    });
    // Recorded once the whole screen is built, because the row count is known only then. Reopening
    // over an open screen records another screen_open with no screen_close between them.
    Record("screen_open", rows);
    if (online) world_.events.Add("leaderboard", {{"action", "screen_online"}, {"rows", rows}});
}

}  // namespace game
