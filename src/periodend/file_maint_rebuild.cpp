// Rebuild madbase file: the site's nominal database laid afresh over the installed template.
// Every record keeps every column it had (codes, SH and BM codes, balances, journals, the
// month movement, the previous month's balance, the Tolverin columns); records without a
// nominal code are dropped whole, the ones below moving up; the records are read up to the
// last code, not up to the count cell, which may be the damaged part. What cannot be carried
// (cells holding an error) is told.
#include <filesystem>
#include <vector>

#include "periodend/backup_set.h"
#include "periodend/file_maint_actions.h"
#include "platform/book.h"
#include "platform/book_data.h"
#include "platform/dialogs.h"
#include "session/busy.h"
#include "session/session_state.h"
#include "workbooks/madbase.h"
#include "workbooks/mahead.h"

namespace corvanel {

namespace {

using madbase::kLists, madbase::kRecords, madbase::kVehicles;
namespace rec = madbase::rec;
constexpr const char* kTitle = "File Rebuild";

std::string Address(int sheet, int row, int col) {
    std::string letters;
    for (int c = col; c > 0; c = (c - 1) / 26) letters.insert(letters.begin(), char('A' + (c - 1) % 26));
    return "sheet " + std::to_string(sheet) + " " + letters + std::to_string(row);
}

// Last row of a column holding something, 0 when none from `from` on.
int LastRowOf(const Book& b, int sheet, int col, int from) {
    const Column& column = b.Data().sheets.at(sheet - 1).columns[col - 1];
    for (auto it = column.rbegin(); it != column.rend(); ++it)
        if (it->first >= from && !it->second.value.IsEmpty()) return it->first;
    return 0;
}

class Carrier {
public:
    Carrier(const Book& from, Book& to) : from_(from), to_(to) {}
    // One cell's value onto (toRow, col); an error is not carried but noted.
    void Cell(int sheet, int row, int col, int toRow) {
        const Value v = from_.CellValue(sheet, row, col);
        if (v.IsNumber()) to_.SetCellNumber(sheet, toRow, col, v.number);
        else if (v.IsText()) to_.SetCellText(sheet, toRow, col, v.text);
        else if (v.IsBool()) to_.SetCellNumber(sheet, toRow, col, v.boolean ? 1 : 0);
        else if (v.IsError()) lost.push_back(Address(sheet, row, col));
    }
    void Block(int sheet, int row1, int col1, int row2, int col2) {
        for (int r = row1; r <= row2; ++r)
            for (int c = col1; c <= col2; ++c) Cell(sheet, r, c, r);
    }
    std::vector<std::string> lost;

private:
    const Book& from_;
    Book& to_;
};

}  // namespace

bool RebuildMadbase(const FileCategory& category, Book& damaged, Book& temp) {
    if (TheDialogs().Msg("Are you sure that you want to rebuild madbase file of site " +
                             category.siteName + "?",
                         kTitle, Buttons::OKCancel, Icon::Exclamation, 2) != AnswerOK)
        return false;
    const FileCategory& s = category;
    BeginBusy();
    SetBusyText("   Rebuilding madbase file - please wait...  ");
    SetBusyProgress(5);
    try {
        ReadWorkbook(damaged, s.siteFolder + "madbase.vts");
        ReadWorkbook(temp, s.rootFolder + "madbase.vts");
    } catch (const std::exception& e) {
        EndBusy();
        TheDialogs().Msg(std::string(e.what()) + " - the madbase file has not been rebuilt", kTitle,
                         Buttons::OK, Icon::Exclamation);
        return false;
    }
    temp.SetAutoRecalc(false);
    Carrier carry(damaged, temp);

    // The records, whole, without the ones that have no nominal code. The to-date and check
    // columns are the formulas spread again below.
    using madbase::kFirstRecordRow, madbase::kFirstListRow;
    const int last = LastRowOf(damaged, kRecords, rec::Code, kFirstRecordRow);
    int to = kFirstRecordRow;
    for (int r = kFirstRecordRow; r <= last; ++r) {
        if (CellText(damaged, madbase::Record(r, rec::Code)).empty()) continue;
        for (int c = rec::Code; c <= rec::LastMonthToDate; ++c)
            if (c != rec::BalanceToDate && c != rec::Check) carry.Cell(kRecords, r, c, to);
        ++to;
    }
    for (int k = 1; k <= madbase::kSwitchPairs; ++k)
        for (workbooks::Cell c : {madbase::SwitchDebit(k), madbase::SwitchCredit(k)})
            carry.Cell(c.sheet, c.row, c.col, c.row);
    // The MA list of the site's headings, its composite records and its vehicle records.
    carry.Block(kLists, mahead::kFirstMaRow, 1, madbase::kLastMaRow, mahead::ma_col::Flag);
    const int lastComposite = LastRowOf(damaged, kLists, madbase::kBmCodeCol, kFirstListRow);
    carry.Block(kLists, kFirstListRow, madbase::kBmCodeCol, lastComposite, madbase::kBmDescCol);
    const workbooks::Cell composites = madbase::CompositeCount, formula = madbase::CompositeFormula;
    carry.Cell(composites.sheet, composites.row, composites.col, composites.row);
    for (int r = kFirstListRow; r <= lastComposite; ++r)
        if (!damaged.CellText(kLists, r, madbase::kBmCodeCol).empty()) {
            temp.SetActiveSheet(kLists);
            temp.CopyRange(r, madbase::kBmBalanceCol, r, madbase::kBmBalanceCol, formula.row, formula.col,
                           formula.row, formula.col);
        }
    carry.Block(kVehicles, madbase::kFirstVehicleRow, madbase::veh::Code,
                LastRowOf(damaged, kVehicles, madbase::veh::Code, madbase::kFirstVehicleRow),
                madbase::veh::Spare);
    SetBusyProgress(50);

    temp.SetAutoRecalc(true);
    temp.Recalc();
    const int count = static_cast<int>(CellNumber(temp, madbase::LastRecord));
    SetCellNumber(temp, madbase::RecordCount, count);
    temp.SetActiveSheet(kRecords);
    // The record template's formulas of the to-date and check columns.
    const workbooks::Cell formulaFrom = madbase::RecordTemplate(rec::BalanceToDate);
    const workbooks::Cell formulaTo = madbase::RecordTemplate(rec::Check);
    temp.CopyRange(madbase::kFirstRecordRow, rec::BalanceToDate, madbase::kFirstRecordRow, rec::Check, formulaFrom.row,
                   formulaFrom.col, formulaTo.row, formulaTo.col);
    if (count > 0)
        temp.FillDown(madbase::kFirstRecordRow, rec::BalanceToDate, count + madbase::kFirstRecordRow - 1,
                      rec::Check);
    temp.SetActiveSheet(kRecords);
    temp.SetActiveCell(1, 1);
    temp.SetActiveSheet(kLists);
    temp.SetActiveCell(1, 1);
    SetBusyProgress(75);
    temp.Recalc();
    SetBusyProgress(100);

    bool written = false;
    std::string failure;
    if (CellText(temp, madbase::ErrorFlag).empty()) {
        try {
            temp.WriteFile(s.siteFolder + "madbase.vts", FileType::Workbook);
            written = true;
        } catch (const std::exception& e) {
            failure = e.what();
        }
    }
    EndBusy();
    if (!carry.lost.empty()) {
        std::string list;
        for (std::size_t i = 0; i < carry.lost.size() && i < 10; ++i)
            list += (i ? ", " : "") + carry.lost[i];
        if (carry.lost.size() > 10) list += " ...";
        TheDialogs().Msg(std::to_string(carry.lost.size()) +
                             " cell(s) of the damaged file held an error and could not be carried: " +
                             list,
                         kTitle, Buttons::OK, Icon::Exclamation);
    }
    if (written)
        TheDialogs().Msg("Madbase file has been successfully rebuilt", kTitle, Buttons::OK,
                         Icon::Exclamation);
    else if (!failure.empty())
        TheDialogs().Msg(failure + " - the madbase file has not been rebuilt", kTitle, Buttons::OK,
                         Icon::Exclamation);
    else
        TheDialogs().Msg("There is still a problem with madbase file", kTitle, Buttons::OK,
                         Icon::Exclamation);
    return written;
}

}  // namespace corvanel
