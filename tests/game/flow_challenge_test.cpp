// A Challenge level from start to end: build, conveyor, limits and spotlight, win, ad gate, popups.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "challenge_test_fixture.h"
#include "engine/UI.h"
#include "play/QuestKinds.h"
#include "scenes/HudLayout.h"
#include "scenes/PlayBoardLayout.h"
#include "scenes/PopupLayout.h"
#include "screens/LosePopupControl.h"
#include "screens/ScreenServices.h"
#include "screens/UITopControl.h"
#include "screens/WinPopupControl.h"
#include "services/Analytics.h"

namespace {

using boardtest::ChallengeTest;
using boardtest::LevelFromRows;
using boardtest::TileAt;
using game::Grid;

// Used by the brick case below: after a drop in column 0 of a three-cell row it just fits the two
// cells left, and one brick on either shuts it out.
constexpr int kLine2H = 1;  // the centre and the cell right of it

/// The Challenge board with what the real play scene adds around it for an ending: the popups, the two
/// limit indicators, a spotlight, analytics, and full-screen ads that wait until the test closes them.
class FlowTest : public ChallengeTest {
  protected:
    eng::GameObject* infoTime = nullptr;
    eng::GameObject* infoMove = nullptr;
    // Together these stand in for the ad: the count goes up when the game asks for one, and the
    // game's own callback is kept. What follows the ad does not run until a test calls adClosed.
    int adRequests = 0;
    std::function<void()> adClosed;

    void SetUp() override {
        ChallengeTest::SetUp();
        eng::GameObject* canvas = world->CreateObject("Canvas");
        canvas->AddComponent<eng::Canvas>();
        game::BuildPopups(*world, canvas);
        game::WirePopups(*world);

        game::UITopControl* top = game::UITopControl::instance;
        // Makes a hidden indicator with a text child and hands the text back through the pointer.
        // The callers store the object both in the fixture and in the top bar, so the tests watch
        // the same objects that the game switches.
        auto indicator = [&](const char* name, eng::Text** text) {
            eng::GameObject* g = world->CreateObject(name, canvas);
            g->AddComponent<eng::RectTransform>();
            *text = world->CreateObject(std::string("Txt") + name, g)->AddComponent<eng::Text>();
            g->SetActive(false);
            return g;
        };
        infoTime = top->InfoTime = indicator("InfoTime", &top->TxtTime);
        infoMove = top->InfoMove = indicator("InfoMove", &top->TxtMove);
        gc->FocusTus = world->CreateObject("FocusTus", canvas);
        // The loss tests read the spotlight's size from this component.
        gc->FocusTus->AddComponent<eng::RectTransform>();
        gc->FocusTus->SetActive(false);
        gc->SuperImage = world->CreateObject("SuperImage", canvas);
        gc->SuperImage->SetActive(false);

        world->CreateObject("Analytics")->AddComponent<game::Analytics>();
        game::Analytics::SetAnalyticsCollectionEnabled(true);
        game::ScreenServices::Hooks().showFull = [this](std::function<void()> closed) {
            ++adRequests;
            adClosed = std::move(closed);
        };
    }

    void TearDown() override {
        // The ad hook captures this fixture, so it must be gone before the fixture is.
        game::ScreenServices::Reset();
        ChallengeTest::TearDown();
    }

    /// Starts `L` as level `level` of a list of `count` levels (all copies of it), as the game does.
    void StartAt(const game::MapInfor& L, int level, int count) {
        // The count is the length of the list, including the empty entry 0, because levels are
        // numbered from 1. StartAt(L, 3, 4) thus makes level 3 the last one, while a count of 5
        // leaves a level 4 after it. The count must be greater than the level.
        gc->ListMap.assign(static_cast<size_t>(count), L);
        gc->ListMap[0] = game::MapInfor{};
        gc->Level = level;
        // The controller and the saved record must name the same level; the win tests check that
        // both move on.
        game::GameManager::RecordForTests().Level = level;
        gc->StartNewGame();
        Run(3.5f);
    }

    game::LosePopupControl* Lose() const { return gc->LosePopup->GetComponent<game::LosePopupControl>(); }

    /// The real top bar with its quest slots, so that what the board clears is credited to the quests.
    void AddQuestBar() {
        // Call it before the level starts, as the tests below do, and take UITopControl::instance
        // only after it. Without this bar a test has to set the quest counters by hand.
        eng::GameObject* canvas = world->CreateObject("HudCanvas");
        canvas->AddComponent<eng::Canvas>();
        game::BuildHud(*world, canvas);
        game::WirePlayBoard(*world);
        world->FindObject("ModeChallengerRight", true)->SetActive(true);
        Frames(1);
    }

    std::vector<std::string> LevelPlayEvents() const {
        std::vector<std::string> out;
        // Looks through the event queue without emptying it. Events that lack a type or name are
        // passed over through the empty default.
        for (const auto& e : world->events.Peek())
            if (e.value("type", "") == "analytics" && e.value("name", "") == "LevelPlay")
                out.push_back(e["param"].get<std::string>() + "=" + e["value"].get<std::string>());
        return out;
    }

