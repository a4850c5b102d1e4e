#pragma once
// The consolidated Excel export: the consolidated department, summary and schedule reports
// as one formatted Excel workbook, in the company's print order, frozen to values, with the
// company's hiding of columns and rows, a fixed page setup and the consolidated titles;
// reports that are not set to consolidate are left out.
#include <string>

namespace corvanel {

class Book;
class Corvanel;

// Sheet names from department captions: a caption that is not a valid sheet name, or that
// another sheet of the book already carries, is made one (characters a sheet name may not
// hold become "-", the length is cut to 31, a clash gets the sheet's number).
void NameSheet(Book& book, int sheet, const std::string& name);

// The consolidated report book (the build's report template, recalculated over the
// consolidated data) turned into the export workbook in `temp`: titles and values, names,
// the print order, hiding, page setup and the deletions of reports not consolidated.
// `param` holds maparam.vts; the report options come from the session.
void AssembleConsolidatedExcel(Book& report, Book& temp, const Book& param);

// Consolidation > Export Consolidation > As Excel File...
void ExportConsolidatedExcel(Corvanel& w);

}  // namespace corvanel
