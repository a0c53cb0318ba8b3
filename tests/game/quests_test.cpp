// Quests on a Challenge board with the real top bar and goal popup: the level-start set-up, the top-bar
// refresh and its clamp, the goal popup's entries and its self-hiding animation.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "challenge_test_fixture.h"
#include "quests_test_fixture.h"
#include "screens/GoalPopup.h"

namespace questtest {

using game::MapInfor;

/// Every kind's top-bar slot and text name, with the level target it follows.
struct Kind {
    const char* slot;  // SlotQuest<slot>
    // Differs from the slot name for one kind only: the slot is "Ice" while its text is
    // "IceNormal". A lookup that reused the slot name would miss that text.
    const char* text;  // TxtQuest<text>
    // A pointer to member, so one loop can read or write the matching target on whichever level it
    // is given.
    int MapInfor::*target;
};

// The order matters: the slot layout test below sets targets for the first one, four or seven
// entries. The size is fixed by hand, so a new kind needs the count raised as well.
const std::array<Kind, 18> kKinds{{
    {"Dog", "Dog", &MapInfor::CountQuest},
    {"Block", "Block", &MapInfor::CountQuestBlock},
    {"IronBox", "IronBox", &MapInfor::CountQuestIronBox},
    {"Gosh", "Gosh", &MapInfor::CountQuestGosh},
    {"Ice", "IceNormal", &MapInfor::CountQuestIce},
    {"Score", "Score", &MapInfor::CountQuestScore},
    {"BoomSp1", "BoomSp1", &MapInfor::CountQuestBoomSp1},
    {"BoomSp2", "BoomSp2", &MapInfor::CountQuestBoomSp2},
    {"BubbleBig", "BubbleBig", &MapInfor::CountQuestBubbleBig},
    {"CakeCream", "CakeCream", &MapInfor::CountQuestCakeCream},
    {"Rocket", "Rocket", &MapInfor::CountQuestRocket},
    {"WaterMelon", "WaterMelon", &MapInfor::CountQuestWaterMelon},
    {"ChainIron", "ChainIron", &MapInfor::CountQuestChainIron},
    {"Brick", "Brick", &MapInfor::CountQuestBrick},
    {"Balloon", "Balloon", &MapInfor::CountQuestBalloon},
    {"BoxRed", "BoxRed", &MapInfor::CountQuestBoxRed},
    {"BoxYellow", "BoxYellow", &MapInfor::CountQuestBoxYellow},
    {"BoxBlue", "BoxBlue", &MapInfor::CountQuestBoxBlue},
}};

// Each case builds a small level, dirties the controller, runs SetUpQuests once and then compares
// both id lists, some of the counters and all top-bar slots. The cases share one world, so each
// also starts from what the case before it left on the top bar.
TEST_F(QuestsTest, LevelStartBuildsTheCodeListsAndShowsOnlyTheLevelsQuests) {
    struct Case {
        const char* name;
        std::vector<std::pair<int MapInfor::*, int>> targets;
        // Compared as whole vectors, so order counts as well as content. 14 comes first in the
        // rocket list in all four cases, even with no quest set.
        std::vector<int> questIds, rocketTargets;
    };
    // The id list can be shorter than the list of targets: the first case sets five targets and
    // expects four ids, the second sets thirteen and expects seven.
    const std::vector<Case> cases{
        {"animals, iron, score, bricks, red boxes",
         {{&MapInfor::CountQuest, 3},
          {&MapInfor::CountQuestIronBox, 2},
          {&MapInfor::CountQuestScore, 100},
          {&MapInfor::CountQuestBrick, 4},
          {&MapInfor::CountQuestBoxRed, 1}},
         {2, 10, 1, 20},
         {14, 2, 7, 9, 10, 13, 20, 24, 29}},
        {"layers, bombs, cake, ghosts and the kinds that add nothing",
         {{&MapInfor::CountQuestBlock, 10},
          {&MapInfor::CountQuestCakeCream, 1},
          {&MapInfor::CountQuestGosh, 2},
          {&MapInfor::CountQuestIce, 5},
          {&MapInfor::CountQuestBoomSp1, 1},
          {&MapInfor::CountQuestBoomSp2, 1},
          {&MapInfor::CountQuestBubbleBig, 2},
          {&MapInfor::CountQuestRocket, 2},
          {&MapInfor::CountQuestWaterMelon, 1},
          {&MapInfor::CountQuestChainIron, 3},
          {&MapInfor::CountQuestBalloon, 1},
          {&MapInfor::CountQuestBoxYellow, 1},
          {&MapInfor::CountQuestBoxBlue, 1}},
         {1, 4, -1, 15, 17, -2, -3},
         {14, 3, 4, 15, 16, 17, 18, 30, 31}},
        {"no quest at all", {}, {}, {14}},
        {"a target below 1 sets no quest",
         {{&MapInfor::CountQuest, -2}, {&MapInfor::CountQuestBlock, 0}},
         {},
         {14}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MapInfor L = boardtest::LevelFromRows({"0 0 0", "0 0 0", "0 0 0"});
        for (const auto& [field, value] : c.targets) L.*field = value;
        SetUpLevel(L);
        // Leftovers of a previous level: every counter and both lists must be rebuilt.
        gc->QuestDog = gc->QuestBlock = gc->QuestScore = gc->QuestBoxBlue = 7;
        // 99 is in none of the expected lists, so a set-up that appended without clearing would
        // fail the comparison.
        gc->LstIdQuest = {99};
        gc->LstIdQuestTargetRocket = {99};

        gc->SetUpQuests();

        EXPECT_EQ(gc->LstIdQuest, c.questIds);
        EXPECT_EQ(gc->LstIdQuestTargetRocket, c.rocketTargets);
        // Counters start at 0; the refresh that follows holds one at a target below that.
        EXPECT_EQ(gc->QuestDog, std::min(0, L.CountQuest));
        // In the last case this target is 0, giving min(0, 0) = 0, while the dog target of -2
        // makes the check above expect -2.
        EXPECT_EQ(gc->QuestBlock, std::min(0, L.CountQuestBlock));
        EXPECT_EQ(gc->QuestScore, 0);
        EXPECT_EQ(gc->QuestBoxBlue, 0);
        // Goes through the whole table, not just the targets the case sets, so a slot left showing
        // by the previous case is caught too.
        for (const Kind& k : kKinds) {
            SCOPED_TRACE(k.slot);
            const int target = L.*k.target;
            EXPECT_EQ(Obj(std::string("SlotQuest") + k.slot)->activeSelf(), target >= 1);
            if (target >= 1) {
                EXPECT_EQ(TopText(k.text), std::to_string(target));  // full target to start
            }
        }
    }
}

// Counters are written straight into the controller, one refresh runs, and then both the counters
// and the texts are read back.
TEST_F(QuestsTest, TheRefreshWritesWhatIsLeftAndPullsAnOvershootBackToTheTarget) {
    MapInfor L = boardtest::LevelFromRows({"0 0 0", "0 0 0", "0 0 0"});
    L.CountQuestRocket = 3;
    L.CountQuestBlock = 24;
    L.CountQuestScore = 150;
    L.CountQuestIce = 6;
    SetUpLevel(L);
    // Must come before the counters are written, since it resets them and would wipe out the
    // values under test.
    gc->SetUpQuests();

    struct Case {
        int GameplayControl::*counter;
        const char* text;
        // The text shows the target minus the corrected counter. Rocket has target 3 and counter
        // 5, which is pulled back to 3 and leaves 0; Block has 24 - 10 = 14.
        int before, after;
        const char* shown;
    };
    const std::vector<Case> cases{
        {&GameplayControl::QuestRocket, "Rocket", 5, 3, "0"},    // a triple rocket past the target
        {&GameplayControl::QuestBlock, "Block", 10, 10, "14"},   // under way
        {&GameplayControl::QuestScore, "Score", 150, 150, "0"},  // exactly met
        {&GameplayControl::QuestIce, "IceNormal", 0, 0, "6"},    // untouched
        {&GameplayControl::QuestDog, "Dog", 2, 0, "0"},  // no such quest: still written, never below 0
    };
    // All five counters are loaded before the single refresh, so correcting one kind must not
    // disturb another.
    for (const Case& c : cases) gc->*c.counter = c.before;
    game::UITopControl::instance->UpdateQuestController();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(gc->*c.counter, c.after);
        EXPECT_EQ(TopText(c.text), c.shown);
    }
    EXPECT_FALSE(gc->IsShowWin());  // the block and ice quests are still open
}

TEST_F(QuestsTest, TheRefreshStartsTheWinOnceEveryQuestIsMet) {
    MapInfor L = boardtest::LevelFromRows({"0 0 0", "0 0 0", "0 0 0"});
    L.CountQuestRocket = 2;
    L.CountQuestScore = 50;
    SetUpLevel(L);
    gc->SetUpQuests();
    // One past the target of 2, which still counts as met. That leaves the score, at 49 of 50, as
    // the only thing holding the win back.
    gc->QuestRocket = 3;
    gc->QuestScore = 49;
    game::UITopControl::instance->UpdateQuestController();
    EXPECT_FALSE(gc->IsShowWin());
    gc->QuestScore = 50;
    game::UITopControl::instance->UpdateQuestController();
    EXPECT_TRUE(gc->IsShowWin());
}

TEST_F(QuestsTest, TopBarSlotsStayInsideTheRightHalfHoweverManyQuestsALevelSets) {
    for (const int quests : {1, 4, 7}) {
        SCOPED_TRACE(quests);
        MapInfor L = EmptyLevel(3, 3);
        // With seven quests this covers the table from Dog to BoomSp1, all with the same target,
        // so only the number of visible slots varies.
        for (int i = 0; i < quests; ++i) L.*kKinds[static_cast<size_t>(i)].target = 5;
        SetUpLevel(L);
        gc->SetUpQuests();
        // Positions are read only after two frames, so that whatever places the slots during a
        // frame has had its turn.
        Frames(2);
        const eng::GameObject* half = Obj("ModeChallengerRight");
        const float halfWidth = half->GetComponent<eng::RectTransform>()->RectSize().x / 2;
        // Start values far outside any real position, so the first visible slot replaces both.
        float left = 1e9f, right = -1e9f;
        for (const eng::GameObject* slot : half->children()) {
            // Hidden slots are still children of the panel, and measuring them would stretch the
            // span beyond what the player sees.
            if (!slot->activeSelf()) continue;
            const float x = slot->GetComponent<eng::RectTransform>()->anchoredPosition().x;
            // The scale has to be included: a slot 200 wide at scale 0.5 takes up 100, reaching 50
            // to either side of its position.
            const float w = slot->GetComponent<eng::RectTransform>()->RectSize().x * slot->localScale.x;
            left = std::min(left, x - w / 2);
            right = std::max(right, x + w / 2);
        }
        EXPECT_GE(left, -halfWidth - 1);
        EXPECT_LE(right, halfWidth + 1);
        // Positions are measured from the middle, so a centred row spans, for example, -120 to 120
        // and its left edge is the negative of its right.
        EXPECT_NEAR(left, -right, 1.f);  // centred
    }
}

// Opens the goals for two levels in a row on the same popup, with no quest in common, so every
// entry shown the first time has to be switched off the second time.
TEST_F(QuestsTest, GoalPopupShowsAnEntryPerQuestOfTheLevelAndForgetsThePreviousLevels) {
    game::GoalPopup* goal = game::GoalPopup::instance;
    ASSERT_NE(goal, nullptr);
    struct Entry {
        const char* kind;
        eng::Text* game::GoalPopup::*text;
    };
    // The checks below pick texts by index, so this order is fixed: 0 Dog, 1 Block, 2 Score, 3
    // Ice, 4 BoxBlue.
    const std::vector<Entry> watched{{"Dog", &game::GoalPopup::TxtCountQuestDog},
                                     {"Block", &game::GoalPopup::TxtCountQuestBlock},
                                     {"Score", &game::GoalPopup::TxtCountQuestScore},
                                     {"Ice", &game::GoalPopup::TxtCountQuestIce},
                                     {"BoxBlue", &game::GoalPopup::TxtCountQuestBoxBlue}};
    auto shown = [&](const char* kind) { return Obj(std::string("GoalQuest") + kind)->activeSelf(); };

    // Arguments: level, then dog, block, iron box, ice, ghost, cross bomb, area bomb, score, big bubble,
    // cake, rocket, watermelon, chain, brick, balloon, red, yellow, blue.
    goal->InitInfoGoal(7, 3, 0, 0, 0, 0, 0, 0, 150, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2);
    // The call also sets the level number on the controller, not just the popup's own label.
    EXPECT_EQ(gc->Level, 7);
    EXPECT_EQ(goal->TxtLevel->text, "7");
    EXPECT_TRUE(shown("Dog"));
    EXPECT_EQ((goal->*watched[0].text)->text, "3");
    EXPECT_TRUE(shown("Score"));
    EXPECT_EQ((goal->*watched[2].text)->text, "150");
    EXPECT_TRUE(shown("BoxBlue"));
    EXPECT_EQ((goal->*watched[4].text)->text, "2");
    EXPECT_FALSE(shown("Block"));
    EXPECT_FALSE(shown("Ice"));

    // The next level reuses the same entries.
    goal->InitInfoGoal(8, 0, 24, 0, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1);
    EXPECT_EQ(gc->Level, 8);
    EXPECT_FALSE(shown("Dog"));
    EXPECT_FALSE(shown("Score"));
    // Passed as -1 this time, so a negative count hides an entry just as 0 does.
    EXPECT_FALSE(shown("BoxBlue"));
    EXPECT_TRUE(shown("Block"));
    EXPECT_EQ((goal->*watched[1].text)->text, "24");
    EXPECT_TRUE(shown("Ice"));
    EXPECT_EQ((goal->*watched[3].text)->text, "6");
}

TEST_F(QuestsTest, GoalPopupHidesItselfWhenItsAnimationEndsAndOpensAgainNextLevel) {
    eng::GameObject* popup = Obj("GoalAgain");
    // Two rounds, because hiding has to start afresh on each activation; an animation that ended
    // only once would leave the popup up in the second round.
    for (int level = 0; level < 2; ++level) {
        SCOPED_TRACE(level);
        popup->SetActive(true);
        Run(1.0f);
        EXPECT_TRUE(popup->activeSelf());  // still on screen while the board builds
        // Three seconds in total since activation. The test pins the end to somewhere between one
        // and three seconds, not to an exact length.
        Run(2.0f);
        EXPECT_FALSE(popup->activeSelf());
    }
}

TEST_F(QuestsTest, ALevelStartFillsTheTopBarAndShowsTheGoalsUntilThePiecesArrive) {
    MapInfor L = EmptyLevel(5, 5);
    L.CountQuest = 4;
    L.CountQuestIce = 3;
    // Half a second is early enough to find the popup still up, given that the test above expects
    // it to be visible after a full second.
    StartLevel(L, 0.5f);
    EXPECT_TRUE(Obj("GoalAgain")->activeSelf());
    for (const char* kind : {"Dog", "Ice"})
        EXPECT_TRUE(Obj(std::string("GoalQuest") + kind)->activeSelf()) << kind;
    EXPECT_FALSE(Obj("GoalQuestBlock")->activeSelf());
    EXPECT_EQ(game::GoalPopup::instance->TxtCountQuestDog->text, "4");
    EXPECT_EQ(game::GoalPopup::instance->TxtCountQuestIce->text, "3");
    EXPECT_TRUE(Obj("SlotQuestDog")->activeSelf());
    EXPECT_TRUE(Obj("SlotQuestIce")->activeSelf());
    EXPECT_FALSE(Obj("SlotQuestBlock")->activeSelf());
    // The top bar and the popup must agree on the same level: 4 dogs and 3 ice in both.
    EXPECT_EQ(TopText("Dog"), "4");
    EXPECT_EQ(TopText("IceNormal"), "3");

    Run(3.f);  // the first pieces are dealt by now
    EXPECT_FALSE(Obj("GoalAgain")->activeSelf());
}

}  // namespace questtest
