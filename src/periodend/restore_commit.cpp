/*
 * Stages new files beside their targets, then swaps them in as one set. Staging reserves a slot
 * under the mutex but writes outside it, so several threads can write at once; a failed write
 * gives its slot back. Commit takes no lock, so all staging must have ended before it runs. It
 * works in three passes over the slots: keep the old files, rename the new ones in, then drop the
 * kept ones. The flags set on each slot tell the rollback what to undo.
 */
#include "periodend/restore_commit.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "platform/book.h"

namespace corvanel {

namespace {
namespace fs = std::filesystem;
// Process-wide and stays set until changed; -1 matches no slot.
int failRenameAt = -1;

void SyncFolder(const std::string& path) {
    const std::string folder = fs::path(path).parent_path().string();
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}
}  // namespace

void RestoreFiles::FailRenameForTest(int n) { failRenameAt = n; }

RestoreFiles::~RestoreFiles() { Discard(); }

std::string RestoreFiles::Add(const std::string& target) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Two slots for one target would share the same staged and kept names.
    for (const Slot& s : slots_)
        if (s.target == target) throw std::logic_error(target + " staged twice");
    Slot s;
    s.target = target;
    s.staged = target + ".restore-new";
    s.kept = target + ".restore-old";
    slots_.push_back(s);
    return s.staged;
}

void RestoreFiles::Drop(const std::string& target) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = slots_.begin(); it != slots_.end(); ++it)
        if (it->target == target) {
            std::error_code ec;
            fs::remove(it->staged, ec);
            slots_.erase(it);
            return;
        }
}

void RestoreFiles::StageBook(const std::string& target, Book& book) {
    const std::string staged = Add(target);
    try {
        book.WriteFile(staged, FileType::Workbook);
    } catch (...) {
        // Without this, Commit would rename a half-written file into place.
        Drop(target);
        throw;
    }
}

void RestoreFiles::StageCopy(const std::string& target, const std::string& source) {
    const std::string staged = Add(target);
    std::error_code ec;
    fs::copy_file(source, staged, fs::copy_options::overwrite_existing, ec);
    if (ec) {
        Drop(target);
        throw std::runtime_error(target + " cannot be written (" + ec.message() + ")");
    }
}

void RestoreFiles::Commit() {
    std::error_code ec;
    // Links to the old files first: from here on every one of them can be put back.
    for (Slot& s : slots_) {
        // A leftover under the kept name would make the hard link fail.
        fs::remove(s.kept, ec);
        ec.clear();
        if (!fs::exists(s.target, ec)) continue;
        fs::create_hard_link(s.target, s.kept, ec);
        if (ec) {
            // Where the file system refuses a hard link, a full copy serves instead.
            ec.clear();
            fs::copy_file(s.target, s.kept, fs::copy_options::overwrite_existing, ec);
        }
        if (ec) {
            const std::string why = ec.message();
            for (Slot& k : slots_) fs::remove(k.kept, ec);
            throw std::runtime_error(s.target + " cannot be kept for the restore (" + why + ")");
        }
        s.hadOld = true;
    }
    std::string failure;
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        Slot& s = slots_[i];
        if (static_cast<int>(i) == failRenameAt) {
            failure = s.target + " cannot be written (test)";
            break;
        }
        fs::rename(s.staged, s.target, ec);
        if (ec) {
            failure = s.target + " cannot be written (" + ec.message() + ")";
            break;
        }
        s.replaced = true;
    }
    if (!failure.empty()) {
        // Undoes only the slots already replaced, newest first: if the third rename fails, slots 1
        // and 0 are undone and slot 2 is skipped. A target that had no old file is removed.
        for (auto it = slots_.rbegin(); it != slots_.rend(); ++it) {
            if (!it->replaced) continue;
            if (it->hadOld) fs::rename(it->kept, it->target, ec);
            else fs::remove(it->target, ec);
            it->replaced = false;
        }
        Discard();
        throw std::runtime_error(failure);
    }
    for (Slot& s : slots_) {
        if (s.hadOld) fs::remove(s.kept, ec);
        SyncFolder(s.target);
    }
    // Leaves the destructor's Discard nothing to do.
    slots_.clear();
}

void RestoreFiles::Discard() noexcept {
    std::error_code ec;
    for (Slot& s : slots_) {
        fs::remove(s.staged, ec);
        if (!s.replaced && s.hadOld) fs::remove(s.kept, ec);
    }
    slots_.clear();
}

}  // namespace corvanel
