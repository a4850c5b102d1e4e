/*
 * Holds the one SessionState of the run and fills it from a company's settings workbook. The
 * functions here work on the same static object, so a change made through one is seen through
 * every reference that Session() has handed out. TakeCompanySettings() copies the settings cells
 * into it and points the session at site 1.
 */
#include "session/session_state.h"

#include <stdexcept>

#include "platform/book.h"
#include "platform/paths.h"
#include "platform/value.h"
#include "workbooks/maparam.h"

namespace corvanel {

namespace {
SessionState& Instance() {
    static SessionState state;
    return state;
}
}  // namespace

SessionState& Session() { return Instance(); }

// Assigns over the same object, so references taken earlier stay valid and see the default values.
void ResetSession() { Instance() = SessionState{}; }

const char* ChartDataName(ChartData kind) {
    return kind == ChartData::Cumulative ? "Cumulative" : "Monthly";
}

void NoteFoundCell(int row, int col) {
    Instance().FoundRow = row;
    Instance().FoundCol = col;
}

namespace {
// A cell that must hold a number; an empty cell counts as 0.
int WholeNumber(const Book& book, workbooks::Cell c) {
    const Value v = CellValue(book, c);
    double n = 0;
    if (v.IsNumber()) n = v.number;
    else if (v.IsEmpty()) n = 0;
    else if (!(v.IsText() && TextToNumber(v.text, n)))
        throw std::runtime_error("cell " + std::to_string(c.row) + "," + std::to_string(c.col) +
                                 " does not hold a number");
    // The cast cuts the fraction off: 3.9 gives 3.
    return static_cast<int>(n);
}
}  // namespace

void TakeCompanySettings(const Book& param, const std::string& companyFolder) {
    SessionState& s = Session();
    s.CompanyFolder = companyFolder;
    // JoinStored throws for a folder outside the company's. CompanyFolder is already replaced by
    // then, so a caller that catches must not count on the earlier settings.
    s.SiteFolder = JoinStored(s.CompanyFolder, CellText(param, maparam::SiteFolder.Of(1)));
    s.ImportFilePath = CellText(param, maparam::ImportFile);
    s.SystemCode = CellText(param, maparam::SystemCode);
    s.BalancingCode = CellText(param, maparam::BalancingCode);
    s.DefaultFileName = CellText(param, maparam::CustomerTextFile);
    s.CompanyName = CellText(param, maparam::CompanyName);
    s.SiteName = CellText(param, maparam::SiteName.Of(1));
    s.SiteMenuCount = WholeNumber(param, maparam::ActiveSites);
    // Only an exact "Y" switches the setting on; an empty cell leaves it off.
    s.NoMonthEndBackup = CellText(param, maparam::NoBackupAtMonthEnd) == "Y";
    s.NonUkNumbers = CellText(param, maparam::NonUkNumbers) == "Y";
    s.SiteNumber = 1;
    s.LayoutGroup = LayoutOf(CellText(param, maparam::LayoutGroup));
    s.CustomerCode = CellText(param, maparam::CustomerWord);
}

}  // namespace corvanel
