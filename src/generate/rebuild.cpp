#include "generate/rebuild.h"

#include <exception>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "mapping/fill_and_clear.h"
#include "platform/book.h"
#include "platform/company_lock.h"
#include "platform/dialogs.h"
#include "platform/fileio.h"
#include "platform/paths.h"
#include "session/busy.h"
#include "session/session_state.h"
#include "workbooks/madata.h"
#include "workbooks/madate.h"
#include "workbooks/mahist.h"
#include "workbooks/maparam.h"

namespace corvanel {

namespace {

using madata::kData;
namespace ma = madata::ma;
namespace sh = madata::sh;
constexpr int kFirst = madata::kFirstMaRow, kLast = madata::kLastMaRow;  // MA rows
constexpr int kShLast = madata::kLastShLastYearRow;  // SH rows with last year's schedule values
static_assert(kFirst == mahist::kFirstRow && kLast == mahist::kLastMaRow,
              "the MA lines sit in the same rows of both workbooks");
using mahist::MonthCol;

// Values of a block of src onto dst as a user's copy and paste of values would leave them:
// formulas arrive as their values, empty cells empty the target, and both books' active
// sheet and selection are where the copy and the paste put them. Straight across rather
// than through the clipboard, which would first take a copy of every cell of the block.
void PasteValuesFrom(Book& dst, int dstSheet, int dstRow1, int dstCol1, int dstRow2,
                     int dstCol2, Book& src, int srcSheet, int srcRow1, int srcCol1,
                     int srcRow2, int srcCol2) {
    src.SetActiveSheet(srcSheet);
    src.SetSelection(srcRow1, srcCol1, srcRow2, srcCol2);
    dst.SetActiveSheet(dstSheet);
    dst.SetSelection(dstRow1, dstCol1, dstRow2, dstCol2);
    dst.CopyValuesFrom(dstSheet, dstRow1, dstCol1, src, srcSheet, srcRow1, srcCol1, srcRow2, srcCol2, true);
}

// One column of rows kFirst-kLast from a history sheet.
void CopyHistoryColumn(Book& data, int col, const Book& hist, int sheet, int histCol) {
    data.CopyRangeFrom(kData, kFirst, col, kLast, col, hist, sheet, kFirst, histCol, kLast,
                       histCol);
}

void Progress(const std::function<void(int)>& progress, int value) {
    if (progress) progress(value);
}

// Recalculates what the writes since the last recalculation affect: the same as Recalc on a
// book whose other values are settled, without going over the whole workbook.
void RecalcChanged(Book& data) {
    data.SetAutoRecalc(true);
    data.SetAutoRecalc(false);
}

std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) throw std::runtime_error("The file " + path + " could not be read.");
    return bytes;
}

// A report workbook that could not be written, with the data workbook that could not be put
// back either.
struct HalfRebuilt : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string Joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

// Reads, rebuilds and writes one site. Its three books are read and the data workbook
// rebuilt before anything is written; when the report cannot be written, the data workbook
// goes back to what it was, so that the site is never left half rebuilt.
void RebuildSite(const RebuildBooks& b, const SessionState& s, bool dravel) {
    const std::string dataPath = s.SiteFolder + "madata.vts";
    const std::string reportPath = s.SiteFolder + "mareport.vts";
    b.MaData.ReadFile(dataPath);
    b.MaHist.ReadFile(s.SiteFolder + "mahist.vts");
    b.MaReport.ReadFile(reportPath);
    Session().CustomerCode = CellText(b.MaParam, maparam::CustomerWord);

    RebuildSiteData(b.MaData, b.MaHist, b.MaDate, s.PeriodNumber, s.PeriodText, dravel,
                    s.CustomerCode, SetBusyProgress);

    const std::string before = FileBytes(dataPath);
    b.MaData.WriteFile(dataPath, FileType::Workbook);
    try {
        b.MaReport.BindExternal("madata.vts", &b.MaData);
        b.MaReport.Recalc();
        b.MaReport.WriteFile(reportPath, FileType::Workbook);
        b.MaReport.BindExternal("madata.vts", nullptr);
    } catch (const std::exception& e) {
        b.MaReport.BindExternal("madata.vts", nullptr);
        try {
            fileio::AtomicWriteFile(dataPath, before);
        } catch (const std::exception&) {
            throw HalfRebuilt(e.what());
        }
        throw;
    }
    SetBusyProgress(100);
}

