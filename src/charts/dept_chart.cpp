/*
 * Builds the current site's department charts from a template workbook and opens the window that
 * shows or prints them. ViewCharts runs the build first, because both windows read the file it
 * saves at DepartmentChartPath(). The session state carries the choices onward: the build sets
 * PeriodNumber, and ChooseDepartmentChart sets the sheet, row and column from which a chart window
 * later reads its range address.
 */
#include "charts/dept_chart.h"

#include <algorithm>

#include "charts/dept_chart_windows.h"
#include "platform/book.h"
#include "platform/dialogs.h"
#include "platform/work_folder.h"
#include "session/busy.h"
#include "session/command_table.h"
#include "session/main_window.h"
#include "session/session_state.h"
#include "workbooks/machart.h"
#include "workbooks/madate.h"
#include "workbooks/maparam.h"

namespace corvanel {

namespace {

// Freezes one column of a chart block: the template's figures of months 1 to `months` as
// values, the later months empty.
void Freeze(Book& chart, const machart::Block& block, int fromCol, int toCol, int months) {
    // The figures travel by clipboard, so it is emptied first to keep earlier contents from being
    // pasted in their place.
    Clipboard::Instance().Clear();
    Clipboard::Wait(100);
    // All twelve months are cleared, not just those about to be filled. With months = 4, rows 1 to
    // 4 are pasted and rows 5 to 12 stay empty.
    chart.ClearRange(block.MonthRow(1), toCol, block.MonthRow(12), toCol, ClearKind::Contents);
    // With 0 months the column stays empty; going on would select from month 1 back to month 0.
    if (months < 1) return;
    chart.SetSelection(block.MonthRow(1), fromCol, block.MonthRow(months), fromCol);
    chart.CopySelection();
    Clipboard::Wait(100);
    chart.SetSelection(block.MonthRow(1), toCol, block.MonthRow(months), toCol);
    chart.PasteValues();
}

}  // namespace

void BuildDepartmentCharts(Book& maDate, Book& maHist, Book& maChart,
                           const std::function<void(int)>& progress) {
    SessionState& s = Session();
    maDate.ReadFile(s.CompanyFolder + "madate.vts");
    // Stored in the session, so the period outlasts this build.
    s.PeriodNumber = static_cast<int>(CellNumber(maDate, madate::CurrentPeriod));
    maHist.ReadFile(s.SiteFolder + "mahist.vts");
    const std::string path = s.RootFolder + "machart.vts";
    maChart.ReadFile(path);
    if (maChart.SheetCount() < machart::kDepartments)
        throw std::runtime_error(path + " has fewer than " + std::to_string(machart::kDepartments) +
                                 " department sheets");
    // The two source books are bound under their file names before the recalculation, so that the
    // template's formulas can read them.
    maChart.BindExternal("madate.vts", &maDate);
    maChart.BindExternal("mahist.vts", &maHist);
    maChart.Recalc();
    // A period outside 1-12 (the moment of a year end) freezes no more than the year holds.
    const int months = std::clamp(s.PeriodNumber, 0, 12);
    namespace c = machart::col;
    for (int d = 1; d <= machart::kDepartments; ++d) {
        // Freeze passes no sheet number and works on the active sheet, so the sheet must be
        // selected first.
        maChart.SetActiveSheet(d);
        for (const machart::Block& block : {machart::Values, machart::Units}) {
            Freeze(maChart, block, c::ActualFormula, c::Actual, months);
            Freeze(maChart, block, c::CumulativeFormula, c::CumulativeActual, months);
        }
        // Multiplying before the integer division keeps the steps: of 21 sheets, the first gives
        // 4, the tenth 47 and the last 100.
        if (progress) progress(100 * d / machart::kDepartments);
    }
    // Brings whatever depends on the frozen columns up to date before the save.
    maChart.Recalc();
    // The template in the root stays as installed: the built charts are this user's own.
    maChart.WriteFile(DepartmentChartPath(), FileType::Workbook);
    // The caller owns both books, so maChart must not keep pointers to them after the build.
    maChart.BindExternal("madate.vts", nullptr);
    maChart.BindExternal("mahist.vts", nullptr);
}

std::string DepartmentChartPath() { return RunFolder() + "machart.vts"; }

void ViewCharts(Corvanel& main, DepartmentChartUse use) {
    if (!main.CheckDepartments()) return;
    BeginBusy();
    SetBusyText("  Generating chart data - please wait...   ");
    Book maChart;
    try {
        BuildDepartmentCharts(main.MaDate, main.MaHist, maChart, SetBusyProgress);
    } catch (...) {
        // The busy display is ended on failure too, then the same exception goes on to the caller.
        // On success it ends before the modal window opens.
        EndBusy();
        throw;
    }
    EndBusy();
    if (use == DepartmentChartUse::Print) {
        DepartmentChartPrintWindow window;
        window.Load();
        TheDialogs().ShowModal(window);
    } else {
        DepartmentChartSelectWindow window;
        window.Load();
        TheDialogs().ShowModal(window);
    }
}

void PrintCharts(Corvanel& main) {
    if (!main.CheckDepartments()) return;
    ViewCharts(main, DepartmentChartUse::Print);
}

std::vector<std::string> SiteDepartmentNames(const Book& param, int site) {
    std::vector<std::string> names;
    // Only an exact "Y" counts; a blank or a lower-case "y" leaves the department out.
    for (int d = 1; d <= machart::kDepartments; ++d)
        if (CellText(param, maparam::DepartmentTable.Site(d, site)) == "Y")
            names.push_back(CellText(param, maparam::SiteDepartmentName(d, site)));
    return names;
}

int DepartmentOfName(const Book& param, int site, const std::string& name) {
    for (int d = 1; d <= machart::kDepartments; ++d)
        if (CellText(param, maparam::SiteDepartmentName(d, site)) == name) return d;
    return 0;
}

void ChooseDepartmentChart(const Book& param, const std::string& name, bool units, bool cumulative) {
    SessionState& s = Session();
    s.DeptName = name;
    // A result of 0 means no match and skips the assignment.
    if (const int d = DepartmentOfName(param, s.SiteNumber, name)) s.SheetNumber = d;
    // Row and column together pick the cell that holds the range address. Units with cumulative
    // data, for example, takes the Units block's range row and the cumulative range column. The
    // chart windows read the caption from column 1 of the row above.
    s.CurrentRow = units ? machart::Units.rangeRow : machart::Values.rangeRow;
    s.ColumnNumber = cumulative ? machart::kCumulativeRangeCol : machart::kMonthlyRangeCol;
    s.ChartDataKind = cumulative ? ChartData::Cumulative : ChartData::Monthly;
}

}  // namespace corvanel

namespace corvanel {

void RegisterDepartmentChartCommands(CommandTable& table) {
    // Both entries end in ViewCharts and differ only in the use they pass.
    table.Add("mnuViewChart", [](Corvanel& main) { ViewCharts(main, DepartmentChartUse::View); });
    table.Add("mnuPrintChart", [](Corvanel& main) { PrintCharts(main); });
}

}  // namespace corvanel
