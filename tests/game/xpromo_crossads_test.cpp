// Cross-promotion against a loopback HTTP server: icon cache across runs, slot order, store visits, hostile
// data.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "data/GameManager.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/SpriteCatalog.h"
#include "engine/Storage.h"
#include "engine/UI.h"
#include "engine/WebClient.h"
#include "engine/World.h"
#include "fresh_game_fixture.h"
#include "platform/headless/HeadlessDevice.h"
#include "platform/sdl/ImageDecode.h"
#include "scenes/XPromoLayout.h"
#include "services/API.h"
#include "services/CrossAdsController.h"
#include "services/GPG_LeaderboardManager.h"
#include "services/RemoteSettings.h"

namespace {

namespace fs = std::filesystem;
using game::CrossAdsController;
using game::GameManager;

// The device reports this bundle id as the running game. Documents that list it check that the
// game does not advertise itself.
constexpr const char* kOwnId = "com.blockwise.puzzle";
// Length of one simulated frame in seconds. Simulated time moves only when the world is stepped,
// so it is independent of the real time the downloads take.
constexpr float kStep = 1.f / 60.f;

// A whole 2x2 RGBA PNG.
const std::string kPng(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00\x00\x02\x08\x06"
    "\x00"
    "\x00\x00\x72\xb6\x0d\x24\x00\x00\x00\x11\x49\x44\x41\x54\x78\x9c\x63\xf8\xdf\xc0\xf0\x1f\x84\x19\x60\x0c"
    "\x00"
    "\x5a\xca\x09\xf9\xef\xae\x6a\xa1\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
    74);

// The same PNG claiming to be 60000 pixels wide and high.
std::string HugePng() {
    // A PNG opens with 8 signature bytes, then the 4-byte length and 4-byte type of the header
    // chunk, so the width sits at offset 16 and the height at 20, both big-endian. 0x0000ea60 is
    // 60000.
    std::string p = kPng;
    // The explicit length is needed because the text starts with NUL bytes; without it the string
    // would be empty and the replaces would shorten the file.
    const std::string side("\x00\x00\xea\x60", 4);
    p.replace(16, 4, side);
    p.replace(20, 4, side);
    return p;
}

// The same PNG with its pixel data broken: the header and the end are whole, the body decodes to nothing.
std::string BrokenBodyPng() {
    // The image data chunk begins at offset 33 and its 17 data bytes at 41. Overwriting 8 bytes
    // from 43 keeps the two-byte zlib header and the file length, so the chunk structure still
    // adds up and only decoding the pixels shows the damage.
    std::string p = kPng;
    p.replace(43, 8, "xxxxxxxx");
    return p;
}

// Builds a complete response with a matching Content-Length. It announces that the connection
// closes because Serve answers one request and Loop then closes the socket.
std::string Http(int code, const std::string& body) {
    return "HTTP/1.1 " + std::to_string(code) +
           " X\r\nConnection: close\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

/// What the server does with one request: answer these bytes, or say nothing until the client hangs up.
struct Reply {
    // Sent byte for byte, so it has to hold the status line and headers too, as Http builds them.
    // Not used when stall is set.
    std::string raw;
    bool stall = false;
};

/// One connection at a time on 127.0.0.1, port chosen by the kernel. Counts requests per path.
class IconServer {
  public:
    // The address starts zeroed, so port 0 asks the kernel for a free port, which is read back for
    // Url. The thread starts last because Loop uses the listening socket at once. Up to 16
    // connections may queue while another is being served.
    IconServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        EXPECT_EQ(::listen(fd_, 16), 0);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { Loop(); });
    }
    // The flag goes up first, the thread is joined next and the socket is closed last, so Loop
    // cannot poll a descriptor that is already closed. The waits in Readable are short, so the
    // join returns soon even during a stalled reply.
    ~IconServer() {
        stop_ = true;
        thread_.join();
        ::close(fd_);
    }
    // The server thread holds a pointer to this object, so it must not be copied.
    IconServer(const IconServer&) = delete;
    IconServer& operator=(const IconServer&) = delete;

    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    /// Paths not set answer 200 with a valid PNG.
    void Set(const std::string& path, Reply r) {
        // The server thread looks up replies while the test runs, so the map is changed under the
        // lock.
        std::lock_guard<std::mutex> l(m_);
        replies_[path] = std::move(r);
    }
    // Counts add up over all runs of a test, since the server outlives each world. A request is
    // counted before its answer is sent, so once a download has ended its request is included.
    // Asking for an unknown path adds a zero entry, which leaves the total unchanged.
    int Requests(const std::string& path) {
        std::lock_guard<std::mutex> l(m_);
        return counts_[path];
    }
    int TotalRequests() {
        std::lock_guard<std::mutex> l(m_);
        int n = 0;
        for (auto& [p, c] : counts_) n += c;
        return n;
    }

