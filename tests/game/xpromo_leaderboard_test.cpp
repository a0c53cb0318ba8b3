// Leaderboards on the local platform (sign-in, posts, SQLite boards, the screen) and the share sheet.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "data/AssetPath.h"
#include "data/GameManager.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/SpriteCatalog.h"
#include "engine/Storage.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "fresh_game_fixture.h"
#include "platform/headless/HeadlessDevice.h"
#include "services/API.h"
#include "services/GPG_LeaderboardManager.h"
#include "services/LocalGameServices.h"
#include "services/ServicesSettings.h"
#include "services/ShareSheet.h"

namespace {

namespace fs = std::filesystem;
using game::GameManager;
using game::GPG_LeaderboardManager;
using game::LeaderboardEntry;

// One frame at 60 steps a second. Every helper advances the world by this fixed amount, so timing
// does not depend on how fast the machine runs.
constexpr float kStep = 1.f / 60.f;
// Given to the local services as their clock in StartRun, which is why the row dates on the screen
// can be compared with the fixed text 2026-12-22.
constexpr int64_t kNow = 1797953400;  // 2026-12-22 15:30 UTC
constexpr const char* kHighScore = "blockwise_high_score";
constexpr const char* kHighLevel = "blockwise_high_level";

// Gives each test its own temporary folder and lets StartRun build a world over it, so a second
// StartRun in one test acts as a restart with the saved files still there. Tests request
// something, step the world so it can finish, then look at the event queue, the captured log, the
// boards or the screen objects. Events are peeked, not taken, so their counts add up over a run
// and start from nothing with each new world.
class XPromoWorldTest : public gametest::FreshGameTest {
  protected:
    void SetUp() override {
        FreshGameTest::SetUp();
        // The sink captures this fixture, so TearDown has to replace it before the fixture is
        // destroyed; a later log line would otherwise write into a dead vector.
        eng::Log::SetSink([this](eng::LogLevel, const std::string& m) { logs.push_back(m); });
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test name keep tests that run at the same time in separate
        // processes out of each other's folders.
        dir = fs::temp_directory_path() / ("bw_xpromo_lb_" + std::to_string(getpid()) + "_" + info->name());
        // Process ids are reused, so a folder left by an interrupted run could carry the same name
        // and bring old boards into this test.
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
    }
    void TearDown() override {
        // The world goes first, while the log sink still has a live target and the folder still
        // exists for anything its destruction logs or writes.
        w.reset();
        eng::Log::SetSink({});
        std::error_code ec;
        // The overload with an error code does not throw on a file system error, so a folder that
        // cannot be deleted does not fail the test.
        fs::remove_all(dir, ec);
        FreshGameTest::TearDown();
    }

    /// An app start over the same data folder.
    void StartRun(bool withLeaderboards = true) {
        // The old world is destroyed before its statics are reset and before a new one opens the
        // same files, so two runs never overlap on one folder.
        w.reset();
        game::ResetGameStatics();
        // Logged counts lines of the current run only, in step with the event queue that starts
        // afresh with the new world.
        logs.clear();
        eng::WorldConfig cfg;
        cfg.storage = std::make_unique<eng::Storage>((dir / "prefs.json").string());
        cfg.storage->Load();
        cfg.dataFolder = std::make_unique<eng::DataFolder>((dir / "data").string());
        cfg.sprites = std::make_unique<eng::SpriteCatalog>();
        w = std::make_unique<eng::World>(std::move(cfg));
        // The device writes to the queue that Events reads. It takes the language here, so a test
        // must set lang before it calls StartRun.
        w->SetDevice(std::make_unique<plat::HeadlessDevice>(w->events, lang, "com.blockwise.puzzle"));
        // Saved data is loaded before the leaderboard manager exists. Tests that need other values
        // set them after StartRun.
        w->CreateObject("GameManager")->AddComponent<GameManager>()->LoadDataSaved();
        // With false, manager is not set for this run, so such tests must keep away from Scores
        // and ScreenTexts, which go through it.
        if (!withLeaderboards) return;
        manager = w->CreateObject("GPG_LeaderboardManager")->AddComponent<GPG_LeaderboardManager>();
        ASSERT_NE(manager->Local(), nullptr);
        manager->Local()->SetClock([] { return kNow; });
    }

