// Analytics lines and their mirror in the event log; remote settings: defaults, fetched values, broken
// documents.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "scenes/ServicesLayout.h"
#include "services/API.h"
#include "services/Analytics.h"
#include "services/RemoteSettings.h"
#include "services_test_fixture.h"

namespace {

using game::Analytics;
using game::API;
using game::RemoteValue;
using svc_test::ServicesTest;

// Drives the services in a headless world and checks what they leave behind. The analytics tests
// log events through static calls, then read the JSON lines file back from disk and compare it
// with the world's event log. The remote settings tests point the fetch at a document, step some
// frames and check the done and success flags, the values and the captured log lines. The last
// test builds values directly, with no world steps, to pin down type conversion.
class AnalyticsTest : public ServicesTest {
  protected:
    // Reads the file afresh on each call, so a result is a snapshot that later events don't
    // change. If the file can't be opened, the result is empty.
    std::vector<eng::Json> Lines() const {
        std::vector<eng::Json> out;
        std::ifstream in(dir / "analytics.jsonl");
        std::string line;
        while (std::getline(in, line)) out.push_back(eng::Json::parse(line));
        return out;
    }
};

TEST_F(AnalyticsTest, EventsBecomeOneJsonLineEachAndAMirroredEvent) {
    game::HouseAdNetwork::SetFillOverride(true);
    game::HouseAdNetwork::SetGamesOverride(
        std::vector<game::PromotedGame>{{"GemDrop", "com.example.gemdrop", "crossads/GemDrop_pos1", ""}});
    game::BuildServices(*w);
    Run(1);
    Analytics::LogEvent("Classic", "Classic", 1);
    Analytics::LogEvent("LevelPlay", "LevelPlay", std::to_string(12));

    const auto lines = Lines();
    // Must be an ASSERT: front() and the index size() - 2 below need these lines to exist.
    ASSERT_GE(lines.size(), 3u);
    // Start-up: the login event with the player's identity, then the ad loads.
    EXPECT_EQ(lines.front()["name"], "login");
    EXPECT_FALSE(lines.front().contains("param"));
    EXPECT_EQ(lines.front()["user_id"], "uber_user_510");
    EXPECT_EQ(lines.front()["user_properties"]["sign_up_method"], "Google");
    EXPECT_TRUE(lines.front()["ts"].is_string());

    struct Expect {
        std::string name, param;
        eng::Json value;
    };
    const Expect tail[] = {{"Classic", "Classic", 1}, {"LevelPlay", "LevelPlay", "12"}};
    for (size_t i = 0; i < 2; ++i) {
        // Counts back from the end, because the number of start-up lines before the two test
        // events isn't fixed here.
        const eng::Json& l = lines[lines.size() - 2 + i];
        EXPECT_EQ(l["name"], tail[i].name);
        EXPECT_EQ(l["param"], tail[i].param);
        EXPECT_EQ(l["value"], tail[i].value) << "the value keeps its type (number or text)";
    }
    int adsLoaded = 0;
    for (const auto& l : lines)
        if (l["name"] == "Ads" && l["value"] == "Loaded") ++adsLoaded;
    EXPECT_EQ(adsLoaded, 2) << "interstitial and video";

    const auto mirror = Events("analytics");
    // One mirrored entry per line. The exact comparison below also shows that the mirror carries
    // just these four keys, without the timestamp and user fields of the file.
    ASSERT_EQ(mirror.size(), lines.size());
    EXPECT_EQ(
        mirror.back(),
        (eng::Json{{"type", "analytics"}, {"name", "LevelPlay"}, {"param", "LevelPlay"}, {"value", "12"}}));
}

TEST_F(AnalyticsTest, AppendsToEarlierRunsAndHonoursTheCollectionSwitch) {
    {
        // The inner block closes the stream, so the old line is on disk before the component
        // exists.
        std::ofstream earlier(dir / "analytics.jsonl");
        earlier << "{\"name\":\"earlier run\"}\n";
    }
    // Adding the component alone, without BuildServices, keeps login and ad events out, so the
    // count is exact: one old line plus two events makes 3.
    w->CreateObject("Analytics")->AddComponent<Analytics>();
    Analytics::LogEvent("Challenge", "Challenge", 2);
    // Same arguments on purpose: differing ids then can't come from differing content.
    Analytics::LogEvent("Challenge", "Challenge", 2);
    Analytics::SetAnalyticsCollectionEnabled(false);
    Analytics::LogEvent("Dropped");

    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["name"], "earlier run");
    EXPECT_EQ(lines[2]["value"], 2);
    EXPECT_NE(lines[1]["id"], lines[2]["id"]) << "every event has an id of its own";
}

class RemoteTest : public ServicesTest {
  protected:
    // Needs BuildServices to have run in the current world. Call it again after Restart instead of
    // keeping the reference.
    game::RemoteSettings& Remote() { return *API::Instance->RemoteSettings; }
    std::string WriteDoc(const std::string& text) {
        const auto p = dir / "remote.json";
        // The temporary stream is closed at the end of this statement, so the text is complete
        // before the path is handed out. The previous case's text is overwritten.
        std::ofstream(p) << text;
        return p.string();
    }
};

