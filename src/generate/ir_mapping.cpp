// The "IR" road: a site's nominal records rebuilt each month from the trial balance and
// the registered mapping workbook, a matrix of department codes across and account numbers
// down whose cells hold the MA codes.
//
// The matrix is read once per site into two indexes (department code to its first column,
// account number to its first row), so each line costs two look-ups instead of a scan of
// up to 10,000 rows; the first matching column and row win, as a scan would find them.
#include <string>
#include <unordered_map>

#include "generate/generate_phases.h"
#include "generate/write_month.h"
#include "mapping/vehicle_sched.h"
#include "platform/book.h"
#include "platform/paths.h"
#include "platform/value.h"
#include "session/busy.h"
#include "session/session_state.h"
#include "workbooks/maparam.h"

namespace corvanel {

namespace {

constexpr int kRecords = 2;
constexpr double kInterSiteLine = 999999;

class MappingMatrix {
public:
    explicit MappingMatrix(const Book& map) {
        for (int c = 3; c <= 50; ++c) departments_.emplace(map.CellText(1, 2, c), c);
        for (int a = 3; a <= 10000; ++a) accounts_.emplace(map.CellText(1, a, 1), a);
    }
    // The department column of a code, 0 when none.
    int Department(const std::string& dept) const {
        const auto it = departments_.find(dept);
        return it == departments_.end() ? 0 : it->second;
    }
    // The account row whose number, after the prefix, makes up the code; 0 when none.
    int Account(const std::string& code, const std::string& prefix) const {
        if (code.compare(0, prefix.size(), prefix) != 0) return 0;
        const auto it = accounts_.find(code.substr(prefix.size()));
        return it == accounts_.end() ? 0 : it->second;
    }

private:
    std::unordered_map<std::string, int> departments_;
    std::unordered_map<std::string, int> accounts_;
};

// Moves the status text and bar only when the bar's whole value moves: a repaint per line
// would cost more than the line.
class LineProgress {
public:
    void Show(const std::string& site, const std::string& code, double value) {
        const int v = static_cast<int>(static_cast<float>(value));
        if (v == last_) return;
        last_ = v;
        SetBusyText("  Processing " + site + " nominal code - " + code + "  ");
        SetBusyProgress(v);
    }

private:
    int last_ = -1;
};

}  // namespace

void MapThroughRegisteredWorkbook(GenerateContext& run, bool firstActiveSite) {
    SessionState& s = Session();
    // The file name is stored text: it must name a file inside the root folder.
    const std::string mapPath = JoinStored(s.RootFolder, CellText(run.MaParam, maparam::RegisteredMapFile));
    if (mapPath != run.MaMapPath) {
        run.MaMapPath.clear();
        run.MaMap.ReadFile(mapPath);
        run.MaMapPath = mapPath;
    }
    const MappingMatrix matrix(run.MaMap);
    const double interSiteCode = CellNumber(run.MaParam, maparam::InterSiteCode);
    // A later site reads the lines handed on to it; the hand-on carries codes and balances
    // only, so their month movement is not known there.
    if (!firstActiveSite) s.LastRow = s.UnmappedRow - 5;
    const int lines = s.LastRow;
    const int sheet = s.SheetNumber;
    // The first digit of a code is the number of the site it belongs to: the site in hand
    // (its site table row), not whichever site the main window has open.
    const std::string sitePrefix =
        NumberToText(CellNumber(run.MaParam, maparam::SiteTable.Number(s.SiteIndex)));

    Book& db = run.MaDbase;
    Book& tb = run.MaImport;
    int lastRecordRow = 4;
    int listRow = 5;
    {
        NoAutoRecalc quiet(db);
        db.SetActiveSheet(kRecords);
        db.ClearRange(5, 5, 16384, 14, ClearKind::Contents);
        LineProgress progress;
        for (int i = 1; i <= lines; ++i) {
            const std::string code = tb.CellText(sheet, i, 1);
            double codeNumber = 0;
            // A code that is not a number cannot be placed in the matrix: it is listed.
            const bool numeric = TextToNumber(code, codeNumber);
            double ma = 0;
            int accountRow = 0;
            if (numeric && codeNumber == kInterSiteLine) {
                ma = interSiteCode;
            } else if (numeric) {
                const std::string written = NumberToText(codeNumber);
                const std::string dept = written.size() > 1 ? written.substr(1, 2) : "";
                progress.Show(s.SiteName, code, 5 + i * (30.0 / lines));
                const int deptCol = matrix.Department(dept);
                if (deptCol) {
                    accountRow = matrix.Account(code, sitePrefix + dept + "00");
                    if (accountRow) ma = run.MaMap.CellNumber(1, accountRow, deptCol);
                }
            }
            if (ma != 0) {
                // Records follow one another: a line listed leaves no gap, so the record
                // count (T1) reaches the last record and the formulas cover every one.
                const int row = ++lastRecordRow;
                db.SetCellNumber(kRecords, row, 5, codeNumber);
                db.SetCellText(kRecords, row, 6,
                               accountRow ? run.MaMap.CellText(1, accountRow, 2)
                                          : std::string("Trial Balance Error"));
                db.SetCellNumber(kRecords, row, 7, ma);
                db.SetCellNumber(kRecords, row, 10, tb.CellNumber(sheet, i, 2));
                if (firstActiveSite) db.SetCellNumber(kRecords, row, 14, tb.CellNumber(sheet, i, 3));
            } else {
                db.SetCellText(kRecords, listRow, 1, code);
                db.SetCellNumber(kRecords, listRow, 2, tb.CellNumber(sheet, i, 2));
                ++listRow;
            }
        }
        db.Recalc();
        SetBusyText("  Processing " + s.SiteName + " nominal balances - please wait...  ");

        s.LastRow = static_cast<int>(db.CellNumber(kRecords, 1, 20)) + 4;
        db.CopyRange(5, 12, 5, 13, 2, 21, 2, 22);
        if (s.LastRow >= 6) db.CopyRange(6, 12, s.LastRow, 13, 5, 12, 5, 13);
        db.SetCellNumber(kRecords, 1, 19, db.CellNumber(kRecords, 1, 20));
        ApplyVehicleScheduleCodes(db, s.LastRow);
        db.Recalc();
    }
    s.UnmappedRow = listRow;
}

}  // namespace corvanel
