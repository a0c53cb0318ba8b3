// The lifecycle monkey: a player's session as it really goes (wins, losses, ads and their buttons, app
// switches, pauses, popups, lessons), played at random through the driver, with the session's promises
// checked after every step.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "app/App.h"
#include "app/Driver.h"
#include "app/GameHooks.h"
#include "app/Options.h"
#include "data/DataSaveModule.h"
#include "engine/Base64.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "scenes/Scenes.h"
#include "services/HouseAdNetwork.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kUsage =
    "usage: bw_monkey [--seed S] [--steps N | --minutes M] [--levels L] [--verbose] [--check-itself]\n"
    "  Plays a random session headless and checks after every step that a win moves at most one level,\n"
    "  a loss never follows a win, the level clock stands still under a full-screen ad, the offer or the\n"
    "  pause menu, the stored Classic board (read from prefs.json as a killed app would leave it) is the\n"
    "  board on screen or the one before the last drop, and every popup can be closed.\n"
    "  --seed S      the run's seed (the game's and the monkey's own), default 1\n"
    "  --steps N     stop after N steps (default 400)\n"
    "  --minutes M   stop after M minutes of wall time instead; each new session takes the next seed\n"
    "                and starts as a new app would, so --seed S --steps N plays any one of them again\n"
    "  --levels L    levels started at random are 1 to L (default 40)\n"
    "  --verbose     one line per step\n"
    "  --check-itself  instead plays two moments whose answer is known and checks that the checks give it\n"
    "  Exit 0 when every check held, 1 on any fault (each printed once with its step).\n";

struct Options {
    uint64_t seed = 1;
    long steps = 400;
    double minutes = 0;
    int levels = 40;
    bool verbose = false;
    bool checkItself = false;
};

std::optional<Options> Parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= argc) return std::nullopt;
            return std::string(argv[++i]);
        };
        try {
            if (a == "--seed") {
                o.seed = std::stoull(value().value());
            } else if (a == "--steps") {
                o.steps = std::stol(value().value());
            } else if (a == "--minutes") {
                o.minutes = std::stod(value().value());
            } else if (a == "--levels") {
                o.levels = std::stoi(value().value());
            } else if (a == "--verbose") {
                o.verbose = true;
            } else if (a == "--check-itself") {
                o.checkItself = true;
            } else {
                return std::nullopt;
            }
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }
    if (o.steps < 1 || o.levels < 1 || o.minutes < 0) return std::nullopt;
    return o;
}

struct Figures {
    long steps = 0, sessions = 0, drops = 0, wins = 0, losses = 0, ads = 0, adClicks = 0, trips = 0,
         pauses = 0, presses = 0, offers = 0, killChecks = 0, clockChecks = 0;
    std::map<std::string, long> faults;
};

bool Has(const eng::Json& list, const std::string& name) {
    if (!list.is_array()) return false;
    return std::any_of(list.begin(), list.end(), [&](const eng::Json& v) { return v == name; });
}

/// The Classic board as the player sees it: settled blocks only (a breaking cell is free already).
std::vector<int> SeenBoard(const eng::Json& s) {
    std::vector<int> board(100, 0);
    const eng::Json& grids = s["grids"];
    if (!grids.is_array()) return board;
    for (size_t x = 0; x < grids.size() && x < 10; ++x)
        for (size_t y = 0; y < grids[x].size() && y < 10; ++y) {
            const eng::Json& g = grids[x][y];
            board[x * 10 + y] = g.value("haveBlockCell", false) && g.value("TypeId", 0) == 1 ? 1 : 0;
        }
    return board;
}

class Monkey {
  public:
    Monkey(const Options& o, uint64_t seed, Figures& f)
        : opt_(o), seed_(seed), f_(f), rnd_(seed * 7919 + 13) {}

    /// One session in a fresh data folder: `steps` steps or until the deadline.
    void Run(long steps, Clock::time_point deadline) {
        Session session(*this);
        for (long i = 0; i < steps && Clock::now() < deadline; ++i) {
            Step();
            ++f_.steps;
        }
    }

