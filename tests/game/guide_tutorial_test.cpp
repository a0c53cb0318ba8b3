// The lessons: the Classic first-start lesson once and then a fresh game, the booster lesson's target, pause.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "data/Words.h"
#include "guide_test_fixture.h"
#include "platform/headless/HeadlessDevice.h"
#include "play/ScorePopEffect.h"
#include "play/TopAdsbar.h"
#include "screens/SuperImage.h"
#include "screens/UITopControl.h"
#include "screens/UiKit.h"

namespace boardtest {
namespace {

using game::GameManager;

/// Rows of the board as BoardText draws them, for a 10x10 board with `filled` cells.
std::string Board10(const std::vector<std::pair<int, int>>& filled) {
    std::vector<std::string> rows(10, std::string(10, '.'));
    for (auto [x, y] : filled) rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = '#';
    std::string s;
    for (const std::string& r : rows) s += r + '\n';
    return s;
}

std::vector<int> TrayIds(const GameplayControl& gc) {
    std::vector<int> ids;
    for (const Block* b : gc.listStartBlock) ids.push_back(b->IsShownPiece() ? b->id : -1);
    return ids;
}

TEST_F(GuideTest, ClassicFirstStartLessonRunsOnceThenAFreshGameStarts) {
    ASSERT_NE(tc, nullptr);
    ASSERT_FALSE(gc->ListMap.empty());
    const std::vector<game::TutorialModule> steps = gc->ListMap[0].LstTutorial;
    ASSERT_FALSE(steps.empty()) << "the Classic entry ships a first-start lesson";

    Frames(1);  // the controller's Start: a first Classic start shows the lesson
    EXPECT_TRUE(tc->isShowingTutorial);
    EXPECT_TRUE(GameManager::dataSave.IsShowTutorialClassic);

    for (size_t k = 0; k < steps.size(); ++k) {
        const game::TutorialModule& step = steps[k];
        SCOPED_TRACE("step " + std::to_string(k));
        Run(1.3f);  // one second's pause, then the board comes in a column a frame
        ASSERT_EQ(tc->Count, static_cast<int>(k));

        // The step's own board and tray; a negative shape leaves its slot empty.
        std::vector<std::pair<int, int>> filled;
        for (int x = 0; x < 10; ++x)
            for (int y = 0; y < 10; ++y)
                if (step.ListTile[static_cast<size_t>(x * 10 + y)].TypeId == game::Code::Block)
                    filled.push_back({x, y});
        EXPECT_EQ(BoardText(), Board10(filled));
        std::vector<int> expectTray;
        for (int id : step.startBlock) expectTray.push_back(id < 0 ? -1 : id);
        EXPECT_EQ(TrayIds(*gc), expectTray);
        ASSERT_NE(tc->TutorialGridPos, nullptr);
        EXPECT_EQ(tc->TutorialGridPos->X, step.endBlockMovePosX);
        EXPECT_EQ(tc->TutorialGridPos->Y, step.andBlockMovePosY);
        EXPECT_TRUE(HandShown());

        const int slot = step.startBlockMovePos - 1;
        // A drop anywhere but the target comes back and the step stays.
        Drag(slot, step.endBlockMovePosX >= 5 ? 1 : 8, 2);
        Run(0.6f);
        EXPECT_EQ(tc->Count, static_cast<int>(k));
        EXPECT_EQ(BoardText(), Board10(filled));
        EXPECT_TRUE(Slot(slot)->IsShownPiece());

        // On the target the step is done and the tray is not refilled.
        Drag(slot, step.endBlockMovePosX, step.andBlockMovePosY);
        if (k + 1 < steps.size())
            EXPECT_EQ(tc->Count, static_cast<int>(k) + 1);
        else
            EXPECT_FALSE(tc->isShowingTutorial) << "the last drop ends the lesson";
        EXPECT_EQ(TrayIds(*gc), std::vector<int>(3, -1));
        Run(0.2f);
        EXPECT_FALSE(tc->HandActive());
    }

    // The last step hands over: 0.68 s later a fresh, empty Classic game with a full tray.
    Run(1.5f);
    EXPECT_EQ(BoardText(), Board10({}));
    EXPECT_EQ(gc->Score(), 0);
    // The lesson's points are gone, and the player is told the game is theirs now.
    eng::GameObject* yourTurn = world->FindObject(game::kPraiseObject, true);
    ASSERT_NE(yourTurn, nullptr);
    EXPECT_TRUE(yourTurn->activeSelf());
    EXPECT_EQ(yourTurn->GetComponent<eng::TextMesh>()->text, "Now it's your turn!");
    for (int id : TrayIds(*gc)) EXPECT_GE(id, 0);
    EXPECT_FALSE(gc->IsFailed);

    // The next opening of the app goes straight to the stored game.
    Reopen();
    Frames(1);
    Run(1.f);
    EXPECT_FALSE(tc->isShowingTutorial);
    for (int id : TrayIds(*gc)) EXPECT_GE(id, 0);
}

/// The lesson line's box in world units: left, bottom, right, top.
std::array<float, 4> LineBox(const game::TutorialControl& tc) {
    const eng::GameObject* holder = tc.LessonLine->gameObject()->parent();
    const eng::GameObject* canvas = holder->parent()->parent();
    const float unit = canvas->localScale.x > 0 ? canvas->localScale.x : 1.f;
    const auto* rt = holder->GetComponent<eng::RectTransform>();
    const eng::Vec2 c = rt->anchoredPosition() * unit + canvas->position().xy();
    const eng::Vec2 h = rt->sizeDelta * (unit * 0.5f);
    return {c.x - h.x, c.y - h.y, c.x + h.x, c.y + h.y};
}

bool Overlaps(const std::array<float, 4>& box, eng::Vec2 centre, float half) {
    return centre.x + half > box[0] && centre.x - half < box[2] && centre.y + half > box[1] &&
           centre.y - half < box[3];
}

TEST_F(GuideTest, EachLessonStepHasALineInTheDeviceLanguageClearOfTargetAndPieces) {
    world->SetDevice(std::make_unique<plat::HeadlessDevice>(world->events, "de_DE", "com.blockwise.puzzle"));
    ASSERT_NE(tc->LessonLine, nullptr);
    eng::GameObject* line = tc->LessonLine->gameObject()->parent();
    EXPECT_FALSE(line->activeInHierarchy()) << "no line before a lesson";
    const std::vector<game::TutorialModule> steps = gc->ListMap[0].LstTutorial;
    ASSERT_FALSE(steps.empty());

    Frames(1);
    bool taughtTheClear = false;
    for (size_t k = 0; k < steps.size(); ++k) {
        SCOPED_TRACE("step " + std::to_string(k));
        const game::TutorialModule& step = steps[k];
        Run(1.3f);
        ASSERT_TRUE(line->activeInHierarchy());
        const std::string said = tc->LessonLine->text;
        const int slot = step.startBlockMovePos - 1;
        const int id = step.startBlock[static_cast<size_t>(slot)];
        // The first step teaches the drag; a later one that completes a line teaches the clearing.
        const bool fills =
            game::TutorialControl::DropFillsALine(id, step.endBlockMovePosX, step.andBlockMovePosY);
        EXPECT_EQ(said, game::Word(game::Lang::German, k > 0 && fills ? "LessonLine" : "LessonDrag"));
        EXPECT_FALSE(said.empty());
        taughtTheClear |= k > 0 && fills;

        // Neither the target cell nor a piece (nor the hand's picture at its slot) lies under the line.
        const std::array<float, 4> box = LineBox(*tc);
        EXPECT_FALSE(Overlaps(box, tc->TutorialGridPos->gameObject()->position().xy(), 0.5f));
        for (int i = 0; i < 3; ++i)
            if (Slot(i)->IsShownPiece()) {
                const eng::GameObject* s = Slot(i)->gameObject();
                const eng::Vec2 at = (s->parent() ? s->parent() : s)->position().xy();
                EXPECT_FALSE(Overlaps(box, at, 1.6f)) << "slot " << i;
            }
        if (const auto* hand = tc->tutorialHand->render) {
            EXPECT_FALSE(Overlaps(box, hand->gameObject()->position().xy(), 0.8f));
        }

        Drag(slot, step.endBlockMovePosX, step.andBlockMovePosY);
        Run(0.2f);
        EXPECT_FALSE(line->activeInHierarchy()) << "the line goes with its step";
    }
    EXPECT_TRUE(taughtTheClear) << "the shipped lesson clears lines after its first step";
    Run(1.5f);
    EXPECT_FALSE(tc->isShowingTutorial);
    EXPECT_FALSE(line->activeInHierarchy());
}

TEST_F(GuideTest, PlayerPastTheFirstLevelGetsNoClassicLesson) {
    GameManager::dataSave.LevelMax = 2;
    Frames(1);
    Run(1.5f);
    EXPECT_FALSE(tc->isShowingTutorial);
    EXPECT_FALSE(GameManager::dataSave.IsShowTutorialClassic);
    for (int id : TrayIds(*gc)) EXPECT_GE(id, 0);
}

// Needs the screens' door to ask the lesson controller: ScreenServices::IsShowingTutorial() answering
// PlayServices::IsShowingTutorial() when no test hook is set.
TEST_F(GuideTest, PauseDoesNothingWhileALessonShows) {
    eng::GameObject* bar = world->FindObject("TopBar", true);
    auto* top = bar->GetComponent<game::UITopControl>();
    Frames(1);  // the first-start lesson
    Run(1.3f);
    ASSERT_TRUE(tc->isShowingTutorial);
    top->ShowPauseMenu();
    EXPECT_FALSE(top->IsPause);

    tc->StopTutorial();
    EXPECT_FALSE(tc->isShowingTutorial);
    EXPECT_FALSE(tc->HandActive());
    gc->IsFailed = false;
    top->ShowPauseMenu();
    EXPECT_TRUE(top->IsPause);
}

TEST_F(GuideTest, PlayLessonDealsItsOwnTraysOnTheLevelsBoardThenThePlayGoesOn) {
    GameManager::dataSave.ModeGame = 2;
    GameManager::dataSave.Level = 1;
    GameManager::dataSave.IsShowTutorialClassic = true;
    std::vector<std::string> rows(8, "0 0 0 0 0 0 0 0");
    rows[7] = "1 1 0 0 0 1 1 1";
    game::MapInfor L = LevelFromRows(rows);
    L.CountQuestScore = 99999;
    L.LstTutorialPlays.resize(2);
    L.LstTutorialPlays[0].startBlock = {-1, kLine3H, -1};
    L.LstTutorialPlays[0].startBlockMovePos = 2;
    L.LstTutorialPlays[0].endBlockMovePosX = 3;
    L.LstTutorialPlays[0].andBlockMovePosY = 7;
    L.LstTutorialPlays[1].startBlock = {kSingle, kSingle, -1};
    L.LstTutorialPlays[1].startBlockMovePos = 1;
    L.LstTutorialPlays[1].endBlockMovePosX = 0;
    L.LstTutorialPlays[1].andBlockMovePosY = 0;
    gc->ListMap = {game::MapInfor{}, L};

    Frames(1);
    Run(4.2f);  // the tip, then the level starts
    Run(4.0f);  // the board, then the lesson's first tray after its second's pause
    ASSERT_TRUE(tc->isShowingTutorial);
    EXPECT_EQ(TrayIds(*gc), (std::vector<int>{-1, kLine3H, -1}));
    EXPECT_EQ(gc->SizeMatrixX, 8);
    // This drop completes the bottom row: the line speaks of clearing (English without a device).
    EXPECT_EQ(tc->LessonLine->text, game::Word(game::Lang::Eng, "LessonLine"));

    Drag(1, 3, 2);  // not the target
    Run(0.6f);
    EXPECT_EQ(tc->Count, 0);
    Drag(1, 3, 7);
    EXPECT_EQ(tc->Count, 1);
    Run(0.6f);
    EXPECT_EQ(TrayIds(*gc), std::vector<int>(3, -1)) << "no refill during the lesson";
    EXPECT_EQ(Cell(3, 7)->haveBlockCell, false) << "the bottom row cleared";
    Run(0.6f);
    EXPECT_EQ(TrayIds(*gc), (std::vector<int>{kSingle, kSingle, -1}));
    EXPECT_EQ(tc->LessonLine->text, game::Word(game::Lang::Eng, "LessonDrag"))
        << "a single cell fills no line";

    Drag(0, 0, 0);
    EXPECT_FALSE(tc->isShowingTutorial);
    EXPECT_TRUE(Cell(0, 0)->haveBlockCell);
    // The lesson left one piece; the level goes on from it.
    Run(0.6f);
    EXPECT_EQ(TrayIds(*gc), (std::vector<int>{-1, kSingle, -1}));
    EXPECT_FALSE(gc->IsFailed);
}

/// The booster lesson needs the booster bar beside the board.
class GuideBoosterTest : public GuideTest {
  protected:
    GuideBoosterTest() { withBoosterBar = true; }

