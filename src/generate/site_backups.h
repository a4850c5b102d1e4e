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
    // Waits for the copies in flight; staged copies never put in place are removed.
    ~SiteBackups();
    SiteBackups(const SiteBackups&) = delete;
    SiteBackups& operator=(const SiteBackups&) = delete;

    // Starts copying the site's four files (folder ends '/') beside their .bak, when the
    // site has a backup folder; a copy that fails keeps the earlier .bak. Staging a folder
    // again replaces what was staged for it.
    void Stage(const std::string& folder);
    // Puts the site's copies in place, staging them first if they were not; starts at once
    // and never fails: by then the run's success has been announced. WaitAll finishes them.
    void Replace(const std::string& folder);
    void WaitAll() noexcept;

private:
    struct Site {
        std::shared_ptr<FileSet> files;
        std::future<void> staged;
    };
    std::map<std::string, Site> sites_;
    std::set<std::string> replaced_;  // two site rows may name one folder
    std::vector<std::future<void>> replacing_;
};

}  // namespace corvanel