    /// The checks themselves, on moments where the answer is known: a Classic game entered from home is
    /// not judged before its scene has built the stored board, and a board the record does not hold is
    /// reported. Returns the problems found (none: the checks hold).
    std::vector<std::string> CheckTheChecks() {
        std::vector<std::string> problems;
        Session session(*this, true);
        quiet_ = true;
        Cmd({{"cmd", "press"}, {"button", "BtnClassic"}});
        Cmd({{"cmd", "advance"}, {"seconds", 3}});
        bool placed = false;
        for (int x = 0; x < 10 && !placed; ++x)
            placed = Cmd({{"cmd", "drag"}, {"slot", 0}, {"cell", {x, 5}}}).value("placed", false);
        Cmd({{"cmd", "advance"}, {"seconds", 1}});
        for (const char* b : {"BtnPause", "BtnHome", "BYes"}) {
            Cmd({{"cmd", "press"}, {"button", b}});
            Cmd({{"cmd", "advance"}, {"seconds", 0.6}});
        }
        Cmd({{"cmd", "advance"}, {"seconds", 2}});
        // Pressed with no time after it: the play scene is loaded but has not had its first frame.
        const bool pressed = Cmd({{"cmd", "press"}, {"button", "BtnClassic"}}).value("ok", false);
        if (!placed || !pressed) problems.push_back("could not set the moment up (placed, pressed)");
        CheckStoredBoard(State(), false);
        Cmd({{"cmd", "advance"}, {"seconds", 1}});
        CheckStoredBoard(State(), false);
        if (FaultCount() > 0)
            problems.push_back("a Classic game entered from home was reported before it showed");
        // A record that lost the board (as a save never written would): reported.
        const auto text = eng::ReadFile(dataDir_ + "/prefs.json");
        eng::Json prefs = text ? eng::Json::parse(*text, nullptr, false) : eng::Json();
        if (std::optional<eng::Json> rec = StoredRecord(); rec && prefs.is_object()) {
            (*rec)["board"] = std::vector<int>(100, 0);
            prefs["fuckyou"]["s"] = rec->dump();
            eng::WriteFile(dataDir_ + "/prefs.json", prefs.dump());
        }
        const long before = FaultCount();
        CheckStoredBoard(State(), false);
        if (FaultCount() == before) problems.push_back("a stored board behind the screen was not reported");
        return problems;
    }

  private:
    /// A fresh app start: the game's statics as a new process has them, its own data folder, every ad
    /// loading, the menu past its loading panel.
    class Session {
      public:
        /// `returningPlayer`: the Classic lesson is already seen.
        explicit Session(Monkey& m, bool returningPlayer = false) : m_(m), folder_("bw_monkey") {
            game::ResetGameStatics();
            if (returningPlayer)
                eng::WriteFile(
                    folder_.path() + "/prefs.json",
                    eng::Json{{"fuckyou", {{"s", eng::Json{{"IsShowTutorialClassic", true}}.dump()}}}}
                        .dump());
            // Every ad loads, so every full-screen path is walked; the house network shows another game,
            // so one stands in for the cross-promotion list.
            game::HouseAdNetwork::SetFillOverride(true);
            game::HouseAdNetwork::SetGamesOverride(std::vector<game::PromotedGame>{
                {"TileTrail", "com.example.tiletrail", "crossads/TileTrail_pos1",
                 "https://example.com/tiletrail"}});
            m.dataDir_ = folder_.path();
            app::Options o;
            o.headless = true;
            o.dataDir = m.dataDir_;
            o.seed = m.seed_;
            o.seedGiven = true;
            world_ = app::MakeHeadlessWorld(o);
            world_->events.enabled = false;
            app::StartGame(*world_);
            driver_ = std::make_unique<app::Driver>(*world_, [](const std::string&) { return false; });
            app::RegisterGameHooks(*driver_, *world_);
            m.d_ = driver_.get();
            m.world_ = world_.get();
            m.Cmd({{"cmd", "advance"}, {"seconds", 4}});
            ++m.f_.sessions;
        }
        ~Session() {
            m_.d_ = nullptr;
            m_.world_ = nullptr;
        }
        Session(const Session&) = delete;
        Session& operator=(const Session&) = delete;

