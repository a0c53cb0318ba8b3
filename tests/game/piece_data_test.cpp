// Piece catalogue and weights: table parsing, integer bands, table choice by level and score, the draw,
// shipped data.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/PieceData.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Random.h"

namespace {

using game::BlockGrid;
using game::Cube;
using game::PieceData;
using game::TextTable;

// Builds a 5x5 shape with its one filled cell in the middle (row 2, column 2). Tests about weights
// and bands repeat it as filler, since there the number of shapes matters and their form does not.
Cube SingleSquare() {
    Cube cube;
    for (int r = 0; r < 5; ++r) cube.Rows.push_back({{0, 0, r == 2 ? 1 : 0, 0, 0}});
    return cube;
}

// Gives each test its own PieceData plus a list of the errors logged while it runs. gtest makes a
// new fixture object per test, so tables, bands and errors do not carry over from one test to the
// next.
class PieceDataTest : public ::testing::Test {
  protected:
    void SetUp() override {
        pieces.Reset();
        eng::Log::SetEcho(false);
        // The sink captures this fixture by pointer, so it must not outlive the test; TearDown
        // takes it off again.
        eng::Log::SetSink([this](eng::LogLevel level, const std::string& msg) {
            // Messages of other levels are dropped, so the tests that compare errors.size() count
            // errors alone.
            if (level == eng::LogLevel::Error) errors.push_back(msg);
        });
    }
    void TearDown() override {
        // Must happen before gtest destroys the fixture: a message logged later would otherwise
        // write into a dead errors vector.
        eng::Log::SetSink({});
        eng::Log::SetEcho(true);
    }

    // A catalogue of `count` shapes with the given active weights (the rest 0).
    void UseWeights(const std::vector<float>& weights, int count = -1) {
        // A negative count means one shape per weight. The catalogue has to exist first, because
        // the bands are laid over its shapes; the bands that BuildCatalogue sets up itself are
        // replaced by the InitPercentBlockData call below.
        pieces.BuildCatalogue(std::vector<Cube>(count < 0 ? weights.size() : count, SingleSquare()));
        // The braces zero the whole table, which gives shapes past the end of the weights no
        // chance. The copy has no bounds check, so weights must not be longer than a table.
        PieceData::WeightTable table{};
        std::copy(weights.begin(), weights.end(), table.begin());
        pieces.InitPercentBlockData(table);
    }

    // Maps each drawn shape id to how often it came up. An id that was not drawn has no entry, so
    // size() is the number of different shapes seen. The fixed seed makes the counts the same on
    // each run.
    std::map<int, int> CountDraws(int draws, uint64_t seed = 7) {
        eng::Random random(seed);
        std::map<int, int> counts;
        for (int i = 0; i < draws; ++i) ++counts[pieces.DrawBlockId(random)];
        return counts;
    }

    PieceData pieces;
    // Error messages in the order they were logged. Tests that load several times clear it between
    // loads.
    std::vector<std::string> errors;
};

// --- Bands and the draw ----------------------------------------------------------------------------

TEST_F(PieceDataTest, BandsFollowEachOtherAndTheDrawFollowsThem) {
    // A weight is a percentage and a band counts in hundredths of it, with both ends included: 50
    // becomes 1 to 5000, 30 the next 3000 integers up to 8000, and 20 the last 2000 up to 10000.
    UseWeights({50, 30, 20});
    const auto& s = pieces.listBlockDataStruct;
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0].percentNumMin, 1);
    EXPECT_EQ(s[0].percentNumMax, 5000);
    EXPECT_EQ(s[1].percentNumMin, 5001);
    EXPECT_EQ(s[1].percentNumMax, 8000);
    EXPECT_EQ(s[2].percentNumMin, 8001);
    EXPECT_EQ(s[2].percentNumMax, 10000);
    EXPECT_FLOAT_EQ(pieces.SumPercentBlock, 10000.0f);
    // The struct carries the id that a draw returns, so pos has to equal the index in the
    // catalogue.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(s[i].pos, i);

    const auto counts = CountDraws(20000);
    EXPECT_EQ(counts.size(), 3u);
    // Expected counts are the band's share of the draws: 20000 * 5000 / 10000 = 10000, then 6000
    // and 4000. The spread of such a count is about 70, so 400 leaves ample room for another
    // generator or seed.
    EXPECT_NEAR(counts.at(0), 10000, 400);
    EXPECT_NEAR(counts.at(1), 6000, 400);
    EXPECT_NEAR(counts.at(2), 4000, 400);
}

