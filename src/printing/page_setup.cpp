/*
 * Carries page settings between a column of the parameter workbook, the session and a sheet about
 * to be printed. LoadPageSetup and StorePageSetup are mirror images over the same eight session
 * variables. PrintWithPageSetup uses whatever those variables hold, so the wanted column has to be
 * loaded before it is called.
 */
#include "printing/page_setup.h"

#include <algorithm>
#include <cmath>

#include "platform/book.h"
#include "platform/print_sheet.h"
#include "session/session_state.h"
#include "workbooks/maparam.h"

namespace corvanel::printing {

namespace page = maparam::page;

void LoadPageSetup(const Book& param, int column) {
    SessionState& s = Session();
    s.TopMargin = CellNumber(param, page::At(column, page::TopMargin));
    s.BottomMargin = CellNumber(param, page::At(column, page::BottomMargin));
    s.LeftMargin = CellNumber(param, page::At(column, page::LeftMargin));
    s.RightMargin = CellNumber(param, page::At(column, page::RightMargin));
    s.FooterMargin = CellNumber(param, page::At(column, page::FooterMargin));
    // Only "Y" switches a flag on; a blank or any other text counts as off.
    s.CentreAcross = CellText(param, page::At(column, page::CentreAcross)) == "Y";
    s.CentreDown = CellText(param, page::At(column, page::CentreDown)) == "Y";
    s.RevisionInFooter = CellText(param, page::At(column, page::RevisionInFooter)) == "Y";
}

// Changes the loaded book only; writing the file is left to the caller. A setting added here needs
// its counterpart in LoadPageSetup.
void StorePageSetup(Book& param, int column) {
    const SessionState& s = Session();
    SetCellNumber(param, page::At(column, page::TopMargin), s.TopMargin);
    SetCellNumber(param, page::At(column, page::BottomMargin), s.BottomMargin);
    SetCellNumber(param, page::At(column, page::LeftMargin), s.LeftMargin);
    SetCellNumber(param, page::At(column, page::RightMargin), s.RightMargin);
    SetCellNumber(param, page::At(column, page::FooterMargin), s.FooterMargin);
    SetCellText(param, page::At(column, page::CentreAcross), s.CentreAcross ? "Y" : "N");
    SetCellText(param, page::At(column, page::CentreDown), s.CentreDown ? "Y" : "N");
    SetCellText(param, page::At(column, page::RevisionInFooter), s.RevisionInFooter ? "Y" : "N");
}

int MarginPosition(double inches) {
    // NaN would pass through the clamp, and its conversion to int is undefined.
    if (!std::isfinite(inches)) return 0;
    // 0.75 inches gives position 3; 0.625 gives 2.5 and so 2, while 0.875 gives 3.5 and so 4.
    const double position = std::nearbyint(4 * inches);  // the default rounding: halves to even
    return static_cast<int>(std::clamp(position, 0.0, double(maparam::kMarginEntries - 1)));
}

std::string StandardFooter() {
    std::string footer = "&L&09          Printed - &D @ &T";
    if (Session().RevisionInFooter) footer += "&CRevision - " + Session().RevisionNumber;
    return footer;
}

void PrintWithPageSetup(Book& book, int sheet, const SheetPrint& how, PrintJob& job) {
    const SessionState& s = Session();
    book.SetActiveSheet(sheet);
    // A session font size of 0 leaves the sheet's own fonts, as fontRows 0 does.
    if (how.fontRows > 0 && s.PrintFontSize > 0) {
        book.SetSelection(1, 1, how.fontRows, 50);
        book.SetFontSize(s.PrintFontSize);
        book.SetSelection(1, 1, 1, 1);
    }
    book.SetPrintAreaRef(how.area);
    // Scale declares pagesTall before pagesWide, but the call passes pagesWide first.
    if (how.scale)
        book.SetPrintScale(how.scale->percent, how.scale->fit, how.scale->pagesWide, how.scale->pagesTall);
    PrintSettings& p = book.Print();
    p.topMargin = s.TopMargin;
    p.bottomMargin = s.BottomMargin;
    p.leftMargin = s.LeftMargin;
    p.rightMargin = s.RightMargin;
    p.footerMargin = s.FooterMargin;
    p.hCentre = s.CentreAcross;
    p.vCentre = s.CentreDown;
    // An unset footer means the standard one; a footer set to empty text is used as it is.
    p.footer = how.footer ? *how.footer : StandardFooter();
    if (how.headerAndGrid) {
        p.header.clear();
        p.gridLines = false;
    }
    if (how.landscape) p.landscape = *how.landscape;
    job.Add(book);
}

}  // namespace corvanel::printing