      private:
        Monkey& m_;
        TempFolder folder_;
        std::unique_ptr<eng::World> world_;
        std::unique_ptr<app::Driver> driver_;
    };

    eng::Json Cmd(const eng::Json& c) { return d_->Handle(c.dump()); }
    eng::Json State() { return Cmd({{"cmd", "state"}}); }
    double Uniform() { return static_cast<double>(rnd_.Value()); }
    int Below(int n) { return rnd_.Range(0, n); }

    long FaultCount() const {
        long n = 0;
        for (const auto& [what, count] : f_.faults) n += count;
        return n;
    }

    void Fault(const std::string& what, const std::string& detail) {
        if (f_.faults[what]++ == 0 && !quiet_)
            std::printf("FAULT (seed %llu, step %ld): %s: %s\n", static_cast<unsigned long long>(seed_),
                        f_.steps, what.c_str(), detail.c_str());
    }

    static bool Covered(const eng::Json& s) {
        const eng::Json& shown = s["shown"];
        return Has(shown, "AdInterstitial") || Has(shown, "AdRewardedVideo") ||
               Has(shown, "PanelShowVideoAds") || Has(s["popups"], "PausePanel");
    }

    std::vector<std::string> Buttons(const eng::Json& s) const {
        std::vector<std::string> out;
        if (!s["ui"].is_array()) return out;
        for (const eng::Json& u : s["ui"])
            if (u.value("kind", "") == "button") out.push_back(u.value("name", ""));
        return out;
    }

    void Step() {
        const eng::Json before = State();
        const std::string scene = before.value("scene", "");
        const bool play = scene == "scn_play";
        const double r = Uniform();
        std::string did;
        if (!play && r < 0.3 && Has(before["shown"], "BtnClassic")) {
            Cmd({{"cmd", "press"}, {"button", "BtnClassic"}});
            Cmd({{"cmd", "advance"}, {"seconds", 1}});
            did = "classic";
        } else if (play && r < 0.04) {
            // Home through the pause menu and its quit panel, as a player leaves a game.
            for (const char* b : {"BtnPause", "BtnHome", "BYes"}) {
                Cmd({{"cmd", "press"}, {"button", b}});
                Cmd({{"cmd", "advance"}, {"seconds", 0.6}});
            }
            did = "home";
        } else if (r < 0.07 || (!play && r < 0.45)) {
            StartLevel();
            did = "level";
        } else if (r < 0.13) {
            AppTrip();
            did = "trip";
        } else if (play && r < 0.555) {
            Drop(before);
            did = "drop";
        } else if (play && r < 0.58) {
            Cmd({{"cmd", "finish"}, {"result", Uniform() < 0.6 ? "win" : "lose"}});
            did = "finish";
        } else if (play && r < 0.61) {
            if (Cmd({{"cmd", "booster_ready"}}).contains("kind")) {
                Cmd({{"cmd", "press"}, {"button", "BtnBooster"}});
                ++f_.offers;
            }
            did = "booster";
        } else if (r < 0.85) {
            PressSomething(before);
            did = "press";
        } else {
            AdvanceChecked(before, Uniform() < 0.8 ? 0.2 + Uniform() * 3 : 5 + Uniform() * 30);
            did = "wait";
        }
        const eng::Json after = State();
        Check(after);
        if (opt_.verbose)
            std::printf("step %ld: %s%s -> %s %s\n", f_.steps, did.c_str(), lastPress_.c_str(),
                        after.value("scene", "").c_str(), after["popups"].dump().c_str());
        lastPress_.clear();
    }

    void StartLevel() {
        const int n = 1 + Below(opt_.levels);
        const eng::Json r = Cmd({{"cmd", "level"}, {"n", n}});
        if (!r.contains("Level")) {
            // Past the loading panel first (the record must be loaded).
            Cmd({{"cmd", "advance"}, {"seconds", 3}});
            return;
        }
        Cmd({{"cmd", "advance"}, {"seconds", 3.5}});
        // A lesson may stand in front of the level: its own buttons and drops take it on from here.
        startedLevel_ = r["Level"].get<int>();
    }