// Pins the exact arithmetic of a band's size: the weight times 100 in float, then cut to an
// integer. Computing it in double or rounding it would move the bands and change which shape a
// given random number selects.
TEST_F(PieceDataTest, WeightTimesHundredIsTruncatedInSinglePrecision) {
    struct Case {
        float weight;
        int bandSize;
    };
    const Case cases[] = {
        {0.07f, 7},    // 7.0000005 in float, still 7
        {0.005f, 0},   // 0.5 truncates to an empty band
        {2.35f, 234},  // 234.99998 in float
        {0.29f, 29},   // rounds up to 29 in float; double arithmetic would give 28
        {0.57f, 57},   // likewise (56 in double)
        {0.25f, 25},   // quarters are exact
        {0.0f, 0},     // never drawn
        {1.0f, 100},   // a whole per cent
    };
    // With weights 1, w, 1 the first band is 1 to 100, the tested one starts at 101, and the third
    // starts right behind it. For 2.35 that means 101 to 334 and then 335.
    for (const Case& c : cases) {
        // A first shape of weight 1 shows where the band starts.
        UseWeights({1.0f, c.weight, 1.0f});
        const auto& s = pieces.listBlockDataStruct;
        EXPECT_EQ(s[1].percentNumMin, 101) << c.weight;
        // An empty band is stored with its maximum one below its minimum: weight 0.005 gives 101
        // to 100, size 0, and the next band starts at 101 again.
        EXPECT_EQ(s[1].percentNumMax - s[1].percentNumMin + 1, c.bandSize) << c.weight;
        EXPECT_EQ(s[2].percentNumMin, 101 + c.bandSize) << c.weight;
        // The sum adds the products before truncation, so it can exceed the end of the last band.
        // With 0.005 it is 200.5 while the bands cover 200 integers.
        EXPECT_FLOAT_EQ(pieces.SumPercentBlock, 200.0f + c.weight * 100.0f) << c.weight;
    }
}

TEST_F(PieceDataTest, DrawFallsBackToShapeZeroBelowAndAboveTheBands) {
    // Each 1.9 truncates to a band of 1: bands [1,1] [2,2] [3,3], but the float sum 5.7 lets r reach 4.
    // r = 0 and r = 4 both match nothing and give shape 0, although its own weight is 0.
    UseWeights({0.0f, 0.019f, 0.019f, 0.019f});
    // The draw takes r from 0 up to but not including this integer, so there are five equally
    // likely values, 0 to 4.
    EXPECT_EQ(static_cast<int>(pieces.SumPercentBlock), 5);
    const auto counts = CountDraws(10000);
    EXPECT_EQ(counts.size(), 4u);
    // Two of the five values, 0 and 4, end at shape 0, hence 2/5 of 10000 draws. Values 1, 2 and 3
    // hit one band each and give 2000 apiece.
    EXPECT_NEAR(counts.at(0), 4000, 300);
    for (int id = 1; id <= 3; ++id) EXPECT_NEAR(counts.at(id), 2000, 300) << id;
}

// Callers use the drawn id as an index, so the draw must return 0 when there is no weight to share
// out, rather than ask the generator for a number from an empty range.
TEST_F(PieceDataTest, NothingToDrawGivesShapeZero) {
    eng::Random random(3);
    EXPECT_EQ(pieces.DrawBlockId(random), 0);  // no catalogue at all
    UseWeights({0.0f, 0.0f, 0.0f});
    EXPECT_EQ(pieces.DrawBlockId(random), 0);
    // The sum here is -5 * 100 = -500. The check has to cover sums below zero as well as the exact
    // zero of the case before.
    UseWeights({0.0f, -5.0f, 0.0f});  // a negative sum never reaches the generator
    EXPECT_EQ(pieces.DrawBlockId(random), 0);
}

// In plain float arithmetic 3e38 * 100 is infinity, and adding minus infinity to it gives NaN.
// Converting either to int is undefined in C++, so the test asks for no particular shape, just an
// id inside the catalogue of three.
TEST_F(PieceDataTest, AbsurdWeightsSaturateInsteadOfOverflowing) {
    UseWeights({3e38f, 3e38f, -3e38f});
    eng::Random random(5);
    const int id = pieces.DrawBlockId(random);
    EXPECT_GE(id, 0);
    EXPECT_LT(id, 3);
}

// --- Catalogue ---------------------------------------------------------------------------------------

TEST_F(PieceDataTest, CatalogueGridsAreColumnRowAndBandsStartFromTheEarlyLevelTable) {
    // The L is asymmetric on purpose: a mix-up of rows and columns would show in its cells, while
    // the single square looks the same both ways. Each string is one row, read from left to right.
    const auto cubes = PieceData::ParseShapes(R"({"shapes":[
        {"name":"single","rows":["00000","00000","00100","00000","00000"]},
        {"name":"L","rows":["00000","00100","00100","00110","00000"]}]})");
    ASSERT_TRUE(cubes);
    ASSERT_EQ(cubes->size(), 2u);
    EXPECT_EQ((*cubes)[1].name, "L");
    // Parsed shapes are still indexed row first, then column. BuildCatalogue turns them into grids
    // indexed column first.
    EXPECT_EQ((*cubes)[1].Rows[3].Colls, (std::vector<int>{0, 0, 1, 1, 0}));
    // These weights must be in place before BuildCatalogue, which lays the first bands from
    // Percent0_15: 40 gives 1 to 4000 and 60 gives 4001 to 10000.
    pieces.Percent0_15[0] = 40;
    pieces.Percent0_15[1] = 60;
    pieces.BuildCatalogue(*cubes);

    ASSERT_EQ(pieces.listBlockData.size(), 2u);
    const BlockGrid& l = pieces.listBlockData[1];
    // The foot of the L is one column right of and one row below the centre.
    std::set<std::pair<int, int>> squares;
    for (int c = 0; c < 5; ++c)
        for (int r = 0; r < 5; ++r)
            if (l[c][r] == 1) squares.insert({c, r});
    // Pairs are (column, row). With the indices swapped, the upright would come out as (1,2),
    // (2,2), (3,2) instead.
    EXPECT_EQ(squares, (std::set<std::pair<int, int>>{{2, 1}, {2, 2}, {2, 3}, {3, 3}}));
    EXPECT_EQ(pieces.listBlockDataStruct[1].grid, l);
    EXPECT_EQ(pieces.listBlockDataStruct[1].percentNumMin, 4001);
    EXPECT_EQ(pieces.listBlockDataStruct[1].percentNumMax, 10000);
    EXPECT_FLOAT_EQ(pieces.SumPercentBlock, 10000.0f);

    // A new table changes the bands, never the grids or their order.
    PieceData::WeightTable t{};
    t[1] = 100;
    pieces.InitPercentBlockData(t);
    EXPECT_EQ(pieces.listBlockDataStruct[1].grid, l);
    // Shape 0 now has weight 0, so its band is empty, from 1 to 0, and shape 1 starts at 1.
    EXPECT_EQ(pieces.listBlockDataStruct[0].percentNumMax, 0);
    EXPECT_EQ(pieces.listBlockDataStruct[1].percentNumMin, 1);
}

