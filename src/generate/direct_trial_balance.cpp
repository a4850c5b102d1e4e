// Systems "S" and "E": one workbook holding every site's ledger value of every MA line, a
// column per site. The file must total zero; then each active site's column goes straight
// into its madata.vts column L and the month is filed as for the mapped systems.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "generate/generate_phases.h"
#include "generate/trial_balance_layouts.h"
#include "generate/write_month.h"
#include "platform/book.h"
#include "platform/dialogs.h"
#include "platform/file_set.h"
#include "platform/paths.h"
#include "platform/value.h"
#include "session/busy.h"
#include "session/session_state.h"
#include "workbooks/dealer_system.h"
#include "workbooks/madata.h"
#include "workbooks/maparam.h"

namespace corvanel {

namespace {

// The file's total to two decimals; false, with the reason in `shown`, when it is not 0.
bool TotalsZero(Book& temp, bool systemS, std::string& shown) {
    // The file is outside input: the check is computed even if the book came in with its
    // recalculation off.
    if (!temp.AutoRecalc()) temp.SetAutoRecalc(true);
    temp.SetCellEntry(1, 10001, 1, systemS ? "=round(sum(A1:Z10000),2)" : "=round(sum(D1:Z3160),2)");
    const Value total = temp.CellValue(1, 10001, 1);
    // An error among the figures (#N/A in the file) makes the sum an error, not a zero.
    if (total.kind == ValueKind::Error) {
        shown = ValueToText(total);
        return false;
    }
    const double number = temp.CellNumber(1, 10001, 1);
    shown = NumberToText(number);
    return number == 0;
}

// The file holds a line per MA row, as madata.vts does.
constexpr int kFirstLine = madata::kFirstMaRow, kLastLine = madata::kLastMaRow;

int SiteColumn(bool systemS, int siteIndex) { return systemS ? siteIndex : siteIndex + 3; }

// Amounts written as text (thousands separators, a currency sign, a trailing minus) become
// the numbers they spell, so that the check counts them and the sites receive them.
void AmountsAsNumbers(Book& temp, bool systemS) {
    const int lastRow = std::min(kLastLine, temp.LastRow(1));
    const int lastCol = temp.LastCol(1);
    double n = 0;
    for (int c = SiteColumn(systemS, 1); c <= lastCol; ++c)
        for (int r = kFirstLine; r <= lastRow; ++r) {
            if (temp.CellIsFormula(1, r, c)) continue;
            const Value v = temp.CellValue(1, r, c);
            if (v.IsText() && AmountFromText(v.text, n)) temp.SetCellNumber(1, r, c, n);
        }
}

bool AnySiteBalance(const Book& temp, const Book& param, bool systemS) {
    const SessionState& s = Session();
    for (int site = 1; site <= s.SiteRowCount; ++site) {
        if (CellEntry(param, maparam::SiteTable.Active(site)) != "Y") continue;
        const int c = SiteColumn(systemS, site);
        for (int r = kFirstLine; r <= kLastLine; ++r)
            if (temp.CellNumber(1, r, c) != 0) return true;
    }
    return false;
}

// The session's site: its column into madata, the month made and staged.
FileSet StageDirectSite(GenerateContext& run, bool systemS) {
    const SessionState& s = Session();
    const SiteMonthInput in = SiteMonthInputNow(run);
    run.MaData.ReadFile(s.SiteFolder + "madata.vts");
    {
        NoAutoRecalc quiet(run.MaData);
        WriteCaptions(run.MaData, in);
        const int column = SiteColumn(systemS, s.SiteIndex);
        CopyValuesBetween(run.Temp, 1, kFirstLine, column, kLastLine, column, run.MaData,
                          madata::kData, madata::kFirstMaRow, madata::ma::Direct);
        run.MaData.ClearRange(madata::kFirstMaRow, madata::ma::Ledger, madata::kLastMaRow,
                              madata::ma::Ledger, ClearKind::Contents);
        SetBusyText("  Processing " + s.SiteName + " nominal balances - please wait...  ");
        PrepareDataReportHistory(run.MaData, run.MaReport, run.MaHist, in, {30, 50, 60},
                                 [](int value) { SetBusyProgress(value); }, 0);
    }
    StagedSiteFiles staged = StageSiteFiles(
        s.SiteFolder, {{&run.MaData, "madata.vts"}, {&run.MaReport, "mareport.vts"}, {&run.MaHist, "mahist.vts"}});
    return std::move(staged.files);
}

}  // namespace

PhaseEnd DirectTrialBalances(GenerateContext& run) {
    SessionState& s = Session();
    const bool systemS = dealer::SpreadsheetInterface(s.SystemCode);
    AmountsAsNumbers(run.Temp, systemS);
    std::string shown;
    if (!TotalsZero(run.Temp, systemS, shown)) {
        const int answer = TheDialogs().Msg(
            "Trial balance totals to £  " + shown +
                " - check the data source file to ensure that balances total to zero",
            "Trial Balance Error", Buttons::OK, Icon::Exclamation);
        s.Answer = AsAnswer(answer);
        return PhaseEnd::Abort;
    }
    if (!AnySiteBalance(run.Temp, run.MaParam, systemS)) {
        const int answer = TheDialogs().Msg(NoBalancesMessage(s.ImportFilePath, s.SystemCode),
                                            "Trial Balance Error", Buttons::OK, Icon::Exclamation);
        s.Answer = AsAnswer(answer);
        return PhaseEnd::Abort;
    }
    CheckedPeriod();

    // Every site's month goes in with one commit at the end; a site that fails stops the run
    // with the sites before it written.
    FileSet month;
    std::vector<std::string> staged;
    std::set<std::string> folders;
    auto place = [&] {
        month.Commit();
        run.SitesWritten.insert(run.SitesWritten.end(), staged.begin(), staged.end());
        staged.clear();
    };
    try {
        for (s.SiteIndex = 1; s.SiteIndex <= s.SiteRowCount; ++s.SiteIndex) {
            if (CellEntry(run.MaParam, maparam::SiteTable.Active(s.SiteIndex)) != "Y") continue;
            // The folder is stored text: it must lead to a folder inside the company's.
            s.SiteFolder = JoinStored(s.CompanyFolder,
                                      CellEntry(run.MaParam, maparam::SiteTable.Folder(s.SiteIndex)));
            s.SiteName = CellEntry(run.MaParam, maparam::SiteTable.Name(s.SiteIndex));
            // A second row naming a folder filed already builds on that site's month.
            if (!folders.insert(s.SiteFolder).second) place();
            month.Adopt(StageDirectSite(run, systemS));
            staged.push_back(s.SiteName);
            SetBusyText("  Generating Management Accounts for " + s.SiteName + " - please wait...  ");
        }
    } catch (...) {
        try {
            place();
        } catch (...) {
        }
        throw;
    }
    place();
    return PhaseEnd::Continue;
}

}  // namespace corvanel
