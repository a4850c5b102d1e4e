#include "exports/export_text_template.h"

#include <QString>

#include <cmath>

#include "exports/export_dest.h"
#include "platform/book.h"
#include "platform/dialogs.h"
#include "session/busy.h"
#include "session/session_state.h"
#include "workbooks/madata.h"
#include "workbooks/mahead.h"
#include "workbooks/matext.h"

namespace corvanel::exports {

namespace {

// The count as the cell gives it: a whole number without decimals.
std::string CountText(const Book& b, workbooks::Cell c) {
    const double n = CellNumber(b, c);
    if (std::isfinite(n) && n == std::floor(n)) return std::to_string(static_cast<long long>(n));
    return CellText(b, c);
}

// The line of the layout that stands for row w of the department table's working layout
// (MA rows up to 3124 as they are, schedule row s at 3124 + s); 0 for none.
int LineOfWorkingRow(int w) {
    using namespace matext;
    if (w <= mahead::kTextFileScheduleBase) return w >= kFirstMaRow ? MaLineRow(w) : 0;
    const int sh = w - mahead::kTextFileScheduleBase;
    if (sh >= kFirstShRow && sh <= kLastShRow) return ShLineRow(sh);
    return 0;
}

// Every line names its department, as in the standard layout's file: the table of the
// site's headings gives each department's rows. The table counts in the standard file's
// working layout, where schedule rows lie over MA rows 3125-3160; this layout keeps those
// account lines (personnel sections 6 and 7), and they belong to the entry that runs to the
// working layout's last account row.
void NameDepartments(Book& text, const Book& heads) {
    const mahead::TextFileDepartments& t = mahead::TextFileDepartmentTable;
    const int lastAccountRow = mahead::kTextFileScheduleBase;
    std::string lastAccountDept;
    for (int n = 1; n <= mahead::kTextFileDepartments; ++n) {
        const double first = CellNumber(heads, t.FirstRow(n)), last = CellNumber(heads, t.LastRow(n));
        if (!std::isfinite(first) || !std::isfinite(last) || first < 1 || last > matext::kDataRows) continue;
        const std::string dept = QString::fromStdString(CellText(heads, t.Text(n))).toUpper().toStdString();
        for (int w = static_cast<int>(first); w <= static_cast<int>(last); ++w)
            if (const int line = LineOfWorkingRow(w)) text.SetCellText(matext::kLayout, line, matext::col::Dept, dept);
        if (first <= lastAccountRow && lastAccountRow <= last) lastAccountDept = dept;
    }
    if (lastAccountDept.empty()) return;
    for (int m = lastAccountRow + 1; m <= matext::kLastMaRow; ++m)
        text.SetCellText(matext::kLayout, matext::MaLineRow(m), matext::col::Dept, lastAccountDept);
}

}  // namespace

bool BuildTemplateText(Book& text, Book& data, const Book& heads, const std::string& siteNo,
                       const std::string& monthText) {
    SessionState& s = Session();
    using namespace matext;
    text.ReadFile(s.RootFolder + "matext.vts");

    text.SetActiveSheet(kData);
    text.CopyValuesFrom(kData, 1, 1 + kDataOffset, data, madata::kData, 1, 1, kDataRows, kDataCols);
    text.CopyRangeFrom(kData, 1, kMaCodeCol, kCodeRows, kMaCodeCol, text, kData, 1, kMaCodeSource, kCodeRows, kMaCodeSource);
    text.CopyRangeFrom(kData, 1, kShCodeCol, kCodeRows, kShCodeCol, text, kData, 1, kShCodeSource, kCodeRows, kShCodeSource);

    SetBusyProgress(30);
    text.Recalc();
    text.SetActiveSheet(kLayout);
    text.FreezeValues(kLayout, 1, 1, kDataRows, col::LastFrozen);
    text.DeleteSheets(kData, 1);
    NameDepartments(text, heads);

    SetBusyProgress(50);
    const int first = static_cast<int>(CellNumber(text, FirstLineRow));
    const int last = static_cast<int>(CellNumber(text, LastLineRow));
    for (int r = std::max(first, 1); r <= last && r <= kDataRows; ++r) {
        text.SetCellText(kLayout, r, col::SiteNo, siteNo);
        text.SetCellText(kLayout, r, col::Month, monthText);
    }
    if (last >= 1 && last <= kDataRows) {
        const double control = data.CellNumber(madata::kControls,
                                               static_cast<int>(CellNumber(data, madata::ControlTotalRow)), 5);
        text.SetCellNumber(kLayout, last, col::Keep, control);
    }
    // Marked lines without values go, a run at a time from the bottom.
    int runEnd = 0;
    const int top = std::max(first, 1);
    for (int r = std::min(last, kDataRows); r >= top; --r) {
        const bool drop = text.CellText(kLayout, r, col::Mark) == kDeleteMark &&
                          text.CellNumber(kLayout, r, col::Keep) == 0 && text.CellNumber(kLayout, r, col::Budget) == 0;
        if (drop) {
            if (!runEnd) runEnd = r;
        } else if (runEnd) {
            text.DeleteRange(r + 1, 1, runEnd, 1, ShiftDirection::Rows);
            runEnd = 0;
        }
    }
    if (runEnd) text.DeleteRange(top, 1, runEnd, 1, ShiftDirection::Rows);

    SetBusyProgress(70);
    text.Recalc();
    if (CellNumber(text, UnmappedCount) != 0) {
        s.Answer = AsAnswer(TheDialogs().Msg(
            "WARNING - The text file contains " + CountText(text, UnmappedCount) +
                " unmapped codes - the export will be aborted - you should contact support for assistance",
            "Export Error", Buttons::OK, Icon::Critical));
        try {
            text.WriteFile(s.RootFolder + "textexporterror.xlsx", FileType::Excel);
        } catch (const std::exception& e) {
            s.Answer = AsAnswer(TheDialogs().Msg(
                std::string("The copy of the text-export template for support could not be saved: ") + e.what(),
                kExportTitle, Buttons::OK, Icon::Exclamation));
        }
        EndBusy();
        return false;
    }
    SetBusyProgress(90);
    text.DeleteRange(1, col::Unmapped, 1, col::Unmapped, ShiftDirection::Columns);
    text.DeleteRange(1, col::FirstDropped - 1, 1, col::LastDropped - 1, ShiftDirection::Columns);
    text.SetSelection(1, 1, 1, 1);
    return true;
}

}  // namespace corvanel::exports
