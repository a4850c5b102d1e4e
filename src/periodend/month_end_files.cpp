// Staging and committing a company's period-end workbooks. A file keeps its old version
// under a hidden name (a hard link, else a copy) until every rename has been made, so a
// failed rename can put all of them back.
#include "periodend/month_end_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <stdexcept>
#include <system_error>

#include "platform/book.h"

namespace corvanel {

namespace {
namespace fs = std::filesystem;

// For "/data/site/madata.vts" and ".new" this gives "/data/site/.madata.vts.new": the same folder
// as the target, so that the renames in Commit stay within one file system.
std::string Hidden(const std::string& target, const char* ending) {
    const fs::path p(target);
    return p.parent_path().string() + "/." + p.filename().string() + ending;
}

[[noreturn]] void CannotWrite(const std::string& path, const std::string& why) {
    throw std::runtime_error(path + ": cannot be written (" + why + ")");
}

void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);  // best effort: the renames have happened
    ::close(fd);
}

}  // namespace

PeriodEndFiles::~PeriodEndFiles() { Discard(); }

void PeriodEndFiles::Stage(Book& book, const std::string& targetPath) {
    std::string target = targetPath;
    std::error_code ec;
    // A target reached through a symbolic link is replaced where the link points.
    if (fs::is_symlink(target, ec)) {
        // Renaming onto the link itself would replace the link and leave the file it points to
        // unchanged. A link that cannot be resolved keeps the path as given.
        const fs::path real = fs::canonical(target, ec);
        if (!ec) target = real.string();
    }
    // Two slots for one target would share the same ".new" and ".old" names. The check comes after
    // the link is resolved, so two paths to one file count as the same target.
    for (const Slot& s : slots_)
        if (s.target == target) throw std::logic_error(target + ": staged twice");
    Slot slot;
    slot.target = target;
    slot.staged = Hidden(target, ".new");
    slot.kept = Hidden(target, ".old");
    book.WriteFile(slot.staged, FileType::Workbook);
    // Recorded only once the write has succeeded, so Commit never renames a file whose write
    // threw.
    slots_.push_back(std::move(slot));
}

void PeriodEndFiles::Discard() noexcept {
    std::error_code ec;
    for (const Slot& s : slots_)
        if (!s.replaced) fs::remove(s.staged, ec);
    slots_.clear();
}

void PeriodEndFiles::Adopt(PeriodEndFiles&& other) {
    for (Slot& s : other.slots_) slots_.push_back(std::move(s));
    // Emptied so that the other object's destructor does not remove the staged files that now
    // belong here.
    other.slots_.clear();
}

void PeriodEndFiles::Commit() {
    std::error_code ec;
    auto undo = [&] {
        // Newest first. With three files and the third rename failing, the second and then the
        // first are put back; a target that had no old file is removed instead.
        for (auto it = slots_.rbegin(); it != slots_.rend(); ++it) {
            if (!it->replaced) continue;
            if (it->hadOld) fs::rename(it->kept, it->target, ec);
            else fs::remove(it->target, ec);
            it->replaced = false;
        }
    };
    auto removeScratch = [&] {
        for (const Slot& s : slots_) {
            fs::remove(s.staged, ec);
            fs::remove(s.kept, ec);
        }
    };
    try {
        // Every old file is kept before the first rename, so a failure in this loop leaves all
        // targets untouched.
        for (Slot& s : slots_) {
            const fs::file_status st = fs::status(s.target, ec);
            if (ec || !fs::exists(st)) continue;
            if (!fs::is_regular_file(st)) throw std::runtime_error(s.target + ": is a folder, not a file");
            // A leftover ".old" would make the hard link fail, as a link cannot be created over an
            // existing name.
            fs::remove(s.kept, ec);
            ec.clear();
            fs::create_hard_link(s.target, s.kept, ec);
            if (ec) {
                ec.clear();
                fs::copy_file(s.target, s.kept, fs::copy_options::overwrite_existing, ec);
                if (ec) CannotWrite(s.target, ec.message());
            }
            // The rename brings the staged file's own permissions with it, so the old file's are
            // copied over first. A failure here does not stop the commit.
            fs::permissions(s.staged, st.permissions(), ec);
            s.hadOld = true;
        }
        for (Slot& s : slots_) {
            fs::rename(s.staged, s.target, ec);
            if (ec) CannotWrite(s.target, ec.message());
            s.replaced = true;
        }
    } catch (...) {
        undo();
        removeScratch();
        slots_.clear();
        throw;
    }
    removeScratch();
    // A set, so a folder holding several of the workbooks is synced once.
    std::set<std::string> folders;
    for (const Slot& s : slots_) folders.insert(fs::path(s.target).parent_path().string());
    for (const std::string& f : folders) SyncFolder(f);
    slots_.clear();
}

}  // namespace corvanel
