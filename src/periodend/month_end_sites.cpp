/*
 * Walks the site table from row 1 and keeps the table row as each site's index, so with rows 1 and
 * 3 active the indexes are 1 and 3.
 */
#include "periodend/month_end_sites.h"

#include "platform/book.h"
#include "platform/paths.h"
#include "workbooks/maparam.h"

namespace corvanel {

std::vector<PeriodEndSite> ActiveSites(const Book& param, const std::string& companyFolder,
                                       int siteRowCount) {
    using maparam::SiteTable;
    std::vector<PeriodEndSite> sites;
    for (int i = 1; i <= siteRowCount; ++i) {
        if (CellEntry(param, SiteTable.Active(i)) != "Y") continue;
        PeriodEndSite site;
        site.index = i;
        site.name = CellText(param, SiteTable.Name(i));
        // A refused folder throws out of the loop, so no partial list is returned.
        site.folder = WithSlash(JoinStored(companyFolder, CellText(param, SiteTable.Folder(i))));
        sites.push_back(std::move(site));
    }
    return sites;
}

}  // namespace corvanel
