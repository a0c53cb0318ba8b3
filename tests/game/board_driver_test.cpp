// The board's driver commands play through the real input path and report the board in the state.
#include "app/Driver.h"
#include "app/GameDriver.h"
#include "board_test_fixture.h"

namespace boardtest {
namespace {

class DriverTest : public BoardTest {
  protected:
    std::unique_ptr<app::Driver> driver;
    void SetUp() override {
        BoardTest::SetUp();
        driver = std::make_unique<app::Driver>(*world, nullptr);
        app::RegisterGameDriver(*driver, *world);
    }
};

TEST_F(DriverTest, DragLandsTheAnchorOnTheCellAndTheStateShowsIt) {
    StartClassic();
    EXPECT_EQ(driver->Handle(R"({"cmd":"set_tray","ids":[5,0,-1]})")["ok"], true);
    // line4_h: from one left of the anchor to two right of it.
    const eng::Json r = driver->Handle(R"({"cmd":"drag","slot":0,"cell":[3,6]})");
    EXPECT_EQ(r["placed"], true);
    EXPECT_EQ(r["anchor"], eng::Json::array({3, 6}));
    const eng::Json s = driver->State();
    for (int x = 0; x < 10; ++x) EXPECT_EQ(s["grids"][x][6]["TypeId"], x >= 2 && x <= 5 ? 1 : 0) << x;
    EXPECT_EQ(s["Score"], 4);
    EXPECT_EQ(s["tray"][0]["shown"], false);
    EXPECT_EQ(s["tray"][1]["id"], 0);
    EXPECT_EQ(s["tray"][2]["shown"], false);
    EXPECT_EQ(s["SizeMatrixX"], 10);
    EXPECT_EQ(s["IsFailed"], false);
}

TEST_F(DriverTest, BadArgumentsAreRefusedWithAReason) {
    StartClassic();
    for (const char* line : {R"({"cmd":"drag","slot":4,"cell":[1,1]})", R"({"cmd":"drag","slot":0})",
                             R"({"cmd":"tap_cell","cell":[1]})", R"({"cmd":"set_tray","ids":[1,2]})"}) {
        const eng::Json r = driver->Handle(line);
        EXPECT_TRUE(r.contains("error")) << line;
    }
    EXPECT_EQ(driver->Handle(R"({"cmd":"tap_cell","cell":[1,1]})")["ok"], true);
}

}  // namespace
}  // namespace boardtest
