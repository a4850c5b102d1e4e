#pragma once
// Several files written as one: an operation that changes several workbooks (a site's month,
// month end, year end, a restore, a configuration save) stages each beside its target, and
// only when every one is on disk renames them into place together; a failed rename puts back
// the files already replaced. Stage everything first, then commit.
#include <string>
#include <vector>

namespace corvanel {

class Book;

class FileSet {
public:
    FileSet() = default;
    FileSet(const FileSet&) = delete;
    FileSet& operator=(const FileSet&) = delete;
    FileSet(FileSet&& other) noexcept;
    FileSet& operator=(FileSet&& other) noexcept;
    // Staged files never committed are removed.
    ~FileSet();

    // Writes the book (.vts) to a staged file beside target. Throws std::runtime_error naming
    // the file on failure; what was staged before stays staged.
    void StageBook(Book& book, const std::string& target);
    // Copies an existing file to a staged file beside target.
    void StageCopy(const std::string& source, const std::string& target);
    // Writes bytes to a staged file beside target.
    void StageBytes(const std::string& bytes, const std::string& target);

    // Renames every staged file over its target, all or none; throws naming the file that
    // could not be replaced, after putting back those already replaced.
    void Commit();
    // Removes the staged files.
    void Discard() noexcept;
    // Takes over another set's staged files (a part made ready by a worker).
    void Adopt(FileSet&& other);

    bool Empty() const { return targets_.empty(); }
    const std::vector<std::string>& Targets() const { return targets_; }

private:
    std::string Reserve(const std::string& target);
    std::vector<std::string> targets_, staged_;
};

}  // namespace corvanel
