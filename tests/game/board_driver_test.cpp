// The board's driver commands play through the real input path and report the board in the state.
#include "app/Driver.h"
#include "app/GameDriver.h"
#include "app/GameHooks.h"
#include "board_test_fixture.h"
#include "play/InPlay.h"
#include "screens/UiKit.h"

namespace boardtest {
namespace {

// Sends JSON command lines to an app::Driver built on the fixture's world, then checks the
// replies, the reported state and the effect on the board or buttons. One fixture registers the
// game's driver commands and covers drags, tray set-up and refused arguments. The other registers
// the game hooks and counts how often button handlers run under the press command. Both build the
// driver after the base SetUp, and the tests call StartClassic before the first command.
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
    // The grids are indexed column first, then row. With the anchor at column 3 the piece spans 3
    // - 1 = 2 to 3 + 2 = 5, all on row 6.
    for (int x = 0; x < 10; ++x) EXPECT_EQ(s["grids"][x][6]["TypeId"], x >= 2 && x <= 5 ? 1 : 0) << x;
    // One point per square: four of row 6's ten cells are filled, so no line bonus is added.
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
    // The same command with both coordinates passes, so the refusal above came from the short cell
    // array.
    EXPECT_EQ(driver->Handle(R"({"cmd":"tap_cell","cell":[1,1]})")["ok"], true);
}

TEST_F(DriverTest, IntegersPastTheirRangeAreRefusedRatherThanWrapped) {
    StartClassic();
    // A known tray to compare with later: 4294967296 cut to 32 bits is 0, so a wrapped set_tray
    // would leave 0 in slot 0 instead of 5.
    EXPECT_EQ(driver->Handle(R"({"cmd":"set_tray","ids":[5,5,5]})")["ok"], true);
    // 2^32 + k reads as k once squeezed into 32 bits: each of these would act on a real slot or cell.
    for (const char* line : {
             R"({"cmd":"drag","slot":4294967296,"cell":[3,3]})",
             R"({"cmd":"drag","slot":0,"cell":[4294967299,3]})",
             R"({"cmd":"drag","slot":0,"cell":[3,-4294967293]})",
             R"({"cmd":"drag","slot":0,"cell":[3,18446744073709551615]})",
             R"({"cmd":"tap_cell","cell":[4294967297,1]})",
             R"({"cmd":"tap_slot","slot":4294967297})",
             R"({"cmd":"set_tray","ids":[4294967296,0,0]})",
             R"({"cmd":"set_tray","ids":[0,100000,0]})",
             R"({"cmd":"level","n":4294967297})",
             R"({"cmd":"touch","phase":"down","x":1e300,"y":10})",
             R"({"cmd":"advance","seconds":18446744073709551616})",
         }) {
        // Negative and 64-bit values wrap too: -4294967293 would become 3, and
        // 18446744073709551615 would become -1. The id 100000 fits in 32 bits, so a width check
        // alone would let it through.
        const eng::Json r = driver->Handle(line);
        EXPECT_TRUE(r.contains("error")) << line << " -> " << r.dump();
    }
    // A refused command must leave no partial effect, so the tray and the cells are checked after
    // the whole batch.
    const eng::Json s = driver->State();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(s["tray"][i]["id"], 5) << "slot " << i;
        EXPECT_EQ(s["tray"][i]["shown"], true) << "slot " << i;
    }
    for (const auto& column : s["grids"])
        for (const auto& cell : column) EXPECT_EQ(cell["haveBlockCell"], false);
    // -3 is a valid integer, so this drag is answered with a failed placement.
    EXPECT_EQ(driver->Handle(R"({"cmd":"drag","slot":2,"cell":[-3,2]})")["placed"], false) << "off the board";
}

/// Hides a button once the finger is down on it, so the lift lands on nothing.
class HideWhenPressed : public eng::Component {
  public:
    eng::Button* button = nullptr;
    void Update() override {
        if (button && button->pressed) button->gameObject()->SetActive(false);
    }
};

