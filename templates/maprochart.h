#pragma once
// maprochart.vts: the profile chart template.
namespace corvanel {
class Book;
namespace templates {

void BuildMaprochart(Book& book);

}  // namespace templates
}  // namespace corvanel
