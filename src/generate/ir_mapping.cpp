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
#include "workbooks/madbase.h"
#include "workbooks/maimport.h"
#include "workbooks/maparam.h"

namespace corvanel {

namespace {

using madbase::kRecords;
namespace rec = madbase::rec;
namespace tb_col = maimport::col;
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
    if (!firstActiveSite) s.LastRow = s.UnmappedRow - madbase::kFirstRecordRow;
    const int lines = s.LastRow;
    const int sheet = s.SheetNumber;
    // The first digit of a code is the number of the site it belongs to: the site in hand
    // (its site table row), not whichever site the main window has open.
    const std::string sitePrefix =
        NumberToText(CellNumber(run.MaParam, maparam::SiteTable.Number(s.SiteIndex)));

    Book& db = run.MaDbase;
    Book& tb = run.MaImport;
    int lastRecordRow = madbase::kFirstRecordRow - 1;
    int listRow = madbase::kFirstRecordRow;
    {
        NoAutoRecalc quiet(db);
        db.SetActiveSheet(kRecords);
        db.ClearRange(madbase::kFirstRecordRow, rec::Code, madbase::kLastRecordRow,
                      rec::MonthMovement, ClearKind::Contents);
        LineProgress progress;
        for (int i = 1; i <= lines; ++i) {
            const std::string code = CellText(tb, maimport::Line(sheet, i, tb_col::Code));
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
                SetCellNumber(db, madbase::Record(row, rec::Code), codeNumber);
                SetCellText(db, madbase::Record(row, rec::Description),
                            accountRow ? run.MaMap.CellText(1, accountRow, 2)
                                       : std::string("Trial Balance Error"));
                SetCellNumber(db, madbase::Record(row, rec::MaCode), ma);
                SetCellNumber(db, madbase::Record(row, rec::Balance),
                              CellNumber(tb, maimport::Line(sheet, i, tb_col::Balance)));
                if (firstActiveSite)
                    SetCellNumber(db, madbase::Record(row, rec::MonthMovement),
                                  CellNumber(tb, maimport::Line(sheet, i, tb_col::Movement)));
            } else {
                SetCellText(db, madbase::Record(listRow, rec::UnmappedCode), code);
                SetCellNumber(db, madbase::Record(listRow, rec::UnmappedBalance),
                              CellNumber(tb, maimport::Line(sheet, i, tb_col::Balance)));
                ++listRow;
            }
        }
        db.Recalc();
        SetBusyText("  Processing " + s.SiteName + " nominal balances - please wait...  ");

        s.LastRow = madbase::kFirstRecordRow - 1 + static_cast<int>(CellNumber(db, madbase::LastRecord));
        // Columns L:M of the records from their templates in row 2, the first record's
        // copied down the rest.
        const int first = madbase::kFirstRecordRow;
        const int templateCol =
            madbase::kRecordTemplateCol + (rec::BalanceToDate - rec::Balance);  // U
        db.CopyRange(first, rec::BalanceToDate, first, rec::Check, madbase::kRecordTemplateRow,
                     templateCol, madbase::kRecordTemplateRow, templateCol + 1);
        if (s.LastRow >= first + 1)
            db.CopyRange(first + 1, rec::BalanceToDate, s.LastRow, rec::Check, first,
                         rec::BalanceToDate, first, rec::Check);
        SetCellNumber(db, madbase::RecordCount, CellNumber(db, madbase::LastRecord));
        ApplyVehicleScheduleCodes(db, s.LastRow);
        db.Recalc();
    }
    // Settled: the whole recalculation above leaves nothing waiting, whatever calculation
    // the database came in.
    db.SetAutoRecalc(true);
    s.UnmappedRow = listRow;
}

}  // namespace corvanel
