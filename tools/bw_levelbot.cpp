// The level bot: plays Challenge levels headless through the driver's real input path, one fresh world per
// level and seed, and reports win rates, moves, time and any warning or error the game logged.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Bitboard.h"
#include "TempFolder.h"
#include "TraySearch.h"
#include "app/App.h"
#include "app/Driver.h"
#include "app/GameHooks.h"
#include "app/Options.h"
#include "data/AssetPath.h"
#include "data/GameManager.h"
#include "data/MapInfor.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Storage.h"
#include "engine/World.h"
#include "play/Block.h"
#include "play/GameplayControl.h"
#include "play/Grid.h"
#include "play/PlayServices.h"
#include "scenes/Scenes.h"

namespace {

using bot::Bitboard;
using bot::Mask;
using game::GameplayControl;

// The defaults quoted here are set in BotOptions, so the two must change together. The exit codes
// are not listed in the text: 2 for a bad argument, 1 when there are no level files or the JSON
// file cannot be written, 3 when a game got stuck, did not start or logged an error, else 0.
constexpr const char* kUsage =
    "usage: bw_levelbot [--levels LIST] [--seeds N] [--seed S] [--policy search|greedy] [--jobs J]\n"
    "                   [--epilogue S] [--max-moves M] [--assets DIR] [--json FILE] [--quiet] [--trace]\n"
    "  Plays Challenge levels headless through the driver's drag command, one fresh world per level and\n"
    "  seed, and prints a table per level.\n"
    "  --levels LIST  levels to play: all (default), 7, 3-9, 1,4,10-12\n"
    "  --seeds N      games per level (default 3); game k of a level uses seed S + k\n"
    "  --seed S       first seed (default 1)\n"
    "  --policy P     search (default): every order of the tray at every anchor, quest-aware;\n"
    "                 greedy: the best single drop\n"
    "  --jobs J       games played in J processes at once (default 1, at most 16)\n"
    "  --epilogue S   seconds played on after a win or a loss (default 6: the end popups' log lines count)\n"
    "  --max-moves M  a game reaching M drops ends as capped (default 400)\n"
    "  --assets DIR   the assets folder to play (default: this checkout's), e.g. a copy kept unchanged\n"
    "  --json FILE    also writes every game and the per-level summary as JSON\n"
    "  --quiet        no line per game while playing\n"
    "  --trace        prints the board (content codes) and the chosen move before every drop\n";

struct BotOptions {
    std::vector<int> levels;  ///< empty: every shipped level
    int seeds = 3;
    uint64_t seed = 1;
    int maxMoves = 400;
    double epilogue = 6.0;  ///< seconds run after a win or a loss, so the end popups' log lines count
    bool greedy = false;
    int jobs = 1;
    std::string jsonFile;
    std::string assetsDir;  ///< empty: the built-in assets
    bool quiet = false;
    bool trace = false;
};

// The whole string must be a decimal number within [lo, hi]. The empty check is needed because
// strtoll reads "" as 0 with `end` on the terminator, which would pass for a number. A value too
// big for long long is clamped by strtoll and then fails the range test, as the callers' limits
// lie well inside it. `out` is written even when the answer is false.
bool ParseNumber(const std::string& v, long long lo, long long hi, long long& out) {
    char* end = nullptr;
    out = std::strtoll(v.c_str(), &end, 10);
    return !v.empty() && *end == '\0' && out >= lo && out <= hi;
}

/// "all", "7", "3-9" or a comma list of those.
bool ParseLevels(const std::string& v, std::vector<int>& out) {
    // "all" succeeds with an empty list, which main later replaces with the shipped levels. On
    // failure the list may hold the parts read so far.
    out.clear();
    if (v == "all") return true;
    size_t at = 0;
    // The test is <= so that a trailing comma gives one more, empty part, which ParseNumber turns
    // down: for "3," the second turn starts at 2, the size of the string. Without a comma the end
    // is the string's size, so "7" moves `at` to 2 and the loop stops after one part.
    while (at <= v.size()) {
        const size_t comma = std::min(v.find(',', at), v.size());
        const std::string part = v.substr(at, comma - at);
        // The first dash splits the range, so "3-9" gives 3 and 9. "-5" has an empty left side and
        // "1-2-3" has "2-3" on the right; both fail in ParseNumber, and "9-3" fails because b < a.
        const size_t dash = part.find('-');
        long long a = 0, b = 0;
        if (dash == std::string::npos) {
            if (!ParseNumber(part, 1, 10000, a)) return false;
            b = a;
        } else if (!ParseNumber(part.substr(0, dash), 1, 10000, a) ||
                   !ParseNumber(part.substr(dash + 1), 1, 10000, b) || b < a) {
            return false;
        }
        // Repeats are kept: "1,1-2" gives 1, 1, 2, and level 1 is then played twice with the same
        // seeds. Its summary row covers both rounds.
        for (long long n = a; n <= b; ++n) out.push_back(static_cast<int>(n));
        at = comma + 1;
    }
    return !out.empty();
}

// The first bad argument ends the parse with `error` filled in. A value is taken with ++i after
// hasValue has been tested, so argv is not read past its end. When an option is repeated, the last
// one counts.
std::optional<BotOptions> ParseArgs(int argc, char** argv, std::string& error) {
    BotOptions o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        long long n = 0;
        if (a == "--levels") {
            if (!hasValue || !ParseLevels(argv[++i], o.levels)) {
                error = "--levels takes all, N, A-B or a comma list of those";
                return std::nullopt;
            }
        } else if (a == "--seeds") {
            if (!hasValue || !ParseNumber(argv[++i], 1, 1000, n)) {
                error = "--seeds takes a whole number from 1 to 1000";
                return std::nullopt;
            }
            o.seeds = static_cast<int>(n);
        } else if (a == "--seed") {
            // The upper limit leaves room for the sum S + k that main makes for game k of a level,
            // k being below 1000.
            if (!hasValue || !ParseNumber(argv[++i], 0, INT64_MAX / 2, n)) {
                error = "--seed takes a whole number of 0 or more";
                return std::nullopt;
            }
            o.seed = static_cast<uint64_t>(n);
        } else if (a == "--max-moves") {
            if (!hasValue || !ParseNumber(argv[++i], 1, 100000, n)) {
                error = "--max-moves takes a whole number from 1 to 100000";
                return std::nullopt;
            }
            o.maxMoves = static_cast<int>(n);
        } else if (a == "--epilogue") {
            // Whole seconds are read here although the field is a double. 0 is allowed and
            // switches the epilogue off in Play().
            if (!hasValue || !ParseNumber(argv[++i], 0, 60, n)) {
                error = "--epilogue takes a whole number of seconds from 0 to 60";
                return std::nullopt;
            }
            o.epilogue = static_cast<double>(n);
        } else if (a == "--policy") {
            // A missing value becomes "", which matches neither policy, so both mistakes end in
            // the same message.
            const std::string v = hasValue ? argv[++i] : "";
            if (v != "search" && v != "greedy") {
                error = "--policy takes search or greedy";
                return std::nullopt;
            }
            o.greedy = v == "greedy";
        } else if (a == "--jobs") {
            if (!hasValue || !ParseNumber(argv[++i], 1, 16, n)) {
                error = "--jobs takes a whole number from 1 to 16";
                return std::nullopt;
            }
            o.jobs = static_cast<int>(n);
        } else if (a == "--json") {
            if (!hasValue) {
                error = "--json needs a file name";
                return std::nullopt;
            }
            o.jsonFile = argv[++i];
        } else if (a == "--assets") {
            if (!hasValue) {
                error = "--assets needs a folder";
                return std::nullopt;
            }
            o.assetsDir = argv[++i];
        } else if (a == "--quiet") {
            o.quiet = true;
        } else if (a == "--trace") {
            o.trace = true;
        } else {
            error = "unknown argument '" + a + "'";
            return std::nullopt;
        }
    }
    return o;
}

