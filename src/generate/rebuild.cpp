#include "generate/rebuild.h"

#include <exception>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "mapping/fill_and_clear.h"
#include "platform/book.h"
#include "platform/dialogs.h"
#include "platform/fileio.h"
#include "platform/paths.h"
#include "session/busy.h"
#include "session/session_state.h"
#include "workbooks/maparam.h"

namespace corvanel {

namespace {

constexpr int kData = 1;
constexpr int kFirst = 5, kLast = 3160;  // MA rows
constexpr int kShLast = 3000;            // SH rows with last year's schedule values
constexpr int kSiteTableRow = 95;

// Values of a block of src onto dst through the clipboard, as a user's copy and paste
// would: formulas arrive as their values, empty cells empty the target.
void PasteValuesFrom(Book& dst, int dstSheet, int dstRow1, int dstCol1, int dstRow2,
                     int dstCol2, Book& src, int srcSheet, int srcRow1, int srcCol1,
                     int srcRow2, int srcCol2) {
    Clipboard::Instance().Clear();
    Clipboard::Wait();
    src.SetActiveSheet(srcSheet);
    src.SetSelection(srcRow1, srcCol1, srcRow2, srcCol2);
    src.CopySelection();
    Clipboard::Wait();
    dst.SetActiveSheet(dstSheet);
    dst.SetSelection(dstRow1, dstCol1, dstRow2, dstCol2);
    dst.PasteValues();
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
        std::to_string(TheDialogs().Msg(text, "Rebuild System", Buttons::OK, Icon::Critical));
}

}  // namespace

void RebuildSiteData(Book& data, Book& hist, Book& date, int p, const std::string& periodText,
                     bool dravel, const std::string& customer,
                     const std::function<void(int)>& progress) {
    const bool autoRecalc = data.AutoRecalc();
    data.SetAutoRecalc(false);
    data.SetActiveSheet(kData);

    // Captions.
    data.SetCellNumber(kData, 4, 25, p);
    if (dravel) {
        PasteValuesFrom(data, kData, 5, 25, 17, 25, date, 1, 24, 6, 36, 6);
        data.SetCellNumber(kData, 20, 25, date.CellNumber(1, 6, 3));
        data.SetCellNumber(kData, 21, 25, date.CellNumber(1, 6, 4));
        data.SetCellNumber(kData, 2950, 10, date.CellNumber(1, 6, 4));
    } else {
        data.SetCellText(kData, 5, 25, periodText);
    }

    // Previous month: the last closed month of this year.
    if (p == 1) {
        data.ClearRange(kFirst, 15, kLast, 15, ClearKind::Contents);
        data.ClearRange(kFirst, 21, kLast, 21, ClearKind::Contents);
    } else {
        PasteValuesFrom(data, kData, kFirst, 15, kLast, 15, hist, 1, kFirst, p + 3, kLast, p + 3);
        hist.SetActiveCell(1, 1);
        Progress(progress, 15);
    }

    // Budget: column 19 the month's budget; column 18 the template's budget to date (column
    // 17) as it stands for the month before, built up one month at a time.
    // The budget to date is read from the template formulas of column 17, so they are spread
    // first: a workbook copied from the template and never filled would give none.
    data.SetActiveSheet(kData);
    FillAndClearLines(data, kFillTrialBalanceLines | kFillStatisticsLines, {0, 0, 0}, {});
    data.ClearRange(kFirst, 18, kLast, 18, ClearKind::Contents);
    for (int m = 1; m <= p; ++m) {
        CopyHistoryColumn(data, 19, hist, 5, m + 4);
        RecalcChanged(data);
        if (m == p) break;
        PasteValuesFrom(data, kData, kFirst, 18, kLast, 18, data, kData, kFirst, 17, kLast, 17);
        data.SetActiveCell(1, 1);
    }

    // Last year, MA lines.
    CopyHistoryColumn(data, 20, hist, 2, p + 4);
    if (p != 1) CopyHistoryColumn(data, 21, hist, 2, p + 3);
    CopyHistoryColumn(data, 23, hist, 2, 16);

    // Last year, SH lines.
    if (customer != "Quenmor") {
        if (!dravel) {
            data.CopyRangeFrom(kData, kFirst, 48, kShLast, 48, hist, 2, kFirst, p + 33, kShLast,
                               p + 33);
            data.CopyRangeFrom(kData, kFirst, 47, kShLast, 47, hist, 2, kFirst, p + 32, kShLast,
                               p + 32);
        }
    } else {
        data.CopyRangeFrom(kData, kFirst, 54, kShLast, 65, hist, 2, kFirst, 34, kShLast, 45);
    }

    if (dravel) RebuildRollingMonths(data, hist, p);

    FillAndClearLines(data, kFillAllStages, {30, 50, 60}, progress);

    Progress(progress, 90);
    data.Recalc();
    data.SetActiveSheet(kData);
    data.SetActiveCell(1, 1);
    data.SetAutoRecalc(autoRecalc);
}

std::vector<std::string> RebuildSystem(const RebuildBooks& b) {
    SessionState& s = Session();
    try {
        b.MaDate.ReadFile(s.CompanyFolder + "madate.vts");
        s.PeriodNumber = static_cast<int>(b.MaDate.CellNumber(1, 3, 3));
        s.PeriodText = b.MaDate.CellText(1, 5, 3);
        b.MaParam.ReadFile(s.CompanyFolder + "maparam.vts");
        s.SiteRowCount = static_cast<int>(CellNumber(b.MaParam, maparam::SiteRows));
        // Any other period would take the line definitions for history.
        if (s.PeriodNumber < 1 || s.PeriodNumber > 12)
            throw std::runtime_error("The current period in madate.vts is " +
                                     b.MaDate.CellText(1, 3, 3) +
                                     "; it must be a number from 1 to 12.");
    } catch (const std::exception& e) {
        Tell(std::string("The system could not be rebuilt: ") + e.what() +
             "\n\nNothing has been changed.");
        return {};
    }

    s.SavedSiteFolder = s.SiteFolder;
    s.SavedSiteName = s.SiteName;
    const bool dravel = s.LayoutGroup == "Dravel";
    std::vector<std::string> rebuilt;
    std::string failure;
    for (s.SiteIndex = 1; s.SiteIndex <= s.SiteRowCount; ++s.SiteIndex) {
        const int row = kSiteTableRow + s.SiteIndex;
        if (b.MaParam.CellText(1, row, 4) != "Y") continue;
        try {
            s.SiteName = b.MaParam.CellText(1, row, 2);
            s.SiteFolder = WithSlash(JoinStored(s.CompanyFolder, b.MaParam.CellText(1, row, 3)));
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
