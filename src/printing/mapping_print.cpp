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
#include "workbooks/mahead.h"

namespace corvanel::printing {

namespace {

using mahead::kLines;
using mahead::ListTable;

// Widths in 1/256 characters: the longest description, and the second text ("SALES").
constexpr int kTextWidth = 40 * 256, kSecondWidth = 12 * 256;

// Hides department d's lines on the line sheet (rows from its heading list).
void HideDepartment(Book& head, int d) {
    const int first = static_cast<int>(CellNumber(head, ListTable.DepartmentFirstLine(d)));
    const int last = static_cast<int>(CellNumber(head, ListTable.DepartmentLastLine(d)));
    if (first >= 1 && last >= first && last <= 16384) head.SetRowsHidden(first, last, true);
}

}  // namespace

void PrintAccountsMapping(PrintBooks& books, const PrintRequest& request, PrintJob& job) {
    SessionState& s = Session();
    Book& head = books.MaHead;
    head.ReadFile(s.SiteFolder + "mahead.vts");
    head.SetActiveSheet(kLines);
    SetCellText(head, mahead::LinesPrintSwitch, "H");
    head.Recalc();
    for (int row = 1; row <= mahead::kLastAccountsRow; ++row)
        if (CellText(head, mahead::MaLines.At(row, mahead::ma_col::Used)) == "Not Used")
            head.SetRowsHidden(row, row, true);
    if (request.all) {
        for (int d = 1; d <= mahead::kDepartments; ++d)
            if (CellText(head, ListTable.DepartmentUsed(d)) == "N") HideDepartment(head, d);
    } else {
        s.DeptName = request.entry;
        for (int d = 1; d <= mahead::kDepartments; ++d)
            if (CellText(head, ListTable.DepartmentName(d)) != s.DeptName) HideDepartment(head, d);
    }
    // The line sheet keeps the default widths: its descriptions would run into the second
    // texts beside them.
    head.SetColWidth(mahead::ma_col::Text, mahead::ma_col::Text, kTextWidth);
    head.SetColWidth(mahead::ma_col::Second, mahead::ma_col::Second, kSecondWidth);
    SheetPrint how;
    how.fontRows = 0;
    how.headerAndGrid = false;
    if (request.summaries) {
        // The in-use column, as far down as the schedule structure reaches.
        head.ClearRange(1, mahead::ma_col::Used, mahead::kLastShRow, mahead::ma_col::Used, ClearKind::All);
        how.area = "A1:G2400";
    } else {
        how.area = "A1:D2400";
    }
    // One copy, whatever the copies box says.
    PrintWithPageSetup(head, kLines, how, job);
}

}  // namespace corvanel::printing
