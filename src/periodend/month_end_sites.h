#pragma once
// The company's active sites as the period end walks them, and the .bak copies that
// replace a backup when backups are removed from the period end.
#include <string>
#include <vector>

namespace corvanel {

class Book;

struct PeriodEndSite {
    int index = 0;       // row 95 + index of the site table
    std::string name;
    std::string folder;  // ends '/'
};

// The rows 1..siteRowCount of maparam.vts's site table marked exactly "Y", in order. A
// stored folder that leads outside the company folder is refused (PathError).
std::vector<PeriodEndSite> ActiveSites(const Book& param, const std::string& companyFolder,
                                       int siteRowCount);

// The eight .bak copies of a site: the four company files and the site's four workbooks,
// into the site's backup folder (made when missing). A copy that fails is passed over and
// leaves its older copy in place; gives the number that failed.
int MakeBakCopies(const std::string& companyFolder, const std::string& siteFolder);

// Today as the system's long date, the form the backup dates are stored in.
std::string LongDateToday();

}  // namespace corvanel
