// Storage: typed entries, byte-exact round trips, a crash at every step of a flush, unreadable files kept
// aside.
#include "engine/Storage.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Files.h"
#include "engine/Log.h"

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

class StorageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() / ("bw_storage_" + std::to_string(::getpid()) + "_" + info->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        path_ = (dir_ / "prefs.json").string();
        eng::Log::SetEcho(false);
        eng::Log::SetSink([this](eng::LogLevel level, const std::string& msg) {
            if (level == eng::LogLevel::Warning) warnings_.push_back(msg);
        });
    }
    void TearDown() override {
        eng::Log::SetSink({});
        eng::Log::SetEcho(true);
        fs::remove_all(dir_);
    }
    // What a freshly started app would see.
    eng::Storage Reloaded() const {
        eng::Storage s(path_);
        s.Load();
        return s;
    }
    std::vector<std::string> FolderNames() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir_;
    std::string path_;
    std::vector<std::string> warnings_;
};

TEST_F(StorageTest, EntriesAreTypedAndDeletable) {
    eng::Storage s(path_);
    s.Load();
    EXPECT_FALSE(s.Dirty());
    s.SetString("name", "Ann");
    s.SetInt("coins", 7);
    EXPECT_TRUE(s.Dirty());
    EXPECT_EQ(s.GetString("name"), "Ann");
    EXPECT_EQ(s.GetInt("coins"), 7);
    // Reading an entry as the other type gives the fallback, never a conversion.
    EXPECT_EQ(s.GetInt("name", -3), -3);
    EXPECT_EQ(s.GetString("coins", "none"), "none");
    EXPECT_EQ(s.GetInt("missing", 42), 42);
    EXPECT_EQ(s.GetString("missing", "x"), "x");
    // Setting a key with the other type replaces the entry.
    s.SetInt("name", 1);
    EXPECT_EQ(s.GetInt("name"), 1);
    EXPECT_EQ(s.GetString("name", "gone"), "gone");

    s.DeleteKey("name");
    EXPECT_FALSE(s.HasKey("name"));
    EXPECT_TRUE(s.HasKey("coins"));
    s.DeleteAll();
    EXPECT_FALSE(s.HasKey("coins"));
    EXPECT_TRUE(s.Entries().empty());
}

TEST_F(StorageTest, AnyKeyAndValueBytesSurviveAReload) {
    const std::vector<std::pair<std::string, std::string>> strings = {
        {"plain", "hello"},
        {"", "empty key"},
        {"empty value", ""},
        {"quotes \" and \\ and\nnewline", "{\"s\": \"not an entry\"}"},
        {"utf8 \xc3\xa9\xe4\xb8\xad\xf0\x9f\x98\x80", "\xd9\x85\xd8\xb1\xd8\xad\xd8\xa8\xd8\xa7"},
        {"nul\0inside"s, "a\0b\0"s},
        // Not UTF-8 at all: lone continuation, truncated sequence, overlong slash, encoded surrogate.
        {"\xff\xfe"s, "\x80"s},
        {"bad value", "ab\xe4\xb8"s},
        {"\xc0\xaf"s, "\xed\xa0\x80"s},
        // Keys that look like the escaped form of another key must stay themselves.
        {"~b64~/w==", "looks escaped"},
        {"~b64~", "bare prefix"},
    };
    const std::vector<std::pair<std::string, int>> ints = {
        {"zero", 0}, {"max", INT_MAX}, {"min", INT_MIN}, {"\xff int key"s, -1}};
    {
        eng::Storage s(path_);
        s.Load();
        for (const auto& [k, v] : strings) s.SetString(k, v);
        for (const auto& [k, v] : ints) s.SetInt(k, v);
        ASSERT_TRUE(s.Flush());
        EXPECT_FALSE(s.Dirty());
    }
    const eng::Storage r = Reloaded();
    EXPECT_TRUE(warnings_.empty()) << warnings_.front();
    EXPECT_EQ(r.Entries().size(), strings.size() + ints.size());
    for (const auto& [k, v] : strings) {
        ASSERT_TRUE(r.HasKey(k)) << k;
        EXPECT_EQ(r.GetString(k, "<fallback>"), v) << k;
    }
    for (const auto& [k, v] : ints) EXPECT_EQ(r.GetInt(k, 12345), v) << k;
}

