// The play board with the tutorial overlay and the tips panel built beside it (and the booster bar when
// asked).
#pragma once
#include <gtest/gtest.h>

#include "challenge_test_fixture.h"
#include "engine/UI.h"
#include "scenes/BoosterLayout.h"
#include "scenes/GuideLayout.h"
#include "screens/LoadLanguage.h"
#include "screens/ScreenServices.h"
#include "screens/TipsController.h"
#include "screens/TutorialControl.h"
#include "screens/TutorialHand.h"

namespace boardtest {

/// Builds the guide before the controller's first frame, so its Start finds the lesson controller.
class GuideTest : public BoardTest {
  protected:
    eng::GameObject* canvas = nullptr;
    game::TutorialControl* tc = nullptr;
    eng::GameObject* panelTips = nullptr;
    game::TipsController* tips = nullptr;
    /// Derived fixtures that need the booster bar set this in their constructor.
    bool withBoosterBar = false;

    void SetUp() override {
        BoardTest::SetUp();
        BuildGuideScene(withBoosterBar);
    }
    void TearDown() override {
        game::ScreenServices::Reset();
        BoardTest::TearDown();
    }

    void BuildGuideScene(bool boosterBar) {
        // The localiser writes the tip captions (English without a device).
        world->CreateObject("LoadLanguage")->AddComponent<game::LoadLanguage>();
        canvas = world->CreateObject("Canvas");
        canvas->AddComponent<eng::Canvas>();
        if (boosterBar) {
            game::BuildBoosterBar(*world, canvas);
            game::WireBoosterBar(*world);
            gc->TopAdsBar = world->FindObject("TopAdsBar", true);
        }
        game::BuildGuide(*world, canvas);
        game::WireGuide(*world);
        tc = game::TutorialControl::instance;
        panelTips = world->FindObject("PanelTips", true);
        tips = panelTips ? panelTips->GetComponent<game::TipsController>() : nullptr;
        gc->PanelTips = panelTips;
    }

    /// A new play scene over the same save record (what reopening the app does).
    void Reopen() {
        const game::DataSaveModule saved = game::GameManager::RecordForTests();
        world.reset();
        BoardTest::SetUp();
        game::GameManager::RecordForTests() = saved;
        BuildGuideScene(withBoosterBar);
    }

    bool HandShown() const {
        return tc->HandActive() && tc->tutorialHand->render && tc->tutorialHand->render->enabled();
    }
};

}  // namespace boardtest