/// Shipped Challenge levels: level_001.json onward, up to the first missing number.
std::vector<int> ShippedLevels() {
    // The files are looked up through AssetPath, so a folder given with --assets must be set
    // before this runs. Numbers are padded to three digits (7 is level_007.json), and a gap ends
    // the list: with 1, 2 and 4 present the result is 1, 2.
    std::vector<int> out;
    for (int n = 1; n < 1000; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "levels/level_%03d.json", n);
        if (!std::filesystem::exists(game::AssetPath(name))) break;
        out.push_back(n);
    }
    return out;
}

// Won and Lost are the game's own verdicts; the other three are the bot's. A new value needs a
// case in EndingName and a place in the list in EndingOf, or it comes back from a child process as
// Stuck.
enum class Ending { Won, Lost, Capped, Stuck, NoStart };

/// Why a lost game was lost: a limit ran out, no tray piece fitted, or a piece still fitted (a hazard
/// such as a time block or a bomb counted down).
std::string LossCause(const GameplayControl& gc) {
    // The limits are tested before the pieces, because a game that ran out of moves may well have
    // a piece that still fits. A limit of 0 means the level has none, so its counter is ignored.
    // Summarise compares these strings literally, so new wording must be changed there too.
    const game::MapInfor& L = gc.MapAt(gc.Level);
    if (L.MaxMovePlay > 0 && gc.MovePlay <= 0) return "out of moves";
    if (L.MaxTimePlay > 0 && gc.TimePlay <= 0) return "out of time";
    // One shown piece with one fitting cell is enough to rule out "no space". Empty or hidden tray
    // slots are passed over.
    for (const game::Block* b : gc.listStartBlock) {
        if (!b || !b->IsShownPiece()) continue;
        for (const auto& column : gc.grids)
            for (game::Grid* g : column)
                if (g && g->FitsAt(b->id)) return "hazard";
    }
    return "no space";
}

const char* EndingName(Ending e) {
    switch (e) {
        case Ending::Won:
            return "won";
        case Ending::Lost:
            return "lost";
        case Ending::Capped:
            return "capped";
        case Ending::Stuck:
            return "stuck";
        case Ending::NoStart:
            return "no-start";
    }
    return "?";
}

// With more than one job this record travels from the child to the parent as JSON, so a new field
// must be added to both ToJson and FromJson or it returns as its default.
struct GameResult {
    int level = 0;
    uint64_t seed = 0;
    Ending ending = Ending::Lost;
    int moves = 0;
    int maxMovePlay = 0;     ///< the level's move limit, 0 for none
    int movesLeft = 0;       ///< MovePlay at the end (levels with a move limit)
    int maxTimePlay = 0;     ///< the level's clock in seconds, 0 for none
    int timeLeft = 0;        ///< TimePlay at the end (levels with a clock)
    double gameSeconds = 0;  ///< simulated seconds from the level start to the end
    int score = 0;
    bool tutorialSkipped = false;
    std::string lossCause;  ///< lost games only
    int offAnchor = 0;      ///< drops that landed on another cell than the one dragged to
    int warnings = 0, errors = 0;
    std::vector<std::string> problems;  ///< the first few log lines and bot findings

    // The number is the count of drops already made, so trouble during the fourth drop is filed
    // under "move 3", while Trace() calls that drop move 4. Beyond six notes the text is dropped,
    // but the warning and error counters go on counting.
    void Note(const std::string& what) {
        if (problems.size() < 6) problems.push_back("move " + std::to_string(moves) + ": " + what);
    }
};

/// Where the log sink counts; null between games.
GameResult* g_live = nullptr;

// slot is the index in listStartBlock, shape is the block's id, and anchor is a cell index that
// board_ turns back into x and y. -1 stands for none.
struct Move {
    int slot = -1, shape = -1, anchor = -1;
};

/// One game of one level in its own world, played greedily through the driver.
class LevelGame {
  public:
    // World, driver, options and result are held by reference and must outlive this object. The
    // result is filled in as the game goes on, and the log sink writes to the same record through
    // g_live.
    LevelGame(eng::World& w, app::Driver& d, const BotOptions& o, GameResult& r)
        : world_(w), driver_(d), options_(o), r_(r) {}

    // Each turn looks at the game afresh, first for an end, then for a hold, then for the cap, and
    // only then picks and drags a piece. The controller is fetched again every time because frames
    // have run since the last turn and it may be gone.
    void Play() {
        if (!Start()) {
            r_.ending = Ending::NoStart;
            return;
        }
        // Taken after Start(), so loading, the menu and an opening lesson are not part of
        // gameSeconds.
        frame0_ = world_.time.frameCount;
        int failedInARow = 0;
        for (;;) {
            GameplayControl* gc = GameplayControl::instance;
            if (!gc) {
                r_.Note("the play controller went away");
                r_.ending = Ending::Stuck;
                break;
            }
            // Win and loss are tested before IsFailed, so that a finished game is not waited on as
            // if it were merely held. The win comes first and takes precedence if both should be
            // set.
            if (gc->IsWin() || gc->IsShowWin()) {
                r_.ending = Ending::Won;
                break;
            }
            if (gc->IsLose()) {
                r_.lossCause = LossCause(*gc);
                r_.ending = Ending::Lost;
                break;
            }
            if (gc->IsFailed) {
                // Blocks sliding, a booster waiting: the game holds play for a while and then gives it back.
                if (!Until(6.0, [] {
                        const GameplayControl* g = GameplayControl::instance;
                        return !g || !g->IsFailed || g->IsWin() || g->IsShowWin() || g->IsLose();
                    })) {
                    r_.Note("play stayed held (IsFailed) for 6 s without a win or a loss");
                    r_.ending = Ending::Stuck;
                    break;
                }
                continue;
            }
            // The cap comes after the win and loss tests, so a game won by its very last allowed
            // drop counts as won: with 400 the 400th drop is played and settled, and only a game
            // still open after it is capped.
            if (r_.moves >= options_.maxMoves) {
                r_.ending = Ending::Capped;
                break;
            }
            const std::optional<Move> move = Choose(*gc);
            // No move is not yet a loss. The bot waits for the game to say so itself, and
            // `continue` lets the tests at the top sort out whether it was lost or is being held.
            // Silence for 3 simulated seconds means the bot and the game disagree, which is
            // reported as stuck.
            if (!move) {
                // The game's own lose test runs after its check; give it the time it takes.
                if (!Until(3.0, [] {
                        const GameplayControl* g = GameplayControl::instance;
                        return !g || g->IsFailed || g->IsLose();
                    })) {
                    r_.Note("no piece fits anywhere but the game goes on");
                    r_.ending = Ending::Stuck;
                    break;
                }
                continue;
            }
            if (options_.trace) Trace(*gc, *move);
            // A refused drag may be a matter of timing, so the first two in a row are followed by
            // 30 frames and a fresh choice; the third gives up. A successful drop resets the
            // count, and refused drags do not add to `moves`.
            if (!Drag(*move)) {
                if (++failedInARow >= 3) {
                    r_.Note("three drags in a row did not place their piece");
                    r_.ending = Ending::Stuck;
                    break;
                }
                driver_.StepFrames(30);
                continue;
            }
            failedInARow = 0;
            ++r_.moves;
            SettleAfterDrop();
        }
        // These are read before the epilogue runs, so they show the state at the end of play. If
        // the controller is gone they keep their zeros.
        if (const GameplayControl* gc = GameplayControl::instance) {
            r_.movesLeft = gc->MovePlay;
            r_.timeLeft = gc->TimePlay;
            r_.score = gc->Score();
        }
        // Simulated time, counted in frames: it does not depend on how fast the machine runs. The
        // epilogue below comes later and is not included; stuck and capped games have no end flow
        // and get none.
        r_.gameSeconds = static_cast<double>(world_.time.frameCount - frame0_) * app::Driver::kFrame;
        // The end flow (win or lose popup, its counting and buttons) runs too; its log lines count.
        if ((r_.ending == Ending::Won || r_.ending == Ending::Lost) && options_.epilogue > 0)
            driver_.Advance(options_.epilogue);
    }

