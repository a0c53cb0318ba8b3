// One game process per data folder: an exclusive lock on a file inside it, held for the whole run.
#pragma once
#include <memory>
#include <string>

namespace app {

/// Two games on one folder would replace each other's prefs.json (and share its temp file) and lose
/// saves without a word. The lock is the system's (flock): it goes with the process, also on a crash
/// or a kill, so a stale lock file never keeps the next run out.
class FolderLock {
  public:
    /// Name of the lock file inside the data folder.
    static constexpr const char* kFileName = "blockwise.lock";
    /// Takes the folder's lock (creating the folder when needed). Null, with the reason in `error`, only
    /// when another process holds it. When the lock file cannot be made or locked at all (a read-only
    /// folder), the game runs as before: the result holds nothing and `error` says why.
    static std::unique_ptr<FolderLock> Acquire(const std::string& folder, std::string& error);
    bool Held() const { return fd_ >= 0; }
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

  private:
    explicit FolderLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace app