class PressTest : public BoardTest {
  protected:
    std::unique_ptr<app::Driver> driver;
    eng::GameObject* canvas = nullptr;
    // Shared by the handlers of all buttons and never reset, so tests compare it before and after
    // a press.
    int clicks = 0;
    void SetUp() override {
        BoardTest::SetUp();
        driver = std::make_unique<app::Driver>(*world, nullptr);
        app::RegisterGameHooks(*driver, *world);
        canvas = world->CreateObject("Canvas");
        canvas->AddComponent<eng::Canvas>();
    }
    eng::Button* AddButton(const char* name, eng::Vec2 pos, bool withHandler) {
        // The second name, "On" plus the button's name, also works in the press command. Buttons
        // 200 wide must stand more than 200 apart to keep a press on one from touching another.
        return game::UiKit::MakeButton(*world, name, std::string("On") + name, canvas, "", pos, {200, 200},
                                       withHandler ? std::function<void()>([this] { ++clicks; }) : nullptr);
    }
};

TEST_F(PressTest, APressIsOkOnlyWhenItReachedTheButtonsHandler) {
    AddButton("BtnWorks", {-300, 0}, true);
    AddButton("BtnBare", {0, 0}, false);
    eng::Button* fleeing = AddButton("BtnFleeing", {300, 0}, true);
    world->CreateObject("Hider")->AddComponent<HideWhenPressed>()->button = fleeing;
    StartClassic();  // the camera settles on the board, and the canvas with it

    // BtnFleeing goes last because nothing shows it again once it is hidden.
    const struct {
        const char* button;
        bool ok;
    } cases[] = {{"BtnWorks", true}, {"OnBtnWorks", true}, {"BtnBare", false}, {"BtnFleeing", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        const int before = clicks;
        const eng::Json r = driver->Handle(std::string(R"({"cmd":"press","button":")") + c.button + "\"}");
        EXPECT_EQ(r.contains("error"), !c.ok) << r.dump();
        EXPECT_EQ(r.value("ok", false), c.ok) << r.dump();
        EXPECT_EQ(clicks - before, c.ok ? 1 : 0);
    }
    // The driver's own probe is taken off again.
    EXPECT_EQ(world->FindObject("BtnWorks")->GetComponent<eng::Button>()->onClick.size(), 1u);
}

// The menu scene has no board: every board command says so instead of acting, the state leaves the board
// out, and the door to the game in play answers "none" without touching a controller.
class NoBoardTest : public gametest::FreshGameTest {};

TEST_F(NoBoardTest, WithoutAPlaySceneTheBoardCommandsRefuseAndTheDoorAnswersNone) {
    eng::World world{eng::WorldConfig{}};
    app::Driver driver(world, nullptr);
    app::RegisterGameDriver(driver, world);
    for (const char* line : {R"({"cmd":"drag","slot":0,"cell":[1,1]})", R"({"cmd":"tap_cell","cell":[1,1]})",
                             R"({"cmd":"set_tray","ids":[1,2,3]})", R"({"cmd":"tap_slot","slot":0})",
                             R"({"cmd":"locate","slot":0})", R"({"cmd":"locate","cell":[0,0]})",
                             R"({"cmd":"finish","result":"win"})", R"({"cmd":"finish","result":"lose"})"}) {
        const eng::Json r = driver.Handle(line);
        ASSERT_TRUE(r.contains("error")) << line << " -> " << r.dump();
        EXPECT_NE(r["error"].get<std::string>().find("no board"), std::string::npos) << r.dump();
    }
    const eng::Json s = driver.State();
    EXPECT_FALSE(s.contains("grids"));
    EXPECT_EQ(s["board"], nullptr);

    namespace InPlay = game::InPlay;
    EXPECT_FALSE(InPlay::Active());
    EXPECT_TRUE(InPlay::Tray().empty());
    EXPECT_EQ(InPlay::TrayPiece(0), nullptr);
    EXPECT_EQ(InPlay::CellAt(0, 0), nullptr);
    EXPECT_FALSE(InPlay::Dragging());
    EXPECT_FALSE(InPlay::InputLocked());
    EXPECT_TRUE(InPlay::LevelAsset(3).ListTile.empty());
    EXPECT_EQ(InPlay::QuestsRemaining(), (std::array<int, game::kQuestKindCount>{}));
    // The operations a screen may start at any moment pass by.
    InPlay::SaveBoardAsItStands();
    InPlay::RestartUnlessLocked();
    InPlay::SetLevel(4);
    EXPECT_EQ(InPlay::Level(), 0);
}

}  // namespace
}  // namespace boardtest
