// The Classic run recording: what is stored comes back exactly (generator included), and a stored run
// that cannot be trusted is refused whole rather than half read.
#include <gtest/gtest.h>

#include "data/ClassicRun.h"
#include "services/OnlineBoards.h"
#include "services/ServicesSettings.h"

namespace {

using game::ClassicRun;

TEST(ClassicRunTest, StoredRunResumesWithTheSameDropsAndTheSameNextDeals) {
    ClassicRun run = ClassicRun::Begin(18446744073709551557ull, "0123456789abcdef0123456789abcdef");
    run.drops = {{0, 1, 2}, {2, 9, 9}};
    for (int i = 0; i < 7; ++i) run.deal.NextU64();  // pieces already dealt
    const std::optional<ClassicRun> back = ClassicRun::FromJson(eng::ParseJson(run.ToJson().dump()).value());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->seed, run.seed);
    EXPECT_EQ(back->runId, run.runId);
    EXPECT_EQ(back->drops, run.drops);
    ClassicRun copy = *back;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(copy.deal.NextU64(), run.deal.NextU64()) << "deal " << i;
}

TEST(ClassicRunTest, MalformedRunsAreRefused) {
    const char* cases[] = {
        R"({"drops":[]})",                                // no seed
        R"({"seed":12,"drops":[]})",                      // seed as a number (it must be a decimal string)
        R"({"seed":"-1","drops":[]})",                    // not a 64-bit unsigned
        R"({"seed":"18446744073709551616","drops":[]})",  // past 64 bits
        R"({"seed":"5","drops":[[3,0,0]]})",              // slot off the tray
        R"({"seed":"5","drops":[[0,10,0]]})",             // cell off the board
        R"({"seed":"5","drops":[[0,1]]})",                // short drop
        R"({"seed":"5","drops":[[0,1,2]],"deal":["1","2"]})",  // half a generator
        R"({"seed":"5","drops":{}})",                          // drops not a list
        R"({"seed":"5","drops":[],"runId":7})",                // run id not text
    };
    for (const char* text : cases) {
        const std::optional<eng::Json> j = eng::ParseJson(text);
        ASSERT_TRUE(j) << text;
        EXPECT_FALSE(ClassicRun::FromJson(*j)) << text;
    }
}

TEST(ClassicRunTest, SubmissionRetriesBackOffToFiveMinutes) {
    const std::pair<int, double> cases[] = {{0, 0}, {1, 2}, {2, 4}, {5, 32}, {9, 300}, {1000, 300}};
    for (const auto& [failures, seconds] : cases)
        EXPECT_DOUBLE_EQ(game::OnlineBoards::BackoffSeconds(failures), seconds) << failures << " failures";
}

TEST(ClassicRunTest, TheBrowsersBoardsStayOnThePagesOrigin) {
    struct Case {
        const char* path;
        const char* origin;
        const char* address;  // empty: the page keeps its boards local
    };
    const Case cases[] = {
        {"/", "https://blockwise.example", "https://blockwise.example"},
        {"/boards/", "http://127.0.0.1:8080", "http://127.0.0.1:8080/boards"},
        {"", "https://blockwise.example", ""},
        // Anything that could reach another host, or a page opened from a file.
        {"//evil.example", "https://blockwise.example", ""},
        {"/\\evil.example", "https://blockwise.example", ""},
        {"/\t/evil.example", "https://blockwise.example", ""},
        {"https://evil.example", "https://blockwise.example", ""},
        {"/?x=1", "https://blockwise.example", ""},
        {"/", "null", ""},
        {"/", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(game::SameOriginBoardsAddress(c.path, c.origin), c.address) << c.path << " on " << c.origin;
}

}  // namespace
