/*
 * Lets the replacing of several files survive a crash as a whole. Journal::Write records, before
 * the first rename, the identity of each staged file and where it, its target and the kept old
 * version lie; MarkDone notes after the last rename that all is in place, and Remove or RemoveDone
 * ends the journal. The lock taken in Write lasts until then, so Recover can tell a running commit
 * from one cut short. Recover takes a journal left behind and, going by device and inode numbers,
 * finishes the renames, undoes them or only tidies up.
 */
#include "platform/commit_journal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <sstream>
#include <stdexcept>

#include "platform/disk_sync.h"

namespace corvanel::journal {

namespace {
namespace fs = std::filesystem;

constexpr const char* kHeader = "corvanel commit journal 1\n";
constexpr const char* kPrefix = ".corvanel-journal-";
// The state is overwritten in place, so both words take the same room.
constexpr const char* kCommitting = "committing";
// Padded with six spaces to the ten characters of "committing"; Parse compares the spaces too.
constexpr const char* kDone = "done      ";

std::string ErrnoText(int err) { return std::strerror(err); }

using disk::SyncFolder;

// A rename keeps device and inode, so these numbers show whether the new file still lies under its
// staged name or has reached its target. A symbolic link is not followed and does not count.
bool SameFile(const std::string& path, std::uint64_t dev, std::uint64_t ino) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           static_cast<std::uint64_t>(st.st_dev) == dev && static_cast<std::uint64_t>(st.st_ino) == ino;
}

// A failed look-up gives the largest number, which no real size equals.
std::uint64_t SizeOf(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : ~std::uint64_t(0);
}

bool Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// A path stored in a journal: relative, going down only.
bool Downward(const std::string& text) {
    if (text.empty() || text.front() == '/') return false;
    for (const fs::path& part : fs::path(text))
        if (part == ".." || part == ".") return false;
    return true;
}

// Empty fields are kept, and seven tabs make eight fields, the count Parse asks of a file line.
std::vector<std::string> Split(const std::string& line, char sep) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = line.find(sep, start);
        out.push_back(line.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return out;
        start = end + 1;
    }
}

// Not whole and without damage means the writer was cut off before "end"; damage means the text is
// not what Write produces.
struct Parsed {
    bool whole = false;  // header, state and the end line all there
    bool done = false;
    std::vector<Entry> entries;
    std::string damage;
};

Parsed Parse(const std::string& text, const std::string& folder) {
    Parsed p;
    std::size_t pos = 0;
    std::vector<std::string> lines;
    while (pos < text.size()) {
        const std::size_t nl = text.find('\n', pos);
        if (nl == std::string::npos) break;  // a line the writer did not finish
        lines.push_back(text.substr(pos, nl - pos));
        pos = nl + 1;
    }
    if (lines.empty() || lines[0] + "\n" != kHeader) {
        p.damage = "it is not a commit journal of this program";
        return p;
    }
    if (lines.size() < 2 || lines[1].rfind("state ", 0) != 0) return p;
    const std::string state = lines[1].substr(6);
    p.done = state == kDone;
    if (!p.done && state != kCommitting) {
        p.damage = "its state \"" + state + "\" is unknown";
        return p;
    }
    for (std::size_t i = 2; i < lines.size(); ++i) {
        // "end" must be the last line: only then is the list of files known to be complete.
        if (lines[i] == "end") {
            p.whole = i + 1 == lines.size();
            if (!p.whole) p.damage = "it goes on after its end";
            return p;
        }
        const std::vector<std::string> f = Split(lines[i], '\t');
        // The word "file", the old-file flag, device, inode, size and three paths. The paths are
        // checked again here because renames and deletions below the folder follow from them.
        if (f.size() != 8 || f[0] != "file" || !Downward(f[5]) || !Downward(f[6]) || !Downward(f[7])) {
            p.damage = "line " + std::to_string(i + 1) + " cannot be read";
            return p;
        }
        Entry e;
        try {
            e.hadOld = f[1] == "1";
            e.dev = std::stoull(f[2]);
            e.ino = std::stoull(f[3]);
            e.size = std::stoull(f[4]);
        } catch (const std::exception&) {
            p.damage = "line " + std::to_string(i + 1) + " cannot be read";
            return p;
        }
        e.target = folder + "/" + f[5];
        e.staged = folder + "/" + f[6];
        e.kept = folder + "/" + f[7];
        p.entries.push_back(std::move(e));
    }
    return p;
}