TEST_F(RemoteTest, TheShippedDocumentOffersBothModes) {
    game::BuildServices(*w);
    EXPECT_FALSE(Remote().IsFetchDone);
    Run(0.1);
    ASSERT_TRUE(Remote().IsFetchSuccess);
    // Tells a fetched value from a default: the empty object case in the next test reads 0 for
    // this key.
    EXPECT_EQ(Remote().GetValue("NumberModeOpen").LongValue(), 2);
    EXPECT_EQ(Logged("RemoteConfig configured and ready!"), 1);
}

TEST_F(RemoteTest, FetchedValuesOverDefaultsAndBrokenDocumentsKeepTheDefaults) {
    struct Case {
        const char* what;
        std::string text;  // empty: no file at all
        bool success;
        int64_t numberModeOpen, showFull;
        std::string cross;
    };
    // Documents may come from a web address: bounded in size, read in linear time whatever their keys.
    std::string manyKeys = "{";
    // The finished document is 49,800 bytes with 4,001 keys and must still load; the padded one is
    // 115,345 bytes and must be refused whole, although it ends with the same valid
    // NumberModeOpen.
    for (int i = 0; i < 4000; ++i) manyKeys += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    const std::string tooLarge =
        manyKeys + "\"pad\":\"" + std::string(64 * 1024, 'x') + "\",\"NumberModeOpen\":2}";
    manyKeys += "\"NumberModeOpen\":2}";
    const Case cases[] = {
        {"many keys", manyKeys, true, 2, 0, ""},
        {"larger than a document may be", tooLarge, false, 0, 0, ""},
        {"a number that overflows", R"({"NumberModeOpen": 1e400})", false, 0, 0, ""},
        {"nested without end", std::string(5000, '[') + std::string(5000, ']'), false, 0, 0, ""},
        {"document",
         R"({"_note":"x","NumberModeOpen":2,"ShowFull":"1","CrossAdsDataGetFromServer_ver2":{"v":3}})", true,
         2, 1, R"({"v":3})"},
        {"empty object", "{}", true, 0, 0, ""},
        {"not JSON", "{\"NumberModeOpen\": 2,", false, 0, 0, ""},
        {"not an object", "[1, 2]", false, 0, 0, ""},
        {"missing file", "", false, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        game::BuildServices(*w);
        // The source is replaced after the services are built but before the first step, so the
        // fetch during Run reads this case's document.
        Remote().source = c.text.empty() ? (dir / "absent.json").string() : WriteDoc(c.text);
        Run(0.1);
        EXPECT_TRUE(Remote().IsFetchDone);
        EXPECT_EQ(Remote().IsFetchSuccess, c.success);
        EXPECT_EQ(Remote().GetValue("NumberModeOpen").LongValue(), c.numberModeOpen);
        EXPECT_EQ(Remote().GetValue("ShowFull").LongValue(), c.showFull);
        EXPECT_EQ(Remote().GetValue("CrossAdsDataGetFromServer_ver2").StringValue(), c.cross);
        // No case supplies this key, so it stays a default even when the fetch succeeds.
        EXPECT_EQ(Remote().GetValue("ShowCrossWhenOpenApp").source(), RemoteValue::Source::Default);
        EXPECT_EQ(Logged("Fetching data..."), 1);
        EXPECT_EQ(Logged(c.success ? "Fetch completed successfully!" : "Fetch encountered an error."), 1);
        EXPECT_EQ(Logged("Fetch failed for unknown reason"), c.success ? 0 : 1);
    }
}

TEST_F(RemoteTest, ValuesReadInTheFormTheReaderAsks) {
    struct Case {
        eng::Json raw;
        int64_t asLong;
        std::string asString;
        bool asBool;
    };
    // Numbers out of range clamp to INT64_MAX, fractions are cut (2.9 gives 2) and text without a
    // number gives 0. Text isn't judged like a number: "7" reads as 7 but as false, while "true"
    // reads as 0 but as true.
    const Case cases[] = {
        {2, 2, "2", true},
        {"7", 7, "7", false},
        {2.9, 2, "2.9", true},
        {"seven", 0, "seven", false},
        {true, 1, "true", true},
        {"true", 0, "true", true},
        {1e30, INT64_MAX, "1e+30", true},
        {eng::Json(uint64_t{18446744073709551615u}), INT64_MAX, "18446744073709551615", true},
        {nullptr, 0, "", false},
    };
    for (const Case& c : cases) {
        const RemoteValue v(c.raw, RemoteValue::Source::Remote);
        EXPECT_EQ(v.LongValue(), c.asLong) << c.raw.dump();
        EXPECT_EQ(v.StringValue(), c.asString) << c.raw.dump();
        EXPECT_EQ(v.BooleanValue(), c.asBool) << c.raw.dump();
    }
}

}  // namespace
