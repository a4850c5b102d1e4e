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

namespace corvanel {

namespace {

constexpr int kLists = 1, kRecords = 2, kSwitches = 3, kVehicles = 4;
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

bool RebuildMadbase(Book& damaged, Book& temp) {
    if (TheDialogs().Msg("Are you sure that you want to rebuild madbase file", kTitle,
                         Buttons::OKCancel, Icon::Exclamation, 2) != AnswerOK)
        return false;
    const SessionState& s = Session();
    BeginBusy();
    SetBusyText("   Rebuilding madbase file - please wait...  ");
    SetBusyProgress(5);
    try {
        ReadWorkbook(damaged, s.SiteFolder + "madbase.vts");
        ReadWorkbook(temp, s.RootFolder + "madbase.vts");
    } catch (const std::exception& e) {
        EndBusy();
        TheDialogs().Msg(std::string(e.what()) + " - the madbase file has not been rebuilt", kTitle,
                         Buttons::OK, Icon::Exclamation);
        return false;
    }
    temp.SetAutoRecalc(false);
    Carrier carry(damaged, temp);

    // The records, whole, without the ones that have no nominal code. Columns 12 and 13 are
    // the formulas spread again below.
    const int last = LastRowOf(damaged, kRecords, 5, 5);
    int to = 5;
    for (int r = 5; r <= last; ++r) {
        if (damaged.CellText(kRecords, r, 5).empty()) continue;
        for (int c = 5; c <= 28; ++c)
            if (c != 12 && c != 13) carry.Cell(kRecords, r, c, to);
        ++to;
    }
    for (int r = 7; r <= 18; ++r) {
        carry.Cell(kSwitches, r, 2, r);
        carry.Cell(kSwitches, r, 5, r);
    }
    // The MA list of the site's headings, its composite records and its vehicle records.
    carry.Block(kLists, 3, 1, 3160, 4);
    const int lastComposite = LastRowOf(damaged, kLists, 27, 5);
    carry.Block(kLists, 5, 27, lastComposite, 28);
    carry.Cell(kLists, 1, 35, 1);
    for (int r = 5; r <= lastComposite; ++r)
        if (!damaged.CellText(kLists, r, 27).empty()) {
            temp.SetActiveSheet(kLists);
            temp.CopyRange(r, 29, r, 29, 2, 35, 2, 35);
        }
    carry.Block(kVehicles, 5, 5, LastRowOf(damaged, kVehicles, 5, 5), 9);
    SetBusyProgress(50);

    temp.SetAutoRecalc(true);
    temp.Recalc();
    const int count = static_cast<int>(temp.CellNumber(kRecords, 1, 20));
    temp.SetCellNumber(kRecords, 1, 19, count);
    temp.SetActiveSheet(kRecords);
    temp.CopyRange(5, 12, 5, 13, 2, 21, 2, 22);
    if (count > 0) temp.FillDown(5, 12, count + 4, 13);
    temp.SetActiveSheet(kRecords);
    temp.SetActiveCell(1, 1);
    temp.SetActiveSheet(kLists);
    temp.SetActiveCell(1, 1);
    SetBusyProgress(75);
    temp.Recalc();
    SetBusyProgress(100);

    bool written = false;
    std::string failure;
    if (temp.CellText(kRecords, 1, 21).empty()) {
        try {
            temp.WriteFile(s.SiteFolder + "madbase.vts", FileType::Workbook);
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
