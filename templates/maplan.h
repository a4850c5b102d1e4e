#pragma once
// maplan.vts: the budget import's template for the extra schedule figures.
namespace corvanel {
class Book;
namespace templates {

void BuildMaplan(Book& book);

}  // namespace templates
}  // namespace corvanel
