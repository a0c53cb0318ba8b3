// The plain board state against the board on screen: whole Classic games dealt by the game itself, where
// after every drop the state read off the scene must be what the rules core and the bot's bitboard make
// of the state before it, the stored game must be the state's record, and the lose test must agree with
// the state's fit answers.
#include <sstream>
#include <string>

#include "../../tools/Bitboard.h"
#include "board_test_fixture.h"
#include "engine/Random.h"
#include "play/QuestKinds.h"
#include "rules/BoardState.h"
#include "rules/Rules.h"

namespace boardtest {
namespace {

using game::rules::BoardState;
using game::rules::TraySlot;

class BoardStateTest : public BoardTest {
  protected:
    const std::vector<game::BlockGrid>& Shapes() const { return game::GameManager::Pieces().listBlockData; }

    static bot::Mask Occupied(const bot::Bitboard& bb, const BoardState& s) {
        bot::Mask m;
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x)
                if (!s.At(x, y).Free()) m.Set(bb.Index(x, y));
        return m;
    }

    static std::string Text(const BoardState& s) {
        std::string t;
        for (int y = 0; y < s.height; ++y) {
            for (int x = 0; x < s.width; ++x) {
                const auto& c = s.At(x, y);
                t += c.TypeId == game::Code::Block ? static_cast<char>('0' + c.gridCol)
                     : c.haveBlockCell             ? '~'
                                                   : '.';
            }
            t += '\n';
        }
        return t;
    }

    /// The stored Classic game must be `s`: its settled blocks with their colours, its score, its tray.
    static void ExpectStored(const BoardState& s, const char* when) {
        SCOPED_TRACE(when);
        const game::DataSaveModule& r = game::GameManager::RecordForTests();
        EXPECT_EQ(r.CurrentScore, s.Score);
        std::string stored, want;
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < 10; ++x) {
                const auto i = static_cast<size_t>(x * 10 + y);
                stored += r.board.Get(i, -9) == 1 ? static_cast<char>('0' + r.boardColor.Get(i, -9)) : '.';
                const game::rules::BoardCell c = s.Get(x, y);
                want += c.TypeId == game::Code::Block && c.haveBlockCell ? static_cast<char>('0' + c.gridCol)
                                                                         : '.';
            }
            stored += '\n';
            want += '\n';
        }
        EXPECT_EQ(stored, want);
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(r.startIds.Get(i, -9), s.tray[i].id) << "slot " << i;
            EXPECT_EQ(r.startBlockColor.Get(i, -9), s.tray[i].blockColor) << "slot " << i;
            EXPECT_EQ(r.startBlockVisible.Get(i, -9), s.tray[i].inTray ? 1 : 0) << "slot " << i;
        }
    }

    struct GameFigures {
        int drops = 0, clearingDrops = 0, deals = 0;
        bool lost = false;
    };

    /// Plays one game of at most `maxDrops` drops through the real finger path, choosing among the fitting
    /// drops at random, and checks the state after each.
    GameFigures PlayChecked(uint32_t seed, int maxDrops) {
        eng::Random rng(seed);
        const bot::Bitboard bb(gc->SizeMatrixX, gc->SizeMatrixY, Shapes());
        GameFigures f;
        for (int drop = 0; drop < maxDrops; ++drop) {
            const BoardState before = gc->BoardStateNow();
            const bot::Mask occupied = Occupied(bb, before);
            // Every fitting (slot, anchor) of the tray, as the state's fit test finds them.
            std::vector<std::pair<int, int>> moves;
            for (int slot = 0; slot < 3; ++slot) {
                const TraySlot& t = before.tray[static_cast<size_t>(slot)];
                if (!t.inTray) continue;
                const game::rules::CellState cells = before.Cells();
                for (int y = 0; y < before.height; ++y)
                    for (int x = 0; x < before.width; ++x)
                        if (game::rules::Fits(cells, Shapes()[static_cast<size_t>(t.id)], x, y))
                            moves.emplace_back(slot, bb.Index(x, y));
                EXPECT_EQ(bb.FitAnchors(occupied, t.id).Any(), Slot(slot)->haveMatchPos()) << "slot " << slot;
            }
            if (moves.empty()) {
                EXPECT_TRUE(gc->IsFailed) << "nothing fits, yet the game goes on\n" << Text(before);
                f.lost = true;
                return f;
            }
            EXPECT_FALSE(gc->IsFailed) << "lost with a piece that fits\n" << Text(before);
            // A plain greedy player, so the games run long: the most lines, then the most room left for a
            // long bar or a square; ties (and one drop in five) at random.
            auto room = [&](const std::pair<int, int>& m) {
                const int id = before.tray[static_cast<size_t>(m.first)].id;
                const bot::Outcome o = bb.Place(occupied, id, m.second);
                return 1000 * o.Lines() + bb.FitAnchors(o.board, kLine5H).Count() +
                       bb.FitAnchors(o.board, kLine5V).Count() + bb.FitAnchors(o.board, kSquare2).Count();
            };
            std::pair<int, int> chosen =
                moves[static_cast<size_t>(rng.Range(0, static_cast<int>(moves.size())))];
            if (rng.Range(0, 5) != 0) {
                int best = room(chosen);
                for (const auto& m : moves)
                    if (const int r = room(m); r > best) {
                        best = r;
                        chosen = m;
                    }
            }
            const auto [slot, anchor] = chosen;
            const int x = bb.XOf(anchor), y = bb.YOf(anchor);
            const TraySlot piece = before.tray[static_cast<size_t>(slot)];
            std::ostringstream where;
            where << "drop " << drop << ": shape " << piece.id << " from slot " << slot << " at (" << x
                  << ", " << y << ")\n"
                  << Text(before);
            SCOPED_TRACE(where.str());

            BoardState want = before;
            const game::rules::DropResult core =
                game::rules::Drop(want, Shapes()[static_cast<size_t>(piece.id)], x, y, piece.blockColor);
            const bot::Outcome fast = bb.Place(occupied, piece.id, anchor);
            EXPECT_TRUE(core.placed);
            EXPECT_EQ(core.rows, fast.rows);
            EXPECT_EQ(core.columns, fast.columns);

            Drag(slot, x, y);
            // Stored as it lands, the clears' breaks still to come.
            ExpectStored(gc->BoardStateNow(), "at the drop");
            Run(0.65f);  // every break of a row and a column, and the fit check 0.45 s after the drop

            const BoardState after = gc->BoardStateNow();
            EXPECT_EQ(Text(after), Text(want));
            EXPECT_TRUE(after.cells == want.cells);
            EXPECT_EQ(Occupied(bb, after).lo, fast.board.lo);
            EXPECT_EQ(Occupied(bb, after).hi, fast.board.hi);
            EXPECT_EQ(after.Score, want.Score);
            EXPECT_EQ(after.ComboMatchCount, core.Lines() > 0 ? before.ComboMatchCount + 1 : 0);
            // The slot is used; when it was the last, three new pieces are dealt.
            bool anyLeft = false;
            for (int i = 0; i < 3; ++i)
                anyLeft = anyLeft || (i != slot && before.tray[static_cast<size_t>(i)].inTray);
            for (int i = 0; i < 3; ++i) {
                const TraySlot& t = after.tray[static_cast<size_t>(i)];
                if (!anyLeft)
                    EXPECT_TRUE(t.inTray) << "slot " << i << " of the new deal";
                else if (i == slot)
                    EXPECT_FALSE(t.inTray);
                else
                    EXPECT_EQ(t, before.tray[static_cast<size_t>(i)]) << "slot " << i;
            }
            if (!gc->IsFailed) ExpectStored(after, "once settled");
            ++f.drops;
            f.clearingDrops += core.Lines() > 0;
            f.deals += !anyLeft;
            if (::testing::Test::HasFailure()) return f;
        }
        return f;
    }
};

