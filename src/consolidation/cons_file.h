#pragma once
// The consolidation file export: the consolidated data book saved, in the workbook format,
// with the 25 department and summary reports of the report template stacked on its sheet 4,
// all as values, under the path that the user confirms.
#include <string>

namespace corvanel {

class Book;
class Corvanel;

// The layout of a consolidation file, the one of both exports that write one (this one and
// a site's own "Corvanel file"): sheets 1 to 3 of data (A1:AX6100) frozen to values; report
// sheets 1 to 25 (rows 1-499, A:CV) frozen in place and stacked on sheet 4, 500 rows apart,
// as the values and formats they hold (nothing is re-evaluated, so a workbook name the
// report reads never turns into #REF!), with the column widths of the sheet report was
// loaded on; for the "Dravel" group the zeros of the statistics row (J2950:BE2950) emptied.
// Sheet 1 is left active at A1. Throws std::runtime_error when report has too few sheets.
void LayConsolidationFile(Book& data, Book& report, bool dravel);

// The consolidated data book made into the file's content: sheets 1 to 3 frozen to values,
// the report template `templatePath` read into `report` over the data, its report sheets
// 1 to 25 stacked on sheet 4 as values with the template's column widths, and for the
// "Dravel" group the zeros of the statistics row emptied. Sheet 1 is left active at A1.
void MakeConsolidationFile(Book& data, Book& report, const std::string& templatePath, bool dravel);

// Consolidation > Export Consolidation > As Corvanel Consolidation File...
void ExportConsolidationFile(Corvanel& w);

}  // namespace corvanel
