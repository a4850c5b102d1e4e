#include "mapping/vehicle_sched.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "mapping/mapping_records.h"
#include "platform/book.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "platform/value.h"
#include "session/busy.h"
#include "session/session_state.h"
#include "workbooks/madbase.h"
#include "workbooks/maparam.h"

namespace corvanel {

namespace {

using madbase::kFirstVehicleRow, madbase::kLastVehicleRow, madbase::kVehicles;
namespace veh = madbase::veh;
// The mapping matrix: sheet 1, account code in A, description in B, from row 3.
constexpr int kMatrixFirstRow = 3, kMatrixLastRow = 5000;
// Account codes above this are not taken for the first prefix.
constexpr double kFirstPrefixHighest = 2999;
const char* const kTitle = "Create Database";

// A failure with the text the user is shown.
struct BuildError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

void Say(const std::string& text, Icon icon) {
    Session().Answer = AsAnswer(TheDialogs().Msg(text, kTitle, Buttons::OK, icon));
}

// One account row of the matrix that some prefix can match.
struct Account {
    std::string code, description;
    double number;  // the code read as a number (0 when it is none)
    double prefix;  // its first two characters read as a number
};

std::vector<Account> MatrixAccounts(const Book& matrix) {
    std::vector<Account> out;
    const int last = std::min(kMatrixLastRow, matrix.LastRow(1));
    for (int r = kMatrixFirstRow; r <= last; ++r) {
        const std::string code = matrix.CellText(1, r, 1);
        double prefix = 0;
        // Characters that do not spell a number (an empty cell too) match no prefix.
        if (!TextToNumber(mapping::FirstChars(code, 2), prefix)) continue;
        out.push_back({code, matrix.CellText(1, r, 2), matrix.CellNumber(1, r, 1), prefix});
    }
    return out;
}

// The SH code and description of each record before the build, by its code: the first
// record of a code counts, as it does for generation.
using ShByCode = std::unordered_map<std::string, std::pair<Value, Value>>;

ShByCode TakeShCodes(const Book& db) {
    ShByCode out;
    const int last = std::min(kLastVehicleRow, db.LastRow(kVehicles));
    for (int r = kFirstVehicleRow; r <= last; ++r) {
        const std::string code = db.CellText(kVehicles, r, veh::Code);
        if (code.empty()) continue;
        out.try_emplace(code, db.CellValue(kVehicles, r, veh::ShCode),
                        db.CellValue(kVehicles, r, veh::ShDescription));
    }
    return out;
}

void PutPlain(Book& db, int row, int col, const Value& v) {
    if (v.IsNumber()) db.SetCellNumber(kVehicles, row, col, v.number);
    else if (v.IsText()) db.SetCellText(kVehicles, row, col, v.text);
}

// Writes the records into maDbase (sheet 4 active): E and F as text, G and H carried over
// by code; everything of E to I below the last record is emptied.
void WriteRecords(Book& db, const std::vector<Account>& accounts, int siteNumber) {
    const ShByCode previous = TakeShCodes(db);
    db.SetActiveSheet(kVehicles);
    db.ClearRange(kFirstVehicleRow, veh::Code, kLastVehicleRow, veh::Spare, ClearKind::Contents);

    const double departments = CellNumber(db, madbase::VehicleDepartments);
    const int most = kLastVehicleRow - madbase::VehicleDepartment(1).row + 1;
    const int n = departments <= 0 ? 0 : static_cast<int>(std::min<double>(departments, most));
    const std::string site = std::to_string(siteNumber);
    int row = kFirstVehicleRow;
    for (int k = 1; k <= n; ++k) {
        SetBusyProgress(std::min(100, 200 * k / (n + 14)));
        const std::string dept = CellText(db, madbase::VehicleDepartment(k));
        for (int p = 1; p <= madbase::kVehiclePrefixes; ++p) {
            const double prefix = CellNumber(db, madbase::VehiclePrefix(p));  // empty: 0
            for (const Account& a : accounts) {
                if (p == 1 && a.number > kFirstPrefixHighest) continue;
                if (a.prefix != prefix) continue;
                if (row > kLastVehicleRow)
                    throw BuildError(
                        "The mapping file gives more vehicle schedule records than the database "
                        "can hold (" + std::to_string(kLastVehicleRow - kFirstVehicleRow + 1) +
                        ") - nothing was saved");
                const std::string code = site + dept + "00" + a.code;
                db.SetCellText(kVehicles, row, veh::Code, code);
                db.SetCellText(kVehicles, row, veh::Description, a.description);
                if (const auto it = previous.find(code); it != previous.end()) {
                    PutPlain(db, row, veh::ShCode, it->second.first);
                    PutPlain(db, row, veh::ShDescription, it->second.second);
                }
                ++row;
            }
        }
    }
}

// RootFolder & the file name of site 1's registered mapping file (maparam.vts H38).
std::string RegisteredMatrixPath(const Book& maParam) {
    const std::string name = CellText(maParam, maparam::RegisteredMapFile);
    if (name.empty())
        throw BuildError("No mapping file is registered for this company - register the mapping "
                         "file first");
    try {
        // The name comes from a workbook: it may only name a file of the program folder.
        return JoinStored(Session().RootFolder, name);
    } catch (const PathError&) {
        throw BuildError("The registered mapping file name " + name +
                         " does not name a file of the program folder");
    }
}

void ReadOrSay(Book& book, const std::string& path, const char* what) {
    try {
        book.ReadFile(path);
    } catch (const std::exception& e) {
        throw BuildError(std::string(what) + " could not be read - " + e.what());
    }
}

// A cell read as a number; false when it holds none.
bool CodeNumber(const Book& b, int sheet, int row, int col, double& out) {
    const Value v = b.CellValue(sheet, row, col);
    if (v.IsNumber()) {
        out = v.number;
        return true;
    }
    return v.IsText() && TextToNumber(v.text, out);
}

int BoundedRow(double row) {
    if (row < kFirstVehicleRow - 1) return kFirstVehicleRow - 1;
    return static_cast<int>(std::min<double>(row, kLastVehicleRow));
}

}  // namespace

void CreateVehScheduleDatabase(Book& maParam, Book& maDbase, Book& temp) {
    SessionState& s = Session();
    const std::string dbPath = s.SiteFolder + "madbase.vts";
    bool busy = false;
    std::string failure;
    try {
        ReadOrSay(maParam, s.CompanyFolder + "maparam.vts", "The company settings");
        ReadOrSay(maDbase, dbPath, "The nominal database madbase.vts");
        ReadOrSay(temp, RegisteredMatrixPath(maParam), "The registered mapping file");

        BeginBusy();
        busy = true;
        SetBusyText("  Creating vehicle schedule database - please wait...");
        const std::vector<Account> accounts = MatrixAccounts(temp);
        maDbase.SetAutoRecalc(false);  // one recalculation at the end
        WriteRecords(maDbase, accounts, s.SiteNumber);
        SetBusyProgress(60);
        maDbase.Recalc();
        maDbase.SetAutoRecalc(true);
        try {
            maDbase.WriteFile(dbPath, FileType::Workbook);
        } catch (const std::exception& e) {
            throw BuildError(std::string("The vehicle schedule database was not saved - ") +
                             e.what() + " - the file is as it was before.");
        }
        SetBusyProgress(100);
        EndBusy();
        Say("Vehicle schedule database successfully created!", Icon::Information);
        return;
    } catch (const BuildError& e) {
        failure = e.what();
    } catch (const std::exception& e) {
        failure = std::string("The vehicle schedule database could not be created - ") + e.what();
    }
    // The main window's copy goes back to what the file holds.
    if (busy) {
        mapping::Reload(maDbase, dbPath);
        EndBusy();
    }
    Say(failure, Icon::Exclamation);
}

void ApplyVehicleScheduleCodes(Book& dbase, int lastRecordRow) {
    // The first vehicle schedule record of each code, as generation's scan finds it.
    std::unordered_map<double, double> shByCode;
    const int last = BoundedRow(CellNumber(dbase, madbase::VehicleLastRow));
    for (int i = kFirstVehicleRow; i <= last; ++i) {
        double code = 0;
        if (CodeNumber(dbase, kVehicles, i, veh::Code, code))
            shByCode.try_emplace(code, dbase.CellNumber(kVehicles, i, veh::ShCode));
    }
    // The nominal records start on the same row as the vehicle records.
    static_assert(madbase::kFirstRecordRow == kFirstVehicleRow);
    const int lastRecord = BoundedRow(lastRecordRow);
    for (int r = madbase::kFirstRecordRow; r <= lastRecord; ++r) {
        double code = 0;
        if (!CodeNumber(dbase, madbase::kRecords, r, madbase::rec::Code, code)) continue;
        const auto it = shByCode.find(code);
        if (it == shByCode.end()) continue;
        const workbooks::Cell sh = madbase::Record(r, madbase::rec::ShCode);
        if (it->second != 0) SetCellNumber(dbase, sh, it->second);
        else ClearCell(dbase, sh);
    }
}

}  // namespace corvanel
