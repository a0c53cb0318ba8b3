// A Challenge board with the play scene's booster bar, watch-video popup and tutorial overlay on a canvas.
#pragma once
#include <string>
#include <vector>

#include "challenge_test_fixture.h"
#include "play/TopAdsbar.h"
#include "scenes/BoosterLayout.h"
#include "scenes/GuideLayout.h"
#include "screens/ScreenServices.h"

namespace boardtest {

using game::TopAdsbar;

/// A level of w x h cells, every one holding `code`.
inline game::MapInfor LevelOf(int w, int h, int code) {
    std::string row;
    for (int x = 0; x < w; ++x) row += (x ? " " : "") + std::to_string(code);
    return LevelFromRows(std::vector<std::string>(static_cast<size_t>(h), row));
}
inline game::MapInfor FullLevel(int w, int h) {
    return LevelOf(w, h, game::Code::Block);
}
inline game::MapInfor EmptyLevel(int w, int h) {
    return LevelOf(w, h, game::Code::Free);
}

class BoosterTest : public ChallengeTest {
  protected:
    TopAdsbar* bar = nullptr;
    eng::GameObject* notWifi = nullptr;

    void SetUp() override {
        ChallengeTest::SetUp();
        game::API::IsPauseSystem = false;
        // Stand-in for the popups' no-ad notice.
        notWifi = world->CreateObject("NotWifiNotification");
        notWifi->SetActive(false);
        eng::GameObject* canvas = world->CreateObject("Canvas");
        canvas->AddComponent<eng::Canvas>();
        game::BuildBoosterBar(*world, canvas);
        game::BuildGuide(*world, canvas);
        game::WireBoosterBar(*world);
        game::WireGuide(*world);
        gc->TopAdsBar = world->FindObject("TopAdsBar", true);
        gc->PanelShowVideoAds = world->FindObject("PanelShowVideoAds", true);
        bar = TopAdsbar::instance;
        ASSERT_NE(bar, nullptr);
        Frames(1);
    }
    void TearDown() override {
        game::ScreenServices::Reset();
        ChallengeTest::TearDown();
    }

    /// Starts `L` the way the game does, as level `index` (lower entries are plain copies of it). A score
    /// quest out of reach keeps a level without quests from being won at once.
    void StartLevelAt(game::MapInfor L, int index) {
        L.CountQuestScore = 99999;
        gc->ListMap.assign(static_cast<size_t>(index) + 1, L);
        gc->Level = index;
        gc->StartNewGame();
        Run(3.5f);
    }

    /// Offers a booster of `kind` and takes it, as the offer does after its ad.
    void ArmBooster(int kind) {
        bar->SetTypeBooster(kind);
        bar->ValueBarAds = 0;
        bar->ActiveBooster();
        ASSERT_TRUE(bar->IsAvailable());
        bar->SetActionBooster();
    }

    /// Finger down and up on a cell.
    void TapCell(int x, int y) {
        const eng::Vec2 p = Screen(Cell(x, y)->gameObject()->position().xy());
        world->input.Push(eng::FingerPhase::Down, p);
        Frames(1);
        world->input.Push(eng::FingerPhase::Up, p);
        Frames(1);
    }

    /// A finger press on a shown button, through the real input path.
    void Press(const std::string& name) {
        eng::GameObject* g = world->FindObject(name);
        ASSERT_NE(g, nullptr) << name << " is not shown";
        const eng::Rect r = world->UiScreenRect(g);
        const eng::Vec2 c{r.x + r.w / 2, r.y + r.h / 2};
        ASSERT_EQ(world->UiAt(c), g) << name << " is covered";
        world->input.Push(eng::FingerPhase::Down, c);
        Frames(1);
        world->input.Push(eng::FingerPhase::Up, c);
        Frames(1);
    }

    bool AnyArmed() const { return gc->IsBoosterBomb || gc->IsBoosterHammer || gc->IsBoosterTnt; }
    int FreeCells() const {
        int n = 0;
        for (int x = 0; x < gc->SizeMatrixX; ++x)
            for (int y = 0; y < gc->SizeMatrixY; ++y) n += Cell(x, y)->TypeId == game::Code::Free ? 1 : 0;
        return n;
    }
};

}  // namespace boardtest