    /// Leaves the app, checks what a kill now would leave on disk, stays away 0-40 s, comes back.
    void AppTrip() {
        ++f_.trips;
        Cmd({{"cmd", "app"}, {"state", "background"}});
        CheckStoredBoard(State(), true);
        const double away = Uniform() < 0.3 ? 0 : Uniform() * 40;
        if (away > 0) Cmd({{"cmd", "advance"}, {"seconds", away}});
        Cmd({{"cmd", "app"}, {"state", "foreground"}});
        if (Has(State()["shown"], "AdInterstitial")) ++f_.ads;
    }

    void Drop(const eng::Json& s) {
        const eng::Json& board = s["board"];
        const int w = s.value("SizeMatrixX", 0), h = s.value("SizeMatrixY", 0);
        if (board.is_null() || w < 1 || h < 1) {
            AdvanceChecked(s, 0.5);
            return;
        }
        std::vector<int> slots;
        for (size_t i = 0; i < s["tray"].size(); ++i)
            if (s["tray"][i].value("shown", false)) slots.push_back(static_cast<int>(i));
        if (slots.empty()) {
            AdvanceChecked(s, 0.5);
            return;
        }
        // A lesson takes its drop on its target cell only.
        const eng::Json& target = s["tutorial"]["target"];
        const bool guided = s["tutorial"].value("showing", false) && target.is_array();
        const std::vector<int> seen = SeenBoard(s);
        for (int tries = 0; tries < 6; ++tries) {
            const int slot = slots[static_cast<size_t>(Below(static_cast<int>(slots.size())))];
            const eng::Json cell = guided ? target : eng::Json::array({Below(w), Below(h)});
            const eng::Json r = Cmd({{"cmd", "drag"}, {"slot", slot}, {"cell", cell}});
            if (!r.value("picked", false)) return;  // the tray is not taking a finger now
            if (r.value("placed", false)) {
                ++f_.drops;
                lastBoards_ = {seen, SeenBoard(State())};
                return;
            }
        }
    }

    /// The full-screen ad card on show (0: none).
    uint64_t CardId() const {
        for (const char* name : {"AdInterstitial", "AdRewardedVideo"})
            if (const eng::GameObject* g = world_->FindObject(name)) return g->Id();
        return 0;
    }

    void PressSomething(const eng::Json& s) {
        std::vector<std::string> buttons = Buttons(s);
        // The banner leads out of the app and back; it is pressed now and then, not as often as the rest.
        std::erase_if(buttons, [this](const std::string& b) { return b == "AdBanner" && Uniform() < 0.8; });
        if (buttons.empty()) {
            AdvanceChecked(s, 1);
            return;
        }
        std::string b = buttons[static_cast<size_t>(Below(static_cast<int>(buttons.size())))];
        // A card covers the rest: its own two buttons are what a finger finds.
        if (CardId() != 0) b = Uniform() < 0.8 ? "BtnCloseAd" : "BtnAdInstall";
        ++f_.presses;
        lastPress_ = " " + b;
        if (b == "BtnPause") ++f_.pauses;
        if (b == "BtnAdInstall") ++f_.adClicks;
        const eng::Json reply = Cmd({{"cmd", "press"}, {"button", b}});
        if (!reply.value("ok", false)) {
            lastPress_ += " (refused)";
            return;
        }
        if (b.find("Close") != std::string::npos || b == "BtnContinue" || b == "ButtonNoThank") {
            // What a close button closes is gone in a moment (another ad may follow at once: a new card).
            const uint64_t card = CardId();
            Cmd({{"cmd", "advance"}, {"seconds", 1.5}});
            const eng::Json after = State();
            const bool sameCard = b != "BtnCloseAd" || (card != 0 && CardId() == card);
            for (const std::string& left : Buttons(after))
                if (left == b && sameCard)
                    Fault("a popup its close button does not close", b + " in " + after["popups"].dump());
        }
    }

