#pragma once
// The accounts view build: the current site's report workbook mareport.vts as a read-only
// copy arranged like the printed accounts. Department and summary sheets stand in the
// company's print order under the site's own names, with values only; the company's report
// options hide columns and zero lines, the marker columns are out of sight, the parts and
// fast-fit blocks are folded away as in print, and the sheets of departments and schedules
// the site does not use are removed. Nothing is written to disk.
namespace corvanel {

class Book;

// Reads CompanyFolder's maparam.vts into param (the five report options go into the session)
// and the stored values of SiteFolder's mareport.vts (temp is the working copy when the file
// is not of the program's own format), and builds the view into view, ending with sheet 1
// active. Throws std::exception when a workbook cannot be read.
void BuildAccountsView(Book& view, Book& temp, Book& param);


}  // namespace corvanel
