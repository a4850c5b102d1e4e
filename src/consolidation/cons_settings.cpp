/*
 * Moves the consolidation settings between the two workbooks and a plain struct that a window can
 * show and edit. Reading fills the struct from cells, applying puts it back into the books in
 * memory, and saving writes those books to disk. Applying must therefore come before saving, on
 * the same two books.
 */
#include "consolidation/cons_settings.h"

#include <stdexcept>

#include "platform/book.h"
#include "platform/file_set.h"
#include "workbooks/macons.h"
#include "workbooks/maparam.h"

namespace corvanel {

namespace mp = maparam;

namespace {

// The stored form of a flag. A blank cell read as off is written back as "N".
const char* YN(bool on) { return on ? "Y" : "N"; }

}  // namespace

ConsolidationSettings ReadConsolidationSettings(const Book& param, const Book& cons) {
    ConsolidationSettings s;
    // Here anything but "N" counts as on, a blank cell included, whereas the flags below need an
    // exact "Y".
    s.twoPagePrinting = CellText(param, mp::TwoPagePrinting) != "N";
    for (int d = 1; d <= mp::kDepartments; ++d) {
        ConsolidatedDepartment& dep = s.departments[d - 1];
        dep.consolidated = CellText(param, mp::DepartmentTable.Consolidate(d)) == "Y";
        // With 2-Page Printing off the boxes are hidden and stay unticked.
        dep.twoPages = s.twoPagePrinting && CellText(param, mp::TwoPageTable.Consolidated(d)) == "Y";
        dep.choosable = !CellText(param, mp::TwoPageTable.Marker(d)).empty();
        dep.enabled = CellText(param, mp::DepartmentTable.Marker(d)) == "ENABLED";
        dep.label = CellText(param, mp::DepartmentTable.Caption(d));
        // The stored name is kept for display even when the department is not enabled; only the
        // editable name is then left empty.
        dep.caption = CellText(cons, macons::ListTable.DepartmentName(d));
        dep.name = dep.enabled ? dep.caption : std::string();
    }
    for (int k = 1; k <= mp::kSchedules; ++k) {
        ConsolidatedSchedule& sch = s.schedules[k - 1];
        sch.name = CellText(param, mp::ScheduleTable.Name(k));
        sch.consolidated = CellText(param, mp::ScheduleTable.Consolidate(k)) == "Y";
    }
    return s;
}

void ApplyConsolidationSettings(const ConsolidationSettings& s, Book& param, Book& cons) {
    // Checked before the first cell is set, so this failure leaves both books as they were.
    if (cons.SheetCount() < macons::kHeadings)
        throw std::runtime_error("macons.vts has no consolidation headings sheet.");
    for (int d = 1; d <= mp::kDepartments; ++d) {
        const ConsolidatedDepartment& dep = s.departments[d - 1];
        SetCellText(param, mp::DepartmentTable.Consolidate(d), YN(dep.consolidated));
        SetCellText(param, mp::TwoPageTable.Consolidated(d), YN(dep.twoPages));
    }
    for (int k = 1; k <= mp::kSchedules; ++k)
        SetCellText(param, mp::ScheduleTable.Consolidate(k), YN(s.schedules[k - 1].consolidated));

    // The consolidate flags of departments 1-21 (not the summaries) into macons.vts.
    const workbooks::Cell from1 = mp::DepartmentTable.Consolidate(1);
    // The first and last cells fix one block for a single copy: with flags at row 44 + d,
    // departments 1 to 21 are rows 45 to 65.
    const workbooks::Cell from21 = mp::DepartmentTable.Consolidate(macons::kFlaggedDepartments);
    const workbooks::Cell to1 = macons::ListTable.DepartmentUsed(1);
    const workbooks::Cell to21 = macons::ListTable.DepartmentUsed(macons::kFlaggedDepartments);
    // Copies from the param cells set above, so it must follow that loop or macons.vts would get
    // the old flags.
    cons.CopyRangeFrom(to1.sheet, to1.row, to1.col, to21.row, to21.col, *param.BookHandle(), from1.sheet,
                       from1.row, from1.col, from21.row, from21.col);

    for (int d = 1; d <= macons::kReports; ++d) {
        const workbooks::Cell c = macons::ListTable.DepartmentName(d);
        try {
            SetCellEntry(cons, c, s.departments[d - 1].name);
        } catch (const std::invalid_argument&) {
            // Typed like a formula but none: kept as the text typed.
            SetCellText(cons, c, s.departments[d - 1].name);
        }
    }
    // Comes last, so that formulas see both the copied flags and the new names.
    cons.Recalc();
}

void SaveConsolidationBooks(Book& param, Book& cons, const std::string& companyFolder) {
    FileSet files;
    // Both books are staged before Commit, so a failure in staging the second comes before the
    // first has been committed.
    files.StageBook(cons, companyFolder + "macons.vts");
    files.StageBook(param, companyFolder + "maparam.vts");
    files.Commit();
}

}  // namespace corvanel
