// The Classic bot: plays whole games headless through the driver's real input path and reports scores, for
// balancing.
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Bitboard.h"
#include "TempFolder.h"
#include "TraySearch.h"
#include "app/App.h"
#include "app/Driver.h"
#include "app/GameHooks.h"
#include "app/Options.h"
#include "data/GameManager.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Storage.h"
#include "engine/World.h"
#include "play/Block.h"
#include "play/GameplayControl.h"
#include "play/Grid.h"
#include "play/PlayServices.h"

namespace {

using Clock = std::chrono::steady_clock;
using bot::Bitboard;
using bot::Mask;

// Printed to stdout for --help and to stderr after a bad argument, so a flag added to ParseArgs
// needs its line here too.
constexpr const char* kUsage =
    "usage: bw_bot --games N --seed S [--data-dir DIR] [--policy greedy|search|random] [--max-moves M] "
    "[--json] "
    "[--timings]\n"
    "  Plays N Classic games headless, from the menu, through the driver's drag command.\n"
    "  --seed S       seeds the game's generator (and, separately, the bot's own choices)\n"
    "  --data-dir DIR where the game keeps its save (default: a fresh temporary folder, removed afterwards;\n"
    "                 a folder given here keeps its save and best score, so later runs start from them)\n"
    "  --policy       greedy (default: the best single drop), search (every order of the tray at\n"
    "                 every anchor) or random\n"
    "  --max-moves M  ends a game after M drops with the pause menu's restart (0: no limit, the default)\n"
    "  --json         one JSON object instead of text\n"
    "  --timings      adds wall-clock timings to the JSON (text output always shows them)\n";

enum class Policy { Greedy, Search, Random };

const char* PolicyName(Policy p) {
    return p == Policy::Greedy ? "greedy" : p == Policy::Search ? "search" : "random";
}

struct BotOptions {
    int games = 1;
    uint64_t seed = 1;
    std::string dataDir;
    Policy policy = Policy::Greedy;
    int maxMoves = 0;
    bool json = false;
    bool timings = false;
};

// Returns nothing and fills `error` at the first bad argument, and main then prints the usage and
// exits with 2. Flags may come in any order, and a repeated flag overwrites the earlier value.
std::optional<BotOptions> ParseArgs(int argc, char** argv, std::string& error) {
    BotOptions o;
    bool haveGames = false, haveSeed = false;
    // Reads the value after a flag. `i` is taken by reference and moved on to the value, so the
    // main loop doesn't read that value as a flag of its own.
    auto number = [&](int& i, const char* flag, long long lo, long long hi) -> std::optional<long long> {
        if (i + 1 >= argc) {
            error = std::string(flag) + " needs a value";
            return std::nullopt;
        }
        const std::string v = argv[++i];
        char* end = nullptr;
        const long long n = std::strtoll(v.c_str(), &end, 10);
        // strtoll stops at the first character it can't use, so "12x" leaves `end` on the x and is
        // refused. Empty text has to be tested apart, because there `end` already points at the
        // terminator. A --games value too big for long long is clamped by strtoll and then fails
        // the upper bound.
        if (v.empty() || *end != '\0' || n < lo || n > hi) {
            error = std::string(flag) + ": '" + v + "' is not a whole number from " + std::to_string(lo) +
                    " to " + std::to_string(hi);
            return std::nullopt;
        }
        return n;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--games") {
            const auto n = number(i, "--games", 1, 1000000);
            if (!n) return std::nullopt;
            // The range given to number() keeps this cast to int lossless, and the same goes for
            // --max-moves.
            o.games = static_cast<int>(*n);
            haveGames = true;
        } else if (a == "--seed") {
            const auto n = number(i, "--seed", 0, INT64_MAX);
            if (!n) return std::nullopt;
            o.seed = static_cast<uint64_t>(*n);
            haveSeed = true;
        } else if (a == "--max-moves") {
            const auto n = number(i, "--max-moves", 0, 100000000);
            if (!n) return std::nullopt;
            o.maxMoves = static_cast<int>(*n);
        } else if (a == "--data-dir") {
            if (i + 1 >= argc) {
                error = "--data-dir needs a folder";
                return std::nullopt;
            }
            o.dataDir = argv[++i];
        } else if (a == "--policy") {
            const std::string p = i + 1 < argc ? argv[++i] : "";
            if (p == "greedy")
                o.policy = Policy::Greedy;
            else if (p == "search")
                o.policy = Policy::Search;
            else if (p == "random")
                o.policy = Policy::Random;
            else {
                error = "--policy must be greedy, search or random";
                return std::nullopt;
            }
        } else if (a == "--json") {
            o.json = true;
        } else if (a == "--timings") {
            o.timings = true;
        } else {
            error = "unknown argument '" + a + "'";
            return std::nullopt;
        }
    }
    // There is no silent default for these two: the values preset in BotOptions don't count as
    // given.
    if (!haveGames || !haveSeed) {
        error = "--games and --seed are required";
        return std::nullopt;
    }
    return o;
}

