#include "generate/parser_code_length.h"

#include "platform/book.h"
#include "workbooks/maparam.h"

namespace corvanel {

void TakeCompanyCodeLength(Book& import, int sheet, const Book& param) {
    constexpr int kFirst = 2, kLast = 17;  // "SA" (18), "E" and "S" take no length
    if (sheet < kFirst || sheet > kLast || sheet > import.SheetCount()) return;
    if (CellText(param, maparam::NominalCodeLength).empty()) return;
    const double length = CellNumber(param, maparam::NominalCodeLength);
    if (length > 0) import.SetCellNumber(sheet, 1, 6, length);
}

}  // namespace corvanel
