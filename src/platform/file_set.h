#pragma once
// Several files written as one: an operation that changes several workbooks (a site's month,
// month end, year end, a restore, Generate, a configuration or entry save, the upgrade)
// stages each beside its target, and only when every one is on disk renames them into place
// together; a failed rename puts back the files already replaced. Before the first rename a
// journal is written and synced (commit_journal.h), so that a run killed between two renames
// is finished or undone when the company is next opened (commit_recovery.h). Stage
// everything first, then commit. Failures name the target, never the set's own staged or
// journal files; one met because the disk is full is thrown as DiskFull.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace corvanel {

class Book;
namespace disk {
class LaterSync;
}

// A file of a set that could not be written because its disk (or the user's share of it)
// is full; Folder() is the folder that could not take it.
class DiskFull : public std::runtime_error {
public:
    DiskFull(std::string folder, const std::string& what)
        : std::runtime_error(what), folder_(std::move(folder)) {}
    const std::string& Folder() const { return folder_; }

private:
    std::string folder_;
};

// A failure's text tells of a full disk (or of the user's share of it used up).
bool SaysDiskFull(const std::string& text);

class FileSet {
public:
    FileSet() = default;
    FileSet(const FileSet&) = delete;
    FileSet& operator=(const FileSet&) = delete;
    FileSet(FileSet&& other) noexcept;
    FileSet& operator=(FileSet&& other) noexcept;
    // Staged files never committed are removed.
    ~FileSet();

    // The Stage calls may run side by side from several threads (sites staged by workers).
    // Writes the book (.vts) to a staged file beside target. Throws std::runtime_error naming
    // the file on failure; what was staged before stays staged. The file reaches the disk on
    // another thread: a failure there is Commit's, which then replaces nothing.
    void StageBook(Book& book, const std::string& target);
    // Copies an existing file to a staged file beside target; the copy is checked whole.
    void StageCopy(const std::string& source, const std::string& target);
    // The file at source as it is now, staged beside target: a second name of the same file
    // where the file system has them, a checked copy otherwise. Only for a source that is
    // never written in place (a workbook, which every writer replaces whole by a rename):
    // a write in place would change the snapshot too.
    void StageSnapshot(const std::string& source, const std::string& target);
    // Writes bytes to a staged file beside target.
    void StageBytes(const std::string& bytes, const std::string& target);
    // Has write make the staged file beside target itself, whole and on disk by its return
    // (an archive written by its own writer). A failure of write is told as target's.
    void StageWith(const std::string& target, const std::function<void(const std::string& staged)>& write);

    // Keeps each target's present file under a second name beside it and syncs their folders
    // now, rather than in Commit: a worker that has staged its part of a commit takes that
    // work off the commit itself. Commit keeps a file again where the target has been
    // replaced meanwhile. Throws naming the file that cannot be kept.
    void KeepOldFiles();
    // Renames every staged file over its target, all or none; throws naming the file that
    // could not be replaced, after putting back those already replaced.
    void Commit();
    // Removes the staged files.
    void Discard() noexcept;
    // Takes over another set's staged files (a part made ready by a worker).
    void Adopt(FileSet&& other);

    bool Empty() const { return targets_.empty(); }
    std::size_t Count() const { return targets_.size(); }
    const std::vector<std::string>& Targets() const { return targets_; }

    // Tests: where this process stages a target's new file, and keeps its old one.
    static std::string StagedPathForTest(const std::string& target);
    static std::string KeptPathForTest(const std::string& target);
    // Tests: the n-th rename (from 0) of each commit fails; -1 for none.
    static void FailRenameForTest(int n);
    // Tests: the process ends (_exit with kKilledExitCode) right after the k-th rename from
    // now; k = 0 ends it once the journal is written, before any rename; -1 for never. The
    // environment variable CORVANEL_KILL_AFTER_RENAME sets k for a whole run.
    static void KillAfterRenameForTest(int k);
    static constexpr int kKilledExitCode = 86;
    // Renames made by commits of this process (for tests that pick where to kill).
    static long RenameCount();

private:
    // A target's file as KeepOldFiles kept it.
    struct Kept {
        bool done = false, hadOld = false;
        std::uint64_t dev = 0, ino = 0, keptIno = 0;  // the target's file, and its kept name's
    };
    std::string Reserve(const std::string& target);  // the staged path
    // Every staged book on disk; throws naming the first that could not be synced.
    void WaitForSyncs();
    void Drop(const std::string& target) noexcept;
    std::mutex mutex_;
    std::vector<std::string> targets_, staged_;
    std::vector<Kept> kept_;  // by target
    std::vector<std::shared_ptr<disk::LaterSync>> syncs_;  // of staged books, still running
};

}  // namespace corvanel
