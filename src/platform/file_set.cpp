// Book::WriteFile replaces one file atomically; for several files we stage each beside its
// target, keep a link to every old file, and only then rename the staged files into place,
// undoing the renames already made when a later one fails.
#include "platform/file_set.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <stdexcept>
#include <system_error>

#include "platform/book.h"
#include "platform/fileio.h"

namespace corvanel {

namespace {
namespace fs = std::filesystem;

struct Slot {
    std::string target, staged, kept;
    bool hadOld = false;
    bool replaced = false;
};

[[noreturn]] void CannotWrite(const std::string& path, const std::string& why) {
    throw std::runtime_error(path + ": cannot be written (" + why + ")");
}

// Keeps the file in place under another name: a hard link where the file system has them,
// else a copy.
void KeepOld(Slot& s) {
    std::error_code ec;
    const fs::file_status st = fs::status(s.target, ec);
    if (ec || !fs::exists(st)) return;
    if (!fs::is_regular_file(st)) throw std::runtime_error(s.target + ": is a folder, not a file");
    fs::remove(s.kept, ec);
    ec.clear();
    fs::create_hard_link(s.target, s.kept, ec);
    if (ec) {
        ec.clear();
        fs::copy_file(s.target, s.kept, fs::copy_options::overwrite_existing, ec);
        if (ec) CannotWrite(s.target, ec.message());
    }
    // The new file keeps the old one's permissions.
    fs::permissions(s.staged, st.permissions(), ec);
    s.hadOld = true;
}

void Undo(std::vector<Slot>& slots) {
    std::error_code ec;
    for (auto it = slots.rbegin(); it != slots.rend(); ++it) {
        if (!it->replaced) continue;
        if (it->hadOld)
            fs::rename(it->kept, it->target, ec);
        else
            fs::remove(it->target, ec);
    }
}

void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);  // best effort: the renames have happened
    ::close(fd);
}

std::string Beside(const fs::path& target, const char* suffix) {
    return target.parent_path().string() + "/." + target.filename().string() + suffix;
}

}  // namespace

FileSet::FileSet(FileSet&& other) noexcept
    : targets_(std::move(other.targets_)), staged_(std::move(other.staged_)) {
    other.targets_.clear();
    other.staged_.clear();
}

FileSet& FileSet::operator=(FileSet&& other) noexcept {
    if (this != &other) {
        Discard();
        targets_ = std::move(other.targets_);
        staged_ = std::move(other.staged_);
        other.targets_.clear();
        other.staged_.clear();
    }
    return *this;
}

FileSet::~FileSet() { Discard(); }

std::string FileSet::Reserve(const std::string& wanted) {
    std::string target = wanted;
    // A target reached through a symbolic link is replaced where the link points.
    std::error_code ec;
    if (fs::is_symlink(target, ec)) {
        const fs::path real = fs::canonical(target, ec);
        if (!ec) target = real.string();
    }
    for (const std::string& t : targets_)
        if (t == target) throw std::logic_error(target + ": staged twice");
    return target;
}

void FileSet::StageBook(Book& book, const std::string& wanted) {
    const std::string target = Reserve(wanted);
    const std::string staged = Beside(target, ".new");
    book.WriteFile(staged, FileType::Workbook);
    targets_.push_back(target);
    staged_.push_back(staged);
}

void FileSet::StageCopy(const std::string& source, const std::string& wanted) {
    const std::string target = Reserve(wanted);
    const std::string staged = Beside(target, ".new");
    std::error_code ec;
    fs::copy_file(source, staged, fs::copy_options::overwrite_existing, ec);
    if (ec) {
        fs::remove(staged, ec);
        CannotWrite(target, "copy of " + source + ": " + ec.message());
    }
    targets_.push_back(target);
    staged_.push_back(staged);
}

void FileSet::StageBytes(const std::string& bytes, const std::string& wanted) {
    const std::string target = Reserve(wanted);
    const std::string staged = Beside(target, ".new");
    fileio::AtomicWriteFile(staged, bytes);
    targets_.push_back(target);
    staged_.push_back(staged);
}

void FileSet::Discard() noexcept {
    std::error_code ec;
    for (const std::string& staged : staged_) fs::remove(staged, ec);
    staged_.clear();
    targets_.clear();
}

void FileSet::Adopt(FileSet&& other) {
    targets_.insert(targets_.end(), other.targets_.begin(), other.targets_.end());
    staged_.insert(staged_.end(), other.staged_.begin(), other.staged_.end());
    other.targets_.clear();
    other.staged_.clear();
}

void FileSet::Commit() {
    std::vector<Slot> slots;
    std::set<std::string> folders;
    for (std::size_t i = 0; i < targets_.size(); ++i) {
        Slot s;
        s.target = targets_[i];
        s.staged = staged_[i];
        const fs::path p(s.target);
        s.kept = Beside(p, ".old");
        folders.insert(p.parent_path().string());
        slots.push_back(std::move(s));
    }
    auto removeScratch = [&] {
        std::error_code ec;
        for (const Slot& s : slots) {
            fs::remove(s.staged, ec);
            fs::remove(s.kept, ec);
        }
        staged_.clear();
        targets_.clear();
    };
    try {
        for (Slot& s : slots) KeepOld(s);
        for (Slot& s : slots) {
            std::error_code ec;
            fs::rename(s.staged, s.target, ec);
            if (ec) CannotWrite(s.target, ec.message());
            s.replaced = true;
        }
    } catch (...) {
        Undo(slots);
        removeScratch();
        throw;
    }
    removeScratch();
    for (const std::string& folder : folders) SyncFolder(folder);
}

}  // namespace corvanel