    /// What the level put in every cell, column by column, to compare two starts.
    std::vector<std::vector<int>> Snapshot() const {
        std::vector<std::vector<int>> cells;
        for (const Grid* g : gc->ListAllGrids)
            // Hint marks are left out: the tray's single-place hint uses them too.
            cells.push_back({g->X, g->Y, g->TypeId, g->haveBlockCell, g->IdCakeCream, g->LevelBoxIron,
                             g->DestroyItemFall, game::IsShown(g->RenderGrid), game::IsShown(g->subRender)});
        // X and Y come first in each entry, so sorting gives column order whatever the order of
        // ListAllGrids, and two starts can be compared directly.
        std::sort(cells.begin(), cells.end());
        return cells;
    }
};

/// A 5x4 level with holes, blocks, an iron box, a 2x2 cake, a fruit exit, a hint and a watermelon spot.
game::MapInfor MixedLevel() {
    game::MapInfor L = LevelFromRows({
        "1 0 49 0 1",
        "0 10 0 0 0",
        "0 3 0 0 0",
        "49 0 0 0 1",
    });
    TileAt(L, 1, 1).LevelBoxIron = 2;
    // Tiles are stored column by column, so the cake's main tile (1, 2) has index 1 * 4 + 2 = 6.
    // All four tiles of the cake carry that index, though only the main one has code 3 in the
    // rows.
    const int cakeMain = 1 * L.CountY + 2;
    for (auto [x, y] : {std::pair{1, 2}, {2, 2}, {1, 3}, {2, 3}}) TileAt(L, x, y).IdCake = cakeMain;
    TileAt(L, 3, 3).DestroyItemFall = 1;
    TileAt(L, 0, 1).IsHint = true;
    TileAt(L, 3, 1).BlockSpawnWaterMelon = 1;
    // More blocks than the tests on this level clear, so the level stays open.
    L.CountQuestBlock = 50;
    return L;
}

// First checks what each part of the level became: the cake's code 3 now stands in all four of its
// cells. Then it records the cells and the number of outline pieces, changes the board, starts the
// level again and expects the same record.
TEST_F(FlowTest, LevelStartBuildsTheBoardFromTheAssetAndARestartBuildsItAgain) {
    StartLevel(MixedLevel());

    EXPECT_EQ(Codes(), (std::vector<std::string>{"1 0 49 0 1", "0 10 0 0 0", "0 3 3 0 0", "49 3 3 0 1"}));
    for (auto [x, y] : {std::pair{2, 2}, {1, 3}, {2, 3}})
        EXPECT_EQ(Cell(x, y)->IdCakeCream, 6) << x << "," << y;
    EXPECT_TRUE(Cell(3, 3)->DestroyItemFall);
    EXPECT_FALSE(Cell(3, 2)->DestroyItemFall);
    EXPECT_TRUE(game::IsShown(Cell(0, 1)->hintGrid));
    EXPECT_FALSE(game::IsShown(Cell(2, 0)->RenderGrid)) << "a hole shows no cell";
    EXPECT_TRUE(Cell(2, 0)->haveBlockCell) << "a hole takes no piece";
    ASSERT_EQ(gc->ListGridsSpawnWaterMelon.size(), 1u);
    EXPECT_EQ(gc->ListGridsSpawnWaterMelon[0], Cell(3, 1));
    EXPECT_FALSE(gc->IsFailed);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Slot(i)->IsShownPiece()) << "slot " << i;
    const auto first = Snapshot();
    const size_t outline = gc->gameplayPlaceholder->childCount();
    EXPECT_GT(outline, 0u);

    // Something changes on the board, then the level starts over from its asset.
    SetTray(boardtest::kSingle, boardtest::kSingle, boardtest::kSingle);
    // A block on the free cell (4, 2) makes the board differ from the asset, so a restart that
    // kept old cells would show in the comparison.
    Drag(0, 4, 2);
    Run(0.6f);
    ASSERT_TRUE(Cell(4, 2)->haveBlockCell);
    gc->StartNewGame();
    Run(3.5f);

    EXPECT_EQ(Snapshot(), first);
    // Checked on its own because Snapshot leaves hint marks out.
    EXPECT_TRUE(game::IsShown(Cell(0, 1)->hintGrid));
    EXPECT_EQ(gc->ListGridsSpawnWaterMelon.size(), 1u) << "the lists start empty again";
    EXPECT_EQ(gc->gameplayPlaceholder->childCount(), outline) << "the old outline is gone";
    EXPECT_EQ(gc->ComboMatchCount, 0);
}

/// An empty 8x8 level with a quest that keeps it going (a level without quests is won at once).
game::MapInfor OpenLevel() {
    game::MapInfor L = LevelFromRows(std::vector<std::string>(8, "0 0 0 0 0 0 0 0"));
    L.CountQuestBlock = 40;
    return L;
}

// Deals are random, so one good tray proves little; 30 are dealt. A set drops repeats, so a size
// of 3 means three different values.
TEST_F(FlowTest, FirstTrayHasThreeDifferentShapesAndColours) {
    StartLevel(OpenLevel());
    for (int deal = 0; deal < 30; ++deal) {
        gc->SpawnBlockMove();
        const std::set<int> shapes{Slot(0)->id, Slot(1)->id, Slot(2)->id};
        const std::set<int> colours{Slot(0)->blockColor(), Slot(1)->blockColor(), Slot(2)->blockColor()};
        EXPECT_EQ(shapes.size(), 3u) << "deal " << deal;
        EXPECT_EQ(colours.size(), 3u) << "deal " << deal;
    }
}

// None of the three signs of a drag may appear: no moving piece on show, no drag held, and the
// touched slot not taken as the start of one.
TEST_F(FlowTest, WithTheHammerArmedATouchOnATrayPieceStartsNoDrag) {
    StartLevel(OpenLevel());
    gc->IsBoosterHammer = true;
    FingerDownOnSlot(1);
    EXPECT_FALSE(gc->moveBlock->gameObject()->activeSelf());
    EXPECT_FALSE(gc->DragHeld());
    EXPECT_NE(gc->startBlock(), Slot(1));
}