std::string ReadAll(int fd) {
    std::string text;
    char buf[8192];
    off_t at = 0;
    for (;;) {
        const ssize_t n = ::pread(fd, buf, sizeof buf, at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return text;
        text.append(buf, static_cast<std::size_t>(n));
        at += n;
    }
}

void Unlink(const std::string& path) { ::unlink(path.c_str()); }

// Puts back every replaced file; false when one could not be.
bool Undo(const std::vector<Entry>& entries, std::vector<std::string>& problems) {
    bool all = true;
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        const Entry& e = *it;
        // The new file has reached its target: with no old version it is deleted, otherwise the
        // kept one is renamed over it in one step, so the target name is not missing in between.
        if (SameFile(e.target, e.dev, e.ino)) {
            if (!e.hadOld) {
                Unlink(e.target);
            } else if (::rename(e.kept.c_str(), e.target.c_str()) != 0) {
                problems.push_back(e.target + " (its earlier version " + e.kept + " cannot be put back: " +
                                   ErrnoText(errno) + ")");
                all = false;
                // Skips the tidying below, so the kept version stays for another try.
                continue;
            }
        } else if (SameFile(e.staged, e.dev, e.ino)) {
            Unlink(e.staged);
        }
        if (e.hadOld && Exists(e.kept)) {
            // A link to the old file beside it; the only copy if the target itself is gone.
            if (Exists(e.target)) Unlink(e.kept);
            else ::rename(e.kept.c_str(), e.target.c_str());
        }
    }
    return all;
}

}  // namespace

bool IsJournalName(const std::string& fileName) { return fileName.rfind(kPrefix, 0) == 0; }