TEST_F(BoardStateTest, WholeClassicGamesAgreeWithTheRulesTheBitboardAndTheSave) {
    StartClassic();
    // Two games on the board the game deals; the second goes on from the first's end after a restart.
    int drops = 0, clearing = 0, deals = 0;
    for (const uint32_t seed : {11u, 29u}) {
        SCOPED_TRACE("choices seeded " + std::to_string(seed));
        if (gc->IsFailed) {
            gc->StartNewGame();
            Run(1.0f);
        }
        ASSERT_FALSE(gc->IsFailed);
        // Closed and opened again mid-game: the board, tray and score come back as the state stood.
        const GameFigures early = PlayChecked(seed, 25);
        drops += early.drops;
        clearing += early.clearingDrops;
        deals += early.deals;
        if (HasFailure()) return;
        if (!gc->IsFailed) {
            const BoardState closed = gc->BoardStateNow();
            OpenWorld();
            StartClassic();
            const BoardState opened = gc->BoardStateNow();
            EXPECT_EQ(Text(opened), Text(closed));
            EXPECT_EQ(opened.Score, closed.Score);
            for (size_t i = 0; i < 3; ++i) {
                if (!closed.tray[i].inTray) continue;
                EXPECT_EQ(opened.tray[i], closed.tray[i]) << "slot " << i;
            }
        }
        const GameFigures f = PlayChecked(seed, 70);
        drops += f.drops;
        clearing += f.clearingDrops;
        deals += f.deals;
        if (HasFailure()) return;
    }
    // The games went far enough to mean something: many clears, several deals.
    EXPECT_GE(drops, 60);
    EXPECT_GE(clearing, 8);
    EXPECT_GE(deals, 10);
}

