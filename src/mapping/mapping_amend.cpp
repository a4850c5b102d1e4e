/*
 * Brings an import file into the site's mapping records, either by amending entries listed by code
 * or by appending the sheets of newly chosen departments. Both paths read the file and the
 * database, change the records in memory with automatic recalculation off, and go through
 * SaveDatabase before the settings book is saved. The two saves are separate, so databaseSaved
 * tells Fail whether the database must be reloaded after an error. The settings book must already
 * hold the department table when either path starts.
 */
#include "mapping/mapping_amend.h"

#include <algorithm>
#include <exception>
#include <unordered_map>

#include "mapping/mapping_records.h"
#include "platform/book.h"
#include "platform/dialogs.h"
#include "session/busy.h"
#include "session/session_state.h"
#include "workbooks/dealer_system.h"
#include "workbooks/madbase.h"
#include "workbooks/maparam.h"

namespace corvanel {

using namespace mapping;

namespace {

using madbase::kFirstRecordRow, madbase::kLastRecordRow, madbase::kRecords;
namespace import_col = maparam::import_col;
// Departments are added from the import department table of system "I".
constexpr int kFirstDeptRow = maparam::kFirstImportDepartmentRow;
constexpr int kLastDeptRow = maparam::kLastImportDepartmentRow;
constexpr workbooks::Cell Dept(int row, int col) { return maparam::ImportDepartmentCell(row, col); }

const char* const kUnsuccessful = "Import was unsuccessful! Please check path of import file";

void Say(const MessageInfo& info) {
    Session().Answer = AsAnswer(TheDialogs().Message(info));
}

// The fraction is cut off, so 20.35 shows as 20.
void Progress(double percent) { SetBusyProgress(static_cast<int>(percent)); }

// The entries of an amendment list: rows 1 to the last code of column A. A blank code
// inside the list is passed over rather than ending the list early, so that no entry
// after it is lost.
int ListEntries(const Book& list) {
    // Searches upward from the last used row, capped at the last record row. A list without codes
    // gives 0, and the loops over its entries do nothing.
    for (int r = std::min(list.LastRow(1), kLastRecordRow); r >= 1; --r)
        if (!list.CellText(1, r, 1).empty()) return r;
    return 0;
}

// The records as the amendments see them: each code's first record row, and the last
// record row, which grows as entries are added.
class Records {
public:
    Records(Book& db, const Book& list) : db_(db), list_(list) {
        // With no records this is the row before the first, so the first ++lastRow_ in Apply lands
        // on the first record row.
        lastRow_ = kFirstRecordRow - 1 + CountRecords(db);
        rowOf_.reserve(std::size_t(lastRow_));
        // try_emplace keeps the first row of a repeated code, so amendments go to that row and
        // later duplicates stay as they are.
        for (int r = kFirstRecordRow; r <= lastRow_; ++r)
            rowOf_.try_emplace(db.CellText(kRecords, r, madbase::rec::Code), r);
    }

    // Entry A:C over E:G of the record whose code is `key`, or of a new record after the
    // last. A prefixed key (site number and code) is written into E as text.
    void Apply(int entry, const std::string& key, bool prefixed) {
        int row;
        if (auto it = rowOf_.find(key); it != rowOf_.end()) {
            row = it->second;
        } else {
            // Tested before the row number grows, so nothing is written past the last record row.
            // The exception ends the import with the database unsaved, and Fail reloads it.
            if (lastRow_ >= kLastRecordRow) throw TooManyRecords();
            row = ++lastRow_;
            // Indexed at once, so a second entry with the same key overwrites this record instead
            // of adding another.
            rowOf_.emplace(key, row);
        }
        for (int c = 0; c < 3; ++c)
            PutValue(db_, kRecords, row, madbase::rec::Code + c, list_, 1, entry, 1 + c);
        // Must follow the copy, which has just put the code without its site number into this
        // cell.
        if (prefixed) db_.SetCellText(kRecords, row, madbase::rec::Code, key);
    }

