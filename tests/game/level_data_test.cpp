// Level files: field order and defaults, broken files named by file and field, the level list and its
// stand-ins, the clamp past the end, the checker, and the shipped level pack.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "data/LevelLoader.h"
#include "data/MapInfor.h"
#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/Log.h"

namespace fs = std::filesystem;

namespace {

using game::BlockGrid;
using game::MapInfor;
using game::Tile;

// Fixture for the level file tests. A test that needs files calls Folder first and then Write;
// tests that parse text directly touch no disk.
class LevelDataTest : public ::testing::Test {
  protected:
    // Echo is switched off for the length of one test and back on in TearDown, so the setting does
    // not carry over to whatever runs next in the process.
    void SetUp() override { eng::Log::SetEcho(false); }
    void TearDown() override {
        eng::Log::SetEcho(true);
        // dir_ is still empty when the test never called Folder, and then there is nothing to
        // remove.
        if (!dir_.empty()) fs::remove_all(dir_);
    }

    // A fresh folder for level files.
    std::string Folder() {
        // The process id and the test's name are both in the path, so tests running side by side
        // in separate processes do not share a folder.
        dir_ = (fs::temp_directory_path() / ("bw_levels_" + std::to_string(getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                   .string();
        // A run that ended early may have left a folder of the same name, and its files would join
        // this test's level list.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        return dir_;
    }
    void Write(const std::string& file, const std::string& text) {
        // Folder must have run before, or the path would start at the file system root. A failed
        // assertion here leaves only this helper; the calling test carries on with the failure
        // recorded.
        ASSERT_TRUE(eng::WriteFile(dir_ + "/" + file, text));
    }

    // Set by Folder and removed with its contents in TearDown.
    std::string dir_;
};

// An empty board of w x h with a block quest: a level the checker has nothing to say about.
MapInfor Plain(int w = 8, int h = 8) {
    MapInfor m;
    m.CountX = w;
    m.CountY = h;
    // The tile list has to hold exactly w * h entries, which the checker verifies: 64 for the
    // default 8 x 8.
    m.ListTile.assign(static_cast<size_t>(w * h), Tile{});
    // Without some quest the checker would warn about "no quest", and the plain level could not
    // serve as a clean baseline.
    m.CountQuestBlock = 10;
    return m;
}
Tile& At(MapInfor& m, int x, int y) {
    // Tiles are stored column by column: on a board 8 high, (2, 3) is 2 * 8 + 3 = 19, the index
    // the checker prints for that cell. There is no bounds check.
    return m.ListTile[static_cast<size_t>(x * m.CountY + y)];
}

// Shape 0: one square; shape 1: three squares in a row, centred.
std::vector<BlockGrid> Shapes() {
    // The braces zero both grids, so the squares set below are the only filled ones. The first
    // index is x, the second y, and [2][2] is the centre a drop is aimed with.
    BlockGrid single{}, line3{};
    single[2][2] = 1;
    // Covers x from 1 to 3 around the centre, so a drop centred on (6, 7) fills (5, 7), (6, 7) and
    // (7, 7).
    line3[1][2] = line3[2][2] = line3[3][2] = 1;
    return {single, line3};
}

// Matches any part of a line, so a test can name the telling words of a message without fixing the
// rest of its wording.
bool AnyContains(const std::vector<std::string>& lines, const std::string& part) {
    for (const std::string& l : lines)
        if (l.find(part) != std::string::npos) return true;
    return false;
}

// Each line starts on a new row of the failure message; an empty list adds nothing.
std::string Joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += "\n  " + l;
    return s;
}

// A level with every field away from its default.
MapInfor Everything() {
    // Two columns of three give 6 tiles. Width and height differ so that a mix-up of the two would
    // show in the round trip.
    MapInfor m = Plain(2, 3);
    Tile t;
    t.TypeId = 10;
    t.LevelIceNormal = 1;
    t.LevelChocolate = 2;
    t.LevelBoxIron = 3;
    t.LevelBubbleBig = 1;
    t.LevelChainIron = 1;
    t.LevelIceSpread = 1;
    t.IdCake = 4;
    t.DestroyItemFall = 1;
    t.DestroyItemFly = 1;
    t.BlockSpawnWaterMelon = 1;
    t.BlockSpawnBalloon = 1;
    t.IsHint = true;
    // With a height of 3, index 4 is cell (1, 1). The other five tiles keep their defaults, so the
    // round trip covers both kinds.
    m.ListTile[4] = t;
    // Each integer field gets a number of its own, from 1 for CountQuest to 20 for MaxMovePlay.
    // Two fields swapped in reading or writing would then fail the comparison, which equal values
    // would hide.
    int v = 1;
    for (int* q :
         {&m.CountQuest,          &m.CountQuestBlock,     &m.CountQuestGosh,    &m.CountQuestIronBox,
          &m.CountQuestIce,       &m.CountQuestScore,     &m.CountQuestBoomSp1, &m.CountQuestBoomSp2,
          &m.CountQuestBubbleBig, &m.CountQuestCakeCream, &m.CountQuestRocket,  &m.CountQuestWaterMelon,
          &m.CountQuestChainIron, &m.CountQuestBrick,     &m.CountQuestBalloon, &m.CountQuestBoxRed,
          &m.CountQuestBoxYellow, &m.CountQuestBoxBlue,   &m.MaxTimePlay,       &m.MaxMovePlay})
        *q = v++;
    // Goes through JSON to switch on each top-level boolean without naming it, so a new flag is
    // covered as soon as it is written out. Nested flags are not reached by this loop, which is
    // why IsHint and the booster flags are set by hand.
    eng::Json j = m;
    for (auto& [key, value] : j.items())
        if (value.is_boolean()) value = true;
    m = j.get<MapInfor>();
    // The values are three tray shapes with -1 for an empty slot, the slot to play counted from 1,
    // and the target cell. (6, 7) lies off this 2 x 3 board, so the level suits the round trip but
    // not the checker.
    m.LstTutorialPlays = {{{3, 0, -1}, 1, 6, 7}};
    game::TutorialModule step;
    // The step's board defaults to 64 tiles; 6 matches the 2 x 3 level and proves that a size
    // other than the default survives the round trip.
    step.ListTile.assign(6, Tile{});
    step.ListTile[1].TypeId = 1;
    step.startBlock = {1, -1, 0};
    step.startBlockMovePos = 3;
    step.endBlockMovePosX = 1;
    step.andBlockMovePosY = 2;
    m.LstTutorial = {step};
    m.TutorialModuleBooster = {true, true, true, 4, 5};
    return m;
}

// ---------------------------------------------------------------------------------------------------

TEST_F(LevelDataTest, FieldsAreWrittenInDeclarationOrderAndReadBack) {
    const MapInfor m = Everything();
    const eng::Json j = m;
    // The full expected key order. A field added to the level has to be added here at its place,
    // or the comparison fails.
    const std::vector<std::string> order = {"ListTile",
                                            "CountX",
                                            "CountY",
                                            "CountQuest",
                                            "CountQuestBlock",
                                            "CountQuestGosh",
                                            "CountQuestIronBox",
                                            "CountQuestIce",
                                            "CountQuestScore",
                                            "CountQuestBoomSp1",
                                            "CountQuestBoomSp2",
                                            "CountQuestBubbleBig",
                                            "CountQuestCakeCream",
                                            "CountQuestRocket",
                                            "CountQuestWaterMelon",
                                            "CountQuestChainIron",
                                            "CountQuestBrick",
                                            "CountQuestBalloon",
                                            "CountQuestBoxRed",
                                            "CountQuestBoxYellow",
                                            "CountQuestBoxBlue",
                                            "IsIceSpread",
                                            "IsSpawnChocolate",
                                            "IsSpawnChocolateLevel1",
                                            "IsHaveBlockTime",
                                            "IsHaveBlockTime15",
                                            "IsHaveBlockTime20",
                                            "AutoSpawnBubble",
                                            "AutoSpawnPositionBubble",
                                            "AutoSpawnBubbleInBlockLv1",
                                            "AutoSpawnBubbleInBlockLv2",
                                            "AutoSpawnBoomSp1",
                                            "AutoSpawnBoomSp2",
                                            "AutoSpawnBoxIron1",
                                            "AutoSpawnBoxIron2",
                                            "AutoSpawnBoxIron3",
                                            "AutoSpawnBoxIron4",
                                            "AutoSpawnBoxIron5",
                                            "AutoSpawnBoxRandom",
                                            "AutoSpawnBoxCotton",
                                            "AutoSpawnGosh",
                                            "AutoSpawnIceNormalLv1",
                                            "AutoSpawnIceNormalLv2",
                                            "AutoSpawnBubbleBig",
                                            "AutoSpawnBubbleBigLevel2",
                                            "AutoSpawnRocket",
                                            "AutoSpawnThreeRocket",
                                            "AutoSpawnWaterMelon",
                                            "AutoSpawnChainIron",
                                            "AutoSpawnBalloon",
                                            "AutoSpawnBoxColor",
                                            "AutoSpawnBoomIce",
                                            "AutoSpawnBoomIce15",
                                            "AutoSpawnBoomIce20",
                                            "AutoSpawnEmptyBall",
                                            "AutoSpawnBrickLv1",
                                            "AutoSpawnBrickLv2",
                                            "AutoSpawnBombToxic10",
                                            "AutoSpawnBombToxic15",
                                            "AutoSpawnRocketToxic5",
                                            "AutoSpawnRocketToxic7",
                                            "MaxTimePlay",
                                            "MaxMovePlay",
                                            "LstTutorialPlays",
                                            "LstTutorial",
                                            "TutorialModuleBooster",
                                            "IsBlockDown",
                                            "IsBlockUp"};
    std::vector<std::string> keys;
    for (const auto& [key, value] : j.items()) keys.push_back(key);
    // Compares order as well as content. A JSON type that sorted its keys would fail at once, as
    // ListTile comes before CountX here.
    EXPECT_EQ(keys, order);

    std::vector<std::string> tileKeys;
    for (const auto& [key, value] : j["ListTile"][0].items()) tileKeys.push_back(key);
    // The tests below fill tiles by position in this same order: {10, 0, 0, 2} means TypeId 10 and
    // LevelBoxIron 2.
    EXPECT_EQ(tileKeys, (std::vector<std::string>{
                            "TypeId", "LevelIceNormal", "LevelChocolate", "LevelBoxIron", "LevelBubbleBig",
                            "LevelChainIron", "LevelIceSpread", "IdCake", "DestroyItemFall", "DestroyItemFly",
                            "BlockSpawnWaterMelon", "BlockSpawnBalloon", "IsHint"}));
    std::vector<std::string> stepKeys;
    for (const auto& [key, value] : j["LstTutorial"][0].items()) stepKeys.push_back(key);
    EXPECT_EQ(stepKeys, (std::vector<std::string>{"ListTile", "startBlock", "startBlockMovePos",
                                                  "endBlockMovePosX", "andBlockMovePosY"}));

    // Both the full form and the compact written form read back to the same level.
    for (const std::string& text : {j.dump(2), game::FormatLevel(m)}) {
        const game::LevelLoadResult back = game::ParseLevel(text, "round.json");
        // Stops the test here on a failed parse, because the comparison below dereferences the
        // level.
        ASSERT_TRUE(back.level) << back.error;
        EXPECT_TRUE(back.warnings.empty());
        EXPECT_TRUE(*back.level == m) << text;
    }
}

TEST_F(LevelDataTest, OmittedFieldsTakeTheirDefaults) {
    // The single tile, the tutorial step and the guided play are empty objects, so whatever they
    // hold after the parse came from defaults and not from the text.
    const auto r = game::ParseLevel(R"({"CountX": 1, "CountY": 1, "ListTile": [{}], "LstTutorial": [{}],
                                        "LstTutorialPlays": [{}]})",
                                    "defaults.json");
    ASSERT_TRUE(r.level) << r.error;
    const MapInfor& m = *r.level;
    EXPECT_EQ(m.ListTile[0], Tile{});
    // A cake id is a tile index, and 0 is the valid index of cell (0, 0); "no cake" therefore has
    // to be -1.
    EXPECT_EQ(m.ListTile[0].IdCake, -1);
    EXPECT_FALSE(m.ListTile[0].IsHint);
    ASSERT_EQ(m.LstTutorial.size(), 1u);
    EXPECT_EQ(m.LstTutorial[0].ListTile.size(), 64u);  // a step's board defaults to 64 empty tiles
    EXPECT_TRUE(m.LstTutorial[0].startBlock.empty());
    EXPECT_TRUE(m.LstTutorialPlays[0].startBlock.empty());
    EXPECT_EQ(m.TutorialModuleBooster, game::TutorialModuleBooster{});
    EXPECT_EQ(m.MaxMovePlay, 0);
    EXPECT_FALSE(m.IsBlockDown);