// Lost and Capped are normal ends from which NextGame can go on. Stuck means the bot lost its grip
// on the game, and main stops the whole run there.
enum class Ending { Lost, Capped, Stuck };

const char* EndingName(Ending e) {
    switch (e) {
        case Ending::Lost:
            return "lost";
        case Ending::Capped:
            return "capped";
        case Ending::Stuck:
            return "stuck";
    }
    // Reached only for a value outside the enumerators. The switch has no default, so a compiler
    // can warn when a new ending isn't handled.
    return "?";
}

// The time fields also take in drags that failed, while `moves` counts placed pieces only. `lines`
// adds up the bitboard's predictions, and `score` is read from the game.
struct GameResult {
    int moves = 0;
    int score = 0;
    int lines = 0;
    Ending ending = Ending::Lost;
    int64_t moveFrames = 0;  ///< simulated frames spent on moves (decision, drag and the game's check)
    double moveWall = 0;     ///< wall-clock seconds of the same
    double decideWall = 0;   ///< wall-clock seconds spent choosing
};

/// What the bot checks of the game while it plays; every count should stay 0.
struct Checks {
    /// Anchors where the bitboard and the game's own fit test (or the tray's fit flag) disagreed.
    int fitDisagreements = 0;
    /// Drops after which the board was not what the bitboard predicted.
    int predictionMismatches = 0;
    /// Drags that did not place the piece on the chosen anchor.
    int failedDrags = 0;
    // Counted by the log sink in main, not by the bot. Errors are also noted as problems, warnings
    // are just counted, and neither changes the exit code.
    int logWarnings = 0, logErrors = 0;
    std::vector<std::string> firstProblems;

    // Keeps the first eight messages, as the earliest ones are closest to the cause and a long run
    // could repeat one thousands of times. The counters beside it go on counting.
    void Note(const std::string& what) {
        if (firstProblems.size() < 8) firstProblems.push_back(what);
    }
};

struct Move {
    int slot = -1, shape = -1, anchor = -1;
};

// Plays through the driver and keeps a bitboard model of the same board beside the game. Each turn
// it chooses a move, predicts the board, drags the piece, lets the game settle and compares. Call
// EnterClassic once, then PlayGame, with NextGame between two games. World, driver and options are
// held by reference and must outlive the bot.
class Bot {
  public:
    // The game's generator gets the plain seed, so the bot mixes in a constant to draw from a
    // different sequence. Seed 0 becomes the constant itself, and seed 1 flips its lowest bit.
    // Only the random policy draws from rng_.
    Bot(eng::World& w, app::Driver& d, const BotOptions& o)
        : world_(w), driver_(d), options_(o), rng_(o.seed ^ 0x9E3779B97F4A7C15ull) {}

    Checks checks;

    /// From the menu into the first Classic game, ready for a move.
    bool EnterClassic() {
        // The bot plays whole games, not the first-start lesson: the record says it was seen.
        if (!Until(15.0, 0.1, [] { return game::GameManager::IsDataLoaded(); }))
            return Fail("the save record never loaded");
        // Has to wait for the load above, since the flag is set on the record the game has loaded.
        game::GameManager::RecordForTests().IsShowTutorialClassic = true;
        // A press while the home panel is still animating in may miss; the scene change tells.
        const bool pressed =
            Until(30.0, 0.1, [this] { return Press("BtnClassic") && world_.ActiveScene() == "scn_play"; });
        if (!pressed) return Fail("the menu's Classic button never started a game");
        if (!Until(10.0, 0.0, [] { return game::GameplayControl::instance != nullptr; }))
            return Fail("the play scene has no board");
        return WaitForNewGame();
    }

