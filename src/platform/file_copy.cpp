#include "platform/file_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/disk_sync.h"
#include "platform/fileio/fileio_internal.h"

namespace corvanel {

namespace {

[[noreturn]] void CopyFailed(const std::string& source, const std::string& target,
                             const std::string& why) {
    throw std::runtime_error(target + ": cannot be written (copy of " + source + ": " + why + ")");
}

std::string ErrnoText(int err) { return std::strerror(err); }

struct Fd {
    int fd;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

// Copies into target, which exists or may be made; every step checked. Unsynced, the copy's
// writing to disk is only started: the caller syncs it before it counts.
void CopyInto(const std::string& source, const std::string& target, bool truncate, bool sync = true) {
    Fd in{::open(source.c_str(), O_RDONLY | O_CLOEXEC)};
    if (in.fd < 0) CopyFailed(source, target, ErrnoText(errno));
    struct stat from {};
    if (::fstat(in.fd, &from) != 0) CopyFailed(source, target, ErrnoText(errno));
    if (!S_ISREG(from.st_mode)) CopyFailed(source, target, "not a file");
    Fd out{::open(target.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (truncate ? O_TRUNC : 0), 0644)};
    if (out.fd < 0) CopyFailed(source, target, ErrnoText(errno));
    off_t copied = 0;
    // The kernel copies without a buffer of ours; a file system it cannot copy on at all
    // is copied through one.
    bool inKernel = true;
    for (;;) {
        const ssize_t n = ::copy_file_range(in.fd, nullptr, out.fd, nullptr, 1 << 30, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (copied == 0 && (errno == EXDEV || errno == ENOSYS || errno == EOPNOTSUPP || errno == EINVAL)) {
                inKernel = false;
                break;
            }
            CopyFailed(source, target, "copy failed: " + ErrnoText(errno));
        }
        if (n == 0) break;
        copied += n;
    }
    if (!inKernel) {
        constexpr std::size_t kBuffer = 1 << 20;
        const std::unique_ptr<char[]> buffer(new char[kBuffer]);  // not zeroed: read into first
        for (;;) {
            const ssize_t n = ::read(in.fd, buffer.get(), kBuffer);
            if (n < 0) {
                if (errno == EINTR) continue;
                CopyFailed(source, target, "read failed: " + ErrnoText(errno));
            }
            if (n == 0) break;
            fileio::detail::WriteAll(out.fd, buffer.get(), static_cast<std::size_t>(n), target);
            copied += n;
        }
    }
    if (!sync) ::sync_file_range(out.fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    else if (const int err = disk::SyncFd(out.fd)) CopyFailed(source, target, "flush failed: " + ErrnoText(err));
    struct stat to {};
    if (::fstat(out.fd, &to) != 0) CopyFailed(source, target, ErrnoText(errno));
    const int closed = ::close(out.fd);
    out.fd = -1;
    if (closed != 0) CopyFailed(source, target, "close failed: " + ErrnoText(errno));
    // The source read to its end and the file on disk both match the size the source had.
    if (copied != from.st_size || to.st_size != from.st_size)
        CopyFailed(source, target,
                   "only " + std::to_string(to.st_size) + " of " + std::to_string(from.st_size) +
                       " bytes were written");
}

}  // namespace

void CopyFileChecked(const std::string& source, const std::string& target) {
    try {
        CopyInto(source, target, true);
    } catch (...) {
        ::unlink(target.c_str());
        throw;
    }
}

bool LinkAsCopy(const std::string& source, const std::string& target) {
    struct stat from {};
    // Only a file: a link to a symbolic link would follow whatever it points to later.
    if (::lstat(source.c_str(), &from) != 0 || !S_ISREG(from.st_mode)) return false;
    return ::link(source.c_str(), target.c_str()) == 0;
}

bool SameFile(const std::string& a, const std::string& b) {
    struct stat x {}, y {};
    return ::stat(a.c_str(), &x) == 0 && ::stat(b.c_str(), &y) == 0 && x.st_dev == y.st_dev && x.st_ino == y.st_ino;
}

namespace {
// A failure on a temporary told as the target's: the temporary's name is ours alone.
std::string Retold(std::string text, const std::string& temp, const std::string& target) {
    for (std::size_t at = text.find(temp); at != std::string::npos; at = text.find(temp, at + target.size()))
        text.replace(at, temp.size(), target);
    return text;
}
}  // namespace

void ReplaceWithCopy(const std::string& source, const std::string& target) {
    fileio::detail::AtomicReplace(target, [&](const std::string& temp) {
        try {
            CopyInto(source, temp, true);
        } catch (const std::runtime_error& e) {
            throw std::runtime_error(Retold(e.what(), temp, target));
        }
    });
}

std::vector<std::string> ReplaceWithCopies(const std::vector<CopyOrder>& copies) {
    std::vector<std::string> failed;
    struct Made {
        std::string temp, target;
        bool linked = false;  // its contents are on disk already
    };
    std::vector<Made> made;
    auto fail = [&](const std::string& temp, const std::string& why) {
        ::unlink(temp.c_str());
        failed.push_back(why);
    };
    // All copied first: their writes go to disk together while the rest are copied.
    for (const CopyOrder& c : copies) {
        // A fixed name: a copy killed half way is overwritten by the next run, and a company's
        // leftovers check knows it.
        const std::string temp = c.target + ".part";
        ::unlink(temp.c_str());
        if (c.replacedWhole && SameFile(c.source, c.target)) continue;  // the copy is still the file
        if (c.replacedWhole && LinkAsCopy(c.source, temp)) {
            made.push_back({temp, c.target, true});
            continue;
        }
        try {
            CopyInto(c.source, temp, true, false);
            // The new copy keeps the old one's permissions.
            struct stat old {};
            if (::stat(c.target.c_str(), &old) == 0) ::chmod(temp.c_str(), old.st_mode & 07777);
            made.push_back({temp, c.target});
        } catch (const std::exception& e) {
            fail(temp, Retold(e.what(), temp, c.target));
        }
    }
    // Each copy is on disk before it replaces the old one.
    std::vector<Made> synced;
    for (const Made& m : made) {
        if (m.linked) {
            synced.push_back(m);
            continue;
        }
        if (const int err = disk::SyncFile(m.temp)) {
            fail(m.temp, m.target + ": cannot be written (flush failed: " + ErrnoText(err) + ")");
            continue;
        }
        synced.push_back(m);
    }
    std::set<std::string> folders;
    for (const Made& m : synced) {
        if (::rename(m.temp.c_str(), m.target.c_str()) != 0) {
            fail(m.temp, m.target + ": cannot be written (" + ErrnoText(errno) + ")");
            continue;
        }
        const std::size_t slash = m.target.find_last_of('/');
        folders.insert(slash == std::string::npos ? "." : m.target.substr(0, slash + 1));
    }
    for (const std::string& folder : folders) disk::SyncFolder(folder);
    return failed;
}

}  // namespace corvanel
