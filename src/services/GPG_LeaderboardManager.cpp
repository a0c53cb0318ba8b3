// The leaderboards: sign-in answers, posts of the best score and highest level, loads, the board screen.
#include "services/GPG_LeaderboardManager.h"

#include <algorithm>
#include <stdexcept>

#include "data/AssetPath.h"
#include "data/GameManager.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "services/API.h"
#include "services/ServicesSettings.h"

namespace game {

// Passes the game's sign-in, score and board-screen requests to one replaceable platform and keeps
// a client for the online boards beside it. Awake claims the single instance, builds both and
// hooks the online client into GameManager's run callbacks. Update polls both, and the platform's
// answers come back through lambdas that capture this manager. A successful sign-in loads the
// player's score and, on request, posts the saved records, after which the board screen is asked
// for again. Results are recorded as "leaderboard" events in the world.
GPG_LeaderboardManager* GPG_LeaderboardManager::instance = nullptr;

namespace {

// Gives the fallback when j is not an object, the key is absent or the value is not a string, so
// callers can pass unchecked parts of the file. An id written as 5 instead of "5" therefore keeps
// the built-in id.
std::string Text(const eng::Json& j, const char* key, const std::string& fallback) {
    if (j.is_object() && j.contains(key) && j.at(key).is_string()) return j.at(key).get<std::string>();
    return fallback;
}

}  // namespace

LocalGameServicesSettings GPG_LeaderboardManager::LoadSettings(const std::string& path,
                                                               std::string& highScoreBoard,
                                                               std::string& highLevelBoard) {
    LocalGameServicesSettings s;
    // The two output names get their defaults before the file is touched, so they are filled on
    // every path, including a missing file.
    highScoreBoard = "blockwise_high_score";
    highLevelBoard = "blockwise_high_level";
    std::string highScoreTitle = "Best score", highLevelTitle = "Highest level";
    const auto text = eng::ReadFile(path);
    eng::Json j = eng::Json::object();
    if (!text) {
        eng::Log::Warning("leaderboards: no settings at " + path + "; the built-in boards are used");
    } else {
        try {
            j = eng::Json::parse(*text);
            // Text that parses but is an array or a number joins the parse errors in the handler
            // below.
            if (!j.is_object()) throw std::runtime_error("not a JSON object");
        } catch (const std::exception& e) {
            eng::Log::Warning("leaderboards: " + path + " cannot be read (" + e.what() +
                              "); the built-in boards are used");
            // After the check above has thrown, j still holds the non-object value; emptying it
            // makes the lookups below find nothing and keep the defaults.
            j = eng::Json::object();
        }
    }
    if (j.contains("leaderboards") && j.at("leaderboards").is_object()) {
        const eng::Json& boards = j.at("leaderboards");
        if (boards.contains("highScore")) {
            // The current value is its own fallback, so a file may change a board's id without its
            // title, or the other way round.
            highScoreBoard = Text(boards.at("highScore"), "id", highScoreBoard);
            highScoreTitle = Text(boards.at("highScore"), "title", highScoreTitle);
        }
        if (boards.contains("highLevel")) {
            highLevelBoard = Text(boards.at("highLevel"), "id", highLevelBoard);
            highLevelTitle = Text(boards.at("highLevel"), "title", highLevelTitle);
        }
    }
    // Built after the overrides, so the platform knows the boards by the same identifiers that
    // posts and loads use later.
    s.boards = {{highScoreBoard, highScoreTitle}, {highLevelBoard, highLevelTitle}};
    if (j.contains("localPlayer")) {
        s.playerId = Text(j.at("localPlayer"), "id", s.playerId);
        s.playerName = Text(j.at("localPlayer"), "name", s.playerName);
    }
    s.databaseFile = Text(j, "database", s.databaseFile);
    s.screenTitle = Text(j, "screenTitle", s.screenTitle);
    s.noScoresText = Text(j, "noScoresText", s.noScoresText);
    s.signedOutText = Text(j, "signedOutText", s.signedOutText);
    s.onlineTitle = Text(j, "onlineTitle", s.onlineTitle);
    s.onlineLine = Text(j, "onlineLine", s.onlineLine);
    s.localLine = Text(j, "localLine", s.localLine);
    s.waitingLine = Text(j, "waitingLine", s.waitingLine);
    s.yourRankText = Text(j, "yourRankText", s.yourRankText);
    // A fraction or a string leaves the default; whole numbers are held to 0..10, so 25 becomes 10
    // and -3 becomes 0.
    if (j.contains("screenRows") && j.at("screenRows").is_number_integer())
        s.screenRows = std::clamp(j.at("screenRows").get<int>(), 0, 10);
    return s;
}

void GPG_LeaderboardManager::Awake() {
    if (instance && instance != this) {
        // Keeps Update idle if it still runs on this copy before the object is gone. The early
        // return leaves platform_ and online_ null.
        duplicate_ = true;
        world().Destroy(gameObject());
        return;
    }
    instance = this;
    gameObject()->dontDestroyOnLoad = true;
    // This call also fills the two board names, which must be set before anything is posted or
    // loaded.
    LocalGameServicesSettings settings =
        LoadSettings(AssetPath("data/leaderboards.json"), Leaderboard_hightScore, Leaderboard_hightLevel);
    UsePlatform(std::make_unique<LocalGameServices>(world(), std::move(settings)));

    // An override replaces the address from the services file, which is then not read at all.
    const std::string url = OnlineBoards::urlOverride
                                ? *OnlineBoards::urlOverride
                                : ServicesSettings::Load(AssetPath("data/services.json")).onlineBoards;
    online_ = std::make_unique<OnlineBoards>(world().storage(), url);
    onlineState_.configured = online_->Enabled();
    if (online_->Enabled()) {
        // The hooks hold a bare pointer to a client this manager owns, so they must not outlive
        // it; OnDestroy clears them.
        OnlineBoards* online = online_.get();
        GameManager::issueRun = [online](uint64_t& seed, std::string& runId, std::string& board) {
            return online->TakeIssuedRun(seed, runId, board);
        };
        GameManager::runFinished = [online](const ClassicRun& run, int score) {
            online->Finished(run, score);
        };
    }
}

// Only the current instance cleans up. A duplicate also ends here, and must not disconnect the
// hooks of the manager that stays.
void GPG_LeaderboardManager::OnDestroy() {
    if (instance == this) {
        instance = nullptr;
        if (online_ && online_->Enabled()) {
            GameManager::issueRun = nullptr;
            GameManager::runFinished = nullptr;
        }
    }
}

void GPG_LeaderboardManager::FetchOnlineBoard() {
    if (!online_ || !online_->Enabled()) return;
    // Set before the request, so the answer's reset to false always comes later.
    onlineState_.waiting = true;
    // A null view means the fetch failed, and the rows of an earlier fetch are dropped with it. An
    // open screen is redrawn through ShowLeaderboardUI directly, because OnShowLeaderBoard would
    // start another fetch and so repeat without end.
    online_->FetchBoard([this](const OnlineBoardView* view) {
        onlineState_.waiting = false;
        if (view)
            onlineView_ = *view;
        else
            onlineView_.reset();
        // The screen state points into onlineView_, so it has to be set again whenever that
        // optional is filled or emptied.
        onlineState_.view = onlineView_ ? &*onlineView_ : nullptr;
        Record("online_board", {{"ok", view != nullptr}, {"rows", view ? view->top.size() : 0}});
        // The screen that is open shows the answer at once.
        if (LocalGameServices* local = Local())
            if (local->Screen()) local->ShowLeaderboardUI();
    });
}

void GPG_LeaderboardManager::ResetStatics() {
    instance = nullptr;
}

// Null is accepted and leaves the manager without a platform; the methods that use platform_ check
// for that. A new platform is initialised before it is activated.
void GPG_LeaderboardManager::UsePlatform(std::unique_ptr<GameServices> platform) {
    platform_ = std::move(platform);
    if (!platform_) return;
    platform_->Initialize(GameServicesConfig{});
    platform_->SetDebugLog(true);
    platform_->Activate();
    // Only our own screen reports its closing here and reads the online state; with another
    // platform neither link is made.
    if (LocalGameServices* local = Local()) {
        // Our screen sits inside the game, so closing it is the player's return from the boards.
        local->onScreenClosed = [] { API::IsPauseSystem = false; };
        local->onlineState = &onlineState_;
    }
}

void GPG_LeaderboardManager::Update() {
    if (duplicate_) return;
    if (platform_) platform_->Poll();
    if (online_) online_->Poll();
}

// The fields are copied after the action, so a field that was itself called "action" would replace
// it.
void GPG_LeaderboardManager::Record(const std::string& action, eng::Json fields) {
    eng::Json e;
    e["action"] = action;
    for (auto& [k, v] : fields.items()) e[k] = v;
    world().events.Add("leaderboard", std::move(e));
}

void GPG_LeaderboardManager::LogIn(bool isShowLeaderBoard) {
    if (!platform_) return;
    // Answers come from Poll in Update, so the manager is always there to receive them.
    platform_->Authenticate([this, isShowLeaderBoard](bool success, const std::string& message) {
        if (!success) {
            // Clearing both flags lets the next press of a leaderboard button try to sign in
            // again.
            isLoginSuccess = false;
            LoginClicked = false;
            eng::Log::Info("Login failed //// " + message);
            Record("sign_in", {{"ok", false}, {"message", message}});
            return;
        }
        isLoginSuccess = true;
        eng::Log::Info("Login Sucess /////////////////////////////////////////////////////////////////");
        Record("sign_in", {{"ok", true}});
        LoadScore();
        if (isShowLeaderBoard) {
            // Each post that succeeds asks for the board screen again. isLoginSuccess is already
            // true by then, so that does not start another sign-in.
            OnAddScoreToLeaderBoard(GameManager::Record().HighScore, true);
            OnAddLevelToLeaderBoard(GameManager::Record().LevelMax, true);
        }
    });
}

void GPG_LeaderboardManager::OnShowLeaderBoard() {
    API::IsPauseSystem = true;
    // LoginClicked covers the time between the request and its answer, so a second press meanwhile
    // does not sign in twice.
    if (!isLoginSuccess && !LoginClicked) {
        LoginClicked = true;
        LogIn(true);
    }
    Record("show");
    // Fetching first means the screen opened below already finds the online state marked as
    // waiting.
    FetchOnlineBoard();
    if (platform_) platform_->ShowLeaderboardUI();
}

void GPG_LeaderboardManager::Post(const std::string& board, int64_t score, bool showAfter) {
    // A post without a signed-in platform ends here with no event and no call to the screen.
    if (!platform_ || !platform_->IsAuthenticated()) return;
    // The board name is captured by value because the answer comes after this call has returned.
    platform_->ReportScore(score, board, [this, board, score, showAfter](bool success) {
        Record("post", {{"board", board}, {"score", score}, {"ok", success}});
        if (!success) {
            eng::Log::Info("Update Score Fail");
            return;
        }
        eng::Log::Info("Update Score Success");
        if (showAfter) OnShowLeaderBoard();
    });
}

void GPG_LeaderboardManager::OnAddScoreToLeaderBoard(int64_t score, bool isShowLeaderboardAfterSuccess) {
    Post(Leaderboard_hightScore, score, isShowLeaderboardAfterSuccess);
}

void GPG_LeaderboardManager::OnAddLevelToLeaderBoard(int64_t score, bool isShowLeaderboardAfterSuccess) {
    Post(Leaderboard_hightLevel, score, isShowLeaderboardAfterSuccess);
}

void GPG_LeaderboardManager::Load(const std::string& board) {
    if (!platform_) return;
    platform_->LoadScores(
        board, LeaderboardStart::PlayerCentered, loadRows, LeaderboardCollection::Social,
        LeaderboardTimeSpan::AllTime, [this, board](const LeaderboardScoreData& data) {
            // Valid says the request could be made, Success that rows came back; if either is
            // false the event carries score 0.
            const bool ok = data.Valid && data.Success;
            // The player's own score is only looked at; nothing in the game uses it yet.
            const int64_t score = ok ? data.PlayerScore.score : 0;
            Record("load", {{"board", board}, {"ok", ok}, {"score", score}});
            if (!ok) eng::Log::Info("leaderboards: loading '" + board + "' failed: " + data.error);
        });
}

void GPG_LeaderboardManager::LoadScore() {
    Load(Leaderboard_hightScore);
}

void GPG_LeaderboardManager::LoadLevel() {
    Load(Leaderboard_hightLevel);
}

void GPG_LeaderboardManager::OnLogOut() {
    if (platform_) platform_->SignOut();
    // Signed out, the next press of a leaderboard button has to sign in again.
    isLoginSuccess = false;
    LoginClicked = false;
    Record("sign_out");
}

}  // namespace game
