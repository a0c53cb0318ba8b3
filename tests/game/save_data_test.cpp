// Save record: JSON form and key order, the stored Base64 form, the start-up load paths, the Classic fill.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "data/DataSaveModule.h"
#include "engine/Base64.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Storage.h"

namespace fs = std::filesystem;

namespace {

using game::DataSaveModule;
using game::SavedList;
using game::SaveLoadPath;

// Follows the save record from its C++ fields to the store and back, comparing whole records
// against two references, GameInProgress and Fresh. ToJsonText and EncodeSave produce the text;
// LoadSaveText goes the other way and returns the path taken, the record, whether it needs saving
// and any text it could not read. The SaveStorageTest cases put ReadSave and WriteSave on top of
// that with a real file, opening the store a second time to play a restart. The fixture captures
// the log so that the load cases can look for the line below, which is matched whole, leading
// space included.
const char* const kFreshLine = " tao moi data";

// A record with a Classic game in progress and every field away from its default.
DataSaveModule GameInProgress() {
    DataSaveModule d;
    d.ModeGame = 2;
    d.NumberModeOpen = 2;
    d.Level = 37;
    d.LevelMax = 40;
    d.isSoundOn = false;
    d.IsShowTutorialClassic = true;
    d.HighScore = 12345;
    d.CurrentScore = 880;
    // A default record has no Classic lists at all, so both are filled to full length before
    // single cells are written by index.
    d.board = SavedList::Filled(game::kBoardCells, 0);
    d.boardColor = SavedList::Filled(game::kBoardCells, 0);
    // Column 2, row 3 lands at index 23; with the two swapped it would be 32, so this cell shows a
    // mix-up that (9, 9), the last entry at 99, cannot.
    d.board[game::BoardIndex(2, 3)] = 1;
    d.boardColor[game::BoardIndex(2, 3)] = 4;
    d.board[game::BoardIndex(9, 9)] = 1;
    d.boardColor[game::BoardIndex(9, 9)] = 6;
    // The three tray lists run in parallel. The middle slot holds -1, -1 and 0, so the round trip
    // also has to carry negative numbers and a hidden slot.
    d.startIds = {12, -1, 30};
    d.startBlockColor = {3, -1, 5};
    d.startBlockVisible = {1, 0, 1};
    d.CountOpenApp = 9;
    d.CountOpenModeClassic = 5;
    d.CountOpenModeChallenger = 3;
    d.IndexCrossAds = {2, 0, 1};
    return d;
}

// The record a first start gets.
DataSaveModule Fresh() {
    // Only the five Classic lists are set here; the other fields keep the constructor's defaults.
    // A comparison with this record therefore does not pin those defaults, which is why
    // FreshRecordHasFirstStartValues spells them out.
    DataSaveModule d;
    d.board = SavedList::Filled(100, 0);
    d.boardColor = SavedList::Filled(100, 0);
    d.startIds = {-1, -1, -1};
    d.startBlockColor = {-1, -1, -1};
    // Fresh slots count as visible although their ids are -1, unlike the middle slot of
    // GameInProgress.
    d.startBlockVisible = {1, 1, 1};
    return d;
}

// Collects the log messages of a test in memory and keeps them off the console.
class SaveDataTest : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::Log::SetEcho(false);
        // The sink captures this fixture, so TearDown has to take it out again; otherwise a later
        // message would be pushed into a destroyed vector.
        eng::Log::SetSink([this](eng::LogLevel, const std::string& msg) { log.push_back(msg); });
    }
    void TearDown() override {
        eng::Log::SetSink({});
        eng::Log::SetEcho(true);
    }
    // Compares entire messages, so a changed space or an added prefix counts as not logged.
    bool Logged(const std::string& line) const {
        return std::find(log.begin(), log.end(), line) != log.end();
    }
    std::vector<std::string> log;
};