// A bad entry costs only itself when ParseShapes runs alone. Later shapes then move up and take
// lower ids, which is why LoadFromFolder is stricter and refuses a file with a broken shape.
TEST_F(PieceDataTest, BrokenShapeEntriesAreLoggedAndSkipped) {
    const auto cubes = PieceData::ParseShapes(R"({"shapes":[
        {"name":"good","rows":["00000","00000","00100","00000","00000"]},
        {"name":"four rows","rows":["00000","00100","00000","00000"]},
        {"name":"short row","rows":["00000","0010","00000","00000","00000"]},
        {"name":"bad char","rows":["00000","00000","00200","00000","00000"]},
        {"name":"empty","rows":["00000","00000","00000","00000","00000"]},
        {"name":7,"rows":["00000","00000","00100","00000","00000"]},
        "not an object",
        {"rows":["00000","00000","01100","00000","00000"]}]})");
    ASSERT_TRUE(cubes);
    ASSERT_EQ(cubes->size(), 2u);
    EXPECT_EQ((*cubes)[0].name, "good");
    // The last entry has no name and is still accepted, whereas a name that is not a string is
    // refused. It follows "good" directly as id 1, since the six entries between them are gone.
    EXPECT_EQ((*cubes)[1].Rows[2].Colls, (std::vector<int>{0, 1, 1, 0, 0}));
    // One error per skipped entry: four rows, short row, bad character, no filled cell, a number
    // as name, and an entry that is no object.
    EXPECT_EQ(errors.size(), 6u);
    // When the document itself is unusable there is no result at all, unlike a list with some
    // entries skipped. The inputs cover empty text, a top-level array, shapes that is no array, a
    // missing key and a syntax error.
    for (const char* text : {"", "[]", "{\"shapes\":3}", "{\"shape\":[]}", "{broken"}) {
        EXPECT_FALSE(PieceData::ParseShapes(text)) << text;
    }
}

// A shape's id is also its index into the weight tables, so a shape beyond kTableSize could have
// no weight. Four too many give a single error, not one for each.
TEST_F(PieceDataTest, CatalogueKeepsAtMostAsManyShapesAsTheTablesHold) {
    pieces.BuildCatalogue(std::vector<Cube>(PieceData::kTableSize + 4, SingleSquare()));
    EXPECT_EQ(pieces.listBlockData.size(), static_cast<size_t>(PieceData::kTableSize));
    EXPECT_EQ(pieces.listBlockDataStruct.size(), static_cast<size_t>(PieceData::kTableSize));
    EXPECT_EQ(errors.size(), 1u);
}

// --- Text tables -------------------------------------------------------------------------------------

TEST_F(PieceDataTest, TextTableReadsColumnsAndToleratesShortEmptyAndWindowsLines) {
    // The 9 marks values the reader did not touch, so a skipped field can be told apart from one
    // that was read as 0.
    pieces.Percent0_15.fill(9);
    pieces.Percent15_50.fill(9);
    pieces.PercentLv97.fill(9);
    const std::string text =
        "label,a,b,c\r\n"         // header, never read
        "s0,1,2.5\r\n"            // short: only the first two tables get shape 0
        "\r\n"                    // empty: shape 1 keeps what it had
        "s2,x,4\n"                // bad first field: logged, the second still read
        "s3,1,2,3,4,5,6,7,8,9\n"  // more fields than columns: the rest ignored
        "s4, 0.25 ,+3,1e1\n"      // blanks around a number are fine
        "";
    const game::TextTableResult result = pieces.ReadTextTable(TextTable::DataPercentChallenger, text);
    // The text ends in a line break, and the empty piece after it counts too: the header, five
    // lines and that last one make 7.
    EXPECT_EQ(result.lineCount, 7);
    EXPECT_EQ(result.errors, 1);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("DataPercentChallenger line 4"), std::string::npos) << errors[0];

    EXPECT_FLOAT_EQ(pieces.Percent0_15[0], 1.0f);
    EXPECT_FLOAT_EQ(pieces.Percent15_50[0], 2.5f);
    EXPECT_FLOAT_EQ(pieces.PercentLv97[0], 9.0f);
    // A shape's id comes from the position of its line, not from the label. The empty line
    // therefore still uses up id 1, and s2 stays shape 2.
    EXPECT_FLOAT_EQ(pieces.Percent0_15[1], 9.0f);
    EXPECT_FLOAT_EQ(pieces.Percent0_15[2], 9.0f);
    EXPECT_FLOAT_EQ(pieces.Percent15_50[2], 4.0f);
    EXPECT_FLOAT_EQ(pieces.Percent0_15[3], 1.0f);
    // This table is the seventh and last column of the file, so it gets 7, and the 8 and 9 behind
    // it are dropped without an error.
    EXPECT_FLOAT_EQ(pieces.PercentLv97[3], 7.0f);
    EXPECT_FLOAT_EQ(pieces.Percent0_15[4], 0.25f);
    EXPECT_FLOAT_EQ(pieces.Percent15_50[4], 3.0f);
    // The notation 1e1 is read as 10; exponents are valid as long as the value fits a float.
    EXPECT_FLOAT_EQ(pieces.PercentLv13[4], 10.0f);
    EXPECT_FLOAT_EQ(pieces.Percent0_15[5], 9.0f);
}