    // Sign-in and posts finish in later steps rather than inside the call, so tests step a few
    // frames before they check results.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) w->Step(kStep);
    }
    // Steps until the summed time reaches the given seconds: 1.3 gives about 78 steps, with float
    // rounding deciding the last one.
    void Run(float seconds) {
        for (float t = 0; t < seconds; t += kStep) w->Step(kStep);
    }
    // An empty action matches every event of the type. The lookups have defaults, so an event
    // without one of the keys reads as empty text instead of throwing.
    std::vector<eng::Json> Events(const std::string& type, const std::string& action = "") const {
        std::vector<eng::Json> out;
        for (const auto& e : w->events.Peek())
            if (e.value("type", "") == type && (action.empty() || e.value("action", "") == action))
                out.push_back(e);
        return out;
    }
    // Compares whole lines, so a message with anything added before or after it does not count.
    int Logged(const std::string& line) const {
        return static_cast<int>(std::count(logs.begin(), logs.end(), line));
    }
    std::vector<int64_t> Scores(const std::string& board) const {
        std::vector<int64_t> out;
        for (const LeaderboardEntry& e : manager->Local()->Entries(board)) out.push_back(e.score);
        return out;
    }
    /// Texts of the open screen's objects of that name, in creation order.
    std::vector<std::string> ScreenTexts(const std::string& name) const {
        std::vector<std::string> out;
        eng::GameObject* screen = manager->Local()->Screen();
        // With no screen open the result is an empty list, the same as for a screen that has no
        // object of that name.
        if (!screen) return out;
        std::vector<eng::Text*> texts;
        screen->GetComponentsInChildren<eng::Text>(texts);
        for (eng::Text* t : texts)
            if (t->gameObject()->name == name) out.push_back(t->text);
        return out;
    }
    // Taps the middle of a named object through the input queue, so the press takes the same way
    // as a finger and not a direct call to the button's handler.
    void Press(const std::string& name) {
        eng::GameObject* g = w->FindObject(name);
        ASSERT_NE(g, nullptr) << name;
        auto* rt = g->GetComponent<eng::RectTransform>();
        const eng::Vec2 size = rt->RectSize();
        // The centre relative to the pivot, which is the local origin. A pivot of (0.5, 0.5) gives
        // (0, 0); a pivot of (0, 0) on a 200 by 100 rectangle gives (100, 50).
        const eng::Vec2 centre{(0.5f - rt->pivot.x) * size.x, (0.5f - rt->pivot.y) * size.y};
        const eng::Vec2 screen = w->camera.WorldToScreenPoint(g->LocalToWorld().Apply(centre));
        // Down and up are pushed in separate steps so that the press spans two frames, as a real
        // tap does.
        w->input.Push(eng::FingerPhase::Down, screen);
        w->Step(kStep);
        w->input.Push(eng::FingerPhase::Up, screen);
        w->Step(kStep);
    }

    fs::path dir;
    /// The device language of the next StartRun.
    std::string lang = "en";
    std::unique_ptr<eng::World> w;
    // Owned by the world, not by the fixture: it is valid only as long as the world of the
    // StartRun that set it.
    GPG_LeaderboardManager* manager = nullptr;
    std::vector<std::string> logs;
};

// ---------------------------------------------------------------- leaderboards

