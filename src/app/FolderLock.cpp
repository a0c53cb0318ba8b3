// The data folder's lock file: flock taken without waiting, released by the system with the process.
#include "app/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace app {

// Makes one attempt at the lock and ties it to the returned object through the open descriptor,
// which the destructor closes. Descriptor -1 marks an object without a lock, so callers must tell
// it from null.
std::unique_ptr<FolderLock> FolderLock::Acquire(const std::string& folder, std::string& error) {
    std::error_code ec;
    // A failure here is not checked, because the open below then fails and gives the reason.
    std::filesystem::create_directories(folder, ec);
    const std::string path = folder + "/" + kFileName;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return std::unique_ptr<FolderLock>(new FolderLock(-1));
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved before close, which may overwrite errno.
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) {
            error = "another Blockwise is already running on " + folder;
            return nullptr;
        }
        error = "cannot lock " + path + ": " + std::strerror(err);
        return std::unique_ptr<FolderLock>(new FolderLock(-1));
    }
    return std::unique_ptr<FolderLock>(new FolderLock(fd));
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace app
