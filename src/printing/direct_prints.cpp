/*
 * Sends saved workbooks to a printer or PDF file without a print dialog, and rebuilds the layout
 * of the report workbook. A print function reads its files into the caller's books, hides or
 * removes what should not appear, sets the print area and settings, and adds the book to the job.
 * PrintDirect creates that job and finishes it, so the print functions only add to it and let
 * failures rise as exceptions. A sheet has to be made active before it is changed, since calls
 * such as SetRowsHidden name no sheet.
 */
#include "printing/direct_prints.h"


#include <algorithm>
#include <exception>
#include <optional>
#include <string>

#include "platform/book.h"
#include "platform/dialogs.h"
#include "platform/print_sheet.h"
#include "platform/printers.h"
#include "printing/print_dialog.h"
#include "printing/print_kinds.h"
#include "session/session_state.h"
#include "workbooks/madata.h"
#include "workbooks/mahead.h"
#include "workbooks/maparam.h"
#include "workbooks/mareport.h"

namespace corvanel::printing {

namespace {

// Rows first..last are examined for lines out of use; the print area takes columns A:C from
// areaFirst, the title rows (none when titleLast is 0) run from first to titleLast.
struct MappingLayout {
    int sheet, usedCol, first, last, areaFirst, titleLast;
};

// Analysis has no title rows. The other two kinds end their titles one row above the print area,
// so the heading is not printed twice on the first page: schedules have titles down to
// kSchedulesCaptionRow and an area from the row below it. Statistics leaves the switch and takes
// the last return.
MappingLayout LayoutOf(MappingPrint kind) {
    switch (kind) {
    case MappingPrint::Analysis:
        return {mahead::kSchedules, mahead::sh_col::Used, mahead::kFirstAnalysisPrintRow,
                mahead::kLastAnalysisPrintRow, mahead::kFirstAnalysisPrintRow, 0};
    case MappingPrint::Schedules:
        return {mahead::kSchedules, mahead::sh_col::Used, mahead::SchedulesTitle.row,
                mahead::kLastSchedulePrintRow, mahead::kSchedulesCaptionRow + 1,
                mahead::kSchedulesCaptionRow};
    case MappingPrint::Statistics: break;
    }
    return {mahead::kLines, mahead::ma_col::Used, mahead::kFirstStatisticsPrintRow, mahead::kLastMaRow,
            mahead::StatisticsTitleRow(1), mahead::StatisticsTitleRow(1) - 1};
}

}  // namespace

void PrintMappingSheet(Book& maHead, MappingPrint kind, PrintJob& job) {
    const MappingLayout l = LayoutOf(kind);
    // Nothing below shows a hidden row again, so the print counts on starting from the file as
    // saved.
    maHead.ReadFile(Session().SiteFolder + "mahead.vts");
    maHead.SetActiveSheet(l.sheet);
    // The hidden rows stay inside the print area set below; hiding them is what keeps them off the
    // paper.
    for (int row = l.first; row <= l.last; ++row)
        if (CellText(maHead, workbooks::Cell{l.sheet, row, l.usedCol}) == "Not Used") maHead.SetRowsHidden(row, row, true);
    maHead.SetPrintScale(60, false, 1, 1);
    maHead.Print().topMargin = 1;
    maHead.SetPrintAreaRef("A" + std::to_string(l.areaFirst) + ":C" + std::to_string(l.last));
    // The titles take whole rows, since IV is column 256. With first 2 and titleLast 4 the text
    // would be A2:IV4.
    maHead.SetPrintTitles(l.titleLast == 0 ? std::string()
                                           : "A" + std::to_string(l.first) + ":IV" + std::to_string(l.titleLast));
    job.Add(maHead);
}

namespace {

// The Standard summary-code print removes the tall-row marker and the columns T:AJ, which
// brings the code view from AK to T.
constexpr int kRemovedCodeCols = mareport::StandardColumns.marker2 - mareport::StandardColumns.ytdActual + 1;

// The summary's company line and title over its codes (column `col`), where its print area
// starts: without them a page of codes does not say whose they are.
void TitleTheCodes(Book& report, int sheet, int col) {
    CellFormat title;
    title.bold = true;
    title.fontSize = 12;
    // Only the column changes: both texts keep their rows, so the copies stand above the codes in
    // the same order. `col` is a position in the sheet as it stands at the call, after any columns
    // have been removed.
    for (const workbooks::Cell& cell : {mareport::Caption(sheet), mareport::Title(sheet)}) {
        report.SetCellText(sheet, cell.row, col, report.CellText(sheet, cell.row, cell.col));
        report.SetFormat(sheet, cell.row, col, cell.row, col, title);
    }
}

}  // namespace

void PrintSummaryCodes(Book& maParam, Book& maData, Book& maReport, PrintJob& job) {
    const SessionState& s = Session();
    maParam.ReadFile(s.CompanyFolder + "maparam.vts");
    maData.ReadFile(s.SiteFolder + "madata.vts");
    maReport.ReadFile(s.SiteFolder + "mareport.vts");
    // The report refers to madata.vts by name. Binding that name to the loaded book before Recalc
    // makes the summaries take their figures from the site data just read.
    maReport.BindExternal("madata.vts", &maData);
    maReport.Recalc();
    maReport.SetActiveSheet(1);
    const bool standard = IsStandard();
    // Summaries 1 to 3: report sheets 22 to 24, and their rows of the department table.
    for (int i = 1; i <= 3; ++i) {
        const int sheet = mareport::SummarySheet(i);
        maReport.SetActiveSheet(sheet);
        if (IsDravel()) {
            for (const auto& range : mareport::kDravelCodeHidden) maReport.SetColsHidden(range.first, range.last, true);
        } else if (standard) {
            const mareport::Columns& c = mareport::StandardColumns;
            // The columns before the text are hidden, not deleted, so they keep their numbers. The
            // two deletions close up the sheet, and the second one counts its columns as they
            // stand after the first.
            maReport.SetColsHidden(1, c.text - 1, true);
            maReport.DeleteRange(1, c.tall, mareport::kLastRow, c.tall, ShiftDirection::Columns);
            maReport.DeleteRange(1, c.ytdActual, mareport::kLastRow, c.marker2, ShiftDirection::Columns);
        } else {
            for (const auto& range : mareport::kOtherCodeHidden) maReport.SetColsHidden(range.first, range.last, true);
        }
        // The standard code column is a number from the full layout, so the removed columns come
        // off it: T to AJ is 20 to 36, 17 columns, and AK at 37 lands on 20, which is T.
        TitleTheCodes(maReport, sheet, standard ? mareport::StandardCodeColumns.code - kRemovedCodeCols
                                                : mareport::OtherCodeColumns.code);
        // Set after the deletions, so the area text has to fit the reduced sheet.
        maReport.SetPrintAreaRef(CellText(maParam, maparam::DepartmentTable.SummaryArea(sheet)));
        const int split = static_cast<int>(CellNumber(maParam, maparam::DepartmentTable.SplitRow(sheet)));
        const bool twoPages = TwoPages(maParam, sheet);
        // The standard layout has a fixed split row; otherwise the parameter workbook gives it.
        const int first = standard ? mareport::kStandardSplitRow : split;
        // On a single page the second heading would interrupt the list, so its rows are hidden.
        // With first 40 and three heading rows, rows 40 to 42 go. On two pages the heading stays
        // and a page break is set at that row instead.
        if (!twoPages && first >= 1)
            maReport.SetRowsHidden(first, first + mareport::SecondHeadingRows(standard) - 1, true);
        if (twoPages && first > 1) maReport.AddRowPageBreak(first);
        maReport.SetPrintScale(100, true, 1, 1);
        PrintSettings& p = maReport.Print();
        p.header.clear();
        p.footer.clear();
        p.topMargin = 1;
        p.hCentre = true;
        p.landscape = false;
        p.gridLines = false;
        // Added once per pass, while this summary is the active sheet, so the three summaries
        // become parts of one job.
        job.Add(maReport);
    }
}

void PrintValidationControls(Book& maData, PrintJob& job) {
    maData.ReadFile(Session().SiteFolder + "madata.vts");
    using madata::kChecks;
    const int textCol = madata::CheckTable.PrintText(0).col;
    const int first = madata::kFirstCheckRow, last = madata::kLastCheckPrintRow;
    maData.SetActiveSheet(kChecks);
    // Column widths count in 1/256 of a character, so 32000 is 125 characters.
    maData.SetColWidth(textCol, textCol, 32000);
    // SetFontSize names no cells and works on the selection, so the check texts are selected first
    // and the selection goes back to A1 afterwards.
    maData.SetSelection(first, textCol, last, textCol);
    maData.SetFontSize(10);
    maData.SetRowHeight(first, last, 210);
    maData.SetSelection(1, 1, 1, 1);
    maData.SetPrintTitles("A1:IV2");
    // The cell holds the number of the last row to print: 60 gives A3:A60. The area starts at row
    // 3 because rows 1 and 2 are already the repeated titles.
    maData.SetPrintAreaRef("A3:A" + CellText(maData, madata::LastCheckRow));
    for (int row = 1; row <= last; ++row)
        if (CellText(maData, workbooks::Cell{kChecks, row, textCol}) == "Hidden") maData.SetRowsHidden(row, row, true);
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
    using mareport::kLastRow;
    const int tallStandard = mareport::StandardColumns.tall, tallOther = mareport::OtherColumns.tall;
    for (int sheet = 1; sheet <= mareport::kSheets && sheet <= maReport.SheetCount(); ++sheet) {
        maReport.SetActiveSheet(sheet);
        // Every row goes back to the normal height first, so a row that has lost its marker does
        // not stay tall.
        maReport.SetRowHeight(mareport::kTitleRow, kLastRow, mareport::kRowHeight);
        const int last = std::max(maReport.LastRow(sheet), 1);
        // A "W" in the marker column of either layout counts, so the rebuild need not ask which
        // layout the site uses. The markers are read before this sheet loses columns, while both
        // column numbers still hold.
        for (int row = mareport::kTitleRow; row <= last; ++row)
            if (CellText(maReport, workbooks::Cell{sheet, row, tallStandard}) == "W" ||
                CellText(maReport, workbooks::Cell{sheet, row, tallOther}) == "W")
                maReport.SetRowHeight(row, row, mareport::kTallRowHeight);
        maReport.DeleteRange(1, mareport::kLastKeptCol + 1, kLastRow, mareport::kLastCol, ShiftDirection::Columns);
        maReport.SetSelection(1, 1, 1, 1);
    }
    // The first sheet and cell A1 are chosen before the save, so that the file does not keep the
    // last sheet of the loop as its active one.
    maReport.SetActiveSheet(1);
    maReport.SetSelection(1, 1, 1, 1);
    maReport.WriteFile(s.SiteFolder + "mareport.vts", FileType::Workbook);
    // Ends the report's tie to maData once the file is written.
    maReport.BindExternal("madata.vts", nullptr);
}

bool PrintDirect(const std::string& document, const std::string& title,
                 const std::function<void(PrintJob&)>& print) {
    std::string pdfPath;
    if (CurrentPrinter() == kPdfFilePrinter) {
        // Asked before the job exists, so cancelling leaves nothing to undo. For any other printer
        // pdfPath stays empty.
        const std::optional<std::string> path = AskPdfPath(document, title);
        if (!path) return false;
        pdfPath = *path;
    }
    try {
        // The job lives inside the try block: when `print` or Finish throws, it is destroyed
        // before the message appears.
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