    /// Plays one game to its end (lost, capped or stuck).
    GameResult PlayGame() {
        // Every path that ends as Stuck calls Fail first, so the reason is in the problem list by
        // the time main sees the result.
        GameResult r;
        int failedInARow = 0;
        // The controller is fetched anew each turn because frames have been stepped since the last
        // look. The loss test comes before the cap: with --max-moves 5, a game that dies on its
        // fifth drop ends as Lost and leaves through the popup, not the pause menu.
        for (;;) {
            game::GameplayControl* gc = game::GameplayControl::instance;
            if (!gc) {
                Fail("the play controller went away");
                r.ending = Ending::Stuck;
                break;
            }
            if (gc->IsFailed) {
                r.ending = Ending::Lost;
                break;
            }
            if (options_.maxMoves > 0 && r.moves >= options_.maxMoves) {
                r.ending = Ending::Capped;
                break;
            }
            // Both clocks start before the choice, so the move times include the deciding.
            // decideWall is the part of moveWall spent in Choose, plus any turn on which no move
            // was found.
            const int64_t frame0 = world_.time.frameCount;
            const auto wall0 = Clock::now();
            const std::optional<Move> move = Choose(*gc);
            const auto wall1 = Clock::now();
            r.decideWall += std::chrono::duration<double>(wall1 - wall0).count();
            if (!move) {
                // The game's own lose test runs after its check; give it the time it takes.
                if (!Until(2.0, 0.0, [] {
                        return !game::GameplayControl::instance || game::GameplayControl::instance->IsFailed;
                    })) {
                    Fail("no piece fits but the game goes on");
                    r.ending = Ending::Stuck;
                    break;
                }
                // The wait ended because the game failed or its controller vanished. The tests at
                // the top of the loop tell which and set the ending.
                continue;
            }
            // The prediction must be made before the drag changes the board. Choose has already
            // sized board_ for this game, which Occupied and Place rely on.
            const Mask before = Occupied(*gc);
            const bot::Outcome expected = board_.Place(before, move->shape, move->anchor);
            const bool placed = Drag(*move);
            // Runs after a failed drag as well, so the next choice starts from a board at rest in
            // both cases.
            SettleAfterDrop();
            r.moveFrames += world_.time.frameCount - frame0;
            r.moveWall += std::chrono::duration<double>(Clock::now() - wall0).count();
            if (!placed) {
                // A failed drag is tried again by choosing afresh from the board as it now is.
                // Success resets the counter, so two failures, a placed piece and two more
                // failures don't end the game.
                if (++failedInARow >= 3) {
                    Fail("three drags in a row did not place their piece");
                    r.ending = Ending::Stuck;
                    break;
                }
                continue;
            }
            failedInARow = 0;
            ++r.moves;
            r.lines += expected.Lines();
            // Settling has stepped frames, so the pointer from the top of the loop may be stale
            // and is fetched again.
            if (game::GameplayControl* now = game::GameplayControl::instance) {
                r.score = now->Score();
                // A mismatch is counted but doesn't stop the game. The next turn reads the real
                // board again, so one wrong prediction doesn't carry over into later ones.
                if (Occupied(*now) != expected.board) {
                    ++checks.predictionMismatches;
                    checks.Note("move " + std::to_string(r.moves) +
                                ": the board after the drop is not the predicted one");
                }
            }
        }
        // Takes the score as it stands at the end, after any wait for the lose test. If the
        // controller is gone, the score read after the last placed piece stays.
        if (game::GameplayControl* gc = game::GameplayControl::instance) r.score = gc->Score();
        return r;
    }

    /// From a finished game to the next one: the lose popup's replay, or the pause menu's restart.
    bool NextGame(Ending ending) {
        if (ending == Ending::Lost) {
            game::GameplayControl* gc = game::GameplayControl::instance;
            auto popupShown = [] {
                // Looks the controller up on each poll instead of capturing `gc`, because the
                // polls have frames stepped between them.
                const game::GameplayControl* g = game::GameplayControl::instance;
                return g && g->LosePopupClassic && g->LosePopupClassic->activeInHierarchy();
            };
            // The dimming sweep takes about three seconds; a full-screen ad may come before the popup.
            const bool shown = gc && Until(60.0, 0.1, [this, &popupShown] {
                                   // The popup is tested before the ad button, so nothing more is
                                   // pressed once it shows. A failed press is ignored: it just
                                   // means that no ad could be closed at this poll.
                                   if (popupShown()) return true;
                                   Press("BtnCloseAd");
                                   return false;
                               });
            if (!shown) return Fail("the game-over popup never showed");
            // The replay button appears once the score has counted up; a rate prompt may sit on top of it.
            const bool replayed = Until(30.0, 0.1, [this, &popupShown] {
                // A press counts only if the popup is gone right after it. Otherwise the rate
                // prompt is dismissed, with CloseRate tried when BtnLater can't be pressed, and
                // the next poll presses replay again.
                if (Press("ButtonPlay") && !popupShown()) return true;
                if (!Press("BtnLater")) Press("CloseRate");
                return false;
            });
            if (!replayed) return Fail("the replay button never became pressable");
        } else if (ending == Ending::Capped) {
            if (!Press("BtnPause") || !Until(5.0, 0.1, [this] { return Press("BtnRestart"); }))
                return Fail("the pause menu's restart could not be pressed");
            // The restart leaves the pause menu open; the next pick-up would close it, we close it now.
            Until(2.0, 0.1, [this] { return Press("BtnContinue"); });
        } else {
            // A stuck game has no known way out. The reason was noted when it got stuck, so
            // nothing is added here.
            return false;
        }
        return WaitForNewGame();
    }

