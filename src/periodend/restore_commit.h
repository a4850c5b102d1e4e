#pragma once
// The files of one restore, written all together or not at all. Each new file is staged
// beside its target under a temporary name; Commit keeps a link to every old file, renames
// the staged files into place and, when one rename fails, puts back every file already
// replaced. Until Commit nothing live has changed; Discard (or the destructor) removes what
// was staged.
#include <mutex>
#include <string>
#include <vector>

namespace corvanel {

class Book;

class RestoreFiles {
public:
    RestoreFiles() = default;
    ~RestoreFiles();
    RestoreFiles(const RestoreFiles&) = delete;
    RestoreFiles& operator=(const RestoreFiles&) = delete;

    // Writes book (type 5) as the staged new content of target. Throws on failure. Safe to
    // call from several threads, each with its own book.
    void StageBook(const std::string& target, Book& book);
    // Copies a file as the staged new content of target. Throws on failure.
    void StageCopy(const std::string& target, const std::string& source);
    // Renames every staged file into place, or none. Throws naming the file that failed.
    void Commit();
    void Discard() noexcept;
    std::size_t Count() const { return slots_.size(); }

    // A test's way to make the rename of the n-th file (from 0) fail.
    static void FailRenameForTest(int n);

private:
    struct Slot {
        std::string target, staged, kept;
        bool hadOld = false, replaced = false;
    };
    std::string Add(const std::string& target);  // the staged path
    void Drop(const std::string& target);
    std::mutex mutex_;  // sites are staged side by side
    std::vector<Slot> slots_;
};

}  // namespace corvanel