// The key order is part of the format: the test relies on eng::Json listing keys as they were
// written. An alphabetical object would start with CountOpenApp instead of ModeGame.
TEST_F(SaveDataTest, JsonKeysFollowTheDeclarationOrderAndRoundTrip) {
    const DataSaveModule d = GameInProgress();
    const eng::Json j = eng::Json::parse(eng::ToJsonText(d));
    std::vector<std::string> keys;
    for (const auto& item : j.items()) keys.push_back(item.key());
    const std::vector<std::string> expected = {"ModeGame",
                                               "NumberModeOpen",
                                               "Level",
                                               "LevelMax",
                                               "isSoundOn",
                                               "IsShowTutorialClassic",
                                               "HighScore",
                                               "CurrentScore",
                                               "board",
                                               "boardColor",
                                               "startIds",
                                               "startBlockColor",
                                               "startBlockVisible",
                                               "CountOpenApp",
                                               "CountOpenModeClassic",
                                               "CountOpenModeChallenger",
                                               "IndexCrossAds"};
    EXPECT_EQ(keys, expected);
    EXPECT_TRUE(j["isSoundOn"].is_boolean());
    EXPECT_EQ(j["startIds"], eng::Json::parse("[12,-1,30]"));
    EXPECT_EQ(j["IndexCrossAds"], eng::Json::parse("[2,0,1]"));

    // The stored form is Base64 of exactly that JSON, and reads back to the same record.
    const std::string stored = game::EncodeSave(d);
    // Compares text, not parsed values, so extra white space or another key order in the stored
    // form fails here even though it would load.
    EXPECT_EQ(eng::Base64Decode(stored), eng::ToJsonText(d));
    const game::SaveLoadResult r = game::LoadSaveText(stored);
    EXPECT_EQ(r.path, SaveLoadPath::Base64);
    EXPECT_EQ(r.record, d);
    EXPECT_TRUE(r.unreadable.empty());
}

// The index is column * 10 + row, e.g. (2, 3) gives 23 and (3, 2) gives 32. The JSON array has to
// use the same numbering, as the position in it is all that tells which cell an entry belongs to.
TEST_F(SaveDataTest, BoardEntriesAreColumnTimesTenPlusRow) {
    EXPECT_EQ(game::BoardIndex(2, 3), 23);
    EXPECT_EQ(game::BoardIndex(9, 9), 99);
    EXPECT_EQ(game::BoardIndex(3, 2), 32);
    const eng::Json board = eng::Json::parse(eng::ToJsonText(GameInProgress()))["board"];
    ASSERT_EQ(board.size(), 100u);
    for (size_t i = 0; i < board.size(); ++i) EXPECT_EQ(board[i], i == 23 || i == 99 ? 1 : 0) << i;
}

// Absent and empty are two states of a list: absent is written as null and must not come back as
// an empty array.
TEST_F(SaveDataTest, AbsentClassicListsStayAbsentThroughJson) {
    DataSaveModule d;
    d.Level = 4;
    const std::string text = eng::ToJsonText(d);
    EXPECT_TRUE(eng::Json::parse(text)["board"].is_null());
    const auto back = eng::FromJsonText<DataSaveModule>(text);
    // The parse result may hold no record, so it is asserted before it is dereferenced.
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->board.Present());
    EXPECT_EQ(*back, d);

    // A key that is not there at all reads as absent too; an empty array is present and empty.
    const auto partial = eng::FromJsonText<DataSaveModule>(R"({"board": [], "Level": 3})");
    ASSERT_TRUE(partial);
    EXPECT_TRUE(partial->board.Present());
    EXPECT_EQ(partial->board.size(), 0u);
    EXPECT_FALSE(partial->boardColor.Present());
    EXPECT_FALSE(partial->startBlockVisible.Present());
}

