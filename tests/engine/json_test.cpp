// JSON records: fields written in declaration order, defaults for missing fields, wrong types reported.
#include "engine/Json.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Profile {
    // Declared out of alphabetical order on purpose: the written keys must follow this order.
    int zLevel = 1;
    std::string name = "guest";
    bool sound = true;
    std::vector<int> board{0, 0};
    int aBest = 0;
    bool operator==(const Profile&) const = default;
};
BW_JSON_RECORD(Profile, zLevel, name, sound, board, aBest)

TEST(Json, RecordRoundTripsWithKeysInDeclarationOrder) {
    const Profile p{7, "Zo\xc3\xab", false, {3, -1, 4}, 250};
    const std::string text = eng::ToJsonText(p);
    EXPECT_EQ(text, R"({"zLevel":7,"name":"Zoë","sound":false,"board":[3,-1,4],"aBest":250})");
    std::string error;
    EXPECT_EQ(eng::FromJsonText<Profile>(text, &error), p) << error;
    EXPECT_EQ(eng::FromJsonText<Profile>(eng::ToJsonText(p, 2)), p);
}

TEST(Json, MissingFieldsKeepDefaultsAndUnknownOnesAreIgnored) {
    const auto p = eng::FromJsonText<Profile>(R"({"name": "Ann", "future": [1, 2]})");
    ASSERT_TRUE(p);
    Profile expected;
    expected.name = "Ann";
    EXPECT_EQ(*p, expected);
    EXPECT_EQ(eng::FromJsonText<Profile>("{}"), Profile{});
}

TEST(Json, WrongTypesAndBrokenTextAreReportedNotThrown) {
    const std::string bad[] = {
        R"({"zLevel": "seven"})", R"({"sound": 1})", R"({"board": [1, "x"]})", R"({"name": null})",
        R"({"board": 3})",        R"([1, 2, 3])",    R"({"zLevel": 1,)",       "",
    };
    for (const std::string& text : bad) {
        std::string error;
        EXPECT_EQ(eng::FromJsonText<Profile>(text, &error), std::nullopt) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

// Text that comes from outside (levels, saves, web documents) must never throw out of the reader, whatever
// it holds: each of these once did, or could have blown the stack or memory.
TEST(Json, HostileTextIsRefusedWithAReasonNeverThrown) {
    const struct {
        std::string text;
        std::string reason;
    } cases[] = {
        {R"({"CountX": 1e400})", "number overflow"},
        {"{\"CountX\": " + std::string(400, '9') + "}", "number overflow"},
        {"[-" + std::string(400, '9') + "]", "number overflow"},
        {std::string(100000, '['), "nested deeper than 64"},
        {R"({"a": [1, 2)", "parse error"},
        {"", "parse error"},
        {"\xff\xfe", "parse error"},
        {"{} {}", "parse error"},
    };
    for (const auto& c : cases) {
        std::string error;
        std::optional<eng::Json> j;
        EXPECT_NO_THROW(j = eng::ParseJson(c.text, &error)) << c.text.substr(0, 40);
        EXPECT_FALSE(j) << c.text.substr(0, 40);
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text.substr(0, 40) << " -> " << error;
        EXPECT_EQ(error.find("[json.exception"), std::string::npos) << error;
        EXPECT_FALSE(eng::FromJsonText<Profile>(c.text)) << c.text.substr(0, 40);
    }
    // Nesting up to the limit still reads.
    EXPECT_TRUE(eng::ParseJson(std::string(64, '[') + std::string(64, ']')));
}

// The reader appends members itself (the ordered object's own insert walks every key); it must still
// behave as the library's parser: document order, a repeated key keeps its first place and last value,
// in small objects and in the large ones that get a key index.
TEST(Json, LinearReaderKeepsOrderAndRepeatedKeysAsTheLibraryDoes) {
    std::string big = "{";
    for (int i = 0; i < 300; ++i) big += "\"k" + std::to_string(299 - i) + "\": " + std::to_string(i) + ",";
    big += R"("k5": "again", "nested": {"b": 1, "a": [true, null, {"x": 2.5}], "b": 3}})";
    for (const std::string& text : {big, std::string(R"({"z": 1, "a": 2, "z": 3})")}) {
        const std::optional<eng::Json> mine = eng::ParseJson(text);
        ASSERT_TRUE(mine);
        const eng::Json library = eng::Json::parse(text);
        EXPECT_EQ(mine->dump(), library.dump());
    }
    const eng::Json j = *eng::ParseJson(big);
    EXPECT_EQ(j.size(), 301u);
    EXPECT_EQ(j.begin().key(), "k299");
    EXPECT_EQ(j["k5"], "again");
    EXPECT_EQ(j["nested"]["b"], 3);
}

// Numbers the library would convert silently into an int field: a fraction or a boolean is refused,
// 1e300 (undefined behaviour as an int) is refused, a whole number past the int range saturates.
TEST(Json, NumbersMustFitTheIntFieldsTheyLandIn) {
    const struct {
        const char* text;
        std::optional<int> zLevel;  // nullopt: refused
        std::optional<int> secondBoardEntry;
    } cases[] = {
        {R"({"zLevel": 1e300})", std::nullopt, std::nullopt},
        {R"({"zLevel": 2.5})", std::nullopt, std::nullopt},
        {R"({"zLevel": true})", std::nullopt, std::nullopt},
        {R"({"board": [1, 0.5]})", std::nullopt, std::nullopt},
        {R"({"zLevel": 3000000000})", 2147483647, 0},
        {R"({"zLevel": 18446744073709551615})", 2147483647, 0},
        {R"({"zLevel": -3000000000, "board": [0, 99999999999]})", -2147483647 - 1, 2147483647},
        {R"({"zLevel": -7, "board": [0, -1]})", -7, -1},
    };
    for (const auto& c : cases) {
        std::string error;
        const std::optional<Profile> p = eng::FromJsonText<Profile>(c.text, &error);
        if (!c.zLevel) {
            EXPECT_FALSE(p) << c.text;
            EXPECT_FALSE(error.empty()) << c.text;
            continue;
        }
        ASSERT_TRUE(p) << c.text << ": " << error;
        EXPECT_EQ(p->zLevel, *c.zLevel) << c.text;
        EXPECT_EQ(p->board.at(1), *c.secondBoardEntry) << c.text;
    }
}

}  // namespace
