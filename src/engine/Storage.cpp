// Key-value storage persisted as one JSON file, and the crash-safe file replace it writes with.
//
// File format: one JSON object, one member per entry, members in key order:
//   {"coins": {"i": 120}, "name": {"s": "Ann"}, "blob": {"b": "/w=="}}
// "i" is an int entry, "s" a string entry holding valid UTF-8, "b" a string entry whose bytes are not
// valid UTF-8, kept as Base64 so the JSON stays valid. A key that is not valid UTF-8, or that happens to
// start with "~b64~", is written as that prefix followed by the key's Base64; every other key is
// written as it is. Any member that does not fit this shape makes the whole file unreadable: it is then
// moved aside untouched rather than half-loaded and overwritten.
#include "engine/Storage.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/Base64.h"
#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/Log.h"

namespace eng {
namespace fs = std::filesystem;

namespace {

constexpr const char* kEncodedKeyPrefix = "~b64~";

std::string TempPathFor(const std::string& path) {
    return path + ".tmp";
}

std::string ErrnoText() {
    return std::strerror(errno);
}

// Whole buffer to fd, through short writes and interrupts.
bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// 0 on success, else the errno of the failing call.
int SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    // Some file systems cannot sync a folder at all; the rename is then as durable as it gets.
    const int err = ::fsync(fd) == 0 || errno == EINVAL ? 0 : errno;
    ::close(fd);
    return err;
}

// The JSON writer refuses text that is not valid UTF-8; ask it rather than second-guess its rules.
bool IsJsonSafe(const std::string& s) {
    try {
        (void)Json(s).dump();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

std::string EncodeKey(const std::string& key) {
    if (key.rfind(kEncodedKeyPrefix, 0) == 0 || !IsJsonSafe(key))
        return kEncodedKeyPrefix + Base64Encode(key);
    return key;
}

std::optional<std::string> DecodeKey(const std::string& name) {
    if (name.rfind(kEncodedKeyPrefix, 0) != 0) return name;
    return Base64Decode(std::string_view(name).substr(std::strlen(kEncodedKeyPrefix)));
}

std::optional<std::variant<std::string, int>> DecodeValue(const Json& v) {
    if (!v.is_object() || v.size() != 1) return std::nullopt;
    const auto member = v.begin();
    const std::string& tag = member.key();
    const Json& inner = member.value();
    if (tag == "s" && inner.is_string()) return inner.get<std::string>();
    if (tag == "b" && inner.is_string()) {
        auto bytes = Base64Decode(inner.get_ref<const std::string&>());
        if (!bytes) return std::nullopt;
        return std::move(*bytes);
    }
    if (tag == "i" && inner.is_number_integer()) {
        // Unsigned values above INT64_MAX land here too; compare as unsigned first so they cannot wrap.
        if (inner.is_number_unsigned() && inner.get<uint64_t>() > static_cast<uint64_t>(INT_MAX))
            return std::nullopt;
        const int64_t n = inner.get<int64_t>();
        if (n < INT_MIN || n > INT_MAX) return std::nullopt;
        return static_cast<int>(n);
    }
    return std::nullopt;
}

std::optional<std::map<std::string, std::variant<std::string, int>>> ParseEntries(const std::string& text) {
    const std::optional<Json> doc = ParseJson(text);
    if (!doc || !doc->is_object()) return std::nullopt;
    std::map<std::string, std::variant<std::string, int>> entries;
    for (const auto& [name, value] : doc->items()) {
        auto key = DecodeKey(name);
        auto decoded = DecodeValue(value);
        if (!key || !decoded) return std::nullopt;
        // Two members naming one key means someone else wrote this file; trust neither.
        if (!entries.emplace(std::move(*key), std::move(*decoded)).second) return std::nullopt;
    }
    return entries;
}

std::string SerializeEntries(const std::map<std::string, std::variant<std::string, int>>& entries) {
    Json doc = Json::object();
    for (const auto& [key, value] : entries) {
        Json v = Json::object();
        if (const int* n = std::get_if<int>(&value)) {
            v["i"] = *n;
        } else {
            const std::string& s = std::get<std::string>(value);
            if (IsJsonSafe(s))
                v["s"] = s;
            else
                v["b"] = Base64Encode(s);
        }
        doc[EncodeKey(key)] = std::move(v);
    }
    return doc.dump(2) + "\n";
}

// Keeps an unreadable file (or whatever else stands in the way) beside the fresh one under the first
// free ".corrupt-<n>" name.
void MoveAside(const std::string& path, const std::string& why = "is unreadable") {
    std::error_code ec;
    for (int n = 1; n < 100000; ++n) {
        const std::string aside = path + ".corrupt-" + std::to_string(n);
        if (fs::exists(fs::symlink_status(aside, ec))) continue;
        fs::rename(path, aside, ec);
        if (ec) {
            Log::Error("storage: could not move " + path + " aside (it " + why + "): " + ec.message());
        } else {
            Log::Warning("storage: " + path + " " + why + "; kept as " + aside + ", starting empty");
        }
        return;
    }
    Log::Error("storage: no free name to keep " + path + " aside");
}

}  // namespace

bool WriteFileAtomic(const std::string& path, const std::string& bytes, std::optional<WriteStep> failAt) {
    const auto crashesAt = [&](WriteStep step) { return failAt && *failAt == step; };
    const std::string temp = TempPathFor(path);
    fs::path folder = fs::path(path).parent_path();
    if (folder.empty()) folder = ".";

    if (crashesAt(WriteStep::OpenTemp)) return false;
    std::error_code ec;
    fs::create_directories(folder, ec);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Error("storage: cannot create " + temp + ": " + ErrnoText());
        return false;
    }
    // A real failure removes the temp file; a simulated crash leaves it exactly as it stands.
    const auto fail = [&](const std::string& what) {
        Log::Error("storage: " + what + " " + temp + ": " + ErrnoText());
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    };

    if (crashesAt(WriteStep::WriteTemp)) {
        // Dying mid-write leaves a torn temp file: the first half of the bytes.
        WriteAll(fd, bytes.data(), bytes.size() / 2);
        ::close(fd);
        return false;
    }
    if (!WriteAll(fd, bytes.data(), bytes.size())) return fail("cannot write");

    if (crashesAt(WriteStep::SyncTemp)) {
        ::close(fd);
        return false;
    }
    if (::fsync(fd) != 0) return fail("cannot sync");

    if (crashesAt(WriteStep::CloseTemp)) {
        ::close(fd);  // the process's death would close it too
        return false;
    }
    if (::close(fd) != 0) {
        Log::Error("storage: cannot close " + temp + ": " + ErrnoText());
        ::unlink(temp.c_str());
        return false;
    }

    if (crashesAt(WriteStep::Rename)) return false;
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        Log::Error("storage: cannot replace " + path + ": " + ErrnoText());
        ::unlink(temp.c_str());
        return false;
    }