  private:
    eng::World& world_;
    app::Driver& driver_;
    const BotOptions& options_;
    eng::Random rng_;
    Bitboard board_;
    /// Shapes that measure the room left on a board: a 3x3 square and both five-long lines.
    Bitboard probes_;
    // Size the bitboards were built for. 0 means not built yet, so the first EnsureBitboards on a
    // real board builds them.
    int boardW_ = 0, boardH_ = 0;

    // Returns false in every case so that callers can note the reason and give up in one
    // statement, as in `return Fail(...)` or `ready || Fail(...)`.
    bool Fail(const std::string& why) {
        checks.Note(why);
        return false;
    }

    // Presses a button by name with the driver's command. A reply without "ok" counts as a failed
    // press, which callers polling through Until use to try again.
    bool Press(const std::string& name) {
        eng::Json cmd{{"cmd", "press"}, {"button", name}};
        const eng::Json r = driver_.Handle(cmd.dump());
        return r.contains("ok") && r["ok"] == true;
    }

    /// Steps frames until `ready` holds, testing it every `every` seconds (0: every frame); false after
    /// `limit`.
    bool Until(double limit, double every, const std::function<bool()>& ready) {
        // Seconds become whole frames, at least one, so that `every` = 0 still moves time on. With
        // a frame of 0.02 s, 0.1 s would be 5 frames.
        const int step = std::max(1, static_cast<int>(std::lround(every / app::Driver::kFrame)));
        // The limit is counted in simulated frames, not wall-clock time, so a slow machine doesn't
        // make the waits time out earlier.
        const int64_t last =
            world_.time.frameCount + static_cast<int64_t>(std::lround(limit / app::Driver::kFrame));
        for (;;) {
            if (ready()) return true;
            // Comes after the test of `ready`, so a condition that comes true on the last step
            // still counts. Since time moves by whole steps, the wait may run past the limit by
            // less than one step.
            if (world_.time.frameCount >= last || driver_.QuitRequested()) return false;
            driver_.StepFrames(step);
        }
    }

    /// A cell whose line has cleared but which has not broken yet (the line test still counts it).
    static bool Breaking(const game::Grid* g) { return g->TypeId == game::Code::Free && g->haveBlockCell; }

    bool Settled() const {
        const game::GameplayControl* gc = game::GameplayControl::instance;
        if (!gc) return false;
        for (const game::Grid* g : gc->ListAllGrids)
            if (Breaking(g)) return false;
        return true;
    }

    /// A new game is ready once its board has swept in and its tray has been dealt.
    bool WaitForNewGame() {
        // Nothing in the tests below tells a new game from the old one. After a capped game the
        // old board is not failed and may still show its tray, so some time has to pass before the
        // first look.
        driver_.Advance(0.5);
        const bool ready = Until(10.0, 0.0, [this] {
            const game::GameplayControl* gc = game::GameplayControl::instance;
            // An active moveBlock also counts as not ready, so the first drag doesn't begin on top
            // of another one.
            if (!gc || gc->IsFailed || (gc->moveBlock && gc->moveBlock->gameObject()->activeSelf()))
                return false;
            for (const game::Grid* g : gc->ListAllGrids)
                if (!g->gameObject()->activeInHierarchy()) return false;
            // One shown piece is enough to take the tray as dealt. With none shown the wait goes
            // on.
            for (const game::Block* b : gc->listStartBlock)
                if (b && b->IsShownPiece()) return Settled();
            return false;
        });
        return ready || Fail("a new Classic game did not get ready");
    }

    /// After a drop: the game's own check 0.45 s later (fit flags, lose test, save), then the last breaking
    /// cells.
    void SettleAfterDrop() {
        // Rounds up and adds two frames so that the game's check has run before the board is read.
        // With a frame of 0.02 s, 0.45 s is 22.5 frames, rounded to 23, and 25 are stepped.
        driver_.StepFrames(static_cast<int>(std::ceil(0.45 / app::Driver::kFrame)) + 2);
        Until(2.0, 0.0, [this] { return Settled(); });
    }

