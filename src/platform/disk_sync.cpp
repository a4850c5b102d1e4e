#include "platform/disk_sync.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace corvanel::disk {

namespace {
std::atomic<bool> failFileSyncs{false};
}  // namespace

void FailFileSyncsForTest(bool on) { failFileSyncs = on; }

int SyncFd(int fd) {
    if (failFileSyncs.load(std::memory_order_relaxed)) return EIO;
    return ::fsync(fd) == 0 ? 0 : errno;
}

int SyncFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno;
    int err = SyncFd(fd);
    if (::close(fd) != 0 && err == 0) err = errno;
    return err;
}

void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

void SyncFolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) SyncFolder(".");
    else SyncFolder(slash == 0 ? "/" : path.substr(0, slash));
}

}  // namespace corvanel::disk
