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

}  // namespace