    // Succeeds only if the game reports the piece placed on the very anchor asked for. A piece
    // that landed elsewhere counts as failed, because the predicted board would not hold for it.
    bool Drag(const Move& m) {
        eng::Json cmd{
            {"cmd", "drag"}, {"slot", m.slot}, {"cell", {board_.XOf(m.anchor), board_.YOf(m.anchor)}}};
        const eng::Json r = driver_.Handle(cmd.dump());
        const bool placed = r.contains("placed") && r["placed"] == true;
        // The type and size are tested before the elements are read, so a reply with no anchor or
        // an odd one gives false.
        const bool onAnchor = r.contains("anchor") && r["anchor"].is_array() && r["anchor"].size() == 2 &&
                              r["anchor"][0] == board_.XOf(m.anchor) &&
                              r["anchor"][1] == board_.YOf(m.anchor);
        if (placed && onAnchor) return true;
        ++checks.failedDrags;
        checks.Note("drag " + cmd.dump() + " answered " + r.dump());
        return false;
    }

    // Rebuilds when the board size changes. Shape numbers are positions in listBlockData, and a
    // tray block's id is used as that number, so the list's order must match the ids.
    void EnsureBitboards(const game::GameplayControl& gc) {
        if (boardW_ == gc.SizeMatrixX && boardH_ == gc.SizeMatrixY && board_.Valid()) return;
        boardW_ = gc.SizeMatrixX;
        boardH_ = gc.SizeMatrixY;
        board_ = Bitboard(boardW_, boardH_, game::GameManager::Pieces().listBlockData);
        // The braces zero the frames, so only the cells set below belong to the shapes. The square
        // takes indices 1 to 3 both ways, and the lines run from 0 to 4 through the middle index
        // 2.
        bot::Frame square{}, row{}, column{};
        for (size_t a = 1; a <= 3; ++a)
            for (size_t b = 1; b <= 3; ++b) square[a][b] = 1;
        for (size_t i = 0; i < 5; ++i) {
            row[i][2] = 1;
            column[2][i] = 1;
        }
        // Built to the same size as board_, so cell numbers mean the same in both. The order is
        // fixed: both Room functions ask for the square as shape 0 and the two lines as 1 and 2.
        probes_ = Bitboard(boardW_, boardH_, {square, row, column});
        // The failure is just noted here. Choose then finds board_ invalid and returns no move,
        // and PlayGame ends as Stuck unless the game fails by itself.
        if (!board_.Valid()) Fail("the board is too big for the bitboard");
    }

    Mask Occupied(const game::GameplayControl& gc) const {
        Mask m;
        for (int y = 0; y < boardH_; ++y)
            for (int x = 0; x < boardW_; ++x) {
                const game::Grid* g = gc.GridAt(x, y);
                // A position without a grid counts as occupied, so no piece is aimed at it. A cell
                // that is still breaking has the Free type and counts as free.
                if (!g || g->TypeId != game::Code::Free) m.Set(board_.Index(x, y));
            }
        return m;
    }

    /// How much room a board leaves: free cells, places for a 3x3 square and for five-long lines, less
    /// the free cells cut off from every other free cell (only a single square will ever use them).
    int Room(Mask board) const {
        const Mask all = board_.All();
        const Mask free = Minus(all, board);
        // These masks stop the sideways shifts from wrapping between rows. On a board 8 wide, cell
        // 7 ends the first row, and shifted by 1 it lands on cell 8, the start of the second.
        // notFirst drops that bit, or the two would pass for neighbours.
        Mask notFirst, notLast;
        for (int y = 0; y < boardH_; ++y)
            for (int x = 0; x < boardW_; ++x) {
                if (x > 0) notFirst.Set(board_.Index(x, y));
                if (x < boardW_ - 1) notLast.Set(board_.Index(x, y));
            }
        const Mask leftFree = free.Shifted(1) & notFirst;   // the cell to the left is free
        const Mask rightFree = free.Shifted(-1) & notLast;  // the cell to the right is free
        const Mask aboveFree = free.Shifted(boardW_) & all;
        const Mask belowFree = free.Shifted(-boardW_) & all;
        // Free cells with none of their four neighbours free. Diagonal neighbours don't help.
        const int lonely = Minus(free, leftFree | rightFree | aboveFree | belowFree).Count();
        const int squares3 = probes_.FitAnchors(board, 0).Count();
        const int lines5 = probes_.FitAnchors(board, 1).Count() + probes_.FitAnchors(board, 2).Count();
        // An empty 8x8 board has 64 free cells, 36 places for the square and 32 for each line: 64
        // + 108 + 64 = 236. A lone free cell adds 1 and costs 5, so leaving one makes the board
        // worse by 4.
        return free.Count() + 3 * squares3 + lines5 - 5 * lonely;
    }

