// Persistent key-value storage (string and integer entries) kept as one JSON file, replaced crash-safely.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace eng {

/// Steps of a crash-safe file replace, so tests can simulate a crash at each one.
enum class WriteStep { OpenTemp, WriteTemp, SyncTemp, CloseTemp, Rename, SyncDir };

/// Writes `path` atomically: temp file in the same folder, fsync, rename over, fsync the folder.
/// `failAt` (tests only) aborts at that step as a crash would, leaving whatever a crash leaves.
bool WriteFileAtomic(const std::string& path, const std::string& bytes,
                     std::optional<WriteStep> failAt = std::nullopt);

/// Makes a write past the process's file-size limit fail with an error (logged, old file kept) instead of
/// the system ending the process. Called once at start-up; harmless to call again.
void IgnoreFileSizeSignal();

class Storage {
  public:
    /// Largest storage file read or written. The game keeps a few kilobytes there; a bigger file is
    /// not ours to trust (every flush rewrites it whole, so a few megabytes would stall each save).
    static constexpr std::uintmax_t kMaxFileBytes = 1024 * 1024;

    /// Backing file path; nothing is read until Load().
    explicit Storage(std::string filePath);
    /// Reads the file; a missing file is an empty store, an unreadable one or one over kMaxFileBytes is
    /// moved aside (same name + ".corrupt-<n>") and logged, and the store starts empty. A leftover temp
    /// file is removed; something else in its place (a folder) is moved aside the same way, as it would
    /// block every write.
    void Load();
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();
    std::string GetString(const std::string& key, const std::string& fallback = "") const;
    int GetInt(const std::string& key, int fallback = 0) const;
    void SetString(const std::string& key, const std::string& value);
    void SetInt(const std::string& key, int value);
    /// Writes the file now (only when something changed since the last flush). False on failure, and
    /// when the entries would make a file over kMaxFileBytes (logged; the old file stays).
    bool Flush();
    bool Dirty() const { return dirty_; }
    /// Every entry, for the driver's state dump.
    const std::map<std::string, std::variant<std::string, int>>& Entries() const { return entries_; }
    /// Tests only: make the next Flush crash at this step.
    std::optional<WriteStep> failNextFlushAt;

  private:
    std::string path_;
    std::map<std::string, std::variant<std::string, int>> entries_;
    bool dirty_ = false;
};

}  // namespace eng