  private:
    eng::World& world_;
    app::Driver& driver_;
    const BotOptions& options_;
    GameResult& r_;
    int64_t frame0_ = 0;
    // board_ knows the game's own pieces and serves fits, footprints and line clears; probes_
    // knows three test shapes and is used to measure open space. EnsureBitboards() must have run
    // for the present board size before either is used.
    Bitboard board_, probes_;
    int boardW_ = 0, boardH_ = 0;

    /// Steps frames until `ready` holds; false after `limit` simulated seconds.
    bool Until(double limit, const std::function<bool()>& ready) {
        // The limit becomes a frame number, so frames that `ready` steps by itself count towards
        // it as well. `ready` is tested before the deadline: a condition that already holds costs
        // no frames, and one that comes true on the last frame still counts. A quit request also
        // ends the wait.
        const int64_t last =
            world_.time.frameCount + static_cast<int64_t>(std::lround(limit / app::Driver::kFrame));
        for (;;) {
            if (ready()) return true;
            if (world_.time.frameCount >= last || driver_.QuitRequested()) return false;
            driver_.StepFrames(1);
        }
    }

    // The type has already gone back to Free while the block cell is still there, so the cell is
    // in between: not yet open to a piece, though its type says so.
    static bool Breaking(const game::Grid* g) { return g->TypeId == game::Code::Free && g->haveBlockCell; }

    // The bot may move when nothing holds play, no piece is in the finger, every cell is shown and
    // none is breaking, and at least one tray piece is on show. A condition added here needs its
    // words in Holding(), or a stalled game gets the wrong reason.
    static bool Ready() {
        const GameplayControl* gc = GameplayControl::instance;
        if (!gc || gc->IsFailed || (gc->moveBlock && gc->moveBlock->gameObject()->activeSelf())) return false;
        if (gc->ListAllGrids.empty()) return false;
        for (const game::Grid* g : gc->ListAllGrids)
            if (!g->gameObject()->activeInHierarchy() || Breaking(g)) return false;
        for (const game::Block* b : gc->listStartBlock)
            if (b && b->IsShownPiece()) return true;
        return false;
    }

    // A missing controller answers false, so the wait in Start() goes on while the level is still
    // being set up.
    static bool EndedEarly() {
        const GameplayControl* gc = GameplayControl::instance;
        return gc && (gc->IsLose() || gc->IsWin() || gc->IsShowWin());
    }

    /// What holds play, in words, for a game that never gets (back) to a tray: the first condition of
    /// Ready() that fails.
    static std::string Holding() {
        // Loss and win come first although Ready() does not test them, because they explain the
        // stall better than the hold or the hidden cells that may go with them. The last line is
        // reached when every other condition has passed.
        const GameplayControl* gc = GameplayControl::instance;
        if (!gc) return "no play controller";
        if (gc->IsLose()) return "lost (" + LossCause(*gc) + ")";
        if (gc->IsWin() || gc->IsShowWin()) return "won";
        if (gc->IsFailed) return "play held (IsFailed)";
        if (gc->moveBlock && gc->moveBlock->gameObject()->activeSelf()) return "a piece left in the finger";
        if (gc->ListAllGrids.empty()) return "no board";
        for (const game::Grid* g : gc->ListAllGrids) {
            if (!g->gameObject()->activeInHierarchy())
                return "cell [" + std::to_string(g->X) + "," + std::to_string(g->Y) + "] hidden";
            if (Breaking(g))
                return "cell [" + std::to_string(g->X) + "," + std::to_string(g->Y) + "] still breaking";
        }
        return "no tray piece on show";
    }

    /// Into the level from the menu: the save made to skip the intro lessons, then the driver's level start.
    bool Start() {
        // The record has to be loaded before the lesson flag can be set on it, and the flag must
        // be set before the level command below.
        if (!Until(15.0, [] { return game::GameManager::IsDataLoaded(); })) {
            r_.Note("the save record never loaded");
            return false;
        }
        game::GameManager::RecordForTests().IsShowTutorialClassic = true;
        eng::Json cmd{{"cmd", "level"}, {"n", r_.level}};
        const eng::Json reply = driver_.Handle(cmd.dump());
        // Having the key "ok" is enough here, whatever its value; Press() is stricter and wants
        // true. Any other reply is noted in full.
        if (!reply.contains("ok")) {
            r_.Note("level command answered " + reply.dump());
            return false;
        }
        // The limits are taken from the live level at the start, so the report has them even if
        // the controller is gone by the end.
        if (const GameplayControl* gc = GameplayControl::instance) {
            const game::MapInfor& L = gc->MapAt(gc->Level);
            r_.maxMovePlay = L.MaxMovePlay;
            r_.maxTimePlay = L.MaxTimePlay;
        }
        // An early end also returns true, and the first turn of Play() then files it as won or
        // lost. Returning false would turn it into a game that did not start.
        if (Until(10.0, [] { return Ready() || EndedEarly(); })) {
            // A first tray that fits nowhere ends the level at once: a loss, not a game that never began.
            if (EndedEarly()) r_.Note("the level ended before the first drop: " + Holding());
            return true;
        }
        // Reached after 10 simulated seconds without a tray. The booster lesson is tried first
        // because playing it keeps the level as a player would meet it; stopping the tutorial is
        // the fallback and is marked in the result.
        if (PlayBoosterLesson() && Until(10.0, Ready)) return true;
        // A lesson that waits for something the bot does not do (a booster, a tap) is ended the way the
        // game's own skip does.
        if (game::PlayServices::IsShowingTutorial()) {
            game::PlayServices::StopTutorial();
            r_.tutorialSkipped = true;
            if (Until(10.0, Ready)) return true;
        }
        r_.Note("the level never got to a tray of pieces: " + Holding());
        return false;
    }

    // Goes to stderr, so the table on stdout is not mixed with it. Rows run from y = 0 downwards
    // in the listing, and -1 marks a place with no cell. The move number is one ahead of `moves`
    // because the drop has not been made yet.
    void Trace(const GameplayControl& gc, const Move& m) const {
        std::fprintf(stderr, "level %d seed %llu move %d: slot %d shape %d to [%d,%d]\n", r_.level,
                     static_cast<unsigned long long>(r_.seed), r_.moves + 1, m.slot, m.shape,
                     board_.XOf(m.anchor), board_.YOf(m.anchor));
        for (int y = 0; y < gc.SizeMatrixY; ++y) {
            std::string row = "   ";
            for (int x = 0; x < gc.SizeMatrixX; ++x) {
                const game::Grid* g = gc.GridAt(x, y);
                char cell[8];
                std::snprintf(cell, sizeof cell, " %2d", g ? g->TypeId : -1);
                row += cell;
            }
            std::fprintf(stderr, "%s\n", row.c_str());
        }
    }

    bool Press(const std::string& name) {
        const eng::Json cmd{{"cmd", "press"}, {"button", name}};
        const eng::Json r = driver_.Handle(cmd.dump());
        return r.contains("ok") && r["ok"] == true;
    }