// The whole field must be one finite decimal number. That rules out "12abc" with its valid start,
// "nan" and "inf", "1e99", which is too large for a float, and the hexadecimal "0x10". An empty
// field is an error too, although an empty line is not.
TEST_F(PieceDataTest, FieldsThatAreNotNumbersAreDataErrors) {
    for (const char* field : {"", " ", "abc", "12abc", "1,5", "nan", "inf", "1e99", "--1", "0x10"}) {
        pieces.Reset();
        errors.clear();
        // A refused field must leave the old weight alone, so a value that none of the inputs
        // spell is put there first.
        pieces.Percent0[0] = 42;
        const std::string text = std::string("h\ns0,") + field + "\n";
        const auto result = pieces.ReadTextTable(TextTable::DataPercentClassic, text);
        // "1,5" is two fields: "1" is read, "5" goes to the next column.
        if (std::string(field) == "1,5") {
            EXPECT_EQ(result.errors, 0);
            EXPECT_FLOAT_EQ(pieces.Percent200[0], 5.0f);
            continue;
        }
        EXPECT_EQ(result.errors, 1) << '"' << field << '"';
        EXPECT_FLOAT_EQ(pieces.Percent0[0], 42.0f) << '"' << field << '"';
    }
}

TEST_F(PieceDataTest, LinesBeyondTheTableSizeAreSkippedWithTheirLineNumber) {
    std::string text = "header\n";
    // The loop runs up to and including kTableSize, which makes one line more than the table
    // holds.
    for (int i = 0; i <= PieceData::kTableSize; ++i) text += "s," + std::to_string(i) + "\n";
    const auto result = pieces.ReadTextTable(TextTable::DataPercentChallengerQuestScore, text);
    EXPECT_EQ(result.errors, 1);  // the final empty line is no error
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("DataPercentChallengerQuestScore line 98"), std::string::npos) << errors[0];
    EXPECT_FLOAT_EQ(pieces.ChallengerPercent0[95], 95.0f);
}

TEST_F(PieceDataTest, EachTextTableFeedsItsOwnColumns) {
    // Each column holds its own number, so a column that lands in the wrong table shows up as a
    // wrong value.
    const std::string row = "h\ns,1,2,3,4,5,6,7,8,9,10\n";
    pieces.ReadTextTable(TextTable::DataPercentClassic, row);
    pieces.ReadTextTable(TextTable::DataPercentChallengerQuestScore, row);
    // Pointers to members, listed in the column order of the file: entry k must receive field k +
    // 1 of the row.
    const PieceData::WeightTable PieceData::*classic[] = {
        &PieceData::Percent0,    &PieceData::Percent200,  &PieceData::Percent300,  &PieceData::Percent700,
        &PieceData::Percent800,  &PieceData::Percent1000, &PieceData::Percent1100, &PieceData::Percent1200,
        &PieceData::Percent2000, &PieceData::Percent3000};
    const PieceData::WeightTable PieceData::*quest[] = {
        &PieceData::ChallengerPercent0,    &PieceData::ChallengerPercent200,
        &PieceData::ChallengerPercent300,  &PieceData::ChallengerPercent700,
        &PieceData::ChallengerPercent800,  &PieceData::ChallengerPercent1000,
        &PieceData::ChallengerPercent1100, &PieceData::ChallengerPercent1200,
        &PieceData::ChallengerPercent2000, &PieceData::ChallengerPercent3000};
    for (int k = 0; k < 10; ++k) {
        EXPECT_FLOAT_EQ((pieces.*classic[k])[0], k + 1.0f) << k;
        EXPECT_FLOAT_EQ((pieces.*quest[k])[0], k + 1.0f) << k;
    }
    pieces.ReadTextTable(TextTable::DataPercentChallenger, row);
    // The Challenge file has seven columns, so of the same ten-number row the fields 8 to 10 are
    // ignored here.
    EXPECT_FLOAT_EQ(pieces.Percent0_15[0], 1.0f);
    EXPECT_FLOAT_EQ(pieces.PercentLv97[0], 7.0f);
    EXPECT_FLOAT_EQ(pieces.Percent0[0], 1.0f);  // the Challenge table never writes Classic columns
}

// --- Which table is active ---------------------------------------------------------------------------