void Tell(const std::string& text) {
    Session().Answer =
        AsAnswer(TheDialogs().Msg(text, "Rebuild System", Buttons::OK, Icon::Critical));
}

}  // namespace

void RebuildSiteData(Book& data, Book& hist, Book& date, int p, const std::string& periodText,
                     bool dravel, const std::string& customer,
                     const std::function<void(int)>& progress, bool wholeRecalc) {
    const bool autoRecalc = data.AutoRecalc();
    data.SetAutoRecalc(false);
    data.SetActiveSheet(kData);

    // Captions.
    SetCellNumber(data, madata::Period, p);
    if (dravel) {
        const workbooks::Cell to0 = madata::RollingLabel(0), to12 = madata::RollingLabel(12);
        const workbooks::Cell from0 = madate::RollingLabel(0), from12 = madate::RollingLabel(12);
        PasteValuesFrom(data, to0.sheet, to0.row, to0.col, to12.row, to12.col, date, from0.sheet,
                        from0.row, from0.col, from12.row, from12.col);
        SetCellNumber(data, madata::DaysInMonth, CellNumber(date, madate::DaysInMonth));
        SetCellNumber(data, madata::DaysToMonthEnd, CellNumber(date, madate::DaysToMonthEnd));
        SetCellNumber(data, madata::YearDaysLine, CellNumber(date, madate::DaysToMonthEnd));
    } else {
        SetCellText(data, madata::PeriodCaption, periodText);
    }

    // Previous month: the last closed month of this year.
    if (p == 1) {
        data.ClearRange(kFirst, ma::LastMonth, kLast, ma::LastMonth, ClearKind::Contents);
        data.ClearRange(kFirst, ma::LastYearBefore, kLast, ma::LastYearBefore, ClearKind::Contents);
    } else {
        PasteValuesFrom(data, kData, kFirst, ma::LastMonth, kLast, ma::LastMonth, hist,
                        mahist::kCurrentYear, kFirst, MonthCol(p - 1), kLast, MonthCol(p - 1));
        hist.SetActiveCell(1, 1);
        Progress(progress, 15);
    }

    // Budget: column S the month's budget; column R the template's budget to date (column
    // Q) as it stands for the month before, built up one month at a time.
    // The budget to date is read from the template formulas of column 17, so they are spread
    // first: a workbook copied from the template and never filled would give none.
    data.SetActiveSheet(kData);
    FillAndClearLines(data, kFillTrialBalanceLines | kFillStatisticsLines, {0, 0, 0}, {});
    data.ClearRange(kFirst, ma::BudgetBefore, kLast, ma::BudgetBefore, ClearKind::Contents);
    for (int m = 1; m <= p; ++m) {
        CopyHistoryColumn(data, ma::Budget, hist, mahist::kBudget, MonthCol(m));
        // The period's own budget is left to the whole recalculation at the end.
        if (m == p) break;
        RecalcChanged(data);
        PasteValuesFrom(data, kData, kFirst, ma::BudgetBefore, kLast, ma::BudgetBefore, data,
                        kData, kFirst, ma::BudgetToDate, kLast, ma::BudgetToDate);
        data.SetActiveCell(1, 1);
    }

    // Last year, MA lines.
    CopyHistoryColumn(data, ma::LastYear, hist, mahist::kLastYear, MonthCol(p));
    if (p != 1) CopyHistoryColumn(data, ma::LastYearBefore, hist, mahist::kLastYear, MonthCol(p - 1));
    CopyHistoryColumn(data, ma::LastYearWhole, hist, mahist::kLastYear, MonthCol(12));

    // Last year, SH lines.
    if (customer != "Quenmor") {
        if (!dravel) {
            const int month = mahist::ScheduleMonthCol(p), before = mahist::ScheduleMonthCol(p - 1);
            data.CopyRangeFrom(kData, kFirst, sh::LastYear, kShLast, sh::LastYear, hist,
                               mahist::kLastYear, kFirst, month, kShLast, month);
            data.CopyRangeFrom(kData, kFirst, sh::LastYearBefore, kShLast, sh::LastYearBefore, hist,
                               mahist::kLastYear, kFirst, before, kShLast, before);
        }
    } else {
        data.CopyRangeFrom(kData, kFirst, sh::FirstLastYearMonth, kShLast, sh::LastLastYearMonth,
                           hist, mahist::kLastYear, kFirst, mahist::kFirstScheduleMonthCol, kShLast,
                           mahist::kLastScheduleMonthCol);
    }

    if (dravel) RebuildRollingMonths(data, hist, p);

    // Nothing reads the book before its whole recalculation below.
    FillAndClearLines(data, kFillAllStages, {30, 50, 60}, progress, AfterFill::WholeRecalc);

    Progress(progress, 90);
    // A whole recalculation gives every formula the same value whatever it held before: one
    // that the caller makes next would only do this one again.
    if (wholeRecalc) data.Recalc();
    data.SetActiveSheet(kData);
    data.SetActiveCell(1, 1);
    data.SetAutoRecalc(autoRecalc);
}

