// The tips panel: the tip each level gets, every tip playing to its end, and the hand-over to the next game.
#include <set>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Random.h"
#include "guide_test_fixture.h"
#include "play/BlockColorDefine.h"

namespace boardtest {
namespace {

using game::GameManager;
using game::TipChoice;
using game::TipsController;

TEST(GuideTipChoice, FixedLevelsGetTheirTip) {
    struct Case {
        int level;
        TipChoice choice;
    };
    const Case cases[] = {
        {10, {1, 1}},   {11, {2, 2}},   {12, {3, 3}},   {16, {4, 0}},   {17, {5, 0}},   {69, {0, 0}},
        {106, {0, 0}},  {116, {11, 0}}, {150, {8, 0}},  {171, {9, 0}},  {174, {10, 0}}, {234, {12, 0}},
        {316, {12, 0}}, {317, {15, 0}}, {386, {16, 0}}, {392, {16, 0}},
    };
    eng::Random rng(3);
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        EXPECT_EQ(TipsController::ChooseTip(c.level, 18, rng), c.choice);
    }
}

TEST(GuideTipChoice, OtherLevelsDrawAnyTipWithItsBoosterPicture) {
    eng::Random rng(11);
    std::set<int> seen;
    for (int i = 0; i < 600; ++i) {
        const int level = 1 + i % 9;  // none of them has a fixed tip
        const TipChoice c = TipsController::ChooseTip(level, 18, rng);
        ASSERT_GE(c.index, 0);
        ASSERT_LT(c.index, 18);
        seen.insert(c.index);
        // Tips 2, 3 and 4 teach the TNT, the bomb and the hammer; tip 14 uses the bomb as well.
        const int picture = c.index == 1 ? 1 : c.index == 2 || c.index == 13 ? 2 : c.index == 3 ? 3 : 0;
        EXPECT_EQ(c.boosterPicture, picture) << "tip " << c.index + 1;
    }
    EXPECT_EQ(seen.size(), 18u);
}

/// A Challenge start: the controller's Start shows the tips panel for the saved level.
class GuideTipsTest : public GuideTest {
  protected:
    void StartChallengeAt(int level) {
        GameManager::RecordForTests().ModeGame = 2;
        GameManager::RecordForTests().Level = level;
        // Every level a copy of one small board, so any level number starts.
        game::MapInfor L = LevelFromRows(std::vector<std::string>(6, "0 0 0 0 0 0 0"));
        L.CountQuestScore = 99999;
        gc->ListMap.assign(static_cast<size_t>(level) + 1, L);
        Frames(1);
    }
    bool Shown(const char* name) const {
        eng::GameObject* g = world->FindObject(name, true);
        return g && g->activeInHierarchy();
    }
};

TEST_F(GuideTipsTest, TipEndsByItselfOrByTheButtonAndTheLevelStarts) {
    for (const bool button : {false, true}) {
        SCOPED_TRACE(button ? "continue button" : "end of the tip");
        Reopen();
        eng::GameObject* victory = world->CreateObject("PanelVictory");
        gc->PanelVictory = victory;
        StartChallengeAt(11);
        ASSERT_TRUE(panelTips->activeSelf());
        EXPECT_EQ(tips->TipIndex(), 2);
        EXPECT_TRUE(Shown("ImageBooster2"));
        EXPECT_FALSE(Shown("ImageBooster1"));
        EXPECT_TRUE(gc->IsFailed) << "no play while the tip shows";
        Run(0.1f);
        EXPECT_EQ(tips->TextTips->text, "This booster can destroy a row and a column")
            << "the shipped, mended text";

        if (button) {
            eng::GameObject* b = world->FindObject("BtnTipsContinue", true);
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->GetComponent<eng::Button>()->handlerName, "TipsOnComplete");
            b->GetComponent<eng::Button>()->Click();
        } else {
            Run(2.f);
            EXPECT_TRUE(panelTips->activeSelf()) << "the tip is still playing";
            Run(2.f);
        }
        EXPECT_FALSE(panelTips->activeSelf());
        EXPECT_FALSE(victory->activeSelf());
        Run(3.5f);
        // The level is on the board and open for play.
        EXPECT_EQ(gc->SizeMatrixX, 7);
        EXPECT_EQ(gc->SizeMatrixY, 6);
        EXPECT_FALSE(gc->IsFailed);
        EXPECT_FALSE(panelTips->activeSelf()) << "the panel stays closed while the level runs";
    }
}

TEST_F(GuideTipsTest, EveryTipPlaysItsSceneAndHandsOver) {
    StartChallengeAt(10);
    ASSERT_EQ(tips->ClipTips.size(), 18u);
    const std::string breakFx = game::BlockColorDefine::Instance()->GetBreakEffectByColor(game::BC_2);
    // Tips whose line breaks in the staged board.
    const std::set<int> breaking{5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 17, 18};
    for (int n = 1; n <= 18; ++n) {
        SCOPED_TRACE("tip " + std::to_string(n));
        world->pool().DespawnAll();
        panelTips->SetActive(true);
        tips->AnimatorTip->Play(tips->ClipTips[static_cast<size_t>(n - 1)]);
        Run(1.8f);
        EXPECT_EQ(world->pool().SpawnedCount(breakFx) > 0, breaking.count(n) > 0);
        Run(2.2f);
        EXPECT_FALSE(panelTips->activeSelf());
        gc->StopAllCoroutines();  // each hand-over starts a level; only the tips are under test here
        world->tweens().KillAll();
    }
}

TEST_F(GuideTipsTest, EveryTipHasACaptionAndABoosterTipBeforeLevelTenSaysWhenBoostersCome) {
    Reopen();
    StartChallengeAt(11);  // the tips panel opens with the captions the language component wrote
    Run(0.1f);
    for (int n = 1; n <= 18; ++n) {
        tips->SetInfoTips(n);
        EXPECT_FALSE(tips->TextTips->text.empty()) << "tip " << n;
    }
    struct Case {
        int level, tip;
        bool saysWhen;
    };
    for (const Case c : {Case{1, 4, true}, {9, 2, true}, {10, 3, false}, {3, 5, false}}) {
        gc->Level = c.level;
        tips->SetInfoTips(c.tip);
        const std::string& t = tips->TextTips->text;
        EXPECT_EQ(t.find("From level 10") != std::string::npos, c.saysWhen)
            << "level " << c.level << " tip " << c.tip;
    }
}

}  // namespace
}  // namespace boardtest