// Every table puts all its weight on a shape of its own, so the active bands tell which table is loaded.
class TableChoiceTest : public PieceDataTest {
  protected:
    // Each tag is both the name of a table and the id of the shape that gets its weight. Numbering
    // starts at 1 to keep shape 0, the fallback of the draw, free of weight. kTagCount includes
    // that unused 0, so it is the catalogue size that makes every tag a valid id.
    enum Tag {
        kPercent200 = 1,
        kPercent300,
        kPercent700,
        kPercent800,
        kPercent1000,
        kPercent1100,
        kPercent1200,
        kPercent2000,
        kPercent3000,
        kPercent0,
        kPercent0_15,
        kPercent15_50,
        kLv13,
        kLv48,
        kLv66,
        kLv71,
        kLv97,
        kChallenger0,
        kChallenger200,
        kChallenger300,
        kChallenger700,
        kChallenger800,
        kChallenger1000,
        kChallenger1100,
        kChallenger1200,
        kChallenger2000,
        kChallenger3000,
        kTagCount
    };
    void SetUp() override {
        // The base class resets the tables, so it has to run before the weights are filled in.
        PieceDataTest::SetUp();
        const std::pair<PieceData::WeightTable PieceData::*, Tag> tags[] = {
            {&PieceData::Percent0, kPercent0},
            {&PieceData::Percent200, kPercent200},
            {&PieceData::Percent300, kPercent300},
            {&PieceData::Percent700, kPercent700},
            {&PieceData::Percent800, kPercent800},
            {&PieceData::Percent1000, kPercent1000},
            {&PieceData::Percent1100, kPercent1100},
            {&PieceData::Percent1200, kPercent1200},
            {&PieceData::Percent2000, kPercent2000},
            {&PieceData::Percent3000, kPercent3000},
            {&PieceData::Percent0_15, kPercent0_15},
            {&PieceData::Percent15_50, kPercent15_50},
            {&PieceData::PercentLv13, kLv13},
            {&PieceData::PercentLv48, kLv48},
            {&PieceData::PercentLv66, kLv66},
            {&PieceData::PercentLv71, kLv71},
            {&PieceData::PercentLv97, kLv97},
            {&PieceData::ChallengerPercent0, kChallenger0},
            {&PieceData::ChallengerPercent200, kChallenger200},
            {&PieceData::ChallengerPercent300, kChallenger300},
            {&PieceData::ChallengerPercent700, kChallenger700},
            {&PieceData::ChallengerPercent800, kChallenger800},
            {&PieceData::ChallengerPercent1000, kChallenger1000},
            {&PieceData::ChallengerPercent1100, kChallenger1100},
            {&PieceData::ChallengerPercent1200, kChallenger1200},
            {&PieceData::ChallengerPercent2000, kChallenger2000},
            {&PieceData::ChallengerPercent3000, kChallenger3000},
        };
        // Puts 100 at the table's own tag and leaves the rest 0. A new table needs a tag and an
        // entry above, or Active() will report -1 while it is loaded.
        for (const auto& [table, tag] : tags) (pieces.*table)[tag] = 100;
        // Comes after the weights, because building the catalogue copies Percent0_15 into the
        // active bands.
        pieces.BuildCatalogue(std::vector<Cube>(kTagCount, SingleSquare()));
    }
    // The shape holding all the active weight; -1 if the bands are not one table's.
    int Active() const {
        int found = -1;
        for (const auto& s : pieces.listBlockDataStruct) {
            if (s.percent == 100.0f) {
                // A second shape with the full weight would mean that bands of two tables are
                // mixed.
                if (found >= 0) return -1;
                found = s.pos;
            }
        }
        return found;
    }
    // Feeds the draws that the mode functions make. These tests read the loaded table through
    // Active(), so the drawn ids hardly matter.
    eng::Random random{11};
};

// Levels up to 15 use one table and those from 16 on the other, but 13, 48, 66, 71 and 97 each
// have their own. The neighbours 12, 14, 47 and 98 show that such an exception covers a single
// level; 0 and -3 show that low numbers fall into the early range.
TEST_F(TableChoiceTest, ChallengeLevelPicksItsTable) {
    const std::pair<int, int> cases[] = {
        {1, kPercent0_15},    {12, kPercent0_15},  {13, kLv13},         {14, kPercent0_15},
        {15, kPercent0_15},   {16, kPercent15_50}, {47, kPercent15_50}, {48, kLv48},
        {66, kLv66},          {71, kLv71},         {97, kLv97},         {98, kPercent15_50},
        {164, kPercent15_50}, {0, kPercent0_15},   {-3, kPercent0_15},
    };
    EXPECT_EQ(Active(), kPercent0_15);  // the catalogue starts out on the early-level table
    for (const auto& [level, tag] : cases) {
        pieces.LoadDataBlockMove(level);
        EXPECT_EQ(Active(), tag) << "level " << level;
    }
    pieces.LoadDataBlockMoveModeClassic();
    EXPECT_EQ(Active(), kPercent0);
}