  private:
    // Waits at most 20 ms, so the loops around it keep looking at stop_. A hang-up also counts as
    // readable; the recv that follows then returns 0 or an error.
    static bool Readable(int fd) {
        pollfd p{fd, POLLIN, 0};
        return ::poll(&p, 1, 20) > 0;
    }
    void Loop() {
        while (!stop_) {
            if (!Readable(fd_)) continue;
            const int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) continue;
            Serve(c);
            ::close(c);
        }
    }
    // Reads until the blank line that ends the headers, picks the reply for the path, and either
    // sends it or stalls. Request bodies are not handled. Each early return leaves the closing of
    // the socket to Loop.
    void Serve(int c) {
        std::string req;
        char buf[4096];
        while (!stop_ && req.find("\r\n\r\n") == std::string::npos) {
            if (!Readable(c)) continue;
            const ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0) return;
            req.append(buf, static_cast<std::size_t>(n));
        }
        if (stop_) return;
        // The path lies between the first two spaces: in "GET /alpha.png HTTP/1.1" s is 4 and the
        // path is "/alpha.png".
        const std::size_t s = req.find(' ') + 1;
        const std::string path = req.substr(s, req.find(' ', s) - s);
        Reply r{Http(200, kPng), false};
        {
            // The reply is copied under the lock, and the slow sending below happens without it,
            // so Set and Requests do not wait for a client.
            std::lock_guard<std::mutex> l(m_);
            ++counts_[path];
            if (auto it = replies_.find(path); it != replies_.end()) r = it->second;
        }
        // Holds the connection open without an answer until the client gives up or the server
        // stops. Connections are served one at a time, so later ones wait in the queue meanwhile.
        if (r.stall) {
            while (!stop_)
                if (Readable(c) && ::recv(c, buf, sizeof buf, 0) <= 0) return;
            return;
        }
        // send may take fewer bytes than offered, so the rest is sent in a loop. MSG_NOSIGNAL
        // turns writing to a client that has hung up, as one may do during an oversized reply,
        // into an error return rather than a signal that ends the test process.
        std::size_t sent = 0;
        while (sent < r.raw.size()) {
            const ssize_t n = ::send(c, r.raw.data() + sent, r.raw.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return;
            sent += static_cast<std::size_t>(n);
        }
        ::shutdown(c, SHUT_WR);
    }

    int fd_ = -1;
    int port_ = 0;
    // Set by the destructor and read by the server thread, hence atomic.
    std::atomic<bool> stop_{false};
    // Guards replies_ and counts_, which the test and the server thread share.
    std::mutex m_;
    std::map<std::string, Reply> replies_;
    std::map<std::string, int> counts_;
    std::thread thread_;
};

// One entry of the promotion document. The cached icon is named after name and position, as in
// "Alpha_pos1.png", which is why the names in the hostile cases matter.
struct Game {
    std::string name, bundle;
    // Which list the game belongs to: 1 is the list slot 0 draws from, 2 the list of slots 1 and
    // 2. A saved index counts within that list, not within the whole document.
    int position;
    std::string link;  ///< server path, or a whole address when it has a scheme
};

