#include "periodend/restore_extract.h"

#include <QString>

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "generate/write_month.h"
#include "periodend/backup_set.h"
#include "platform/book.h"
#include "platform/book_data.h"
#include "workbooks/madata.h"
#include "workbooks/madbase.h"
#include "workbooks/mahead.h"
#include "workbooks/mahist.h"

namespace corvanel {

namespace {

// Values of a block as a copy and paste of values leaves them: the same cells written in the
// same order, what reads them recalculated as a paste would, and both books' active sheet and
// selection where the copy and the paste put them. Straight across rather than through the
// clipboard, which would first take a copy of every cell of the block.
void PasteValues(Book& dst, int dstSheet, int row1, int col1, int row2, int col2, Book& src,
                 int srcSheet, int srcRow1, int srcCol1) {
    const int srcRow2 = srcRow1 + (row2 - row1), srcCol2 = srcCol1 + (col2 - col1);
    src.SetActiveSheet(srcSheet);
    src.SetSelection(srcRow1, srcCol1, srcRow2, srcCol2);
    dst.SetActiveSheet(dstSheet);
    dst.SetSelection(row1, col1, row2, col2);
    dst.CopyValuesFrom(dstSheet, row1, col1, src, srcSheet, srcRow1, srcCol1, srcRow2, srcCol2, true);
}

// Whether a paste of `from` as a value leaves the cell `to` (nullptr: none) exactly as it
// is. Every field of the value counts, a number to the bit: what is kept must write the
// same bytes. An empty cell with no format of its own would be dropped, so it changes.
bool PasteKeeps(const Cell* to, const Value& from) {
    if (!to) return from.IsEmpty();
    if (to->formula) return false;
    const Value& v = to->value;
    if (v.IsEmpty() && to->format == 0) return false;
    return v.kind == from.kind && v.error == from.error && v.boolean == from.boolean &&
           std::memcmp(&v.number, &from.number, sizeof v.number) == 0 && v.text == from.text;
}

// Marks the rows (from row1) of dst's block that a paste of values from src would change.
void MarkChangedRows(const Book& dst, int dstSheet, int row1, int col1, int row2, int col2, const Book& src,
                     int srcSheet, int srcRow1, int srcCol1, std::vector<char>& changed) {
    static const Value kNothing;
    const Sheet& to = dst.Data().sheets.at(dstSheet - 1);
    const Sheet& from = src.Data().sheets.at(srcSheet - 1);
    const int srcRow2 = srcRow1 + (row2 - row1);
    constexpr int kNone = std::numeric_limits<int>::max();
    for (int c = col1; c <= col2; ++c) {
        const Column& targets = to.columns[c - 1];
        const Column& sources = from.columns[srcCol1 + (c - col1) - 1];
        auto t = targets.lower_bound(row1);
        auto f = sources.lower_bound(srcRow1);
        for (;;) {
            const int tr = t != targets.end() && t->first <= row2 ? t->first : kNone;
            const int fr = f != sources.end() && f->first <= srcRow2 ? row1 + (f->first - srcRow1) : kNone;
            const int r = std::min(tr, fr);
            if (r == kNone) break;
            if (!PasteKeeps(tr == r ? &t->second : nullptr, fr == r ? f->second.value : kNothing))
                changed[static_cast<std::size_t>(r - row1)] = 1;
            if (tr == r) ++t;
            if (fr == r) ++f;
        }
    }
}

// The values of src's block over rows row1 to row2, columns col1 to col2, of each of dst's
// sheets, left as PasteValues leaves them, selections and all; but only the rows where a
// cell changes go through the clipboard (nearby ones together). The rows left alone are
// not marked changed: only for a book recalculated whole next.
void PasteChangedValues(Book& dst, const std::vector<int>& dstSheets, int row1, int col1, int row2, int col2,
                        Book& src, int srcSheet, int srcRow1, int srcCol1) {
    // A gap shorter than this between changed rows is pasted with them: one paste costs
    // more than a few rows of cells.
    constexpr int kGap = 32;
    const int rows = row2 - row1 + 1;
    std::vector<char> changed;
    for (const int sheet : dstSheets) {
        changed.assign(static_cast<std::size_t>(rows), 0);
        MarkChangedRows(dst, sheet, row1, col1, row2, col2, src, srcSheet, srcRow1, srcCol1, changed);
        for (int i = 0; i < rows; ++i) {
            if (!changed[static_cast<std::size_t>(i)]) continue;
            int last = i;
            for (int j = i + 1; j < rows && j <= last + kGap; ++j)
                if (changed[static_cast<std::size_t>(j)]) last = j;
            PasteValues(dst, sheet, row1 + i, col1, row1 + last, col2, src, srcSheet, srcRow1 + i, srcCol1);
            i = last;
        }
        dst.SetActiveSheet(sheet);
        dst.SetSelection(row1, col1, row2, col2);
    }
    src.SetActiveSheet(srcSheet);
    src.SetSelection(srcRow1, srcCol1, srcRow1 + (row2 - row1), srcCol1 + (col2 - col1));
}

// A block of the backup book back where it was taken from.
void Block(Book& dst, int dstSheet, int dstCol1, const Book& backup, int col1, int col2,
           int row1, int row2) {
    CopyRowsInUse(dst, dstSheet, row1, dstCol1, row2, dstCol1 + (col2 - col1), backup, mabackup::kSheet, col1);
}

// The headings' line definitions, row for row, into rows firstRow to lastRow, columns 1 to
// lastCol, of the target's sheet.
void PasteLineDefinitions(Book& dst, int dstSheet, int firstRow, int lastRow, int lastCol,
                          Book& head) {
    PasteValues(dst, dstSheet, firstRow, 1, lastRow, lastCol, head, mahead::kLines,
                mahead::kFirstMaRow, mahead::ma_col::Text);
}

// The same into each of the sheets of a book that is recalculated whole next, where they
// mostly stand already.
void PasteChangedLineDefinitions(Book& dst, const std::vector<int>& dstSheets, int firstRow, int lastRow,
                                 int lastCol, Book& head) {
    PasteChangedValues(dst, dstSheets, firstRow, 1, lastRow, lastCol, head, mahead::kLines, mahead::kFirstMaRow,
                       mahead::ma_col::Text);
}

void Progress(const SiteRestoreContext& c, int value) {
    if (c.progress) c.progress(value);
}

void Ready(const SiteRestoreContext& c, const Book& book) {
    if (c.ready) c.ready(book);
}

// The row of the last nominal code (a number or a text) of the records, 0 when none.
int LastCodeRow(const Book& db) {
    const Column& codes = db.Data().sheets.at(madbase::kRecords - 1).columns[madbase::rec::Code - 1];
    for (auto it = codes.rbegin(); it != codes.rend(); ++it)
        if (it->first >= madbase::kFirstRecordRow && (it->second.value.IsNumber() || it->second.value.IsText()) &&
            !(it->second.value.IsText() && it->second.value.text.empty()))
            return it->first;
    return 0;
}

std::string Upper(const std::string& s) { return QString::fromStdString(s).toUpper().toStdString(); }

}  // namespace

void RestoreSiteBooks(const SiteRestoreBooks& b, const SiteRestoreContext& c) {
    using namespace mabackup;
    namespace rec = madbase::rec;
    const Book& backup = b.MaBackup;
    const bool tolverin = c.layoutGroup == Layout::Tolverin;
    const bool dravel = c.layoutGroup == Layout::Dravel;

    // Headings, recalculated so that the line definitions derived from them follow: once,
    // as a whole, rather than also for the block as it lands.
    Ready(c, backup);
    Ready(c, b.MaHead);
    {
        NoAutoRecalc quiet(b.MaHead);
        Block(b.MaHead, mahead::kHeadings, mahead::line_col::Text, backup, kHeadingsCol,
              kLastHeadingsCol, mahead::kFirstImportedRow, mahead::kLastImportedRow);
        b.MaHead.SetActiveSheet(mahead::kHeadings);
        b.MaHead.SetActiveCell(1, 1);
        b.MaHead.Recalc();
    }
    Progress(c, 15);

    // History: the five years, last year's schedule months, and the line definitions.
    Ready(c, b.MaHist);
    b.MaHist.SetAutoRecalc(false);
    for (int sheet = mahist::kCurrentYear; sheet <= mahist::kLastYearSheet; ++sheet)
        Block(b.MaHist, sheet, mahist::kFirstMonthCol, backup, HistoryCol(sheet), HistoryCol(sheet) + 11,
              mahist::kFirstRow, mahist::kLastMaRow);
    Block(b.MaHist, mahist::kLastYear, mahist::kFirstScheduleMonthCol, backup, kLastYearMonthsCol,
          kLastLastYearMonthsCol, mahist::kFirstRow, mahist::kLastShRow);
    // The same definitions on every year's sheet.
    std::vector<int> years;
    for (int sheet = mahist::kCurrentYear; sheet <= mahist::kLastYearSheet; ++sheet) years.push_back(sheet);
    PasteChangedLineDefinitions(b.MaHist, years, mahist::kFirstLineRow, mahist::kLastMaRow, mahist::line::Flag,
                                b.MaHead);
    b.MaHist.SetActiveSheet(mahist::kCurrentYear);
    b.MaHist.SetActiveCell(1, 1);
    // Every formula of the history reads the months just copied: one whole recalculation
    // costs less than picking out the readers of so many changed cells.
    b.MaHist.Recalc();
    b.MaHist.SetAutoRecalc(true);
    Progress(c, 20);

    // Nominal database: records, the layout's own columns and the switch codes; then the
    // record count and the formulas of the to-date and check columns over every record.
    Book& db = b.MaDbase;
    Ready(c, db);
    using madbase::kFirstRecordRow, madbase::kLastRecordRow, madbase::kRecords;
    db.SetAutoRecalc(false);
    bool recomputeMovement = false;
    Block(db, kRecords, rec::Code, backup, kRecordsCol, kLastRecordsCol, kFirstRecordRow, kLastRecordRow);
    if (tolverin) {
        Block(db, kRecords, rec::LastMonthCode, backup, kTolverinCol, kLastTolverinCol, kFirstRecordRow,
              kLastRecordRow);
        Block(db, kRecords, rec::MonthMovement, backup, kMonthEndCol, kMonthEndCol, kFirstRecordRow,
              kLastRecordRow);
    } else {
        Block(db, kRecords, rec::LastMonthEnd, backup, kMonthEndCol, kMonthEndCol, kFirstRecordRow,
              kLastRecordRow);
        // The month movement as it was; an archive made before it was carried leaves it to
        // be worked out below, as Generate does.
        if (backup.CellText(kSheet, kTitleRow, kMovementCol) == kMovementTitle)
            Block(db, kRecords, rec::MonthMovement, backup, kMovementCol, kMovementCol,
                  kFirstRecordRow, kLastRecordRow);
        else
            recomputeMovement = true;
    }
    Block(db, madbase::kSwitches, 1, backup, kSwitchesCol, kLastSwitchesCol,
          madbase::kFirstSwitchSheetRow, madbase::kLastSwitchSheetRow);
    // The record count the workbook computes (the last code's row less 4), taken from the
    // codes themselves so that the book is recalculated once, at the end.
    const int lastCode = LastCodeRow(db);
    const int count = lastCode == 0 ? 0 : lastCode - (kFirstRecordRow - 1);
    // In the kind the book keeps it: some hold the count as its text.
    if (CellValue(db, madbase::RecordCount).IsText())
        SetCellText(db, madbase::RecordCount, std::to_string(count));
    else
        SetCellNumber(db, madbase::RecordCount, count);
    db.SetActiveSheet(kRecords);
    // The record template's formulas of the to-date and check columns.
    const workbooks::Cell formulaFrom = madbase::RecordTemplate(rec::BalanceToDate);
    const workbooks::Cell formulaTo = madbase::RecordTemplate(rec::Check);
    db.CopyRange(kFirstRecordRow, rec::BalanceToDate, kFirstRecordRow, rec::Check, formulaFrom.row,
                   formulaFrom.col, formulaTo.row, formulaTo.col);
    if (count > 0)
        db.FillDown(kFirstRecordRow, rec::BalanceToDate, count + kFirstRecordRow - 1, rec::Check);
    PasteChangedLineDefinitions(db, {madbase::kLists}, mahead::kFirstMaRow, madbase::kLastMaRow,
                                mahead::ma_col::Flag, b.MaHead);
    db.SetActiveSheet(madbase::kLists);
    db.SetActiveCell(1, 1);
    // The whole book once: turning automatic recalculation back on first would recalculate
    // what the pastes touched, only for the full recalculation to do it all again.
    db.Recalc();
    if (recomputeMovement) {
        NoAutoRecalc quiet(db);
        db.ClearRange(kFirstRecordRow, rec::MonthMovement, kLastRecordRow, rec::MonthMovement,
                      ClearKind::Contents);
        for (int r = kFirstRecordRow; r < kFirstRecordRow + count; ++r)
            db.SetCellNumber(kRecords, r, rec::MonthMovement,
                             db.CellNumber(kRecords, r, rec::BalanceToDate) -
                                 db.CellNumber(kRecords, r, rec::LastMonthEnd));
    }
    // The movements written just now: what reads them is recalculated as auto-recalc
    // comes back on, the rest is settled.
    db.SetAutoRecalc(true);
    Progress(c, 30);

    // Data: current figures and schedules, last year's schedule values of this period and
    // the one before, the caption and period cells.
    Book& data = b.MaData;
    Ready(c, data);
    namespace ma = madata::ma;
    namespace sh = madata::sh;
    using madata::kData, madata::kFirstMaRow, madata::kLastMaRow, madata::kFirstShRow,
        madata::kLastShRow;
    data.SetAutoRecalc(false);
    Block(data, kData, ma::BackedUpFirst, backup, kCumulativesCol, kLastCumulativesCol, kFirstMaRow,
          kLastMaRow);
    Block(data, kData, sh::Ledger, backup, kScheduleCol, kLastScheduleCol, kFirstShRow, kLastShRow);
    Block(data, kData, madata::kFirstMonthTotalCol, backup, kScheduleMonthsCol,
          kLastScheduleMonthsCol, kFirstShRow, kLastShRow);
    if (!dravel && c.periodNumber >= 1 && c.periodNumber <= 12) {
        const int same = mahist::ScheduleMonthCol(c.periodNumber + 1);
        const int before = mahist::ScheduleMonthCol(c.periodNumber);
        static_assert(kFirstShRow == mahist::kFirstRow && kLastShRow == mahist::kLastShRow);
        CopyRowsInUse(data, kData, kFirstShRow, sh::LastYear, kLastShRow, sh::LastYear, b.MaHist,
                      mahist::kLastYear, same);
        CopyRowsInUse(data, kData, kFirstShRow, sh::LastYearBefore, kLastShRow, sh::LastYearBefore, b.MaHist,
                      mahist::kLastYear, before);
    }
    // Names are text: "0123" stays as it is and "=Motors" is no formula.
    SetCellText(data, madata::Title, Upper(c.companyName) + " - " + Upper(c.siteName));
    SetCellNumber(data, madata::Period, c.periodNumber);
    SetCellText(data, madata::PeriodCaption, c.periodText);

    // The copies the headings step makes into the data workbook.
    PasteLineDefinitions(data, kData, mahead::kFirstMaRow, kLastMaRow, ma::LastHeadingCol, b.MaHead);
    PasteValues(data, kData, 1, sh::Text, kLastShRow, sh::Code, b.MaHead, mahead::kSchedules, 1,
                mahead::sh_col::Text);
    PasteValues(data, kData, 1, sh::Use, kLastShRow, sh::Use, b.MaHead, mahead::kSchedules, 1,
                mahead::sh_col::Used);
    data.SetActiveSheet(kData);
    data.SetActiveCell(1, 1);
    Progress(c, 40);
    // A caller that rebuilds the data next recalculates it there.
    if (c.recalcReport) data.SetAutoRecalc(true);
    Progress(c, 50);

    if (c.recalcReport) {
        Ready(c, b.MaReport);
        b.MaReport.BindExternal("madata.vts", &data);
        b.MaReport.Recalc();
        b.MaReport.BindExternal("madata.vts", nullptr);
    }
    Progress(c, 60);
}

bool CarriesRollingMonths(const Book& backup) {
    using namespace mabackup;
    return backup.CellText(kSheet, kTitleRow, kRollingCol) == kRollingTitle;
}

bool RestoreRollingMonths(Book& data, const Book& backup) {
    using namespace mabackup;
    if (!CarriesRollingMonths(backup)) return false;
    Block(data, madata::kData, madata::kOldestRollingCol, backup, kRollingCol, kLastRollingCol,
          madata::kFirstMaRow, madata::kLastMaRow);
    return true;
}

}  // namespace corvanel