    /// A booster lesson hides the tray until its booster has been taken and used where the hand points:
    /// the bot does what the hand shows.
    bool PlayBoosterLesson() {
        // Two steps: press the booster button until a booster is armed, then tap the target the
        // lesson names. False means there was no such lesson or arming failed, and Start() then
        // falls back to ending the tutorial. True means the tap was sent, not that it worked; the
        // caller waits for Ready() to find out.
        const GameplayControl* gc = GameplayControl::instance;
        if (!gc || !game::PlayServices::IsShowingTutorial()) return false;
        // A copy, so it stays usable while the frames below run and the controller may change.
        const game::TutorialModuleBooster lesson = gc->MapAt(gc->Level).TutorialModuleBooster;
        if (!lesson.IsTutorialBoosterNinja && !lesson.IsTutorialBoosterTnt && !lesson.IsTutorialBoosterSwitch)
            return false;
        // This condition acts as well as tests: each failed look presses the button and steps 6
        // frames, and Until() adds one, so there is a press about every 7 frames for up to 5
        // simulated seconds. The flags are read before pressing, so an armed booster is not
        // pressed again.
        const bool armed = Until(5.0, [this] {
            const GameplayControl* g = GameplayControl::instance;
            if (g && (g->IsBoosterBomb || g->IsBoosterHammer || g->IsBoosterTnt)) return true;
            Press("BtnBooster");
            driver_.StepFrames(6);
            return false;
        });
        if (!armed) {
            r_.Note("booster lesson: the booster button never armed a booster");
            return false;
        }
        driver_.StepFrames(30);
        // The switch booster acts on the tray, so slot 1 is tapped; the other two act on the board
        // and take the cell given by the lesson. The two coordinate fields are spelled differently
        // (end and and), and both belong to the same cell.
        const eng::Json cmd = lesson.IsTutorialBoosterSwitch
                                  ? eng::Json{{"cmd", "tap_slot"}, {"slot", 1}}
                                  : eng::Json{{"cmd", "tap_cell"},
                                              {"cell", {lesson.endBlockMovePosX, lesson.andBlockMovePosY}}};
        driver_.Handle(cmd.dump());
        return true;
    }

    void SettleAfterDrop() {
        // The game's own check runs 0.45 s after a drop; clears, blasts, flights and slides after that.
        driver_.StepFrames(static_cast<int>(std::ceil(0.45 / app::Driver::kFrame)) + 2);
        // The outcome is ignored on purpose of the loop in Play(): it tests for an end or a hold
        // next, and a board that is still moving shows up there as a missing move or a refused
        // drag.
        Until(4.0, [] {
            const GameplayControl* g = GameplayControl::instance;
            return !g || g->IsWin() || g->IsShowWin() || g->IsLose() || Ready();
        });
    }

    // True means the piece has left the tray, wherever it landed, because then the move is spent
    // and must be counted. A landing on another cell is counted in offAnchor and noted. False
    // leaves the tray as it was for the caller to try again.
    bool Drag(const Move& m) {
        const int x = board_.XOf(m.anchor), y = board_.YOf(m.anchor);
        eng::Json cmd{{"cmd", "drag"}, {"slot", m.slot}, {"cell", {x, y}}};
        const eng::Json r = driver_.Handle(cmd.dump());
        const bool placed = r.contains("placed") && r["placed"] == true;
        // A reply without an anchor, or with one that is not a pair, counts as not on the anchor.
        // The shape is checked before the elements are read.
        const bool onAnchor = r.contains("anchor") && r["anchor"].is_array() && r["anchor"].size() == 2 &&
                              r["anchor"][0] == x && r["anchor"][1] == y;
        if (placed && onAnchor) return true;
        if (placed) {
            ++r_.offAnchor;
            if (const GameplayControl* gc = GameplayControl::instance; gc && options_.trace) {
                const eng::Vec3 c = gc->GridAt(x, y)->gameObject()->position();
                const eng::Vec3 b = gc->Board ? gc->Board->position() : eng::Vec3{};
                std::fprintf(stderr, "   cell [%d,%d] at (%.3f, %.3f), board at (%.3f, %.3f)\n", x, y, c.x,
                             c.y, b.x, b.y);
            }
            r_.Note("drag " + cmd.dump() + " placed the piece elsewhere: " + r.dump());
            return true;
        }
        r_.Note("drag " + cmd.dump() + " answered " + r.dump());
        return false;
    }

    // The bitboards depend on the board's size, not on what lies on it, so they are built once and
    // rebuilt when the size changes. Choose() calls this before anything else because the anchors
    // and masks all go through board_.
    void EnsureBitboards(const GameplayControl& gc) {
        if (boardW_ == gc.SizeMatrixX && boardH_ == gc.SizeMatrixY && board_.Valid()) return;
        boardW_ = gc.SizeMatrixX;
        boardH_ = gc.SizeMatrixY;
        // The pieces are known to board_ by their place in listBlockData. Footprint() and Place()
        // are later given a block's id, so the ids have to agree with that order.
        board_ = Bitboard(boardW_, boardH_, game::GameManager::Pieces().listBlockData);
        // The probe shapes are drawn in the middle of a 5x5 frame: indices 1 to 3 both ways make
        // the 3x3 square, and index 2 with all five of the other makes each straight line.
        bot::Frame square{}, row{}, column{};
        for (size_t a = 1; a <= 3; ++a)
            for (size_t b = 1; b <= 3; ++b) square[a][b] = 1;
        for (size_t i = 0; i < 5; ++i) {
            row[i][2] = 1;
            column[2][i] = 1;
        }
        // The order matters: Room() asks for the square as 0 and the two lines as 1 and 2.
        probes_ = Bitboard(boardW_, boardH_, {square, row, column});
    }

    /// Cells a piece cannot go on (anything but a free cell).
    Mask Occupied(const GameplayControl& gc) const {
        // A place with no cell counts as occupied, and so does a cell that is still breaking.
        // Compare Filled(), where a missing cell is not filled: a stone is occupied but not
        // filled, a plain block is both.
        Mask m;
        for (int y = 0; y < boardH_; ++y)
            for (int x = 0; x < boardW_; ++x) {
                const game::Grid* g = gc.GridAt(x, y);
                if (!g || g->TypeId != game::Code::Free || g->haveBlockCell) m.Set(board_.Index(x, y));
            }
        return m;
    }

    /// Cells the line test counts as filled; stones, cakes, bricks and travelling fruit do not.
    Mask Filled(const GameplayControl& gc) const {
        Mask m;
        for (int y = 0; y < boardH_; ++y)
            for (int x = 0; x < boardW_; ++x) {
                const game::Grid* g = gc.GridAt(x, y);
                if (g && g->haveBlockCell) m.Set(board_.Index(x, y));
            }
        return m;
    }

    /// What a cleared cell is worth for the quests: items and layers most, plain blocks when counted.
    int QuestValue(const GameplayControl& gc, Mask cleared) const {
        // Used by the greedy policy. Item types are worth 6 and layers 4 whether or not a quest
        // asks for them, so a cell with an item under ice gives 10. A plain block adds 1 if the
        // level has a block quest, even one already met; ReadSearchBoard() is finer and looks at
        // what is still open.
        const game::MapInfor& L = gc.MapAt(gc.Level);
        int v = 0;
        for (Mask left = cleared; left.Any(); left = left.WithoutLowest()) {
            const int a = left.Lowest();
            const game::Grid* g = gc.GridAt(board_.XOf(a), board_.YOf(a));
            if (!g) continue;
            if (g->TypeId != game::Code::Free && g->TypeId != game::Code::Block &&
                g->TypeId != game::Code::Hole)
                v += 6;
            if (g->LevelIceNormal > 0 || g->LevelBubbleBig > 0 || g->LevelIceSpread > 0 ||
                g->LevelChocolate > 0)
                v += 4;
            if (g->TypeId == game::Code::Block && L.CountQuestBlock > 0) v += 1;
        }
        return v;
    }

