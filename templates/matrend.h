#pragma once
// matrend.vts: the history and trend report template.
namespace corvanel {
class Book;
namespace templates {

void BuildMatrend(Book& book);        // the layout of every group but Dravel
void BuildMatrendDravel(Book& book);  // the Dravel layout: 26 report sheets, data on 27
// The trend report templates of a trend profile (matrendp.vts, matrendp26.vts).
void BuildTrendTemplate(Book& book);
void BuildTrendTemplateDravel(Book& book);

}  // namespace templates
}  // namespace corvanel
