// The daily game through the real executable: the same day deals the same pieces everywhere, a finished
// game makes the streak, the calendar, the statistics and the shared result, and a game left open
// counts for its own day.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "DriverRun.h"
#include "PlayState.h"

namespace {

using e2e::Tray;

// Splices the date between two raw strings, so Daily("2027-01-03") gives
// {"cmd":"daily","date":"2027-01-03"}. The date goes in unescaped and must hold no quote or
// backslash.
std::string Daily(const char* date) {
    return std::string(R"({"cmd":"daily","date":")") + date + R"("})";
}

/// The first tray of a day's game in a fresh data folder (the run's own seed differs every time).
nlohmann::json FirstTray(const char* date, const char* seed) {
    // A new folder per call matters: a daily game left open is restored from its folder, so a
    // shared one would hand back the earlier game instead of a new deal.
    e2e::TempDir dir;
    // Each command gets one reply in order, so a reply's index is its command's index: 1 is the
    // daily command, 3 the state. Adding a command to a script shifts the indices after it, here
    // and in the tests below.
    auto run = e2e::RunScript(dir.path,
                              {R"({"cmd":"advance","seconds":4})", Daily(date),
                               R"({"cmd":"advance","seconds":2})", R"({"cmd":"state"})", R"({"cmd":"quit"})"},
                              std::string("--seed ") + seed);
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return void and cannot stand in a
    // function that returns a value.
    EXPECT_EQ(run.replies.size(), 5u);
    EXPECT_EQ(run.replies[1]["ok"], true) << run.rawLines[1];
    return Tray(run.replies[3]);
}

// Each comparison changes one input. a and b share the date and differ in seed, so equal trays
// show that the seed has no say; a and c share the seed and differ in date, so the date alone must
// change the deal.
TEST(DailyE2E, TheSameDayDealsTheSameTrayAndTheNextDayAnother) {
    const auto a = FirstTray("2027-01-03", "1");
    const auto b = FirstTray("2027-01-03", "977");
    const auto c = FirstTray("2027-01-04", "1");
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

// Three games in one process: the 3rd, the 4th, then the 4th again. The state at reply 13 is read
// after the first game and its share, the state at reply 22 after all three.
TEST(DailyE2E, AFinishedGameMakesTheStreakCalendarStatisticsAndSharedResult) {
    e2e::TempDir dir;
    // The single drop before the finish gives the game a score above zero, which the later checks
    // need to tell a stored score from a default 0. The result screen is closed with BtnCloseAd
    // before ButtonShare is pressed.
    auto run = e2e::RunScript(dir.path,
                              {
                                  R"({"cmd":"advance","seconds":4})",
                                  Daily("2027-01-03"),
                                  R"({"cmd":"advance","seconds":2})",
                                  R"({"cmd":"drag","slot":0,"cell":[4,4]})",
                                  R"({"cmd":"advance","seconds":1})",
                                  R"({"cmd":"finish","result":"lose"})",
                                  R"({"cmd":"advance","seconds":9})",
                                  R"({"cmd":"press","button":"BtnCloseAd"})",
                                  R"({"cmd":"advance","seconds":4})",
                                  R"({"cmd":"events"})",
                                  R"({"cmd":"press","button":"ButtonShare"})",
                                  R"({"cmd":"advance","seconds":0.5})",
                                  R"({"cmd":"events"})",
                                  R"({"cmd":"state"})",
                                  // The next day's game counts too; a second game that day is practice.
                                  Daily("2027-01-04"),
                                  R"({"cmd":"advance","seconds":2})",
                                  R"({"cmd":"finish","result":"lose"})",
                                  R"({"cmd":"advance","seconds":2})",
                                  Daily("2027-01-04"),
                                  R"({"cmd":"advance","seconds":2})",
                                  R"({"cmd":"finish","result":"lose"})",
                                  R"({"cmd":"advance","seconds":2})",
                                  R"({"cmd":"state"})",
                                  R"({"cmd":"quit"})",
                              },
                              "--seed 5");
    ASSERT_EQ(run.replies.size(), 24u);
    ASSERT_EQ(run.replies[3]["placed"], true) << run.rawLines[3];
    const auto& day1 = run.replies[13];
    // The score the game reports for the day is the expected value for the calendar, the best, the
    // recent list and the shared text below, so no piece values are fixed here.
    const int score = day1["daily"]["score"].get<int>();
    EXPECT_GT(score, 0);
    EXPECT_EQ(day1["daily"]["played"], true);
    EXPECT_EQ(day1["daily"]["streak"], 1);
    // The whole month is compared, so an extra day or a second entry for the 3rd would fail too.
    EXPECT_EQ(day1["daily"]["month"], (nlohmann::json::array({{{"day", 3}, {"score", score}}})));
    EXPECT_EQ(day1["stats"]["daily"]["days"], 1);
    EXPECT_EQ(day1["stats"]["daily"]["best"], score);
    EXPECT_EQ(day1["stats"]["classic"]["games"], 0);  // the daily game stands beside Classic
    // The recent list is shared between modes: the daily score enters it although the Classic
    // count stays 0.
    EXPECT_EQ(day1["stats"]["recentScores"], nlohmann::json::array({score}));
    // The Classic record's best must stay 0 even though the daily game scored more than that.
    EXPECT_EQ(day1["saved"]["HighScore"], 0);

    // Both start as JSON null and become objects only when a matching event turns up, so the
    // is_object checks below fail when the event is absent.
    nlohmann::json share, card;
    for (const auto& e : run.replies[12]["events"]) {
        if (e["type"] == "share") share = e;
        if (e["type"] == "share_card") card = e;
    }
    ASSERT_TRUE(share.is_object()) << run.rawLines[12];
    const std::string text = share["text"];
    EXPECT_NE(text.find("2027-01-03"), std::string::npos) << text;
    EXPECT_NE(text.find(std::to_string(score)), std::string::npos) << text;
    EXPECT_NE(text.find("⬛"), std::string::npos) << text;  // the board as squares
    ASSERT_TRUE(card.is_object()) << run.rawLines[12];
    // The event carries only the path of the card; the picture itself has to be on disk by the
    // time the event is read. The size check rules out an empty or stub file.
    EXPECT_TRUE(std::filesystem::exists(card["file"].get<std::string>()));
    EXPECT_GT(std::filesystem::file_size(card["file"].get<std::string>()), 1000u);

    const auto& day2 = run.replies[22];
    EXPECT_EQ(day2["daily"]["date"], "2027-01-04");
    // Two finished days in a row make 2. The second game on the 4th must not raise it to 3.
    EXPECT_EQ(day2["daily"]["streak"], 2);
    EXPECT_EQ(day2["daily"]["longestStreak"], 2);
    // The last game is the repeat on the 4th, so it is marked as practice and leaves the day count
    // below at 2.
    EXPECT_EQ(day2["daily"]["lastGame"]["practice"], true);
    EXPECT_EQ(day2["stats"]["daily"]["days"], 2);
    // Unlike the day count, the recent list takes practice games as well: one score from the 3rd
    // and two from the 4th make 3.
    EXPECT_EQ(day2["stats"]["recentScores"].size(), 3u);
}

// Two processes share one folder. The first quits with a game of the 3rd open, the second reopens
// that day and then asks for the 4th, which forces the open game to be settled.
TEST(DailyE2E, AGameLeftOpenComesBackThatDayAndCountsForItsDayAfterIt) {
    e2e::TempDir dir;
    auto first =
        e2e::RunScript(dir.path,
                       {R"({"cmd":"advance","seconds":4})", Daily("2027-01-03"),
                        R"({"cmd":"advance","seconds":2})", R"({"cmd":"drag","slot":0,"cell":[4,4]})",
                        R"({"cmd":"advance","seconds":1})", R"({"cmd":"state"})", R"({"cmd":"quit"})"},
                       "--seed 5");
    ASSERT_EQ(first.replies.size(), 7u);
    ASSERT_EQ(first.replies[3]["placed"], true) << first.rawLines[3];
    const int score = first.replies[5]["Score"].get<int>();
    // The score must be above zero, or the restored game in the second run could not be told from
    // a fresh one, which starts at 0.
    ASSERT_GT(score, 0);
    // An open game does not count as played yet, so the day is still to be settled when the
    // process ends.
    EXPECT_EQ(first.replies[5]["daily"]["played"], false);

    auto second = e2e::RunScript(
        dir.path,
        {R"({"cmd":"advance","seconds":4})", Daily("2027-01-03"), R"({"cmd":"advance","seconds":2})",
         R"({"cmd":"state"})",
         // The next day: the open game ends for the 3rd, and the 4th starts fresh.
         Daily("2027-01-04"), R"({"cmd":"advance","seconds":2})", R"({"cmd":"state"})", R"({"cmd":"quit"})"},
        "--seed 77");
    ASSERT_EQ(second.replies.size(), 8u);
    // The second run has another seed, so the score and tray can match only because the game came
    // back from the folder.
    EXPECT_EQ(second.replies[3]["Score"], score);
    EXPECT_EQ(Tray(second.replies[3]), Tray(first.replies[5]));
    const auto& next = second.replies[6];
    EXPECT_EQ(next["Score"], 0);
    EXPECT_EQ(next["daily"]["played"], false);
    EXPECT_EQ(next["daily"]["streak"], 1);  // the 3rd counted, the 4th is still open
    EXPECT_EQ(next["stats"]["daily"]["days"], 1);
    // The best equals the score of the unfinished game, which shows that it was counted with the
    // points it had when the 4th was opened.
    EXPECT_EQ(next["stats"]["daily"]["best"], score);
}

// Finishes the 3rd and 4th, skips the 5th and opens the 6th, so a streak of 2 is broken. Each home
// visit ends with a state command, whose list of shown elements is searched for the notice.
TEST(DailyE2E, AMissedDayIsToldOnceOnTheNextHomeScreen) {
    e2e::TempDir dir;
    // The way home from a running game: pause, home, confirm. Time is advanced after each press,
    // and the closing state is the reply that the checks read.
    const std::vector<std::string> backHome = {R"({"cmd":"press","button":"BtnPause"})",
                                               R"({"cmd":"advance","seconds":1})",
                                               R"({"cmd":"press","button":"ButtonHome"})",
                                               R"({"cmd":"advance","seconds":1})",
                                               R"({"cmd":"press","button":"BYes"})",
                                               R"({"cmd":"advance","seconds":5})",
                                               R"({"cmd":"state"})"};
    std::vector<std::string> lines = {R"({"cmd":"advance","seconds":4})"};
    // Adds four commands per day. A braced list in a range-for needs a single element type, so the
    // literals are wrapped in std::string to match what Daily returns.
    for (const char* day : {"2027-01-03", "2027-01-04"})
        for (const std::string& l : {Daily(day), std::string(R"({"cmd":"advance","seconds":2})"),
                                     std::string(R"({"cmd":"finish","result":"lose"})"),
                                     std::string(R"({"cmd":"advance","seconds":2})")})
            lines.push_back(l);
    // Two days later, then home twice: the end of the two-day streak is said the first time only.
    for (int visit = 0; visit < 2; ++visit) {
        // The game of the 6th is opened but never finished, so the streak stays at 0 and no new
        // one begins between the two visits.
        lines.push_back(Daily("2027-01-06"));
        lines.push_back(R"({"cmd":"advance","seconds":2})");
        lines.insert(lines.end(), backHome.begin(), backHome.end());
    }
    lines.push_back(R"({"cmd":"quit"})");
    auto run = e2e::RunScript(dir.path, lines, "--seed 5");
    ASSERT_EQ(run.replies.size(), lines.size());
    // Collects the texts whose parent's name starts with "ShareNotice" (find returning 0 means a
    // prefix). The is_string test has to come before get<std::string>, which throws on a parent of
    // another type.
    auto notices = [](const nlohmann::json& state) {
        std::vector<std::string> texts;
        for (const auto& e : state["ui"])
            if (e.contains("text") && e["parent"].is_string() &&
                e["parent"].get<std::string>().find("ShareNotice") == 0)
                texts.push_back(e["text"]);
        return texts;
    };
    const auto& first = run.replies[lines.size() - 11];
    const auto& second = run.replies[lines.size() - 2];
    ASSERT_EQ(first["scene"], "main_menu") << run.rawLines[lines.size() - 11];
    EXPECT_EQ(first["daily"]["streak"], 0);
    ASSERT_EQ(notices(first).size(), 1u) << first["ui"].dump();
    // The notice names the length of the streak that was lost, 2, not the current one, which is
    // already 0.
    EXPECT_NE(notices(first)[0].find("2-day streak"), std::string::npos) << notices(first)[0];
    EXPECT_TRUE(notices(second).empty());
}

// One Classic game is lost, then level 3 is lost once and won once. The Classic numbers are read
// at reply 7, before the level games begin, and the challenge numbers at reply 16. kOpenClassic
// takes replies 0 to 2.
TEST(DailyE2E, StatisticsCountClassicGamesAndChallengeTries) {
    e2e::TempDir dir;
    e2e::SeedSave(dir.path, {{"IsShowTutorialClassic", true}});
    auto run = e2e::RunScript(dir.path,
                              e2e::Then(e2e::kOpenClassic,
                                        {
                                            R"({"cmd":"drag","slot":0,"cell":[4,4]})",
                                            R"({"cmd":"advance","seconds":1})",
                                            R"({"cmd":"finish","result":"lose"})",
                                            R"({"cmd":"advance","seconds":2})",
                                            R"({"cmd":"state"})",
                                            R"({"cmd":"level","n":3})",
                                            R"({"cmd":"advance","seconds":4})",
                                            R"({"cmd":"finish","result":"lose"})",
                                            R"({"cmd":"advance","seconds":1})",
                                            R"({"cmd":"level","n":3})",
                                            R"({"cmd":"advance","seconds":4})",
                                            R"({"cmd":"finish","result":"win"})",
                                            R"({"cmd":"advance","seconds":8})",
                                            R"({"cmd":"state"})",
                                            R"({"cmd":"quit"})",
                                        }),
                              "--seed 5");
    ASSERT_EQ(run.replies.size(), 18u);
    ASSERT_EQ(run.replies[3]["placed"], true) << run.rawLines[3];
    const auto& classic = run.replies[7]["stats"]["classic"];
    // With a single finished game the recent list has one entry, and best and average must both
    // equal it.
    const int score = run.replies[7]["stats"]["recentScores"][0].get<int>();
    EXPECT_GT(score, 0);
    EXPECT_EQ(classic["games"], 1);
    EXPECT_EQ(classic["best"], score);
    EXPECT_EQ(classic["average"], score);
    EXPECT_EQ(run.replies[7]["stats"]["daily"]["days"], 0);
    const auto& challenge = run.replies[16]["stats"]["challenge"];
    EXPECT_EQ(challenge["losses"], 1);
    EXPECT_EQ(challenge["wins"], 1);
    // Tries count wins and losses alike: one loss and one win on level 3 make 2.
    EXPECT_EQ(challenge["mostTries"], (nlohmann::json::array({{{"level", 3}, {"tries", 2}}})));
    // Winning level 3 opens the next one, so the highest level is 4.
    EXPECT_EQ(challenge["highestLevel"], 4);
}

// Compares the stored Classic data just before the daily game opens with the same data after a
// drop in it. The daily drop uses another slot and cell, so a write to the wrong record would
// show.
TEST(DailyE2E, ADailyGameLeavesTheClassicGameAndItsRunRecordingAsTheyWere) {
    e2e::TempDir dir;
    e2e::SeedSave(dir.path, {{"IsShowTutorialClassic", true}});
    auto run = e2e::RunScript(dir.path,
                              e2e::Then(e2e::kOpenClassic,
                                        {
                                            R"({"cmd":"drag","slot":0,"cell":[4,4]})",
                                            R"({"cmd":"advance","seconds":1})",
                                            R"({"cmd":"state"})",
                                            Daily("2027-01-03"),
                                            R"({"cmd":"advance","seconds":2})",
                                            R"({"cmd":"drag","slot":1,"cell":[2,7]})",
                                            R"({"cmd":"advance","seconds":1})",
                                            R"({"cmd":"state"})",
                                            R"({"cmd":"quit"})",
                                        }),
                              "--seed 5");
    ASSERT_EQ(run.replies.size(), 12u);
    ASSERT_EQ(run.replies[3]["placed"], true) << run.rawLines[3];
    ASSERT_EQ(run.replies[8]["placed"], true) << run.rawLines[8];
    const auto& classic = run.replies[5];
    const auto& daily = run.replies[10];
    EXPECT_EQ(daily["saved"]["board"], classic["saved"]["board"]);
    EXPECT_EQ(daily["saved"]["CurrentScore"], classic["saved"]["CurrentScore"]);
    // Asserted first so that the comparison below is between two real recordings and not between
    // two nulls.
    ASSERT_TRUE(classic["storage"]["classicRun"].is_string());
    EXPECT_EQ(daily["storage"]["classicRun"], classic["storage"]["classicRun"]);
    // The state's top-level run belongs to Classic and is null while a daily game is on; the daily
    // recording sits under daily.run instead.
    EXPECT_TRUE(daily["run"].is_null()) << daily["run"].dump();
}

TEST(DailyE2E, ADailyGamesRecordingReplaysToItsScoreAndOnlyTheCountedGameIsSent) {
    // Played in one folder: three drops, the game lost, then a second (practice) game of the same day.
    e2e::TempDir dir;
    // State is read three times: reply 9 with the counted game open, reply 12 after it ended and
    // reply 17 after the practice game.
    auto play = e2e::RunScript(dir.path,
                               {
                                   R"({"cmd":"advance","seconds":4})",
                                   Daily("2027-01-03"),
                                   R"({"cmd":"advance","seconds":2})",
                                   R"({"cmd":"drag","slot":0,"cell":[4,4]})",
                                   R"({"cmd":"advance","seconds":1})",
                                   R"({"cmd":"drag","slot":1,"cell":[1,1]})",
                                   R"({"cmd":"advance","seconds":1})",
                                   R"({"cmd":"drag","slot":2,"cell":[7,7]})",
                                   R"({"cmd":"advance","seconds":1})",
                                   R"({"cmd":"state"})",
                                   R"({"cmd":"finish","result":"lose"})",
                                   R"({"cmd":"advance","seconds":2})",
                                   R"({"cmd":"state"})",
                                   Daily("2027-01-03"),
                                   R"({"cmd":"advance","seconds":2})",
                                   R"({"cmd":"finish","result":"lose"})",
                                   R"({"cmd":"advance","seconds":2})",
                                   R"({"cmd":"state"})",
                                   R"({"cmd":"quit"})",
                               },
                               "--seed 5");
    ASSERT_EQ(play.replies.size(), 19u);
    const auto& during = play.replies[9];
    const auto& ended = play.replies[12];
    const auto& practice = play.replies[17];
    ASSERT_TRUE(during["daily"]["run"].is_object()) << play.rawLines[9];
    // The recording keeps the seed as a decimal string, while the daily command's reply gives it
    // as a number, hence the conversion.
    EXPECT_EQ(during["daily"]["run"]["seed"], std::to_string(play.replies[1]["seed"].get<uint32_t>()));
    EXPECT_EQ(during["daily"]["run"]["date"], "2027-01-03");
    EXPECT_EQ(during["daily"]["run"]["board"], "daily");
    // Stored beside the daily game; the Classic run is not touched.
    EXPECT_TRUE(during["storage"]["dailyRun"].is_string());
    EXPECT_FALSE(during["storage"].contains("classicRun"));
    EXPECT_TRUE(during["run"].is_null());

    const auto& run = ended["daily"]["run"];
    ASSERT_EQ(run["ended"], true) << play.rawLines[12];
    EXPECT_EQ(run["counted"], true);
    EXPECT_EQ(run["score"], ended["daily"]["score"]);
    // Ending the game must neither add to nor cut the list of drops made while it was open.
    EXPECT_EQ(run["drops"], during["daily"]["run"]["drops"]);
    // An empty list would make the replay below trivial: no drag would be sent and the loop over
    // the replies would check nothing.
    ASSERT_FALSE(run["drops"].empty());
    EXPECT_GT(run["score"].get<int>(), 0);
    // The stored recording goes once the game has ended, since there is no open game left to
    // resume; the ended run is still shown in the state.
    EXPECT_FALSE(ended["storage"].contains("dailyRun"));
    EXPECT_EQ(practice["daily"]["run"]["counted"], false) << play.rawLines[17];

    // Replayed the way the server does, in a fresh folder with another world seed: the same score.
    std::vector<std::string> script = {R"({"cmd":"advance","seconds":3})", Daily("2027-01-03"),
                                       R"({"cmd":"advance","seconds":1})"};
    // A recorded drop is [slot, x, y]. dump() turns each number back into JSON text, so [0,4,4]
    // becomes a drag of slot 0 to cell [4,4].
    for (const auto& d : run["drops"]) {
        script.push_back(R"({"cmd":"drag","slot":)" + d[0].dump() + R"(,"cell":[)" + d[1].dump() + "," +
                         d[2].dump() + "]}");
        script.push_back(R"({"cmd":"advance","seconds":0.5})");
    }
    script.push_back(R"({"cmd":"advance","seconds":2})");
    script.push_back(R"({"cmd":"state"})");
    script.push_back(R"({"cmd":"quit"})");
    e2e::TempDir fresh;
    auto replay = e2e::RunScript(fresh.path, script, "--seed 977");
    ASSERT_EQ(replay.replies.size(), script.size());
    // Drags sit at every second index from 3, after the three opening commands, and the last three
    // commands are not drags. With 3 drops the script has 3 + 6 + 3 = 12 lines and the loop visits
    // 3, 5 and 7.
    for (size_t i = 3; i + 3 < script.size(); i += 2)
        EXPECT_EQ(replay.replies[i]["placed"], true) << replay.rawLines[i];
    const auto& state = replay.replies[script.size() - 2];
    EXPECT_EQ(state["Score"], run["score"]);
    // The replay records itself as well, and its list has to match the one it was fed, slot for
    // slot and cell for cell.
    EXPECT_EQ(state["daily"]["run"]["drops"], run["drops"]);
}

}  // namespace
