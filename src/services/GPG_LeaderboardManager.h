// The leaderboards: sign-in on first use, posting the best score and the highest level, the board screen.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Json.h"
#include "services/GameServices.h"
#include "services/LocalGameServices.h"
#include "services/OnlineBoards.h"

namespace game {

/// One per run: the first one made becomes instance and survives scene loads; later copies remove
/// themselves. It starts on our local platform (settings from assets/data/leaderboards.json); another
/// platform can be put in with UsePlatform. Posts made while signed out are dropped.
///
/// The driver sees {"type":"leaderboard","action":...}: "sign_in" (ok, message), "post" (board, score,
/// ok), "show", "load" (board, ok, score), "sign_out"; the local platform adds "screen_open" (rows) and
/// "screen_close".
class GPG_LeaderboardManager : public eng::Component {
  public:
    static GPG_LeaderboardManager* instance;

    /// Board identifiers (settings of the platform).
    std::string Leaderboard_hightScore;
    std::string Leaderboard_hightLevel;
    /// The last sign-in succeeded.
    bool isLoginSuccess = false;
    /// A sign-in has been started and has not failed.
    bool LoginClicked = false;
    /// Rows asked for when loading the player's scores.
    int loadRows = 50;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void LogIn(bool isShowLeaderBoard);
    /// The leaderboard buttons: signs in on first use and opens the board screen.
    void OnShowLeaderBoard();
    void OnAddScoreToLeaderBoard(int64_t score, bool isShowLeaderboardAfterSuccess);
    void OnAddLevelToLeaderBoard(int64_t score, bool isShowLeaderboardAfterSuccess);
    void LoadScore();
    void LoadLevel();
    void OnLogOut();

    /// Replaces the platform (initialised and made active here).
    void UsePlatform(std::unique_ptr<GameServices> platform);
    /// The platform when it is our local one, else null.
    LocalGameServices* Local() const { return dynamic_cast<LocalGameServices*>(platform_.get()); }

    /// Reads the board identifiers and the local platform's settings; a missing or broken file is
    /// logged and gives the defaults.
    static LocalGameServicesSettings LoadSettings(const std::string& path, std::string& highScoreBoard,
                                                  std::string& highLevelBoard);
    static void ResetStatics();

    /// The online boards' client (switched off when no server is named).
    OnlineBoards* Online() const { return online_.get(); }

  private:
    void Post(const std::string& board, int64_t score, bool showAfter);
    void Load(const std::string& board);
    void Record(const std::string& action, eng::Json fields = eng::Json::object());

    void FetchOnlineBoard();

    std::unique_ptr<GameServices> platform_;
    std::unique_ptr<OnlineBoards> online_;
    OnlineScreenState onlineState_;
    std::optional<OnlineBoardView> onlineView_;
    bool duplicate_ = false;
};

}  // namespace game
