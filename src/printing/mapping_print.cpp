// The accounts mapping: the line definitions of the site's headings, one department or all
// of those in use, with or without their summary codes.
#include <string>

#include "platform/book.h"
#include "platform/print_sheet.h"
#include "printing/page_setup.h"
#include "printing/print_dialog.h"
#include "printing/print_kinds.h"
#include "printing/print_run.h"
#include "session/session_state.h"

namespace corvanel::printing {

namespace {

constexpr int kLines = 2, kLists = 1;
constexpr int kLastLine = 2400;

// Hides department d's lines on the line sheet (rows from its heading list).
void HideDepartment(Book& head, int d) {
    const int first = static_cast<int>(head.CellNumber(kLists, 4 + d, 9));
    const int last = static_cast<int>(head.CellNumber(kLists, 4 + d, 10));
    if (first >= 1 && last >= first && last <= 16384) head.SetRowsHidden(first, last, true);
}

}  // namespace

void PrintAccountsMapping(PrintBooks& books, const PrintRequest& request, PrintJob& job) {
    SessionState& s = Session();
    Book& head = books.MaHead;
    head.ReadFile(s.SiteFolder + "mahead.vts");
    head.SetActiveSheet(kLines);
    head.SetCellText(kLines, 1, 11, "H");
    head.Recalc();
    for (int row = 1; row <= kLastLine; ++row)
        if (head.CellText(kLines, row, 5) == "Not Used") head.SetRowsHidden(row, row, true);
    if (request.all) {
        for (int d = 1; d <= 21; ++d)
            if (head.CellText(kLists, 4 + d, 8) == "N") HideDepartment(head, d);
    } else {
        s.DeptName = request.entry;
        for (int d = 1; d <= 21; ++d)
            if (head.CellText(kLists, 4 + d, 7) != s.DeptName) HideDepartment(head, d);
    }
    SheetPrint how;
    how.fontRows = 0;
    how.headerAndGrid = false;
    if (request.summaries) {
        head.ClearRange(1, 5, 6100, 5, ClearKind::All);
        how.area = "A1:G2400";
    } else {
        how.area = "A1:D2400";
    }
    // One copy, whatever the copies box says.
    PrintWithPageSetup(head, kLines, how, job);
}

}  // namespace corvanel::printing