// The deepest folder above all targets, so that each path in the journal can be stored going down
// from it: /a/b/x and /a/c/y give /a. No targets give an empty text.
std::string FolderFor(const std::vector<std::string>& targets) {
    fs::path common;
    bool first = true;
    for (const std::string& t : targets) {
        const fs::path folder = fs::absolute(fs::path(t)).lexically_normal().parent_path();
        if (first) {
            common = folder;
            first = false;
            continue;
        }
        fs::path shared;
        auto a = common.begin(), b = folder.begin();
        // Compares whole parts, not characters: /data/ab and /data/ac share /data, not /data/a.
        for (; a != common.end() && b != folder.end() && *a == *b; ++a, ++b) shared /= *a;
        common = shared;
    }
    std::string text = common.string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

// Closing frees the lock but leaves the file, so a journal not removed is there for Recover.
Journal::~Journal() {
    if (fd_ >= 0) ::close(fd_);
}

// Throws when a path does not lie below the folder or the file cannot be written whole; fd_ and
// path_ are set only on success.
void Journal::Write(const std::string& folder, const std::vector<Entry>& entries) {
    static std::atomic<unsigned> counter{0};
    const fs::path base(folder);
    std::ostringstream out;
    out << kHeader << "state " << kCommitting << "\n";
    for (const Entry& e : entries) {
        const std::string rel[3] = {fs::path(e.target).lexically_relative(base).string(),
                                    fs::path(e.staged).lexically_relative(base).string(),
                                    fs::path(e.kept).lexically_relative(base).string()};
        // A tab or line break in a name would read back as another field or line.
        for (const std::string& r : rel)
            if (!Downward(r) || r.find_first_of("\t\n") != std::string::npos)
                throw std::runtime_error(e.target + ": cannot be written (its name cannot be journaled)");
        out << "file\t" << (e.hadOld ? 1 : 0) << '\t' << e.dev << '\t' << e.ino << '\t' << e.size << '\t'
            << rel[0] << '\t' << rel[1] << '\t' << rel[2] << "\n";
    }
    out << "end\n";
    const std::string text = out.str();

    const std::string path =
        folder + "/" + kPrefix + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    // O_CLOEXEC matters for the lock too: a started program inheriting the descriptor would keep
    // it held.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        throw std::runtime_error(folder + "/: the journal of the save cannot be written there (" + ErrnoText(errno) + ")");
    ::flock(fd, LOCK_EX | LOCK_NB);  // new and ours alone
    std::size_t done = 0;
    int err = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that takes nothing and reports no error counts as a full disk.
            err = n < 0 ? errno : ENOSPC;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    // The text must reach the disk before any rename, and then its name through SyncFolder, or a
    // power loss could leave renames with no journal to explain them.
    if (err == 0) err = disk::SyncFd(fd);
    if (err != 0) {
        ::unlink(path.c_str());
        ::close(fd);
        throw std::runtime_error(folder + "/: the journal of the save cannot be written there (" + ErrnoText(err) + ")");
    }
    SyncFolder(folder);
    fd_ = fd;
    path_ = path;
}

void Journal::MarkDone() noexcept {
    if (fd_ < 0) return;
    // 26 bytes of header and 6 of "state " put the word at byte 32. If the write fails, the word
    // stays "committing", and Recover, finding every target in place, comes to the same end.
    const off_t at = static_cast<off_t>(std::strlen(kHeader) + std::strlen("state "));
    if (::pwrite(fd_, kDone, std::strlen(kDone), at) == static_cast<ssize_t>(std::strlen(kDone)))
        ::fdatasync(fd_);
}

// Leaves the folder unsynced, which needs MarkDone first: if a crash brings the name back, a
// journal marked done makes Recover only tidy up.
void Journal::RemoveDone() noexcept {
    if (fd_ < 0) return;
    ::unlink(path_.c_str());
    ::close(fd_);  // the lock goes last: a reader never sees the file unlocked before it goes
    fd_ = -1;
}

// Syncs the folder so that the removal itself survives a crash.
void Journal::Remove() noexcept {
    if (fd_ < 0) return;
    ::unlink(path_.c_str());
    SyncFolder(fs::path(path_).parent_path().string());
    ::close(fd_);  // the lock goes last: a reader never sees the file unlocked before it goes
    fd_ = -1;
}

Result Recover(const std::string& path) {
    Result r;
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return r;  // gone meanwhile
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    // Does not wait: a lock held elsewhere means the commit still runs, and its files are left
    // alone.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        r.outcome = Outcome::Busy;
        return r;
    }
    // The commit may have ended and removed it between the open and the lock.
    struct stat held {}, named {};
    if (::fstat(fd, &held) != 0 || ::lstat(path.c_str(), &named) != 0 || held.st_dev != named.st_dev ||
        held.st_ino != named.st_ino)
        return r;

    const std::string folder = fs::path(path).parent_path().string();
    const Parsed p = Parse(ReadAll(fd), folder);
    for (const Entry& e : p.entries) r.targets.push_back(e.target);
    if (!p.damage.empty()) {
        r.problems.push_back(path + " (" + p.damage + ")");
        r.outcome = Outcome::Undone;
        return r;  // left where it is for support to look at
    }
    std::set<std::string> folders = {folder};
    for (const Entry& e : p.entries) folders.insert(fs::path(e.target).parent_path().string());

    if (!p.whole || p.done) {
        // Not one rename yet (the journal is whole before the first), or all of them done.
        for (const Entry& e : p.entries) {
            // Deletes only the very file that was staged, not another that has since taken its
            // name.
            if (SameFile(e.staged, e.dev, e.ino)) Unlink(e.staged);
            if (e.hadOld && Exists(e.kept)) Unlink(e.kept);
        }
    } else {
        // Going forward needs each new file either at its target or staged in full length. With
        // three files, the first renamed and two staged, two renames remain; if one of those is
        // missing or short, all are put back.
        bool whole = true;
        for (const Entry& e : p.entries)
            if (!SameFile(e.target, e.dev, e.ino) && !(SameFile(e.staged, e.dev, e.ino) && SizeOf(e.staged) == e.size))
                whole = false;
        bool forward = whole;
        if (whole) {
            for (const Entry& e : p.entries) {
                if (SameFile(e.target, e.dev, e.ino)) continue;
                if (::rename(e.staged.c_str(), e.target.c_str()) != 0) {
                    forward = false;
                    break;
                }
            }
        }
        if (forward) {
            // The renames must be on disk before the old versions go, or a power loss could take
            // both.
            for (const std::string& f : folders) SyncFolder(f);
            for (const Entry& e : p.entries)
                if (e.hadOld) Unlink(e.kept);
            r.outcome = Outcome::Completed;
        } else {
            const bool undone = Undo(p.entries, r.problems);
            // The names put back reach the disk before the journal that explains them goes.
            for (const std::string& f : folders) SyncFolder(f);
            r.outcome = Outcome::Undone;
            if (!undone) return r;  // the journal stays: the next open tries again
        }
    }
    ::unlink(path.c_str());
    SyncFolder(folder);
    // A run that only tidied up reports no targets.
    if (r.outcome == Outcome::Cleared) r.targets.clear();
    return r;
}

}  // namespace corvanel::journal
