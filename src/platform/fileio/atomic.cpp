// Whole-file reads, and atomic replacement of files: a new file is written beside the old
// one, synced to disk and renamed over it, so a crash or a full disk never leaves a
// half-written workbook behind.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <random>
#include <stdexcept>

#include "platform/disk_sync.h"
#include "platform/fileio.h"
#include "platform/fileio/fileio_internal.h"

namespace corvanel::fileio {
namespace detail {

void Fail(const std::string& path, std::string_view what) {
    throw std::runtime_error(path + ": " + std::string(what));
}

namespace {

std::string ErrnoText(int err) { return std::strerror(err); }

class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() { if (fd_ >= 0) ::close(fd_); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    int Release() { int f = fd_; fd_ = -1; return f; }
    void Reset(int fd) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }
private:
    int fd_;
};

int OpenForReading(const std::string& path) {
    int fd;
    do { fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC); } while (fd < 0 && errno == EINTR);
    if (fd < 0) Fail(path, "cannot be opened (" + ErrnoText(errno) + ")");
    return fd;
}

std::string ReadUpTo(const std::string& path, std::size_t limit) {
    Fd fd(OpenForReading(path));
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) Fail(path, "cannot be read (" + ErrnoText(errno) + ")");
    if (S_ISDIR(st.st_mode)) Fail(path, "is a folder, not a file");
    std::string bytes;
    if (st.st_size > 0) bytes.reserve(std::min<std::size_t>(st.st_size, limit));
    char buf[65536];
    while (bytes.size() < limit) {
        std::size_t want = std::min(sizeof buf, limit - bytes.size());
        ssize_t n = ::read(fd.get(), buf, want);
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail(path, "cannot be read (" + ErrnoText(errno) + ")");
        }
        if (n == 0) break;
        bytes.append(buf, static_cast<std::size_t>(n));
    }
    return bytes;
}

// Held while a temporary is created and locked, and while a sweep judges one, so that a
// sweep in this process never sees one of its own saves between the two steps.
std::mutex tempMutex;

// The prefix of every temporary of `target`: ".name.tmp-" then the writer's process id.
std::string TempPrefix(const std::filesystem::path& target) {
    return "." + target.filename().string() + ".tmp-";
}

// A name beside `target` that no other file has, created empty (O_EXCL) so that no
// concurrent writer can take it. The returned descriptor holds an exclusive flock on it
// while the save lasts, which marks it live to anyone sweeping stale temporaries.
std::string CreateTempBeside(const std::string& target, Fd& lock) {
    static std::atomic<unsigned> counter{0};
    std::filesystem::path p(target);
    std::filesystem::path dir = p.parent_path();
    std::random_device rd;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = TempPrefix(p) + std::to_string(::getpid()) +
                           "-" + std::to_string(counter++) + "-" + std::to_string(rd() % 1000000);
        std::string tmp = (dir / name).string();
        std::lock_guard<std::mutex> guard(tempMutex);
        int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::flock(fd, LOCK_EX | LOCK_NB);  // new and ours alone: cannot be held by another
            lock.Reset(fd);
            return tmp;
        }
        if (errno != EEXIST) Fail(target, "cannot be written (" + ErrnoText(errno) + ")");
    }
    Fail(target, "cannot be written (no free temporary name in its folder)");
}

// Removes temporaries of `target` that a save killed before its rename left behind: those
// no save holds locked whose writer is gone (or is this process, whose live saves all hold
// their locks). Best effort: a temporary that cannot be judged is left alone.
void RemoveStaleTemporaries(const std::string& target) {
    const std::filesystem::path p(target);
    const std::string prefix = TempPrefix(p);
    std::error_code ec;
    std::filesystem::directory_iterator it(p.parent_path().empty() ? "." : p.parent_path(), ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!name.starts_with(prefix)) continue;
        std::size_t digits = prefix.size();
        long pid = 0;
        while (digits < name.size() && name[digits] >= '0' && name[digits] <= '9' && pid < (1L << 30))
            pid = pid * 10 + (name[digits++] - '0');
        if (digits == prefix.size() || digits >= name.size() || name[digits] != '-' || pid <= 0) continue;
        const bool writerGone = pid == long(::getpid()) || (::kill(pid_t(pid), 0) != 0 && errno == ESRCH);
        if (!writerGone) continue;
        const std::string path = it->path().string();
        std::lock_guard<std::mutex> guard(tempMutex);
        Fd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
        struct stat st {};
        if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) continue;  // a save still holds it
        ::unlink(path.c_str());
    }
}

void SyncFile(const std::string& tmp, const std::string& target) {
    // A replaced file keeps its permissions.
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) ::chmod(tmp.c_str(), st.st_mode & 07777);
    if (const int err = disk::SyncFile(tmp)) Fail(target, "cannot be written (" + ErrnoText(err) + ")");
}

}  // namespace

void WriteAll(int fd, const char* data, std::size_t size, const std::string& path) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail(path, "cannot be written (" + ErrnoText(errno) + ")");
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

std::string ReadWholeFile(const std::string& path) {
    return ReadUpTo(path, static_cast<std::size_t>(-1));
}

std::string ReadFileHead(const std::string& path, std::size_t limit) {
    return ReadUpTo(path, limit);
}

void AtomicReplace(const std::string& pathIn,
                   const std::function<void(const std::string& tempPath)>& writeTemp) {
    std::string path = pathIn;
    // Writing through a symbolic link replaces the file it points to, not the link.
    std::error_code ec;
    if (std::filesystem::is_symlink(path, ec)) {
        auto resolved = std::filesystem::canonical(path, ec);
        if (!ec) path = resolved.string();
    }
    if (std::filesystem::is_directory(path, ec)) Fail(pathIn, "is a folder, not a file");
    Fd lock(-1);
    std::string tmp = CreateTempBeside(path, lock);
    try {
        writeTemp(tmp);
        SyncFile(tmp, pathIn);
        if (::rename(tmp.c_str(), path.c_str()) != 0)
            Fail(pathIn, "cannot be written (" + ErrnoText(errno) + ")");
    } catch (...) {
        ::unlink(tmp.c_str());
        throw;
    }
    lock.Reset(-1);
    disk::SyncFolderOf(path);
    RemoveStaleTemporaries(path);
}

}  // namespace detail

void AtomicWriteFile(const std::string& path, const std::string& bytes) {
    detail::AtomicReplace(path, [&](const std::string& tmp) {
        detail::Fd fd(::open(tmp.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC));
        if (fd.get() < 0)
            detail::Fail(path, "cannot be written (" + detail::ErrnoText(errno) + ")");
        detail::WriteAll(fd.get(), bytes.data(), bytes.size(), path);
        if (::close(fd.Release()) != 0)
            detail::Fail(path, "cannot be written (" + detail::ErrnoText(errno) + ")");
    });
}

}  // namespace corvanel::fileio
