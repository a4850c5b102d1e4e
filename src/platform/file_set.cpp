// Book::WriteFile replaces one file atomically; for several files we stage each beside its
// target, keep a link to every old file, journal the lot, and only then rename the staged
// files into place, undoing the renames already made when a later one fails.
#include "platform/file_set.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <set>
#include <stdexcept>
#include <system_error>

#include "platform/book.h"
#include "platform/commit_journal.h"
#include "platform/disk_sync.h"
#include "platform/file_copy.h"
#include "platform/fileio.h"

namespace corvanel {

namespace {
namespace fs = std::filesystem;

std::atomic<int> failRenameAt{-1};
std::atomic<long> renames{0};

// Read once at start: a run under test ends itself after that many renames.
long KillAtFromEnvironment() {
    const char* text = std::getenv("CORVANEL_KILL_AFTER_RENAME");
    if (!text || !*text) return -1;
    char* end = nullptr;
    const long k = std::strtol(text, &end, 10);
    return (end && *end == '\0' && k >= 0) ? k : -1;
}
std::atomic<long> killAt{KillAtFromEnvironment()};

void KillPoint(long count) {
    if (killAt.load(std::memory_order_relaxed) == count) ::_exit(FileSet::kKilledExitCode);
}

struct Slot {
    std::string target, staged, kept;
    bool hadOld = false;
    bool replaced = false;
};

[[noreturn]] void CannotWrite(const std::string& path, const std::string& why) {
    throw std::runtime_error(path + ": cannot be written (" + why + ")");
}

// The failure in flight, told of target: the staged name in its text becomes the target's,
// and a full disk is thrown as DiskFull naming target's folder.
[[noreturn]] void RethrowFor(const std::string& target, const std::string& staged) {
    try {
        throw;
    } catch (const DiskFull&) {
        throw;
    } catch (const std::runtime_error& e) {
        std::string text = e.what();
        if (!staged.empty())
            for (std::size_t at = text.find(staged); at != std::string::npos; at = text.find(staged, at))
                text.replace(at, staged.size(), target), at += target.size();
        if (SaysDiskFull(text)) throw DiskFull(fs::path(target).parent_path().string() + "/", text);
        throw std::runtime_error(text);
    }
}

// Keeps the file in place under another name: a hard link where the file system has them,
// else a checked copy.
void KeepOld(Slot& s) {
    std::error_code ec;
    const fs::file_status st = fs::status(s.target, ec);
    if (ec || !fs::exists(st)) return;
    if (!fs::is_regular_file(st)) CannotWrite(s.target, "a folder stands in its place");
    fs::remove(s.kept, ec);
    ec.clear();
    fs::create_hard_link(s.target, s.kept, ec);
    if (ec) {
        try {
            CopyFileChecked(s.target, s.kept);
        } catch (...) {
            RethrowFor(s.target, s.kept);
        }
    }
    // The new file keeps the old one's permissions; a staged second name of another file
    // (StageSnapshot) keeps that file's, which would change with it.
    struct stat staged {};
    if (::stat(s.staged.c_str(), &staged) == 0 && staged.st_nlink == 1)
        fs::permissions(s.staged, st.permissions(), ec);
    s.hadOld = true;
}

bool Undo(std::vector<Slot>& slots) {
    bool all = true;
    for (auto it = slots.rbegin(); it != slots.rend(); ++it) {
        if (!it->replaced) continue;
        std::error_code ec;
        if (it->hadOld)
            fs::rename(it->kept, it->target, ec);
        else
            fs::remove(it->target, ec);
        if (ec) all = false;
        else it->replaced = false;
    }
    return all;
}

// ".name.<pid>.new" and ".name.<pid>.old": what a killed run staged or kept is known as its
// own, and removed, even in a folder that every company writes into (the installation's, the
// archives'). Not a save's temporary (".name.tmp-"): a save of the target sweeps those.
std::string Beside(const fs::path& target, const char* kind) {
    return target.parent_path().string() + "/." + target.filename().string() + "." +
           std::to_string(::getpid()) + "." + kind;
}

journal::Entry EntryOf(const Slot& s) {
    journal::Entry e;
    e.target = s.target;
    e.staged = s.staged;
    e.kept = s.kept;
    e.hadOld = s.hadOld;
    struct stat st {};
    if (::stat(s.staged.c_str(), &st) != 0)
        CannotWrite(s.target, "its new version, staged beside it, is gone");
    e.dev = static_cast<std::uint64_t>(st.st_dev);
    e.ino = static_cast<std::uint64_t>(st.st_ino);
    e.size = static_cast<std::uint64_t>(st.st_size);
    return e;
}

}  // namespace

bool SaysDiskFull(const std::string& text) {
    return text.find(std::strerror(ENOSPC)) != std::string::npos ||
           text.find(std::strerror(EDQUOT)) != std::string::npos;
}

void FileSet::WaitForSyncs() {
    std::vector<std::shared_ptr<disk::LaterSync>> syncs;
    syncs.swap(syncs_);
    const std::string* failed = nullptr;
    int err = 0;
    for (const auto& sync : syncs)
        if (const int e = disk::Wait(*sync); e && !failed) failed = &disk::PathOf(*sync), err = e;
    if (!failed) return;
    std::string target = *failed;
    for (std::size_t i = 0; i < staged_.size(); ++i)
        if (staged_[i] == *failed) target = targets_[i];
    try {
        CannotWrite(target, std::strerror(err));
    } catch (...) {
        RethrowFor(target, {});
    }
}

std::string FileSet::StagedPathForTest(const std::string& target) {
    return Beside(fs::absolute(fs::path(target)).lexically_normal(), "new");
}
std::string FileSet::KeptPathForTest(const std::string& target) {
    return Beside(fs::absolute(fs::path(target)).lexically_normal(), "old");
}

void FileSet::FailRenameForTest(int n) { failRenameAt = n; }
void FileSet::KillAfterRenameForTest(int k) { killAt = k < 0 ? -1 : renames.load() + k; }
long FileSet::RenameCount() { return renames.load(); }

FileSet::FileSet(FileSet&& other) noexcept {
    std::lock_guard<std::mutex> lock(other.mutex_);
    targets_ = std::move(other.targets_);
    staged_ = std::move(other.staged_);
    kept_ = std::move(other.kept_);
    syncs_ = std::move(other.syncs_);
    other.syncs_.clear();
    other.targets_.clear();
    other.staged_.clear();
    other.kept_.clear();
}

FileSet& FileSet::operator=(FileSet&& other) noexcept {
    if (this != &other) {
        Discard();
        std::scoped_lock lock(mutex_, other.mutex_);
        targets_ = std::move(other.targets_);
        staged_ = std::move(other.staged_);
        kept_ = std::move(other.kept_);
        syncs_ = std::move(other.syncs_);
        other.syncs_.clear();
        other.targets_.clear();
        other.staged_.clear();
        other.kept_.clear();
    }
    return *this;
}

FileSet::~FileSet() { Discard(); }

std::string FileSet::Reserve(const std::string& wanted) {
    std::string target = fs::absolute(fs::path(wanted)).lexically_normal().string();
    // A target reached through a symbolic link is replaced where the link points.
    std::error_code ec;
    if (fs::is_symlink(target, ec)) {
        const fs::path real = fs::canonical(target, ec);
        if (!ec) target = real.string();
    }
    std::lock_guard<std::mutex> lock(mutex_);
    for (const std::string& t : targets_)
        if (t == target) throw std::logic_error(target + ": staged twice");
    const std::string staged = Beside(target, "new");
    targets_.push_back(target);
    staged_.push_back(staged);
    kept_.emplace_back();
    return staged;
}

void FileSet::Drop(const std::string& staged) noexcept {
    std::lock_guard<std::mutex> lock(mutex_);
    for (std::size_t i = 0; i < staged_.size(); ++i)
        if (staged_[i] == staged) {
            std::error_code ec;
            fs::remove(staged, ec);
            staged_.erase(staged_.begin() + static_cast<std::ptrdiff_t>(i));
            targets_.erase(targets_.begin() + static_cast<std::ptrdiff_t>(i));
            kept_.erase(kept_.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}

void FileSet::StageBook(Book& book, const std::string& wanted) {
    const std::string staged = Reserve(wanted);
    std::shared_ptr<disk::LaterSync> sync;
    try {
        // The staged name is ours alone and counts only once the journal names it: written
        // in place, with no temporary of its own. It is synced on another thread while the
        // caller goes on (a site's worker has more to compute); the commit waits for the
        // syncs, and syncs the folders, before the journal is written.
        const Book& whole = book;  // read only: the book's caches survive the save
        ::unlink(staged.c_str());  // a leftover is never written through
        fileio::WriteVtsInPlace(whole.Data(), staged);
        sync = disk::SyncFileLater(staged);
        const std::lock_guard<std::mutex> lock(mutex_);
        syncs_.push_back(sync);
    } catch (const std::bad_alloc&) {
        if (sync) disk::Wait(*sync);  // a file being synced is not removed under it
        Drop(staged);
        throw std::runtime_error(wanted + ": not enough memory to write it");
    } catch (...) {
        if (sync) disk::Wait(*sync);
        Drop(staged);
        RethrowFor(wanted, staged);
    }
}

void FileSet::StageCopy(const std::string& source, const std::string& wanted) {
    const std::string staged = Reserve(wanted);
    try {
        CopyFileChecked(source, staged);
    } catch (...) {
        Drop(staged);
        RethrowFor(wanted, staged);
    }
}

void FileSet::StageSnapshot(const std::string& source, const std::string& wanted) {
    // Nothing to put in place: the snapshot is still the file.
    if (SameFile(source, wanted)) return;
    const std::string staged = Reserve(wanted);
    try {
        // What an earlier run left under the staged name goes first.
        ::unlink(staged.c_str());
        if (!LinkAsCopy(source, staged)) CopyFileChecked(source, staged);
    } catch (...) {
        Drop(staged);
        RethrowFor(wanted, staged);
    }
}

void FileSet::StageBytes(const std::string& bytes, const std::string& wanted) {
    const std::string staged = Reserve(wanted);
    try {
        fileio::AtomicWriteFile(staged, bytes);
    } catch (...) {
        Drop(staged);
        RethrowFor(wanted, staged);
    }
}

void FileSet::StageWith(const std::string& wanted, const std::function<void(const std::string& staged)>& write) {
    const std::string staged = Reserve(wanted);
    try {
        ::unlink(staged.c_str());
        write(staged);
    } catch (...) {
        Drop(staged);
        RethrowFor(wanted, staged);
    }
}

void FileSet::Discard() noexcept {
    std::lock_guard<std::mutex> lock(mutex_);
    // No staged file goes while it is still being synced.
    for (const auto& sync : syncs_) disk::Wait(*sync);
    syncs_.clear();
    std::error_code ec;
    for (std::size_t i = 0; i < staged_.size(); ++i) {
        fs::remove(staged_[i], ec);
        if (kept_[i].done && kept_[i].hadOld) fs::remove(Beside(targets_[i], "old"), ec);
    }
    staged_.clear();
    targets_.clear();
    kept_.clear();
}

void FileSet::Adopt(FileSet&& other) {
    std::scoped_lock lock(mutex_, other.mutex_);
    targets_.insert(targets_.end(), other.targets_.begin(), other.targets_.end());
    staged_.insert(staged_.end(), other.staged_.begin(), other.staged_.end());
    kept_.insert(kept_.end(), other.kept_.begin(), other.kept_.end());
    syncs_.insert(syncs_.end(), other.syncs_.begin(), other.syncs_.end());
    other.syncs_.clear();
    other.targets_.clear();
    other.staged_.clear();
    other.kept_.clear();
}

void FileSet::KeepOldFiles() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::set<std::string> folders;
    for (std::size_t i = 0; i < targets_.size(); ++i) {
        if (kept_[i].done) continue;
        Slot s;
        s.target = targets_[i];
        s.staged = staged_[i];
        s.kept = Beside(s.target, "old");
        KeepOld(s);
        Kept k;
        k.hadOld = s.hadOld;
        struct stat target {}, kept {};
        if (s.hadOld && (::stat(s.target.c_str(), &target) != 0 || ::lstat(s.kept.c_str(), &kept) != 0))
            continue;  // the commit keeps it
        k.dev = static_cast<std::uint64_t>(target.st_dev);
        k.ino = static_cast<std::uint64_t>(target.st_ino);
        k.keptIno = static_cast<std::uint64_t>(kept.st_ino);
        k.done = true;
        kept_[i] = k;
        folders.insert(fs::path(s.target).parent_path().string());
    }
    disk::SyncFolders(std::vector<std::string>(folders.begin(), folders.end()));
}

void FileSet::Commit() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (targets_.empty()) return;
    std::vector<Slot> slots;
    std::set<std::string> folders;
    for (std::size_t i = 0; i < targets_.size(); ++i) {
        Slot s;
        s.target = targets_[i];
        s.staged = staged_[i];
        const fs::path p(s.target);
        s.kept = Beside(p, "old");
        folders.insert(p.parent_path().string());
        slots.push_back(std::move(s));
    }
    // What KeepOldFiles kept and synced stands while the target is still that file.
    std::vector<bool> keptAhead(slots.size(), false);
    std::set<std::string> unsynced;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const Kept& k = kept_[i];
        if (k.done) {
            struct stat target {}, kept {};
            if (!k.hadOld)
                keptAhead[i] = ::stat(slots[i].target.c_str(), &target) != 0 && errno == ENOENT;
            else
                keptAhead[i] = ::stat(slots[i].target.c_str(), &target) == 0 &&
                               ::lstat(slots[i].kept.c_str(), &kept) == 0 &&
                               static_cast<std::uint64_t>(target.st_dev) == k.dev &&
                               static_cast<std::uint64_t>(target.st_ino) == k.ino &&
                               static_cast<std::uint64_t>(kept.st_ino) == k.keptIno;
            slots[i].hadOld = keptAhead[i] && k.hadOld;
        }
        if (!keptAhead[i]) unsynced.insert(fs::path(slots[i].target).parent_path().string());
    }
    auto removeScratch = [&] {
        std::vector<std::string> scratch;
        for (const Slot& s : slots) {
            scratch.push_back(s.staged);
            if (!s.replaced) scratch.push_back(s.kept);
        }
        disk::RemoveFiles(scratch);
        staged_.clear();
        targets_.clear();
        kept_.clear();
    };
    const std::vector<std::string> folderList(folders.begin(), folders.end());
    const std::string journalFolder = journal::FolderFor(targets_);
    journal::Journal log;
    try {
        WaitForSyncs();
        for (std::size_t i = 0; i < slots.size(); ++i)
            if (!keptAhead[i]) KeepOld(slots[i]);
        // The staged files and the links to the old ones are on disk before the journal
        // names them.
        disk::SyncFolders(std::vector<std::string>(unsynced.begin(), unsynced.end()));
        std::vector<journal::Entry> entries;
        for (const Slot& s : slots) entries.push_back(EntryOf(s));
        log.Write(journalFolder, entries);
        KillPoint(renames.load());
    } catch (const DiskFull&) {
        removeScratch();
        throw;
    } catch (const std::runtime_error& e) {
        removeScratch();
        if (SaysDiskFull(e.what())) throw DiskFull(journalFolder + "/", e.what());
        throw;
    } catch (...) {
        removeScratch();
        throw;
    }
    try {
        const int failAt = failRenameAt.load();
        for (std::size_t i = 0; i < slots.size(); ++i) {
            Slot& s = slots[i];
            if (static_cast<int>(i) == failAt) CannotWrite(s.target, "test");
            std::error_code ec;
            fs::rename(s.staged, s.target, ec);
            if (ec) CannotWrite(s.target, ec.message());
            s.replaced = true;
            KillPoint(++renames);
        }
    } catch (...) {
        const bool undone = Undo(slots);
        disk::SyncFolders(folderList);
        // A file that could not be put back keeps the journal, for the next open to retry.
        if (undone) log.Remove();
        removeScratch();
        throw;
    }
    disk::SyncFolders(folderList);
    log.MarkDone();
    // Every staged file has taken its target's name; the kept links to the old files go now.
    // An old file's blocks are freed once its last name goes, each waiting for the disk (to
    // discard them): that waiting is done on a thread of its own.
    std::vector<std::string> kept;
    for (const Slot& s : slots) kept.push_back(s.kept);
    disk::RemoveFilesFreeingLater(kept);
    staged_.clear();
    targets_.clear();
    kept_.clear();
    log.RemoveDone();
}

}  // namespace corvanel