TEST_F(StorageTest, FlushWritesOnlyWhenSomethingChanged) {
    eng::Storage s(path_);
    s.Load();
    EXPECT_TRUE(s.Flush());
    EXPECT_FALSE(fs::exists(path_)) << "nothing set, nothing to write";

    s.SetInt("level", 3);
    ASSERT_TRUE(s.Flush());
    ASSERT_TRUE(fs::exists(path_));
    // With the file gone, a clean store must not recreate it; re-setting the same value is no change.
    fs::remove(path_);
    s.SetInt("level", 3);
    EXPECT_FALSE(s.Dirty());
    EXPECT_TRUE(s.Flush());
    EXPECT_FALSE(fs::exists(path_));

    s.DeleteKey("nope");
    EXPECT_FALSE(s.Dirty());
    s.DeleteKey("level");
    EXPECT_TRUE(s.Dirty());
    ASSERT_TRUE(s.Flush());
    EXPECT_TRUE(Reloaded().Entries().empty());
}

// A flush that dies at any step leaves the old content or the new one, never a mix or nothing;
// the store stays dirty and the next flush puts the new content in place.
TEST_F(StorageTest, FlushCrashAtEveryStepLeavesOldOrNewContent) {
    enum class Seen { Old, New };
    enum class Temp { None, Partial, Full };
    const struct {
        eng::WriteStep step;
        Seen seen;
        Temp temp;
    } cases[] = {
        {eng::WriteStep::OpenTemp, Seen::Old, Temp::None},
        {eng::WriteStep::WriteTemp, Seen::Old, Temp::Partial},
        {eng::WriteStep::SyncTemp, Seen::Old, Temp::Full},
        {eng::WriteStep::CloseTemp, Seen::Old, Temp::Full},
        {eng::WriteStep::Rename, Seen::Old, Temp::Full},
        {eng::WriteStep::SyncDir, Seen::New, Temp::None},
    };
    const std::string temp = path_ + ".tmp";
    for (const bool hadFile : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "step " << static_cast<int>(c.step)
                                            << (hadFile ? " over a file" : " first write"));
            fs::remove(path_);
            fs::remove(temp);
            if (hadFile) {
                eng::Storage old(path_);
                old.SetString("save", "old record");
                old.SetInt("opens", 1);
                ASSERT_TRUE(old.Flush());
            }
            const std::string oldBytes = hadFile ? *eng::ReadFile(path_) : "";

            eng::Storage s(path_);
            s.Load();
            s.SetString("save", "new record, a good deal longer than the old one");
            s.SetInt("opens", 2);
            s.SetInt("extra", 9);
            s.failNextFlushAt = c.step;
            EXPECT_FALSE(s.Flush());
            EXPECT_TRUE(s.Dirty());
            EXPECT_FALSE(s.failNextFlushAt.has_value());

            // The disk as the crash left it: the target is untouched until the rename.
            if (c.seen == Seen::Old) {
                EXPECT_EQ(fs::exists(path_), hadFile);
                if (hadFile) {
                    EXPECT_EQ(eng::ReadFile(path_), oldBytes);
                }
            }
            EXPECT_EQ(fs::exists(temp), c.temp != Temp::None);
            const std::string tempBytes = eng::ReadFile(temp).value_or("");

            const eng::Storage after = Reloaded();
            EXPECT_FALSE(fs::exists(temp)) << "leftover temp file must be cleared on load";
            if (c.seen == Seen::New) {
                EXPECT_EQ(after.GetString("save"), "new record, a good deal longer than the old one");
                EXPECT_EQ(after.GetInt("opens"), 2);
                EXPECT_EQ(after.GetInt("extra"), 9);
            } else if (hadFile) {
                EXPECT_EQ(after.GetString("save"), "old record");
                EXPECT_EQ(after.GetInt("opens"), 1);
                EXPECT_FALSE(after.HasKey("extra"));
            } else {
                EXPECT_TRUE(after.Entries().empty());
            }
            EXPECT_TRUE(warnings_.empty()) << "a crashed flush must never look like a corrupt file";

            ASSERT_TRUE(s.Flush()) << "retry after the crash";
            EXPECT_FALSE(s.Dirty());
            const std::string newBytes = *eng::ReadFile(path_);
            if (c.temp == Temp::Partial) {
                EXPECT_FALSE(tempBytes.empty());
                EXPECT_LT(tempBytes.size(), newBytes.size());
                EXPECT_EQ(newBytes.compare(0, tempBytes.size(), tempBytes), 0) << "a torn temp is a prefix";
            }
            if (c.temp == Temp::Full) {
                EXPECT_EQ(tempBytes, newBytes) << "the complete temp is what the retry writes";
            }
            EXPECT_EQ(Reloaded().GetInt("extra"), 9);
        }
    }
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"prefs.json"});
}