// Plays app starts against the real controller. A test calls StartRun once for every start; the
// storage file, the data folder and the server's counts carry over between runs, while the world,
// the events and the logs begin anew. Icons fetched in one run can be shown in the next, so tests
// of the visible popup start the game twice.
class CrossAdsTest : public gametest::FreshGameTest {
  protected:
    // The folder name holds the process id and the test name, so tests running in parallel
    // processes do not share files. Leftovers of an earlier process with the same id are removed
    // first.
    void SetUp() override {
        FreshGameTest::SetUp();
        eng::Log::SetSink([this](eng::LogLevel, const std::string& m) { logs.push_back(m); });
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() / ("bw_xpromo_" + std::to_string(getpid()) + "_" + info->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
    }
    // The world goes first, while its folder and the log sink still exist. The sink captures this
    // fixture, so it must be taken out before the fixture dies. The error code keeps a failed
    // clean-up from throwing.
    void TearDown() override {
        w.reset();
        eng::Log::SetSink({});
        std::error_code ec;
        fs::remove_all(dir, ec);
        FreshGameTest::TearDown();
    }

    std::string Link(const Game& g) const {
        return g.link.find(':') != std::string::npos ? g.link : server.Url(g.link);
    }

    // The order of starts sets the slots: its first bundle id is the opening game of slot 0, the
    // next that of slot 1, and so on.
    std::string Doc(const std::string& version, const std::vector<Game>& games,
                    const std::vector<std::string>& starts) const {
        eng::Json d;
        d["CrossAdsVersion"] = version;
        d["CrossAdsDatas"] = eng::Json::array();
        for (const Game& g : games)
            d["CrossAdsDatas"].push_back({{"Name", g.name},
                                          {"BundleId", g.bundle},
                                          {"LinkIconGame", Link(g)},
                                          {"Position", g.position}});
        d["BundleIdsStart"] = starts;
        return d.dump();
    }

    /// An app start: fresh world and statics over the same storage and data folder. The remote
    /// settings deliver `doc`, or fail when `fetchFails`.
    void StartRun(const std::string& doc, bool fetchFails = false, long iconTimeoutMs = 3000) {
        // The previous world is destroyed before the new one opens the same storage file and data
        // folder, so two worlds do not share them. Pointers a test took from the old world,
        // including controller, are dangling from here on.
        w.reset();
        game::ResetGameStatics();
        // LoggedWith therefore answers for the current run alone.
        logs.clear();
        eng::WorldConfig cfg;
        cfg.storage = std::make_unique<eng::Storage>((dir / "prefs.json").string());
        cfg.storage->Load();
        cfg.dataFolder = std::make_unique<eng::DataFolder>((dir / "data").string());
        cfg.sprites = std::make_unique<eng::SpriteCatalog>();
        cfg.sprites->SetImageDecoder(plat::DecodesAsImage);
        cfg.web = std::make_unique<eng::WebClient>();
        w = std::make_unique<eng::World>(std::move(cfg));
        w->SetDevice(std::make_unique<plat::HeadlessDevice>(w->events, deviceLang, kOwnId));
        // The slot indexes live in GameManager::dataSave, so the saved data is loaded before the
        // promotion is built further down.
        w->CreateObject("GameManager")->AddComponent<GameManager>()->LoadDataSaved();

        // The document travels as a string inside the settings object, so a broken document still
        // leaves the outer file valid JSON. When the fetch is to fail, this file is written but
        // the source points to one that does not exist.
        const fs::path remote = dir / "remote.json";
        eng::WriteFile(remote.string(), eng::Json{{CrossAdsController::kRemoteKey, doc}}.dump());
        auto* rs = w->CreateObject("RemoteSettings")->AddComponent<game::RemoteSettings>();
        rs->source = fetchFails ? (dir / "no-such-file.json").string() : remote.string();

        game::BuildCrossPromo(*w);
        controller = CrossAdsController::Instance;
        ASSERT_NE(controller, nullptr);
        // The settings source and the timeout are put in place before the first frame is stepped,
        // so the controller's work during the frames uses them.
        controller->remoteSettings = rs;
        controller->iconRequest.totalTimeoutMs = iconTimeoutMs;
        // The order of the two waits matters: no download is pending before the popup is built
        // either, so waiting for the downloads first could end at once.
        ASSERT_TRUE(StepUntil([this] { return !Events("build").empty(); })) << "the popup was never built";
        ASSERT_TRUE(StepUntil([this] { return w->web()->Pending() == 0; })) << "downloads never ended";
    }

    /// Steps frames until the condition holds; web answers come from another thread, so this waits
    /// in real time too (bounded).
    bool StepUntil(const std::function<bool()>& done) {
        // Real time bounds the wait, so a download that never ends fails the test after 20 seconds
        // instead of hanging it. The short sleep gives the web thread time to work between frames.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < until) {
            w->Step(kStep);
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    // Steps simulated time without waiting, which suits animations; downloads need StepUntil.
    // Adding up float steps can make the count differ by one frame.
    void Run(float seconds) {
        for (float t = 0; t < seconds; t += kStep) w->Step(kStep);
    }

    // The events belong to the world, so counts start from zero with each StartRun.
    std::vector<eng::Json> Events(const std::string& action) const {
        std::vector<eng::Json> out;
        for (const auto& e : w->events.Peek())
            if (e.value("type", "") == "crossads" && e.value("action", "") == action) out.push_back(e);
        return out;
    }
    std::vector<std::string> Urls() const {
        std::vector<std::string> out;
        for (const auto& e : w->events.Peek())
            if (e.value("type", "") == "url") out.push_back(e.value("url", ""));
        return out;
    }
    bool LoggedWith(const std::string& part) const {
        return std::any_of(logs.begin(), logs.end(),
                           [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }
    // A missing cache folder gives an empty set rather than an exception, thanks to the error
    // code.
    std::set<std::string> CachedIcons() const {
        std::set<std::string> out;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(dir / "data" / "crossads", ec))
            out.insert(e.path().filename().string());
        return out;
    }
    /// Every file the runs wrote, relative to the test folder.
    std::set<std::string> AllFiles() const {
        std::set<std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(dir))
            if (e.is_regular_file()) out.insert(fs::relative(e.path(), dir).string());
        return out;
    }
    // An item without data shows up as "?", so a comparison fails with a readable list instead of
    // reading through a null pointer.
    std::vector<std::string> ItemBundles() const {
        std::vector<std::string> out;
        for (auto* item : controller->items)
            out.push_back(item->crossAdsData ? item->crossAdsData->BundleId : "?");
        return out;
    }
    // The popup waits off screen on the left at -1000, stands at 0 while shown and leaves to the
    // right at 1000.
    float PopupX() const {
        return controller->crossAdsPopup->GetComponent<eng::RectTransform>()->anchoredPosition().x;
    }

    /// Finger down and up on the middle of a shown UI object.
    void Press(const std::string& name) {
        // Goes through the real input path, so it also checks that the object can be hit where it
        // is drawn.
        eng::GameObject* g = w->FindObject(name);
        ASSERT_NE(g, nullptr) << name;
        auto* rt = g->GetComponent<eng::RectTransform>();
        const eng::Vec2 size = rt->RectSize();
        // Local coordinates start at the pivot, so the middle depends on it: a pivot of 0.5 gives
        // 0, and a pivot of 0 with a width of 100 gives 50.
        const eng::Vec2 centre{(0.5f - rt->pivot.x) * size.x, (0.5f - rt->pivot.y) * size.y};
        const eng::Vec2 screen = w->camera.WorldToScreenPoint(g->LocalToWorld().Apply(centre));
        // Down and up get a frame each, so the press and the release are handled one after the
        // other.
        w->input.Push(eng::FingerPhase::Down, screen);
        w->Step(kStep);
        w->input.Push(eng::FingerPhase::Up, screen);
        w->Step(kStep);
    }

    IconServer server;
    /// The device's language code for the next StartRun.
    std::string deviceLang = "en";
    fs::path dir;
    std::unique_ptr<eng::World> w;
    // Owned by the world and replaced by each StartRun; not to be kept across runs.
    CrossAdsController* controller = nullptr;
    std::vector<std::string> logs;

    // By position, the first list is Alpha 0, Bravo 1, and the second is Charlie 0, Delta 1, Echo
    // 2.
    const std::vector<Game> games{{"Alpha", "com.example.alpha", 1, "/alpha.png"},
                                  {"Bravo", "com.example.bravo", 1, "/bravo.png"},
                                  {"Charlie", "com.example.charlie", 2, "/charlie.png"},
                                  {"Delta", "com.example.delta", 2, "/delta.png"},
                                  {"Echo", "com.example.echo", 2, "/echo.png"}};
    // With the lists above these starts give the slot indexes {0, 1, 0}. Delta comes before
    // Charlie here although the document has them the other way round, which tells slot order from
    // document order.
    const std::vector<std::string> starts{"com.example.alpha", "com.example.delta", "com.example.charlie"};
};

// Three starts in a row: an empty cache, the same version with a full cache, then a raised version
// that makes the cached icons stale.
TEST_F(CrossAdsTest, IconsDownloadFirstShowOnTheNextRunAndANewVersionStartsOver) {
    // First run: every icon is fetched, nothing may be shown.
    StartRun(Doc("1", games, starts));
    EXPECT_FALSE(controller->IsReadyToShow);
    EXPECT_TRUE(controller->items.empty());
    // Bravo and Echo are in the document but in no slot, so their icons are not fetched.
    EXPECT_EQ(CachedIcons(), (std::set<std::string>{"Alpha_pos1.png", "Delta_pos2.png", "Charlie_pos2.png"}));
    EXPECT_EQ(GameManager::dataSave.IndexCrossAds, (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(w->storage()->GetString("CrossAdsVersion"), "1");
    controller->ShowCrossAds();
    EXPECT_FALSE(controller->isShowed);
    EXPECT_FALSE(controller->crossAdsOverlay->activeSelf());

    // Same version: the cached icons are used, in slot order, and nothing is fetched.
    const int before = server.TotalRequests();
    StartRun(Doc("1", games, starts));
    EXPECT_EQ(server.TotalRequests(), before);
    ASSERT_TRUE(controller->IsReadyToShow);
    EXPECT_EQ(ItemBundles(),
              (std::vector<std::string>{"com.example.alpha", "com.example.delta", "com.example.charlie"}));
    for (int s = 0; s < 3; ++s) EXPECT_EQ(controller->items[static_cast<std::size_t>(s)]->position, s);
    const eng::SpriteInfo* icon = w->sprites()->Find(controller->items[1]->iconGame->sprite);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->width, 2.f);
    EXPECT_EQ(fs::path(icon->path).filename(), "Delta_pos2.png");

    // The popup slides in from the left, linearly, once per run.
    controller->ShowCrossAds();
    EXPECT_TRUE(controller->crossAdsOverlay->activeInHierarchy());
    // Checked before any frame has run, so this is the starting point of the slide.
    EXPECT_FLOAT_EQ(PopupX(), -1000.f);
    Run(0.25f);
    // The slide covers 1000 units in about half a second, some 33 a frame, so the tolerance allows
    // for one frame more or less.
    EXPECT_NEAR(PopupX(), -500.f, 40.f);
    Run(0.3f);
    EXPECT_FLOAT_EQ(PopupX(), 0.f);
    // The second call in the same run must not start another slide, hence the single show event.
    controller->ShowCrossAds();
    EXPECT_EQ(Events("show").size(), 1u);

    // A new version fetches every shown icon again and keeps the popup hidden for that run.
    StartRun(Doc("2", games, starts));
    // One request from the first run, none from the second and one from the third.
    EXPECT_EQ(server.Requests("/alpha.png"), 2);
    EXPECT_EQ(server.Requests("/delta.png"), 2);
    EXPECT_EQ(server.Requests("/charlie.png"), 2);
    EXPECT_FALSE(controller->IsReadyToShow);
    EXPECT_TRUE(controller->items.empty());
    EXPECT_EQ(w->storage()->GetString("CrossAdsVersion"), "2");
}

TEST_F(CrossAdsTest, ThePopupIsTitledAndItsIconsNamedInTheDeviceLanguage) {
    // A code with a region part has to find the German texts as well.
    deviceLang = "de_DE";
    StartRun(Doc("1", games, starts));
    StartRun(Doc("1", games, starts));  // the icons are on the device now
    ASSERT_TRUE(controller->IsReadyToShow);
    eng::GameObject* title = w->FindObject("CrossAdsTitle", true);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetComponent<eng::Text>()->text, "Mehr Spiele");
    std::vector<std::string> captions;
    for (auto* item : controller->items) {
        ASSERT_NE(item->caption, nullptr);
        captions.push_back(item->caption->text);
        // The caption stays the same size on screen, however the icon was scaled to fit its cell.
        EXPECT_NEAR(item->caption->fontSize * item->gameObject()->localScale.x, 34.f, 0.01f);
    }
    EXPECT_EQ(captions, (std::vector<std::string>{"Alpha", "Delta", "Charlie"})) << "the document's names";
    // An entry that was given no name gets the general caption in the device language instead.
    game::CrossAdsData unnamed;
    EXPECT_EQ(controller->items[0]->CaptionText(unnamed), "Gratis-Spiel");
}

TEST_F(CrossAdsTest, OfflineStartUsesTheStoredDocument) {
    // The first run stores the document and the icons. The second gets nothing from the settings,
    // yet finds the stored version unchanged and its icons cached, so it can show all three at
    // once.
    StartRun(Doc("1", games, starts));
    StartRun("", /*fetchFails=*/true);
    EXPECT_TRUE(controller->IsReadyToShow);
    EXPECT_EQ(controller->items.size(), 3u);
}

// An index of -1 marks a slot without a game. The remaining items keep their slot numbers 0 and 2
// instead of closing the gap, and the skipped slot does not hold the popup back.
TEST_F(CrossAdsTest, ASlotListingThisGameIsSkipped) {
    std::vector<Game> withSelf = games;
    withSelf.push_back({"Self", kOwnId, 2, "/self.png"});
    const std::vector<std::string> s{"com.example.alpha", kOwnId, "com.example.charlie"};
    StartRun(Doc("1", withSelf, s));
    StartRun(Doc("1", withSelf, s));
    EXPECT_EQ(server.Requests("/self.png"), 0);
    EXPECT_EQ(GameManager::dataSave.IndexCrossAds, (std::vector<int>{0, -1, 0}));
    ASSERT_TRUE(controller->IsReadyToShow);
    ASSERT_EQ(controller->items.size(), 2u);
    EXPECT_EQ(controller->items[0]->position, 0);
    EXPECT_EQ(controller->items[1]->position, 2);
}

TEST_F(CrossAdsTest, TappingAnIconOpensTheStoreRotatesTheSlotAndClosesAfterTheReturn) {
    StartRun(Doc("1", games, starts));
    StartRun(Doc("1", games, starts));
    controller->ShowCrossAds();
    Run(0.6f);

    // Item 1 is slot 1, which shows Delta in this run.
    Press("CrossAdsItem1");
    EXPECT_EQ(Urls(),
              (std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.example.delta"}));
    EXPECT_TRUE(game::API::IsPauseSystem);
    // Slot 1 moves on from Delta to Echo (neither of the other slots' numbers); Echo's icon is fetched now.
    EXPECT_EQ(GameManager::dataSave.IndexCrossAds, (std::vector<int>{0, 2, 0}));
    ASSERT_TRUE(StepUntil([this] { return w->web()->Pending() == 0; }));
    EXPECT_EQ(CachedIcons().count("Echo_pos2.png"), 1u);

    // While the player is in the store the popup stays put.
    Run(2.f);
    EXPECT_TRUE(controller->crossAdsOverlay->activeInHierarchy());
    EXPECT_FLOAT_EQ(PopupX(), 0.f);
    game::API::IsPauseSystem = false;  // back in the game
    Run(0.6f);
    EXPECT_FALSE(controller->crossAdsOverlay->activeInHierarchy());
    EXPECT_FLOAT_EQ(PopupX(), 1000.f);
    EXPECT_EQ(Events("close").size(), 1u);

    // The next run shows Echo in slot 1.
    StartRun(Doc("1", games, starts));
    // Echo's icon was fetched during the last run under the same version, so this run is ready
    // without another hidden start.
    ASSERT_TRUE(controller->IsReadyToShow);
    EXPECT_EQ(ItemBundles(),
              (std::vector<std::string>{"com.example.alpha", "com.example.echo", "com.example.charlie"}));
}

// The flag set by opening the store normally holds the popup until the player returns. The close
// button must work regardless, and the late return must not record a second close.
TEST_F(CrossAdsTest, CloseClosesAlsoWhileAStoreVisitHasNotComeBack) {
    StartRun(Doc("1", games, starts));
    StartRun(Doc("1", games, starts));
    controller->ShowCrossAds();
    Run(0.6f);
    Press("CrossAdsItem1");
    ASSERT_TRUE(game::API::IsPauseSystem);
    // The store opened beside the game (a desktop, a browser tab): no return clears the flag.
    Run(1.f);
    Press("BtnCloseCrossAds");
    Run(0.6f);
    EXPECT_FALSE(controller->crossAdsOverlay->activeInHierarchy());
    EXPECT_FLOAT_EQ(PopupX(), 1000.f);
    // The later return does not slide it in or out again.
    game::API::IsPauseSystem = false;
    Run(0.6f);
    EXPECT_FALSE(controller->crossAdsOverlay->activeInHierarchy());
    EXPECT_EQ(Events("close").size(), 1u);
}

// Rotation counts up from the slot's index, wraps at the end of its list and takes the first
// number no other slot holds. From {0, 1, 0}, slot 1 tries 2, which is free.
TEST_F(CrossAdsTest, RotationSkipsNumbersHeldByTheOtherSlots) {
    struct Case {
        std::vector<int> indexes;
        int slot;
        std::vector<int> expected;
    };
    // Slot 0 counts in the two-game first list, slots 1 and 2 in the three-game second list; the
    // numbers are compared across lists all the same.
    const Case cases[] = {
        {{0, 1, 0}, 1, {0, 2, 0}},
        {{0, 1, 2}, 1, {0, 1, 2}},    // 2 and then 0 are taken: it comes back round to itself
        {{1, 0, 2}, 0, {1, 0, 2}},    // 0 is taken, so slot 0 keeps its game
        {{-1, 0, 1}, 0, {-1, 0, 1}},  // 0 taken, 1 taken: nothing qualifies
        {{0, 1, 0}, 3, {0, 1, 0}},    // not a slot
    };
    // One start is enough: rotation needs the parsed game lists, not a visible popup.
    StartRun(Doc("1", games, starts));
    for (const Case& c : cases) {
        // Setting the indexes by hand makes each case independent of the one before.
        GameManager::dataSave.IndexCrossAds = c.indexes;
        controller->RotateSlot(c.slot);
        EXPECT_EQ(GameManager::dataSave.IndexCrossAds, c.expected) << "slot " << c.slot;
    }
}

// Each case puts one bad game in slot 0 beside a good one in slot 1, then starts twice: first to
// see the bad icon refused with its log line, then to see what the refusal means for the next
// start.
TEST_F(CrossAdsTest, HostileIconsAreLoggedAndSkippedAndNothingLeavesTheCache) {
    struct Case {
        const char* label;
        Game game;
        Reply reply;
        // A part of the expected log line, so that a case passes for its own reason and not
        // because another check refused the icon first.
        const char* logged;
        bool readyNextRun;  ///< a game whose icon cannot even be named does not hold the popup back
    };
    // A PNG's head and tail around a body just over the shipped 1 MiB limit.
    const std::string big =
        kPng.substr(0, 33) + std::string((1u << 20) + 4096, 'x') + kPng.substr(kPng.size() - 12);
    // The cut file ends after 9 of its 17 image data bytes, so its header is still whole. Cases
    // with an empty reply use the server's valid PNG, so a bad name is the one thing wrong with
    // them.
    const Case cases[] = {
        {"stalled server",
         {"Slow", "com.example.slow", 1, "/slow.png"},
         {"", true},
         "Get Icon Game Error",
         false},
        {"404",
         {"Gone", "com.example.gone", 1, "/gone.png"},
         {Http(404, "no"), false},
         "Get Icon Game Error: HTTP 404",
         false},
        {"oversized",
         {"Big", "com.example.big", 1, "/big.png"},
         {Http(200, big), false},
         "Get Icon Game Error",
         false},
        {"not a PNG",
         {"Html", "com.example.html", 1, "/html.png"},
         {Http(200, "<html>hi</html>"), false},
         "not a PNG",
         false},
        {"huge dimensions",
         {"Huge", "com.example.huge", 1, "/huge.png"},
         {Http(200, HugePng()), false},
         "pixels, more than",
         false},
        {"broken body",
         {"Broken", "com.example.broken", 1, "/broken.png"},
         {Http(200, BrokenBodyPng()), false},
         "does not decode",
         false},
        {"cut short",
         {"Cut", "com.example.cut", 1, "/cut.png"},
         {Http(200, kPng.substr(0, 50)), false},
         "cut short",
         false},
        {"file address",
         {"Local", "com.example.local", 1, "file:///etc/hostname"},
         {},
         "only http and https",
         false},
        {"climbing name",
         {"../x", "com.example.climb", 1, "/climb.png"},
         {},
         "cannot name an icon file",
         true},
        {"deeper climbing name",
         {"../../../x", "com.example.climb2", 1, "/climb2.png"},
         {},
         "cannot name an icon file",
         true},
        {"name with a folder",
         {"a/b", "com.example.folder", 1, "/folder.png"},
         {},
         "cannot name an icon file",
         true},
        {"dot name", {"..", "com.example.dots", 1, "/dots.png"}, {}, "cannot name an icon file", true},
    };
    const Game good{"Good", "com.example.good", 2, "/good.png"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The world is dropped before its folder is wiped, so the clean-up does not pull files
        // from under a live world.
        w.reset();
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
        if (!c.reply.raw.empty() || c.reply.stall) server.Set(c.game.link, c.reply);
        const std::string doc = Doc("1", {c.game, good}, {c.game.bundle, good.bundle});

        // The short timeout keeps the stalled case from taking the usual three seconds per run.
        StartRun(doc, false, /*iconTimeoutMs=*/400);
        EXPECT_TRUE(LoggedWith(c.logged)) << c.logged;
        // The good slot was fetched all the same, and only into the cache.
        EXPECT_EQ(CachedIcons(), std::set<std::string>{"Good_pos2.png"});
        // Lists the files a run may leave, so an icon written elsewhere in the folder is caught:
        // "../x" would land in data/x_pos1.png.
        for (const std::string& f : AllFiles())
            EXPECT_TRUE(f == "prefs.json" || f == "remote.json" || f == "data/leaderboards.sqlite" ||
                        f == "data/crossads/Good_pos2.png")
                << f;
        // Three steps up from data/crossads leaves the test folder, where AllFiles does not look,
        // so this place is checked separately.
        EXPECT_FALSE(fs::exists(dir.parent_path() / "x_pos1.png"));

        // The game goes on: the next run retries a failed download and stays hidden, or shows the rest.
        StartRun(doc, false, 400);
        EXPECT_EQ(controller->IsReadyToShow, c.readyNextRun);
        EXPECT_EQ(controller->items.size(), 1u) << "the good icon is set up either way";
        const int fetched = c.game.link.find(':') == std::string::npos ? server.Requests(c.game.link) : 0;
        // A failed download is tried once per run, which makes 2. A name that cannot be a file
        // name is refused before anything is requested, and an address with a scheme does not
        // reach this server. Every case has its own path, so counts do not mix.
        EXPECT_EQ(fetched, c.readyNextRun || c.game.link.find(':') != std::string::npos ? 0 : 2);
        EXPECT_EQ(CachedIcons(), std::set<std::string>{"Good_pos2.png"});
    }
}

// An icon cached by an earlier version (which checked only the header) whose body is broken showed as an
// empty slot on every start. It is dropped and fetched again; the popup waits for the good copy.
TEST_F(CrossAdsTest, ACachedIconThatDoesNotDecodeIsDroppedAndFetchedAgain) {
    const std::vector<Game> two{{"Alpha", "com.example.alpha", 1, "/alpha.png"},
                                {"Charlie", "com.example.charlie", 2, "/charlie.png"}};
    const std::vector<std::string> starts{"com.example.alpha", "com.example.charlie"};
    StartRun(Doc("1", two, starts));
    ASSERT_EQ(CachedIcons(), (std::set<std::string>{"Alpha_pos1.png", "Charlie_pos2.png"}));
    // The file is damaged between two runs, so the next start finds an icon with the right name
    // and a good header.
    const fs::path alpha = dir / "data" / "crossads" / "Alpha_pos1.png";
    ASSERT_TRUE(eng::WriteFile(alpha.string(), BrokenBodyPng()));

    StartRun(Doc("1", two, starts));
    EXPECT_TRUE(LoggedWith("is not used and dropped")) << "the broken copy is named";
    EXPECT_FALSE(controller->IsReadyToShow) << "a slot would show nothing";
    EXPECT_EQ(server.Requests("/alpha.png"), 2) << "fetched again";
    ASSERT_TRUE(StepUntil([this] { return w->web()->Pending() == 0; }));
    // ReadFile yields an optional, so a missing file compares unequal and fails here too.
    EXPECT_EQ(eng::ReadFile(alpha.string()), kPng);

    StartRun(Doc("1", two, starts));
    EXPECT_TRUE(controller->IsReadyToShow);
    EXPECT_EQ(controller->items.size(), 2u);
}

// Two kinds of bad document are told apart. Text that is refused as a whole leaves the stored copy
// alone, while a readable object with useless members replaces it and yields few or no games.
TEST_F(CrossAdsTest, BrokenDocumentsGiveNoPopupAndNeverCrash) {
    struct Case {
        const char* label;
        std::string doc;
        // Expected number of download events, counted per slot: the same game in two slots makes
        // 2.
        int downloads;
        bool stored;  ///< the text replaces the stored copy
    };
    const std::string icon = server.Url("/alpha.png");
    // The five starts hold one unknown id followed by "b" four times. The popup has three slots,
    // so slot 0 stays empty, slots 1 and 2 take "b" and the rest is ignored. A position written as
    // the text "1" is accepted, and 1e400 does not fit a double, so that document is refused.
    const Case cases[] = {
        {"not JSON", "{\"CrossAdsVersion\": ", 0, false},
        {"not an object", "[1, 2, 3]", 0, false},
        {"members of the wrong kinds",
         R"({"CrossAdsVersion": 5, "CrossAdsDatas": "x", "BundleIdsStart": {}})", 0, true},
        {"bad entries skipped, good ones kept",
         R"({"CrossAdsVersion": "1", "CrossAdsDatas": [7, {"Name": "Ok", "BundleId": "b", "LinkIconGame": ")" +
             icon + R"(", "Position": "1"}], "BundleIdsStart": [3, "b"]})",
         1, true},
        {"more slots than the popup has",
         R"({"CrossAdsVersion": "1", "CrossAdsDatas": [{"Name": "Ok", "BundleId": "b", "LinkIconGame": ")" +
             icon + R"(", "Position": 2}], "BundleIdsStart": ["x", "b", "b", "b", "b"]})",
         2, true},
        {"a start that names no game",
         R"({"CrossAdsVersion": "1", "CrossAdsDatas": [], "BundleIdsStart": ["nope"]})", 0, true},
        {"larger than a document may be",
         R"({"CrossAdsVersion": "1", "pad": ")" + std::string(70 * 1024, 'x') + R"("})", 0, false},
        {"a number that overflows", R"({"CrossAdsVersion": "1", "CrossAdsDatas": [{"Position": 1e400}]})", 0,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        w.reset();
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
        {
            // A recognisable stored copy shows whether the new text replaced it. The inner scope
            // ends this Storage before StartRun opens the same file. The copy is not a document
            // itself, so falling back to it gives no popup either.
            eng::Storage s((dir / "prefs.json").string());
            s.SetString(CrossAdsController::kStoredDocumentKey, "PREVIOUS");
            s.Flush();
        }
        StartRun(c.doc);
        EXPECT_FALSE(controller->IsReadyToShow);
        EXPECT_EQ(static_cast<int>(Events("download").size()), c.downloads);
        EXPECT_EQ(w->storage()->GetString(CrossAdsController::kStoredDocumentKey),
                  c.stored ? c.doc : "PREVIOUS");
        controller->ShowCrossAds();
        EXPECT_FALSE(controller->isShowed);
    }
}