    /// Free cells, places for a 3x3 square and for five-long lines, less the cut-off single cells.
    int Room(Mask board) const {
        // On an empty 8x8 board there are 64 free cells, 36 places for the square and 32 for each
        // line, and no lonely cell: 64 + 3 * 36 + 64 = 236. A lonely free cell costs 5 but also
        // counts as free, so it lowers the score by 4.
        const Mask all = board_.All();
        const Mask free = Minus(all, board);
        // Cells are numbered row by row, so a shift by one carries the last cell of a row into the
        // first of the next: on a board 8 wide, 7 becomes 8. These masks remove such false
        // neighbours. The shifts by a whole row need no column mask, just the cut to the board.
        Mask notFirst, notLast;
        for (int y = 0; y < boardH_; ++y)
            for (int x = 0; x < boardW_; ++x) {
                if (x > 0) notFirst.Set(board_.Index(x, y));
                if (x < boardW_ - 1) notLast.Set(board_.Index(x, y));
            }
        const Mask leftFree = free.Shifted(1) & notFirst;
        const Mask rightFree = free.Shifted(-1) & notLast;
        const Mask aboveFree = free.Shifted(boardW_) & all;
        const Mask belowFree = free.Shifted(-boardW_) & all;
        // Free cells with no free neighbour on any of the four sides. Diagonal neighbours do not
        // help.
        const int lonely = Minus(free, leftFree | rightFree | aboveFree | belowFree).Count();
        const int squares3 = probes_.FitAnchors(board, 0).Count();
        const int lines5 = probes_.FitAnchors(board, 1).Count() + probes_.FitAnchors(board, 2).Count();
        return free.Count() + 3 * squares3 + lines5 - 5 * lonely;
    }

    std::optional<Move> Choose(GameplayControl& gc) {
        EnsureBitboards(gc);
        // Without a valid bitboard nothing can be scored. Play() treats this like having no move,
        // so the game ends as stuck unless the level itself ends or holds play within the wait.
        if (!board_.Valid()) {
            r_.Note("the board is too big for the bot");
            return std::nullopt;
        }
        return options_.greedy ? ChooseGreedy(gc) : ChooseSearch(gc);
    }

    /// The board for the search: what may take a piece, what fills a line, what stays when its line
    /// clears, and what clearing each cell is worth to the quests still open (and to the hazards).
    bot::SearchBoard ReadSearchBoard(const GameplayControl& gc) const {
        const game::MapInfor& L = gc.MapAt(gc.Level);
        // A target of 0 means the level has no such quest, and a quest closes as soon as its
        // target is reached: 3 of 5 is open, 5 of 5 is not. Closed quests stop adding value, so
        // the search turns to those that are left.
        const auto open = [](int have, int target) { return target > 0 && have < target; };
        const bool kittens = open(gc.QuestDog, L.CountQuest), blocks = open(gc.QuestBlock, L.CountQuestBlock),
                   iron = open(gc.QuestIronBox, L.CountQuestIronBox),
                   ghosts = open(gc.QuestGosh, L.CountQuestGosh), ice = open(gc.QuestIce, L.CountQuestIce),
                   cross = open(gc.QuestBoomSp1, L.CountQuestBoomSp1),
                   area = open(gc.QuestBoomSp2, L.CountQuestBoomSp2),
                   bubbles = open(gc.QuestBubbleBig, L.CountQuestBubbleBig),
                   cakes = open(gc.QuestCakeCream, L.CountQuestCakeCream),
                   rockets = open(gc.QuestRocket, L.CountQuestRocket),
                   melons = open(gc.QuestWaterMelon, L.CountQuestWaterMelon),
                   chains = open(gc.QuestChainIron, L.CountQuestChainIron),
                   bricks = open(gc.QuestBrick, L.CountQuestBrick),
                   balloons = open(gc.QuestBalloon, L.CountQuestBalloon),
                   red = open(gc.QuestBoxRed, L.CountQuestBoxRed),
                   yellow = open(gc.QuestBoxYellow, L.CountQuestBoxYellow),
                   blue = open(gc.QuestBoxBlue, L.CountQuestBoxBlue);
        // Filled in one pass over the cells. A cell may also give value to its neighbours,
        // including ones the pass has not reached yet, so values are added through add() and not
        // assigned.
        bot::SearchBoard b;
        const auto bit = [this](int x, int y) { return bot::Bits{1} << board_.Index(x, y); };
        const auto inside = [this](int x, int y) { return x >= 0 && y >= 0 && x < boardW_ && y < boardH_; };
        // Places off the board and values of 0 or less are dropped here, which lets the callers
        // name neighbours without checking edges. Values add up: a cell between two bricks gets 4
        // + 4 = 8 while the brick quest is open. The two marks are set together with the value.
        const auto add = [&](int x, int y, int v) {
            if (!inside(x, y) || v <= 0) return;
            b.value[static_cast<size_t>(board_.Index(x, y))] += static_cast<int16_t>(v);
            b.valuable |= bit(x, y);
            b.watched |= bit(x, y);
        };
        const auto around = [&](int x, int y, int v) {
            add(x - 1, y, v);
            add(x + 1, y, v);
            add(x, y - 1, v);
            add(x, y + 1, v);
        };
        for (int y = 0; y < boardH_; ++y)
            for (int x = 0; x < boardW_; ++x) {
                const game::Grid* g = gc.GridAt(x, y);
                // A missing cell blocks pieces but fills no line and has no value.
                if (!g) {
                    b.occupied |= bit(x, y);
                    continue;
                }
                if (g->TypeId != game::Code::Free || g->haveBlockCell) b.occupied |= bit(x, y);
                if (g->haveBlockCell) b.filled |= bit(x, y);
                // Layers that take the first clear and leave the cell in place. A big bubble
                // counts from level 2, since its last level goes with the clear. The cases below
                // may add to this but do not take it back.
                bool sticky = g->LevelIceNormal > 0 || g->LevelChainIron > 0 || g->LevelBubbleBig > 1 ||
                              g->LevelChocolate > 0;
                int v = 0;
                // v is what clearing this very cell is worth; types not listed stay at 0 and can
                // still earn points from their layers below. Most quest items give 8 while their
                // quest is open and nothing afterwards.
                switch (g->TypeId) {
                    case game::Code::Block:
                        v = blocks ? 1 : 0;
                        break;
                    case game::Code::BubbleLv1:
                        v = kittens ? 8 : 0;
                        break;
                    // Same worth as the first bubble level, but these remain after one clear, so
                    // the search must not count the cell as freed.
                    case game::Code::BubbleLv2:
                    case game::Code::AnimalSpawner:
                        v = kittens ? 8 : 0;
                        sticky = true;
                        break;
                    case game::Code::Ghost:
                        v = ghosts ? 8 : 0;
                        sticky = true;
                        break;
                    case game::Code::TimeBlock:
                    case game::Code::IceTimeBomb:
                    case game::Code::BombToxic:
                    case game::Code::RocketToxic:
                        v = 8;  // a fuse defused
                        break;
                    case game::Code::IronBox:
                        v = iron ? 8 : 0;
                        // An iron box above level 1 survives the clear. At level 1 it stays only
                        // if a layer has already made the cell sticky.
                        sticky = sticky || g->LevelBoxIron > 1;
                        break;
                    case game::Code::IronBoxSpawner:
                        v = iron ? 8 : 0;
                        sticky = true;
                        break;
                    case game::Code::RandomBox:
                    case game::Code::CottonBox:
                        v = 3;
                        break;
                    case game::Code::CrossBomb:
                    case game::Code::RenewingCrossBomb:
                        // Worth 4 even without a quest. With both the cross and the chain quest
                        // open it comes to 4 + 8 + 4 = 16. The renewing kind stays on the board
                        // after its line clears, hence sticky; the area bombs below follow the
                        // same pattern.
                        v = 4 + (cross ? 8 : 0) + (chains ? 4 : 0);
                        sticky = sticky || g->TypeId == game::Code::RenewingCrossBomb;
                        break;
                    case game::Code::AreaBomb:
                    case game::Code::RenewingAreaBomb:
                        v = 4 + (area ? 8 : 0) + (chains ? 4 : 0);
                        sticky = sticky || g->TypeId == game::Code::RenewingAreaBomb;
                        break;
                    case game::Code::Rocket:
                        v = 5 + (rockets ? 8 : 0);
                        break;
                    case game::Code::ThreeRocket:
                        // With the rocket quest open this gives 24 against 13 for a single rocket;
                        // without it, 8 against 5.
                        v = 8 + (rockets ? 16 : 0);
                        break;
                    case game::Code::EmptyBall:
                        v = 2;
                        break;
                    case game::Code::RedBox:
                        v = red ? 8 : 0;
                        break;
                    case game::Code::YellowBox:
                        v = yellow ? 8 : 0;
                        break;
                    case game::Code::BlueBox:
                        v = blue ? 8 : 0;
                        break;
                    case game::Code::WaterMelon:
                        // The cell below lets it fall towards the exit.
                        if (melons) add(x, y + 1, 8);
                        break;
                    case game::Code::Balloon:
                        // The reverse of the melon: the value goes to the cell above, y - 1. A
                        // balloon in the top row gives nothing, because add() drops places off the
                        // board.
                        if (balloons) add(x, y - 1, 8);
                        break;
                    case game::Code::BrickLv1:
                    case game::Code::BrickLv2:
                        // Value goes to the four cells beside the brick, not to the brick, which
                        // does not count as filled.
                        if (bricks) around(x, y, 4);
                        break;
                    default:
                        break;
                }
                // Outside the switch because a cake is told by its id and not by the cell's type.
                // As with bricks, the neighbours get the value, and several cake cells next to one
                // place add up.
                if (g->IdCakeCream >= 0 && cakes) around(x, y, 3);
                // Layers add to what lies under them: a plain block under ice, with both quests
                // open, is worth 1 + 6 = 7. Chocolate counts without any quest.
                if (g->LevelIceNormal > 0 && ice) v += 6;
                if (g->LevelBubbleBig > 0 && bubbles) v += 6;
                if (g->LevelChocolate > 0) v += 2;
                add(x, y, v);
                if (sticky) b.sticky |= bit(x, y);
            }
        return b;
    }

