#include "platform/disk_sync.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <functional>
#include <system_error>
#include <thread>

namespace corvanel::disk {

namespace {
std::atomic<bool> failFileSyncs{false};

// Calls each(i) for every i below count on a few threads, the calling one among them.
void SideBySide(std::size_t count, const std::function<void(std::size_t)>& each) {
    constexpr std::size_t kMostThreads = 8;
    if (count <= 1) {
        if (count == 1) each(0);
        return;
    }
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t i; (i = next++) < count;) each(i);
    };
    std::vector<std::thread> helpers;
    const std::size_t extra = std::min(count, kMostThreads) - 1;
    try {
        for (std::size_t t = 0; t < extra; ++t) helpers.emplace_back(work);
    } catch (const std::system_error&) {
        // No thread to be had: the calling one does the rest.
    }
    work();
    for (std::thread& t : helpers) t.join();
}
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

void SyncFolders(const std::vector<std::string>& folders) {
    SideBySide(folders.size(), [&](std::size_t i) { SyncFolder(folders[i]); });
}

void RemoveFiles(const std::vector<std::string>& paths) {
    SideBySide(paths.size(), [&](std::size_t i) { ::unlink(paths[i].c_str()); });
}

void SyncFolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) SyncFolder(".");
    else SyncFolder(slash == 0 ? "/" : path.substr(0, slash));
}

}  // namespace corvanel::disk
