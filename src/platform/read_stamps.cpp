/*
 * Guards a window's save against files that changed after it read them. Each noted path keeps one
 * stamp of presence, size and hash; the save takes the company lock, stamps every noted file again
 * until one differs, and goes ahead only when none does.
 */
#include "platform/read_stamps.h"

#include <fstream>
#include <functional>
#include <sstream>

#include "platform/book.h"
#include "platform/company_lock.h"
#include "platform/dialogs.h"
#include "platform/paths.h"

namespace corvanel {

ReadStamps::Stamp ReadStamps::Take(const std::string& path) {
    Stamp s;
    s.path = path;
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened keeps size 0 and hash 0, so missing then and missing now
    // compare equal, while one that has appeared since counts as changed.
    if (!in) return s;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string all = std::move(bytes).str();
    s.present = true;
    s.size = all.size();
    s.hash = std::hash<std::string>{}(all);
    return s;
}

void ReadStamps::Note(const std::string& path) {
    Stamp now = Take(path);
    for (Stamp& s : files_)
        if (s.path == path) {
            s = std::move(now);
            return;
        }
    files_.push_back(std::move(now));
}

void ReadStamps::Read(Book& book, const std::string& path) {
    Note(path);
    book.ReadFile(path);
}

std::string ReadStamps::FirstChanged() const {
    for (const Stamp& s : files_) {
        const Stamp now = Take(s.path);
        if (now.present != s.present || now.size != s.size || now.hash != s.hash) return s.path;
    }
    return {};
}

std::string ChangedFileMessage(const std::string& path) {
    return "The file " + ShownPaths(path) +
           " has been changed since this window opened it - nothing has been saved. Close the "
           "window and open it again to make your changes.";
}

bool BeginWindowSave(CompanyLock& lock, const ReadStamps& read,
                     const std::string& companyFolder, const std::string& operation,
                     const std::string& title) {
    // Lock first, then compare: the other way round, another holder of the lock could write
    // between the check and this save.
    if (!TakeCompanyLock(lock, companyFolder, operation, title)) return false;
    const std::string changed = read.FirstChanged();
    if (changed.empty()) return true;
    // The lock belongs to the caller and would outlast this refusal if not released here.
    lock.Release();
    TheDialogs().Msg(ChangedFileMessage(changed), title, Buttons::OK, Icon::Exclamation);
    return false;
}

}  // namespace corvanel