TEST_F(XPromoWorldTest, TheFirstPressSignsInOpensTheScreenAndPostsTheCurrentValues) {
    StartRun();
    // Set after StartRun, which resets the statics and loads the save; values set earlier would
    // not be relied on to survive that.
    GameManager::dataSave.HighScore = 1200;
    GameManager::dataSave.LevelMax = 7;

    manager->OnShowLeaderBoard();
    // Checked before any step: the pause and the remembered press have to be in place at once,
    // while sign-in is still under way.
    EXPECT_TRUE(game::API::IsPauseSystem);
    EXPECT_TRUE(manager->LoginClicked);
    ASSERT_NE(manager->Local()->Screen(), nullptr) << "the screen opens in the same press";
    EXPECT_EQ(ScreenTexts("LeaderboardSignedOut").size(), 1u);

    // Enough steps for the sign-in to complete and for the two posts it triggers to be stored.
    Frames(3);
    EXPECT_TRUE(manager->isLoginSuccess);
    EXPECT_EQ(Logged("Login Sucess /////////////////////////////////////////////////////////////////"), 1);
    EXPECT_EQ(Scores(kHighScore), std::vector<int64_t>{1200});
    EXPECT_EQ(Scores(kHighLevel), std::vector<int64_t>{7});
    EXPECT_EQ(Logged("Update Score Success"), 2);
    // The press and each of the two successful posts open the screen.
    EXPECT_EQ(Events("leaderboard", "show").size(), 3u);
    EXPECT_EQ(Events("leaderboard", "screen_open").size(), 3u);
    // After three opens, the lookup by name still finds the screen that the services hold, not a
    // leftover of an earlier open.
    EXPECT_EQ(w->FindObject("LeaderboardScreen"), manager->Local()->Screen());
    // One row per board in creation order: the score board first, then the level board.
    EXPECT_EQ(ScreenTexts("LeaderboardRowScore"), (std::vector<std::string>{"1200", "7"}));
    EXPECT_EQ(ScreenTexts("LeaderboardRowDate"), (std::vector<std::string>{"2026-12-22", "2026-12-22"}));

    Press("BtnCloseLeaderboard");
    EXPECT_EQ(manager->Local()->Screen(), nullptr);
    // The services drop their pointer during the press, but the lookup by name is checked one step
    // later, when the object has left the world.
    Frames(1);
    EXPECT_EQ(w->FindObject("LeaderboardScreen"), nullptr);
    EXPECT_FALSE(game::API::IsPauseSystem) << "closing our own screen is the return to the game";

    // Signed in now: the next press only opens the screen.
    manager->OnShowLeaderBoard();
    Frames(3);
    // These counts cover the whole run, so an unchanged 1 and 2 show that the second press neither
    // signed in nor posted again.
    EXPECT_EQ(Events("leaderboard", "sign_in").size(), 1u);
    EXPECT_EQ(Events("leaderboard", "post").size(), 2u);
    EXPECT_EQ(ScreenTexts("LeaderboardRowScore"), (std::vector<std::string>{"1200", "7"}));
}