    // The written form leaves defaults out, so files stay short.
    const std::string text = game::FormatLevel(Plain());
    // Looks for the bare field names, so it would also catch a default written in another layout.
    // The quest of 10 differs from its default and must still appear.
    EXPECT_EQ(text.find("IdCake"), std::string::npos);
    EXPECT_EQ(text.find("MaxMovePlay"), std::string::npos);
    EXPECT_EQ(text.find("TutorialModuleBooster"), std::string::npos);
    EXPECT_NE(text.find("\"CountQuestBlock\": 10"), std::string::npos);
}

TEST_F(LevelDataTest, BrokenFilesAreReportedWithTheFileAndTheField) {
    // Pairs a broken text with the start of the error it must give. The path in the message leads
    // to the exact entry, such as LstTutorial[0].ListTile[1].IdCake for the second tile of the
    // first step.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {R"({"ListTile": [{}, {"TypeId": "1"}]})", "level_012.json: ListTile[1].TypeId: expected an integer"},
        {R"({"CountX": 8.5})", "level_012.json: CountX: expected an integer"},
        {R"({"CountY": 99999999999})", "level_012.json: CountY: integer out of range"},
        {R"({"IsBlockDown": 1})", "level_012.json: IsBlockDown: expected true or false"},
        {R"({"ListTile": {}})", "level_012.json: ListTile: expected a list"},
        {R"({"TutorialModuleBooster": []})", "level_012.json: TutorialModuleBooster: expected an object"},
        {R"({"LstTutorial": [{"ListTile": [{}, {"IdCake": null}]}]})",
         "level_012.json: LstTutorial[0].ListTile[1].IdCake: expected an integer"},
        {R"({"LstTutorialPlays": [{"startBlock": [1, "x"]}]})",
         "level_012.json: LstTutorialPlays[0].startBlock[1]: expected an integer"},
        {R"([1, 2])", "level_012.json: expected a JSON object"},
        {R"({"CountX": 8,)", "level_012.json: not valid JSON: parse error at line 1"},
        {"", "level_012.json: not valid JSON"},
    };
    for (const auto& c : cases) {
        const game::LevelLoadResult r = game::ParseLevel(c.text, "level_012.json");
        EXPECT_FALSE(r.level) << c.text;
        // rfind with position 0 is a "starts with" test. Only the beginning is fixed, because a
        // JSON syntax error may go on with further detail from the parser.
        EXPECT_EQ(r.error.rfind(c.error, 0), 0u) << c.text << "\n  gave: " << r.error;
    }