    /// Advances; when a full-screen panel covers a level from before to after, its clock must not move.
    void AdvanceChecked(const eng::Json& before, double seconds) {
        Cmd({{"cmd", "advance"}, {"seconds", seconds}});
        const eng::Json after = State();
        if (before.value("scene", "") != "scn_play" || after.value("scene", "") != "scn_play") return;
        if (before.value("MaxTimePlay", 0) < 1 || before.value("Level", 0) != after.value("Level", 0)) return;
        if (!Covered(before) || !Covered(after)) return;
        ++f_.clockChecks;
        if (after.value("TimePlay", 0) != before.value("TimePlay", 0))
            Fault("the level clock ran under a full-screen panel",
                  "level " + std::to_string(before.value("Level", 0)) + ": " +
                      std::to_string(before.value("TimePlay", 0)) + " -> " +
                      std::to_string(after.value("TimePlay", 0)) + " in " + std::to_string(seconds) + " s");
    }

    /// The record as a killed app would leave it: prefs.json on disk, decoded.
    std::optional<eng::Json> StoredRecord() const {
        const auto text = eng::ReadFile(dataDir_ + "/prefs.json");
        if (!text) return std::nullopt;
        const eng::Json prefs = eng::Json::parse(*text, nullptr, false);
        if (!prefs.is_object() || !prefs.contains("fuckyou") || !prefs["fuckyou"].contains("s"))
            return std::nullopt;
        const std::string stored = prefs["fuckyou"]["s"].get<std::string>();
        eng::Json rec = eng::Json::parse(stored, nullptr, false);
        if (rec.is_object()) return rec;
        if (const auto bytes = eng::Base64Decode(stored)) {
            rec = eng::Json::parse(*bytes, nullptr, false);
            if (rec.is_object()) return rec;
        }
        return std::nullopt;
    }

    void CheckStoredBoard(const eng::Json& s, bool killNow) {
        if (s.value("scene", "") != "scn_play" || s.value("IsFailed", true)) return;
        // A play scene loaded by the step's last frame builds its board on its first: until then nothing
        // of the game shows, and a kill leaves the stored game, which comes back whole.
        if (!s["grids"].is_array() || s["grids"].empty()) return;
        const eng::Json& mem = s["dataSave"];
        if (!mem.is_object() || mem.value("ModeGame", 0) != 1) return;
        if (s["tutorial"].value("showing", false) || Has(s["popups"], "LosePopupClassic")) return;
        const auto rec = StoredRecord();
        if (!rec || !(*rec)["board"].is_array()) {
            Fault("no readable save record on disk", dataDir_);
            return;
        }
        ++f_.killChecks;
        const std::vector<int> stored = (*rec)["board"].get<std::vector<int>>();
        const std::vector<int> seen = SeenBoard(s);
        const bool ok = stored == seen || (!killNow && !lastBoards_.empty() && stored == lastBoards_.front());
        if (!ok) {
            int a = 0, b = 0;
            for (int v : stored) a += v;
            for (int v : seen) b += v;
            Fault(killNow ? "a kill in the background loses what the player saw"
                          : "the stored board is more than one drop behind",
                  "stored " + std::to_string(a) + " cells, on screen " + std::to_string(b));
        }
    }

    void Check(const eng::Json& s) {
        const bool play = s.value("scene", "") == "scn_play";
        const bool won = play && s.value("_isWin", false);
        if (won && !wonBefore_) ++f_.wins;
        wonBefore_ = won;
        const eng::Json& popups = s["popups"];
        if (play && Has(popups, "LosePopup") && !loseSeen_) ++f_.losses;
        loseSeen_ = play && Has(popups, "LosePopup");
        if (won && Has(popups, "LosePopup"))
            Fault("a loss followed a win", "level " + std::to_string(s.value("Level", 0)));
        // The level in play before its win; each win moves the stored level on by one.
        if (play && !won && s.contains("Level") && s["Level"].is_number())
            startedLevel_ = std::max(startedLevel_, s["Level"].get<int>());
        if (startedLevel_ > 0) {
            for (const char* where : {"saved", "dataSave"}) {
                const eng::Json& rec = s[where];
                if (!rec.is_object() || rec.value("ModeGame", 0) != 2) continue;
                if (rec.value("Level", 0) > startedLevel_ + 1)
                    Fault("a win moved more than one level",
                          std::string(where) + " Level " + std::to_string(rec.value("Level", 0)) +
                              " after level " + std::to_string(startedLevel_));
            }
        }
        if (Has(s["shown"], "AdInterstitial") && !adSeen_) ++f_.ads;
        adSeen_ = Has(s["shown"], "AdInterstitial");
        CheckStoredBoard(s, false);
        CheckStuck(s);
    }

