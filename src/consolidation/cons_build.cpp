/*
 * Combines the data sheets of a company's active sites into one set of figures. BuildConsolidation
 * copies each site's data into its own sheet of MaCons, ConsolidateSiteSheets merges those sheets
 * cell by cell under the row and column rules, and the result is pasted over the data sheet of
 * MaData, where the report template can draw on it. BuildSteps decides which optional steps run
 * and what the user sees meanwhile. The build changes the session's site folder and name as it
 * goes; a SavedSite held around it puts them back.
 */
#include "consolidation/cons_build.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include <QString>

#include "platform/book.h"
#include "platform/book_data.h"
#include "platform/paths.h"
#include "session/busy.h"
#include "session/session_state.h"
#include "workbooks/macons.h"
#include "workbooks/madata.h"
#include "workbooks/madate.h"
#include "workbooks/mahead.h"
#include "workbooks/maparam.h"
#include "workbooks/mareport.h"

namespace corvanel {

namespace mp = maparam;

namespace {

constexpr int kLastRow = macons::kImageLastRow, kLastCol = macons::kImageLastCol;

// A negative value means that the step reports no progress, which is how ViewSteps drops some of
// the reports.
void Progress(int value) {
    if (value >= 0) SetBusyProgress(value);
}

// A1:BH6100 of one book's sheet pasted as values onto another's, through the clipboard as
// a user's copy and paste: formulas arrive as their values, empty cells empty the target.
void CopyImage(Book& src, int srcSheet, Book& dst, int dstSheet, int progressOnCopy = -1) {
    Clipboard::Instance().Clear();
    Clipboard::Wait();
    src.SetActiveSheet(srcSheet);
    src.SetSelection(1, 1, kLastRow, kLastCol);
    src.CopySelection();
    Clipboard::Wait();
    Progress(progressOnCopy);
    dst.SetActiveSheet(dstSheet);
    dst.SetSelection(1, 1, kLastRow, kLastCol);
    dst.PasteValues();
}

// ConsolidateSiteSheets neither clears nor adds up these columns, so the consolidated sheet keeps
// its own contents there.
bool InSchedulesColumns(int col) { return col >= macons::kShTextCol && col <= macons::kShLastCol; }

// What the sites hold at one cell position. For the values 10, a text and 20 it ends with first
// 10, total 30 and numbers 2; the text counts in neither the total nor the mean.
struct Sum {
    Value first;        // the first value that is not empty
    double total = 0;
    int numbers = 0;
    ErrorCode error = ErrorCode::None;
};

// The report template of the company's layout, with the switch cells of the hidden parts
// and fast-fit lines.
void LoadReportTemplate(Book& report, const Book& param) {
    const SessionState& s = Session();
    // The other layouts have a single template, and neither the style nor the hiding of lines
    // applies to them.
    if (s.LayoutGroup != Layout::Standard) {
        report.ReadFile(s.RootFolder + "mareport.vts");
        return;
    }
    // Every Standard company is written with style 1 or 2; anything else takes style 1.
    const int style = CellNumber(param, mp::ReportStyle) == 2 ? 2 : 1;
    report.ReadFile(s.RootFolder + (style == 2 ? "mareport2.vts" : "mareport1.vts"));
    // Recalculation is held off while the switches are set and then put back as it was;
    // BuildConsolidation recalculates once the data is bound. The place of a switch cell depends
    // on the style, so the style used here must be that of the template just read.
    const bool autoRecalc = report.AutoRecalc();
    report.SetAutoRecalc(false);
    if (CellText(param, mp::HidePartsSplLines) == "Y")
        for (int sheet = mareport::kFirstPartsSheet; sheet <= mareport::kLastPartsSheet; ++sheet)
            SetCellNumber(report, mareport::LineSwitch(sheet, style), -1);
    if (CellText(param, mp::HideFastFitSphLines) == "Y")
        SetCellNumber(report, mareport::LineSwitch(mareport::kFastFitSheet, style), -1);
    report.SetAutoRecalc(autoRecalc);
}

}  // namespace

BuildSteps PrintingSteps() { return BuildSteps{}; }

// The view differs from printing in its texts and progress values. As it reads no dates, it can be
// built without a book for madate.vts, and the session's period number stays as it is.
BuildSteps ViewSteps() {
    BuildSteps v;
    v.consLoadedProgress = -1;
    v.siteTextEnd = " files - please wait...   ";
    v.buildingText = "  Building consolidated view - please wait...   ";
    v.buildingProgress = 10;
    v.copiedProgress = 40;
    v.readDates = false;
    v.finalProgress = -1;
    return v;
}

// Reads one rule for each row and each column. Text other than the two known words, an empty cell
// included, means Sum. A workbook without the consolidated sheet gives no rules at all, which Of
// also treats as Sum.
ConsolidationRules ReadConsolidationRules(const Book& cons) {
    ConsolidationRules rules;
    if (cons.SheetCount() < macons::kConsolidated) return rules;
    auto kind = [&](workbooks::Cell c) {
        const std::string text = CellText(cons, c);
        if (text == macons::kIdentity) return ConsolidationRules::Identity;
        if (text == macons::kRatio) return ConsolidationRules::Ratio;
        return ConsolidationRules::Sum;
    };
    rules.rows.resize(kLastRow, ConsolidationRules::Sum);
    rules.cols.resize(kLastCol, ConsolidationRules::Sum);
    for (int row = 1; row <= kLastRow; ++row) rules.rows[row - 1] = kind(macons::RowRule(row));
    for (int col = 1; col <= kLastCol; ++col) rules.cols[col - 1] = kind(macons::ColumnRule(col));
    return rules;
}

// True for missing rules as well as for rules that are all Sum, since all_of holds on an empty
// list. BuildConsolidation uses this to decide whether to take the installed workbook's rules.
bool ConsolidationRules::Empty() const {
    auto sum = [](Kind k) { return k == Sum; };
    return std::all_of(rows.begin(), rows.end(), sum) && std::all_of(cols.begin(), cols.end(), sum);
}

// A column's rule goes before the row's: column Ratio with row Identity gives Ratio, while column
// Sum leaves the choice to the row. Positions outside the rules are summed.
ConsolidationRules::Kind ConsolidationRules::Of(int row, int col) const {
    if (col >= 1 && col <= int(cols.size()) && cols[col - 1] != Sum) return cols[col - 1];
    if (row >= 1 && row <= int(rows.size())) return rows[row - 1];
    return Sum;
}

// Uses the rules found in the workbook itself, without turning to the installed one as
// BuildConsolidation does.
void ConsolidateSiteSheets(Book& cons) { ConsolidateSiteSheets(cons, ReadConsolidationRules(cons)); }

// Works through one column at a time: it gathers the values of all site sheets by row, then writes
// that column of the consolidated sheet. The site sheets are only read.
void ConsolidateSiteSheets(Book& cons, const ConsolidationRules& rules) {
    if (cons.SheetCount() < macons::kHeadings)
        throw std::runtime_error("The consolidation workbook has " + std::to_string(cons.SheetCount()) +
                                 " sheets, fewer than the " + std::to_string(macons::kHeadings) +
                                 " it must have.");
    const bool autoRecalc = cons.AutoRecalc();
    cons.SetAutoRecalc(false);
    const int sheet = macons::kConsolidated;
    cons.SetActiveSheet(sheet);
    // The clearing is done in two ranges to pass around the schedules columns. Without it,
    // positions that no site fills any more would keep old figures, as the loop below skips them.
    cons.ClearRange(1, 1, kLastRow, macons::kShTextCol - 1, ClearKind::Contents);
    cons.ClearRange(1, macons::kShLastCol + 1, kLastRow, kLastCol, ClearKind::Contents);
    std::vector<Sum> sums(kLastRow);  // one column at a time, by row
    for (int col = 1; col <= kLastCol; ++col) {
        if (InSchedulesColumns(col)) continue;
        std::fill(sums.begin(), sums.end(), Sum{});
        for (int n = 1; n <= macons::kSites; ++n) {
            const Column& column = cons.Data().sheets[macons::SiteSheet(n) - 1].columns[col - 1];
            // Stopping at the first row past the image relies on a column's cells coming in row
            // order. Sheets, columns and sums are stored from 0, hence the subtractions of 1.
            for (auto it = column.begin(); it != column.end() && it->first <= kLastRow; ++it) {
                const Value& v = it->second.value;
                if (v.IsEmpty()) continue;
                Sum& s = sums[it->first - 1];
                // Sites are taken in number order, so this is the value of the lowest numbered
                // site that has one.
                if (s.first.IsEmpty()) s.first = v;
                if (v.IsNumber()) {
                    s.total += v.number;
                    ++s.numbers;
                } else if (v.IsError() && s.error == ErrorCode::None) {
                    s.error = v.error;
                }
            }
        }
        for (int row = 1; row <= kLastRow; ++row) {
            const Sum& s = sums[row - 1];
            if (s.first.IsEmpty()) continue;
            const ConsolidationRules::Kind kind = rules.Of(row, col);
            // With 40, an empty cell and 60, Sum gives 100, Ratio gives 50, as the empty cell is
            // not counted, and Identity gives 40. Identity also disregards an error in a later
            // site.
            const bool identity = kind == ConsolidationRules::Identity;
            // Spreadsheet addition: an error in any site's cell is the sum's error.
            if (s.error != ErrorCode::None && !identity) {
                cons.SetCellFormula(sheet, row, col, std::string(ErrorText(s.error)));
            } else if (s.numbers && !identity) {
                cons.SetCellNumber(sheet, row, col,
                                   kind == ConsolidationRules::Ratio ? s.total / s.numbers : s.total);
            } else if (s.first.IsNumber()) {
                // Only Identity gets this far with a number; under the other rules one would have
                // been counted and written above.
                cons.SetCellNumber(sheet, row, col, s.first.number);
            } else if (s.first.IsError()) {
                cons.SetCellFormula(sheet, row, col, std::string(ErrorText(s.first.error)));
            } else {
                // Titles and other texts come from the first site that has a value here. Under Sum
                // and Ratio this is reached only when no site has a number or an error in the
                // cell.
                cons.SetCellText(sheet, row, col, ValueToText(s.first));
            }
        }
    }
    cons.SetAutoRecalc(autoRecalc);
}

// Returns false only when checkSite refuses a site; other failures are thrown. Either way the
// books and the session may be left partly changed, so the result is usable only after true.
bool BuildConsolidation(const ConsolidationBooks& b, const BuildSteps& steps) {
    SessionState& s = Session();
    if (steps.readDates && !b.MaDate) throw std::logic_error("BuildConsolidation: no book for madate.vts");

    // 1. The company's settings.
    b.MaParam.ReadFile(s.CompanyFolder + "maparam.vts");
    // The loop below runs before any site's data is read. With 22 site rows it looks at rows 21
    // and 22 and stops the build if either is active; inactive rows there do no harm.
    s.SiteRowCount = static_cast<int>(CellNumber(b.MaParam, mp::SiteRows));
    // macons.vts has a sheet for each of the first 20 site rows only.
    for (int n = macons::kSites + 1; n <= s.SiteRowCount; ++n)
        if (CellText(b.MaParam, mp::SiteTable.Active(n)) == "Y")
            throw std::runtime_error("The site " + CellText(b.MaParam, mp::SiteTable.Name(n)) +
                                     " is in site row " + std::to_string(n) +
                                     ": a consolidation takes the sites of the first " +
                                     std::to_string(macons::kSites) + " site rows only.");

    // 2. The consolidation workbook.
    b.MaCons.ReadFile(s.CompanyFolder + "macons.vts");
    if (b.MaCons.SheetCount() < macons::kHeadings)
        throw std::runtime_error("The file " + s.CompanyFolder + "macons.vts is not a consolidation workbook.");
    Progress(steps.consLoadedProgress);

    // 3. Each active site's data sheet into its own sheet.
    for (int n = 1; n <= s.SiteRowCount && n <= macons::kSites; ++n) {
        if (CellText(b.MaParam, mp::SiteTable.Active(n)) != "Y") continue;
        s.SiteFolder = JoinStored(s.CompanyFolder, CellText(b.MaParam, mp::SiteTable.Folder(n)));
        s.SiteName = CellText(b.MaParam, mp::SiteTable.Name(n));
        SetBusyText("  Consolidating " + s.SiteName + steps.siteTextEnd);
        // One book serves all the sites in turn, so a site's data must be copied out before the
        // next read replaces it.
        b.MaData.ReadFile(s.SiteFolder + "madata.vts");
        b.MaData.SetActiveSheet(madata::kData);
        // The check sees the site's data before it enters the consolidation, and a refusal ends
        // the whole build, not just this site.
        if (steps.checkSite && !steps.checkSite(b.MaData)) return false;
        CopyImage(b.MaData, madata::kData, b.MaCons, macons::SiteSheet(n));
    }

    // 4-5. The consolidated sheet, then its values over the data sheet.
    SetBusyText(steps.buildingText);
    Progress(steps.buildingProgress);
    // Formulas in the workbook must take in the site sheets just pasted before the rules and
    // headings are read from it.
    b.MaCons.Recalc();
    // A workbook made before the rules were part of the template takes the installed one's.
    ConsolidationRules rules = ReadConsolidationRules(b.MaCons);
    if (rules.Empty()) {
        Book installed;
        installed.ReadFile(s.RootFolder + "macons.vts");
        rules = ReadConsolidationRules(installed);
    }
    ConsolidateSiteSheets(b.MaCons, rules);
    // The headings must come after the merge, which clears the sheet and brings in the first
    // site's texts, and before the copy, which takes them along to the data sheet.
    ApplyConsolidationHeadings(b.MaCons);
    CopyImage(b.MaCons, macons::kConsolidated, b.MaData, madata::kData, steps.copiedProgress);

    // 6. The company's period.
    if (steps.readDates) {
        // The pointer cannot be null here, as the test at the start has already thrown for that
        // case.
        b.MaDate->ReadFile(s.CompanyFolder + "madate.vts");
        s.PeriodNumber = static_cast<int>(CellNumber(*b.MaDate, madate::CurrentPeriod));
    }

    // 7. The group name.
    SetCellText(b.MaData, madata::GroupName,
                QString::fromStdString(CellText(b.MaParam, mp::GroupName)).toUpper().toStdString());

    if (!steps.templateText.empty()) SetBusyText(steps.templateText);
    Progress(steps.templateProgress);
    // Without a template the work ends here: MaData holds the consolidated figures and MaReport is
    // not touched.
    if (!steps.loadTemplate) return true;

    // 8-9. The report template over the consolidated data.
    LoadReportTemplate(b.MaReport, b.MaParam);
    // The template's references to madata.vts are tied to the book in memory, which holds the
    // consolidated figures. The recalculation has to follow the binding, or the report would not
    // show them.
    b.MaReport.BindExternal("madata.vts", &b.MaData);
    b.MaReport.Recalc();
    Progress(steps.finalProgress);
    return true;
}

// Copies the heading texts of each department, from its title row to the last row of its block, to
// the matching lines of the consolidated sheet.
void ApplyConsolidationHeadings(Book& cons) {
    const bool autoRecalc = cons.AutoRecalc();
    cons.SetAutoRecalc(false);
    for (int d = 1; d <= mahead::kDepartments; ++d) {
        const mahead::Block block = mahead::DepartmentBlock(d);
        for (int k = block.TitleRow(); k <= block.last; ++k) {
            const workbooks::Cell text = macons::HeadingCell(k, mahead::line_col::Text);
            const workbooks::Cell line = madata::MaCell(mahead::MaRowOfHeading(d, k), madata::ma::Text);
            // An empty heading clears the line, so that a text taken over from a site does not
            // show in its place.
            if (CellIsEmpty(cons, text)) cons.ClearCell(macons::kConsolidated, line.row, line.col);
            else cons.SetCellText(macons::kConsolidated, line.row, line.col, CellText(cons, text));
        }
    }
    cons.SetAutoRecalc(autoRecalc);
}

// The capitals are made through QString so that letters outside ASCII are raised too: "North
// Group" becomes "NORTH GROUP - CONSOLIDATED".
std::string ConsolidatedTitle(const std::string& companyName) {
    return QString::fromStdString(companyName).toUpper().toStdString() + " - CONSOLIDATED";
}

void WriteConsolidatedTitle(Book& report, int sheet) {
    report.SetCellText(sheet, 1, 1, ConsolidatedTitle(Session().CompanyName));
}

// The values are kept in the session and not in the object, so only one SavedSite may be alive at
// a time; a second one inside it would overwrite what the first had saved.
SavedSite::SavedSite() {
    SessionState& s = Session();
    s.SavedSiteFolder = s.SiteFolder;
    s.SavedSiteName = s.SiteName;
}

// Runs whenever the scope is left, by an exception as well, so a build that stops halfway does not
// leave the session on another site.
SavedSite::~SavedSite() {
    SessionState& s = Session();
    s.SiteFolder = s.SavedSiteFolder;
    s.SiteName = s.SavedSiteName;
}

}  // namespace corvanel
