#pragma once
// The journal of one FileSet commit (used by file_set.cpp and commit_recovery.cpp only).
//
// Before its first rename a commit writes, syncs and keeps locked (flock) a journal naming
// every file it will replace: the target, the staged new file (with its inode and size), the
// kept original (a link to the old file) and the commit's state. A commit that ends removes
// it. A journal found unlocked belongs to a run that died: Recover finishes it when every new
// file is still whole on disk (each one either renamed already or still staged), and
// otherwise puts every replaced file back from its kept original.
//
// Where it lives: in the deepest folder that holds every target, so one company's commit
// keeps it in the company folder (or the site folder for one site's files), and a commit that
// also replaces files of the installation root (a restore renaming macomp.vts) keeps it in the
// root folder. Paths inside are relative to that folder, so they cannot point outside it.
#include <cstdint>
#include <string>
#include <vector>

namespace corvanel::journal {

struct Entry {
    std::string target, staged, kept;  // absolute
    bool hadOld = false;               // kept holds the old file
    std::uint64_t dev = 0, ino = 0, size = 0;  // the staged file
};

// ".corvanel-journal-<pid>-<n>"
bool IsJournalName(const std::string& fileName);

// The deepest folder holding every target (absolute, no trailing '/').
std::string FolderFor(const std::vector<std::string>& targets);

// An open journal, locked for as long as the object lives.
class Journal {
public:
    Journal() = default;
    ~Journal();
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;

    // Writes and syncs the journal of entries in folder. Throws std::runtime_error.
    void Write(const std::string& folder, const std::vector<Entry>& entries);
    // Every file is in place: from now on only leftovers remain.
    void MarkDone() noexcept;
    // Deletes the journal (the commit is over) and lets go of it.
    void Remove() noexcept;
    // The same at the end of a commit whose every file is in place, without waiting for the
    // deletion to reach the disk: found again, the journal has nothing left to undo (done,
    // only its leftovers are cleared; else every new file is found in place).
    void RemoveDone() noexcept;

private:
    int fd_ = -1;
    std::string path_;
};

enum class Outcome { Busy, Completed, Undone, Cleared };
struct Result {
    Outcome outcome = Outcome::Cleared;
    std::vector<std::string> targets;  // the files of the commit
    std::vector<std::string> problems;  // files that could not be put right
};

// Recovers the journal at path unless a live commit holds it (Busy). Completed: the commit was
// finished; Undone: its files were put back; Cleared: it had finished already (or had not
// started renaming) and only its leftovers were removed.
Result Recover(const std::string& path);

}  // namespace corvanel::journal
