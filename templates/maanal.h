#pragma once
// maanal.vts: the account analysis print template (cells named in src/workbooks/maanal.h).
namespace corvanel {
class Book;
namespace templates {
void BuildMaanal(Book& book);
}  // namespace templates
}  // namespace corvanel
