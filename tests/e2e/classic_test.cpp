// Classic mode through the real executable: a drop is stored, and a new process finds board, tray and score
// again.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "DriverRun.h"
#include "PlayState.h"

namespace {

using e2e::FilledCells;
using e2e::Tray;

TEST(ClassicE2E, GameSurvivesARestartOfTheProcess) {
    e2e::TempDir dir;
    e2e::SeedSave(dir.path, {{"IsShowTutorialClassic", true}});
    auto first = e2e::RunScript(dir.path,
                                e2e::Then(e2e::kOpenClassic,
                                          {
                                              R"({"cmd":"drag","slot":0,"cell":[4,4]})",
                                              R"({"cmd":"advance","seconds":1})",
                                              R"({"cmd":"state"})",
                                              R"({"cmd":"quit"})",
                                          }),
                                "--seed 3");
    ASSERT_EQ(first.replies.size(), 7u);
    ASSERT_EQ(first.replies[3]["placed"], true) << first.rawLines[3];
    const auto before = first.replies[5];
    ASSERT_GT(before["Score"].get<int>(), 0);
    ASSERT_FALSE(FilledCells(before).empty());

    // The second run starts on the menu; Classic brings the stored game back.
    auto second = e2e::RunScript(
        dir.path, e2e::Then(e2e::kOpenClassic, {R"({"cmd":"state"})", R"({"cmd":"quit"})"}), "--seed 99");
    ASSERT_EQ(second.replies.size(), 5u);
    const auto after = second.replies[3];
    EXPECT_EQ(after["scene"], "scn_play");
    EXPECT_EQ(after["Score"], before["Score"]);
    EXPECT_EQ(FilledCells(after), FilledCells(before));
    EXPECT_EQ(Tray(after), Tray(before));
}

TEST(ClassicE2E, LosingShowsTheGameOverPopupWithTheBestScoreAndReplayStartsAnew) {
    e2e::TempDir dir;
    e2e::SeedSave(dir.path, {{"IsShowTutorialClassic", true}});
    std::vector<std::string> script = e2e::kOpenClassic;
    // Nine 3x3 squares fill columns 0-8 of rows 0-8 without completing a line; a single then takes (9, 9) and
    // the two squares left in the tray fit nowhere.
    for (int row : {1, 4, 7}) {
        script.push_back(R"({"cmd":"set_tray","ids":[30,30,30]})");
        for (int i = 0; i < 3; ++i) {
            script.push_back(R"({"cmd":"drag","slot":)" + std::to_string(i) + R"(,"cell":[)" +
                             std::to_string(1 + 3 * i) + "," + std::to_string(row) + "]}");
            script.push_back(R"({"cmd":"advance","seconds":0.6})");
        }
    }
    script.push_back(R"({"cmd":"set_tray","ids":[0,30,30]})");
    script.push_back(R"({"cmd":"drag","slot":0,"cell":[9,9]})");
    script.push_back(R"({"cmd":"advance","seconds":9})");
    script.push_back(R"({"cmd":"state"})");
    script.push_back(R"({"cmd":"press","button":"bPlayClick"})");
    script.push_back(R"({"cmd":"advance","seconds":2})");
    script.push_back(R"({"cmd":"state"})");
    script.push_back(R"({"cmd":"quit"})");
    auto r = e2e::RunScript(dir.path, script, "--seed 5");
    ASSERT_EQ(r.replies.size(), script.size());
    for (size_t i = 0; i < r.replies.size(); ++i)
        ASSERT_FALSE(r.replies[i].contains("error")) << r.rawLines[i];
    const auto& over = r.replies[script.size() - 5];
    EXPECT_EQ(over["IsFailed"], true);
    EXPECT_EQ(over["Score"], 82);  // 81 squares in nine squares of 3x3, then a single
    const auto& popups = over["popups"];
    EXPECT_NE(std::find(popups.begin(), popups.end(), "LosePopupClassic"), popups.end());
    EXPECT_EQ(over["dataSave"]["HighScore"], 82);
    EXPECT_EQ(over["saved"]["CurrentScore"], 0) << "a lost game is not restored";
    const auto& again = r.replies[script.size() - 2];
    EXPECT_EQ(again["IsFailed"], false);
    EXPECT_EQ(again["Score"], 0);
    size_t filled = 0;
    for (auto& col : again["grids"])
        for (auto& c : col) filled += c["haveBlockCell"].get<bool>() ? 1 : 0;
    EXPECT_EQ(filled, 0u);
}

// What an app killed during the lose sweep leaves: the game counted (with its score as the counted best)
// and gone from the record, but the game-over popup that keeps a new best in the record never opened.
TEST(ClassicE2E, ANewBestCountedAtTheEndOfAGameSurvivesAKillBeforeThePopup) {
    e2e::TempDir dir;
    const nlohmann::json record = {{"IsShowTutorialClassic", true}, {"HighScore", 50}};
    std::ofstream(dir.path / "prefs.json") << nlohmann::json{
        {"fuckyou", {{"s", record.dump()}}},
        {"StatsClassicGames", {{"i", 1}}},
        {"StatsClassicBest", {{"i", 82}}}}.dump();
    auto run = e2e::RunScript(
        dir.path, e2e::Then(e2e::kOpenClassic, {R"({"cmd":"state"})", R"({"cmd":"quit"})"}), "--seed 4");
    ASSERT_EQ(run.replies.size(), 5u);
    const auto& state = run.replies[3];
    EXPECT_EQ(state["dataSave"]["HighScore"], 82);
    EXPECT_EQ(state["stats"]["classic"]["games"], 1);
    std::string best;
    for (const auto& e : state["ui"])
        if (e["name"] == "TxtHighScore" && e.contains("text")) best = e["text"];
    EXPECT_EQ(best, "82");
}

}  // namespace
