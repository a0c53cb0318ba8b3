// Files: names the data folder accepts or refuses, and reading, writing, listing and removing inside it.
#include "engine/Files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/Log.h"

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

TEST(DataFolder, ResolveKeepsEveryNameInsideTheRoot) {
    const eng::DataFolder folder("/data/app");
    // The root is never opened here, so it need not exist: each expected path is the root joined
    // with the cleaned-up name, and nullopt means refused.
    const struct {
        // Held as std::string so that names with the s suffix keep their NUL bytes; as a plain C
        // string, "a.txt\0" would shrink to the acceptable "a.txt".
        std::string name;
        std::optional<std::string> path;
    } cases[] = {
        {"save.json", "/data/app/save.json"},
        {"cache/promo/icon.png", "/data/app/cache/promo/icon.png"},
        {"./a.txt", "/data/app/a.txt"},
        {"a//b", "/data/app/a/b"},
        {"...", "/data/app/..."},
        {"..a/b..", "/data/app/..a/b.."},
        {"", std::nullopt},
        {".", std::nullopt},
        {"./", std::nullopt},
        {"/etc/passwd", std::nullopt},
        {"//etc", std::nullopt},
        {"..", std::nullopt},
        {"../x", std::nullopt},
        {"a/../../x", std::nullopt},
        {"a/../b", std::nullopt},  // stays inside, but no name climbs at all
        {"a/..", std::nullopt},
        {"a\\b", std::nullopt},
        {"..\\x", std::nullopt},
        {"a\0/../../x"s, std::nullopt},
        {"a.txt\0"s, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(folder.Resolve(c.name), c.path) << c.name;
}

class DataFolderFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time apart. Tests within one
        // process share this path, so it is wiped before each of them as well as after.
        base_ = fs::temp_directory_path() / ("bw_files_" + std::to_string(::getpid()));
        fs::remove_all(base_);
        fs::create_directories(base_);
        eng::Log::SetEcho(false);
    }
    void TearDown() override {
        eng::Log::SetEcho(true);
        fs::remove_all(base_);
    }
    // Parent of the folder under test, which is base_/root. The level between leaves room for
    // files outside the root that TearDown still removes.
    fs::path base_;
};

TEST_F(DataFolderFiles, WriteReadListRemove) {
    const eng::DataFolder folder((base_ / "root").string());
    // Eleven bytes that break careless handling: a C string would stop at the leading NUL, and
    // text mode could alter the line ending.
    const std::string bytes = "\0\xff\r\n binary"s;
    EXPECT_TRUE(folder.Write("deep/er/blob.bin", bytes)) << "parent folders are created";
    EXPECT_EQ(folder.Read("deep/er/blob.bin"), bytes);
    EXPECT_EQ(eng::ReadFile((base_ / "root/deep/er/blob.bin").string()), bytes);
    // Five bytes over eleven: without truncation the old tail would survive and the read would
    // give "shortbinary".
    EXPECT_TRUE(folder.Write("deep/er/blob.bin", "short"));
    EXPECT_EQ(folder.Read("deep/er/blob.bin"), "short") << "a rewrite truncates";

    // Written out of order, with a capital to pin byte order: 'C' (0x43) sorts before 'a' (0x61).
    for (const char* name : {"b.txt", "a.txt", "C.txt", "a.txt.tmp"}) ASSERT_TRUE(folder.Write(name, name));
    // Sorted, files only: the "deep" folder is not a file.
    EXPECT_EQ(folder.List(), (std::vector<std::string>{"C.txt", "a.txt", "a.txt.tmp", "b.txt"}));
    EXPECT_EQ(folder.List("deep/er"), std::vector<std::string>{"blob.bin"});
    EXPECT_TRUE(folder.List("missing").empty());
    EXPECT_TRUE(folder.List("../").empty());

    EXPECT_TRUE(folder.Exists("a.txt"));
    EXPECT_TRUE(folder.Remove("a.txt"));
    EXPECT_FALSE(folder.Exists("a.txt"));
    EXPECT_FALSE(folder.Remove("a.txt"));
    EXPECT_EQ(folder.Read("a.txt"), std::nullopt);
    EXPECT_EQ(folder.Read("deep"), std::nullopt) << "a folder is not a readable file";
    EXPECT_FALSE(folder.Remove("deep/er")) << "folders are never removed";
    EXPECT_TRUE(fs::exists(base_ / "root/deep/er/blob.bin"));
}

TEST_F(DataFolderFiles, RefusedNamesTouchNothing) {
    const eng::DataFolder folder((base_ / "root").string());
    // Written with the free function, since the folder refuses this name. It sits exactly where
    // "../outside.txt" would lead from the root.
    ASSERT_TRUE(eng::WriteFile((base_ / "outside.txt").string(), "keep"));
    EXPECT_FALSE(folder.Write("../outside.txt", "overwritten"));
    EXPECT_FALSE(folder.Remove("../outside.txt"));
    EXPECT_EQ(folder.Read("../outside.txt"), std::nullopt);
    EXPECT_FALSE(folder.Exists("../outside.txt"));
    EXPECT_EQ(eng::ReadFile((base_ / "outside.txt").string()), "keep");
    // Holds only while no write in this test succeeds, because an accepted one would create the
    // root.
    EXPECT_FALSE(fs::exists(base_ / "root")) << "a refused write creates no folders either";
}

}  // namespace
