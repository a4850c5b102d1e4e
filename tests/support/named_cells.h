#pragma once
// Cells of a workbook on disk by a named cell of src/workbooks/ (maparam::ImportFile),
// read fresh each time.
#include <string>

#include "workbooks/cell.h"

namespace corvanel::test {

std::string CellTextOf(const std::string& path, workbooks::Cell cell);
double CellNumberOf(const std::string& path, workbooks::Cell cell);

}  // namespace corvanel::test