// Mid-clear, on a board that is not square, with holes and blocked tiles: the fit and line tests read off
// the state answer what the board's own tests answer. A cell whose break is pending is free for the one
// and filled for the other; a swapped width and height or a wrong cell order shows here.
TEST_F(BoardStateTest, MidClearTheStatesFitAndLineAnswersAreTheBoards) {
    StartClassic();
    gc->PlaceCells(7, 11);
    DrawBoard({"O#....X", "######.", "..#....", "O.#...X", "..#....", "..#....", "..#....", "..#....",
               "..#....", "..#....", "..#...."});
    SetTray(kSingle, kSingle, kSingle);
    Drag(0, 6, 1);  // completes row 1; its far end is still breaking below
    const BoardState s = gc->BoardStateNow();
    ASSERT_EQ(s.width, 7);
    ASSERT_EQ(s.height, 11);
    ASSERT_TRUE(Cell(0, 1)->haveBlockCell && Cell(0, 1)->TypeId == game::Code::Free) << "a break is pending";
    const game::rules::CellState cells = s.Cells();
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
            SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
            for (int id : {kSingle, kLine3H, kLine4V, kLine5H, kSquare2})
                EXPECT_EQ(game::rules::Fits(cells, Shapes()[static_cast<size_t>(id)], x, y),
                          Cell(x, y)->FitsAt(id))
                    << "shape " << id;
            EXPECT_EQ(cells.Filled(x, y), Cell(x, y)->haveBlockCell);
            EXPECT_EQ(game::rules::LinesAt(cells, x, y).Any(), !gc->CheckMatch(Cell(x, y)).empty());
        }
    // Nothing settled is stored for the cells still breaking.
    const game::ClassicGameRecord rec = game::ClassicRecordOf(s);
    EXPECT_EQ(rec.board[0 * 10 + 1], 0);
    EXPECT_EQ(rec.board[2 * 10 + 2], 1);
}

// Each of the cell's fields lands in the state field of its name, and each quest counter in its kind's
// place: every field set to a value of its own, so a swapped pair shows.
TEST_F(BoardStateTest, EveryCellFieldAndQuestCounterLandsInItsOwnPlace) {
    StartClassic();
    using game::rules::BoardCell;
    const struct {
        const char* name;
        int Grid::*grid;
        int BoardCell::*state;
    } fields[] = {
        {"TypeId", &Grid::TypeId, &BoardCell::TypeId},
        {"LevelIceNormal", &Grid::LevelIceNormal, &BoardCell::LevelIceNormal},
        {"LevelIceSpread", &Grid::LevelIceSpread, &BoardCell::LevelIceSpread},
        {"LevelChocolate", &Grid::LevelChocolate, &BoardCell::LevelChocolate},
        {"LevelChainIron", &Grid::LevelChainIron, &BoardCell::LevelChainIron},
        {"LevelBubbleBig", &Grid::LevelBubbleBig, &BoardCell::LevelBubbleBig},
        {"LevelCakeCream", &Grid::LevelCakeCream, &BoardCell::LevelCakeCream},
        {"IdCakeCream", &Grid::IdCakeCream, &BoardCell::IdCakeCream},
        {"LevelBoxIron", &Grid::LevelBoxIron, &BoardCell::LevelBoxIron},
        {"LevelBubble", &Grid::LevelBubble, &BoardCell::LevelBubble},
        {"LevelGhost", &Grid::LevelGhost, &BoardCell::LevelGhost},
        {"LevelBrick", &Grid::LevelBrick, &BoardCell::LevelBrick},
        {"TimeBlockTime", &Grid::TimeBlockTime, &BoardCell::TimeBlockTime},
        {"TimeBombIce", &Grid::TimeBombIce, &BoardCell::TimeBombIce},
        {"TimeEmptyBall", &Grid::TimeEmptyBall, &BoardCell::TimeEmptyBall},
        {"TimeBlockGrey", &Grid::TimeBlockGrey, &BoardCell::TimeBlockGrey},
        {"TimeBombToxic", &Grid::TimeBombToxic, &BoardCell::TimeBombToxic},
        {"TimeRocketToxic", &Grid::TimeRocketToxic, &BoardCell::TimeRocketToxic},
        {"SkinDog", &Grid::SkinDog, &BoardCell::SkinDog},
    };
    Grid* g = Cell(3, 7);
    int v = 100;
    for (const auto& f : fields) g->*f.grid = v++;
    g->gridCol = game::BC_5;
    g->haveBlockCell = true;
    g->DestroyItemFly = true;
    for (size_t k = 0; k < game::kQuestKindCount; ++k)
        gc->*game::QuestKinds()[k].counter = 200 + static_cast<int>(k);

    const BoardState s = gc->BoardStateNow();
    const BoardCell& c = s.At(3, 7);
    v = 100;
    for (const auto& f : fields) EXPECT_EQ(c.*f.state, v++) << f.name;
    EXPECT_EQ(c.gridCol, 5);
    EXPECT_TRUE(c.haveBlockCell);
    EXPECT_TRUE(c.DestroyItemFly);
    EXPECT_FALSE(c.DestroyItemFall);
    EXPECT_EQ(s.At(7, 3), BoardCell{}) << "the cell across the diagonal is untouched";
    for (const game::QuestKindInfo& q : game::QuestKinds())
        EXPECT_EQ(s.quests[static_cast<size_t>(q.kind)], gc->*q.counter) << q.name;
}

}  // namespace
}  // namespace boardtest