    /// A Challenge level of 8x8 with a filled row 5 and column 2, teaching one booster.
    game::MapInfor Lesson(bool bomb) {
        std::vector<std::string> rows(8, "0 0 1 0 0 0 0 0");
        rows[5] = "1 1 1 1 1 1 1 1";
        game::MapInfor L = LevelFromRows(rows);
        L.CountQuestScore = 99999;
        L.TutorialModuleBooster.IsTutorialBoosterNinja = bomb;
        L.TutorialModuleBooster.IsTutorialBoosterTnt = !bomb;
        L.TutorialModuleBooster.endBlockMovePosX = 2;
        L.TutorialModuleBooster.andBlockMovePosY = 5;
        return L;
    }

    void TapCell(int x, int y) {
        const eng::Vec2 p = Screen(Cell(x, y)->gameObject()->position().xy());
        world->input.Push(eng::FingerPhase::Down, p);
        Frames(1);
        world->input.Push(eng::FingerPhase::Up, p);
        Frames(1);
    }
};

TEST_F(GuideBoosterTest, BoosterLessonTakesOnlyItsTargetCell) {
    for (const bool bomb : {true, false}) {
        SCOPED_TRACE(bomb ? "bomb" : "TNT");
        GameManager::dataSave.ModeGame = 2;
        GameManager::dataSave.Level = 1;
        GameManager::dataSave.IsShowTutorialClassic = true;
        Reopen();
        gc->ListMap = {game::MapInfor{}, Lesson(bomb)};
        game::TopAdsbar* bar = game::TopAdsbar::instance;
        ASSERT_NE(bar, nullptr);

        Frames(1);  // Challenge: the tips panel first
        Run(4.2f);  // the tip ends and starts the level
        Run(3.2f);  // the level's board, then the lesson
        ASSERT_TRUE(tc->isShowingTutorial);
        EXPECT_EQ(TrayIds(*gc), std::vector<int>(3, -1)) << "the lesson hides the tray";
        Run(0.5f);  // the closing spotlight
        EXPECT_TRUE(tc->SuperImage->enabled());
        EXPECT_TRUE(tc->FocusTus->activeSelf());
        EXPECT_TRUE(HandShown());
        eng::GameObject* line = tc->LessonLine->gameObject()->parent();
        EXPECT_TRUE(line->activeInHierarchy());
        EXPECT_EQ(tc->LessonLine->text, game::Word(game::Lang::Eng, "LessonBooster"));

        bar->ButtonBooster();  // free during the lesson
        Frames(2);
        EXPECT_EQ(tc->Count, 1);
        EXPECT_TRUE(bomb ? gc->IsBoosterBomb : gc->IsBoosterTnt);
        ASSERT_NE(tc->TutorialGridPos, nullptr);
        EXPECT_TRUE(HandShown());
        // The line names the glowing cell; the armed booster's general hint stands aside meanwhile.
        EXPECT_EQ(tc->LessonLine->text, game::Word(game::Lang::Eng, "LessonTapTarget"));
        eng::GameObject* armedHint = world->FindObject("FullBlackBoardHintHolder", true);
        ASSERT_NE(armedHint, nullptr);
        EXPECT_FALSE(armedHint->activeSelf());
        const std::string before = BoardText();

        // Taps off the target do nothing at all.
        for (auto [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {5, 5}, {2, 4}, {3, 5}}) TapCell(x, y);
        Run(0.5f);
        EXPECT_EQ(tc->Count, 1);
        EXPECT_TRUE(tc->isShowingTutorial);
        EXPECT_TRUE(bomb ? gc->IsBoosterBomb : gc->IsBoosterTnt);
        EXPECT_EQ(BoardText(), before);

        // The target uses the booster and ends the lesson: tray back, overlay gone.
        TapCell(2, 5);
        Run(0.6f);
        EXPECT_FALSE(tc->isShowingTutorial);
        EXPECT_FALSE(gc->IsBoosterBomb || gc->IsBoosterTnt);
        EXPECT_NE(BoardText(), before);
        for (int id : TrayIds(*gc)) EXPECT_GE(id, 0);
        EXPECT_FALSE(tc->SuperImage->enabled());
        EXPECT_FALSE(tc->FocusTus->activeSelf());
        EXPECT_FALSE(tc->HandActive());
        EXPECT_FALSE(line->activeInHierarchy());
        EXPECT_TRUE(armedHint->activeSelf()) << "outside lessons the armed booster says what it waits for";
    }
}

TEST_F(GuideBoosterTest, BoosterLessonStoppedEarlyGivesTheTrayBack) {
    GameManager::dataSave.ModeGame = 2;
    GameManager::dataSave.Level = 1;
    GameManager::dataSave.IsShowTutorialClassic = true;
    Reopen();
    gc->ListMap = {game::MapInfor{}, Lesson(true)};
    Frames(1);
    Run(4.2f);
    Run(3.2f);
    ASSERT_TRUE(tc->isShowingTutorial);
    ASSERT_EQ(TrayIds(*gc), std::vector<int>(3, -1));

    game::PlayServices::StopTutorial();
    Run(0.5f);
    EXPECT_FALSE(tc->isShowingTutorial);
    for (int id : TrayIds(*gc)) EXPECT_GE(id, 0) << "the level must stay playable";
}

}  // namespace
}  // namespace boardtest