// Feeds one stored text per row to LoadSaveText. The plain and the Base64 rows share the same old
// JSON, so their different results come from the path alone.
TEST_F(SaveDataTest, LoadPaths) {
    const std::string plainOld = R"({"ModeGame":2,"Level":7,"HighScore":900})";
    struct Case {
        const char* name;
        std::string stored;
        SaveLoadPath path;
        bool needsSave;
        bool keptAsUnreadable;
    };
    // Failures are covered at each stage: text that is neither form, Base64 that decodes to
    // something other than JSON, cut-off JSON, JSON that is not an object, and an object whose
    // Level is a string. They all end in a fresh record that needs saving.
    const Case cases[] = {
        {"empty store", "", SaveLoadPath::Fresh, true, false},
        {"plain JSON from older builds", plainOld, SaveLoadPath::PlainJson, false, false},
        {"Base64 JSON", eng::Base64Encode(plainOld), SaveLoadPath::Base64, true, false},
        {"Base64 with a line break", eng::Base64Encode(plainOld) + "\r\n", SaveLoadPath::Base64, true, false},
        {"neither", "not a save", SaveLoadPath::Fresh, true, true},
        {"Base64 of no JSON", eng::Base64Encode("hello"), SaveLoadPath::Fresh, true, true},
        {"JSON of the wrong type", R"({"Level":"seven"})", SaveLoadPath::Fresh, true, true},
        {"JSON that is no record", "[1,2,3]", SaveLoadPath::Fresh, true, true},
        {"cut-off JSON", R"({"Level":7,)", SaveLoadPath::Fresh, true, true},
    };
    for (const Case& c : cases) {
        // Without this, a fresh line from an earlier row would still be found for a later one.
        log.clear();
        const game::SaveLoadResult r = game::LoadSaveText(c.stored);
        EXPECT_EQ(r.path, c.path) << c.name;
        EXPECT_EQ(r.needsSave, c.needsSave) << c.name;
        // What is kept is the text as stored, not its decoded form: the row built from "hello"
        // keeps the Base64 text. The empty store is the one fresh row with nothing to keep.
        EXPECT_EQ(r.unreadable, c.keptAsUnreadable ? c.stored : "") << c.name;
        EXPECT_EQ(Logged(kFreshLine), c.path == SaveLoadPath::Fresh) << c.name;
        switch (c.path) {
            case SaveLoadPath::Fresh:
                EXPECT_EQ(r.record, Fresh()) << c.name;
                break;
            case SaveLoadPath::PlainJson:
                // Taken as it is: no Classic fill.
                EXPECT_EQ(r.record.Level, 7) << c.name;
                EXPECT_FALSE(r.record.board.Present()) << c.name;
                EXPECT_FALSE(r.record.startIds.Present()) << c.name;
                break;
            case SaveLoadPath::Base64: {
                // The old JSON has no Classic lists, so on this path they are filled in like a
                // first start's, while ModeGame, Level and HighScore keep their stored values.
                DataSaveModule expected = Fresh();
                expected.ModeGame = 2;
                expected.Level = 7;
                expected.HighScore = 900;
                EXPECT_EQ(r.record, expected) << c.name;
                break;
            }
        }
    }
}

// Written as literal numbers because Fresh() is built from the same defaults and would change
// along with them.
TEST_F(SaveDataTest, FreshRecordHasFirstStartValues) {
    const DataSaveModule d = game::LoadSaveText("").record;
    EXPECT_EQ(d.ModeGame, 1);
    EXPECT_EQ(d.Level, 1);
    EXPECT_EQ(d.LevelMax, 1);
    EXPECT_TRUE(d.isSoundOn);
    EXPECT_EQ(d.NumberModeOpen, 0);
    EXPECT_EQ(d.IndexCrossAds, (std::vector<int>{-1, -1, -1}));
    EXPECT_EQ(d.board.size(), 100u);
}

TEST_F(SaveDataTest, MissingOrEmptyCrossPromotionStateBecomesMinusOnes) {
    // A list with at least one entry is left alone: [1] stays a single entry and is not padded to
    // three.
    const std::pair<std::string, std::vector<int>> cases[] = {
        {R"({"IndexCrossAds":[]})", {-1, -1, -1}},
        {R"({"Level":2})", {-1, -1, -1}},
        {R"({"IndexCrossAds":[4,5,6]})", {4, 5, 6}},
        {R"({"IndexCrossAds":[1]})", {1}},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(game::LoadSaveText(text).record.IndexCrossAds, expected) << text;
        // The same text goes through both forms, since this fill applies to plain JSON too, unlike
        // the Classic fill.
        EXPECT_EQ(game::LoadSaveText(eng::Base64Encode(text)).record.IndexCrossAds, expected) << text;
    }
}

