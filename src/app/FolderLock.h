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
    /// Takes the folder's lock (creating the folder when needed); null with the reason in `error` when
    /// another process holds it or the file cannot be made.
    static std::unique_ptr<FolderLock> Acquire(const std::string& folder, std::string& error);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

  private:
    explicit FolderLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace app
