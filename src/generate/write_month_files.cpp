// A site's workbooks written all or none, through the platform's file set.
#include "generate/write_month.h"
#include "platform/book.h"

namespace corvanel {

StagedSiteFiles StageSiteFiles(const std::string& folder, const std::vector<SiteFile>& files) {
    StagedSiteFiles out;
    for (const SiteFile& f : files) out.files.StageBook(*f.book, folder + f.name);
    return out;
}

void DiscardSiteFiles(StagedSiteFiles& files) noexcept { files.files.Discard(); }

void CommitSiteFiles(StagedSiteFiles& files) { files.files.Commit(); }

void WriteSiteFiles(const std::string& folder, const std::vector<SiteFile>& files) {
    StagedSiteFiles staged = StageSiteFiles(folder, files);
    CommitSiteFiles(staged);
}

}  // namespace corvanel