struct ConveyorCase {
    const char* name;
    int used;  // the slot whose piece is dropped
};

class FlowConveyorTest : public FlowTest, public ::testing::WithParamInterface<ConveyorCase> {};

TEST_P(FlowConveyorTest, TheTrayMovesLeftAndANewPieceEntersOnTheRight) {
    StartLevel(OpenLevel());
    // Three different shapes, so that each piece can be recognised by its id after it has moved.
    SetTray(boardtest::kSingle, boardtest::kLine3H, boardtest::kSquare2);
    const int used = GetParam().used;
    struct Piece {
        int id;
        game::BlockColor col;
    };
    std::vector<Piece> before;
    std::vector<float> home;
    // The resting places are taken before the drop, while nothing moves; afterwards the pieces are
    // on their way.
    for (int i = 0; i < 3; ++i) {
        before.push_back({Slot(i)->id, Slot(i)->blockColor()});
        home.push_back(Slot(i)->gameObject()->position().x);
    }
    Drag(used, 3, 3);
    ASSERT_TRUE(Cell(3, 3)->haveBlockCell);

    // The pieces right of the used slot move one slot left; the others stay.
    std::vector<Piece> expected = before;
    // Dropping the middle piece, for example, leaves the old pieces 0 and 2, which must now be in
    // slots 0 and 1. Slot 2 gets a new piece that differs from both in shape and colour.
    expected.erase(expected.begin() + used);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Slot(i)->id, expected[static_cast<size_t>(i)].id) << "slot " << i;
        EXPECT_EQ(Slot(i)->blockColor(), expected[static_cast<size_t>(i)].col) << "slot " << i;
    }
    EXPECT_NE(Slot(2)->id, Slot(0)->id);
    EXPECT_NE(Slot(2)->id, Slot(1)->id);
    EXPECT_NE(Slot(2)->blockColor(), Slot(0)->blockColor());
    EXPECT_NE(Slot(2)->blockColor(), Slot(1)->blockColor());
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Slot(i)->IsShownPiece());
    // The new piece comes in from the right; a moved piece starts where it stood.
    EXPECT_GT(Slot(2)->gameObject()->position().x, home[2] + 2.f);
    // Slot 0 now holds the piece from slot 1 and must still be drawn over there, or the slide
    // would begin with a jump.
    if (used == 0) {
        EXPECT_GT(Slot(0)->gameObject()->position().x, home[0] + 2.f);
    }
    // With the last slot used, the pieces to its left have no reason to move, so slot 0 is at rest
    // at once.
    if (used == 2) {
        EXPECT_NEAR(Slot(0)->gameObject()->position().x, home[0], 1e-4);
    }

    Run(0.4f);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(Slot(i)->gameObject()->position().x, home[i], 1e-3) << "slot " << i;
}

