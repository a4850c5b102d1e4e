#pragma once
// The consolidation file export: the consolidated data book saved, in the workbook format,
// with the 25 department and summary reports of the report template stacked on its sheet 4,
// all as values, under the path that the user confirms.
#include <string>

namespace corvanel {

class Book;
class Corvanel;

// The consolidated data book made into the file's content: sheets 1 to 3 frozen to values,
// the report template `templatePath` read into `report` over the data, its report sheets
// 1 to 25 stacked on sheet 4 as values with the template's column widths, and for the
// "Dravel" group the zeros of the statistics row emptied. Sheet 1 is left active at A1.
void MakeConsolidationFile(Book& data, Book& report, const std::string& templatePath, bool dravel);

// Consolidation > Export Consolidation > As Corvanel Consolidation File...
void ExportConsolidationFile(Corvanel& w);

}  // namespace corvanel