// In these steps a score picks the highest band whose threshold it exceeds. If that band is the
// remembered one, the next lower band is loaded instead, and below band 1 nothing is. At 1150 band
// 6 (above 1100) comes first, then band 5 (above 1000), then 6 again. The steps share one
// PieceData, so their order matters.
TEST_F(TableChoiceTest, ClassicScoreBandsWalkAndAlternate) {
    struct Step {
        bool newGame;
        int score;
        int active;
        // Expected _levelPercent, the number of the band loaded last. Starting a new game loads
        // Percent0 but leaves this number as it was, which is why 250 then loads nothing and 301
        // is the first score to change the table.
        int remembered;
    };
    const Step steps[] = {
        {true, 0, kPercent0, 0},
        {false, 200, kPercent0, 0},  // the threshold itself is not above it
        {false, 250, kPercent200, 1},
        {false, 250, kPercent200, 1},  // nothing more to load
        {false, 350, kPercent300, 2},
        {false, 350, kPercent200, 1},  // band 2 is remembered, so band 1 wins ...
        {false, 350, kPercent300, 2},  // ... and the two keep taking turns
        {false, 1150, kPercent1100, 6},
        {false, 1150, kPercent1000, 5},
        {false, 1150, kPercent1100, 6},
        {false, 5000, kPercent3000, 9},
        {false, 5000, kPercent2000, 8},
        {false, 10, kPercent2000, 8},  // a lower score never loads anything by itself
        // A new game after a game that ended on band 1.
        {false, 250, kPercent200, 1},
        {true, 0, kPercent0, 1},
        {false, 250, kPercent0, 1},
        {false, 300, kPercent0, 1},
        {false, 301, kPercent300, 2},
    };
    int i = 0;
    for (const Step& step : steps) {
        if (step.newGame) {
            pieces.LoadDataBlockMoveModeClassic();
        } else {
            // The drawn id is ignored; what counts is the table that the call loads before it
            // draws.
            pieces.GetRandomBlockId_ModeClassic(step.score, random);
        }
        EXPECT_EQ(Active(), step.active) << "step " << i;
        EXPECT_EQ(pieces._levelPercent, step.remembered) << "step " << i;
        // Classic and Challenge each remember their own band, so a Classic walk must leave the
        // other counter at 0.
        EXPECT_EQ(pieces._levelPercentChallengerScore, 0) << "step " << i;
        ++i;
    }
}

TEST_F(TableChoiceTest, ChallengeUsesScoreBandsOnlyOnItsScoreLevel) {
    pieces.LoadDataBlockMove(20);
    // Both scores would select a band in Classic, yet on level 20 the table stays the one chosen
    // by level.
    for (const int score : {250, 5000}) pieces.GetRandomBlockId_ModeChallenger(score, 20, random);
    EXPECT_EQ(Active(), kPercent15_50);
    EXPECT_EQ(pieces._levelPercentChallengerScore, 0);

    pieces.LoadDataBlockMove(PieceData::kScoreBandLevel);
    pieces.GetRandomBlockId_ModeChallenger(150, PieceData::kScoreBandLevel, random);
    // The score level starts on its ordinary level table, and 150 is below the first threshold of
    // 200, so it stays.
    EXPECT_EQ(Active(), kPercent15_50);
    pieces.GetRandomBlockId_ModeChallenger(250, PieceData::kScoreBandLevel, random);
    EXPECT_EQ(Active(), kChallenger200);
    pieces.GetRandomBlockId_ModeChallenger(750, PieceData::kScoreBandLevel, random);
    EXPECT_EQ(Active(), kChallenger700);
    pieces.GetRandomBlockId_ModeChallenger(750, PieceData::kScoreBandLevel, random);
    // The same score again finds band 3 (above 700) remembered and goes down to band 2 (above
    // 300), the alternation known from Classic.
    EXPECT_EQ(Active(), kChallenger300);
    EXPECT_EQ(pieces._levelPercentChallengerScore, 2);
    EXPECT_EQ(pieces._levelPercent, 0);

    // The mode decides which walk runs, not the level.
    pieces.GetRandomBlockId(1, 250, PieceData::kScoreBandLevel, random);
    // Mode 1 took the Classic walk although the level is the score level. Its own band was still
    // 0, so 250 loads band 1.
    EXPECT_EQ(Active(), kPercent200);
    pieces.GetRandomBlockId(PieceData::kModeChallenger, 3500, PieceData::kScoreBandLevel, random);
    EXPECT_EQ(Active(), kChallenger3000);
}

TEST_F(TableChoiceTest, ResetForgetsEverything) {
    // Loads Percent3000 and remembers band 9, so that Reset has something to clear.
    pieces.GetRandomBlockId_ModeClassic(5000, random);
    pieces.Reset();
    EXPECT_TRUE(pieces.listBlockData.empty());
    EXPECT_TRUE(pieces.listBlockDataStruct.empty());
    EXPECT_EQ(pieces.SumPercentBlock, 0.0f);
    EXPECT_EQ(pieces._levelPercent, 0);
    EXPECT_EQ(pieces.Percent3000[kPercent3000], 0.0f);
    // With the catalogue gone, even a score above every threshold must draw shape 0 instead of
    // failing.
    EXPECT_EQ(pieces.GetRandomBlockId_ModeClassic(5000, random), 0);
}

// --- The data shipped with the game ------------------------------------------------------------------

