#pragma once
// The company's active sites as the period end walks them.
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

}  // namespace corvanel