    /// Every order of the tray at every anchor (the game's own fit test for the first drop), the best
    /// finished board taken; ties go to the first found (slot, then cell in reading order).
    std::optional<Move> ChooseSearch(GameplayControl& gc) {
        const bool guided = game::PlayServices::IsShowingTutorial();
        // -1 marks a slot with no piece on show. The arrays hold three slots, and the loop stops
        // there even if the list is longer.
        std::array<int, 3> shapes{-1, -1, -1};
        std::array<bot::Bits, 3> fits{};
        bool any = false;
        for (size_t s = 0; s < gc.listStartBlock.size() && s < 3; ++s) {
            game::Block* b = gc.listStartBlock[s];
            if (!b || !b->IsShownPiece()) continue;
            // The shape is recorded before the fit test on purpose of the later drops: a piece
            // that fits nowhere now may fit once another piece has cleared a line. Its empty
            // `fits` mask just keeps it from going first.
            shapes[s] = b->id;
            if (!b->haveMatchPos()) continue;
            for (int a = 0; a < board_.Cells(); ++a) {
                const int x = board_.XOf(a), y = board_.YOf(a);
                game::Grid* g = gc.GridAt(x, y);
                if (!g || !g->FitsAt(b->id)) continue;
                // While a lesson is on, only the cells it points to are offered for the first
                // drop, even if the piece would fit elsewhere.
                if (guided && !game::PlayServices::IsTutorialTarget(x, y)) continue;
                fits[s] |= bot::Bits{1} << a;
                any = true;
            }
        }
        // No piece can be dropped at all, so the search is skipped and Play() waits for the game's
        // own lose test.
        if (!any) return std::nullopt;
        bot::TraySearch search(board_, probes_, bot::SearchWeights{});
        const bot::SearchResult best = search.Best(ReadSearchBoard(gc), shapes, fits);
        if (best.first.slot < 0) return std::nullopt;
        // The search plans the whole tray, but just its first drop is played. The next turn reads
        // the real board again, because blasts, slides and spreading layers may have changed it in
        // ways the plan did not foresee.
        return Move{best.first.slot, best.first.shape, best.first.anchor};
    }

    /// 1-ply greedy: lines first, then what the cleared cells give the quests, then room left. The game's
    /// own fit test decides where a piece may go; the bitboard only scores.
    std::optional<Move> ChooseGreedy(GameplayControl& gc) {
        // Two masks are needed: `filled` decides which lines clear, `occupied` decides what room
        // is left. A stone takes up room without helping its line.
        const Mask occupied = Occupied(gc), filled = Filled(gc);
        const bool guided = game::PlayServices::IsShowingTutorial();
        std::optional<Move> best;
        long bestScore = 0;
        for (size_t s = 0; s < gc.listStartBlock.size(); ++s) {
            game::Block* b = gc.listStartBlock[s];
            if (!b || !b->IsShownPiece() || !b->haveMatchPos()) continue;
            for (int a = 0; a < board_.Cells(); ++a) {
                const int x = board_.XOf(a), y = board_.YOf(a);
                game::Grid* g = gc.GridAt(x, y);
                if (!g || !g->FitsAt(b->id)) continue;
                if (guided && !game::PlayServices::IsTutorialTarget(x, y)) continue;
                const Mask placed = board_.Footprint(b->id, a);
                const bot::Outcome lines = board_.Place(filled, b->id, a);
                // Every cell of a cleared line is taken as empty afterwards, layered ones too;
                // this policy does not use the sticky marks of the search.
                const Mask after = Minus(occupied | placed, lines.cleared);
                // A drop that clears two lines with a quest value of 5 and leaves a room of 120
                // scores 2000 + 50 + 120 = 2170.
                const long score = 1000L * lines.Lines() + 10L * QuestValue(gc, lines.cleared) + Room(after);
                // The first candidate is taken whatever its score, since Room() can go below zero
                // when many cells are cut off. After that a tie keeps the earlier one, so the
                // result does not vary between runs: lower slot first, then lower cell.
                if (!best || score > bestScore) {
                    best = Move{static_cast<int>(s), b->id, a};
                    bestScore = score;
                }
            }
        }
        return best;
    }
};

// One self-contained game: fresh data folder, reset statics, own world. The inner block matters:
// the world and the driver are destroyed while g_live still points at the result, so lines logged
// during teardown count, and before the folder object, declared earlier, is destroyed.
GameResult PlayOne(int level, uint64_t seed, const BotOptions& opt) {
    GameResult r;
    r.level = level;
    r.seed = seed;
    TempFolder temp("bw_levelbot");
    if (temp.path().empty()) {
        r.Note("cannot make a temporary data folder");
        r.ending = Ending::NoStart;
        return r;
    }
    // The game keeps state in statics, such as GameplayControl::instance, and several games may
    // run in one process, so they are reset before each world is made.
    game::ResetGameStatics();
    g_live = &r;
    {
        app::Options o;
        o.headless = true;
        o.dataDir = temp.path();
        o.seed = seed;
        o.seedGiven = true;
        auto world = app::MakeHeadlessWorld(o);
        world->events.enabled = false;
        app::StartGame(*world);
        app::Driver driver(*world, [](const std::string&) { return false; });
        app::RegisterGameHooks(driver, *world);
        LevelGame game(*world, driver, opt, r);
        game.Play();
        // Written out while the world still exists; a world may have no storage.
        if (world->storage()) world->storage()->Flush();
    }
    // The result is a local about to be returned, so the sink must not keep its address.
    g_live = nullptr;
    return r;
}

struct LevelSummary {
    int level = 0, games = 0, wins = 0, stuck = 0, capped = 0, noStart = 0;
    double meanMoves = 0, meanMovesLeft = 0, meanGameSeconds = 0, meanTimeLeft = 0;
    int maxMovePlay = 0, maxTimePlay = 0, warnings = 0, errors = 0, skipped = 0, offAnchor = 0;
    int lostNoSpace = 0, lostHazard = 0, lostMoves = 0, lostTime = 0;
};

