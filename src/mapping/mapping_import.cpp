#include "mapping/mapping_import.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "mapping/import_check.h"
#include "mapping/mapping_records.h"
#include "platform/book.h"
#include "platform/dialogs.h"
#include "platform/value.h"
#include "session/busy.h"
#include "session/session_state.h"
#include "workbooks/dealer_system.h"
#include "workbooks/madbase.h"
#include "workbooks/maparam.h"

namespace corvanel {

using namespace mapping;

namespace {

using madbase::kFirstRecordRow, madbase::kLastRecordRow, madbase::kRecords;
namespace rec = madbase::rec;
using maparam::ImportDepartmentCell;
namespace import_col = maparam::import_col;

constexpr int kDeptSheetRows = 2000;   // rows read from each department sheet ("I")
constexpr int kListRows = 16380;       // rows read from a mapping list
constexpr int kMatrixFirstCol = 3, kMatrixLastCol = 103;
constexpr int kMatrixFirstRow = 3, kMatrixLastRow = 5000;

struct SourceError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

void Say(const MessageInfo& info) {
    Session().Answer = AsAnswer(TheDialogs().Message(info));
}

void Progress(double percent) { SetBusyProgress(static_cast<int>(percent)); }

}  // namespace

MappingImport::MappingImport(Book& maParam, Book& maDbase, Book& temp)
    : maParam_(maParam), maDbase_(maDbase), temp_(temp) {}

MappingOutcome MappingImport::ImportFile(const std::string& path, const std::string& fileName) {
    SessionState& s = Session();
    const bool departments = dealer::MapsByDepartment(s.SystemCode);
    bool databaseSaved = false;
    std::string failure;
    try {
        BeginBusy();
        SetBusyText(s.BusyText);
        Progress(5);
        temp_.ReadFile(path);
        // Nothing is cleared before the file is known to be a mapping of the system's layout.
        CheckMappingFile(temp_, path);
        if (!departments && CheckMappingRows(temp_, path, 1, 1, kListRows) == 0)
            RefuseUnmapped(path, "codes in A, MA lines in C of sheet 1");
        path_ = path;
        maDbase_.ReadFile(s.SiteFolder + "madbase.vts");
        // One recalculation at the end instead of one per cell written.
        maDbase_.SetAutoRecalc(false);
        LastMonthEndByCode lastMonthEnd;
        lastMonthEnd.Take(maDbase_);  // makes sheet 2 active
        maDbase_.ClearRange(kFirstRecordRow, rec::Code, kLastRecordRow, rec::MonthMovement,
                            ClearKind::Contents);
        SetCellNumber(maDbase_, madbase::RecordCount, 0);

        int count = 0;
        if (dealer::DepartmentSheetMapping(s.SystemCode)) {
            if (!ReadDepartmentWorkbook(count)) {
                Abandon();
                return MappingOutcome::Cancelled;
            }
        } else if (dealer::RegisteredMapping(s.SystemCode)) {
            if (!ReadMatrix(count)) {
                Abandon();
                return MappingOutcome::Cancelled;
            }
        } else {
            ReadList(count);
        }
        if (departments) {
            if (count == 0) RefuseUnmapped(path, "no code under the site's departments");
            FinishRecords(maDbase_, count);
            PrefixSiteNumber(maDbase_, kFirstRecordRow, kFirstRecordRow + count - 1, s.SiteNumber);
            if (s.SiteNumber == 1) {
                if (count >= kMaxRecords) throw TooManyRecords();
                AddTbErrorRecord(kFirstRecordRow + count);
                ++count;
                SetCellNumber(maDbase_, madbase::RecordCount, count);
            }
            Progress(55);
        }
        lastMonthEnd.Restore(maDbase_, count);

        maDbase_.SetActiveSheet(kRecords);
        maDbase_.SetSelection(1, 1, 1, 1);
        maDbase_.SetActiveSheet(madbase::kLists);
        maDbase_.SetSelection(1, 1, 1, 1);
        Progress(60);
        maDbase_.Recalc();
        maDbase_.SetAutoRecalc(true);  // nothing left pending: the recalc above covered it
        Progress(80);
        maDbase_.WriteFile(s.SiteFolder + "madbase.vts", FileType::Workbook);
        databaseSaved = true;

        if (departments) {
            SaveRegisteredFile(maParam_, fileName);
        }
        Progress(100);
        EndBusy();
        Say({"Database successfully imported!", "Import Database", Buttons::OK,
             Icon::Information, 1});
        return MappingOutcome::Done;
    } catch (const TooManyRecords& e) {
        failure = e.what();
    } catch (const ImportRefused& e) {
        failure = e.what();
    } catch (const std::exception&) {
        failure = "Import was unsuccessful! Please check path of import file";
    } catch (...) {
        failure = "Import was unsuccessful! Please check path of import file";
    }
    // What was saved stays saved; the books in memory go back to what is on disk.
    if (!databaseSaved) Abandon();
    else EndBusy();
    Say({failure, "Import Error", Buttons::OK, Icon::Exclamation, 1});
    return MappingOutcome::Failed;
}

// One sheet per selected department, found by its exact name; rows 1 to 2000 of A-E.
bool MappingImport::ReadDepartmentWorkbook(int& count) {
    SessionState& s = Session();
    const int site = maparam::SiteColumn(s.SiteNumber);
    Progress(20);
    for (int r = maparam::kFirstImportDepartmentRow; r <= maparam::kLastImportDepartmentRow; ++r) {
        if (CellText(maParam_, ImportDepartmentCell(r, site)) == "Y") {
            const std::string code = CellText(maParam_, ImportDepartmentCell(r, import_col::Code));
            const int sheet = SheetNamed(temp_, code);
            if (sheet == 0) {
                if (!DepartmentMissing(code)) return false;
            } else {
                CheckMappingRows(temp_, path_, sheet, 1, kDeptSheetRows);
                const int next = AppendSourceRows(maDbase_, kFirstRecordRow + count, temp_, sheet,
                                                  1, kDeptSheetRows);
                count = next - kFirstRecordRow;
            }
        }
        Progress(20 + 0.35 * (r - maparam::ImportDepartmentTable.headRow));
    }
    return true;
}

// Row 2 of columns C to CY numbers the departments (table row 300 + number); an account
// row's cell under a department is its MA code there, 0 or text when not used.
bool MappingImport::ReadMatrix(int& count) {
    SessionState& s = Session();
    const int site = maparam::SiteColumn(s.SiteNumber);
    RefreshMatrixDepartments();
    Progress(20);
    for (int r = maparam::kFirstMatrixDepartmentRow; r <= maparam::kLastMatrixDepartmentRow; ++r) {
        if (CellText(maParam_, ImportDepartmentCell(r, site)) == "Y") {
            const std::string dept = CellText(maParam_, ImportDepartmentCell(r, import_col::Code));
            int col = 0;
            for (int c = kMatrixFirstCol; c <= kMatrixLastCol && col == 0; ++c)
                if (temp_.CellText(1, 2, c) == dept) col = c;
            if (col == 0) {
                if (!DepartmentMissing(dept)) return false;
            } else {
                const int last = std::min(kMatrixLastRow, temp_.LastRow(1));
                for (int k = kMatrixFirstRow; k <= last; ++k) {
                    const double ma = temp_.CellNumber(1, k, col);
                    if (ma == 0) continue;
                    const std::string account = temp_.CellText(1, k, 1);
                    if (account.empty()) continue;  // no code: nothing generation could find
                    if (!IsMaLine(ma)) RefuseNoMaLine(path_, ma, 1, k, col);
                    if (count >= kMaxRecords) throw TooManyRecords();
                    const int row = kFirstRecordRow + count;
                    SetCellText(maDbase_, madbase::Record(row, rec::Code), dept + "00" + account);
                    SetCellText(maDbase_, madbase::Record(row, rec::Description), temp_.CellText(1, k, 2));
                    SetCellText(maDbase_, madbase::Record(row, rec::MaCode), temp_.CellText(1, k, col));
                    ++count;
                }
            }
        }
        Progress(20 + 0.35 * (r - (maparam::kFirstMatrixDepartmentRow - 1)));
    }
    return true;
}

// Every department of the matrix header gets its number and name in the table; rows of
// departments no longer in the matrix and every site's flags stay as they are.
void MappingImport::RefreshMatrixDepartments() {
    for (int c = kMatrixFirstCol; c <= kMatrixLastCol; ++c) {
        const std::string number = temp_.CellText(1, 2, c);
        if (number.empty()) continue;
        double n = 0;
        if (!TextToNumber(number, n)) throw SourceError("department number is not a number");
        // Only 0 to 99 have a table row; anything else would write over other settings.
        const long row = std::lround(n) + maparam::MatrixDepartmentTable.headRow;
        if (row < maparam::kFirstMatrixDepartmentRow || row > maparam::kLastMatrixDepartmentRow)
            throw SourceError("department number out of range");
        SetCellText(maParam_, ImportDepartmentCell(int(row), import_col::Code), number);
        SetCellText(maParam_, ImportDepartmentCell(int(row), import_col::Name), temp_.CellText(1, 1, c));
    }
}

// Rows 1 to 16380 of sheet 1, as they stand: the codes are complete.
void MappingImport::ReadList(int& count) {
    const int next = AppendSourceRows(maDbase_, kFirstRecordRow, temp_, 1, 1, kListRows);
    count = next - kFirstRecordRow;
    Progress(40);
    FinishRecords(maDbase_, count);
}

bool MappingImport::DepartmentMissing(const std::string& code) {
    const int answer = TheDialogs().Message(
        {"Department " + code + " not found in import file - continue with import?",
         "Import Error", Buttons::OKCancel, Icon::Exclamation, 2});
    Session().Answer = AsAnswer(answer);
    return answer == AnswerOK;
}

// Site 1 carries the record that receives a trial-balance difference: the balancing code
// without the site number, on the MA code for inter-site balances.
void MappingImport::AddTbErrorRecord(int row) {
    double ma = 0;
    if (!TextToNumber(CellText(maParam_, maparam::InterSiteCode), ma))
        throw SourceError("the MA code for inter-site balances is not a number");
    SetCellText(maDbase_, madbase::Record(row, rec::Code), CellText(maParam_, maparam::BalancingCode));
    SetCellText(maDbase_, madbase::Record(row, rec::Description), "TB Error Account");
    SetCellNumber(maDbase_, madbase::Record(row, rec::MaCode), ma);
    // L:M from their templates U2:V2.
    constexpr int kTemplateCol = madbase::kRecordTemplateCol + (rec::BalanceToDate - rec::Balance);
    maDbase_.CopyRangeFrom(kRecords, row, rec::BalanceToDate, row, rec::Check, maDbase_, kRecords,
                           madbase::kRecordTemplateRow, kTemplateCol, madbase::kRecordTemplateRow,
                           kTemplateCol + 1);
}

// Nothing is saved: the books go back to the files, and the busy state ends.
void MappingImport::Abandon() {
    SessionState& s = Session();
    Reload(maDbase_, s.SiteFolder + "madbase.vts");
    if (dealer::MapsByDepartment(s.SystemCode)) Reload(maParam_, s.CompanyFolder + "maparam.vts");
    EndBusy();
}

}  // namespace corvanel
