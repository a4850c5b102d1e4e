// The trend report: every range moves as a whole block of rows 5 to 5000.
#include "charts/trend_report.h"

#include <QString>

#include <algorithm>
#include <stdexcept>

#include "charts/profile_sheet.h"
#include "platform/book.h"
#include "platform/dialogs.h"
#include "platform/file_set.h"
#include "platform/paths.h"
#include "printing/print_run.h"
#include "session/busy.h"
#include "session/session_state.h"
#include "workbooks/macomp.h"
#include "workbooks/mahead.h"
#include "workbooks/mahist.h"
#include "workbooks/maprofile.h"
#include "workbooks/matrend.h"

namespace corvanel::charts {

namespace {

namespace mp = corvanel::maprofile;
namespace mt = corvanel::matrend;

namespace tr = corvanel::matrend::trend;

constexpr int kFirstRow = tr::kFirstLineRow, kLastRow = tr::kLastRow;  // the figures' rows

std::string Upper(const std::string& s) { return QString::fromStdString(s).toUpper().toStdString(); }

// "<PROFILE> TREND", once: a profile named "Sales Trend" is titled "SALES TREND".
std::string TrendTitle(const std::string& name) {
    // The name is trimmed before its last word is taken, since a trailing space would make the
    // last section empty. "Sales Trends " is kept as SALES TRENDS, while "Sales" becomes SALES
    // TREND.
    const QString upper = QString::fromStdString(name).trimmed().toUpper();
    const QString last = upper.section(' ', -1);
    if (last == "TREND" || last == "TRENDS") return upper.toStdString();
    return (upper.isEmpty() ? QString("TREND") : upper + " TREND").toStdString();
}

// Typed input that is never a formula.
void Enter(Book& b, int sheet, int row, int col, const std::string& text) {
    // The emptiness test comes first because front() on an empty string is undefined. Only a
    // leading "=" takes the SetCellText route; other text, the empty string included, goes through
    // SetCellEntry.
    if (!text.empty() && text.front() == '=')
        b.SetCellText(sheet, row, col, text);
    else
        b.SetCellEntry(sheet, row, col, text);
}


// Values only through the clipboard, emptied first, with the waits either side of the copy.
void PasteValuesFrom(Book& from, int fromSheet, Book& to, int toSheet, int row1, int col1, int row2,
                     int col2, int toCol1) {
    Clipboard::Instance().Clear();
    Clipboard::Wait(100);
    from.SetActiveSheet(fromSheet);
    from.SetSelection(row1, col1, row2, col2);
    from.CopySelection();
    Clipboard::Wait(100);
    to.SetActiveSheet(toSheet);
    // The target keeps the source's rows and width and only its left column can move: columns 1 to
    // 3 with toCol1 1 land on 1 to 3, and a single column 16 with toCol1 4 lands on 4 alone.
    to.SetSelection(row1, toCol1, row2, toCol1 + (col2 - col1));
    to.PasteValues();
    to.SetSelection(1, 1, 1, 1);
    from.SetSelection(1, 1, 1, 1);
}

bool Skipped(const std::vector<int>& skipped, int line) {
    return std::find(skipped.begin(), skipped.end(), line) != skipped.end();
}

}  // namespace

std::string TrendReportPath() { return tr::ReportPath(); }

// Works in two passes: the offered company names are turned into folder names through the company
// table, then the company part of each line's source path is looked up among those folders. A
// folder that the table does not hold is refused too, because only a match lets a line through.
std::vector<int> LinesRefused(const TrendRequest& request, const Book& comp) {
    // The folders of the companies the user may open.
    const std::vector<std::string> offered = OfferedCompanies(comp);
    // A count of 0 or below leaves the folder list empty, and then each line with both a year and
    // a path is refused.
    const int rows = std::max(0, static_cast<int>(workbooks::CellNumber(comp, macomp::CompanyRows)));
    std::vector<std::string> folders;
    for (int n = 1; n <= rows; ++n) {
        const std::string name = workbooks::CellText(comp, macomp::CompanyTable.Name(n));
        if (std::find(offered.begin(), offered.end(), name) != offered.end())
            folders.push_back(workbooks::CellText(comp, macomp::CompanyTable.Folder(n)));
    }
    std::vector<int> refused;
    const Book& profile = *request.profile;
    for (int line = 1; line <= mp::kTrendLines; ++line) {
        auto text = [&](int field) {
            return workbooks::CellText(profile, mp::LineCell(mp::kTrendSheet, request.column, line, field));
        };
        const std::string path = text(mp::field::SourcePath);
        if (text(mp::field::Year).empty() || path.empty()) continue;  // unused, or the root's template
        const std::string company = mp::SplitSourcePath(path).company;
        if (std::find(folders.begin(), folders.end(), company) == folders.end()) refused.push_back(line);
    }
    return refused;
}

// Fills the template in memory: the data sheet gets the figures of the used lines, the department
// sheets get titles, headings and formulas, and the whole is recalculated. The file is staged and
// committed only at the end, so an exception on the way leaves an earlier report file as it was.
int BuildTrendReport(const TrendRequest& request, const std::vector<int>& skipped) {
    const SessionState& s = Session();
    const Book& profile = *request.profile;
    const bool dravel = s.LayoutGroup == Layout::Dravel;
    const int departments = mt::ReportSheets(dravel), dataSheet = mt::DataSheet(dravel);

    Book data;
    const std::string templatePath = s.RootFolder + mt::TrendTemplate(s.LayoutGroup);
    data.ReadFile(templatePath);
    // Checked before a cell is touched, since the data sheet's number depends on the layout and a
    // template may stop short of it.
    if (data.SheetCount() < dataSheet)
        throw std::runtime_error("The report template " + templatePath + " has " +
                                 std::to_string(data.SheetCount()) + " sheets; the " + LayoutName(s.LayoutGroup) +
                                 " layout needs " + std::to_string(dataSheet));
    // Recalculation stays off during the block copies, so that they do not each set off a pass
    // over the formulas; it comes back on before the final Recalc.
    data.SetAutoRecalc(false);
    Book hist, mahead;
    int used = 0;
    for (int line = 1; line <= mp::kTrendLines; ++line) {
        auto text = [&](int field) {
            return workbooks::CellText(profile, mp::LineCell(mp::kTrendSheet, request.column, line, field));
        };
        // An unknown year word has no source sheet: the line counts as unused.
        const int sheet = mp::YearSheet(text(mp::field::Year));
        if (sheet == 0 || Skipped(skipped, line)) continue;
        hist.ReadFile(SourceHistoryPath(s.RootFolder, text(mp::field::SourcePath)));
        if (hist.SheetCount() < mahist::kBudget)
            throw std::runtime_error("The history workbook of line " + std::to_string(line) +
                                     " has no " + text(mp::field::Year) + " sheet");
        ++used;
        const int to = tr::DataCol(line, dravel);
        if (sheet == mahist::kBudget) {
            PasteValuesFrom(hist, sheet, data, dataSheet, kFirstRow, mahist::kYearCol, kLastRow,
                            mahist::kYearCol, to);
        } else {
            // The column of a period is its number plus 4, so period 3 reads column 7. A sheet
            // other than the current year's gives its last month column, whatever the session's
            // period is.
            const int from = sheet == mahist::kCurrentYear ? s.PeriodNumber + 4 : mahist::kLastMonthCol;
            if (from < mahist::kFirstMonthCol || from > mahist::kLastMonthCol)
                throw std::runtime_error("The current period " + std::to_string(s.PeriodNumber) +
                                         " is not a month of the year");
            data.CopyRangeFrom(dataSheet, kFirstRow, to, kLastRow, to, hist, sheet, kFirstRow, from,
                               kLastRow, from);
        }
        // Only a line marked Y also supplies the row descriptions; if several were marked, the
        // last one read would overwrite those before it.
        if (text(mp::field::UseHeadings) != "Y") continue;
        const int cols = tr::DescriptionCols(dravel), top = tr::DescriptionRow(dravel);
        if (!dravel) {
            // The descriptions come from the history's current year sheet even when the line's
            // figures come from another sheet.
            data.CopyRangeFrom(dataSheet, top, 1, kLastRow, cols, hist, mahist::kCurrentYear, top, 1, kLastRow, cols);
            continue;
        }
        // The Dravel descriptions are the open site's own line definitions.
        mahead.ReadFile(s.SiteFolder + "mahead.vts");
        PasteValuesFrom(mahead, mahead::kLines, data, dataSheet, top, 1, kLastRow, cols, 1);
    }
    SetBusyProgress(25);

    const std::string title = TrendTitle(request.name);
    const int width = tr::LineWidth(dravel), first = tr::LineCol(1, dravel);
    for (int d = 1; d <= departments; ++d) {
        // TitleCol depends on the layout and the number of used lines. When it moves away from
        // kTitleCol, that cell is emptied so that no second title stays there.
        if (tr::TitleCol(dravel, used) != tr::kTitleCol) data.SetCellText(d, tr::kTitleRow, tr::kTitleCol, "");
        data.SetCellText(d, tr::kTitleRow, tr::TitleCol(dravel, used), title);
        data.SetCellNumber(d, tr::kModeRow, tr::kModeCol, 1);
        for (int line = 1; line <= mp::kTrendLines; ++line) {
            // A request with fewer headings than lines gives empty text for the rest, which is
            // written over the template's heading cells all the same.
            const std::string heading =
                line <= static_cast<int>(request.headings.size()) ? request.headings[line - 1] : "";
            Enter(data, d, tr::kLineHeadingRow, tr::LineCol(line, dravel), heading);
        }
        if (dravel) Enter(data, d, tr::kCaptionRow, tr::kCaptionCol, Upper(s.CompanyName + " - " + s.SiteName));
        // The first line's formula block is the pattern and the further lines take copies of it,
        // so a change to the template's formulas has to be made in the first block.
        for (int line = 2; line <= mp::kTrendLines; ++line) {
            const int col = tr::LineCol(line, dravel);
            data.CopyRangeFrom(d, tr::kFirstFormulaRow, col, kLastRow, col + width - 1, data, d,
                               tr::kFirstFormulaRow, first, kLastRow, first + width - 1);
        }
        data.SetActiveSheet(d);
        const int hideFrom = tr::LineCol(used + 1, dravel);
        if (hideFrom <= tr::kLastHiddenCol) data.SetColsHidden(hideFrom, tr::kLastHiddenCol, true);
        data.SetSelection(1, 1, 1, 1);
    }
    SetBusyProgress(60);
    data.SetAutoRecalc(true);
    data.Recalc();
    SetBusyProgress(80);
    data.Recalc();
    // The filled report is this user's own, beside nobody else's.
    FileSet files;
    files.StageBook(data, TrendReportPath());
    files.Commit();
    SetBusyProgress(100);
    return used;
}

// The refused lines are found first, named to the user and then passed on as the lines to skip, so
// the message and the report agree. The print dialog opens only after a build that succeeded.
void PrintTrend(const TrendRequest& request) {
    SessionState& s = Session();
    // Profiles are shared by every user: a line of a company this user may not open stays out.
    std::vector<int> refused;
    {
        Book comp;
        comp.ReadFile(s.RootFolder + "macomp.vts");
        refused = LinesRefused(request, comp);
    }
    if (!refused.empty()) {
        std::string lines;
        for (int line : refused) lines += (lines.empty() ? "" : ", ") + std::to_string(line);
        TheDialogs().Msg("You do not have access to the source company of line " + lines +
                             " of this profile: the report leaves it out.",
                         "Trend Report", Buttons::OK, Icon::Information);
    }
    BeginBusy();
    SetBusyText(" Loading files - please wait...  ");
    SetBusyProgress(5);
    try {
        BuildTrendReport(request, refused);
    } catch (const std::exception& e) {
        // The busy state ends before the message is shown, and the return keeps the print dialog
        // from opening on an older report.
        EndBusy();
        TheDialogs().Msg(std::string("The trend report could not be built: ") + e.what(), "Trend Report",
                         Buttons::OK, Icon::Critical);
        return;
    }
    EndBusy();
    printing::ShowPrintcopies({.kind = printing::PrintKind::Trends});
}

}  // namespace corvanel::charts
