#include "periodend/month_end_sites.h"

#include "platform/book.h"
#include "platform/paths.h"

namespace corvanel {

namespace {
constexpr int kSiteTableRow = 95;  // maparam.vts: site n at row 95 + n
constexpr int kNameCol = 2, kFolderCol = 3, kActiveCol = 4;
}  // namespace

std::vector<PeriodEndSite> ActiveSites(const Book& param, const std::string& companyFolder,
                                       int siteRowCount) {
    std::vector<PeriodEndSite> sites;
    for (int i = 1; i <= siteRowCount; ++i) {
        const int row = kSiteTableRow + i;
        if (param.CellEntry(1, row, kActiveCol) != "Y") continue;
        PeriodEndSite site;
        site.index = i;
        site.name = param.CellText(1, row, kNameCol);
        site.folder = WithSlash(JoinStored(companyFolder, param.CellText(1, row, kFolderCol)));
        sites.push_back(std::move(site));
    }
    return sites;
}

}  // namespace corvanel
