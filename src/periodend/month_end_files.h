#pragma once
// The workbooks of a whole company's period end, written all or none. Each book is written
// to a staged file beside its target as soon as it is ready (so the run holds one site's
// books at a time), and only when every site and the company's own books are staged are
// they renamed over their targets together; a failure on the way puts back every file
// already replaced. Discarding (or destroying) an uncommitted set removes its staged files.
#include <string>
#include <vector>

namespace corvanel {

class Book;

class PeriodEndFiles {
public:
    PeriodEndFiles() = default;
    ~PeriodEndFiles();
    PeriodEndFiles(const PeriodEndFiles&) = delete;
    PeriodEndFiles& operator=(const PeriodEndFiles&) = delete;

    // Writes book (type 5) to a staged file for target. Throws std::runtime_error naming
    // the target when it cannot be written.
    void Stage(Book& book, const std::string& target);
    // Renames every staged file over its target, all or none. Throws on failure, having
    // put the old files back.
    void Commit();
    // Removes the staged files not committed.
    void Discard() noexcept;
    // Takes over another set's staged files (a site made ready by a worker).
    void Adopt(PeriodEndFiles&& other);
    std::size_t Count() const { return slots_.size(); }

private:
    struct Slot {
        std::string target, staged, kept;
        bool hadOld = false, replaced = false;
    };
    std::vector<Slot> slots_;
};

}  // namespace corvanel
