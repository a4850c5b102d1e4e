#include "printing/page_setup.h"

#include <algorithm>
#include <cmath>

#include "platform/book.h"
#include "platform/print_sheet.h"
#include "session/session_state.h"

namespace corvanel::printing {

int PageSetupColumn(const std::string& formMode) {
    if (formMode == "Accounts") return kAccountsColumn;
    if (formMode == "Schedules") return kSchedulesColumn;
    if (formMode == "Reports" || formMode == "Trends") return kReportsColumn;
    if (formMode == "AccountsMap") return kMappingColumn;
    if (formMode == "AcctAnal") return kAnalysisColumn;
    return 0;
}

void LoadPageSetup(const Book& param, int column) {
    SessionState& s = Session();
    s.TopMargin = param.CellNumber(1, kTopMarginRow, column);
    s.BottomMargin = param.CellNumber(1, kBottomMarginRow, column);
    s.LeftMargin = param.CellNumber(1, kLeftMarginRow, column);
    s.RightMargin = param.CellNumber(1, kRightMarginRow, column);
    s.FooterMargin = param.CellNumber(1, kFooterMarginRow, column);
    s.CentreAcross = param.CellText(1, kCentreAcrossRow, column);
    s.CentreDown = param.CellText(1, kCentreDownRow, column);
    s.RevisionInFooter = param.CellText(1, kRevisionRow, column);
}

void StorePageSetup(Book& param, int column) {
    const SessionState& s = Session();
    param.SetCellNumber(1, kTopMarginRow, column, s.TopMargin);
    param.SetCellNumber(1, kBottomMarginRow, column, s.BottomMargin);
    param.SetCellNumber(1, kLeftMarginRow, column, s.LeftMargin);
    param.SetCellNumber(1, kRightMarginRow, column, s.RightMargin);
    param.SetCellNumber(1, kFooterMarginRow, column, s.FooterMargin);
    param.SetCellText(1, kCentreAcrossRow, column, s.CentreAcross);
    param.SetCellText(1, kCentreDownRow, column, s.CentreDown);
    param.SetCellText(1, kRevisionRow, column, s.RevisionInFooter);
}

int MarginPosition(double inches) {
    if (!std::isfinite(inches)) return 0;
    const double position = std::nearbyint(4 * inches);  // the default rounding: halves to even
    return static_cast<int>(std::clamp(position, 0.0, double(kMarginListEntries - 1)));
}

std::string StandardFooter() {
    std::string footer = "&L&09          Printed - &D @ &T";
    if (Session().RevisionInFooter == "Y") footer += "&CRevision - " + Session().RevisionNumber;
    return footer;
}

void PrintWithPageSetup(Book& book, int sheet, const SheetPrint& how, PrintJob& job) {
    const SessionState& s = Session();
    book.SetActiveSheet(sheet);
    if (how.fontRows > 0 && s.PrintFontSize > 0) {
        book.SetSelection(1, 1, how.fontRows, 50);
        book.SetFontSize(s.PrintFontSize);
        book.SetSelection(1, 1, 1, 1);
    }
    book.SetPrintAreaRef(how.area);
    if (how.scale)
        book.SetPrintScale(how.scale->percent, how.scale->fit, how.scale->pagesWide, how.scale->pagesTall);
    PrintSettings& p = book.Print();
    p.topMargin = s.TopMargin;
    p.bottomMargin = s.BottomMargin;
    p.leftMargin = s.LeftMargin;
    p.rightMargin = s.RightMargin;
    p.footerMargin = s.FooterMargin;
    p.hCentre = s.CentreAcross == "Y";
    p.vCentre = s.CentreDown == "Y";
    p.footer = how.footer ? *how.footer : StandardFooter();
    if (how.headerAndGrid) {
        p.header.clear();
        p.gridLines = false;
    }
    if (how.landscape) p.landscape = *how.landscape;
    job.Add(book);
}

}  // namespace corvanel::printing
