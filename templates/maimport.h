#pragma once
// The parser workbook maimport.vts: sheet 1 takes the cleaned trial balance, sheets 2 to
// 18 turn it into a plain list of codes and balances, one sheet per accounting system.
#include <string_view>

namespace corvanel {
class Book;

namespace templates {

void BuildMaimport(Book& book);

namespace maimport {
constexpr int kInputSheet = 1;
constexpr int kFirstParserSheet = 2;
constexpr int kLastParserSheet = 18;
// Control cells of a parser sheet (row, column): F1 code length, F2 lines to parse,
// F3 total of column B to the penny.
constexpr int kControlCol = 6;
constexpr int kCodeLengthRow = 1, kLineCountRow = 2, kTotalRow = 3;
// Sheet 16 ("EG") fills J:N down as well as A:D.
constexpr int kExtraFirstCol = 10, kExtraLastCol = 14;

// The parser sheet of a system code, 0 for "S", "E" and anything unknown.
int ParserSheet(std::string_view systemCode);
}  // namespace maimport

}  // namespace templates
}  // namespace corvanel
