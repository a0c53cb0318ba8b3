// Collection effects from the real pool templates: credit at the start, the flight to the icon and the
// landing, the non-counting variants, rockets, the ghost's move, the self-removing effects.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "play/CollectFx.h"
#include "quests_test_fixture.h"

namespace questtest {

using game::BlockColorDefine;

// Spawns effects from the pool under the template names held by BlockColorDefine, starts them by
// hand and steps the world until they are back in the pool. A counting effect raises its quest
// counter inside Init, while the text in the quest bar changes only at the landing, so the tests
// read both sides of the flight. A despawned object keeps its last position, which is how the
// landing place is checked afterwards. Tests that read quests set up the level first, then the
// quests, and only then spawn.
class QuestsFxTest : public QuestsTest {
  protected:
    /// Level 1 with the given animal target on a 4x4 board, quests set up as at a level start.
    void DogLevel(int dogs) {
        game::MapInfor L = EmptyLevel(4, 4);
        L.CountQuest = dogs;
        L.CountQuestBlock = 50;  // keeps the level open unless a test closes it
        // The level goes in before the quests, because the bar starts from the targets of the
        // level in place.
        SetUpLevel(L);
        gc->SetUpQuests();
    }

    // Returns the Fx component, or null when the spawn failed or the object carries none. `obj`
    // receives the object itself, which callers need to follow its stay in the pool.
    template <class Fx>
    Fx* SpawnAt(const std::string& templ, eng::Vec3 at, eng::GameObject** obj = nullptr) {
        eng::GameObject* g = world->pool().Spawn(templ, at);
        // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and do not
        // compile in a function that returns one.
        EXPECT_NE(g, nullptr) << templ;
        if (obj) *obj = g;
        return g ? g->GetComponent<Fx>() : nullptr;
    }

    eng::Vec3 CellPos(int x, int y) const { return Cell(x, y)->gameObject()->position(); }

    /// Steps until `g` is back in the pool (at most `seconds`); false when it never came back.
    bool RunUntilDespawned(eng::GameObject* g, float seconds) {
        // The pool is asked before each step, so an effect that is already gone returns true
        // without moving the world's time.
        for (int i = 0; i < static_cast<int>(seconds / boardtest::kFrame); ++i) {
            if (!world->pool().IsSpawned(g)) return true;
            Frames(1);
        }
        // The loop does not look again after its last step, so an effect that ends on that very
        // frame is caught here.
        return !world->pool().IsSpawned(g);
    }