INSTANTIATE_TEST_SUITE_P(Slots, FlowConveyorTest,
                         ::testing::Values(ConveyorCase{"first", 0}, ConveyorCase{"middle", 1},
                                           ConveyorCase{"last", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

enum class Ending { Moves, Time, NoSpace };

struct LoseCase {
    const char* name;
    int level;
    Ending ending;
    // True when a limit ran out, false when no piece fits; the popup's IsLoseTimeMove must agree.
    bool spotlight;
    // Whether an ad stands before the popup: not on level 1, but on level 3.
    bool ad;
};

class FlowLoseTest : public FlowTest, public ::testing::WithParamInterface<LoseCase> {};

// Every ending goes the same way: play locks, the effect runs, an ad may follow, and then the
// popup opens on a level that has not advanced. Only the way to the loss differs, so the switch
// brings it about and the rest is shared.
TEST_P(FlowLoseTest, AnEndedLevelShowsItsEffectThenTheLosePopupAndRetryPlaysItAgain) {
    const LoseCase& c = GetParam();
    game::MapInfor L = OpenLevel();
    if (c.ending == Ending::Moves) L.MaxMovePlay = 2;
    if (c.ending == Ending::Time) L.MaxTimePlay = 25;
    StartAt(L, c.level, c.level + 1);
    ASSERT_FALSE(gc->IsFailed);

    switch (c.ending) {
        case Ending::Moves:
            EXPECT_TRUE(infoMove->activeSelf());
            EXPECT_FALSE(infoTime->activeSelf());
            ASSERT_EQ(gc->MovePlay, 2);
            SetTray(boardtest::kSingle, boardtest::kSingle, boardtest::kSingle);
            Drag(0, 0, 0);
            Run(0.5f);
            EXPECT_FALSE(gc->IsFailed) << "one move is left";
            Drag(0, 2, 2);
            EXPECT_EQ(game::UITopControl::instance->TxtMove->text, "0");
            break;
        case Ending::Time:
            EXPECT_TRUE(infoTime->activeSelf());
            EXPECT_FALSE(infoMove->activeSelf());
            // StartAt has already run 3.5 s, so this reaches 27.2 s. The clock gets to 0 at 2.3 +
            // 25 = 27.3 s, so one second is still showing here and the next 0.2 s use it up.
            Run(23.7f);  // the clock shows its first second 2.3 s after the start, then ticks each second
            EXPECT_FALSE(gc->IsFailed);
            EXPECT_EQ(gc->TimePlay, 1);
            Run(0.2f);
            EXPECT_EQ(gc->TimePlay, 0);
            EXPECT_FALSE(gc->IsInvoking("CountTimeGame")) << "the clock stops";
            break;
        case Ending::NoSpace:
            // Columns 3 and 7 are filled, so no row has five free cells in a line.
            DrawBoard(std::vector<const char*>(8, "...#...#"));
            // The longest free run in a row is three cells, and the piece needs five. No drop has
            // taken place to start the check, so it is called directly.
            SetTray(boardtest::kLine5H, boardtest::kLine5H, boardtest::kLine5H);
            gc->CheckLose();
            break;
    }
    ASSERT_TRUE(gc->IsFailed);
    EXPECT_EQ(Lose()->IsLoseTimeMove, c.spotlight);
    // Both limits point the spotlight at the same object, also when it was the moves that ran out.
    if (c.spotlight) {
        EXPECT_EQ(Lose()->FocusPoss, infoTime);
    }

    // A moment in the middle of the effect: the spotlight is on show for a limit, and the popup is
    // still closed in every case.
    Frames(145);
    EXPECT_EQ(gc->FocusTus->activeSelf(), c.spotlight);
    if (c.spotlight) {
        EXPECT_TRUE(gc->SuperImage->activeSelf());
        EXPECT_FLOAT_EQ(gc->FocusTus->GetComponent<eng::RectTransform>()->sizeDelta.x, 200.f);
    }
    EXPECT_FALSE(gc->LosePopup->activeSelf()) << "the effect plays first";

    Run(3.2f);
    EXPECT_FALSE(gc->FocusTus->activeSelf());
    EXPECT_FALSE(gc->SuperImage->activeSelf());
    EXPECT_EQ(adRequests, c.ad ? 1 : 0);
    // The popup must stay shut for as long as the ad is open, so the test looks before it closes
    // the ad and again after.
    if (c.ad) {
        EXPECT_FALSE(gc->LosePopup->activeSelf()) << "the popup waits for the ad";
        adClosed();
        Frames(2);
    }
    ASSERT_TRUE(gc->LosePopup->activeSelf());
    EXPECT_TRUE(Lose()->QuestBlock->activeSelf());
    EXPECT_FALSE(Lose()->QuestScore->activeSelf());
    EXPECT_EQ(gc->Level, c.level) << "a lost level is not advanced";

    Lose()->bPlayClick();
    Run(0.5f);
    EXPECT_FALSE(gc->LosePopup->activeSelf());
    Run(3.5f);
    EXPECT_EQ(gc->Level, c.level);
    EXPECT_FALSE(gc->IsFailed);
    // The retry gives the full move count back, not the 0 on which the level ended.
    if (c.ending == Ending::Moves) {
        EXPECT_EQ(gc->MovePlay, 2);
    }
    EXPECT_EQ(Codes(), std::vector<std::string>(8, "0 0 0 0 0 0 0 0"));
}

INSTANTIATE_TEST_SUITE_P(Endings, FlowLoseTest,
                         ::testing::Values(LoseCase{"OutOfMovesLevel1", 1, Ending::Moves, true, false},
                                           LoseCase{"OutOfTimeLevel1", 1, Ending::Time, true, false},
                                           LoseCase{"NoSpaceLevel1", 1, Ending::NoSpace, false, false},
                                           LoseCase{"OutOfMovesLevel3", 3, Ending::Moves, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

/// The last room on the board is taken after the drop's own check (0.45 s after the drop): by a spawner
/// that comes back where its line cleared it, or by a brick the spawn cycle lays 0.5 s after the drop.
struct LateFillCase {
    const char* name;
    std::vector<std::string> rows;  // the drop at (0, 0) leaves room for the tray's pieces in the top row
    bool bricks;                    // the level spawns bricks
    int trayShape;                  // what the tray holds after the drop
};

class FlowLateFillTest : public FlowTest, public ::testing::WithParamInterface<LateFillCase> {
  protected:
    // The level is set up directly, without the start spawns, so the rows stay as written. A
    // single is dropped, and the tray is then replaced at once, so that the drop's check at 0.45 s
    // judges the case's own shape.
    void DropAndRefill() {
        const LateFillCase& c = GetParam();
        game::MapInfor L = LevelFromRows(c.rows);
        L.CountQuestBlock = 50;
        L.AutoSpawnBrickLv1 = c.bricks;
        SetUpLevel(L);
        SetTray(boardtest::kSingle, boardtest::kSingle, boardtest::kSingle);
        Drag(0, 0, 0);
        ASSERT_TRUE(Cell(0, 0)->haveBlockCell);
        SetTray(c.trayShape, c.trayShape, c.trayShape);
    }
};

// In the spawner cases the drop completes the top row, and the cleared row has three free cells
// for the three-cell line. The spawner then returns to column 2 and leaves two. With bricks no
// line clears: two cells stay free until a brick takes one.
TEST_P(FlowLateFillTest, TheGameIsLostWhenTheLastRoomIsTakenAfterTheDropsCheck) {
    DropAndRefill();
    // Just after the check at 0.45 s and before the brick at 0.5 s, so the room is still there.
    Run(0.47f);
    EXPECT_FALSE(gc->IsFailed) << "at the drop's check the pieces still fit";
    EXPECT_TRUE(Slot(0)->haveMatchPos());

    Run(1.0f);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(Slot(i)->haveMatchPos()) << "slot " << i;
    EXPECT_TRUE(gc->IsFailed);
    EXPECT_TRUE(gc->IsLose()) << "no piece fits: the level is lost, not left waiting";
    // The loss comes from the lack of room, so no limit is blamed and no spotlight is due.
    EXPECT_FALSE(Lose()->IsLoseTimeMove);
}

// The piece is picked up 0.2 s after the drop, before the first check. The room goes while it is
// held, and that alone must not end the level. Letting go starts a check of its own, and 0.6 s
// covers its 0.45 s delay.
TEST_P(FlowLateFillTest, APieceHeldWhileTheRoomGoesIsJudgedByItsOwnDrop) {
    DropAndRefill();
    Run(0.2f);
    FingerDownOnSlot(0);
    ASSERT_TRUE(gc->moveBlock->gameObject()->activeSelf());
    Run(1.0f);
    EXPECT_FALSE(gc->IsFailed) << "the piece in the finger is not counted out while it is held";

    FingerUp();  // over the tray: it flies back, and the drop's check finds no room
    Run(0.6f);
    EXPECT_TRUE(gc->IsLose());
}

INSTANTIATE_TEST_SUITE_P(
    Fills, FlowLateFillTest,
    ::testing::Values(LateFillCase{"AnimalSpawnerReturns", {"0 1 9", "5 5 5"}, false, boardtest::kLine3H},
                      LateFillCase{"IronBoxSpawnerReturns", {"0 1 13", "5 5 5"}, false, boardtest::kLine3H},
                      LateFillCase{"SpawnedBrick", {"0 0 0", "5 5 5"}, true, kLine2H}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FlowTest, AFirstTrayFitsTheOpeningBoardWhenAnyShapeCan) {
    // One free cell: of the level's shapes only the single square fits, and most deals of three lack it.
    std::vector<std::string> rows(8, "1 1 1 1 1 1 1 1");
    rows[0] = "0 1 1 1 1 1 1 1";
    game::MapInfor L = LevelFromRows(rows);
    L.CountQuestBlock = 40;
    // The rows that are full from the start must stay on the board, since a start that cleared
    // them would open room for other shapes. With one free cell, only a tray holding the single
    // square gives a move.
    StartLevel(L);
    EXPECT_FALSE(gc->IsFailed) << "the level opens with a move to make";
    for (int deal = 0; deal < 30; ++deal) {
        gc->SpawnBlockMove();
        const std::set<int> shapes{Slot(0)->id, Slot(1)->id, Slot(2)->id};
        EXPECT_EQ(shapes.size(), 3u) << "deal " << deal;
        EXPECT_TRUE(shapes.count(boardtest::kSingle)) << "deal " << deal;
    }

    // With no room for any shape the deal still ends, and the level is lost on it.
    rows[0] = "1 1 1 1 1 1 1 1";
    L = LevelFromRows(rows);
    L.CountQuestBlock = 40;
    StartLevel(L);
    EXPECT_TRUE(gc->IsLose());
    // The deal cannot find a shape that fits here, yet it must still finish and keep its three
    // shapes different.
    const std::set<int> shapes{Slot(0)->id, Slot(1)->id, Slot(2)->id};
    EXPECT_EQ(shapes.size(), 3u);
}

struct WinCase {
    const char* name;
    int level;
    bool ad;
    // Decides the length of the list: level + 1 entries end it with the level played, level + 2
    // leave one more to go on to.
    bool lastLevel;
};

class FlowWinTest : public FlowTest, public ::testing::WithParamInterface<WinCase> {};

TEST_P(FlowWinTest, AWonLevelIsAdvancedSavedAndLoggedThenTheWinPopupLeadsOn) {
    const WinCase& c = GetParam();
    game::MapInfor L = LevelFromRows(std::vector<std::string>(8, "0 0 0 0 0 0 0 0"));
    L.CountQuestBlock = 3;
    L.MaxTimePlay = 100;
    StartAt(L, c.level, c.lastLevel ? c.level + 1 : c.level + 2);
    // The highest level reached is put at the level played, so that the win has to raise it by
    // one.
    game::GameManager::RecordForTests().LevelMax = c.level;

    // What the quest refresh does once a credit has met the last target.
    gc->QuestBlock = 3;
    gc->CheckWin();
    gc->ShowWin();
    EXPECT_TRUE(gc->IsWin());
    EXPECT_TRUE(gc->IsFailed);
    EXPECT_FALSE(gc->IsInvoking("CountTimeGame")) << "the clock stops on a win";
    // Shown to be harmless further down: the level goes up by one and a single LevelPlay event is
    // logged.
    gc->ShowWin();  // a second refresh starts nothing more

    // Together with the next step this brackets the pause: after 1.6 s nothing has moved, after
    // 1.8 s it is over. Without an ad the level then advances; with one it waits for the ad to
    // close.
    Run(1.6f);
    EXPECT_EQ(gc->Level, c.level) << "the level moves on only after the pause";
    Run(0.2f);
    EXPECT_EQ(adRequests, c.ad ? 1 : 0);
    if (c.ad) {
        EXPECT_EQ(gc->Level, c.level) << "past the first levels the ad comes first";
        EXPECT_FALSE(gc->PanelVictory->activeSelf());
        adClosed();
    }
    Frames(2);
    const int next = c.level + 1;
    EXPECT_EQ(gc->Level, next);
    EXPECT_EQ(game::GameManager::RecordForTests().Level, next);
    EXPECT_EQ(game::GameManager::RecordForTests().LevelMax, next);
    // The event names the level that comes next, so a win on level 7 logs LevelPlay=8.
    EXPECT_EQ(LevelPlayEvents(), std::vector<std::string>{"LevelPlay=" + std::to_string(next)});
    ASSERT_TRUE(gc->PanelVictory->activeSelf());
    game::WinPopupControl* win = game::WinPopupControl::Ins;
    ASSERT_NE(win, nullptr);
    EXPECT_TRUE(win->QuestBlock->activeSelf()) << "the rows are those of the level just won";
    EXPECT_FALSE(win->QuestDog->activeSelf());

    win->bNext();
    Run(0.5f);
    // With nothing to go on to, the popup stays open and shows its notice, and the checks for a
    // new level are skipped.
    if (c.lastLevel) {
        EXPECT_TRUE(win->PanelUpdating->activeSelf()) << "no level after the last one yet";
        EXPECT_TRUE(gc->PanelVictory->activeSelf());
        return;
    }
    EXPECT_FALSE(gc->PanelVictory->activeSelf());
    Run(3.5f);
    EXPECT_EQ(gc->Level, next);
    EXPECT_FALSE(gc->IsFailed);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Slot(i)->IsShownPiece());
}

INSTANTIATE_TEST_SUITE_P(Levels, FlowWinTest,
                         ::testing::Values(WinCase{"Level1NoAdLastLevel", 1, false, true},
                                           WinCase{"Level7AfterAnAd", 7, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The quest is met before CountMovePlay brings the moves to 0, so running out must not start the
// loss. Six seconds, longer than the loss effect takes, pass without its popup, and the win can
// still be shown afterwards.
TEST_F(FlowTest, TheLastMoveThatMeetsTheQuestsWinsTheLevel) {
    game::MapInfor L = LevelFromRows(std::vector<std::string>(8, "0 0 0 0 0 0 0 0"));
    L.CountQuestBlock = 1;
    L.MaxMovePlay = 1;
    StartLevel(L);
    // The quests are met by the time the move is counted.
    gc->QuestBlock = 1;
    gc->CheckWin();
    gc->CountMovePlay();
    EXPECT_EQ(gc->MovePlay, 0);
    Run(6.f);
    EXPECT_FALSE(gc->LosePopup->activeSelf());
    gc->ShowWin();
    Run(2.f);
    EXPECT_EQ(gc->Level, 2);
    EXPECT_TRUE(gc->PanelVictory->activeSelf());
}

struct LastMoveCase {
    const char* name;
    // Sets the quest counts on the level before it starts; lambdas without captures convert to
    // this plain function pointer.
    void (*quest)(game::MapInfor&);
    bool wins;
};

class FlowLastMoveTest : public FlowTest, public ::testing::WithParamInterface<LastMoveCase> {};

// The last move completes a row of an iron box and six blocks; what it earns lands as the cells break,
// after the move has been counted.
TEST_P(FlowLastMoveTest, TheLastMoveWinsWhenWhatItClearsMeetsTheQuests) {
    const LastMoveCase& c = GetParam();
    game::MapInfor L =
        LevelFromRows({"10 1 1 1 1 1 1 0", "0 0 0 0 0 0 0 0", "0 0 0 0 0 0 0 0", "0 0 0 0 0 0 0 0",
                       "0 0 0 0 0 0 0 0", "0 0 0 0 0 0 0 0", "0 0 0 0 0 0 0 0", "0 0 0 0 0 0 0 0"});
    // One completed line is enough to clear this box, as the iron box quest below relies on.
    TileAt(L, 0, 0).LevelBoxIron = 1;
    L.MaxMovePlay = 1;
    c.quest(L);
    AddQuestBar();
    StartLevel(L);
    ASSERT_EQ(gc->MovePlay, 1);
    SetTray(boardtest::kSingle, boardtest::kSingle, boardtest::kSingle);
    // The drop fills column 7, the last gap in the row. The six blocks and the dropped one count
    // for the block quest and the box does not, so a target of 7 is met and a target of 8 is
    // missed by one.
    Drag(0, 7, 0);
    EXPECT_EQ(gc->MovePlay, 0);
    // Play locks as soon as the moves are used up, but whether the level is won or lost is still
    // open: the credits arrive while the row breaks.
    EXPECT_TRUE(gc->IsFailed) << "nothing more is played";

    Run(8.f);
    // Exactly one of the two popups may open, and the saved level must agree with it.
    EXPECT_EQ(gc->PanelVictory->activeSelf(), c.wins);
    EXPECT_EQ(gc->LosePopup->activeSelf(), !c.wins);
    EXPECT_EQ(gc->Level, c.wins ? 2 : 1);
    EXPECT_EQ(game::GameManager::RecordForTests().Level, c.wins ? 2 : 1);
    if (!c.wins) {
        EXPECT_TRUE(Lose()->IsLoseTimeMove) << "lost on moves";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Quests, FlowLastMoveTest,
    ::testing::Values(LastMoveCase{"ScoreQuest", [](game::MapInfor& L) { L.CountQuestScore = 5; }, true},
                      LastMoveCase{"BlockQuest", [](game::MapInfor& L) { L.CountQuestBlock = 7; }, true},
                      LastMoveCase{"IronBoxQuest", [](game::MapInfor& L) { L.CountQuestIronBox = 1; }, true},
                      LastMoveCase{"BlockAndIronBoxQuests",
                                   [](game::MapInfor& L) {
                                       L.CountQuestBlock = 7;
                                       L.CountQuestIronBox = 1;
                                   },
                                   true},
                      LastMoveCase{"QuestsNotMet", [](game::MapInfor& L) { L.CountQuestBlock = 8; }, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Seven drawn blocks and the dropped one make the eight that the quest asks for, so the win
// depends on cells that are still breaking when the clock reaches 0. The time limit must wait for
// them before it decides.
TEST_F(FlowTest, TimeRunningOutWhileTheLastClearsLandStillWins) {
    game::MapInfor L = LevelFromRows(std::vector<std::string>(8, "0 0 0 0 0 0 0 0"));
    L.CountQuestBlock = 8;
    L.MaxTimePlay = 30;
    AddQuestBar();
    StartLevel(L);
    DrawBoard({"#######."});
    SetTray(boardtest::kSingle, boardtest::kSingle, boardtest::kSingle);
    Drag(0, 7, 0);
    // The row breaks over 0.21 s; the last second runs out meanwhile.
    gc->TimePlay = 1;
    gc->CountTimeGame();
    EXPECT_TRUE(gc->IsFailed);
    Run(8.f);
    EXPECT_TRUE(gc->PanelVictory->activeSelf());
    EXPECT_FALSE(gc->LosePopup->activeSelf());
    EXPECT_EQ(gc->Level, 2);
}

// IsFailed serves both as the end of a level and as a lock while the board shifts. In the second
// round it is already set when the time runs out, so ReleasePlayLock has to tell the two apart and
// leave the lock on.
TEST_F(FlowTest, TheClockRunningOutEndsTheLevelAlsoWhilePlayIsHeld) {
    game::MapInfor L = OpenLevel();
    L.MaxTimePlay = 30;
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "held by a shift" : "playing");
        StartLevel(L);
        ASSERT_FALSE(gc->IsFailed);
        gc->IsFailed = held;
        gc->TimePlay = 1;
        gc->CountTimeGame();
        gc->ReleasePlayLock();  // the shift ends
        EXPECT_TRUE(gc->IsFailed) << "play goes on after the time is up";
        Run(6.f);
        EXPECT_TRUE(gc->LosePopup->activeSelf());
        EXPECT_TRUE(Lose()->IsLoseTimeMove);
        // Closed by hand, so that the second round cannot pass on the popup of the first.
        gc->LosePopup->SetActive(false);
    }
}

// Two things hold the play lock here, the shift and the win. When the shift ends first, its
// release must not open the board again before the win popup comes.
TEST_F(FlowTest, AWinBegunWhileTheBoardShiftsKeepsPlayLockedToItsPopup) {
    game::MapInfor L = LevelFromRows(std::vector<std::string>(8, "0 0 0 0 0 0 0 0"));
    L.IsBlockDown = true;
    L.CountQuestBlock = 8;
    L.MaxMovePlay = 2;
    AddQuestBar();
    StartLevel(L);
    // The bottom row needs one more block to meet the quest of 8. The lone block at (3, 3) shows
    // the shift: it must end up one row lower, at (3, 4).
    DrawBoard(
        {"........", "........", "........", "...#....", "........", "........", "........", "#######."});
    SetTray(boardtest::kSingle, boardtest::kSingle, boardtest::kSingle);
    Drag(0, 7, 7);
    ASSERT_TRUE(gc->IsFailed) << "the board shifts";
    Run(0.8f);  // the row has broken, the quest is met and the shift is over
    ASSERT_TRUE(gc->IsShowWin());
    EXPECT_TRUE(Cell(3, 4)->haveBlockCell) << "the shift has moved the block down";
    EXPECT_TRUE(gc->IsFailed) << "the win sequence holds play";

    // A drop on a free cell with a move left would normally count. Here the cell stays empty and
    // the moves stay at 1.
    Drag(1, 5, 2);
    EXPECT_FALSE(Cell(5, 2)->haveBlockCell) << "a piece was dropped during the win";
    EXPECT_EQ(gc->MovePlay, 1);
    Run(8.f);
    EXPECT_TRUE(gc->PanelVictory->activeSelf());
    EXPECT_FALSE(gc->LosePopup->activeSelf());
    EXPECT_EQ(gc->Level, 2);
    EXPECT_EQ(game::GameManager::RecordForTests().Level, 2);
}

TEST_F(FlowTest, ThePauseMenuHoldsTheClockAndTheBoardUntilItCloses) {
    game::MapInfor L = OpenLevel();
    L.MaxTimePlay = 30;
    StartLevel(L);
    const int left = gc->TimePlay;
    ASSERT_LT(left, 30) << "the clock runs";
    DrawBoard({"#######."});
    SetTray(boardtest::kSingle, boardtest::kSingle, boardtest::kSingle);
    // The menu opens right after the drop, while the row is still breaking, so the cell at its far
    // end shows whether the break stands still as well as the clock.
    Drag(0, 7, 0);
    game::UITopControl* top = game::UITopControl::instance;
    top->ShowPauseMenu();
    Run(5.f);
    EXPECT_EQ(gc->TimePlay, left);
    EXPECT_TRUE(Cell(0, 0)->haveBlockCell) << "the row's far end broke behind the menu";

    // A finger on a piece does not close the menu: only continuing does, and the game goes on from where
    // it stood.
    FingerDownOnSlot(1);
    EXPECT_TRUE(top->IsPause);
    FingerUp();
    Run(0.3f);
    EXPECT_TRUE(Cell(0, 0)->haveBlockCell);
    top->ButtonContinue();
    // Longer than the 0.21 s that the row takes to break, so the rest of the break finishes once
    // play goes on.
    Run(0.3f);
    EXPECT_FALSE(Cell(0, 0)->haveBlockCell);
    Run(1.8f);
    // Since the menu closed, 0.3 + 1.8 = 2.1 s have been played, which makes two ticks; the five
    // seconds behind the menu cost nothing.
    EXPECT_EQ(gc->TimePlay, left - 2);
}

/// Outlined texts that are on show and disagree with their dark copy ("Name" and "NameOutLine").
std::vector<std::string> MismatchedOutlines(eng::World& w) {
    // Goes through the visible texts whose name ends in OutLine, cuts the ending off and looks for
    // a text of that shorter name under the same parent: TxtLevelOutLine is held against TxtLevel.
    // Pairs that differ are returned as readable lines; a copy without a partner is not reported.
    std::vector<std::string> out;
    const std::string suffix = "OutLine";
    for (eng::GameObject* g : w.AllObjects()) {
        const eng::Text* copy = g->GetComponent<eng::Text>();
        // The length is tested before the suffix is compared, because the unsigned subtraction
        // would wrap round for a shorter name.
        if (!copy || !g->activeInHierarchy() || !g->parent() || g->name.size() <= suffix.size() ||
            g->name.compare(g->name.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        const std::string name = g->name.substr(0, g->name.size() - suffix.size());
        for (int i = 0; i < g->parent()->childCount(); ++i) {
            eng::GameObject* s = g->parent()->GetChild(i);
            const eng::Text* label = s->name == name ? s->GetComponent<eng::Text>() : nullptr;
            if (label && label->text != copy->text)
                out.push_back(name + ": \"" + label->text + "\" over \"" + copy->text + "\"");
        }
    }
    return out;
}

TEST_F(FlowTest, TheEndPopupsOfALaterLevelShowItsNumberWithoutAStrayCopy) {
    game::MapInfor L = OpenLevel();
    L.CountQuestScore = 50;
    for (const bool won : {true, false}) {
        SCOPED_TRACE(won ? "won" : "lost");
        StartAt(L, 3, 5);
        if (won) {
            gc->QuestBlock = L.CountQuestBlock;
            // This level has a score quest beside the block quest, and both targets must be met
            // for the win.
            gc->QuestScore = L.CountQuestScore;
            gc->CheckWin();
            gc->ShowWin();
        } else {
            DrawBoard(std::vector<const char*>(8, "...#...#"));
            SetTray(boardtest::kLine5H, boardtest::kLine5H, boardtest::kLine5H);
            gc->CheckLose();
        }
        Run(6.f);
        ASSERT_TRUE(adClosed);
        adClosed();
        // Emptied so that the assertion in the second round needs an ad of its own.
        adClosed = nullptr;
        Frames(2);
        eng::GameObject* popup = won ? gc->PanelVictory : gc->LosePopup;
        ASSERT_TRUE(popup->activeSelf());
        eng::Text* number = won ? game::WinPopupControl::Ins->TxtLevelNumber : Lose()->TxtLevelNumber;
        // After a win the controller is already on level 4, but the popup still tells of level 3,
        // the one just played.
        EXPECT_EQ(number->text, "3");
        EXPECT_EQ(MismatchedOutlines(*world), std::vector<std::string>{});
        popup->SetActive(false);
    }
}

// Each round wins a level that has one limit and moves on to a level with none. What the old level
// left on the bar would therefore show: its number, its limit indicator and its quest icons.
TEST_F(FlowTest, FromTheNextLevelsTipOnTheTopBarTellsThatLevelAndNotTheOneBefore) {
    AddQuestBar();
    game::UITopControl* top = game::UITopControl::instance;
    ASSERT_NE(top, nullptr);
    const struct {
        const char* name;
        int moves, seconds;
    } cases[] = {{"moves", 30, 0}, {"clock", 0, 300}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        game::MapInfor L = OpenLevel();
        L.MaxMovePlay = c.moves;
        L.MaxTimePlay = c.seconds;
        StartAt(L, 3, 6);
        // Replaced after the start, so level 3 keeps its limit while level 4 has neither moves nor
        // time to show.
        gc->ListMap[4] = OpenLevel();  // no limit at all
        Run(5.f);
        eng::GameObject* info = c.moves > 0 ? top->InfoMove : top->InfoTime;
        ASSERT_TRUE(info->activeSelf());
        gc->QuestBlock = L.CountQuestBlock;
        gc->CheckWin();
        gc->ShowWin();
        Run(6.f);
        ASSERT_TRUE(adClosed);
        adClosed();
        adClosed = nullptr;
        Frames(2);
        // No frame runs between this call and the checks, so the bar must be right as soon as the
        // tip is asked for.
        gc->ShowTipsThenStart();  // the win popup's next button
        EXPECT_EQ(top->TxtLevel->text, "4");
        EXPECT_EQ(top->TxtLevelOutLine->text, "4");
        EXPECT_FALSE(info->activeSelf());
        for (const game::QuestKindInfo& k : game::QuestKinds()) {
            // Each quest kind names its icon through a member pointer into the controller. The
            // icon's parent is what gets hidden, and kinds without an icon here are skipped.
            const eng::GameObject* icon = gc->*k.icon;
            if (icon && icon->parent()) {
                EXPECT_FALSE(icon->parent()->activeSelf()) << k.name;
            }
        }
        // Both panels are closed before the next round starts; this board may have no tips panel,
        // hence the test.
        gc->PanelVictory->SetActive(false);
        if (gc->PanelTips) gc->PanelTips->SetActive(false);
    }
}

}  // namespace