TEST_F(StorageTest, UnreadableFileIsKeptAsideUnderTheFirstFreeNumber) {
    const std::string bad[] = {
        "not json at all",
        "",
        "[1, 2]",
        "{\"a\": 5}",                              // entry without a type
        "{\"a\": {\"s\": 1}}",                     // string tag holding a number
        "{\"a\": {\"i\": 1.5}}",                   // int tag holding a fraction
        "{\"a\": {\"i\": 4294967296}}",            // does not fit an int
        "{\"a\": {\"i\": -2147483649}}",           // one below the smallest int
        "{\"a\": {\"i\": 18446744073709551615}}",  // unsigned 64-bit, must not wrap to -1
        "{\"a\": {\"s\": \"x\", \"i\": 1}}",       // two types at once
        "{\"a\": {\"b\": \"not base64!\"}}",
        "{\"~b64~***\": {\"s\": \"x\"}}",                          // escaped key that does not decode
        "{\"a\": {\"s\": \"x\"}, \"~b64~YQ==\": {\"s\": \"y\"}}",  // same key twice
        "{\"a\": {\"s\": \"\xff\"}}",                              // raw invalid UTF-8 in the file
        "{\"a\": {\"s\": \"cut",                                   // torn write
    };
    // Something already holds the first name: it must not be overwritten.
    ASSERT_TRUE(eng::WriteFile(path_ + ".corrupt-1", "earlier"));
    int n = 2;
    for (const std::string& text : bad) {
        SCOPED_TRACE(text);
        warnings_.clear();
        ASSERT_TRUE(eng::WriteFile(path_, text));
        eng::Storage s = Reloaded();
        EXPECT_TRUE(s.Entries().empty());
        EXPECT_FALSE(s.Dirty());
        EXPECT_FALSE(fs::exists(path_));
        const std::string aside = path_ + ".corrupt-" + std::to_string(n++);
        EXPECT_EQ(eng::ReadFile(aside), text) << "kept byte for byte";
        ASSERT_EQ(warnings_.size(), 1u);
        EXPECT_NE(warnings_[0].find(aside), std::string::npos) << warnings_[0];

        // The store carries on and a fresh file replaces the bad one; the kept copy stays.
        s.SetInt("fresh", 1);
        ASSERT_TRUE(s.Flush());
        EXPECT_EQ(Reloaded().GetInt("fresh"), 1);
        EXPECT_TRUE(fs::exists(aside));
    }
    EXPECT_EQ(eng::ReadFile(path_ + ".corrupt-1"), "earlier");
}

TEST_F(StorageTest, MissingFileIsAnEmptyStoreAndHandWrittenFileLoads) {
    EXPECT_TRUE(Reloaded().Entries().empty());
    EXPECT_TRUE(warnings_.empty());
    EXPECT_EQ(FolderNames(), std::vector<std::string>{});

    // The documented file shape, as another tool or an older build might write it.
    ASSERT_TRUE(eng::WriteFile(path_, R"({"name": {"s": "Ann"}, "coins": {"i": -5}, "raw": {"b": "/w=="}})"));
    const eng::Storage s = Reloaded();
    EXPECT_TRUE(warnings_.empty());
    EXPECT_EQ(s.GetString("name"), "Ann");
    EXPECT_EQ(s.GetInt("coins"), -5);
    EXPECT_EQ(s.GetString("raw"), "\xff"s);
}

