/*
 * Puts the company's code length into one parser sheet, or leaves the length stored there
 * standing.
 */
#include "generate/parser_code_length.h"

#include "platform/book.h"
#include "workbooks/maimport.h"
#include "workbooks/maparam.h"

namespace corvanel {

void TakeCompanyCodeLength(Book& import, int sheet, const Book& param) {
    // "SA" (the last sheet), "E" and "S" take no length.
    constexpr int kFirst = maimport::kFirstParserSheet, kLast = maimport::kLastParserSheet - 1;
    if (sheet < kFirst || sheet > kLast || sheet > import.SheetCount()) return;
    if (CellText(param, maparam::NominalCodeLength).empty()) return;
    const double length = CellNumber(param, maparam::NominalCodeLength);
    // Zero or a negative number counts as no length: the sheet keeps its own.
    if (length > 0) SetCellNumber(import, maimport::CodeLength(sheet), length);
}

}  // namespace corvanel