TEST_F(PieceDataTest, ShippedDataLoadsCleanly) {
    // The return value is the number of files that had to be replaced by the built-in copy; 0
    // means that each one was accepted.
    EXPECT_EQ(pieces.LoadFromFolder(std::string(BW_ASSETS_DIR) + "/data"), 0);
    EXPECT_TRUE(errors.empty()) << errors.front();
    const size_t count = pieces.listBlockData.size();
    ASSERT_GE(count, 30u);
    ASSERT_LE(count, static_cast<size_t>(PieceData::kTableSize));

    // Two equal grids would be dealt as one shape with the weights of both, which the tables would
    // not show.
    std::set<BlockGrid> seen;
    for (size_t id = 0; id < count; ++id) {
        const BlockGrid& g = pieces.listBlockData[id];
        EXPECT_TRUE(seen.insert(g).second) << "shape " << id << " repeats an earlier one";
        // The box is found from its outermost filled cells. The centre index is 2, so a centred
        // box has min + max = 4: columns 1 to 3 give 0 off, columns 2 to 3 give 1 and pass, and
        // columns 3 to 4 give 3 and fail.
        int minC = 5, maxC = -1, minR = 5, maxR = -1;
        for (int c = 0; c < 5; ++c)
            for (int r = 0; r < 5; ++r)
                if (g[c][r] == 1) {
                    minC = std::min(minC, c), maxC = std::max(maxC, c);
                    minR = std::min(minR, r), maxR = std::max(maxR, r);
                }
        // Held by its centre cell: the box holds it and is centred on it to half a cell.
        EXPECT_LE(std::abs(minC + maxC - 4), 1) << "shape " << id;
        EXPECT_LE(std::abs(minR + maxR - 4), 1) << "shape " << id;
    }
    EXPECT_EQ(pieces.listBlockData[0][2][2], 1);  // the fallback shape is the single square
}

TEST_F(PieceDataTest, ShippedTablesGiveEveryColumnTheWholeHundredAndGrowHarder) {
    ASSERT_EQ(pieces.LoadFromFolder(std::string(BW_ASSETS_DIR) + "/data"), 0);
    const size_t count = pieces.listBlockData.size();
    // Number of filled cells of each shape, used below as the measure of how hard a piece is to
    // place.
    std::vector<int> squares(count, 0);
    for (size_t id = 0; id < count; ++id)
        for (const auto& column : pieces.listBlockData[id])
            for (const int v : column) squares[id] += v == 1;

    using Member = PieceData::WeightTable PieceData::*;
    const std::vector<Member> level = {
        &PieceData::Percent0_15, &PieceData::Percent15_50, &PieceData::PercentLv13, &PieceData::PercentLv48,
        &PieceData::PercentLv66, &PieceData::PercentLv71,  &PieceData::PercentLv97};
    const std::vector<Member> classic = {
        &PieceData::Percent0,    &PieceData::Percent200,  &PieceData::Percent300,  &PieceData::Percent700,
        &PieceData::Percent800,  &PieceData::Percent1000, &PieceData::Percent1100, &PieceData::Percent1200,
        &PieceData::Percent2000, &PieceData::Percent3000};
    const std::vector<Member> quest = {&PieceData::ChallengerPercent0,    &PieceData::ChallengerPercent200,
                                       &PieceData::ChallengerPercent300,  &PieceData::ChallengerPercent700,
                                       &PieceData::ChallengerPercent800,  &PieceData::ChallengerPercent1000,
                                       &PieceData::ChallengerPercent1100, &PieceData::ChallengerPercent1200,
                                       &PieceData::ChallengerPercent2000, &PieceData::ChallengerPercent3000};

    // All three groups must pass the checks on sums and bands. The growth in size is asked of the
    // two score groups alone, since the level tables follow no order of difficulty.
    for (const auto* group : {&level, &classic, &quest}) {
        double lastMeanSize = 0;
        for (size_t k = 0; k < group->size(); ++k) {
            const PieceData::WeightTable& table = pieces.*(*group)[k];
            double sum = 0, meanSize = 0;
            for (size_t id = 0; id < count; ++id) {
                EXPECT_GE(table[id], 0.0f);
                sum += table[id];
                // Average squares per piece, with the weights as percentages: half single squares
                // and half pieces of three give 0.5 + 1.5 = 2.
                meanSize += table[id] * squares[id] / 100.0;
            }
            // Weight on an id without a shape gets no band, so the share meant for it would be
            // lost.
            for (size_t id = count; id < table.size(); ++id)
                EXPECT_EQ(table[id], 0.0f) << "beyond the catalogue";
            EXPECT_NEAR(sum, 100.0, 0.01) << "column " << k;
            // No integer of the draw may be lost to truncation: the bands must cover the whole sum.
            pieces.InitPercentBlockData(table);
            // If the last band ended below the integer sum, the draws in the gap would turn into
            // shape 0 unnoticed. Three weights of 0.019 show it: the bands end at 3 while the sum
            // is cut to 5.
            EXPECT_EQ(pieces.listBlockDataStruct.back().percentNumMax,
                      static_cast<int>(pieces.SumPercentBlock))
                << "column " << k;
            // Score tables get harder band by band (bigger pieces on average).
            if (group != &level) {
                EXPECT_GE(meanSize, lastMeanSize) << "column " << k;
                lastMeanSize = meanSize;
            }
        }
    }
}