// A flush that cannot write, whatever the reason, is logged, reports false, and leaves the old file as it
// was. Each case runs in a child process, because a file-size limit is a property of the process and, with
// the signal it raises left at its default, kills it outright.
TEST_F(StorageTest, AWriteThatFailsKeepsTheOldFileAndTheProcess) {
    const std::string big(64 * 1024, 'x');
    const struct {
        const char* what;
        void (*arrange)(const std::string& path);
    } cases[] = {
        {"file-size limit",
         [](const std::string&) {
             eng::IgnoreFileSizeSignal();
             const rlimit limit{4096, 4096};
             setrlimit(RLIMIT_FSIZE, &limit);
         }},
        {"the temp file cannot be created",
         [](const std::string& path) { fs::create_directories(path + ".tmp/in-the-way"); }},
    };
    for (const auto& c : cases) {
        {
            eng::Storage first(path_);
            first.SetString("save", "old");
            ASSERT_TRUE(first.Flush());
        }
        const std::string before = *eng::ReadFile(path_);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int errors = 0;
            eng::Log::SetSink([&errors](eng::LogLevel level, const std::string&) {
                errors += level == eng::LogLevel::Error;
            });
            eng::Storage s(path_);
            s.Load();
            c.arrange(path_);
            s.SetString("save", big);
            const bool flushed = s.Flush();
            _exit(flushed ? 10 : errors == 0 ? 11 : s.Dirty() ? 0 : 12);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << c.what << ": the child died of signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 0) << c.what << " (10: flushed, 11: nothing logged, 12: not dirty)";
        EXPECT_EQ(eng::ReadFile(path_), before) << c.what;
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
}

// A store file with very many keys still reads (the reader appends members without searching them).
TEST_F(StorageTest, AFileWithManyKeysLoadsWhole) {
    std::string text = "{";
    for (int i = 0; i < 20000; ++i)
        text += (i ? "," : "") + ("\"k"s + std::to_string(i) + "\":{\"i\":" + std::to_string(i) + "}");
    text += "}";
    ASSERT_TRUE(eng::WriteFile(path_, text));
    const eng::Storage s = Reloaded();
    EXPECT_EQ(s.Entries().size(), 20000u);
    EXPECT_EQ(s.GetInt("k19999"), 19999);
}

TEST_F(StorageTest, AFileOverTheLimitIsKeptAsideAndNoWriteGoesPastIt) {
    // Valid entries, just too many bytes of them: every later flush would rewrite it whole.
    const std::string big = "{\"blob\":{\"s\":\"" + std::string(eng::Storage::kMaxFileBytes, 'x') + "\"}}";
    ASSERT_TRUE(eng::WriteFile(path_, big));
    eng::Storage s = Reloaded();
    EXPECT_TRUE(s.Entries().empty());
    EXPECT_EQ(eng::ReadFile(path_ + ".corrupt-1"), big) << "kept byte for byte";
    ASSERT_EQ(warnings_.size(), 1u);
    EXPECT_NE(warnings_[0].find("is larger than 1048576 bytes"), std::string::npos) << warnings_[0];

    s.SetInt("level", 7);
    ASSERT_TRUE(s.Flush());
    s.SetString("blob", std::string(eng::Storage::kMaxFileBytes, 'y'));
    EXPECT_FALSE(s.Flush()) << "a write past the limit is refused";
    EXPECT_EQ(Reloaded().GetInt("level"), 7) << "the old file stays";
    EXPECT_LE(fs::file_size(path_), eng::Storage::kMaxFileBytes);
}

TEST_F(StorageTest, AFolderWhereTheTempFileGoesIsMovedAsideAtLoad) {
    // Left by anything at all (a tool, a bad restore): every write of every run failed on it.
    fs::create_directories(path_ + ".tmp/inside");
    ASSERT_TRUE(eng::WriteFile(path_ + ".tmp/inside/file", "x"));
    eng::Storage s = Reloaded();
    s.SetInt("level", 3);
    ASSERT_TRUE(s.Flush());
    EXPECT_EQ(Reloaded().GetInt("level"), 3);
    EXPECT_EQ(eng::ReadFile(path_ + ".tmp.corrupt-1/inside/file"), "x") << "kept, not deleted";
    // A plain leftover temp file is simply removed.
    ASSERT_TRUE(eng::WriteFile(path_ + ".tmp", "torn"));
    Reloaded();
    EXPECT_FALSE(fs::exists(path_ + ".tmp"));
}

}  // namespace
