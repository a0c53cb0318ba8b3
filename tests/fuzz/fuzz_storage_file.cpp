// Fuzz target: the key-value store's file (prefs.json) as Storage::Load reads it.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "FuzzCommon.h"
#include "engine/Storage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    namespace fs = std::filesystem;
    static const fs::path dir = fs::temp_directory_path() / ("bw-fuzz-storage-" + std::to_string(::getpid()));
    static const std::string path = (dir / "prefs.json").string();
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir, ec);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    eng::Storage store(path);
    store.Load();
    const bool kept = fs::exists(path);  // an unreadable file is moved aside, never overwritten
    if (!kept && !fs::exists(path + ".corrupt-1")) fuzz::Broken("an unreadable store file was lost");
    // What was read, written back and read again is the same store.
    const auto before = store.Entries();
    store.SetString("fuzz \xff key", std::string("\x00\xfe", 2));
    store.SetInt("~b64~fuzz", -7);
    if (!store.Flush()) fuzz::Broken("a store that was read cannot be written");
    eng::Storage again(path);
    again.Load();
    auto expected = before;
    expected["fuzz \xff key"] = std::string("\x00\xfe", 2);
    expected["~b64~fuzz"] = -7;
    if (again.Entries() != expected) fuzz::Broken("a written store reads back different");
    return 0;
}
