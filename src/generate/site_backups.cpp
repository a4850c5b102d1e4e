#include "generate/site_backups.h"

#include <exception>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/file_set.h"
#include "platform/thread_pool.h"

namespace corvanel {

namespace {

constexpr const char* kNames[] = {"madbase", "mahead", "mahist", "madata"};

// Each copy a snapshot of the book as the run left it (the next write of the book replaces
// it, leaving the copy as it was); one that fails leaves its .bak out of the set.
void StageCopies(FileSet& files, const std::string& site) {
    const std::string folder = site + "backup/";
    for (const char* name : kNames) {
        try {
            files.StageSnapshot(site + name + ".vts", folder + name + ".bak");
        } catch (const std::exception&) {
        }
    }
}

// One site's copies staged and put in place now; nothing of a failure goes further.
void CopySiteNow(const std::string& folder) noexcept {
    try {
        std::error_code ec;
        std::filesystem::create_directory(folder + "backup/", ec);
        FileSet now;
        StageCopies(now, folder);
        now.Commit();
    } catch (const std::exception&) {
    }
}

// The site's copies staged on a pooled thread; the future is ready once they are.
std::shared_future<void> StageCopiesAside(std::shared_ptr<FileSet> files, const std::string& folder) {
    auto staged = std::make_shared<std::promise<void>>();
    std::shared_future<void> ready = staged->get_future().share();
    RunOnPooledThread([files = std::move(files), folder, staged] {
        try {
            StageCopies(*files, folder);
            // The earlier copies are kept for the commit here, site by site, rather than all
            // by the commit at the end of the run; the commit keeps any it finds replaced.
            files->KeepOldFiles();
        } catch (...) {
        }
        staged->set_value();
    });
    return ready;
}

}  // namespace

SiteBackups::SiteBackups() = default;

SiteBackups::~SiteBackups() {
    WaitAll();
    for (auto& [folder, site] : sites_) {
        if (site.staged.valid()) site.staged.wait();
        if (site.files) site.files->Discard();
    }
    // A folder made for copies that never went in: only an empty one goes.
    for (const std::string& folder : made_) {
        std::error_code ec;
        std::filesystem::remove(folder + "backup/", ec);
    }
}

void SiteBackups::Stage(const std::string& folder) {
    std::error_code ec;
    const std::string backup = folder + "backup/";
    if (!std::filesystem::is_directory(backup, ec)) {
        // Made now, so that the copies are ready when the run succeeds; taken away again
        // when it does not.
        if (!std::filesystem::create_directory(backup, ec) || ec) return;
        made_.insert(folder);
    }
    Site& site = sites_[folder];
    if (site.staged.valid()) site.staged.wait();
    if (site.files) site.files->Discard();
    auto files = std::make_shared<FileSet>();
    site.files = files;
    site.staged = StageCopiesAside(files, folder);
}

void SiteBackups::Replace(const std::string& folder) {
    if (!replaced_.insert(folder).second) return;
    made_.erase(folder);  // kept, whatever the copies do
    auto it = sites_.find(folder);
    if (it == sites_.end() || !it->second.files) {
        Site& site = sites_[folder];
        std::error_code ec;
        std::filesystem::create_directory(folder + "backup/", ec);
        auto files = std::make_shared<FileSet>();
        site.files = files;
        site.staged = StageCopiesAside(files, folder);
    }
    replacing_.push_back(folder);
}

bool SiteBackups::WaitAll(FileSet* alongside) noexcept {
    if (replacing_.empty()) return false;
    // One journal and one sync of each folder for the whole company, rather than one
    // commit per site.
    FileSet all;
    std::vector<std::string> folders;
    for (const std::string& folder : replacing_) {
        Site& site = sites_[folder];
        if (site.staged.valid()) site.staged.wait();
        if (!site.files) continue;
        try {
            all.Adopt(std::move(*site.files));
            folders.push_back(folder);
        } catch (...) {
        }
        site.files.reset();
    }
    replacing_.clear();
    bool along = false;
    if (alongside) {
        try {
            all.Adopt(std::move(*alongside));
            along = true;
        } catch (...) {
        }
    }
    try {
        all.Commit();
        return along;
    } catch (const std::exception&) {
    }
    // The commit put back what it had replaced: each site's copies are made again on
    // their own, so that one site's failure costs no other site its copies.
    std::vector<Task<void>> again;
    for (const std::string& folder : folders)
        again.push_back(OnWorker([folder] { CopySiteNow(folder); }));
    for (auto& a : again) a.wait();
    return false;
}

}  // namespace corvanel
