#pragma once
// What a window read when it opened, so that its Save never writes a stale copy over a
// later change made by another program or user. Each file is noted by its size and a hash
// of its bytes, taken just before the book is read from it (a change between the two shows
// as a change, never as none). At Save the window takes the company lock and checks the
// notes: a file changed meanwhile refuses the whole save, naming the file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace corvanel {

class Book;
class CompanyLock;

class ReadStamps {
public:
    // Notes the file's bytes as they are now; a missing file is noted as missing. A path
    // noted again replaces its note (after the window's own save, or a re-read).
    void Note(const std::string& path);
    // Notes the file, then reads the book from it (Book::ReadFile; throws as it does).
    void Read(Book& book, const std::string& path);
    // The first noted file whose bytes are not what was noted; "" when none.
    std::string FirstChanged() const;
    bool Empty() const { return files_.empty(); }

private:
    struct Stamp {
        std::string path;
        bool present = false;
        std::uintmax_t size = 0;
        std::size_t hash = 0;
    };
    static Stamp Take(const std::string& path);
    std::vector<Stamp> files_;
};

// The refusal of a save over a changed file.
std::string ChangedFileMessage(const std::string& path);

// The start of a window's save: takes the company lock for `operation` (the refusal names
// what holds it) and checks that no file the window read has changed since. False, after a
// message titled `title`, when either fails; nothing may be written then. The lock is held
// until `lock` goes.
bool BeginWindowSave(CompanyLock& lock, const ReadStamps& read,
                     const std::string& companyFolder, const std::string& operation,
                     const std::string& title);

}  // namespace corvanel
