#include "printing/direct_prints.h"


#include <algorithm>
#include <exception>
#include <optional>

#include "platform/book.h"
#include "platform/dialogs.h"
#include "platform/print_sheet.h"
#include "platform/printers.h"
#include "printing/print_dialog.h"
#include "printing/print_kinds.h"
#include "session/session_state.h"
#include "workbooks/maparam.h"

namespace corvanel::printing {

namespace {

struct MappingLayout {
    int sheet, first, last;
    const char* area;
    const char* titles;
};

MappingLayout LayoutOf(MappingPrint kind) {
    switch (kind) {
    case MappingPrint::Analysis: return {3, 4001, 6094, "A4001:C6094", ""};
    case MappingPrint::Schedules: return {3, 1, 3600, "A3:C3600", "A1:IV2"};
    case MappingPrint::Statistics: break;
    }
    return {2, 2401, 3160, "A2404:C3160", "A2401:IV2403"};
}

}  // namespace

void PrintMappingSheet(Book& maHead, MappingPrint kind, PrintJob& job) {
    const MappingLayout l = LayoutOf(kind);
    maHead.ReadFile(Session().SiteFolder + "mahead.vts");
    maHead.SetActiveSheet(l.sheet);
    for (int row = l.first; row <= l.last; ++row)
        if (maHead.CellText(l.sheet, row, 5) == "Not Used") maHead.SetRowsHidden(row, row, true);
    maHead.SetPrintScale(60, false, 1, 1);
    maHead.Print().topMargin = 1;
    maHead.SetPrintAreaRef(l.area);
    maHead.SetPrintTitles(l.titles);
    job.Add(maHead);
}

void PrintSummaryCodes(Book& maParam, Book& maData, Book& maReport, PrintJob& job) {
    const SessionState& s = Session();
    maParam.ReadFile(s.CompanyFolder + "maparam.vts");
    maData.ReadFile(s.SiteFolder + "madata.vts");
    maReport.ReadFile(s.SiteFolder + "mareport.vts");
    maReport.BindExternal("madata.vts", &maData);
    maReport.Recalc();
    maReport.SetActiveSheet(1);
    const bool standard = IsStandard();
    // Summaries 1 to 3: report sheets 22 to 24, and their rows of the department table.
    for (int i = 1; i <= 3; ++i) {
        const int sheet = 21 + i;
        maReport.SetActiveSheet(sheet);
        if (IsDravel()) {
            maReport.SetColsHidden(32, 50, true);
            maReport.SetColsHidden(5, 28, true);
        } else if (standard) {
            maReport.SetColsHidden(1, 15, true);
            maReport.DeleteRange(1, 39, 16384, 39, ShiftDirection::Columns);
            maReport.DeleteRange(1, 20, 16384, 36, ShiftDirection::Columns);
        } else {
            maReport.SetColsHidden(1, 11, true);
            maReport.SetColsHidden(16, 27, true);
        }
        maReport.SetPrintAreaRef(CellText(maParam, maparam::DepartmentTable.SummaryArea(sheet)));
        const int split = static_cast<int>(CellNumber(maParam, maparam::DepartmentTable.SplitRow(sheet)));
        const bool twoPages = TwoPages(maParam, sheet);
        const int first = standard ? 101 : split;
        if (!twoPages && first >= 1) maReport.SetRowsHidden(first, standard ? 105 : split + 3, true);
        if (twoPages && first > 1) maReport.AddRowPageBreak(first);
        maReport.SetPrintScale(100, true, 1, 1);
        PrintSettings& p = maReport.Print();
        p.header.clear();
        p.footer.clear();
        p.topMargin = 1;
        p.hCentre = true;
        p.landscape = false;
        p.gridLines = false;
        job.Add(maReport);
    }
}

void PrintValidationControls(Book& maData, PrintJob& job) {
    maData.ReadFile(Session().SiteFolder + "madata.vts");
    constexpr int kSheet = 3;
    maData.SetActiveSheet(kSheet);
    maData.SetColWidth(1, 1, 32000);
    maData.SetSelection(3, 1, 150, 1);
    maData.SetFontSize(10);
    maData.SetRowHeight(3, 150, 210);
    maData.SetSelection(1, 1, 1, 1);
    maData.SetPrintTitles("A1:IV2");
    maData.SetPrintAreaRef("A3:A" + maData.CellText(kSheet, 4, 9));
    for (int row = 1; row <= 150; ++row)
        if (maData.CellText(kSheet, row, 1) == "Hidden") maData.SetRowsHidden(row, row, true);
    PrintSettings& p = maData.Print();
    p.gridLines = false;
    p.header.clear();
    p.footer = "&L&08 Printed - &D&R&08  Page - &P";
    p.topMargin = 0.5;
    p.leftMargin = 0.5;
    p.rightMargin = 0.5;
    job.Add(maData);
}

void RebuildReportFile(Book& maData, Book& maReport) {
    const SessionState& s = Session();
    maData.ReadFile(s.SiteFolder + "madata.vts");
    maReport.ReadFile(s.SiteFolder + "mareport.vts");
    // Removing columns recalculates what referred to them: against the site's data.
    maReport.BindExternal("madata.vts", &maData);
    for (int sheet = 1; sheet <= 37 && sheet <= maReport.SheetCount(); ++sheet) {
        maReport.SetActiveSheet(sheet);
        maReport.SetRowHeight(2, 16384, 255);
        const int last = std::max(maReport.LastRow(sheet), 1);
        for (int row = 2; row <= last; ++row)
            if (maReport.CellText(sheet, row, 39) == "W" || maReport.CellText(sheet, row, 32) == "W")
                maReport.SetRowHeight(row, row, 360);
        maReport.DeleteRange(1, 51, 16384, 256, ShiftDirection::Columns);
        maReport.SetSelection(1, 1, 1, 1);
    }
    maReport.SetActiveSheet(1);
    maReport.SetSelection(1, 1, 1, 1);
    maReport.WriteFile(s.SiteFolder + "mareport.vts", FileType::Workbook);
    maReport.BindExternal("madata.vts", nullptr);
}

bool PrintDirect(const std::string& document, const std::string& title,
                 const std::function<void(PrintJob&)>& print) {
    std::string pdfPath;
    if (CurrentPrinter() == kPdfFilePrinter) {
        const std::optional<std::string> path = AskPdfPath(document, title);
        if (!path) return false;
        pdfPath = *path;
    }
    try {
        PrintJob job(document, pdfPath);
        print(job);
        job.Finish();
        return true;
    } catch (const std::exception& e) {
        TheDialogs().Msg(std::string("Nothing was printed - ") + e.what(), title, Buttons::OK,
                         Icon::Exclamation);
        return false;
    }
}

}  // namespace corvanel::printing
