#pragma once
// matrend.vts: the history and trend report template.
namespace corvanel {
class Book;
namespace templates {

void BuildMatrend(Book& book);        // the layout of every group but Dravel
void BuildMatrendDravel(Book& book);  // the Dravel layout: 26 report sheets, data on 27

}  // namespace templates
}  // namespace corvanel
