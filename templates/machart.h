#pragma once
// machart.vts: the department chart template.
namespace corvanel {
class Book;
namespace templates {

void BuildMachart(Book& book);

}  // namespace templates
}  // namespace corvanel
