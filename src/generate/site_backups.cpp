#include "generate/site_backups.h"

#include <exception>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/file_set.h"

namespace corvanel {

namespace {

constexpr const char* kNames[] = {"madbase", "mahead", "mahist", "madata"};

// Each copy checked whole; one that fails leaves its .bak out of the set.
void StageCopies(FileSet& files, const std::string& site) {
    const std::string folder = site + "backup/";
    for (const char* name : kNames) {
        try {
            files.StageCopy(site + name + ".vts", folder + name + ".bak");
        } catch (const std::exception&) {
        }
    }
}

}  // namespace

SiteBackups::SiteBackups() = default;

SiteBackups::~SiteBackups() {
    WaitAll();
    for (auto& [folder, site] : sites_)
        if (site.staged.valid()) site.staged.wait();
}

void SiteBackups::Stage(const std::string& folder) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder + "backup/", ec)) return;  // made at the end
    Site& site = sites_[folder];
    if (site.staged.valid()) site.staged.wait();
    if (site.files) site.files->Discard();
    auto files = std::make_shared<FileSet>();
    site.files = files;
    site.staged = std::async(std::launch::async, [files, folder] { StageCopies(*files, folder); });
}

void SiteBackups::Replace(const std::string& folder) {
    if (!replaced_.insert(folder).second) return;
    auto it = sites_.find(folder);
    std::shared_ptr<FileSet> files;
    std::shared_future<void> staged;
    if (it != sites_.end() && it->second.files) {
        files = std::move(it->second.files);
        staged = it->second.staged.share();
        sites_.erase(it);
    }
    replacing_.push_back(std::async(std::launch::async, [files, staged, folder] {
        try {
            if (files) {
                staged.wait();
                files->Commit();
                return;
            }
            std::error_code ec;
            std::filesystem::create_directory(folder + "backup/", ec);
            FileSet now;
            StageCopies(now, folder);
            now.Commit();
        } catch (const std::exception&) {
        }
    }));
}

void SiteBackups::WaitAll() noexcept {
    for (auto& r : replacing_) r.wait();
    replacing_.clear();
}

}  // namespace corvanel
