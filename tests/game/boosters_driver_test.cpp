// The booster bar through the driver: its state, the QA fill, the button by name and the hammer on a slot.
#include <memory>

#include "app/Driver.h"
#include "app/GameHooks.h"
#include "boosters_test_fixture.h"

namespace boardtest {
namespace {

class BoosterDriverTest : public BoosterTest {
  protected:
    std::unique_ptr<app::Driver> driver;
    void SetUp() override {
        BoosterTest::SetUp();
        driver = std::make_unique<app::Driver>(*world, nullptr);
        app::RegisterGameHooks(*driver, *world);
    }
    eng::Json Booster() { return driver->State()["booster"]; }
};

TEST_F(BoosterDriverTest, StateFollowsTheBarFromLockedToArmedToUsed) {
    StartLevelAt(EmptyLevel(8, 8), 3);
    eng::Json b = Booster();
    EXPECT_EQ(b["MaxScoreAds"], 2000);
    EXPECT_EQ(b["available"], false);
    EXPECT_TRUE(driver->Handle(R"({"cmd":"press","button":"ButtonBooster"})").contains("error"))
        << "a locked button cannot be pressed";

    EXPECT_EQ(driver->Handle(R"({"cmd":"booster_ready"})")["ok"], true);
    EXPECT_EQ(Booster()["available"], true);
    EXPECT_EQ(Booster()["ValueBarAds"], 0);

    // No ad is ready in this world: the press shows the notice and arms nothing.
    EXPECT_EQ(driver->Handle(R"({"cmd":"press","button":"ButtonBooster"})")["ok"], true);
    EXPECT_TRUE(notWifi->activeSelf());
    EXPECT_EQ(Booster()["armed"]["hammer"], false);

    bar->SetTypeBooster(TopAdsbar::kHammer);
    EXPECT_EQ(driver->Handle(R"({"cmd":"booster_ready"})")["kind"], "hammer");
    bar->SetActionBooster();
    EXPECT_EQ(Booster()["armed"]["hammer"], true);
    EXPECT_EQ(driver->Handle(R"({"cmd":"tap_slot","slot":2})")["ok"], true);
    b = Booster();
    EXPECT_EQ(b["armed"]["hammer"], false);
    EXPECT_EQ(b["MaxScoreAds"], 700);
    EXPECT_EQ(b["available"], false);

    for (const char* line : {R"({"cmd":"tap_slot","slot":3})", R"({"cmd":"tap_slot"})"})
        EXPECT_TRUE(driver->Handle(line).contains("error")) << line;
}

}  // namespace
}  // namespace boardtest
