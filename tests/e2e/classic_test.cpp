// Classic mode through the real executable: a drop is stored, and a new process finds board, tray and score again.
#include <gtest/gtest.h>

#include "DriverRun.h"

namespace {

nlohmann::json FilledCells(const nlohmann::json& state) {
    nlohmann::json cells = nlohmann::json::array();
    const auto& cols = state["grids"];
    for (size_t x = 0; x < cols.size(); ++x)
        for (size_t y = 0; y < cols[x].size(); ++y)
            if (cols[x][y]["haveBlockCell"].get<bool>()) cells.push_back({x, y, cols[x][y]["gridCol"]});
    return cells;
}

nlohmann::json Tray(const nlohmann::json& state) {
    nlohmann::json t = nlohmann::json::array();
    // A used slot holds no piece, so only its being empty matters.
    for (auto& s : state["tray"])
        t.push_back(s["shown"].get<bool>() ? nlohmann::json{s["id"], s["blockColor"], true} : nlohmann::json{false});
    return t;
}

TEST(ClassicE2E, GameSurvivesARestartOfTheProcess) {
    e2e::TempDir dir;
    auto first = e2e::RunScript(dir.path, {
                                              R"({"cmd":"advance","seconds":4})",
                                              R"({"cmd":"press","button":"BtnClassic"})",
                                              R"({"cmd":"advance","seconds":3})",
                                              R"({"cmd":"drag","slot":0,"cell":[4,4]})",
                                              R"({"cmd":"advance","seconds":1})",
                                              R"({"cmd":"state"})",
                                              R"({"cmd":"quit"})",
                                          },
                                 "--seed 3");
    ASSERT_EQ(first.replies.size(), 7u);
    ASSERT_EQ(first.replies[3]["placed"], true) << first.rawLines[3];
    const auto before = first.replies[5];
    ASSERT_GT(before["Score"].get<int>(), 0);
    ASSERT_FALSE(FilledCells(before).empty());

    // The second run starts on the menu; Classic brings the stored game back.
    auto second = e2e::RunScript(dir.path, {
                                               R"({"cmd":"advance","seconds":4})",
                                               R"({"cmd":"press","button":"BtnClassic"})",
                                               R"({"cmd":"advance","seconds":3})",
                                               R"({"cmd":"state"})",
                                               R"({"cmd":"quit"})",
                                           },
                                  "--seed 99");
    ASSERT_EQ(second.replies.size(), 5u);
    const auto after = second.replies[3];
    EXPECT_EQ(after["scene"], "scn_play");
    EXPECT_EQ(after["Score"], before["Score"]);
    EXPECT_EQ(FilledCells(after), FilledCells(before));
    EXPECT_EQ(Tray(after), Tray(before));
}

}  // namespace