// ClassicFill works on the record in place and returns whether it replaced anything. One broken
// list resets all five, so a good board is dropped when, say, only boardColor is absent.
TEST_F(SaveDataTest, ClassicFillReplacesAnIncompleteGameOnly) {
    const DataSaveModule complete = GameInProgress();
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*breakIt)(DataSaveModule&);
    };
    // 99 and 101 sit on either side of the one accepted length, 100. Both boards are filled with
    // 1, so a board that was merely cut or padded would not pass for the fresh one of zeros.
    const Case broken[] = {
        {"board of 99", [](DataSaveModule& d) { d.board = SavedList::Filled(99, 1); }},
        {"board of 101", [](DataSaveModule& d) { d.board = SavedList::Filled(101, 1); }},
        {"no board", [](DataSaveModule& d) { d.board.Drop(); }},
        {"no boardColor", [](DataSaveModule& d) { d.boardColor.Drop(); }},
        {"no startIds", [](DataSaveModule& d) { d.startIds.Drop(); }},
        {"no startBlockColor", [](DataSaveModule& d) { d.startBlockColor.Drop(); }},
        {"no startBlockVisible", [](DataSaveModule& d) { d.startBlockVisible.Drop(); }},
        {"nothing at all", [](DataSaveModule& d) { d = DataSaveModule{}; }},
    };
    for (const Case& c : broken) {
        DataSaveModule d = complete;
        c.breakIt(d);
        // Copied before the call, since the expected result is built from the broken record and d
        // is changed in place.
        const DataSaveModule before = d;
        EXPECT_TRUE(game::ClassicFill(d)) << c.name;
        // All five lists start over; everything else stays.
        const DataSaveModule fresh = Fresh();
        DataSaveModule kept = before;
        kept.board = fresh.board;
        kept.boardColor = fresh.boardColor;
        kept.startIds = fresh.startIds;
        kept.startBlockColor = fresh.startBlockColor;
        kept.startBlockVisible = fresh.startBlockVisible;
        EXPECT_EQ(d, kept) << c.name;
    }
    DataSaveModule d = complete;
    EXPECT_FALSE(game::ClassicFill(d));
    EXPECT_EQ(d, complete);
    // Short tray lists do not count as incomplete: only the board's length is checked.
    d.startIds = {5};
    EXPECT_FALSE(game::ClassicFill(d));
}

// The board is one entry short, so the load stays on the Base64 path but the fill steps in.
TEST_F(SaveDataTest, Base64RecordWithABrokenBoardKeepsTheOtherProgress) {
    DataSaveModule d = GameInProgress();
    d.board = SavedList::Filled(99, 1);
    const game::SaveLoadResult r = game::LoadSaveText(game::EncodeSave(d));
    ASSERT_EQ(r.path, SaveLoadPath::Base64);
    EXPECT_TRUE(r.needsSave);
    EXPECT_EQ(r.record.board, SavedList::Filled(100, 0));
    // The saved tray was 12, -1, 30 and intact, yet it goes together with the board.
    EXPECT_EQ(r.record.startIds, (SavedList{-1, -1, -1}));
    EXPECT_EQ(r.record.startBlockVisible, (SavedList{1, 1, 1}));
    EXPECT_EQ(r.record.Level, 37);
    EXPECT_EQ(r.record.HighScore, 12345);
    // The fill leaves the running score at 880; it is ClearClassicGame that sets it to 0.
    EXPECT_EQ(r.record.CurrentScore, 880);
}

