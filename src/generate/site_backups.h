#pragma once
// The backup copies a successful run leaves in each site's backup folder (madbase, mahead,
// mahist and madata as .bak). A site's copies are staged beside their targets as soon as its
// month is on disk, while later sites are still being made; they replace the earlier copies
// only when the run has succeeded, so an aborted or failed run leaves every .bak as it was.
#include <future>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace corvanel {

class FileSet;

class SiteBackups {
public:
    SiteBackups();
    // Waits for the copies in flight; staged copies never put in place are removed, and so
    // is a backup folder made for them that stayed empty.
    ~SiteBackups();
    SiteBackups(const SiteBackups&) = delete;
    SiteBackups& operator=(const SiteBackups&) = delete;

    // Starts copying the site's four files (folder ends '/') beside their .bak, making the
    // backup folder when there is none; a copy that fails keeps the earlier .bak. Staging a
    // folder again replaces what was staged for it.
    void Stage(const std::string& folder);
    // Marks the site's copies to be put in place, staging them first if they were not.
    // Never fails: by then the run's success has been announced.
    void Replace(const std::string& folder);
    // Puts the copies of every site marked by Replace in place, in one commit; should that
    // fail, site by site, each all or none. Never fails. alongside (may be null): other
    // staged files to go in with the copies, in the same commit; true when they did. With no
    // copies to put in place, nothing of alongside is committed here.
    bool WaitAll(FileSet* alongside = nullptr) noexcept;

private:
    struct Site {
        std::shared_ptr<FileSet> files;
        std::shared_future<void> staged;
    };
    std::map<std::string, Site> sites_;
    std::vector<std::string> replacing_;  // in the order marked
    std::set<std::string> replaced_;      // two site rows may name one folder
    std::set<std::string> made_;          // backup folders made by this run
};

}  // namespace corvanel