    if (crashesAt(WriteStep::SyncDir)) return false;
    if (const int err = SyncFolder(folder.string()); err != 0) {
        Log::Error("storage: cannot sync folder " + folder.string() + ": " + std::strerror(err));
        return false;
    }
    return true;
}

void IgnoreFileSizeSignal() {
    std::signal(SIGXFSZ, SIG_IGN);
}

Storage::Storage(std::string filePath) : path_(std::move(filePath)) {}

void Storage::Load() {
    entries_.clear();
    dirty_ = false;
    std::error_code ec;
    // A temp file can only be left by a write that never reached its rename: the real file is intact.
    // Anything else under that name (a folder) would make every write fail, run after run.
    const std::string temp = TempPathFor(path_);
    const auto tempStatus = fs::symlink_status(temp, ec);
    if (fs::is_regular_file(tempStatus) || fs::is_symlink(tempStatus))
        fs::remove(temp, ec);
    else if (fs::exists(tempStatus))
        MoveAside(temp, "stands where the temp file is written");

    const auto status = fs::status(path_, ec);
    if (!fs::exists(status)) return;
    if (const auto size = fs::file_size(path_, ec); !ec && size > kMaxFileBytes) {
        MoveAside(path_, "is larger than " + std::to_string(kMaxFileBytes) + " bytes");
        return;
    }
    const std::optional<std::string> text = ReadFile(path_);
    auto entries = text ? ParseEntries(*text) : std::nullopt;
    if (!entries) {
        MoveAside(path_);
        return;
    }
    entries_ = std::move(*entries);
}

bool Storage::HasKey(const std::string& key) const {
    return entries_.count(key) != 0;
}

void Storage::DeleteKey(const std::string& key) {
    if (entries_.erase(key) != 0) dirty_ = true;
}

void Storage::DeleteAll() {
    if (!entries_.empty()) dirty_ = true;
    entries_.clear();
}

std::string Storage::GetString(const std::string& key, const std::string& fallback) const {
    const auto it = entries_.find(key);
    if (it == entries_.end()) return fallback;
    const std::string* s = std::get_if<std::string>(&it->second);
    return s ? *s : fallback;
}

int Storage::GetInt(const std::string& key, int fallback) const {
    const auto it = entries_.find(key);
    if (it == entries_.end()) return fallback;
    const int* n = std::get_if<int>(&it->second);
    return n ? *n : fallback;
}

void Storage::SetString(const std::string& key, const std::string& value) {
    const auto it = entries_.find(key);
    if (it != entries_.end()) {
        const std::string* s = std::get_if<std::string>(&it->second);
        if (s && *s == value) return;
        it->second = value;
    } else {
        entries_.emplace(key, value);
    }
    dirty_ = true;
}

void Storage::SetInt(const std::string& key, int value) {
    const auto it = entries_.find(key);
    if (it != entries_.end()) {
        const int* n = std::get_if<int>(&it->second);
        if (n && *n == value) return;
        it->second = value;
    } else {
        entries_.emplace(key, value);
    }
    dirty_ = true;
}

bool Storage::Flush() {
    if (!dirty_) return true;
    // A crash can only happen while writing, so the simulated one waits for a flush that writes.
    const std::optional<WriteStep> failAt = failNextFlushAt;
    failNextFlushAt.reset();
    std::string bytes;
    try {
        bytes = SerializeEntries(entries_);
    } catch (const std::exception& e) {
        // Not expected (strings are made JSON-safe first); stay dirty and keep the old file.
        Log::Error(std::string("storage: cannot encode entries: ") + e.what());
        return false;
    }
    if (bytes.size() > kMaxFileBytes) {
        Log::Error("storage: entries need " + std::to_string(bytes.size()) + " bytes, more than the " +
                   std::to_string(kMaxFileBytes) + " a storage file may have; " + path_ +
                   " is kept as it was");
        return false;
    }
    if (!WriteFileAtomic(path_, bytes, failAt)) return false;
    dirty_ = false;
    return true;
}

}  // namespace eng