namespace boardtest {
namespace {

TEST(GuideSuperImage, FrameLeavesTheHoleOpenOrCoversEverything) {
    eng::World w;
    eng::GameObject* canvas = w.CreateObject("Canvas");
    canvas->AddComponent<eng::Canvas>();
    eng::GameObject* dimGo = game::UiKit::Fill(w, "SuperImage", canvas);
    auto* dim = dimGo->AddComponent<game::SuperImage>();
    eng::GameObject* hole = game::UiKit::Node(w, "Hole", canvas, {100, -200}, {300, 200});
    dim->margin = {10, 20, 30, 40};  // left, top, right, bottom
    w.Step(1.f / 120.f);
    auto* mesh = dimGo->GetComponent<eng::UIMesh>();
    ASSERT_NE(mesh, nullptr);

    struct Case {
        const char* what;
        eng::RectTransform* hole;
        eng::Vec2 size;
        size_t triangles;
    };
    auto* rt = hole->GetComponent<eng::RectTransform>();
    for (const Case& c : {Case{"no hole", nullptr, {300, 200}, 2}, Case{"zero size", rt, {0, 200}, 2},
                          Case{"a window", rt, {300, 200}, 8}}) {
        SCOPED_TRACE(c.what);
        dim->hole = c.hole;
        rt->sizeDelta = c.size;
        w.Step(1.f / 120.f);
        EXPECT_EQ(mesh->indices.size(), c.triangles * 3);
    }
    // The window is the hole shrunk by the insets, wherever the hole has moved to.
    hole->localPosition = hole->localPosition + eng::Vec3{50, 0, 0};
    w.Step(1.f / 120.f);
    eng::Vec2 lo, hi;
    ASSERT_TRUE(dim->Window(lo, hi));
    EXPECT_NEAR(lo.x, 150 - 150 + 10, 0.01f);
    EXPECT_NEAR(hi.x, 150 + 150 - 30, 0.01f);
    EXPECT_NEAR(lo.y, -200 - 100 + 40, 0.01f);
    EXPECT_NEAR(hi.y, -200 + 100 - 20, 0.01f);

    dim->SetEnabled(false);
    EXPECT_TRUE(mesh->vertices.empty()) << "a disabled overlay draws nothing";
}

}  // namespace
}  // namespace boardtest
