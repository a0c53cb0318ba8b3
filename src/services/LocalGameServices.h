// Our own game-services platform: a local profile, boards kept in SQLite in the data folder, a board screen.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "services/GameServices.h"
#include "services/OnlineBoards.h"

struct sqlite3;

namespace eng {
class GameObject;
class World;
}  // namespace eng

namespace game {

/// What the board screen knows of the online boards: whether a server is named, whether its answer is
/// awaited, and the Classic board it sent (null when it did not answer).
struct OnlineScreenState {
    bool configured = false;
    bool waiting = false;
    const OnlineBoardView* view = nullptr;
};

/// One board the platform knows.
struct LocalBoard {
    std::string id;
    std::string title;
};

struct LocalGameServicesSettings {
    /// Data-folder file of the boards.
    std::string databaseFile = "leaderboards.sqlite";
    /// The local profile that signs in.
    std::string playerId = "local";
    std::string playerName = "Player";
    std::vector<LocalBoard> boards;
    /// Rows per board on the screen.
    int screenRows = 5;
    /// Screen texts.
    std::string screenTitle = "Leaderboards";
    std::string noScoresText = "No scores yet";
    std::string signedOutText = "Not signed in";
    std::string onlineTitle = "Best score";
    std::string onlineLine = "Online board: scores checked by the server";
    std::string localLine = "Local board: the online board is not answering";
    std::string waitingLine = "Local board: asking the online board...";
    std::string yourRankText = "Your rank";
};

/// Answers come one frame later, from Poll, as a remote platform's would. Sign-in succeeds unless the
/// platform is set offline; while offline, posts and loads fail as well. The screen is a UI panel
/// "LeaderboardScreen" over everything, closed by its button "BtnCloseLeaderboard"; it opens at once
/// when asked, and shows the boards only to a signed-in player.
///
/// The driver sees {"type":"leaderboard","action":"screen_open","rows":N} and {..."action":"screen_close"}.
class LocalGameServices : public GameServices {
  public:
    /// `world` must outlive this object.
    LocalGameServices(eng::World& world, LocalGameServicesSettings settings);
    ~LocalGameServices() override;
    LocalGameServices(const LocalGameServices&) = delete;
    LocalGameServices& operator=(const LocalGameServices&) = delete;

    void Initialize(const GameServicesConfig& config) override;
    void SetDebugLog(bool on) override { debugLog_ = on; }
    void Activate() override { active_ = true; }

    void Authenticate(std::function<void(bool, const std::string&)> done) override;
    bool IsAuthenticated() const override { return signedIn_; }
    void SignOut() override;

    void ReportScore(int64_t score, const std::string& boardId, std::function<void(bool)> done) override;
    void LoadScores(const std::string& boardId, LeaderboardStart start, int rowCount,
                    LeaderboardCollection collection, LeaderboardTimeSpan timeSpan,
                    std::function<void(const LeaderboardScoreData&)> done) override;
    void ShowLeaderboardUI() override;
    void Poll() override;

    /// No network: sign-in, posts and loads fail until it is switched back.
    void SetOffline(bool offline) { offline_ = offline; }
    /// Seconds since 1970 used to date posts (the system clock by default).
    void SetClock(std::function<int64_t()> now) { now_ = std::move(now); }
    /// Runs when the player closes the screen (the game is in front again).
    std::function<void()> onScreenClosed;
    /// The online boards' state, owned by the manager (null: no online boards). The screen shows the
    /// online Classic board when it has one, else the local boards, with a line saying which.
    const OnlineScreenState* onlineState = nullptr;

    /// Rows of a board, best first; empty for an unknown board or when the store cannot be read.
    std::vector<LeaderboardEntry> Entries(const std::string& boardId) const;
    /// The open screen, or null.
    eng::GameObject* Screen() const { return *screen_; }
    void CloseScreen();
    const LocalGameServicesSettings& Settings() const { return settings_; }

    /// "2026-12-22" for a time in seconds since 1970 (UTC).
    static std::string FormatDate(int64_t secondsSince1970);

  private:
    /// A screen text in the device language when it is the shipped English one (`english`).
    std::string Say(const std::string& setting, const std::string& english, const char* key) const;
    std::string BoardTitle(const LocalBoard& board) const;
    struct DbCloser {
        void operator()(sqlite3* db) const;
    };
    bool OpenStore();
    bool CreateSchema(std::string& error);
    bool KnowsBoard(const std::string& boardId) const;
    bool StoreScore(const std::string& boardId, int64_t score, std::string& error);
    void BuildScreen();
    void Record(const std::string& action, int rows = -1);

    eng::World& world_;
    LocalGameServicesSettings settings_;
    std::unique_ptr<sqlite3, DbCloser> db_;
    std::deque<std::function<void()>> due_;
    std::function<int64_t()> now_;
    // Shared with a guard on the screen object, which clears it if the screen goes first.
    std::shared_ptr<eng::GameObject*> screen_ = std::make_shared<eng::GameObject*>(nullptr);
    bool initialized_ = false, debugLog_ = false, active_ = false;
    bool signedIn_ = false, offline_ = false;
};

}  // namespace game