TEST_F(XPromoWorldTest, TheScreenSpeaksThePlayersLanguageInTheGamesBoldType) {
    struct Case {
        const char* lang;
        const char* title;
        std::vector<std::string> boards;
        const char* you;
        const char* signedOut;
    };
    const Case cases[] = {
        {"de", "Bestenlisten", {"Beste Punktzahl", "Höchstes Level"}, "1. Du", "Du bist nicht angemeldet"},
        {"ja", "ランキング", {"ベストスコア", "最高ステージ"}, "1. あなた", "サインインしていません"},
        {"ar", "لوحات الصدارة", {"أفضل نتيجة", "أعلى مرحلة"}, "1. أنت", "لم تسجّل الدخول"},
        {"en", "Leaderboards", {"Best score", "Highest level"}, "1. You", "Not signed in"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        lang = c.lang;
        // The folder is kept between cases, so from the second case on the boards already hold
        // rows. The sign-in does not outlast a run, which is why each case sees the signed-out
        // text first.
        StartRun();
        GameManager::dataSave.HighScore = 90;
        manager->OnShowLeaderBoard();
        EXPECT_EQ(ScreenTexts("LeaderboardSignedOut"), std::vector<std::string>{c.signedOut});
        Frames(3);
        EXPECT_EQ(ScreenTexts("LeaderboardTitle"), std::vector<std::string>{c.title});
        EXPECT_EQ(ScreenTexts("LeaderboardBoard"), c.boards);
        // The same text twice, once per board: the player is the single entry on each and so ranks
        // first on both.
        EXPECT_EQ(ScreenTexts("LeaderboardRowName"), (std::vector<std::string>{c.you, c.you}));
        std::vector<eng::Text*> texts;
        manager->Local()->Screen()->GetComponentsInChildren<eng::Text>(texts);
        for (const eng::Text* t : texts) EXPECT_TRUE(t->bold) << t->gameObject()->name;
        // The title has the dark copy under it like every popup title of the game.
        EXPECT_EQ(ScreenTexts("LeaderboardTitleOutLine"), std::vector<std::string>{c.title});
    }
}

TEST_F(XPromoWorldTest, PostsWhileSignedOutDoNothing) {
    StartRun();
    // Both posts pass true, unlike the posts in the next test that pass false and leave the screen
    // closed, so this also shows that a signed-out post opens nothing.
    manager->OnAddScoreToLeaderBoard(500, true);
    manager->OnAddLevelToLeaderBoard(3, true);
    // Gives a delayed post time to show up; checking straight after the calls would prove little.
    Frames(5);
    EXPECT_TRUE(Events("leaderboard").empty());
    EXPECT_EQ(manager->Local()->Screen(), nullptr);
    EXPECT_TRUE(Scores(kHighScore).empty());
    EXPECT_TRUE(Scores(kHighLevel).empty());
    EXPECT_FALSE(game::API::IsPauseSystem);
}

TEST_F(XPromoWorldTest, ANewBestAndAWonLevelReachTheirBoardsAfterSignInAndStayThere) {
    StartRun();
    manager->LogIn(false);
    Frames(2);
    ASSERT_TRUE(manager->isLoginSuccess);
    EXPECT_TRUE(Events("leaderboard", "post").empty())
        << "a sign-in not asked for by the button posts nothing";

    manager->OnAddScoreToLeaderBoard(2000, false);
    manager->OnAddLevelToLeaderBoard(8, false);
    // Lets the first posts be stored, so the 1500 below meets a board that already holds 2000.
    Frames(2);
    manager->OnAddScoreToLeaderBoard(1500, false);  // a lower post keeps the best
    Frames(2);
    EXPECT_EQ(Scores(kHighScore), std::vector<int64_t>{2000});
    EXPECT_EQ(Scores(kHighLevel), std::vector<int64_t>{8});
    // The lower post still counts as a post; it just leaves the stored 2000 alone.
    EXPECT_EQ(Events("leaderboard", "post").size(), 3u);
    EXPECT_EQ(manager->Local()->Screen(), nullptr) << "these posts do not open the screen";

    // The boards live in the data folder; a later run signed out still posts nothing.
    StartRun();
    // Higher than the stored 2000 on purpose: had it been accepted, the board would change, while
    // a lower value would prove nothing.
    manager->OnAddScoreToLeaderBoard(9999, false);
    Frames(2);
    EXPECT_TRUE(fs::exists(dir / "data" / "leaderboards.sqlite"));
    EXPECT_EQ(Scores(kHighScore), std::vector<int64_t>{2000});
}

TEST_F(XPromoWorldTest, AFailedSignInIsForgottenSoTheNextPressTriesAgain) {
    StartRun();
    GameManager::dataSave.HighScore = 300;
    // The offline switch belongs to this run's services object, so it has to be set after StartRun
    // and before the press.
    manager->Local()->SetOffline(true);
    manager->OnShowLeaderBoard();
    Frames(3);
    EXPECT_FALSE(manager->isLoginSuccess);
    // The press had set this flag; a failure clears it together with the attempt, so the press
    // below starts a new sign-in.
    EXPECT_FALSE(manager->LoginClicked);
    EXPECT_EQ(Logged("Login failed //// the game services cannot be reached (offline)"), 1);
    EXPECT_TRUE(Events("leaderboard", "post").empty());

    manager->Local()->SetOffline(false);
    manager->OnShowLeaderBoard();
    Frames(3);
    EXPECT_TRUE(manager->isLoginSuccess);
    // The retry also posts the current score, so it has the full effect of a first press and not
    // just the sign-in.
    EXPECT_EQ(Scores(kHighScore), std::vector<int64_t>{300});
}

TEST_F(XPromoWorldTest, AnUnreadableBoardFileIsKeptAsideAndAFreshOneServes) {
    // A SQLite file opens with a fixed header text, so 4096 bytes of one letter cannot pass for a
    // database.
    const std::string junk(4096, 'j');
    // Written before StartRun, so the services find it when they open their boards.
    ASSERT_TRUE(eng::WriteFile((dir / "data" / "leaderboards.sqlite").string(), junk));
    StartRun();
    // Compared with the full original content: the bad file is renamed whole, not emptied or
    // overwritten.
    EXPECT_EQ(eng::ReadFile((dir / "data" / "leaderboards.sqlite.corrupt-1").string()), junk);
    manager->LogIn(false);
    Frames(2);
    manager->OnAddLevelToLeaderBoard(4, false);
    Frames(2);
    EXPECT_EQ(Scores(kHighLevel), std::vector<int64_t>{4});
}

// ---------------------------------------------------------------- share sheet

TEST_F(XPromoWorldTest, ShareHandsTheTextToTheDeviceAndShowsANoticeBriefly) {
    struct Case {
        game::ShareSheet::Kind kind;
        const char* language;
        const char* textStart;
        const char* notice;
    };
    // The share text starts in English in every case, while the notice follows the device: "pt_BR"
    // shows that a region suffix still finds Portuguese, and "fr" falls back to the English
    // notice.
    const Case cases[] = {
        {game::ShareSheet::Kind::Menu, "en", "Blockwise: drop the blocks", "Copied to the clipboard"},
        {game::ShareSheet::Kind::Win, "ja", "Another Blockwise level cleared!",
         "クリップボードにコピーしました"},
        {game::ShareSheet::Kind::Menu, "pt_BR", "Blockwise: drop the blocks",
         "Copiado para a área de transferência"},
        {game::ShareSheet::Kind::Win, "fr", "Another Blockwise level cleared!", "Copied to the clipboard"},
    };
    const std::string store = "https://play.google.com/store/apps/details?id=com.blockwise.puzzle";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        StartRun(false);
        // The cast relies on StartRun having installed a HeadlessDevice.
        auto* device = static_cast<plat::HeadlessDevice*>(w->device());
        // Changed after the start, so the notice has to use the language at the moment of sharing.
        device->SetLanguage(c.language);
        game::ShareSheet::Share(*w, c.kind);

        const auto shares = Events("share");
        ASSERT_EQ(shares.size(), 1u);
        const std::string text = shares[0].value("text", "");
        // rfind with position 0 looks only at the start of the text, so a result of 0 means it
        // begins with the expected words.
        EXPECT_EQ(text.rfind(c.textStart, 0), 0u) << text;
        EXPECT_NE(text.find(store), std::string::npos) << text;
        EXPECT_EQ(text.find('{'), std::string::npos) << "every placeholder is filled: " << text;
        EXPECT_EQ(shares[0].value("title", ""), "Blockwise");
        EXPECT_EQ(shares[0].value("target", ""), "com.blockwise.puzzle");
        EXPECT_EQ(device->Clipboard(), text);

        // Looked up before any step: the notice has to exist as soon as Share returns.
        eng::GameObject* notice = w->FindObject("ShareNotice");
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->GetComponentInChildren<eng::Text>()->text, c.notice);
        // The notice must still be there after about 1.3 seconds and be gone after about 1.7,
        // which leaves its exact length free between the two.
        Run(1.3f);
        EXPECT_NE(w->FindObject("ShareNotice"), nullptr);
        Run(0.4f);
        EXPECT_EQ(w->FindObject("ShareNotice"), nullptr);
    }
}

