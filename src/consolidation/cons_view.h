#pragma once
// The consolidated view's build: the consolidation build in the view's own books, the
// report template titled and frozen to values, laid out as one book of department, summary
// and schedule sheets in the company's print order, prepared as for print with the view's
// own steps, and the reports the consolidation settings leave out removed. Nothing is
// written to disk.
namespace corvanel {

class Book;

struct ConsolidatedViewBooks {
    Book& MaReport;  // the grid: the consolidated report as shown
    Book& Template;  // the report template, titled, frozen and given the consolidated names
    Book& MaData;
    Book& MaCons;
    Book& MaParam;
};

// The whole build with the busy state, ending on the first remaining sheet with its tabs
// shown. SiteFolder and SiteName are put back and the busy state ended on every way out.
// Throws std::exception when a workbook cannot be read.
void BuildConsolidatedView(const ConsolidatedViewBooks& books);

// From the titled and frozen template (temp, 37 sheets) into view: department d's sheet at
// its print position, the schedules after them in template order; widths and heights by
// position. Then each sheet prepared, and the reports not consolidated removed.
void AssembleConsolidatedView(Book& view, Book& temp, const Book& param);

}  // namespace corvanel