std::vector<std::string> RebuildSystem(const RebuildBooks& b) {
    SessionState& s = Session();
    CompanyLock lock;
    if (!TakeCompanyLock(lock, s.CompanyFolder, "Rebuild System", "Rebuild System")) return {};
    try {
        b.MaDate.ReadFile(s.CompanyFolder + "madate.vts");
        s.PeriodNumber = static_cast<int>(CellNumber(b.MaDate, madate::CurrentPeriod));
        s.PeriodText = CellText(b.MaDate, madate::PeriodCaption);
        b.MaParam.ReadFile(s.CompanyFolder + "maparam.vts");
        s.SiteRowCount = static_cast<int>(CellNumber(b.MaParam, maparam::SiteRows));
        // Any other period would take the line definitions for history.
        if (s.PeriodNumber < 1 || s.PeriodNumber > 12)
            throw std::runtime_error("The current period in madate.vts is " +
                                     CellText(b.MaDate, madate::CurrentPeriod) +
                                     "; it must be a number from 1 to 12.");
    } catch (const std::exception& e) {
        Tell(std::string("The system could not be rebuilt: ") + e.what() +
             "\n\nNothing has been changed.");
        return {};
    }

    s.SavedSiteFolder = s.SiteFolder;
    s.SavedSiteName = s.SiteName;
    const bool dravel = s.LayoutGroup == Layout::Dravel;
    std::vector<std::string> rebuilt;
    std::string failure;
    for (s.SiteIndex = 1; s.SiteIndex <= s.SiteRowCount; ++s.SiteIndex) {
        if (CellText(b.MaParam, maparam::SiteTable.Active(s.SiteIndex)) != "Y") continue;
        try {
            s.SiteName = CellText(b.MaParam, maparam::SiteTable.Name(s.SiteIndex));
            s.SiteFolder = WithSlash(
                JoinStored(s.CompanyFolder, CellText(b.MaParam, maparam::SiteTable.Folder(s.SiteIndex))));
            BeginBusy();
            SetBusyText("   Rebuilding files for " + s.SiteName + " - please wait...   ");
            SetBusyProgress(10);
            RebuildSite(b, s, dravel);
            rebuilt.push_back(s.SiteName);
        } catch (const std::exception& e) {
            const bool half = dynamic_cast<const HalfRebuilt*>(&e) != nullptr;
            failure = "The files of " + s.SiteName + " could not be rebuilt: " + e.what() +
                      (half ? "\n\nIts madata.vts has been rebuilt but its mareport.vts has not"
                            : "\n\nNothing of " + s.SiteName + " has been changed") +
                      ", and the sites after it have not been rebuilt. " +
                      (rebuilt.empty() ? std::string("No site has been rebuilt.")
                                       : "Rebuilt: " + Joined(rebuilt) + ".");
            break;
        }
    }

    EndBusy();
    s.SiteFolder = s.SavedSiteFolder;
    s.SiteName = s.SavedSiteName;
    if (!failure.empty()) Tell(failure);
    return rebuilt;
}

}  // namespace corvanel
