// The game-services platform as the leaderboards see it: sign-in, score posts, score loads, the board screen.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace game {

/// Which rows of a board a load asks for.
enum class LeaderboardStart { TopScores, PlayerCentered };
enum class LeaderboardCollection { Public, Social };
enum class LeaderboardTimeSpan { Daily, Weekly, AllTime };

/// One row of a board.
struct LeaderboardEntry {
    std::string playerId;
    std::string playerName;
    int64_t score = 0;
    int64_t postedAt = 0;  ///< seconds since 1970 (UTC) when this score was reached
    int rank = 0;          ///< 1 = best
};

/// The answer of a score load.
struct LeaderboardScoreData {
    bool Valid = false;    ///< the request could be made at all (known board, signed in)
    bool Success = false;  ///< the platform answered with the rows
    std::string boardId;
    std::vector<LeaderboardEntry> entries;
    /// The signed-in player's own row (score 0 and rank 0 when the player has none).
    LeaderboardEntry PlayerScore;
    std::string error;
};

/// Settings the platform starts with.
struct GameServicesConfig {
    bool enableSavedGames = false;
    bool requestEmail = false;
};

/// A platform answers on the main thread, from Poll() (call it once per frame), never from inside
/// the call that asked.
class GameServices {
  public:
    virtual ~GameServices() = default;

    virtual void Initialize(const GameServicesConfig& config) = 0;
    virtual void SetDebugLog(bool on) = 0;
    /// Makes this the platform the game's social calls go to.
    virtual void Activate() = 0;

    /// Signs the local player in; `done(success, message)`.
    virtual void Authenticate(std::function<void(bool, const std::string&)> done) = 0;
    /// The platform's local user is signed in.
    virtual bool IsAuthenticated() const = 0;
    virtual void SignOut() = 0;

    /// Reports a score to a board; `done(success)`. Fails while signed out or for an unknown board.
    virtual void ReportScore(int64_t score, const std::string& boardId, std::function<void(bool)> done) = 0;
    virtual void LoadScores(const std::string& boardId, LeaderboardStart start, int rowCount,
                            LeaderboardCollection collection, LeaderboardTimeSpan timeSpan,
                            std::function<void(const LeaderboardScoreData&)> done) = 0;
    /// Opens the platform's screen with every board.
    virtual void ShowLeaderboardUI() = 0;

    /// Delivers the answers that are due.
    virtual void Poll() = 0;
};

}  // namespace game
