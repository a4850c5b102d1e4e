// A site's workbooks written all or none. Book::WriteFile replaces one file atomically;
// for several files of one site we stage each beside its target, keep a link to every old
// file, and only then rename the staged files into place, undoing the renames already made
// when a later one fails.
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "generate/write_month.h"
#include "platform/book.h"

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

}  // namespace

StagedSiteFiles StageSiteFiles(const std::string& folder, const std::vector<SiteFile>& files) {
    StagedSiteFiles out;
    out.folder = folder;
    for (const SiteFile& f : files) {
        std::string target = folder + f.name;
        // A target reached through a symbolic link is replaced where the link points.
        std::error_code ec;
        if (fs::is_symlink(target, ec)) {
            const fs::path real = fs::canonical(target, ec);
            if (!ec) target = real.string();
        }
        const fs::path p(target);
        out.staged.push_back(p.parent_path().string() + "/." + p.filename().string() + ".new");
        out.targets.push_back(std::move(target));
    }
    try {
        for (std::size_t i = 0; i < files.size(); ++i)
            files[i].book->WriteFile(out.staged[i], FileType::Workbook);
    } catch (...) {
        DiscardSiteFiles(out);
        throw;
    }
    return out;
}

void DiscardSiteFiles(StagedSiteFiles& files) noexcept {
    std::error_code ec;
    for (const std::string& staged : files.staged) fs::remove(staged, ec);
    files.staged.clear();
    files.targets.clear();
}

void CommitSiteFiles(StagedSiteFiles& files) {
    std::vector<Slot> slots;
    for (std::size_t i = 0; i < files.targets.size(); ++i) {
        Slot s;
        s.target = files.targets[i];
        s.staged = files.staged[i];
        const fs::path p(s.target);
        s.kept = p.parent_path().string() + "/." + p.filename().string() + ".old";
        slots.push_back(std::move(s));
    }
    auto removeScratch = [&] {
        std::error_code ec;
        for (const Slot& s : slots) {
            fs::remove(s.staged, ec);
            fs::remove(s.kept, ec);
        }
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
        files.staged.clear();
        throw;
    }
    removeScratch();
    files.staged.clear();
    SyncFolder(files.folder);
}

void WriteSiteFiles(const std::string& folder, const std::vector<SiteFile>& files) {
    StagedSiteFiles staged = StageSiteFiles(folder, files);
    CommitSiteFiles(staged);
}

}  // namespace corvanel