TEST_F(XPromoWorldTest, StoreAndPrivacyPagesOpenThroughTheDevice) {
    StartRun(false);
    game::ShareSheet::OpenStorePage(*w);
    // A package name passed in replaces the game's own in the store address.
    game::ShareSheet::OpenStorePage(*w, "com.example.other");
    game::ShareSheet::OpenPrivacyPolicy(*w);
    std::vector<std::string> urls;
    for (const auto& e : Events("url")) urls.push_back(e.value("url", ""));
    EXPECT_EQ(urls, (std::vector<std::string>{
                        "https://play.google.com/store/apps/details?id=com.blockwise.puzzle",
                        "https://play.google.com/store/apps/details?id=com.example.other",
                        game::PrivacyNoticeAddress("privacy/privacy.html", game::Lang::Eng)}));
}

TEST_F(XPromoWorldTest, ThePrivacyNoticeShipsWithTheGameAndOpensAtThePlayersLanguage) {
    // The shipped page exists, has a part for every language, and says what the game keeps and sends.
    const std::string page = eng::ReadFile(game::AssetPath("privacy/privacy.html")).value_or("");
    // An unreadable page becomes empty text above, so it stops the test here instead of failing
    // every search below.
    ASSERT_FALSE(page.empty());
    // These ids are the targets of the fragment in the address: "#de" makes the browser jump to
    // the part with id "de".
    for (const char* part : {"en", "ja", "es", "pt", "zh", "de", "ar", "ko"})
        EXPECT_NE(page.find(std::string("id=\"") + part + "\""), std::string::npos) << part;
    for (const char* file : {"prefs.json", "analytics.jsonl", "leaderboards.sqlite", "crossads/"})
        EXPECT_NE(page.find(file), std::string::npos) << file;

    struct Case {
        const char* notice;
        game::Lang lang;
        const char* opens;  // what the address ends with, or starts with for a web address
    };
    const Case cases[] = {
        {"privacy/privacy.html", game::Lang::German, "/privacy/privacy.html#de"},
        {"privacy/privacy.html", game::Lang::Arab, "/privacy/privacy.html#ar"},
        {"https://blockwise.example/privacy", game::Lang::Jp, "https://blockwise.example/privacy"},
        // Never another scheme or a file outside the game: the shipped notice opens instead.
        {"javascript:alert(1)", game::Lang::Eng, "/privacy/privacy.html#en"},
        {"../../etc/passwd", game::Lang::Eng, "/privacy/privacy.html#en"},
        {"/etc/passwd", game::Lang::Eng, "/privacy/privacy.html#en"},
    };
    // A web address must come back unchanged and without a language fragment. A shipped page is
    // checked by its file scheme and its ending only, because the folder in between depends on
    // where the assets lie.
    for (const Case& c : cases) {
        const std::string address = game::PrivacyNoticeAddress(c.notice, c.lang);
        const std::string want = c.opens;
        if (want.rfind("https://", 0) == 0) {
            EXPECT_EQ(address, want);
        } else {
            EXPECT_EQ(address.rfind("file:///", 0), 0u) << address;
            // Without this check a shorter address would make the unsigned subtraction below wrap
            // round, and substr would throw.
            ASSERT_GE(address.size(), want.size());
            EXPECT_EQ(address.substr(address.size() - want.size()), want) << c.notice;
        }
    }
    // The home panel's button opens it in the device language.
    lang = "de_DE";
    // The device takes the language when it is built, so lang is set before this call; "de_DE" has
    // to resolve to German despite its region.
    StartRun(false);
    game::ShareSheet::OpenPrivacyPolicy(*w);
    ASSERT_EQ(Events("url").size(), 1u);
    EXPECT_EQ(Events("url")[0].value("url", ""),
              game::PrivacyNoticeAddress("privacy/privacy.html", game::Lang::German));
}

TEST_F(XPromoWorldTest, BrokenShareSettingsKeepTheBuiltInTexts) {
    const std::string path = (dir / "share.json").string();
    // The first body is not JSON at all. The second parses, but has a number for the text and a
    // list for the title, so each field's type has to be checked too.
    for (const std::string& body :
         {std::string("{ nope"), std::string(R"j({"menu": {"text": 5, "title": ["x"]}})j")}) {
        SCOPED_TRACE(body);
        ASSERT_TRUE(eng::WriteFile(path, body));
        const game::ShareSheet::Settings s = game::ShareSheet::LoadSettings(path);
        EXPECT_EQ(s.menuTitle, "Blockwise");
        // The loaded settings still hold the placeholder; it is filled in when the text is shared.
        EXPECT_NE(s.menuText.find("{store}"), std::string::npos);
        // The built-in settings give the English notice even for German.
        EXPECT_EQ(game::ShareSheet::NoticeFor(s, "de"), "Copied to the clipboard");
    }
}

}  // namespace
