// The profile workbook held by an editor, and the source lookups of its lines.
#include "charts/profile_sheet.h"

#include <algorithm>
#include <stdexcept>

#include "platform/book.h"
#include "platform/file_set.h"
#include "platform/paths.h"
#include "session/session_state.h"
#include "workbooks/macomp.h"
#include "workbooks/maparam.h"
#include "workbooks/maprofile.h"

namespace corvanel::charts {

namespace mp = corvanel::maprofile;

ProfileSheet::ProfileSheet(int sheet) : sheet_(sheet), book_(std::make_unique<Book>()) {}
// Defined here because the header only forward-declares Book, and unique_ptr needs the complete
// type to destroy it.
ProfileSheet::~ProfileSheet() = default;

// `rootFolder` must end with a separator, since the file name is appended directly. Both profile
// sheets have to be present, because Save works on the other one as well as this one.
void ProfileSheet::Load(const std::string& rootFolder) {
    book_->ReadFile(rootFolder + "maprofile.vts");
    if (book_->SheetCount() < mp::kSheetCount)
        throw std::runtime_error(rootFolder + "maprofile.vts has no sheet for the profiles");
}

// Works in three steps: read the file again, replace the other sheet of the held workbook with
// what was read, then write the whole workbook. Exceptions from the write pass to the caller.
void ProfileSheet::Save(const std::string& rootFolder) {
    const std::string path = rootFolder + "maprofile.vts";
    const int other = sheet_ == mp::kTrendSheet ? mp::kChartSheet : mp::kTrendSheet;
    Book disk;
    bool haveDisk = true;
    try {
        disk.ReadFile(path);
        // If the file cannot be read or lacks a sheet, the other sheet is written as this editor
        // loaded it.
        haveDisk = disk.SheetCount() >= mp::kSheetCount;
    } catch (const std::exception&) {
        haveDisk = false;  // nothing newer to keep
    }
    if (haveDisk) {
        const int active = book_->ActiveSheet();
        // ClearRange takes no sheet and works on the active one, so the other sheet is made active
        // for it. The earlier active sheet is put back before the workbook is written.
        book_->SetActiveSheet(other);
        // The larger extent of the two is used so that nothing old survives. If the held sheet has
        // 40 rows and the file 30, clearing only 30 would leave rows 31 to 40 behind.
        const int rows = std::max(book_->LastRow(other), disk.LastRow(other));
        const int cols = std::max(book_->LastCol(other), disk.LastCol(other));
        if (rows > 0 && cols > 0) {
            book_->ClearRange(1, 1, rows, cols, ClearKind::All);
            book_->CopyRangeFrom(other, 1, 1, rows, cols, disk, other, 1, 1, rows, cols);
        }
        book_->SetActiveSheet(active);
    }
    FileSet files;
    files.StageBook(*book_, path);
    files.Commit();
}

// Reads the cell afresh on each call, so Add and Remove take effect at once. The value is cut to a
// whole number and held between 0 and kMaxProfiles: -1 gives 0 and 2.9 gives 2. The loops over
// profile columns depend on that range.
int ProfileSheet::Count() const {
    const double n = workbooks::CellNumber(*book_, mp::ProfileCount(sheet_));
    return std::clamp(static_cast<int>(n), 0, mp::kMaxProfiles);
}

// A blank name still gets its place in the result, so position r always belongs to column
// kFirstProfileCol + r, as the editor's list assumes.
std::vector<std::string> ProfileSheet::Names() const {
    std::vector<std::string> names;
    for (int col = mp::kFirstProfileCol; col < mp::kFirstProfileCol + Count(); ++col)
        names.push_back(workbooks::CellText(*book_, mp::ProfileName(sheet_, col)));
    return names;
}

// With two profiles in columns 3 and 4, the new one goes to column 5 and the count becomes 3. The
// full check comes before any change. Names are not compared with existing ones; a profile is told
// apart by its column.
int ProfileSheet::Add(const std::string& name) {
    const int count = Count();
    if (count >= mp::kMaxProfiles)
        throw std::runtime_error("The profile sheet is full: it holds " +
                                 std::to_string(mp::kMaxProfiles) + " profiles");
    const int col = mp::ProfileColumn(count + 1);
    workbooks::SetCellNumber(*book_, mp::ProfileCount(sheet_), count + 1);
    workbooks::SetCellText(*book_, mp::ProfileName(sheet_, col), name);
    return col;
}

// A column outside the used ones is ignored, including the 0 that the editor uses for no current
// profile. Callers must drop column numbers they kept, since later profiles move.
void ProfileSheet::Remove(int col) {
    const int count = Count();
    if (col < mp::kFirstProfileCol || col >= mp::kFirstProfileCol + count) return;
    const int active = book_->ActiveSheet();
    book_->SetActiveSheet(sheet_);
    // DeleteRange works on the active sheet. Starting at the name row leaves the count cell, which
    // lies above it, in place.
    book_->DeleteRange(mp::kNameRow, col, mp::DeleteLastRow(sheet_), col, ShiftDirection::Left);
    book_->SetActiveSheet(active);
    workbooks::SetCellNumber(*book_, mp::ProfileCount(sheet_), count - 1);
}

std::string ProfileSheet::Entry(int col, int line, int field) const {
    return workbooks::CellEntry(*book_, mp::LineCell(sheet_, col, line, field));
}
std::string ProfileSheet::Text(int col, int line, int field) const {
    return workbooks::CellText(*book_, mp::LineCell(sheet_, col, line, field));
}
double ProfileSheet::Number(int col, int line, int field) const {
    return workbooks::CellNumber(*book_, mp::LineCell(sheet_, col, line, field));
}
void ProfileSheet::SetEntry(int col, int line, int field, const std::string& entry) {
    const workbooks::Cell c = mp::LineCell(sheet_, col, line, field);
    // An empty box gives an empty cell; typed input never becomes a formula.
    if (entry.empty())
        workbooks::ClearCell(*book_, c);
    else if (entry.front() == '=')
        workbooks::SetCellText(*book_, c, entry);
    else
        workbooks::SetCellEntry(*book_, c, entry);
}
// Stores the string as text as it stands. Unlike SetEntry, an empty string is written rather than
// clearing the cell.
void ProfileSheet::SetText(int col, int line, int field, const std::string& text) {
    workbooks::SetCellText(*book_, mp::LineCell(sheet_, col, line, field), text);
}
void ProfileSheet::SetNumber(int col, int line, int field, double n) {
    workbooks::SetCellNumber(*book_, mp::LineCell(sheet_, col, line, field), n);
}

// ---- Source lookups ----------------------------------------------------------------------

std::vector<std::string> OfferedCompanies(const Book& comp) {
    const SessionState& s = Session();
    const bool builtIn = s.UserId == macomp::kBuiltInUserId;
    // The column is checked before it is used as a table index. A user without a valid column gets
    // an empty letter below and so is offered no company, unless it is the built-in user.
    const bool hasColumn = s.UserColumn >= 1 && s.UserColumn <= macomp::kLastCol;
    const int rows = std::max(0, static_cast<int>(workbooks::CellNumber(comp, macomp::CompanyRows)));
    std::vector<std::string> names;
    for (int n = 1; n <= rows; ++n) {
        if (workbooks::CellText(comp, macomp::CompanyTable.Active(n)) != "Y") continue;
        if (!builtIn) {
            const std::string letter =
                hasColumn ? workbooks::CellText(comp, macomp::CompanyTable.At(n, s.UserColumn)) : "";
            // Only the letters "F" and "R" let a company through; a blank or any other letter
            // leaves it out.
            if (letter != "F" && letter != "R") continue;
        }
        names.push_back(workbooks::CellText(comp, macomp::CompanyTable.Name(n)));
    }
    return names;
}

namespace {

// A lookup of a register whose rows are sorted by name in the loaded copy: the name goes
// into the lookup cell as text, the folder comes back from the workbook's formula. The
// folder counts only when a row of that name carries it.
std::string LookUp(Book& book, int firstRow, int rows, int nameCol, int folderCol,
                   workbooks::Cell nameCell, workbooks::Cell folderCell, const std::string& name) {
    // Without rows the sort range would end before it starts, so there is nothing to look up.
    if (rows <= 0 || name.empty()) return "";
    book.SetActiveSheet(nameCell.sheet);
    // Four columns from the name column are sorted together, so the values of a row stay side by
    // side. With 5 rows from row 9, rows 9 to 13 are sorted. The loaded book keeps this order
    // afterwards, so a later walk over it follows names, not the file.
    book.SortRange(firstRow, nameCol, firstRow + rows - 1, nameCol + 3, true, {{1, true}});
    workbooks::SetCellText(book, nameCell, name);
    // Without the recalculation the folder cell would still hold the result for the name looked up
    // before.
    book.Recalc();
    const std::string folder = workbooks::CellText(book, folderCell);
    // The formula may return a folder even for a name that is not there. If "Beta" is missing and
    // the folder of "Alpha" comes back, no row has both "Beta" and that folder, and the result is
    // "".
    for (int r = firstRow; r < firstRow + rows; ++r)
        if (book.CellText(nameCell.sheet, r, nameCol) == name &&
            book.CellText(nameCell.sheet, r, folderCol) == folder)
            return folder;
    return "";
}

}  // namespace

// The book cannot be const, because the lookup sorts its rows and writes the name into it. A
// negative row count is caught in LookUp.
std::string CompanyFolderOf(Book& comp, const std::string& name) {
    const int rows = static_cast<int>(workbooks::CellNumber(comp, macomp::CompanyRows));
    return LookUp(comp, macomp::kFirstCompanyRow, rows, macomp::kColName, macomp::kColFolder,
                  macomp::FindCompany, macomp::FoundFolder, name);
}

std::vector<std::string> ActiveSites(const Book& param) {
    // The limit is the number of rows the site table can hold, so a wrong count cell cannot lead
    // the loop past the table.
    const int rows = std::clamp(static_cast<int>(workbooks::CellNumber(param, maparam::SiteRows)), 0,
                                maparam::LastSiteRow - maparam::SiteTable.headRow);
    std::vector<std::string> names;
    for (int n = 1; n <= rows; ++n)
        if (workbooks::CellText(param, maparam::SiteTable.Active(n)) == "Y")
            names.push_back(workbooks::CellText(param, maparam::SiteTable.Name(n)));
    return names;
}

std::string SiteFolderOf(Book& param, const std::string& name) {
    // The same limit as in ActiveSites matters more here: the rows are sorted, and a count that is
    // too large would mix rows below the table into it.
    const int rows = std::clamp(static_cast<int>(workbooks::CellNumber(param, maparam::SiteRows)), 0,
                                maparam::LastSiteRow - maparam::SiteTable.headRow);
    return LookUp(param, maparam::SiteTable.Row(1), rows, maparam::site_col::Name,
                  maparam::site_col::Folder, maparam::SiteLookupName, maparam::SiteLookupFolder, name);
}

// "co3\site2\" gives the mahist.vts in folder site2 of co3 under the root.
std::string SourceHistoryPath(const std::string& rootFolder, const std::string& sourcePath) {
    if (sourcePath.empty()) return rootFolder + "mahist.vts";
    return JoinStored(JoinStored(rootFolder, sourcePath), "mahist.vts");
}

}  // namespace corvanel::charts