    /// Every legal move (tray slot order, then anchor order), checked against the game's own fit test.
    std::vector<Move> LegalMoves(const game::GameplayControl& gc, Mask occupied) {
        std::vector<Move> moves;
        for (size_t s = 0; s < gc.listStartBlock.size(); ++s) {
            game::Block* b = gc.listStartBlock[s];
            // Slots whose piece has been played are skipped but keep their index, since the drag
            // command names the slot.
            if (!b || !b->IsShownPiece()) continue;
            const Mask fit = board_.FitAnchors(occupied, b->id);
            // Goes over all cells, not just those in the mask, so that a disagreement either way
            // is found. It is only counted: the moves below follow the bitboard's mask.
            for (int a = 0; a < board_.Cells(); ++a) {
                game::Grid* g = gc.GridAt(board_.XOf(a), board_.YOf(a));
                const bool gameFits = g && g->FitsAt(b->id);
                if (gameFits != fit.Test(a)) {
                    ++checks.fitDisagreements;
                    checks.Note("shape " + std::to_string(b->id) + " at cell " + std::to_string(a) +
                                ": the game says " + (gameFits ? "fits" : "does not fit"));
                }
            }
            if (b->haveMatchPos() != fit.Any()) {
                ++checks.fitDisagreements;
                checks.Note("slot " + std::to_string(s) +
                            ": the tray's fit flag disagrees with the bitboard");
            }
            // A piece the tray marks as placing nowhere cannot be picked up.
            if (!b->haveMatchPos()) continue;
            // While a tutorial guides the first drop, only its target cells take a piece.
            const bool guided = game::PlayServices::IsShowingTutorial();
            // Takes the lowest bit first, which gives the ascending anchor order that settles ties
            // in Choose.
            for (Mask left = fit; left.Any(); left = left.WithoutLowest()) {
                const int a = left.Lowest();
                if (guided && !game::PlayServices::IsTutorialTarget(board_.XOf(a), board_.YOf(a))) continue;
                moves.push_back({static_cast<int>(s), b->id, a});
            }
        }
        return moves;
    }

    std::optional<Move> Choose(game::GameplayControl& gc) {
        // Must come first: Occupied and LegalMoves use the board size and cell numbering set here.
        EnsureBitboards(gc);
        if (!board_.Valid()) return std::nullopt;
        const Mask occupied = Occupied(gc);
        const std::vector<Move> moves = LegalMoves(gc, occupied);
        // Besides reporting that nothing fits, this guards the code below: the random pick needs a
        // non-empty range, and the greedy loop needs at least one move to point at.
        if (moves.empty()) return std::nullopt;
        // Relies on Range leaving out its upper bound: with 5 moves the index must be 0 to 4.
        if (options_.policy == Policy::Random)
            return moves[static_cast<size_t>(rng_.Range(0, static_cast<int>(moves.size())))];
        if (options_.policy == Policy::Search) {
            // The legal moves above are the game's own answers; they seed the first drop of the search.
            std::array<int, 3> shapes{-1, -1, -1};
            // A shown piece with no legal move keeps an empty mask. The search can't open with it,
            // but still counts it as a tray piece that may become placeable after a clear.
            std::array<bot::Bits, 3> fits{};
            for (size_t s = 0; s < gc.listStartBlock.size() && s < 3; ++s)
                if (const game::Block* b = gc.listStartBlock[s]; b && b->IsShownPiece()) shapes[s] = b->id;
            for (const Move& m : moves) fits[static_cast<size_t>(m.slot)] |= bot::Bits{1} << m.anchor;
            bot::SearchBoard start;
            // Here each occupied cell also fills its line and goes when the line clears. The
            // sticky, valuable and watched masks stay 0, so a finished board is scored on lines,
            // room and unplaced pieces. With the default weights, a drop clearing two lines earns
            // 2 x 1000 + 400 = 2400, and a piece left over costs 200000.
            start.occupied = start.filled = occupied.bits();
            bot::TraySearch search(board_, probes_, bot::SearchWeights{});
            const bot::SearchResult best = search.Best(start, shapes, fits);
            // Slot -1 would mean that the search found no drop. The greedy choice below then
            // decides.
            if (best.first.slot >= 0) return Move{best.first.slot, best.first.shape, best.first.anchor};
        }
        // Most lines first; among those, the most room left. The first of equals wins.
        const Move* best = nullptr;
        // Starting at -1 lets the first move win even with no line cleared, so `best` is set
        // before it is used. bestRoom needs no special start, because it is compared only when the
        // line counts are equal.
        int bestLines = -1, bestRoom = 0;
        for (const Move& m : moves) {
            const bot::Outcome o = board_.Place(occupied, m.shape, m.anchor);
            const int lines = o.Lines();
            // Fewer lines can't win whatever the room, so the costlier Room is skipped.
            if (lines < bestLines) continue;
            const int room = Room(o.board);
            if (lines > bestLines || room > bestRoom) {
                best = &m;
                bestLines = lines;
                bestRoom = room;
            }
        }
        return *best;
    }
};