// Goes through all results and picks out one level's games, so a level listed twice is summed up
// in one go. The comparisons add 0 or 1 each. The means are over all games of the level, including
// those that did not start and bring zeros.
LevelSummary Summarise(int level, const std::vector<GameResult>& all) {
    LevelSummary s;
    s.level = level;
    double moves = 0, left = 0, secs = 0, timeLeft = 0;
    for (const GameResult& r : all) {
        if (r.level != level) continue;
        ++s.games;
        s.wins += r.ending == Ending::Won;
        s.stuck += r.ending == Ending::Stuck;
        s.capped += r.ending == Ending::Capped;
        s.noStart += r.ending == Ending::NoStart;
        s.skipped += r.tutorialSkipped;
        s.offAnchor += r.offAnchor;
        // These texts must equal those of LossCause(). Other endings leave the cause empty and
        // match none of them.
        s.lostNoSpace += r.lossCause == "no space";
        s.lostHazard += r.lossCause == "hazard";
        s.lostMoves += r.lossCause == "out of moves";
        s.lostTime += r.lossCause == "out of time";
        moves += r.moves;
        left += r.movesLeft;
        secs += r.gameSeconds;
        timeLeft += r.timeLeft;
        s.maxMovePlay = r.maxMovePlay;
        s.maxTimePlay = r.maxTimePlay;
        s.warnings += r.warnings;
        s.errors += r.errors;
    }
    if (s.games > 0) {
        s.meanMoves = moves / s.games;
        s.meanMovesLeft = left / s.games;
        s.meanGameSeconds = secs / s.games;
        s.meanTimeLeft = timeLeft / s.games;
    }
    return s;
}

// Keeps the JSON short: 2 wins of 3 with three digits goes 0.6667 to 666.67 to 667 to 0.667.
// Halves are rounded away from zero.
double Round(double v, int digits) {
    const double k = std::pow(10.0, digits);
    return std::round(v * k) / k;
}

// Serves both the --json report and the files the child processes write, so the keys must match
// FromJson(). The game time is rounded to hundredths and reaches the parent in that form.
eng::Json ToJson(const GameResult& r) {
    return {{"level", r.level},
            {"seed", r.seed},
            {"ending", EndingName(r.ending)},
            {"moves", r.moves},
            {"MaxMovePlay", r.maxMovePlay},
            {"MovePlay", r.movesLeft},
            {"MaxTimePlay", r.maxTimePlay},
            {"TimePlay", r.timeLeft},
            {"game_seconds", Round(r.gameSeconds, 2)},
            {"score", r.score},
            {"tutorial_skipped", r.tutorialSkipped},
            {"loss_cause", r.lossCause},
            {"off_anchor_drops", r.offAnchor},
            {"warnings", r.warnings},
            {"errors", r.errors},
            {"problems", r.problems}};
}

// The win rate is guarded against a level with no games, which would divide by zero.
eng::Json ToJson(const LevelSummary& s) {
    return {{"level", s.level},
            {"games", s.games},
            {"wins", s.wins},
            {"win_rate", Round(s.games ? static_cast<double>(s.wins) / s.games : 0, 3)},
            {"mean_moves", Round(s.meanMoves, 2)},
            {"MaxMovePlay", s.maxMovePlay},
            {"mean_moves_left", Round(s.meanMovesLeft, 2)},
            {"MaxTimePlay", s.maxTimePlay},
            {"mean_game_seconds", Round(s.meanGameSeconds, 2)},
            {"mean_time_left", Round(s.meanTimeLeft, 2)},
            {"stuck", s.stuck},
            {"capped", s.capped},
            {"no_start", s.noStart},
            {"tutorial_skipped", s.skipped},
            {"off_anchor_drops", s.offAnchor},
            {"lost",
             {{"no_space", s.lostNoSpace},
              {"hazard", s.lostHazard},
              {"out_of_moves", s.lostMoves},
              {"out_of_time", s.lostTime}}},
            {"warnings", s.warnings},
            {"errors", s.errors}};
}

// The inverse of EndingName(). An unknown or empty name becomes Stuck, which makes the run exit
// with 3 and does not pass for a normal result.
Ending EndingOf(const std::string& name) {
    for (const Ending e : {Ending::Won, Ending::Lost, Ending::Capped, Ending::Stuck, Ending::NoStart})
        if (name == EndingName(e)) return e;
    return Ending::Stuck;
}

// A missing key takes the default given here.
GameResult FromJson(const eng::Json& j) {
    GameResult r;
    r.level = j.value("level", 0);
    r.seed = j.value("seed", uint64_t{0});
    r.ending = EndingOf(j.value("ending", std::string()));
    r.moves = j.value("moves", 0);
    r.maxMovePlay = j.value("MaxMovePlay", 0);
    r.movesLeft = j.value("MovePlay", 0);
    r.maxTimePlay = j.value("MaxTimePlay", 0);
    r.timeLeft = j.value("TimePlay", 0);
    r.gameSeconds = j.value("game_seconds", 0.0);
    r.score = j.value("score", 0);
    r.tutorialSkipped = j.value("tutorial_skipped", false);
    r.lossCause = j.value("loss_cause", std::string());
    r.offAnchor = j.value("off_anchor_drops", 0);
    r.warnings = j.value("warnings", 0);
    r.errors = j.value("errors", 0);
    r.problems = j.value("problems", std::vector<std::string>());
    return r;
}

// On stderr, so that stdout carries the table alone. With several jobs the children print their
// own games, and the lines come in the order the games finish.
void PrintGame(const GameResult& r) {
    std::fprintf(stderr, "level %3d seed %llu: %s after %d moves", r.level,
                 static_cast<unsigned long long>(r.seed), EndingName(r.ending), r.moves);
    if (r.ending == Ending::Lost) std::fprintf(stderr, " (%s)", r.lossCause.c_str());
    if (r.maxMovePlay > 0) std::fprintf(stderr, ", %d of %d moves left", r.movesLeft, r.maxMovePlay);
    if (r.maxTimePlay > 0) std::fprintf(stderr, ", %d of %d s left", r.timeLeft, r.maxTimePlay);
    std::fprintf(stderr, "\n");
    for (const std::string& p : r.problems) std::fprintf(stderr, "    %s\n", p.c_str());
}

