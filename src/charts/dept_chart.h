#pragma once
// Department charts: the build of machart.vts for the current site (the template's formulas
// read the site's history and the company's periods; the actual figures are frozen as values
// for the months up to the current period and the workbook saved in the run's own folder,
// the root's template staying as installed), the View Charts
// and Print Charts commands, and the site's list of departments the two selection windows
// offer.
#include <functional>
#include <string>
#include <vector>

namespace corvanel {

class Book;
class Corvanel;

// Builds the department charts: reads madate.vts (CompanyFolder) into maDate and sets
// PeriodNumber from it, mahist.vts (SiteFolder) into maHist, the template machart.vts of
// RootFolder into maChart, recalculates, freezes the 21 department sheets and saves it as
// DepartmentChartPath(). `progress` hears 0-100 after each sheet. Throws std::runtime_error
// (naming the file) when a workbook cannot be read or saved.
void BuildDepartmentCharts(Book& maDate, Book& maHist, Book& maChart,
                           const std::function<void(int)>& progress = {});

// The built department charts the chart windows read: machart.vts in the run's own folder.
std::string DepartmentChartPath();

// What the built department charts are for: the selection window that shows one, or the
// print window.
enum class DepartmentChartUse { View, Print };

// The View Charts procedure (menu "View Charts..."): the departments check, the build, then
// the window of `use`.
void ViewCharts(Corvanel& main, DepartmentChartUse use);
// "Print Charts...": the departments check, then View Charts for printing.
void PrintCharts(Corvanel& main);

// The site's departments as its selection lists show them: the site's own names of the
// departments it uses (maparam.vts site column, rows 45-65 "Y"), in department order.
std::vector<std::string> SiteDepartmentNames(const Book& param, int site);
// The department a listed name stands for: the first d (1-21) whose site name equals it;
// 0 when none does.
int DepartmentOfName(const Book& param, int site, const std::string& name);

// The hand-over to the Chart window for a choice of the selection windows: SheetNumber (left
// as it was when the name matches no department), DeptName, CurrentRow (units or values
// block), ColumnNumber and ChartDataKind (cumulative or monthly).
void ChooseDepartmentChart(const Book& param, const std::string& name, bool units, bool cumulative);

}  // namespace corvanel

namespace corvanel {
class CommandTable;
// The Charts menu: mnuViewChart and mnuPrintChart.
void RegisterDepartmentChartCommands(CommandTable& table);
}  // namespace corvanel