TEST_F(CrossAdsTest, ARememberedGameTheDocumentNoLongerHasStartsOver) {
    StartRun(Doc("1", games, starts));
    // 7 lies past the end of the two-game first list and -5 below any index, so slots 0 and 2
    // return to their starting games. The 1 of slot 1 is valid and stays. SaveData is needed
    // because StartRun resets the statics and loads them again.
    GameManager::dataSave.IndexCrossAds = {7, 1, -5};
    GameManager::SaveData();
    StartRun(Doc("1", games, starts));
    EXPECT_EQ(GameManager::dataSave.IndexCrossAds, (std::vector<int>{0, 1, 0}));
    EXPECT_TRUE(controller->IsReadyToShow);
}

}  // namespace

namespace {

// Promoted games come in document order, not slot order, and need an icon on disk: Bravo and Echo
// have none, and this game is left out even with one.
TEST_F(CrossAdsTest, TheHouseAdsTakeTheOtherGamesWithCachedIconsAndThePopupNeverOpensEmpty) {
    std::vector<Game> withSelf = games;
    withSelf.push_back({"Self", kOwnId, 2, "/self.png"});
    const std::string doc = Doc("1", withSelf, starts);
    StartRun(doc);
    ASSERT_TRUE(controller->IsBuilt);
    // This game's own icon on disk still never makes it an ad.
    eng::WriteFile((dir / "data" / "crossads" / "Self_pos2.png").string(),
                   eng::ReadFile((dir / "data" / "crossads" / "Alpha_pos1.png").string()).value_or(""));
    StartRun(doc);
    std::vector<std::string> names, pages;
    for (const game::PromotedGame& g : controller->PromotedGames()) {
        names.push_back(g.name);
        pages.push_back(g.storePage);
        EXPECT_NE(w->sprites()->Find(g.icon), nullptr) << g.icon;
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Alpha", "Charlie", "Delta"}));
    EXPECT_EQ(pages.front(), "https://play.google.com/store/apps/details?id=com.example.alpha");

    // Ready, yet with every item gone there is nothing to show: the popup stays closed.
    ASSERT_TRUE(controller->IsReadyToShow);
    // GamesShown counts active items, so hiding them all gives 0 while IsReadyToShow stays true.
    for (game::CrossAdsItem* item : controller->items) item->gameObject()->SetActive(false);
    EXPECT_EQ(controller->GamesShown(), 0);
    controller->ShowCrossAds();
    EXPECT_FALSE(controller->isShowed);
    EXPECT_FALSE(controller->crossAdsOverlay->activeSelf());
    // The refused attempt must not use up the one showing per run, so the popup opens once the
    // items are back.
    for (game::CrossAdsItem* item : controller->items) item->gameObject()->SetActive(true);
    controller->ShowCrossAds();
    EXPECT_TRUE(controller->crossAdsOverlay->activeSelf());
}

}  // namespace
