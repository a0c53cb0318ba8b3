// Boosters: the bar's amounts within a level and after a hammer, the TNT and bomb footprints, the button
// while armed, and the watch-video offer.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "boosters_test_fixture.h"
#include "engine/Animator.h"
#include "engine/SkeletonAnim.h"

namespace boardtest {
namespace {

// ---------------------------------------------------------------- amounts

TEST_F(BoosterTest, AmountsWithinALevelRun2000Then700Then1000Then2000) {
    StartLevelAt(EmptyLevel(8, 8), 3);
    std::vector<float> amounts{bar->MaxScoreAds};
    // Bombs are used because one use sets the bar up once; a hammer does it twice and would skip
    // an amount. The taps walk down the diagonal, and on an empty level they still count as uses.
    // Four uses plus the starting amount give five entries, the last two showing that the amount
    // stays at 2000.
    for (int use = 0; use < 4; ++use) {
        ArmBooster(TopAdsbar::kBomb);
        TapCell(use, use);
        Run(0.5f);
        EXPECT_FALSE(AnyArmed());
        EXPECT_FALSE(gc->IsFailed) << "play is given back after use " << use;
        EXPECT_FALSE(bar->IsAvailable());
        // ValueBarAds is what is still to be earned: it starts at MaxScoreAds and the booster can
        // be offered at 0, which is why ArmBooster sets it to 0 first.
        EXPECT_EQ(bar->ValueBarAds, bar->MaxScoreAds) << "a new booster starts with a full bar";
        amounts.push_back(bar->MaxScoreAds);
    }
    EXPECT_EQ(amounts, (std::vector<float>{2000, 700, 1000, 2000, 2000}));

    // A new start of the level, even with a booster armed, begins the sequence again.
    ArmBooster(TopAdsbar::kBomb);
    // The overlay has to be up before the restart, or the later check that it is gone would prove
    // nothing.
    ASSERT_TRUE(bar->FullBlackBoard[0]->activeSelf());
    StartLevelAt(EmptyLevel(8, 8), 3);
    EXPECT_EQ(bar->MaxScoreAds, 2000);
    EXPECT_FALSE(AnyArmed());
    EXPECT_FALSE(bar->FullBlackBoard[0]->activeSelf());
    ArmBooster(TopAdsbar::kTnt);
    TapCell(4, 4);
    Run(0.5f);
    EXPECT_EQ(bar->MaxScoreAds, 700);
}

// The cases sit on both sides of each boundary: 9 and 10 for the opening level, 16 and 17 for the
// exception. The amount is 2000 either way; being offered at the start does not count as a use.
TEST_F(BoosterTest, LevelsFromTenButSixteenStartWithTheFirstBoosterOffered) {
    const struct {
        int level;
        bool offered;
    } cases[] = {{9, false}, {10, true}, {16, false}, {17, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        StartLevelAt(EmptyLevel(8, 8), c.level);
        EXPECT_EQ(bar->IsAvailable(), c.offered);
        EXPECT_EQ(bar->BtnBooster->interactable, c.offered);
        EXPECT_EQ(bar->MaxScoreAds, 2000);
        // The kind of booster is not fixed here, so the expected icon is looked up by the bar's
        // own _rdBooster, in the active list when offered and in the hidden list otherwise.
        EXPECT_EQ(bar->IconBooster->sprite,
                  (c.offered ? bar->LstActiveBooster
                             : bar->LstHiddenBooster)[static_cast<size_t>(bar->_rdBooster)]);
    }
}

// The locked look and the bar exclude each other. The third case shows that a booster lesson opens
// the bar even on level 5, where it would otherwise be locked.
TEST_F(BoosterTest, BeforeLevelTenTheBarSaysWhenBoostersOpenInsteadOfShowingAFullBar) {
    game::MapInfor lesson = EmptyLevel(8, 8);
    lesson.TutorialModuleBooster.IsTutorialBoosterNinja = true;
    const struct {
        const char* name;
        game::MapInfor level;
        int index;
        bool locked;
    } cases[] = {{"level 3", EmptyLevel(8, 8), 3, true},
                 {"level 9", EmptyLevel(8, 8), 9, true},
                 {"a booster lesson before level 10", lesson, 5, false},
                 {"level 10", EmptyLevel(8, 8), 10, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartLevelAt(c.level, c.index);
        ASSERT_NE(bar->LockedLook, nullptr);
        EXPECT_EQ(bar->LockedLook->activeInHierarchy(), c.locked);
        EXPECT_EQ(bar->BarAds->gameObject()->activeSelf(), !c.locked);
        if (c.locked) {
            EXPECT_FALSE(bar->BtnBooster->interactable);
        }
        // The lesson started by the third case must not still be running when level 10 starts in
        // the same world.
        game::PlayServices::StopTutorial();
    }
}

TEST_F(BoosterTest, TheTntLessonsSpotlightMovesFromTheButtonToTheTargetsSquare) {
    // The lesson's target is column 3, row 4. Level 10 is used because the button can be pressed
    // there from the start.
    game::MapInfor L = EmptyLevel(8, 8);
    L.TutorialModuleBooster.IsTutorialBoosterTnt = true;
    L.TutorialModuleBooster.endBlockMovePosX = 3;
    L.TutorialModuleBooster.andBlockMovePosY = 4;
    StartLevelAt(L, 10);
    Run(1.f);  // the spotlight closes on the button
    eng::GameObject* focus = world->FindObject("FocusTus", true);
    ASSERT_NE(focus, nullptr);
    // Strict on all four sides: a point on the border counts as outside, and so does any point
    // when the rectangle is empty.
    auto contains = [](const eng::Rect& outer, eng::Vec2 p) {
        return p.x > outer.x && p.x < outer.x + outer.w && p.y > outer.y && p.y < outer.y + outer.h;
    };
    const eng::Rect button = world->UiScreenRect(world->FindObject("BtnBooster", true));
    EXPECT_TRUE(contains(world->UiScreenRect(focus), {button.x + button.w / 2, button.y + button.h / 2}));

    Press("BtnBooster");
    Run(0.5f);
    ASSERT_TRUE(gc->IsBoosterTnt);
    const eng::Rect ring = world->UiScreenRect(focus);
    // Pixels per world unit, taken from two points one unit apart, times the cell's world scale.
    // This keeps the width limits below independent of screen size and of how far the board is
    // scaled.
    const float cellPx =
        std::fabs(Screen({1, 0}).x - Screen({0, 0}).x) * Cell(0, 0)->gameObject()->lossyScale().x;
    // Around the target cell, about the TNT's three cells wide: not the whole screen.
    EXPECT_TRUE(contains(ring, Screen(Cell(3, 4)->gameObject()->position().xy())));
    // The ring must be wider than the three blasted cells but narrower than five, so it frames the
    // square without taking in the cells two steps from the target.
    EXPECT_GT(ring.w, cellPx * 3);
    EXPECT_LT(ring.w, cellPx * 5);
    EXPECT_LT(ring.w, static_cast<float>(world->camera.screenWidth));
}

// The first set-up comes with the tap and the second when the strike ends, so one hammer moves the
// amount from 2000 through 700 to 1000.
TEST_F(BoosterTest, AHammerAsTheFirstBoosterSetsTheBarUpTwice) {
    StartLevelAt(EmptyLevel(8, 8), 10);
    ASSERT_TRUE(bar->IsAvailable());
    ArmBooster(TopAdsbar::kHammer);
    EXPECT_TRUE(gc->IsBoosterHammer);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Slot(i)->haveMatchPos()) << "every piece may be hammered";

    // The hammer takes the piece the finger goes down on; the piece is not picked up.
    FingerDownOnSlot(1);
    // Only two frames have passed since the finger went down, so the strike is still playing: the
    // piece is still in its slot and the effect is still out of the pool.
    FingerUp();
    EXPECT_FALSE(gc->IsBoosterHammer);
    EXPECT_FALSE(gc->moveBlock->gameObject()->activeSelf());
    EXPECT_TRUE(Slot(1)->IsShownPiece());
    EXPECT_EQ(bar->MaxScoreAds, 700);
    EXPECT_EQ(world->pool().SpawnedCount("FxHammer"), 1);

    // When the hammer's strike ends the bar is set up once more: the next booster needs 1000.
    Run(1.f);
    EXPECT_EQ(world->pool().SpawnedCount("FxHammer"), 0);
    EXPECT_EQ(bar->MaxScoreAds, 1000);
    EXPECT_FALSE(gc->IsFailed);
}

// ---------------------------------------------------------------- the board boosters

TEST_F(BoosterTest, TntBlastsOnlyTheCellsOfItsSquareOnTheBoard) {
    // The expected count is the 3 x 3 square clipped to the board: 9 inside, 2 * 3 = 6 on an edge,
    // 2 * 2 = 4 in a corner. The 10 x 6 boards catch width and height being swapped, since column
    // 9 would lie outside a board six cells wide.
    const struct {
        const char* where;
        int w, h, x, y, cleared;
    } cases[] = {
        {"middle", 8, 8, 3, 3, 9},
        {"left edge", 8, 8, 0, 3, 6},
        {"bottom edge", 8, 8, 4, 7, 6},
        {"top-left", 8, 8, 0, 0, 4},
        {"bottom-right", 8, 8, 7, 7, 4},
        {"wide board, bottom row", 10, 6, 5, 5, 6},
        {"wide board, corner", 10, 6, 9, 5, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        SetUpLevel(FullLevel(c.w, c.h));
        ArmBooster(TopAdsbar::kTnt);
        TapCell(c.x, c.y);
        Run(0.3f);
        // The level starts full, so this total also shows that nothing outside the square was
        // cleared. The loop below then checks that the free cells are the right ones; GridAt gives
        // null beyond the edge and those positions are skipped.
        EXPECT_EQ(FreeCells(), c.cleared);
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (const Grid* g = gc->GridAt(c.x + dx, c.y + dy)) {
                    EXPECT_EQ(g->TypeId, game::Code::Free);
                }
        EXPECT_FALSE(gc->IsBoosterTnt);
        EXPECT_FALSE(gc->IsFailed);
    }
}

TEST_F(BoosterTest, TntSetsOffItsCentreColumnFirstAndTheSideColumnsOneStepLater) {
    SetUpLevel(FullLevel(5, 5));
    ArmBooster(TopAdsbar::kTnt);
    TapCell(2, 2);
    // With the two frames of TapCell this makes three frames, 25 ms, since the finger went down:
    // the centre column is gone and the side columns still stand. A longer wait here would miss
    // the step between them.
    Frames(1);
    EXPECT_EQ(Codes(),
              (std::vector<std::string>{"1 1 1 1 1", "1 1 0 1 1", "1 1 0 1 1", "1 1 0 1 1", "1 1 1 1 1"}));
    Run(0.05f);
    EXPECT_EQ(Codes(),
              (std::vector<std::string>{"1 1 1 1 1", "1 0 0 0 1", "1 0 0 0 1", "1 0 0 0 1", "1 1 1 1 1"}));
}

TEST_F(BoosterTest, BombBlastsTheRowAndColumnOfTheCellAndSparesHoles) {
    // The 49 is the hole, at column 1, row 3. It lies in the row of the later blast, so the test
    // also shows that the blast carries on past it and clears column 0.
    SetUpLevel(LevelFromRows({
        "1 1 1 1 1 1",
        "1 1 1 1 1 1",
        "1 1 1 1 1 1",
        "1 49 1 1 1 1",
        "1 1 1 1 1 1",
    }));
    ArmBooster(TopAdsbar::kBomb);
    TapCell(1, 3);  // a hole: ignored, the bomb stays armed
    // Waits as long as a blast would need, so that a bomb wrongly set off by the hole would show
    // as free cells.
    Run(0.3f);
    EXPECT_TRUE(gc->IsBoosterBomb);
    EXPECT_EQ(FreeCells(), 0);

    TapCell(3, 3);
    Run(0.4f);
    EXPECT_EQ(BoardText(),
              "###.##\n"
              "###.##\n"
              "###.##\n"
              ".O....\n"
              "###.##\n");
    EXPECT_FALSE(gc->IsBoosterBomb);
    EXPECT_FALSE(gc->IsFailed);
}

TEST_F(BoosterTest, TapsOnTheBoardDoNothingWithoutABoardBoosterArmed) {
    SetUpLevel(FullLevel(6, 6));
    // The hammer is the armed booster that does not act on cells, so the tap must neither clear
    // anything nor use it up.
    ArmBooster(TopAdsbar::kHammer);
    TapCell(2, 2);
    Run(0.3f);
    EXPECT_EQ(FreeCells(), 0);
    EXPECT_TRUE(gc->IsBoosterHammer) << "the hammer waits for a tray piece";
}

TEST_F(BoosterTest, ACharactersStrikeRunsAPendingActionAndResetsTheBar) {
    for (const char* name : {"MainDogNinja", "MainDogSwitch", "MainDogTnt"}) {
        SCOPED_TRACE(name);
        SetUpLevel(EmptyLevel(8, 8));
        // Makes the number of set-ups visible: one gives 1000, while a second would move the
        // amount on to 2000.
        bar->Count = 1;  // the next set-up needs 1000
        ArmBooster(TopAdsbar::kBomb);
        int ran = 0;
        // The action refers to a local of this pass, so it must be gone from ActiveBooster by the
        // end of it; the count of 0 below checks that.
        gc->ActiveBooster.Add([&ran] { ++ran; });
        eng::GameObject* character = world->FindObject(name, true);
        ASSERT_NE(character, nullptr);
        character->SetActive(true);
        Frames(1);
        character->GetComponent<eng::SkeletonAnim>()->SetAnimation(0, "hit", false);
        Run(1.2f);  // past the strike and the leaving event
        EXPECT_EQ(ran, 1);
        EXPECT_FALSE(AnyArmed());
        EXPECT_FALSE(gc->IsFailed);
        EXPECT_EQ(gc->ActiveBooster.Count(), 0u);
        EXPECT_EQ(bar->MaxScoreAds, 1000) << "set up once, by the strike only";
        // Put away again so that the next pass has just its own character on stage.
        character->SetActive(false);
    }
}

// ---------------------------------------------------------------- the button

TEST_F(BoosterTest, ASecondPressPutsAnArmedBoosterBackAndItIsTakenAgainForFree) {
    SetUpLevel(EmptyLevel(8, 8));
    SetTray(kSingle, kSingle, kSingle);
    // ArmBooster is not used here because it would go straight to armed; the test needs the state
    // before, with the booster offered but not taken.
    bar->SetTypeBooster(TopAdsbar::kBomb);
    bar->ValueBarAds = 0;
    bar->ActiveBooster();

    // No ad ready: the notice shows and nothing is armed.
    Press("BtnBooster");
    EXPECT_TRUE(notWifi->activeSelf());
    EXPECT_FALSE(AnyArmed());
    // Hidden by hand so that the check after the last press can tell whether the notice was shown
    // again.
    notWifi->SetActive(false);

    bar->SetActionBooster();  // as after its ad
    ASSERT_TRUE(gc->IsBoosterBomb);
    // IsFailed is also set while a booster is armed; it is what holds back normal play, not a sign
    // that the game was lost.
    ASSERT_TRUE(gc->IsFailed);
    // Armed, the pieces cannot be dragged.
    Drag(0, 0, 0);
    EXPECT_TRUE(Slot(0)->IsShownPiece());
    EXPECT_FALSE(Cell(0, 0)->haveBlockCell);

    // The icon stands over the overlays; a press on it puts the booster back: play goes on, nothing
    // is spent and no ad is asked for.
    Press("IconFront");
    EXPECT_FALSE(AnyArmed());
    EXPECT_FALSE(gc->IsFailed);
    EXPECT_TRUE(bar->IsAvailable());
    // Still 2000: a used booster would have moved the amount to 700.
    EXPECT_EQ(bar->MaxScoreAds, 2000);
    for (eng::GameObject* o : bar->FullBlackBoard) EXPECT_FALSE(o->activeSelf());
    EXPECT_FALSE(gc->PanelShowVideoAds->activeSelf());
    // The same drag that was refused while armed now places the piece, so play really has been
    // given back.
    Drag(0, 0, 0);
    EXPECT_TRUE(Cell(0, 0)->haveBlockCell);

    // Taken again, it arms at once: it was paid for.
    Press("BtnBooster");
    EXPECT_TRUE(gc->IsBoosterBomb);
    EXPECT_FALSE(gc->PanelShowVideoAds->activeSelf());
    EXPECT_FALSE(notWifi->activeSelf());
    TapCell(3, 3);
    Run(0.5f);
    EXPECT_FALSE(AnyArmed());
    EXPECT_FALSE(bar->IsAvailable()) << "used: the next booster is set up";
}

TEST_F(BoosterTest, NoBoosterIsOfferedWhileADragLessonWaitsAndItComesWhenTheLessonEnds) {
    game::MapInfor L = EmptyLevel(8, 8);
    // The lesson deals a single cell to slot 0, leaves the other slots empty and waits for a drop
    // on cell (3, 3). Level 20 would offer a booster at once without it.
    L.LstTutorialPlays = {{{kSingle, -1, -1}, 1, 3, 3}};
    StartLevelAt(L, 20);
    Run(1.5f);
    ASSERT_TRUE(game::PlayServices::IsShowingTutorial());
    EXPECT_FALSE(bar->IsAvailable());
    EXPECT_FALSE(bar->BtnBooster->interactable);

    Drag(0, 3, 3);
    Run(1.f);
    ASSERT_FALSE(game::PlayServices::IsShowingTutorial());
    EXPECT_TRUE(bar->IsAvailable());
}

TEST_F(BoosterTest, InTheBombLessonOnlyTheLessonsCellTakesTheFreeBooster) {
    // Room for the tray at the top, blocks below.
    game::MapInfor L = EmptyLevel(8, 8);
    for (int x = 0; x < 8; ++x)
        for (int y = 5; y < 8; ++y) TileAt(L, x, y).TypeId = game::Code::Block;
    // This flag selects the bomb lesson, as the check of _rdBooster below confirms. The target is
    // column 4, row 6, inside the filled rows.
    L.TutorialModuleBooster.IsTutorialBoosterNinja = true;
    L.TutorialModuleBooster.endBlockMovePosX = 4;
    L.TutorialModuleBooster.andBlockMovePosY = 6;
    StartLevelAt(L, 11);
    Run(1.f);  // the spotlight closes on the button
    ASSERT_TRUE(game::PlayServices::IsShowingTutorial());
    ASSERT_TRUE(bar->IsAvailable());
    EXPECT_EQ(bar->_rdBooster, TopAdsbar::kBomb);

    Press("BtnBooster");  // free: no offer, no notice
    EXPECT_FALSE(gc->PanelShowVideoAds->activeSelf());
    EXPECT_FALSE(notWifi->activeSelf());
    ASSERT_TRUE(gc->IsBoosterBomb);
    Press("IconFront");
    EXPECT_TRUE(gc->IsBoosterBomb) << "the lesson waits for its cell: the booster stays armed";

    TapCell(2, 6);
    Run(0.4f);
    EXPECT_TRUE(gc->IsBoosterBomb) << "a tap beside the lesson's cell is ignored";
    // Unchanged from the start: 64 cells less three filled rows of 8 leaves 40.
    EXPECT_EQ(FreeCells(), 40);

    TapCell(4, 6);
    Run(0.5f);
    EXPECT_FALSE(gc->IsBoosterBomb);
    // Row 6 gives 8 cells and column 4 adds its blocks in rows 5 and 7: 40 + 8 + 2 = 50.
    EXPECT_EQ(FreeCells(), 50) << "row 6 and the blocks of column 4";
    EXPECT_FALSE(game::PlayServices::IsShowingTutorial()) << "the strike ends the lesson";
}

// ---------------------------------------------------------------- the watch-video offer

TEST_F(BoosterTest, OfferGrantsTheBoosterOnlyAfterWatchingAndOnlyOnceHideVideoEnds) {
    const struct {
        const char* button;
        bool grants;
    } cases[] = {{"ButtonWatchVideo", true}, {"ButtonNoThank", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        SetUpLevel(FullLevel(8, 8));
        // The granting case leaves this true, so it is cleared for each case.
        game::API::IsPauseSystem = false;
        // The ad "shows" until the test closes it.
        std::function<void()> closeAd;
        // The hook keeps the callback instead of calling it, which lets the test choose the moment
        // the ad closes. It refers to a local of this pass; the next pass installs its own hook
        // and the fixture's TearDown resets the services.
        game::ScreenServices::Hooks().showFull = [&closeAd](std::function<void()> closed) {
            closeAd = closed;
        };
        bar->SetTypeBooster(TopAdsbar::kTnt);
        bar->ValueBarAds = 0;
        bar->ActiveBooster();
        gc->PanelShowVideoAds->SetActive(true);
        Run(0.4f);  // "ShowVideo"

        Press(c.button);
        // After the refusing button no callback was stored, and calling an empty std::function
        // would throw.
        if (closeAd) closeAd();
        EXPECT_EQ(static_cast<bool>(closeAd), c.grants) << "only watching asks for an ad";
        auto* anim = world->FindObject("PopupShowVideoAds")->GetComponent<eng::Animator>();
        EXPECT_EQ(anim->CurrentState(), "HideVideo");
        // The ad is already closed here, yet the grant has to wait: it comes with the end of
        // HideVideo, in the next 0.4 s.
        EXPECT_FALSE(AnyArmed()) << "nothing is granted before the closing animation ends";
        EXPECT_TRUE(gc->PanelShowVideoAds->activeSelf());

        Run(0.4f);
        EXPECT_FALSE(gc->PanelShowVideoAds->activeSelf());
        EXPECT_EQ(gc->IsBoosterTnt, c.grants);
        EXPECT_EQ(gc->IsFailed, c.grants);
        EXPECT_EQ(game::API::IsPauseSystem, c.grants);
        // The granted TNT is put away before the next case, which expects nothing to be armed.
        if (c.grants) bar->ResetBooster();
    }
}

}  // namespace
}  // namespace boardtest