// Broken piece data beside the game once left it dealing only shape 0 (or nothing) without a word. Each
// broken file is now refused with a logged error and the copy built into the game takes its place, so
// the catalogue and the tables are exactly the shipped ones and the draws spread over many shapes.
TEST_F(PieceDataTest, BrokenDataFallsBackToTheDataBuiltIntoTheGame) {
    namespace fs = std::filesystem;
    const std::string shipped = std::string(BW_ASSETS_DIR) + "/data";
    // Loaded from the intact shipped files, it serves as the expected result. The comparison
    // therefore also fails if the built-in copy and the shipped files drift apart.
    PieceData reference;
    ASSERT_EQ(reference.LoadFromFolder(shipped), 0);

    const std::string shapes = *eng::ReadFile(shipped + "/shapes.json");
    const std::string classic = *eng::ReadFile(shipped + "/DataPercentClassic.txt");
    // The header keeps its line break, so a line appended to it is read as shape 0.
    const std::string header = classic.substr(0, classic.find('\n') + 1);
    // Each case damages one file and names a piece of the reason that must be logged. The
    // broken-shape case swaps the rows of the first shape for a bad list and keeps the rest, so a
    // loader that merely skipped it would give every later shape the wrong id.
    const struct {
        const char* what;
        const char* file;
        std::string text;  // empty with `remove`: the file is missing
        bool remove = false;
        const char* logged;
    } cases[] = {
        {"shapes truncated", "shapes.json", shapes.substr(0, shapes.size() / 2), false,
         "not a shapes document"},
        {"shapes empty", "shapes.json", "", false, "not a shapes document"},
        {"shapes without the lesson's shapes", "shapes.json",
         R"({"shapes": [{"rows": ["00000", "00000", "00100", "00000", "00000"]}]})", false,
         "has 1 shapes; the game's lessons and tables use"},
        {"a broken shape", "shapes.json",
         shapes.substr(0, shapes.find("\"rows\"")) + "\"rows\": [\"0\"]}," +
             shapes.substr(shapes.find('}') + 2),
         false, "broken shape(s) would shift the ids"},
        {"shapes missing", "shapes.json", "", true, "cannot be read"},
        {"table empty", "DataPercentClassic.txt", "", false, "column 1 gives no shape a chance"},
        {"table of zeros", "DataPercentClassic.txt", header + "single,0,0,0,0,0,0,0,0,0,0\nline2_h,0\n",
         false, "gives no shape a chance"},
        {"negative weight", "DataPercentClassic.txt", header + "single,-5,1,1,1,1,1,1,1,1,1\n", false,
         "weight -5.000000 is not 0 to 100 per cent"},
        {"huge weight", "DataPercentClassic.txt", header + "single,3e38,1,1,1,1,1,1,1,1,1\n", false,
         "is not 0 to 100 per cent"},
        {"a field that is no number", "DataPercentChallenger.txt", "h\nsingle,x,1,1,1,1,1,1\n", false,
         "1 broken field(s) or line(s)"},
        {"table missing", "DataPercentChallengerQuestScore.txt", "", true, "cannot be read"},
    };
    for (const auto& c : cases) {
        // The process id keeps test processes that run side by side out of each other's folder.
        const fs::path dir = fs::temp_directory_path() / ("bw_pieces_" + std::to_string(::getpid()));
        // A failed ASSERT leaves the test before the clean-up at the end, so remains of an earlier
        // run may still be here.
        fs::remove_all(dir);
        fs::create_directories(dir);
        // Starts from a full set of good files, so that any fallback can be traced to the one file
        // changed next.
        for (const auto& e : fs::directory_iterator(shipped)) fs::copy(e.path(), dir / e.path().filename());
        if (c.remove)
            fs::remove(dir / c.file);
        else
            ASSERT_TRUE(eng::WriteFile((dir / c.file).string(), c.text));
        errors.clear();
        pieces.Reset();
        // Exactly 1: the damaged file is replaced, and the three good ones beside it are still
        // taken from the folder.
        EXPECT_EQ(pieces.LoadFromFolder(dir.string()), 1) << c.what;
        const std::string expected = (dir / c.file).string();
        EXPECT_TRUE(std::any_of(errors.begin(), errors.end(),
                                [&](const std::string& e) {
                                    // Path, reason and fallback must stand in the same message, so
                                    // that a single log line tells what was wrong and what is used
                                    // instead.
                                    return e.find(expected) != std::string::npos &&
                                           e.find(c.logged) != std::string::npos &&
                                           e.find("using the copy built into the game") != std::string::npos;
                                }))
            << c.what << ": " << (errors.empty() ? "nothing logged" : errors.back());
        // Checks the shapes and tables from all three text files whichever file was damaged, so a
        // fallback that disturbs its neighbours is caught as well.
        EXPECT_EQ(pieces.listBlockData, reference.listBlockData) << c.what;
        EXPECT_EQ(pieces.Percent0, reference.Percent0) << c.what;
        EXPECT_EQ(pieces.Percent15_50, reference.Percent15_50) << c.what;
        EXPECT_EQ(pieces.ChallengerPercent3000, reference.ChallengerPercent3000) << c.what;
        // After loading, the early-level table is active. This switches to Percent0, which comes
        // from the file that several cases damage.
        pieces.LoadDataBlockMoveModeClassic();
        // A catalogue without usable weights would give shape 0 each time, a count of 1. More than
        // ten different ids show that the bands really work.
        EXPECT_GT(CountDraws(500).size(), 10u) << c.what;
        fs::remove_all(dir);
    }
}

TEST_F(PieceDataTest, MissingDataFolderGivesTheBuiltInCatalogueAndTables) {
    PieceData reference;
    ASSERT_EQ(reference.LoadFromFolder(std::string(BW_ASSETS_DIR) + "/data"), 0);
    // One for each file the loader wants: the shapes and the three percentage tables. Each is
    // replaced and logged separately, hence also four errors.
    EXPECT_EQ(pieces.LoadFromFolder("/nonexistent/blockwise/data"), 4);
    EXPECT_EQ(errors.size(), 4u);
    EXPECT_EQ(pieces.listBlockData, reference.listBlockData);
    eng::Random random(1);
    pieces.LoadDataBlockMoveModeClassic();
    EXPECT_GT(CountDraws(500).size(), 10u);
}

}  // namespace