// Clearing resets the running score and the five lists, while HighScore, the level progress and
// the counters stay.
TEST_F(SaveDataTest, ClearingTheClassicGameKeepsTheRestOfTheRecord) {
    DataSaveModule d = GameInProgress();
    game::ClearClassicGame(d);
    DataSaveModule expected = GameInProgress();
    expected.CurrentScore = 0;
    expected.board = Fresh().board;
    expected.boardColor = Fresh().boardColor;
    expected.startIds = Fresh().startIds;
    expected.startBlockColor = Fresh().startBlockColor;
    expected.startBlockVisible = Fresh().startBlockVisible;
    EXPECT_EQ(d, expected);

    // It also works on a default record, whose lists are absent: they are created at full length.
    DataSaveModule empty;
    game::ClearClassicGame(empty);
    EXPECT_EQ(empty, Fresh());
}

// Adds a preference file in a directory named after the process id and the test, so that test
// processes running side by side do not share one.
class SaveStorageTest : public SaveDataTest {
  protected:
    void SetUp() override {
        SaveDataTest::SetUp();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() / ("bw_save_" + std::to_string(::getpid()) + "_" + info->name());
        // A run that was cut short may have left files behind, and the first-start case needs a
        // store with no file.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        path_ = (dir_ / "prefs.json").string();
    }
    void TearDown() override {
        fs::remove_all(dir_);
        SaveDataTest::TearDown();
    }
    // Each call reads the file into a new Storage, so a test sees just what an earlier one got
    // onto the disk.
    eng::Storage Open() const {
        eng::Storage s(path_);
        s.Load();
        return s;
    }
    fs::path dir_;
    std::string path_;
};

// The inner block ends the first store before the file is opened again. The test itself sets no
// key and calls no flush, so the record found afterwards comes from the ReadSave call.
TEST_F(SaveStorageTest, FirstStartWritesTheFreshRecordToDisk) {
    {
        eng::Storage s = Open();
        const game::SaveLoadResult r = game::ReadSave(s);
        EXPECT_EQ(r.path, SaveLoadPath::Fresh);
    }
    eng::Storage again = Open();
    EXPECT_FALSE(again.HasKey(game::kSaveBackupKey));
    // Read with LoadSaveText, which works on the text alone, so the check does not touch the
    // store.
    const game::SaveLoadResult r = game::LoadSaveText(again.GetString(game::kSaveKey));
    EXPECT_EQ(r.path, SaveLoadPath::Base64);
    EXPECT_EQ(r.record, Fresh());
}

TEST_F(SaveStorageTest, UnreadableRecordIsKeptBesideTheFreshOne) {
    {
        eng::Storage s = Open();
        // Begins like JSON but cannot be parsed, so ReadSave must set it aside under the backup
        // key before the fresh record takes its place.
        s.SetString(game::kSaveKey, "{half a record");
        s.Flush();
    }
    {
        eng::Storage s = Open();
        EXPECT_EQ(game::ReadSave(s).path, SaveLoadPath::Fresh);
    }
    eng::Storage again = Open();
    EXPECT_EQ(again.GetString(game::kSaveBackupKey), "{half a record");
    EXPECT_EQ(game::LoadSaveText(again.GetString(game::kSaveKey)).record, Fresh());
}

// Two restarts in one test: the first reads back a written game, the second a plain JSON text put
// in its place.
TEST_F(SaveStorageTest, SavedGameSurvivesARestartAndPlainJsonIsNotRewritten) {
    {
        eng::Storage s = Open();
        EXPECT_TRUE(game::WriteSave(s, GameInProgress()));
    }
    {
        eng::Storage s = Open();
        EXPECT_EQ(game::ReadSave(s).record, GameInProgress());
        s.SetString(game::kSaveKey, R"({"Level":5})");
        s.Flush();
    }
    eng::Storage s = Open();
    EXPECT_EQ(game::ReadSave(s).path, SaveLoadPath::PlainJson);
    EXPECT_EQ(s.GetString(game::kSaveKey), R"({"Level":5})");
    // Reading left no change waiting to be written, so the plain text also stays as it is on the
    // disk.
    EXPECT_FALSE(s.Dirty());
}

}  // namespace
