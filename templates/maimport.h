#pragma once
// The parser workbook maimport.vts as an installation provides it; its cells are named in
// workbooks/maimport.h.
namespace corvanel {
class Book;

namespace templates {

// Sheet 1 the input, sheets 2 to 18 one parser per accounting system.
void BuildMaimport(Book& book);

}  // namespace templates
}  // namespace corvanel