    // Distance in the board's plane; z is left out, so a difference in depth between an effect and
    // its icon does not count.
    static float Dist(eng::Vec3 a, eng::Vec3 b) { return std::hypot(a.x - b.x, a.y - b.y); }
};

TEST_F(QuestsFxTest, ACreditThatMeetsEveryQuestStopsPlayBeforeTheFlightLands) {
    game::MapInfor L = EmptyLevel(4, 4);
    // The only target set on this level, so a single bubble meets the whole goal.
    L.CountQuest = 1;
    SetUpLevel(L);
    gc->SetUpQuests();
    eng::GameObject* fxObj = nullptr;
    auto* fx = SpawnAt<game::FxBubble>(BlockColorDefine::Instance()->FxBubble, CellPos(1, 1), &fxObj);
    ASSERT_NE(fx, nullptr);

    fx->Init(0);
    EXPECT_EQ(gc->QuestDog, 1);
    // IsFailed does not mean a lost level: it turns true here while IsWin() holds as well.
    EXPECT_TRUE(gc->IsFailed);  // play has stopped at the credit
    EXPECT_TRUE(gc->IsWin());
    EXPECT_EQ(TopText("Dog"), "1");  // the text waits for the landing
    // The goal is met but the win must not open yet; that waits for the bubble to reach the icon.
    EXPECT_FALSE(gc->IsShowWin());

    ASSERT_TRUE(RunUntilDespawned(fxObj, 3.f));
    EXPECT_EQ(TopText("Dog"), "0");
    EXPECT_TRUE(gc->IsShowWin());  // the landing's refresh opens the win
}

TEST_F(QuestsFxTest, TheFlightPullsBackThenLandsOnTheIconWhichBouncesUnderAStar) {
    DogLevel(5);
    eng::GameObject* icon = gc->TransQuestDog;
    ASSERT_NE(icon, nullptr);
    eng::GameObject* fxObj = nullptr;
    auto* fx = SpawnAt<game::FxBubble>(BlockColorDefine::Instance()->FxBubble, CellPos(0, 3), &fxObj);
    ASSERT_NE(fx, nullptr);
    // Scale and distance are read before Init, as the flight changes both and the checks below
    // compare against the values at rest.
    const eng::Vec3 restScale = fxObj->localScale;
    const std::string star = BlockColorDefine::Instance()->FxStarActionPhase;
    const float startDist = Dist(fxObj->position(), icon->position());

    fx->Init(2);
    float farthest = startDist, biggest = 0;
    // The limit is on the world's clock, not on the time since launch. It ends the loop for an
    // effect that never despawns, and the assertion after it then fails instead of the test
    // hanging.
    while (world->pool().IsSpawned(fxObj) && world->time.time < 5) {
        Frames(1);
        // Extremes are sampled after every frame, because the pull back and the pop are over by
        // the time the effect lands.
        farthest = std::max(farthest, Dist(fxObj->position(), icon->position()));
        biggest = std::max(biggest, fxObj->localScale.x);
    }
    ASSERT_FALSE(world->pool().IsSpawned(fxObj));
    EXPECT_GT(farthest, startDist + 0.05f);           // in-back: a pull away from the icon first
    EXPECT_NEAR(biggest, restScale.x * 1.3f, 0.02f);  // the pop
    EXPECT_LT(Dist(fxObj->position(), icon->position()), 0.01f);
    // The pool hands the same object out again, so it has to return at its resting scale and not
    // at the size of the pop.
    EXPECT_NEAR(fxObj->localScale.x, restScale.x, 1e-4f);
    EXPECT_EQ(world->pool().SpawnedCount(star), 1);
    auto* bounce = icon->GetComponent<eng::Animator>();
    ASSERT_NE(bounce, nullptr);
    // The bounce is read straight after the landing, while the icon's animator is still in that
    // state.
    EXPECT_EQ(bounce->CurrentState(), "DogCollectedAnimation");
    EXPECT_EQ(TopText("Dog"), "4");

    // The star clears itself away.
    Run(1.5f);
    EXPECT_EQ(world->pool().SpawnedCount(star), 0);
}

TEST_F(QuestsFxTest, SeveralAnimalsCountAtOnceAndTheirTextDropsAtTheFirstLanding) {
    DogLevel(5);
    const std::string templ = BlockColorDefine::Instance()->FxBubble;
    std::vector<eng::GameObject*> flying;
    for (int i = 0; i < 3; ++i) {
        eng::GameObject* g = nullptr;
        // The bubbles start at 0, 0.2 and 0.4 seconds, so the first lands while the last is still
        // in the air.
        SpawnAt<game::FxBubble>(templ, CellPos(i, 2), &g)->Init(i);
        flying.push_back(g);
        Run(0.2f);  // a clear frees them a little apart
    }
    // All three credits are in while the text still shows the full target: counter and text part
    // ways for the length of the flight.
    EXPECT_EQ(gc->QuestDog, 3);
    EXPECT_EQ(TopText("Dog"), "5");
    ASSERT_TRUE(RunUntilDespawned(flying[0], 3.f));
    // Shows that the drop to 2 below cannot come from the last bubble's own landing.
    EXPECT_TRUE(world->pool().IsSpawned(flying[2]));
    // The refresh writes target less counter, 5 - 3 = 2, and so takes in bubbles still flying.
    EXPECT_EQ(TopText("Dog"), "2");  // both credits show at once
    ASSERT_TRUE(RunUntilDespawned(flying[2], 3.f));
    // Later landings write the same 5 - 3 again; a text lowered by one at each landing would have
    // gone below 2.
    EXPECT_EQ(TopText("Dog"), "2");
    EXPECT_EQ(gc->QuestDog, 3);
}

TEST_F(QuestsFxTest, EachCountingEffectCreditsItsOwnQuest) {
    game::MapInfor L = EmptyLevel(4, 4);
    // One shared target of 9 keeps every quest here open after its single credit, and lets each
    // row expect the same text, 9 - 1 = 8.
    L.CountQuestIronBox = L.CountQuestIce = L.CountQuestChainIron = L.CountQuestGosh = L.CountQuestBrick =
        L.CountQuestBubbleBig = L.CountQuestCakeCream = L.CountQuestWaterMelon = L.CountQuestBalloon =
            L.CountQuestBoxRed = L.CountQuestBoxYellow = L.CountQuestBoxBlue = 9;
    SetUpLevel(L);
    gc->SetUpQuests();
    const BlockColorDefine* reg = BlockColorDefine::Instance();
    struct Case {
        std::string templ;
        // A pointer to member lets one loop read a different counter for each row through
        // gc->*counter.
        int GameplayControl::*counter;
        const char* text;
        // Wraps the start call, since the effects are separate types and some Init methods take a
        // block colour while others take nothing.
        std::function<void(eng::GameObject*)> start;
    };
    const std::vector<Case> cases{
        {reg->FxBoxIron, &GameplayControl::QuestIronBox, "IronBox",
         [](eng::GameObject* g) { g->GetComponent<game::FxIronBox>()->Init(game::BC_3); }},
        {reg->FxIceNormal, &GameplayControl::QuestIce, "IceNormal",
         [](eng::GameObject* g) { g->GetComponent<game::FxIce>()->Init(); }},
        {reg->FxChainIron, &GameplayControl::QuestChainIron, "ChainIron",
         [](eng::GameObject* g) { g->GetComponent<game::FxChainIron>()->Init(game::BC_0); }},
        {reg->FxGhost, &GameplayControl::QuestGosh, "Gosh",
         [](eng::GameObject* g) { g->GetComponent<game::FxGhost>()->Init(); }},
        {reg->FxBrick, &GameplayControl::QuestBrick, "Brick",
         [](eng::GameObject* g) { g->GetComponent<game::FxBrick>()->Init(); }},
        {reg->FxBubbleBig, &GameplayControl::QuestBubbleBig, "BubbleBig",
         [](eng::GameObject* g) { g->GetComponent<game::FxBubbleBig>()->Init(); }},
        {reg->FxCakeCream, &GameplayControl::QuestCakeCream, "CakeCream",
         [](eng::GameObject* g) { g->GetComponent<game::FxCakeCream>()->Init(); }},
        {reg->FxFruitWaterMelon, &GameplayControl::QuestWaterMelon, "WaterMelon",
         [](eng::GameObject* g) { g->GetComponent<game::FxFruitWaterMelon>()->Init(); }},
        {reg->FxBalloon, &GameplayControl::QuestBalloon, "Balloon",
         [](eng::GameObject* g) { g->GetComponent<game::FxBalloon>()->Init(); }},
        {reg->FxBoxRed, &GameplayControl::QuestBoxRed, "BoxRed",
         [](eng::GameObject* g) { g->GetComponent<game::FxBoxRed>()->Init(); }},
        {reg->FxBoxYellow, &GameplayControl::QuestBoxYellow, "BoxYellow",
         [](eng::GameObject* g) { g->GetComponent<game::FxBoxYellow>()->Init(); }},
        {reg->FxBoxBlue, &GameplayControl::QuestBoxBlue, "BoxBlue",
         [](eng::GameObject* g) { g->GetComponent<game::FxBoxBlue>()->Init(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templ);
        eng::GameObject* g = world->pool().Spawn(c.templ, CellPos(1, 1));
        ASSERT_NE(g, nullptr);
        c.start(g);
        EXPECT_EQ(gc->*c.counter, 1);
        // Each effect lands before the next is spawned, so the text read below belongs to this
        // row.
        ASSERT_TRUE(RunUntilDespawned(g, 3.f));
        EXPECT_EQ(TopText(c.text), "8");
    }
    // The animal and block quests have no row in the table, so a credit on either would have come
    // from the wrong effect.
    EXPECT_EQ(gc->QuestDog + gc->QuestBlock, 0);
}

TEST_F(QuestsFxTest, TipsFlightsLandOnTheAnimalIconWithoutCreditOrCelebration) {
    DogLevel(5);
    const BlockColorDefine* reg = BlockColorDefine::Instance();
    struct Case {
        std::string templ;
        std::function<void(eng::GameObject*)> start;
    };
    // These start through InitTips or InitTutorial, not Init, which is what separates a
    // demonstration from a real collection.
    const std::vector<Case> cases{
        {reg->FxBubble, [](eng::GameObject* g) { g->GetComponent<game::FxBubble>()->InitTutorial(1); }},
        {reg->FxBubbleBig, [](eng::GameObject* g) { g->GetComponent<game::FxBubbleBig>()->InitTips(); }},
        {reg->FxCakeCream, [](eng::GameObject* g) { g->GetComponent<game::FxCakeCream>()->InitTips(); }},
        {reg->FxFruitWaterMelon,
         [](eng::GameObject* g) { g->GetComponent<game::FxFruitWaterMelon>()->InitTutorial(); }},
        {reg->FxBalloon, [](eng::GameObject* g) { g->GetComponent<game::FxBalloon>()->InitTutorial(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templ);
        eng::GameObject* g = world->pool().Spawn(c.templ, CellPos(2, 2));
        ASSERT_NE(g, nullptr);
        c.start(g);
        ASSERT_TRUE(RunUntilDespawned(g, 3.f));
        // The target is the animal icon whatever the template, so even a cake or a balloon flies
        // there and not to an icon of its own.
        EXPECT_LT(Dist(g->position(), gc->TransQuestDog->position()), 0.01f);
        // Read right after the landing, when a star would still be showing; stars clear themselves
        // away later.
        EXPECT_EQ(world->pool().SpawnedCount(reg->FxStarActionPhase), 0);
    }
    // Neither the animal quest nor the effects' own quests may move, and the animal text below
    // keeps its full target.
    EXPECT_EQ(gc->QuestDog + gc->QuestBalloon + gc->QuestCakeCream + gc->QuestWaterMelon + gc->QuestBubbleBig,
              0);
    EXPECT_EQ(TopText("Dog"), "5");
}

TEST_F(QuestsFxTest, RocketHeadingFromDirection) {
    eng::GameObject* from = world->CreateObject("from");
    // Placed off the origin, so a heading worked out from the target's position alone would miss
    // the expected angles.
    from->localPosition = {2, -1, 0};
    struct Case {
        eng::Vec3 target;
        float angle;
    };
    // The angles equal atan2(dy, dx) in degrees less 90, so zero points up and right is negative.
    // For (4, 1) the offset is (2, 2), giving 45 - 90 = -45; for (0, -3) it is (-2, -2), giving
    // -135 - 90 = -225. The result is not wrapped, so a comparison has to expect values below
    // -180.
    const std::vector<Case> cases{
        {{2, 3, 0}, 0.f},      // straight above
        {{5, -1, 0}, -90.f},   // right
        {{-4, -1, 0}, 90.f},   // left
        {{2, -6, 0}, -180.f},  // straight below
        {{4, 1, 0}, -45.f},    // up and right
        {{0, -3, 0}, -225.f},  // down and left: past -180, the same heading as 135
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(game::FxRocket::GetAngle(from, c.target), c.angle, 1e-3f);
        // Both rocket types must follow the same convention.
        EXPECT_NEAR(game::FxRocketToxic::GetAngle(from, c.target), c.angle, 1e-3f);
    }
}

TEST_F(QuestsFxTest, RocketsOfOneClearStrikeDifferentCellsAndAnEmptyListStrikesNothing) {
    SetUpLevel(boardtest::LevelFromRows({"1 0 0 1", "0 0 0 0", "0 0 0 0", "1 0 0 0"}));
    // Two cells for three rockets. The block at (0, 3) is left off the list on purpose, to show
    // that rockets aim only at listed cells.
    gc->LstGridTarget = {Cell(0, 0), Cell(3, 0)};
    const std::string templ = BlockColorDefine::Instance()->FxRocket;
    std::vector<eng::GameObject*> rockets;
    for (int i = 0; i < 3; ++i) {
        eng::GameObject* g = nullptr;
        SpawnAt<game::FxRocket>(templ, CellPos(1, 2), &g)->Init();
        rockets.push_back(g);
    }
    // No frame has run yet, so cells leave the list at launch and not at the strike. That is what
    // keeps two rockets of one clear from sharing a cell.
    EXPECT_TRUE(gc->LstGridTarget.empty());
    EXPECT_FALSE(world->pool().IsSpawned(rockets[2]));  // nothing left to aim at

    for (int i = 0; i < 2; ++i) ASSERT_TRUE(RunUntilDespawned(rockets[static_cast<size_t>(i)], 3.f));
    const eng::Vec3 a = rockets[0]->position(), b = rockets[1]->position();
    // The listed cells are three columns apart, so this distance means the rockets ended on
    // different ones.
    EXPECT_GT(Dist(a, b), 1.f);
    // Which rocket takes which cell is left open; only the pair of landing places matters.
    for (const eng::Vec3 p : {a, b})
        EXPECT_TRUE(Dist(p, CellPos(0, 0)) < 0.01f || Dist(p, CellPos(3, 0)) < 0.01f);
    // The rockets are back in the pool by now, but the cells get a little longer to finish
    // clearing before they are read.
    Run(0.5f);
    EXPECT_EQ(Cell(0, 0)->TypeId, game::Code::Free);  // both strikes landed
    EXPECT_EQ(Cell(3, 0)->TypeId, game::Code::Free);
    EXPECT_EQ(Cell(0, 3)->TypeId, game::Code::Block);  // not on the list, untouched
}

TEST_F(QuestsFxTest, AToxicRocketOnlyGoesForABareBlock) {
    // Blocks under ice, spreading ice, chocolate or a chain are no targets; only (3, 1) is bare.
    game::MapInfor L = boardtest::LevelFromRows({"1 1 1 1", "0 0 0 1", "1 0 0 0", "0 0 0 0"});
    // Each covered block carries a single kind of cover, so a target check that forgets one of
    // them would give the rocket a second cell to choose.
    boardtest::TileAt(L, 0, 0).LevelIceNormal = 1;
    boardtest::TileAt(L, 1, 0).LevelIceSpread = 1;
    boardtest::TileAt(L, 2, 0).LevelChocolate = 1;
    boardtest::TileAt(L, 3, 0).LevelChainIron = 1;
    boardtest::TileAt(L, 0, 2).LevelChainIron = 1;
    SetUpLevel(L);
    const std::string templ = BlockColorDefine::Instance()->FxRocketToxic;
    eng::GameObject* g = nullptr;
    // No target list is filled here: the rocket finds its cell on the board itself, and with one
    // candidate the choice is certain.
    SpawnAt<game::FxRocketToxic>(templ, CellPos(1, 3), &g)->Init();
    ASSERT_TRUE(RunUntilDespawned(g, 3.f));
    EXPECT_LT(Dist(g->position(), CellPos(3, 1)), 0.01f);
    // The strike does not clear the block but turns it grey.
    EXPECT_EQ(Cell(3, 1)->TypeId, game::Code::GreyBlock);
    EXPECT_EQ(world->pool().SpawnedCount(BlockColorDefine::Instance()->FxBreakRocketToxic), 1);

    // With no bare block left the next one vanishes at once.
    SpawnAt<game::FxRocketToxic>(templ, CellPos(1, 3), &g)->Init();
    // The block at (3, 1) is grey now and no longer a target. No frame has run since Init, so the
    // effect went back to the pool inside that call.
    EXPECT_FALSE(world->pool().IsSpawned(g));
}

TEST_F(QuestsFxTest, AGhostMovingIntoTheLastGapOfARowClearsItWithAChimeAndNoScore) {
    SetUpLevel(boardtest::LevelFromRows({"1 1 1 0", "0 0 0 0", "0 0 0 0", "0 0 0 0"}));
    // The chime check below expects exactly 1, which proves a step only if the count starts from
    // 0.
    ASSERT_EQ(gc->MatchSound(), 0);
    gc->ComboMatchCount = 0;
    const int score = gc->Score();
    auto* ghost = SpawnAt<game::FxGhost>(BlockColorDefine::Instance()->FxGhost, CellPos(3, 1));
    ASSERT_NE(ghost, nullptr);

    // Init with a cell sends the ghost to settle there, unlike the Init without arguments that
    // collects it for the quest.
    ghost->Init(3, 0);
    EXPECT_EQ(Cell(3, 0)->TypeId, game::Code::Free);  // the ghost is still on its way
    Run(1.f);
    EXPECT_FALSE(world->pool().IsSpawned(ghost->gameObject()));
    // Three blocks and the arriving ghost fill the row of four, so the blocks at x = 0 to 2 go
    // although no piece was dropped.
    for (int x = 0; x < 3; ++x) EXPECT_EQ(Cell(x, 0)->TypeId, game::Code::Free) << x;
    EXPECT_EQ(gc->ComboMatchCount, 1);
    EXPECT_EQ(gc->MatchSound(), 1);  // the first of the six chimes played
    EXPECT_EQ(Cell(3, 0)->comboScore, 0);
    // The clear counts as a match and sounds like one, yet it must leave the score as it was
    // before the move.
    EXPECT_EQ(gc->Score(), score);
}

TEST_F(QuestsFxTest, AGhostMovingIntoAnOpenRowJustSettlesThere) {
    SetUpLevel(boardtest::LevelFromRows({"1 0 1 0", "0 0 0 0", "0 0 0 0", "0 0 0 0"}));
    auto* ghost = SpawnAt<game::FxGhost>(BlockColorDefine::Instance()->FxGhost, CellPos(3, 1));
    // The gap at (1, 0) stays open, so the ghost brings the row to three of four and nothing
    // clears.
    ghost->Init(3, 0);
    Run(1.f);
    const Grid* c = Cell(3, 0);
    EXPECT_EQ(c->TypeId, game::Code::Ghost);
    // The settled ghost occupies its cell, as a block would.
    EXPECT_TRUE(c->haveBlockCell);
    EXPECT_EQ(c->LevelGhost, 2);
    EXPECT_TRUE(game::IsShown(c->TileGhost));
    EXPECT_EQ(gc->ComboMatchCount, 0);
}

TEST_F(QuestsFxTest, SelfRemovingEffectsCountFromTheirLatestShowing) {
    const std::string star = BlockColorDefine::Instance()->FxStarActionPhase;
    eng::GameObject* g = world->pool().Spawn(star, {0, 0, 0});
    ASSERT_NE(g, nullptr);
    // The steps below are fractions of the template's own lifetime, so the test still holds when
    // that time is changed.
    const float life = g->GetComponent<game::AutoDespawn>()->Time;
    Run(life * 0.5f);
    world->pool().Despawn(g);
    eng::GameObject* again = world->pool().Spawn(star, {0, 0, 0});
    // Without reuse of the same object the rest would prove nothing, as a fresh one has no earlier
    // countdown to carry over.
    ASSERT_EQ(again, g);  // the pool reuses the hidden one
    // By now 0.5 + 0.75 = 1.25 lifetimes have passed since the first showing, but only 0.75 since
    // the second.
    Run(life * 0.75f);
    EXPECT_TRUE(world->pool().IsSpawned(g));  // the first showing's countdown does not cut this one short
    // This brings the second showing to 0.75 + 0.5 = 1.25 lifetimes, past its end.
    Run(life * 0.5f);
    EXPECT_FALSE(world->pool().IsSpawned(g));
}

TEST_F(QuestsFxTest, EveryEffectNameOfTheRegistryHasATemplate) {
    const BlockColorDefine* reg = BlockColorDefine::Instance();
    // The names are listed by hand, so one added to the registry is checked only once it is added
    // here too.
    for (const std::string& name : {reg->FxIceNormal,
                                    reg->FxBoxIron,
                                    reg->FxBubble,
                                    reg->FxBubbleBig,
                                    reg->FxCakeCream,
                                    reg->FxGhost,
                                    reg->FxFruitWaterMelon,
                                    reg->FxChainIron,
                                    reg->FxBrick,
                                    reg->FxBalloon,
                                    reg->FxBoxRed,
                                    reg->FxBoxYellow,
                                    reg->FxBoxBlue,
                                    reg->DestroyItemFall,
                                    reg->DestroyItemFly,
                                    reg->FxBoomSp1,
                                    reg->FxBoomSp2,
                                    reg->FxBoomIce,
                                    reg->FxSpawnItem,
                                    reg->FxSpawnBoxColor,
                                    reg->FxRocket,
                                    reg->FxRocketToxic,
                                    reg->FxBreakBubble,
                                    reg->FxBreakBoxIron,
                                    reg->FxBreakBoxIronBorder,
                                    reg->FxBreakTree,
                                    reg->FxBreakIce,
                                    reg->FxBreakGhost,
                                    reg->FxBreakBoxRandom,
                                    reg->FxBreakBoxCotton,
                                    reg->FxBreakChocolate,
                                    reg->FxBreakBlockTime,
                                    reg->FxBreakBalloon,
                                    reg->FxBreakBubbleBig,
                                    reg->FxBreakCakeCream1,
                                    reg->FxBreakCakeCream2,
                                    reg->FxBreakCakeCream3,
                                    reg->FxBreakCakeCream4,
                                    reg->FxBreakRocket,
                                    reg->FxBreakChainIron,
                                    reg->FxBreakBrick,
                                    reg->FxBreakEmptyBall,
                                    reg->FxBreakBoxRed,
                                    reg->FxBreakBoxYellow,
                                    reg->FxBreakBoxBlue,
                                    reg->FxBreakRocketToxic,
                                    reg->FxBreakBombToxic,
                                    reg->FxBlockGreyToNormal,
                                    reg->FxBoosterBomb,
                                    reg->FxBoosterHammer,
                                    reg->FxHammer,
                                    reg->FxBoosterTnt,
                                    reg->FxStarActionPhase,
                                    reg->FxTimeMove,
                                    reg->FxWarningTimeMoveEnd}) {
        // A name may be left empty in the registry; such an entry has no template to look for.
        if (name.empty()) continue;
        EXPECT_TRUE(world->pool().HasTemplate(name)) << name;
        // Spawning one must be safe on an idle board.
        eng::GameObject* g = world->pool().Spawn(name, {0, 0, 0});
        // EXPECT lets the loop go on, so one run reports every name that lacks a template.
        EXPECT_NE(g, nullptr) << name;
        // Init is never called here, so each effect has to bear its first updates without a target
        // or a quest to credit.
        Frames(2);
    }
}

}  // namespace questtest