    // A field the game does not know is only a warning.
    const auto r = game::ParseLevel(R"({"Foo": 1, "ListTile": [{"Bar": 2}]})", "level_012.json");
    ASSERT_TRUE(r.level) << r.error;
    // Compares the whole list, so a missing, extra or reordered warning fails too. Nested fields
    // are checked as well as top-level ones.
    EXPECT_EQ(r.warnings,
              (std::vector<std::string>{"level_012.json: Foo: unknown field, ignored",
                                        "level_012.json: ListTile[0].Bar: unknown field, ignored"}));

    const auto missing = game::LoadLevelFile("/nonexistent/level_003.json");
    EXPECT_FALSE(missing.level);
    // The message carries the file's name without its folder, the same form ParseLevel messages
    // take.
    EXPECT_EQ(missing.error, "level_003.json: cannot be read");
}

TEST_F(LevelDataTest, LevelFileNames) {
    // Numbers are padded to three digits and grow past that when needed, so 1234 keeps its four.
    EXPECT_EQ(game::LevelFileName(7), "level_007.json");
    EXPECT_EQ(game::LevelFileName(1234), "level_1234.json");
    // Reading a name must be the exact reverse of writing one. Level 7 is written as
    // level_007.json, so level_7.json and level_0007.json are refused; otherwise several files
    // could claim one number.
    const struct {
        const char* name;
        std::optional<int> number;
    } cases[] = {{"level_000.json", 0},
                 {"level_007.json", 7},
                 {"level_1234.json", 1234},
                 {"level_7.json", std::nullopt},
                 {"level_0007.json", std::nullopt},
                 {"level_abc.json", std::nullopt},
                 {"levels_001.json", std::nullopt},
                 {"level_001.txt", std::nullopt},
                 {"level_.json", std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(game::LevelNumberOfFileName(c.name), c.number) << c.name;
}

TEST_F(LevelDataTest, ListMapKeepsEveryLevelAtItsNumber) {
    Folder();
    MapInfor first = Plain();
    first.CountQuestBlock = 11;
    // A board that is not square shows up any swap of width and height on the way through the
    // file.
    MapInfor fourth = Plain(7, 9);
    fourth.CountQuestScore = 400;
    Write("level_000.json", game::FormatLevel(game::ClassicEntry()));
    Write("level_001.json", game::FormatLevel(first));
    // Valid JSON with a boolean where an integer belongs: this one fails while reading, whereas
    // level_003 reads well and fails in the checker.
    Write("level_002.json", R"({"ListTile": [{"TypeId": true}]})");
    Write("level_003.json", game::FormatLevel(Plain(12, 8)));  // reads, but the checker turns it down
    Write("level_004.json", game::FormatLevel(fourth));
    Write("level_006.json", game::FormatLevel(first));  // after a gap: never played
    // Together with level_006 this makes the 2 files reported after the gap. The list must not
    // stretch to reach such a number.
    Write("level_999999.json", game::FormatLevel(first));
    // Not a level file name. The exact problem count further down shows that the loader passes
    // over it without a message.
    Write("notes.json", "{}");

    std::vector<std::string> problems;
    const std::vector<MapInfor> list = game::LoadListMap(dir_, &problems);
    // Entries 0 to 4; the list ends at the first missing number, 5. Broken files in between still
    // hold their place, so level 4 stays at index 4.
    ASSERT_EQ(list.size(), 5u);
    EXPECT_TRUE(list[0] == game::ClassicEntry());
    EXPECT_TRUE(list[1] == first);
    EXPECT_TRUE(list[2] == game::FallbackLevel());  // unreadable
    EXPECT_TRUE(list[3] == game::FallbackLevel());  // fails the check
    EXPECT_TRUE(list[4] == fourth);
    EXPECT_TRUE(AnyContains(problems, "level_002.json: ListTile[0].TypeId: expected an integer"))
        << Joined(problems);
    EXPECT_TRUE(AnyContains(problems, "level_003.json: CountX is 12")) << Joined(problems);
    EXPECT_TRUE(AnyContains(problems, "level_003.json: fails the level check (1 error(s)); a stand-in"))
        << Joined(problems);
    EXPECT_TRUE(
        AnyContains(problems,
                    "level_005.json: missing, so the levels end at 4; 2 level file(s) numbered after it "
                    "are not played"))
        << Joined(problems);
    EXPECT_EQ(problems.size(), 4u) << Joined(problems);
    // The stand-in is a level one can play and win.
    EXPECT_TRUE(game::CheckLevel(game::FallbackLevel(), "fallback").empty());

    // Past the end a Challenge start plays the last level; the clamp never leaves the list.
    EXPECT_TRUE(game::GetMap(list, 4) == fourth);
    // Index 5 is one past the end of five entries, the first number the clamp has to pull back.
    EXPECT_TRUE(game::GetMap(list, 5) == fourth);
    EXPECT_TRUE(game::GetMap(list, 999) == fourth);
    EXPECT_TRUE(game::GetMap(list, -2) == game::ClassicEntry());
    // The second argument is the number of entries, so the highest result for 5 is 4.
    EXPECT_EQ(game::ClampLevel(3, 5), 3);
    EXPECT_EQ(game::ClampLevel(5, 5), 4);
    EXPECT_EQ(game::ClampLevel(-1, 5), 0);
    EXPECT_EQ(game::ClampLevel(2, 0), 0);
    EXPECT_TRUE(game::GetMap({}, 3) == game::FallbackLevel());
}

TEST_F(LevelDataTest, AnEmptyOrMissingFolderStillGivesAClassicEntryAndOneLevel) {
    Folder();
    // An empty folder and one that does not exist must give the same result, so the loop runs
    // identical checks on both.
    for (const std::string& dir : {dir_, dir_ + "/nothing_here"}) {
        std::vector<std::string> problems;
        const std::vector<MapInfor> list = game::LoadListMap(dir, &problems);
        // Two entries mean that index 0 and level 1 exist even without a single file. The
        // assertion stops the test before the indexing below.
        ASSERT_EQ(list.size(), 2u) << dir;
        EXPECT_TRUE(list[0] == game::ClassicEntry());
        EXPECT_TRUE(list[1] == game::FallbackLevel());
        EXPECT_FALSE(problems.empty());
    }
}

// ---------------------------------------------------------------------------------------------------

TEST_F(LevelDataTest, CheckLevelFindsEachKindOfProblem) {
    const std::vector<BlockGrid> shapes = Shapes();
    // The baseline has to be free of problems, or a case below might pass on a message that its
    // own change did not cause.
    ASSERT_TRUE(game::CheckLevel(Plain(), "base.json", &shapes).empty());

    // Each case breaks the plain level one way; the checker must name it, as an error when the level
    // cannot be played safely, else as a warning (a design rule: the game plays it as written).
    const struct {
        // Also the key looked up in designRules further down, so both spellings must match
        // exactly. A mismatch makes the test expect an error instead of a warning.
        const char* what;
        std::function<void(MapInfor&)> breakIt;
        const char* problem;
    } cases[] = {
        {"wrong tile count", [](MapInfor& m) { m.ListTile.pop_back(); },
         "ListTile has 63 tiles; a 8 x 8 board needs 64"},
        {"board too wide",
         [](MapInfor& m) {
             // The list is resized to 12 * 8 = 96 tiles, so the tile count fits the new width and
             // the width itself is the fault.
             m.CountX = 12;
             m.ListTile.resize(96);
         },
         "CountX is 12"},
        {"unknown code", [](MapInfor& m) { At(m, 2, 3).TypeId = 33; },
         "ListTile[19] (2, 3): unknown content code 33"},
        {"grey block placed", [](MapInfor& m) { At(m, 1, 1).TypeId = 27; }, "grey blocks (27)"},
        {"iron box without level", [](MapInfor& m) { At(m, 1, 1).TypeId = 10; }, "needs LevelBoxIron 1 to 5"},
        {"ice too thick", [](MapInfor& m) { At(m, 1, 1).LevelIceNormal = 4; }, "LevelIceNormal 4 is above 3"},
        {"layer on a hole",
         [](MapInfor& m) {
             // By position this is TypeId 49, the hole, with LevelIceNormal 1 on top.
             At(m, 1, 1) = {49, 1};
         },
         "a hole cannot carry a layer"},
        {"chain on a free cell", [](MapInfor& m) { At(m, 1, 1).LevelChainIron = 1; },
         "a chain needs a filled content"},
        {"cake part missing",
         [](MapInfor& m) {
             // A cake covers 2 x 2 cells and each carries the index of the main one: (2, 2) is 2 *
             // 8 + 2 = 18.
             At(m, 2, 2).TypeId = 3;
             At(m, 2, 2).IdCake = 18;
             At(m, 3, 2).IdCake = At(m, 2, 3).IdCake = 18;  // (3, 3) left out
             m.CountQuestCakeCream = 1;
         },
         "cake at (2, 2) is missing its part at (3, 3)"},
        {"cake part with code 3",
         [](MapInfor& m) {
             // The four cells agree on IdCake 18, but code 3 marks a main cell, and a main cell
             // must carry its own index. At (3, 2) that would be 3 * 8 + 2 = 26.
             for (auto [x, y] : {std::pair{2, 2}, std::pair{3, 2}, std::pair{2, 3}, std::pair{3, 3}}) {
                 At(m, x, y).TypeId = 3;
                 At(m, x, y).IdCake = 18;
             }
         },
         "ListTile[26] (3, 2): a cake's main cell (TypeId 3) needs IdCake 26"},
        {"cake off the board",
         [](MapInfor& m) {
             // 63 is the right index for (7, 7), so the id itself is fine; the other parts would
             // need column 8 or row 8.
             At(m, 7, 7).TypeId = 3;
             At(m, 7, 7).IdCake = 63;
         },
         "it runs off the board"},
        {"cake id pointing nowhere", [](MapInfor& m) { At(m, 0, 0).IdCake = 40; },
         "does not point at a cake's main cell"},
        {"play tutorial target off the board",
         [](MapInfor& m) {
             // Column 9 lies beyond the last column, 7. The slot and the piece are valid, which
             // leaves the target as the only fault.
             m.LstTutorialPlays = {{{0, 0, 0}, 1, 9, 2}};
         },
         "LstTutorialPlays[0]: target (9, 2) is off the 8 x 8 board"},
        {"play tutorial target on a hole",
         [](MapInfor& m) {
             At(m, 4, 4).TypeId = 49;
             m.LstTutorialPlays = {{{0, 0, 0}, 1, 4, 4}};
         },
         "LstTutorialPlays[0]: target (4, 4) is a hole"},
        {"tutorial piece does not fit",
         [](MapInfor& m) {
             // Shape 1 reaches one cell to either side of its centre, so on (0, 3) its left square
             // would land at x = -1.
             m.LstTutorialPlays = {{{1, 0, 0}, 1, 0, 3}};
         },
         "the piece in tray slot 1 (shape 1) does not fit with its centre on (0, 3)"},
        {"tutorial hand on an empty slot",
         [](MapInfor& m) {
             // Slot 1 holds -1, the mark for an empty slot, while the two other slots hold pieces.
             m.LstTutorialPlays = {{{-1, 0, 0}, 1, 3, 3}};
         },
         "which is empty"},
        {"tutorial leaves the tray empty",
         [](MapInfor& m) {
             // The only piece sits in slot 1 and the guided move uses it up, so nothing is left
             // for the player to drop next.
             m.LstTutorialPlays = {{{0, -1, -1}, 1, 3, 3}};
         },
         "leaves the tray empty"},
        {"intro step board of the wrong size",
         [](MapInfor& m) {
             m.LstTutorial.resize(1);
             // The default of 64 would fit this 8 x 8 level; one tile fewer makes the step's board
             // disagree with it.
             m.LstTutorial[0].ListTile.resize(63);
         },
         "LstTutorial[0].ListTile has 63 tiles"},
        {"intro step target off the board",
         [](MapInfor& m) {
             m.LstTutorial.resize(1);
             // The step needs a tray and a slot to count as a guided move. X keeps its default of
             // 0, hence the (0, -1) in the message.
             m.LstTutorial[0].startBlock = {0, 0, 0};
             m.LstTutorial[0].startBlockMovePos = 1;
             m.LstTutorial[0].andBlockMovePosY = -1;
         },
         "LstTutorial[0]: target (0, -1) is off the 8 x 8 board"},
        {"booster lesson target on a hole",
         [](MapInfor& m) {
             // The lesson's target is left at its default, (0, 0), so making that corner a hole is
             // enough to break it.
             At(m, 0, 0).TypeId = 49;
             m.TutorialModuleBooster.IsTutorialBoosterTnt = true;
         },
         "TutorialModuleBooster: target (0, 0) is a hole"},
        {"no quest", [](MapInfor& m) { m.CountQuestBlock = 0; }, "no quest"},
        {"negative quest", [](MapInfor& m) { m.CountQuestScore = -5; }, "CountQuestScore is negative"},
        {"quest without its item", [](MapInfor& m) { m.CountQuestGosh = 2; },
         "CountQuestGosh asks for ghosts but none"},
        {"quest beyond the items",
         [](MapInfor& m) {
             // One iron box of level 2. The quest counts boxes, not their levels, so 3 asked
             // against 1 on the board is reported.
             At(m, 1, 1) = {10, 0, 0, 2};
             m.CountQuestIronBox = 3;
         },
         "CountQuestIronBox asks for 3 iron boxes; the board holds 1"},
        {"chains without blasts",
         [](MapInfor& m) {
             // The sixth value is LevelChainIron: a filled cell with one chain, on a level that
             // sets no automatic spawn of blasts.
             At(m, 1, 1) = {1, 0, 0, 0, 0, 1};
             m.CountQuestChainIron = 1;
         },
         "needs bombs or rockets"},
        {"too many quests",
         [](MapInfor& m) {
             // Four new quests on top of the block quest that Plain sets make 5.
             m.CountQuestScore = m.CountQuestBoxRed = m.CountQuestBoxBlue = m.CountQuestBoxYellow = 1;
             m.AutoSpawnBoxColor = true;
         },
         "5 quests"},
        {"watermelon with no exit",
         [](MapInfor& m) {
             // Code 22 is the watermelon. The level has no cell with DestroyItemFall, so there is
             // no exit in its column or anywhere else.
             At(m, 3, 0).TypeId = 22;
             m.CountQuestWaterMelon = 1;
         },
         "watermelon at (3, 0) can never reach an exit"},
        {"exit a watermelon falls past",
         [](MapInfor& m) {
             // Rows are numbered downwards. Rows 6 and 7 below the exit are free, so the melon
             // does not come to rest on row 5, where the exit is.
             At(m, 3, 0).TypeId = 22;
             At(m, 3, 5).DestroyItemFall = 1;
         },
         "fruit exit at (3, 5) is never reached"},
        {"balloon spawn cells without the flag", [](MapInfor& m) { At(m, 3, 7).BlockSpawnBalloon = 1; },
         "AutoSpawnBalloon is not set"},
        {"stones shut a free cell",
         [](MapInfor& m) {
             // A stone keeps both its row and its column from filling up. (0, 5) shares column 0
             // with the first stone and row 5 with the second, so neither of its lines can clear.
             // One stone alone would leave it a way out.
             At(m, 0, 0).TypeId = 5;
             At(m, 5, 5).TypeId = 5;
         },
         "cell (0, 5) can never be cleared"},
        {"row full at the start",
         [](MapInfor& m) {
             for (int x = 0; x < 8; ++x) At(m, x, 6).TypeId = 1;
         },
         "row 6 is full at the start"},
        {"board all stones",
         [](MapInfor& m) {
             for (Tile& t : m.ListTile) t.TypeId = 5;
         },
         "no free cell"},
        {"edge of holes",
         [](MapInfor& m) {
             // Column 7 is one full edge of the board, which makes the playable part narrower than
             // the stated width.
             for (int y = 0; y < 8; ++y) At(m, 7, y).TypeId = 49;
         },
         "all holes"},
        {"shift both ways", [](MapInfor& m) { m.IsBlockDown = m.IsBlockUp = true; },
         "IsBlockDown and IsBlockUp"},
        {"moves too few", [](MapInfor& m) { m.MaxMovePlay = 2; },
         "MaxMovePlay 2 is outside the usual 5 to 300"},
        {"negative clock", [](MapInfor& m) { m.MaxTimePlay = -1; }, "MaxTimePlay is negative"},
        {"floating bubbles without kittens", [](MapInfor& m) { m.AutoSpawnBubble = true; },
         "only come with a kitten quest"},
        {"two clocks", [](MapInfor& m) { m.IsHaveBlockTime15 = m.IsHaveBlockTime20 = true; },
         "more than one of IsHaveBlockTime, IsHaveBlockTime15 and IsHaveBlockTime20"},
    };
    // Names of the cases expected as warnings. A case missing from this set is expected among the
    // errors, so a new design-rule case needs an entry in both places.
    const std::set<std::string> designRules = {"grey block placed",
                                               "layer on a hole",
                                               "chain on a free cell",
                                               "no quest",
                                               "negative quest",
                                               "quest without its item",
                                               "quest beyond the items",
                                               "chains without blasts",
                                               "too many quests",
                                               "watermelon with no exit",
                                               "exit a watermelon falls past",
                                               "balloon spawn cells without the flag",
                                               "stones shut a free cell",
                                               "row full at the start",
                                               "board all stones",
                                               "edge of holes",
                                               "shift both ways",
                                               "moves too few",
                                               "negative clock",
                                               "floating bubbles without kittens",
                                               "two clocks"};
    for (const auto& c : cases) {
        // Every case starts from a fresh level, so the changes do not add up.
        MapInfor m = Plain();
        c.breakIt(m);
        const game::LevelProblems problems = game::CheckLevel(m, "level_005.json", &shapes);
        const bool warning = designRules.count(c.what) > 0;
        // The message must be in the list the case belongs to; finding it in the other one is a
        // failure. Further messages are allowed, since one change can break several rules.
        EXPECT_TRUE(AnyContains(warning ? problems.warnings : problems.errors, c.problem))
            << c.what << (warning ? " (warning)" : " (error)") << ": errors " << Joined(problems.errors)
            << " warnings " << Joined(problems.warnings);
        if (warning) {
            EXPECT_TRUE(problems.errors.empty()) << c.what << ": " << Joined(problems.errors);
        }
        // The file name has to lead each message in both lists, including those the case did not
        // ask for, so that a folder report can be traced to its file.
        for (const auto* list : {&problems.errors, &problems.warnings})
            for (const std::string& p : *list) EXPECT_EQ(p.rfind("level_005.json: ", 0), 0u) << p;
    }
}

TEST_F(LevelDataTest, CheckLevelAcceptsWhatTheMechanicsAllow) {
    const std::vector<BlockGrid> shapes = Shapes();
    MapInfor m = Plain();
    // A cake whose other parts keep code 0, a melon over its exit, a guided drop that completes row 7.
    At(m, 2, 2) = {3, 0, 0, 0, 0, 0, 0, 18};
    // These three tiles keep TypeId 0 and point at the main cell through IdCake 18 alone, the
    // counterpart of the "cake part with code 3" case.
    At(m, 3, 2).IdCake = At(m, 2, 3).IdCake = At(m, 3, 3).IdCake = 18;
    At(m, 6, 0).TypeId = 22;
    At(m, 6, 7).DestroyItemFall = 1;
    // Fills x from 0 to 4 in the bottom row. The guided drop of shape 1 centred on (6, 7) adds 5,
    // 6 and 7 and completes it.
    for (int x = 0; x < 5; ++x) At(m, x, 7).TypeId = 1;
    At(m, 1, 6).TypeId = 5;  // a stone alone shuts no free cell
    m.CountQuestCakeCream = 1;
    m.CountQuestWaterMelon = 1;
    // The first drop plays slot 1 onto (6, 7), the second plays slot 3 onto (6, 6), each with
    // shape 1. The stone at (1, 6) is outside the cells 5 to 7 that the second one needs.
    m.LstTutorialPlays = {{{1, 0, 0}, 1, 6, 7}, {{0, 0, 1}, 3, 6, 6}};
    EXPECT_TRUE(game::CheckLevel(m, "ok.json", &shapes).empty());

    // The second guided drop lands where the first one's line was cleared; without the clear it would not
    // fit.
    m.LstTutorialPlays[1] = {{0, 0, 1}, 3, 6, 7};
    // Passing means that the checker plays the guided drops in order and clears full lines between
    // them, instead of testing each drop against the start board.
    EXPECT_TRUE(game::CheckLevel(m, "ok.json", &shapes).empty());
}

TEST_F(LevelDataTest, TheClassicEntryMustStayEmpty) {
    EXPECT_TRUE(game::CheckClassicEntry(game::ClassicEntry(), "level_000.json").empty());

    // Three faults of different kinds: a limit, a flag and a filled tile. They must be reported
    // together, not just the first one found.
    MapInfor m = game::ClassicEntry();
    m.MaxMovePlay = 20;
    m.IsBlockDown = true;
    m.ListTile[5].TypeId = 1;
    const auto problems = game::CheckClassicEntry(m, "level_000.json").errors;
    EXPECT_TRUE(AnyContains(problems, "level_000.json: MaxMovePlay must stay empty")) << Joined(problems);
    EXPECT_TRUE(AnyContains(problems, "level_000.json: IsBlockDown must stay empty")) << Joined(problems);
    EXPECT_TRUE(AnyContains(problems, "100 empty tiles")) << Joined(problems);

    // Its introductory tutorial may have steps, on 10 x 10 boards.
    MapInfor withTutorial = game::ClassicEntry();
    // The new step comes with the default board of 64 tiles, while the Classic board has 10 * 10 =
    // 100, so the step is wrong until it is resized below.
    withTutorial.LstTutorial.resize(1);
    withTutorial.LstTutorial[0].startBlock = {0, 0, 0};
    withTutorial.LstTutorial[0].startBlockMovePos = 1;
    EXPECT_TRUE(AnyContains(game::CheckClassicEntry(withTutorial, "level_000.json").errors,
                            "LstTutorial[0].ListTile has 64 tiles"));
    withTutorial.LstTutorial[0].ListTile.resize(100);
    EXPECT_TRUE(game::CheckClassicEntry(withTutorial, "level_000.json").empty());
}

TEST_F(LevelDataTest, CheckLevelFolderReportsNamesGapsAndLoadErrors) {
    Folder();
    Write("level_000.json", game::FormatLevel(game::ClassicEntry()));
    Write("level_001.json", game::FormatLevel(Plain()));
    // Lies behind the gap at 2 and would not be played, yet the folder check still reads it and
    // reports its error.
    Write("level_003.json", R"({"CountX": "8"})");
    // The content is harmless; the name lacks the three digits and is a matter for a warning.
    Write("level_1.json", "{}");
    const auto problems = game::CheckLevelFolder(dir_);
    // Compares the complete lists here and below, so any further message about the two good files
    // would fail the test.
    EXPECT_EQ(problems.errors, (std::vector<std::string>{"level_003.json: CountX: expected an integer"}));
    EXPECT_EQ(problems.warnings,
              (std::vector<std::string>{
                  "level_1.json: not a level file name (level_NNN.json); the game ignores it",
                  "level_002.json: missing, so the levels end at 1; 1 level file(s) numbered after "
                  "it are not played"}));
}

// What the format allows plays as written: short limits, a quest the start board cannot meet, a full
// row (a column clear opens it). Such levels once played the stand-in instead.
TEST_F(LevelDataTest, LevelsThatOnlyBreakDesignRulesPlayAsWritten) {
    Folder();
    Write("level_000.json", game::FormatLevel(game::ClassicEntry()));
    const struct {
        const char* what;
        std::function<void(MapInfor&)> make;
        const char* warning;
    } cases[] = {
        {"three moves", [](MapInfor& m) { m.MaxMovePlay = 3; }, "MaxMovePlay 3 is outside the usual"},
        {"a 25-second clock", [](MapInfor& m) { m.MaxTimePlay = 25; }, "MaxTimePlay 25 is outside the usual"},
        {"more iron boxes asked than the board holds",
         [](MapInfor& m) {
             At(m, 1, 1) = {10, 0, 0, 2};
             m.CountQuestIronBox = 4;
         },
         "CountQuestIronBox asks for 4 iron boxes; the board holds 1"},
        {"a row full at the start",
         [](MapInfor& m) {
             for (int x = 0; x < 8; ++x) At(m, x, 6).TypeId = 1;
         },
         "row 6 is full at the start; it clears as a row only after a column clear opens one of its cells"},
    };
    // Keeps each level as it was before writing, to compare with what the loader returns.
    std::vector<MapInfor> written;
    for (size_t i = 0; i < std::size(cases); ++i) {
        MapInfor m = Plain();
        cases[i].make(m);
        written.push_back(m);
        // Shifted by one because number 0 is the Classic entry: case 0 becomes level_001.json.
        Write(game::LevelFileName(static_cast<int>(i) + 1), game::FormatLevel(m));
    }
    std::vector<std::string> errors;
    const std::vector<MapInfor> list = game::LoadListMap(dir_, &errors);
    // The loader's list holds no word about the broken design rules. Those come as warnings from
    // the folder check, which is asked separately below.
    EXPECT_TRUE(errors.empty()) << Joined(errors);
    const game::LevelProblems checked = game::CheckLevelFolder(dir_);
    EXPECT_TRUE(checked.errors.empty()) << Joined(checked.errors);
    // One entry more than there are cases, for the Classic entry at index 0.
    ASSERT_EQ(list.size(), std::size(cases) + 1);
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_TRUE(list[i + 1] == written[i]) << cases[i].what << " was not played as written";
        EXPECT_TRUE(AnyContains(checked.warnings, cases[i].warning))
            << cases[i].what << Joined(checked.warnings);
    }
    // A full row is still open to column clears, so the checker must not call it stuck.
    EXPECT_FALSE(AnyContains(checked.warnings, "can never clear"));
}

// Hostile level files: each is refused with a named problem, never thrown out of the loader (the overflows
// once aborted the game on its first play scene and --check-levels), and within bounded time and memory.
TEST_F(LevelDataTest, HostileFilesAreRefusedWithANamedProblem) {
    // 100 x 100 agrees with the 10000 tiles added below, so the tile count matches the stated size
    // and the limit on entries is what refuses the file.
    std::string manyTiles = R"({"CountX": 100, "CountY": 100, "ListTile": [)";
    // The comma goes in front of each entry but the first, which keeps the text valid JSON.
    for (int i = 0; i < 10000; ++i) manyTiles += i ? ",{}" : "{}";
    manyTiles += "]}";
    std::string manySteps = R"({"LstTutorial": [)";
    for (int i = 0; i < 17; ++i) manySteps += i ? ",{}" : "{}";  // each step brings a board of its own
    manySteps += "]}";
    // Each text goes past one limit. 4294967296 is 2 to the power of 32, which would wrap to 0 in
    // 32 bits. The padded file has 300 * 1024 spaces plus two braces, 307202 bytes against a limit
    // of 262144.
    const struct {
        std::string text;
        std::string problem;
    } cases[] = {
        {R"({"CountX":1e400})", "h.json: not valid JSON: number overflow parsing '1e400'"},
        {"{\"CountX\":" + std::string(400, '7') + "}", "h.json: not valid JSON: number overflow"},
        {R"({"CountX": 2.5})", "h.json: CountX: expected an integer"},
        {R"({"CountX": 4294967296})", "h.json: CountX: integer out of range"},
        {manyTiles, "h.json: ListTile: 10000 entries; at most 100 are read"},
        {manySteps, "h.json: LstTutorial: 17 entries; at most 16 are read"},
        {R"({"LstTutorialPlays": [{"startBlock": [1,2,3,4,5,6,7,8,9]}]})",
         "h.json: LstTutorialPlays[0].startBlock: 9 entries; at most 8 are read"},
        {std::string(300 * 1024, ' ') + "{}", "h.json: 307202 bytes; a level file is at most 262144"},
        {std::string(1000, '[') + std::string(1000, ']'), "h.json: not valid JSON: nested deeper than 64"},
    };
    for (const auto& c : cases) {
        // Declared outside the macro, because EXPECT_NO_THROW runs its statement in a block of its
        // own and the checks below need the result.
        game::LevelLoadResult r;
        EXPECT_NO_THROW(r = game::ParseLevel(c.text, "h.json")) << c.problem;
        EXPECT_FALSE(r.level) << c.problem;
        // Compares only as many characters as the expected text has, since a parser message may
        // continue after it.
        EXPECT_EQ(r.error.substr(0, c.problem.size()), c.problem) << r.error;
    }

    // The folder check and the level list name the same problems instead of stopping.
    Folder();
    Write("level_000.json", game::FormatLevel(game::ClassicEntry()));
    Write("level_001.json", R"({"CountX":1e400})");
    Write("level_002.json", manyTiles);
    // Reads without an error, as both numbers fit an integer and no tiles are listed; the size is
    // caught by the checker. The folder thus holds one file for each stage: syntax, reading limits
    // and level check.
    Write("level_003.json", R"({"CountX": 1000, "CountY": 1000})");
    std::vector<std::string> checked;
    EXPECT_NO_THROW(checked = game::CheckLevelFolder(dir_).errors);
    EXPECT_TRUE(AnyContains(checked, "level_001.json: not valid JSON: number overflow")) << Joined(checked);
    EXPECT_TRUE(AnyContains(checked, "level_002.json: ListTile: 10000 entries")) << Joined(checked);
    EXPECT_TRUE(AnyContains(checked, "level_003.json: CountX is 1000")) << Joined(checked);
    std::vector<MapInfor> list;
    EXPECT_NO_THROW(list = game::LoadListMap(dir_));
    ASSERT_EQ(list.size(), 4u);
    for (size_t n = 1; n < 4; ++n) EXPECT_TRUE(list[n] == game::FallbackLevel()) << n;
}

// ---------------------------------------------------------------------------------------------------
// The shipped pack.

TEST_F(LevelDataTest, ShippedLevelsLoadAndPassTheChecker) {
    const std::string dir = std::string(BW_ASSETS_DIR) + "/levels";
    const auto shapes = game::LoadShapeGrids(std::string(BW_ASSETS_DIR) + "/data/shapes.json");
    // Without the shapes the check below would dereference an empty result, so the test ends here
    // if the file cannot be loaded.
    ASSERT_TRUE(shapes);
    // Hands over the game's real shapes, so the guided drops in the pack are tested with the
    // pieces they name.
    const game::LevelProblems problems = game::CheckLevelFolder(dir, &*shapes);
    EXPECT_TRUE(problems.errors.empty()) << Joined(problems.errors);
    // Stricter than the loader, which plays a level with warnings as written: the shipped pack
    // must not have any.
    EXPECT_TRUE(problems.warnings.empty()) << Joined(problems.warnings);

    std::vector<std::string> loadProblems;
    const std::vector<MapInfor> list = game::LoadListMap(dir, &loadProblems);
    EXPECT_TRUE(loadProblems.empty()) << Joined(loadProblems);
    // Entry 0 plus at least 80 levels. It also makes the fixed indices below valid.
    ASSERT_GE(list.size(), 81u);
    // Entry 0 keeps the empty Classic board; its first-start lesson may have steps.
    EXPECT_TRUE(list[0].ListTile == game::ClassicEntry().ListTile);

    // The tips name these levels: 10, 11 and 12 teach the TNT, the bomb and the hammer; 17 frees kittens.
    EXPECT_TRUE(list[10].TutorialModuleBooster.IsTutorialBoosterTnt);
    EXPECT_TRUE(list[11].TutorialModuleBooster.IsTutorialBoosterNinja);
    EXPECT_TRUE(list[12].TutorialModuleBooster.IsTutorialBoosterSwitch);
    EXPECT_GT(list[17].CountQuest, 0);
    EXPECT_GT(list[16].CountQuestBlock, 0);
    // What the pack covers is levels_coverage_test.cpp's business.
}

}  // namespace
