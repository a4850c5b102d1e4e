#pragma once
// The two consolidation exports of the current site: the Excel consolidation file (every
// report sheet at a fixed block of one sheet, values only) and the Corvanel consolidation
// file (the site's data workbook frozen to values, with its report pages on sheet 4).
#include <string>

namespace corvanel {
class Book;
class Corvanel;
}  // namespace corvanel

namespace corvanel::exports {

// Department and summary sheet k at rows 200k-199..200k, columns 1-50; schedule s at rows
// 200s-199..200s, columns 51-100; the first sheet of an emptied out.
void BuildExcelConsolidation(Book& report, Book& out);

void ExportExcelCons(Corvanel& window);       // As Excel Consolidation File
void ExportCorvanelFile(Corvanel& window);    // As Corvanel Consolidation File (and toolbar)

}  // namespace corvanel::exports