    int Count() const { return lastRow_ - kFirstRecordRow + 1; }

private:
    Book& db_;
    const Book& list_;
    int lastRow_;
    std::unordered_map<std::string, int> rowOf_;
};

}  // namespace

MappingAmend::MappingAmend(Book& maParam, Book& maDbase, Book& temp)
    : maParam_(maParam), maDbase_(maDbase), temp_(temp) {}

MappingOutcome MappingAmend::AmendFile(const std::string& path, const std::string& fileName) {
    SessionState& s = Session();
    bool databaseSaved = false;
    try {
        BeginBusy();
        SetBusyText(s.BusyText);
        Progress(5);
        temp_.ReadFile(path);
        const int entries = ListEntries(temp_);
        maDbase_.ReadFile(s.SiteFolder + "madbase.vts");
        maDbase_.SetAutoRecalc(false);
        maDbase_.SetActiveSheet(kRecords);

        Records records(maDbase_, temp_);
        // Here codes are matched and stored as they stand, without consulting the department
        // table.
        if (dealer::WholeCodes(s.SystemCode)) {
            for (int i = 1; i <= entries; ++i) {
                const std::string code = temp_.CellText(1, i, 1);
                if (!code.empty()) records.Apply(i, code, false);
            }
        } else {
            // Department by department in table order; a code's first two characters name
            // its department.
            const std::string site = std::to_string(s.SiteNumber);
            for (int t = kFirstDeptRow; t <= kLastDeptRow; ++t) {
                if (CellText(maParam_, Dept(t, maparam::SiteColumn(s.SiteNumber))) != "Y") continue;
                const std::string dept = CellText(maParam_, Dept(t, import_col::Code));
                for (int i = 1; i <= entries; ++i) {
                    const std::string code = temp_.CellText(1, i, 1);
                    // For site 3, entry "AB12" under flagged department "AB" is matched and stored
                    // as "3AB12". Entries whose department is not flagged are left out.
                    if (!code.empty() && FirstChars(code, 2) == dept)
                        records.Apply(i, site + code, true);
                }
            }
        }
        Progress(20);
        Progress(40);
        SaveDatabase(records.Count());
        // From here a failure must not undo the database.
        databaseSaved = true;

        SaveRegisteredFile(maParam_, fileName);
        Progress(100);
        EndBusy();
        Say({"Database successfully updated!", "Import Mapping Amendments", Buttons::OK,
             Icon::Information, 1});
        return MappingOutcome::Done;
    } catch (const TooManyRecords& e) {
        // This error's own text reaches the user; others get the general message.
        return Fail(e.what(), databaseSaved);
    } catch (...) {
        return Fail(kUnsuccessful, databaseSaved);
    }
}

MappingOutcome MappingAmend::AddDepartments(const std::string& path, const std::string& fileName) {
    SessionState& s = Session();
    bool databaseSaved = false;
    try {
        BeginBusy();
        SetBusyText(s.BusyText);
        Progress(5);
        temp_.ReadFile(path);
        maDbase_.ReadFile(s.SiteFolder + "madbase.vts");
        maDbase_.SetAutoRecalc(false);
        maDbase_.SetActiveSheet(kRecords);
        Progress(20);

        int count = CountRecords(maDbase_);
        // Taken before anything is appended, so that only the added rows get the site number
        // later.
        const int firstRow = kFirstRecordRow + count;
        for (int r = kFirstDeptRow; r <= kLastDeptRow; ++r) {
            if (CellText(maParam_, Dept(r, import_col::NewMark)) == "New") {
                const std::string code = CellText(maParam_, Dept(r, import_col::Code));
                const int sheet = SheetNamed(temp_, code);
                if (sheet != 0) {
                    // The result is used as the next free row. With F as the first record row and
                    // 10 records, adding 5 gives F + 15, and count becomes 15.
                    count = AppendSourceRows(maDbase_, kFirstRecordRow + count, temp_, sheet, 1,
                                             2000) - kFirstRecordRow;
                } else {
                    const int answer = TheDialogs().Message(
                        {"Department " + code + " not found in import file - continue with import?",
                         "Import Error", Buttons::OKCancel, Icon::Exclamation, 2});
                    s.Answer = AsAnswer(answer);
                    if (answer != AnswerOK) {
                        // The reload drops departments already appended in this run, and
                        // WithdrawNewMarks takes back their flags, so the site is not left flagged
                        // for departments it has no records of.
                        Reload(maDbase_, s.SiteFolder + "madbase.vts");
                        EndBusy();
                        WithdrawNewMarks(maParam_);
                        return MappingOutcome::Cancelled;
                    }
                }
            }
            // Climbs from 20 by 0.35 a row, which would come to 55 after 100 rows.
            Progress(20 + 0.35 * (r - (kFirstDeptRow - 1)));
        }
        // With nothing appended, the first row is one past the last and the range is empty.
        PrefixSiteNumber(maDbase_, firstRow, kFirstRecordRow + count - 1, s.SiteNumber);
        Progress(55);
        SaveDatabase(count);
        databaseSaved = true;

        // The marks go only after the database is saved; one left behind would make a later run
        // append its department again.
        for (int r = kFirstDeptRow; r <= kLastDeptRow; ++r) ClearCell(maParam_, Dept(r, import_col::NewMark));
        SaveRegisteredFile(maParam_, fileName);
        Progress(100);
        EndBusy();
        Say({"Database successfully updated!", "Import Mapping", Buttons::OK, Icon::Information, 1});
        return MappingOutcome::Done;
    } catch (const TooManyRecords& e) {
        return Fail(e.what(), databaseSaved);
    } catch (...) {
        return Fail(kUnsuccessful, databaseSaved);
    }
}

bool WithdrawNewMarks(Book& maParam) {
    SessionState& s = Session();
    try {
        // Reading the file again drops unsaved changes in the caller's book, so only the
        // withdrawal is written back.
        maParam.ReadFile(s.CompanyFolder + "maparam.vts");
        const int site = maparam::SiteColumn(s.SiteNumber);
        for (int r = kFirstDeptRow; r <= kLastDeptRow; ++r) {
            // The mark tells a flag set for this import from one set earlier; rows without it keep
            // their flag.
            if (CellText(maParam, Dept(r, import_col::NewMark)) != "New") continue;
            ClearCell(maParam, Dept(r, import_col::NewMark));
            ClearCell(maParam, Dept(r, site));
        }
        maParam.Recalc();
        maParam.WriteFile(s.CompanyFolder + "maparam.vts", FileType::Workbook);
        return true;
    } catch (...) {
        Say({kUnsuccessful, "Import Error", Buttons::OK, Icon::Exclamation, 1});
        return false;
    }
}

// Replaces the contents of the caller's book with the saved file, so unsaved changes in it are
// lost.
void ShowMappingVersion(Book& maParam) {
    SessionState& s = Session();
    try {
        maParam.ReadFile(s.CompanyFolder + "maparam.vts");
    } catch (const std::exception& e) {
        Say({std::string("The company settings could not be read - ") + e.what(), "Mapping File",
             Buttons::OK, Icon::Exclamation, 1});
        return;
    }
    Say({"Current mapping file for this site - " +
             CellText(maParam, maparam::SiteMapFile.Of(s.SiteNumber)),
         "Mapping File", Buttons::OK, Icon::Information, 1});
}

// The closing of every import: S1 and the formula columns, the selections, one
// recalculation, one write.
void MappingAmend::SaveDatabase(int count) {
    const std::string path = Session().SiteFolder + "madbase.vts";
    FinishRecords(maDbase_, count);
    maDbase_.SetActiveSheet(kRecords);
    maDbase_.SetSelection(1, 1, 1, 1);
    maDbase_.SetActiveSheet(madbase::kLists);
    maDbase_.SetSelection(1, 1, 1, 1);
    Progress(60);
    // Runs once the rows and formulas are in place, and before the write, so that the file holds
    // current results.
    maDbase_.Recalc();
    maDbase_.SetAutoRecalc(true);
    Progress(80);
    maDbase_.WriteFile(path, FileType::Workbook);
}

// What was saved stays saved; a database that was not saved goes back to its file.
MappingOutcome MappingAmend::Fail(const std::string& text, bool databaseSaved) {
    if (!databaseSaved) Reload(maDbase_, Session().SiteFolder + "madbase.vts");
    // The busy display ends before the message, which waits for the user.
    EndBusy();
    Say({text, "Import Error", Buttons::OK, Icon::Exclamation, 1});
    return MappingOutcome::Failed;
}

}  // namespace corvanel