struct Summary {
    double mean = 0, median = 0;
    int min = 0, max = 0;
};

// Takes a copy because it sorts. An empty list gives all zeros. For 4, 1, 9, 2 the sorted order is
// 1, 2, 4, 9, so the median is (2 + 4) / 2.0 = 3 and the mean 4. Dividing by 2.0 keeps a half that
// integers would lose.
Summary Summarise(std::vector<int> v) {
    Summary s;
    if (v.empty()) return s;
    std::sort(v.begin(), v.end());
    double sum = 0;
    for (int x : v) sum += x;
    s.mean = sum / static_cast<double>(v.size());
    const size_t n = v.size();
    s.median = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
    s.min = v.front();
    s.max = v.back();
    return s;
}

// Rounds halves away from zero. With 2 digits, 3.14159 becomes 314.159, then 314, then 3.14.
double Round(double v, int digits) {
    const double k = std::pow(10.0, digits);
    return std::round(v * k) / k;
}

eng::Json ToJson(const Summary& s) {
    return {{"mean", Round(s.mean, 2)}, {"median", Round(s.median, 2)}, {"min", s.min}, {"max", s.max}};
}

}  // namespace

// Exit codes: 0 for a finished run whose checks agree, 1 when the run could not start or finish, 2
// for bad arguments, 3 when it finished but a check failed.
int main(int argc, char** argv) {
    // Looks for help before parsing, so it works without the required flags or next to a wrong
    // one.
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--help" || std::string(argv[i]) == "-h") {
            std::cout << kUsage;
            return 0;
        }
    std::string error;
    const std::optional<BotOptions> parsed = ParseArgs(argc, argv, error);
    if (!parsed) {
        std::cerr << "bw_bot: " << error << "\n" << kUsage;
        return 2;
    }
    const BotOptions& opt = *parsed;

    // Declared outside the inner block so that the folder outlives the world that saves into it.
    std::unique_ptr<TempFolder> temp;
    std::string dataDir = opt.dataDir;
    if (dataDir.empty()) {
        temp = std::make_unique<TempFolder>("bw_bot");
        dataDir = temp->path();
        if (dataDir.empty()) {
            std::cerr << "bw_bot: cannot make a temporary data folder\n";
            return 1;
        }
    }

    app::Options o;
    o.headless = true;
    o.dataDir = dataDir;
    o.seed = opt.seed;
    o.seedGiven = true;

    // Tells the log sink where to count. While it is null, during start-up and again during
    // shutdown, messages are dropped, because no bot exists to hold the counts.
    Checks* liveChecks = nullptr;
    eng::Log::SetEcho(false);
    eng::Log::SetSink([&liveChecks](eng::LogLevel level, const std::string& msg) {
        if (!liveChecks || level == eng::LogLevel::Info) return;
        if (level == eng::LogLevel::Warning) ++liveChecks->logWarnings;
        if (level == eng::LogLevel::Error) {
            ++liveChecks->logErrors;
            liveChecks->Note("log: " + msg);
        }
    });

    const auto runStart = Clock::now();
    std::vector<GameResult> results;
    Checks checks;
    bool ok = true;
    {
        // The world, driver and bot live only in this block, so the game is shut down before the
        // results are worked out.
        auto world = app::MakeHeadlessWorld(o);
        // Nobody reads the driver's event log here; recording every sound of thousands of moves only costs.
        world->events.enabled = false;
        app::StartGame(*world);
        app::Driver driver(*world, [](const std::string&) { return false; });
        app::RegisterGameHooks(driver, *world);
        Bot bot(*world, driver, opt);
        liveChecks = &bot.checks;
        ok = bot.EnterClassic();
        // A stuck game's result is stored before the loop stops, so it still appears in the
        // report. NextGame is skipped after the last game.
        for (int g = 0; ok && g < opt.games; ++g) {
            results.push_back(bot.PlayGame());
            const GameResult& r = results.back();
            if (!opt.json)
                std::printf("game %d: moves %d, score %d, lines %d%s\n", g + 1, r.moves, r.score, r.lines,
                            r.ending == Ending::Lost     ? ""
                            : r.ending == Ending::Capped ? " (capped)"
                                                         : " (stuck)");
            if (r.ending == Ending::Stuck) ok = false;
            if (ok && g + 1 < opt.games) ok = bot.NextGame(r.ending);
        }
        // Must be cleared before the block ends, or a message logged while the world shuts down
        // would write to a destroyed bot. The checks are copied out for the same reason.
        liveChecks = nullptr;
        checks = bot.checks;
        if (world->storage()) world->storage()->Flush();
    }
    // The sink holds a reference to a local variable of main, so it is removed before that goes
    // out of scope.
    eng::Log::SetSink({});
    const double runWall = std::chrono::duration<double>(Clock::now() - runStart).count();

    std::vector<int> scores, moves, lines;
    int64_t frames = 0;
    double moveWall = 0, decideWall = 0;
    for (const GameResult& r : results) {
        scores.push_back(r.score);
        moves.push_back(r.moves);
        lines.push_back(r.lines);
        frames += r.moveFrames;
        moveWall += r.moveWall;
        decideWall += r.decideWall;
    }
    // At least 1, so that a run that never placed a piece doesn't divide by zero in the averages
    // below.
    const int totalMoves = std::max(1, [&] {
        int n = 0;
        for (int m : moves) n += m;
        return n;
    }());
    const Summary sScore = Summarise(scores), sMoves = Summarise(moves), sLines = Summarise(lines);
    const double simPerMove = static_cast<double>(frames) * app::Driver::kFrame / totalMoves;
    const double wallPerMoveMs = moveWall * 1000.0 / totalMoves;
    const double decidePerMoveUs = decideWall * 1e6 / totalMoves;
    // Log warnings and errors are left out: they are reported, but don't fail the run.
    const bool checksClean =
        checks.fitDisagreements == 0 && checks.predictionMismatches == 0 && checks.failedDrags == 0;

    if (opt.json) {
        eng::Json games = eng::Json::array();
        for (size_t i = 0; i < results.size(); ++i) {
            const GameResult& r = results[i];
            games.push_back(
                {{"game", i + 1},
                 {"moves", r.moves},
                 {"score", r.score},
                 {"lines", r.lines},
                 {"ending", EndingName(r.ending)},
                 {"sim_seconds", Round(static_cast<double>(r.moveFrames) * app::Driver::kFrame, 3)}});
        }
        eng::Json out{{"policy", PolicyName(opt.policy)},
                      {"seed", opt.seed},
                      {"games_requested", opt.games},
                      {"max_moves", opt.maxMoves},
                      {"games", std::move(games)},
                      {"summary",
                       {{"games", results.size()},
                        {"score", ToJson(sScore)},
                        {"moves", ToJson(sMoves)},
                        {"lines", ToJson(sLines)},
                        {"sim_seconds_per_move", Round(simPerMove, 4)}}},
                      {"checks",
                       {{"fit_disagreements", checks.fitDisagreements},
                        {"prediction_mismatches", checks.predictionMismatches},
                        {"failed_drags", checks.failedDrags},
                        {"log_warnings", checks.logWarnings},
                        {"log_errors", checks.logErrors},
                        {"problems", checks.firstProblems}}},
                      {"ok", ok && checksClean}};
        // Wall-clock figures differ from run to run even with the same seed, so they go into the
        // JSON on request only.
        if (opt.timings)
            out["timings"] = {{"wall_ms_per_move", Round(wallPerMoveMs, 3)},
                              {"decide_us_per_move", Round(decidePerMoveUs, 1)},
                              {"wall_seconds", Round(runWall, 3)}};
        std::cout << out.dump() << "\n";
    } else {
        std::printf("summary: %zu game(s), policy %s, seed %llu\n", results.size(), PolicyName(opt.policy),
                    static_cast<unsigned long long>(opt.seed));
        std::printf("  score: mean %.1f, median %.1f, min %d, max %d\n", sScore.mean, sScore.median,
                    sScore.min, sScore.max);
        std::printf("  moves per game: mean %.1f, median %.1f, min %d, max %d\n", sMoves.mean, sMoves.median,
                    sMoves.min, sMoves.max);
        std::printf("  lines per game: mean %.1f, median %.1f, min %d, max %d\n", sLines.mean, sLines.median,
                    sLines.min, sLines.max);
        std::printf("  per move: %.3f s simulated\n", simPerMove);
        std::printf(
            "  checks: %d fit disagreement(s), %d prediction mismatch(es), %d failed drag(s), %d log "
            "error(s)\n",
            checks.fitDisagreements, checks.predictionMismatches, checks.failedDrags, checks.logErrors);
        std::printf("  timings: %.3f ms wall per move (%.1f us choosing), %.2f s in all\n", wallPerMoveMs,
                    decidePerMoveUs, runWall);
        for (const std::string& p : checks.firstProblems) std::printf("  problem: %s\n", p.c_str());
    }
    // The report has been printed by now, even for a run that broke off. A broken run takes
    // precedence over failed checks, so 3 means that all the games were played.
    if (!ok) return 1;
    return checksClean ? 0 : 3;
}
