#pragma once
// matext.vts: the group Tolverin's text-export template; its cells are named in
// workbooks/matext.h.
namespace corvanel {
class Book;
namespace templates {

void BuildMatext(Book& book);

}  // namespace templates
}  // namespace corvanel
