// Challenge mode through the real executable: the driver starts level 1, a drop shows in the state.
#include <gtest/gtest.h>

#include "DriverRun.h"

namespace {

// Sends the executable a list of JSON commands and checks the replies by position: reply i answers
// command i, so adding or removing a command shifts the indexes used below it. The first test
// starts level 1, completes its bottom row with one drop and then starts the level over; the
// second asks for level numbers that are too high. Four game seconds are let pass at the start and
// between a level command and the state that inspects it. The number of replies is asserted before
// any of them is indexed.
TEST(ChallengeE2E, LevelCommandStartsTheLevelAndADropShowsInTheState) {
    e2e::TempDir dir;
    auto r = e2e::RunScript(dir.path,
                            {
                                R"({"cmd":"advance","seconds":4})",
                                R"({"cmd":"level","n":1})",
                                R"({"cmd":"advance","seconds":4})",
                                R"({"cmd":"state"})",
                                // The level's first lesson asks for a line of three in the bottom row.
                                R"({"cmd":"set_tray","ids":[3,29,0]})",
                                R"({"cmd":"drag","slot":0,"cell":[6,7]})",
                                R"({"cmd":"advance","seconds":0.6})",
                                R"({"cmd":"state"})",
                                R"({"cmd":"level","n":0})",
                                R"({"cmd":"level","n":1})",
                                R"({"cmd":"advance","seconds":4})",
                                R"({"cmd":"state"})",
                                R"({"cmd":"quit"})",
                            },
                            "--seed 5");
    ASSERT_EQ(r.replies.size(), 13u);
    ASSERT_EQ(r.replies[1]["ok"], true) << r.rawLines[1];
    EXPECT_EQ(r.replies[1]["Level"], 1);

    const auto& start = r.replies[3];
    EXPECT_EQ(start["scene"], "scn_play");
    EXPECT_EQ(start["Level"], 1);
    EXPECT_EQ(start["IsFailed"], false);
    EXPECT_EQ(start["dataSave"]["ModeGame"], 2);
    EXPECT_EQ(start["dataSave"]["Level"], 1);
    EXPECT_EQ(start["SizeMatrixX"], 8);
    EXPECT_EQ(start["SizeMatrixY"], 8);
    EXPECT_EQ(start["questTargets"]["CountQuestBlock"], 24);
    EXPECT_EQ(start["quests"]["QuestBlock"], 0);
    EXPECT_EQ(start["MaxMovePlay"], 0);
    EXPECT_EQ(start["_isWin"], false);
    EXPECT_EQ(start["_isShowWin"], false);
    EXPECT_TRUE(start["counters"].contains("CountBlockTime"));
    EXPECT_TRUE(start["effects"].is_number_integer());
    // The level asset's bottom row: five blocks, then three free cells.
    const auto& cell = start["grids"][6][7];
    for (const char* field : {"X", "Y", "TypeId", "haveBlockCell", "LevelIceNormal", "LevelBoxIron",
                              "IdCakeCream", "DestroyItemFall", "DestroyItemFly", "TimeBlockTime", "SkinDog"})
        EXPECT_TRUE(cell.contains(field)) << field;
    // grids is indexed by column, then row, so [6][7] is the middle one of the free columns 5 to
    // 7, the cell the drag aims at.
    EXPECT_EQ(cell["X"], 6);
    EXPECT_EQ(cell["Y"], 7);
    EXPECT_EQ(cell["haveBlockCell"], false);
    for (int x = 0; x < 5; ++x) EXPECT_EQ(start["grids"][x][7]["TypeId"], 1) << x;

    // The five blocks in columns 0 to 4 and the three squares dropped on columns 5 to 7 fill all
    // eight columns. The drag's own reply tells whether the piece was placed; the effect on the
    // board is read from the state 0.6 seconds later.
    ASSERT_EQ(r.replies[5]["placed"], true) << r.rawLines[5];
    const auto& after = r.replies[7];
    // The row is complete and breaks: its cells are free again and the block quest has counted them.
    for (int x = 0; x < 8; ++x) EXPECT_EQ(after["grids"][x][7]["haveBlockCell"], false) << x;
    EXPECT_GT(after["quests"]["QuestBlock"].get<int>(), 0);
    EXPECT_EQ(after["IsFailed"], false);

    // Reply 8 answers the request for level 0. The valid request right after it still runs, as the
    // state in reply 11 shows, so a refused command leaves the game usable.
    EXPECT_TRUE(r.replies[8].contains("error")) << "level numbers start at 1";
    // Asking again starts the level over from its asset: the bottom row is back.
    const auto& again = r.replies[11];
    for (int x = 0; x < 5; ++x) EXPECT_EQ(again["grids"][x][7]["TypeId"], 1) << x;
}

// 5000 is an acceptable number and is answered with the level really played, while 2147483648 is
// one more than a signed 32-bit integer holds and must give an error, not a wrapped number.
TEST(ChallengeE2E, TheLevelReplyNamesTheLevelPlayedEvenPastTheLastOne) {
    e2e::TempDir dir;
    auto r = e2e::RunScript(dir.path,
                            {
                                R"({"cmd":"advance","seconds":4})",
                                R"({"cmd":"level","n":5000})",
                                R"({"cmd":"advance","seconds":4})",
                                R"({"cmd":"state"})",
                                R"({"cmd":"level","n":2147483648})",
                                R"({"cmd":"quit"})",
                            },
                            "--seed 5");
    ASSERT_EQ(r.replies.size(), 6u);
    ASSERT_EQ(r.replies[1]["ok"], true) << r.rawLines[1];
    // The expected number comes from the state and is not written down here, so adding levels does
    // not break the test. At least 2 rules out a fall back to level 1.
    const int last = r.replies[3]["Level"].get<int>();
    EXPECT_GE(last, 2);
    EXPECT_EQ(r.replies[1]["Level"], last) << "the reply names the level that is played";
    EXPECT_TRUE(r.replies[4].contains("error")) << r.rawLines[4];
}

// A restart from the pause menu of a timed level closed the old game but left the "Paused" panel over the
// new one, its clock running (found by the lifecycle monkey).
TEST(ChallengeE2E, ARestartFromThePauseMenuClosesTheMenu) {
    e2e::TempDir dir;
    auto r = e2e::RunScript(dir.path, {
                                          R"({"cmd":"advance","seconds":4})",
                                          R"({"cmd":"level","n":8})",
                                          R"({"cmd":"advance","seconds":6})",
                                          R"({"cmd":"press","button":"BtnPause"})",
                                          R"({"cmd":"advance","seconds":1})",
                                          R"({"cmd":"press","button":"BtnRestart"})",
                                          R"({"cmd":"advance","seconds":6})",
                                          R"({"cmd":"state"})",
                                          R"({"cmd":"quit"})",
                                      });
    ASSERT_EQ(r.replies.size(), 9u);
    ASSERT_EQ(r.replies[5]["ok"], true) << r.rawLines[5];
    const auto& s = r.replies[7];
    ASSERT_GT(s["MaxTimePlay"].get<int>(), 0) << "level 8 has a clock";
    for (const auto& p : s["popups"]) EXPECT_NE(p, "PausePanel") << s["popups"].dump();
}

}  // namespace