/// Every (level, seed) game in `jobs` forked processes, game i in process i % jobs; each child writes its
/// results to a file of its own as JSON lines (a pipe would fill and hold the child up until the parent got
/// round to it). The results come back in the order of `games`, as one process would give them.
std::vector<GameResult> PlayInProcesses(const std::vector<std::pair<int, uint64_t>>& games,
                                        const BotOptions& opt) {
    TempFolder folder("bw_levelbot_jobs");
    std::vector<pid_t> children;
    // fork() copies output still waiting in the stdio buffers, and without this flush each child
    // would print it again.
    std::fflush(nullptr);
    const auto fileOf = [&folder](int j) { return folder.path() + "/job_" + std::to_string(j) + ".jsonl"; };
    // If the folder could not be made, no child is started and every game comes back as not
    // started.
    for (int j = 0; j < opt.jobs && !folder.path().empty(); ++j) {
        const pid_t pid = fork();
        // The children already running go on. The step between games stays at opt.jobs, so the
        // games of the processes that were not started are missing and are reported below as not
        // started.
        if (pid < 0) break;
        if (pid == 0) {
            std::ofstream to(fileOf(j));
            // With 3 jobs and 7 games, process 0 plays games 0, 3 and 6, process 1 plays 1 and 4,
            // and process 2 plays 2 and 5. A process whose number is past the last game plays
            // none.
            for (size_t i = static_cast<size_t>(j); i < games.size(); i += static_cast<size_t>(opt.jobs)) {
                const GameResult r = PlayOne(games[i].first, games[i].second, opt);
                if (!opt.quiet) PrintGame(r);
                // The index in front tells the parent which game the line belongs to. dump()
                // without an indent gives a single line, as the reader needs, and the flush keeps
                // finished games if a later one brings the process down.
                to << i << ' ' << ToJson(r).dump() << '\n';
                to.flush();
            }
            to.close();
            std::fflush(nullptr);
            // _exit skips destructors and exit handlers. A normal return would let the child's
            // copy of `folder` clean up the directory that the parent and the other children still
            // use. That is also why the file and the stdio buffers are dealt with by hand just
            // before.
            _exit(0);
        }
        children.push_back(pid);
    }
    // All children are waited for before any file is read, so the files are complete. The exit
    // status is not used: a game without a result line shows the trouble.
    for (const pid_t pid : children) {
        int status = 0;
        waitpid(pid, &status, 0);
    }
    std::vector<std::optional<GameResult>> got(games.size());
    for (size_t j = 0; j < children.size(); ++j) {
        std::ifstream from(fileOf(static_cast<int>(j)));
        for (std::string line; std::getline(from, line);) {
            const size_t space = line.find(' ');
            // strtoull stops at the space, so "12 {...}" gives 12. A line with no space or an
            // index out of range is skipped.
            const size_t i = std::strtoull(line.c_str(), nullptr, 10);
            if (space == std::string::npos || i >= got.size()) continue;
            // The last argument turns exceptions off, so a line cut short by a crash gives a
            // discarded value and its game counts as missing.
            const eng::Json j2 = eng::Json::parse(line.substr(space + 1), nullptr, false);
            if (!j2.is_discarded()) got[i] = FromJson(j2);
        }
    }
    std::vector<GameResult> out;
    for (size_t i = 0; i < games.size(); ++i) {
        if (got[i]) {
            out.push_back(*got[i]);
            continue;
        }
        // Each game in the list gets an entry, so the counts per level stay right and a crash is
        // seen in the totals and the exit code.
        GameResult lost;
        lost.level = games[i].first;
        lost.seed = games[i].second;
        lost.ending = Ending::NoStart;
        lost.Note("the process playing this game ended without a result");
        out.push_back(lost);
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    // Help is looked for before the real parse, so it works next to arguments that would be
    // refused.
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--help" || std::string(argv[i]) == "-h") {
            std::cout << kUsage;
            return 0;
        }
    std::string error;
    const std::optional<BotOptions> parsed = ParseArgs(argc, argv, error);
    if (!parsed) {
        std::cerr << "bw_levelbot: " << error << "\n" << kUsage;
        return 2;
    }
    BotOptions opt = *parsed;
    // Must come before ShippedLevels() and the games, which find their files through this root;
    // forked children inherit it.
    if (!opt.assetsDir.empty()) game::SetAssetsRoot(opt.assetsDir);
    if (opt.levels.empty()) opt.levels = ShippedLevels();
    if (opt.levels.empty()) {
        std::cerr << "bw_levelbot: no level files under " << game::AssetPath("levels") << "\n";
        return 1;
    }

    eng::Log::SetEcho(false);
    // Set before any fork, so each child has it and counts into its own game. Info lines are
    // dropped, and so is anything logged while no game is live.
    eng::Log::SetSink([](eng::LogLevel level, const std::string& msg) {
        if (!g_live || level == eng::LogLevel::Info) return;
        if (level == eng::LogLevel::Warning) ++g_live->warnings;
        if (level == eng::LogLevel::Error) ++g_live->errors;
        g_live->Note(std::string(level == eng::LogLevel::Error ? "error: " : "warning: ") + msg);
    });

    // All seeds of a level come together: levels 3 and 5 with two seeds from 10 give (3,10),
    // (3,11), (5,10), (5,11). Each level gets the same seeds, so games can be repeated singly with
    // --seed.
    std::vector<std::pair<int, uint64_t>> games;
    for (const int level : opt.levels)
        for (int k = 0; k < opt.seeds; ++k) games.emplace_back(level, opt.seed + static_cast<uint64_t>(k));
    std::vector<GameResult> results;
    if (opt.jobs > 1 && games.size() > 1) {
        results = PlayInProcesses(games, opt);
    } else {
        for (const auto& [level, seed] : games) {
            results.push_back(PlayOne(level, seed, opt));
            if (!opt.quiet) PrintGame(results.back());
        }
    }
    eng::Log::SetSink({});

    std::vector<LevelSummary> summaries;
    // A level named twice gets one row, placed where it was first named.
    std::set<int> seen;
    for (const int level : opt.levels)
        if (seen.insert(level).second) summaries.push_back(Summarise(level, results));

    // The column "lost s/h/m/t" splits the losses into no space, hazard, out of moves and out of
    // time.
    std::printf(
        "| level | wins | moves | limit | moves left | clock | game s | time left | lost s/h/m/t | stuck | "
        "capped | warn | err |\n");
    std::printf("|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n");
    int totalWins = 0, totalGames = 0, totalStuck = 0, totalErrors = 0, totalNoStart = 0;
    for (const LevelSummary& s : summaries) {
        // A level without a move limit or a clock shows a dash for it and for what was left of it.
        std::string limit = s.maxMovePlay > 0 ? std::to_string(s.maxMovePlay) : "-";
        std::string clock = s.maxTimePlay > 0 ? std::to_string(s.maxTimePlay) : "-";
        char left[32] = "-", timeLeft[32] = "-";
        if (s.maxMovePlay > 0) std::snprintf(left, sizeof left, "%.1f", s.meanMovesLeft);
        if (s.maxTimePlay > 0) std::snprintf(timeLeft, sizeof timeLeft, "%.1f", s.meanTimeLeft);
        // The stuck column here also includes games that did not start; the total line below gives
        // the two apart.
        std::printf("| %d | %d/%d | %.1f | %s | %s | %s | %.1f | %s | %d/%d/%d/%d | %d | %d | %d | %d |\n",
                    s.level, s.wins, s.games, s.meanMoves, limit.c_str(), left, clock.c_str(),
                    s.meanGameSeconds, timeLeft, s.lostNoSpace, s.lostHazard, s.lostMoves, s.lostTime,
                    s.stuck + s.noStart, s.capped, s.warnings, s.errors);
        totalWins += s.wins;
        totalGames += s.games;
        totalStuck += s.stuck;
        totalNoStart += s.noStart;
        totalErrors += s.errors;
    }
    std::printf("total: %d of %d games won, %d stuck, %d did not start, %d error line(s)\n", totalWins,
                totalGames, totalStuck, totalNoStart, totalErrors);

    if (!opt.jsonFile.empty()) {
        eng::Json games = eng::Json::array(), levels = eng::Json::array();
        for (const GameResult& r : results) games.push_back(ToJson(r));
        for (const LevelSummary& s : summaries) levels.push_back(ToJson(s));
        // "ok" follows the same test as the exit code, so a reader of the file need not know how
        // the process ended.
        const eng::Json out{{"seed", opt.seed},
                            {"seeds", opt.seeds},
                            {"policy", opt.greedy ? "greedy" : "search"},
                            {"max_moves", opt.maxMoves},
                            {"levels", std::move(levels)},
                            {"games", std::move(games)},
                            {"ok", totalStuck == 0 && totalNoStart == 0 && totalErrors == 0}};
        std::ofstream f(opt.jsonFile);
        f << out.dump(1) << "\n";
        // A file that did not open leaves the stream failed, so this one test covers that too. Its
        // code 1 takes precedence over the 3 below.
        if (!f) {
            std::cerr << "bw_levelbot: cannot write " << opt.jsonFile << "\n";
            return 1;
        }
    }
    // Lost and capped games and warnings do not fail the run: the bot is there to measure the
    // levels, and only play that broke down or logged an error counts.
    return totalStuck == 0 && totalNoStart == 0 && totalErrors == 0 ? 0 : 3;
}