    /// A popup with no button anywhere on screen for a long while is one nothing can close.
    void CheckStuck(const eng::Json& s) {
        const eng::Json& popups = s["popups"];
        std::vector<std::string> open;
        for (const eng::Json& p : popups) {
            const std::string n = p.get<std::string>();
            if (n != "Panel" && n != "PanelLoading") open.push_back(n);
        }
        std::vector<std::string> buttons = Buttons(s);
        std::erase_if(buttons, [](const std::string& b) { return b == "AdBanner" || b == "BtnPause"; });
        const double t = s.value("time", 0.0);
        if (open.empty() || !buttons.empty()) {
            stuckSince_.reset();
            return;
        }
        if (!stuckSince_ || open != stuckPopups_) {
            stuckSince_ = t;
            stuckPopups_ = open;
            return;
        }
        if (t - *stuckSince_ > 60) {
            std::string names;
            for (const std::string& n : open) names += (names.empty() ? "" : ", ") + n;
            Fault("a popup nothing can close", names);
            stuckSince_.reset();
        }
    }

    const Options& opt_;
    uint64_t seed_;
    Figures& f_;
    eng::Random rnd_;
    app::Driver* d_ = nullptr;
    eng::World* world_ = nullptr;
    std::string dataDir_;
    std::string lastPress_;
    /// Faults are counted but not printed (the checks checking themselves).
    bool quiet_ = false;
    int startedLevel_ = 0;
    bool wonBefore_ = false, loseSeen_ = false, adSeen_ = false;
    std::vector<std::vector<int>> lastBoards_;
    std::optional<double> stuckSince_;
    std::vector<std::string> stuckPopups_;
};

}  // namespace

int main(int argc, char** argv) {
    const std::optional<Options> opt = Parse(argc, argv);
    if (!opt) {
        std::cerr << kUsage;
        return 2;
    }
    eng::Log::SetEcho(false);
    Figures f;
    if (opt->checkItself) {
        Monkey m(*opt, opt->seed, f);
        const std::vector<std::string> problems = m.CheckTheChecks();
        for (const std::string& p : problems) std::printf("monkey check: %s\n", p.c_str());
        std::printf("monkey check: %zu problem(s)\n", problems.size());
        return problems.empty() ? 0 : 1;
    }
    const auto start = Clock::now();
    if (opt->minutes > 0) {
        const auto deadline = start + std::chrono::duration_cast<Clock::duration>(
                                          std::chrono::duration<double>(opt->minutes * 60));
        for (uint64_t seed = opt->seed; Clock::now() < deadline; ++seed) {
            Monkey m(*opt, seed, f);
            m.Run(opt->steps, deadline);
        }
    } else {
        Monkey m(*opt, opt->seed, f);
        m.Run(opt->steps, Clock::time_point::max());
    }
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    long faults = 0;
    for (const auto& [what, n] : f.faults) faults += n;
    std::printf(
        "monkey: %ld steps in %ld session(s), %.0f s: %ld drops, %ld wins, %ld losses, %ld full-screen ads, "
        "%ld ad clicks, %ld app trips, %ld pauses, %ld booster offers, %ld presses; %ld kill checks, %ld "
        "clock "
        "checks under a panel; %ld fault(s)\n",
        f.steps, f.sessions, wall, f.drops, f.wins, f.losses, f.ads, f.adClicks, f.trips, f.pauses, f.offers,
        f.presses, f.killChecks, f.clockChecks, faults);
    for (const auto& [what, n] : f.faults) std::printf("  %ld x %s\n", n, what.c_str());
    return faults == 0 ? 0 : 1;
}
