#pragma once
// The formatted Excel accounts export: the site's report workbook, frozen to its stored
// values, rebuilt sheet by sheet in the site's department print order with the company's
// report options applied, and written as one Excel workbook.
#include <string>
#include "workbooks/layout_group.h"

namespace corvanel {
class Book;
class Corvanel;
}  // namespace corvanel

namespace corvanel::exports {

// What the formatted workbook depends on besides the two books.
struct FormattedOptions {
    int site = 1;                // the current site's number (its maparam column)
    Layout layoutGroup = Layout::Other;
    std::string revision;        // shown in the page footer
};

// Freezes report (the site's mareport.vts as loaded) to values, names its department sheets
// with the site's names, and builds the exported workbook into out. Throws on a report that
// lacks sheets or a site name the workbook cannot take as a sheet name.
void BuildFormattedAccounts(Book& report, const Book& param, Book& out, const FormattedOptions& options);

// File > Export Accounts > As Excel File (and the toolbar's Export Excel).
void ExportExcelFormatted(Corvanel& window);

}  // namespace corvanel::exports
