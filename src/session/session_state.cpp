#include "session/session_state.h"

#include <stdexcept>

#include "platform/book.h"
#include "platform/paths.h"
#include "platform/value.h"

namespace corvanel {

namespace {
SessionState& Instance() {
    static SessionState state;
    return state;
}
}  // namespace

SessionState& Session() { return Instance(); }

void ResetSession() { Instance() = SessionState{}; }

void NoteFoundCell(int row, int col) {
    Instance().FoundRow = row;
    Instance().FoundCol = col;
}

namespace {
std::string ParamText(const Book& book, int row, int col) { return book.CellText(1, row, col); }

// A cell that must hold a number; an empty cell counts as 0.
int WholeNumber(const Book& book, int sheet, int row, int col) {
    const Value v = book.CellValue(sheet, row, col);
    double n = 0;
    if (v.IsNumber()) n = v.number;
    else if (v.IsEmpty()) n = 0;
    else if (!(v.IsText() && TextToNumber(v.text, n)))
        throw std::runtime_error("cell " + std::to_string(row) + "," + std::to_string(col) +
                                 " does not hold a number");
    return static_cast<int>(n);
}
}  // namespace

void TakeCompanySettings(const Book& param, const std::string& companyFolder) {
    SessionState& s = Session();
    s.CompanyFolder = companyFolder;
    s.SiteFolder = JoinStored(s.CompanyFolder, ParamText(param, 42, 8));
    s.ImportFilePath = ParamText(param, 11, 2);
    s.SystemCode = ParamText(param, 14, 2);
    s.BalancingCode = ParamText(param, 16, 2);
    s.DefaultFileName = ParamText(param, 18, 2);
    s.CompanyName = ParamText(param, 8, 2);
    s.SiteName = ParamText(param, 41, 8);
    s.SiteMenuCount = WholeNumber(param, 1, 93, 2);
    s.NoMonthEndBackup = ParamText(param, 33, 2);
    s.SiteNumber = 1;
    s.LayoutGroup = ParamText(param, 4, 2);
    s.CustomerCode = ParamText(param, 4, 3);
}

}  // namespace corvanel
