// Whole-file reads and writes, and the data folder that keeps every relative name inside its root.
#include "engine/Files.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/Log.h"

namespace eng {
namespace fs = std::filesystem;

std::optional<std::string> ReadFile(const std::string& path) {
    std::error_code ec;
    // A folder opens as a stream on Linux and then reads as nothing; refuse it outright.
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

bool WriteFile(const std::string& path, const std::string& bytes) {
    std::error_code ec;
    const fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        Log::Warning("files: cannot open " + path + " for writing");
        return false;
    }
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        Log::Warning("files: cannot write " + path);
        return false;
    }
    return true;
}

DataFolder::DataFolder(std::string root) : root_(std::move(root)) {}

std::optional<std::string> DataFolder::Resolve(const std::string& relative) const {
    if (relative.empty() || relative.front() == '/') return std::nullopt;
    // Backslashes are separators elsewhere and NUL ends the name at the system call: both hide what
    // the name really points at, so neither is allowed.
    if (relative.find('\\') != std::string::npos || relative.find('\0') != std::string::npos)
        return std::nullopt;
    bool namesSomething = false;
    size_t start = 0;
    while (start <= relative.size()) {
        size_t end = relative.find('/', start);
        if (end == std::string::npos) end = relative.size();
        const std::string_view part(relative.data() + start, end - start);
        if (part == "..") return std::nullopt;
        if (!part.empty() && part != ".") namesSomething = true;
        start = end + 1;
    }
    // "." or "./" would name the root itself, which is no file of ours to read, write or remove.
    if (!namesSomething) return std::nullopt;
    return (fs::path(root_) / fs::path(relative)).lexically_normal().string();
}

std::optional<std::string> DataFolder::Read(const std::string& relative) const {
    const auto path = Resolve(relative);
    if (!path) return std::nullopt;
    return ReadFile(*path);
}

bool DataFolder::Write(const std::string& relative, const std::string& bytes) const {
    const auto path = Resolve(relative);
    if (!path) {
        Log::Warning("files: refusing to write outside the data folder: " + relative);
        return false;
    }
    return WriteFile(*path, bytes);
}

bool DataFolder::Exists(const std::string& relative) const {
    const auto path = Resolve(relative);
    std::error_code ec;
    return path && fs::exists(*path, ec);
}

bool DataFolder::Remove(const std::string& relative) const {
    const auto path = Resolve(relative);
    if (!path) return false;
    std::error_code ec;
    // Files only: a stray name must never take a whole folder with it.
    if (fs::is_directory(fs::symlink_status(*path, ec))) return false;
    return fs::remove(*path, ec);
}

std::vector<std::string> DataFolder::List(const std::string& relativeDir) const {
    std::vector<std::string> names;
    std::optional<std::string> dir =
        relativeDir.empty() ? std::optional<std::string>(root_) : Resolve(relativeDir);
    if (!dir) return names;
    std::error_code ec;
    for (fs::directory_iterator it(*dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code entryEc;
        if (it->is_regular_file(entryEc)) names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace eng
