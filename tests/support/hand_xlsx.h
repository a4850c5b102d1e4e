#pragma once
// Packages made by hand, as other programs write them: a zip archive of given parts, and a
// one-sheet .xlsx around given sheet XML.
#include <string>
#include <utility>
#include <vector>

namespace corvanel::test {

// A zip archive of the given entries, the first one stored uncompressed (ODF's mimetype).
void WriteZip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries);

// A minimal .xlsx whose one sheet, "Data", holds `sheetData` (the <sheetData> children).
// With absoluteTargets the relationships name their parts from the package root
// (Target="/xl/worksheets/sheet1.xml"), as openpyxl writes them.
void WriteMinimalXlsx(const std::string& path, const std::string& sheetData, bool absoluteTargets = false);

}  // namespace corvanel::test
