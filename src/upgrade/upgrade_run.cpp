#include "upgrade/upgrade_run.h"

#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/commit_recovery.h"
#include "platform/company_lock.h"
#include "platform/file_set.h"
#include "platform/paths.h"
#include "platform/register_file.h"
#include "upgrade/upgrade_log.h"
#include "upgrade/upgrade_state.h"
#include "workbooks/company_runs.h"
#include "workbooks/macomp.h"
#include "workbooks/madata.h"
#include "workbooks/madbase.h"
#include "workbooks/mafiles.h"
#include "workbooks/mahead.h"
#include "workbooks/mahead_layout.h"
#include "workbooks/mahist.h"
#include "workbooks/maparam.h"
#include "workbooks/report_template.h"

namespace corvanel::upgrade {

namespace {

// Heading rows carried from the old 90-row blocks to the new 95-row ones: the first rows
// of these departments' blocks, columns A to F. Department 11 and departments 1, 2 and
// 17 to 21 keep the template's rows.
struct MovedBlock {
    int department, rows;
};
constexpr MovedBlock kMovedBlocks[] = {
    {3, 20},  {4, 20},  {5, 20},  {6, 20},  {7, 20},  {8, 20},  {9, 20},
    {10, 20}, {12, 16}, {13, 16}, {14, 16}, {15, 17}, {16, 17},
};

constexpr int kLastLineRow = mahead::kLastMaRow;  // 3160: line definitions carried over
constexpr int kFirstDataLine = madata::kFirstMaRow, kLastDataLine = madata::kMaTotalsRow;  // 5-2400

// Copies A1:D3160 (or from row firstRow, to column lastCol) of the headings' line
// definitions to the clipboard, emptied first.
void CopyLines(Book& head, int firstRow, int lastCol) {
    Clipboard::Instance().Clear();
    head.SetActiveSheet(mahead::kLines);
    head.SetSelection(firstRow, 1, kLastLineRow, lastCol);
    head.CopySelection();
}

void PasteValuesAt(Book& target, int sheet, int row1, int col1, int row2, int col2) {
    target.SetActiveSheet(sheet);
    target.SetSelection(row1, col1, row2, col2);
    target.PasteValues();
    target.SetSelection(1, 1, 1, 1);
}

// Recalculates with sheet 1 active, as every workbook of the run is left.
void Finish(Book& b) {
    b.SetActiveSheet(1);
    b.SetSelection(1, 1, 1, 1);
    b.SetAutoRecalc(true);
    b.Recalc();
}

// The site's headings in the new layout: the template, with the site's department names
// and in-use flags and the first rows of its department blocks moved to their new rows.
void MigrateHeadings(Book& head, const Book& old) {
    using mahead::kHeadings;
    const int firstList = mahead::ListTable.Row(1), lastList = mahead::ListTable.Row(mahead::kDepartments);
    head.CopyRangeFrom(kHeadings, firstList, mahead::list_col::DepartmentName, lastList,
                       mahead::list_col::DepartmentUsed, old, kHeadings, firstList,
                       mahead::list_col::DepartmentName, lastList, mahead::list_col::DepartmentUsed);
    for (const MovedBlock& m : kMovedBlocks) {
        const int from = mahead::DepartmentFirstRow(m.department);
        const int to = mahead::DepartmentFirstRow(m.department, true);
        head.CopyRangeFrom(kHeadings, to, mahead::line_col::Text, to + m.rows - 1,
                           mahead::line_col::Last, old, kHeadings, from, mahead::line_col::Text,
                           from + m.rows - 1, mahead::line_col::Last);
    }
    head.SetActiveSheet(kHeadings);
    head.Recalc();
}

// The data workbook's line definitions and MA-line formulas. Lines out of use, section
// titles and empty lines lose the formulas of M:V unless they hold figures.
void UpgradeData(Book& data, Book& head) {
    namespace ma = madata::ma;
    data.SetAutoRecalc(false);
    CopyLines(head, mahead::kFirstMaRow, ma::LastHeadingCol);
    PasteValuesAt(data, madata::kData, mahead::kFirstMaRow, ma::Text, kLastLineRow, ma::LastHeadingCol);
    const int tpl = madata::kMaTemplateRow;
    data.SetActiveSheet(madata::kData);
    data.CopyRange(kFirstDataLine, ma::MonthVariance, kLastDataLine, ma::Total, tpl,
                   ma::MonthVariance, tpl, ma::Total);
    data.CopyRange(kFirstDataLine, ma::Month, kLastDataLine, ma::BudgetToDate, tpl, ma::Month,
                   tpl, ma::BudgetToDate);
    data.CopyRange(kFirstDataLine, ma::YtdVariance, kLastDataLine, ma::YtdVariance, tpl,
                   ma::YtdVariance, tpl, ma::YtdVariance);
    constexpr int kFigures[] = {ma::Manual,       ma::Ledger, ma::Direct,
                                ma::LastMonth,    ma::BudgetBefore, ma::Budget,
                                ma::LastYear,     ma::LastYearBefore, ma::LastYearWhole};
    for (int r = kFirstDataLine; r <= kLastDataLine; ++r) {
        const std::string code = data.CellText(madata::kData, r, ma::Code);
        const bool unused = data.CellText(madata::kData, r, ma::Use) == "Not Used" ||
                            code == "MA CODE" || code.empty();
        if (!unused) continue;
        bool figures = false;
        for (int col : kFigures)
            if (data.CellNumber(madata::kData, r, col) != 0) figures = true;
        if (!figures)
            data.ClearRange(r, ma::MonthVariance, r, ma::YtdVariance, ClearKind::Contents);
    }
    Finish(data);
}

}  // namespace

UpgradeRun::UpgradeRun(UpgradeState& s, UpgradeStatus status, const UpgradeLog* log)
    : s_(s), status_(std::move(status)), log_(log) {}

void UpgradeRun::Say(int panel, const std::string& text) {
    if (panel == 1) what_ = text.rfind("Upgrading ", 0) == 0 ? text.substr(10) : text;
    where_ = what_ + (panel == 2 ? ": " + text : std::string());
    if (status_) status_(panel, text);
}

void UpgradeRun::Log(const std::string& text) const {
    if (log_) log_->Line(text);
}

void UpgradeRun::ReadTemplates() {
    where_ = "Reading the templates of " + s_.RootFolder;
    paramTemplate_.ReadFile(s_.RootFolder + "maparam.vts");
    dbaseTemplate_.ReadFile(s_.RootFolder + "madbase.vts");
    Book report;
    report.ReadFile(s_.RootFolder + "mareport.vts");
    Book head;
    head.ReadFile(s_.RootFolder + "mahead.vts");
    // Moving the old rows into a template of the old layout would shift every site's headings.
    if (mahead::FindBlockLayout(head) != mahead::BlockLayout::Wide)
        throw std::runtime_error("The headings template " + s_.RootFolder +
                                 "mahead.vts does not have the 95-row department blocks: the "
                                 "3.29 release has not been laid down in this installation");
}

void UpgradeRun::UpgradeAll() {
    where_ = "Reading " + s_.RootFolder + "macomp.vts";
    maComp_.ReadFile(s_.RootFolder + "macomp.vts");
    s_.CompanyRowCount = static_cast<int>(CellNumber(maComp_, macomp::CompanyRows));
    ReadTemplates();
    macomp::ForEachCompanyInUse(
        maComp_, s_.RootFolder,
        [this](int, const std::string& name) {
            s_.CompanyName = name;
            where_ = name;
        },
        [this](const std::string& folder) {
            s_.CompanyFolder = folder;
            UpgradeCompany();
        });
}

void UpgradeRun::UpgradeCompany() {
    Say(1, "Upgrading " + s_.CompanyName);
    Say(2, "Copying files...");
    Say(2, "Updating maparam file...");
    // No other program may write the company while its files are upgraded; the refusal names
    // what holds it, and the upgrade stops there (a second run skips what is done).
    CompanyLock lock;
    if (!TakeCompanyLock(lock, s_.CompanyFolder, "Upgrade", "Upgrade Error"))
        throw std::runtime_error("The company " + s_.CompanyName + " is in use by another program");
    const std::string path = s_.CompanyFolder + "maparam.vts";
    Book param;
    param.ReadFile(path);
    s_.SiteRowCount = static_cast<int>(CellNumber(param, maparam::SiteRows));
    const bool standard = LayoutOf(CellText(param, maparam::LayoutGroup)) == Layout::Standard;
    const std::string style = maparam::ReportTemplate(standard, static_cast<int>(CellNumber(param, maparam::ReportStyle)));
    // A Standard company keeps its report style; the others take mareport.vts.
    reportTemplate_ = style.empty() ? "mareport.vts" : style;

    const int first = maparam::DepartmentTable.Row(1);
    const int last = maparam::DepartmentTable.Row(maparam::kDepartments);
    const int col = maparam::DepartmentTable.PrintArea(1).col;
    std::string before = CellText(param, maparam::TwoPagePrinting);
    for (int r = first; r <= last; ++r) before += "\n" + param.CellText(maparam::kSheet, r, col);
    param.CopyRangeFrom(maparam::kSheet, first, col, last, col, paramTemplate_, maparam::kSheet,
                        first, col, last, col);
    SetCellText(param, maparam::TwoPagePrinting, "Y");
    param.Recalc();
    std::string after = CellText(param, maparam::TwoPagePrinting);
    for (int r = first; r <= last; ++r) after += "\n" + param.CellText(maparam::kSheet, r, col);

    std::vector<Site> sites;
    for (int n = 1; n <= s_.SiteRowCount; ++n) {
        if (CellEntry(param, maparam::SiteTable.Active(n)) != "Y") continue;
        sites.push_back({CellText(param, maparam::SiteTable.Name(n)),
                         JoinStored(s_.CompanyFolder, CellText(param, maparam::SiteTable.Folder(n)))});
    }
    // The parameters are written with the last site, so that a failure before it leaves
    // them as they were. Sites are upgraded in order: when the last one was upgraded before,
    // so were the others, and the parameters with it.
    bool paramWritten = false;
    for (std::size_t i = 0; i < sites.size(); ++i) {
        const bool lastSite = i + 1 == sites.size();
        if (UpgradeSite(sites[i], lastSite ? &param : nullptr) && lastSite) paramWritten = true;
    }
    if (!paramWritten && after != before) {
        Say(2, "Updating maparam file...");
        param.WriteFile(path, FileType::Workbook);
    }
    Log("Upgraded the company " + s_.CompanyName + " (" + s_.CompanyFolder + ")");
}

bool UpgradeRun::UpgradeSite(const Site& at, Book* companyParam) {
    s_.SiteName = at.name;
    s_.SiteFolder = at.folder;
    const std::string& site = s_.SiteFolder;
    Say(1, "Upgrading " + s_.CompanyName + " - " + s_.SiteName);
    Say(2, "Copying files...");
    Book report;
    report.ReadFile(s_.RootFolder + reportTemplate_);

    Say(2, "Updating mahead...");
    Book old;
    old.ReadFile(site + "mahead.vts");
    if (CellText(old, mahead::UpgradedRevision) == s_.UpgradeRevision) {
        Log("Passed over " + s_.CompanyName + " - " + s_.SiteName + " (" + site + "): upgraded before");
        return false;
    }
    // Headings with the new blocks already (the "Tolverin" group's) stay the site's own.
    const bool migrate = mahead::FindBlockLayout(old) != mahead::BlockLayout::Wide;
    Book migrated;
    if (migrate) {
        migrated.ReadFile(s_.RootFolder + "mahead.vts");
        MigrateHeadings(migrated, old);
    } else {
        old.SetActiveSheet(mahead::kHeadings);
        old.Recalc();
    }
    Book& head = migrate ? migrated : old;

    Say(2, "Updating madbase...");
    Book dbase;
    dbase.ReadFile(site + "madbase.vts");
    dbase.SetAutoRecalc(false);
    const int col = madbase::kMaTotalCol;
    dbase.CopyRangeFrom(madbase::kLists, madbase::kFirstListRow, col, madbase::kLastMaRow, col,
                        dbaseTemplate_, madbase::kLists, madbase::kFirstListRow, col,
                        madbase::kLastMaRow, col);
    CopyLines(head, 1, mahead::ma_col::Flag);
    PasteValuesAt(dbase, madbase::kLists, 1, madbase::kMaListCol, kLastLineRow, mahead::ma_col::Flag);
    Finish(dbase);

    Say(2, "Updating history file...");
    Book hist;
    hist.ReadFile(site + "mahist.vts");
    hist.SetAutoRecalc(false);
    for (int k = mahist::kCurrentYear; k <= mahist::kBudget; ++k) {
        CopyLines(head, 1, mahead::ma_col::Flag);
        PasteValuesAt(hist, k, 1, mahist::line::Text, kLastLineRow, mahist::line::Flag);
    }
    Finish(hist);

    Say(2, "Updating madata...");
    Book data;
    data.ReadFile(site + "madata.vts");
    Say(2, "Copying formulas in madata...");
    UpgradeData(data, head);

    Say(2, "Updating mareport...");
    report.BindExternal("madata.vts", &data);
    report.Recalc();
    report.BindExternal("madata.vts", nullptr);

    // The headings go last and carry the record: until they are in place the site counts as
    // not upgraded, and is done again from its headings, which nothing else here changed.
    SetCellText(head, mahead::UpgradedRevision, s_.UpgradeRevision);
    FileSet files;
    files.StageBook(dbase, site + "madbase.vts");
    files.StageBook(hist, site + "mahist.vts");
    files.StageBook(data, site + "madata.vts");
    files.StageBook(report, site + "mareport.vts");
    if (companyParam) files.StageBook(*companyParam, s_.CompanyFolder + "maparam.vts");
    files.StageBook(head, site + "mahead.vts");
    files.Commit();
    Log("Upgraded " + s_.CompanyName + " - " + s_.SiteName + " (" + site + ")" +
        (migrate ? "" : ", its headings kept: they have the 95-row blocks already"));
    return true;
}

void UpgradeRun::MarkUpgraded() {
    where_ = "Marking the data set as revision " + s_.UpgradeRevision;
    // The register as it is now, read under its lock, which lasts until it is written: what
    // another program wrote since the run began (a user added, a password changed) is kept.
    CompanyLock registerLock;
    ReadRegisterUnderLock(registerLock, maComp_, s_.RootFolder);
    SetCellText(maComp_, macomp::RevisionNumber, s_.UpgradeRevision);
    SetCellText(maComp_, macomp::RevisionDate, s_.UpgradeRevisionDate);
    Book files;
    files.ReadFile(s_.RootFolder + "mafiles.vts");
    SetCellText(files, mafiles::PendingAction, "");
    // Both or neither; should a kill split them, the catalogue goes first: with nothing
    // pending, company selection copies its revision 3.29 into the register itself.
    FileSet set;
    set.StageBook(files, s_.RootFolder + "mafiles.vts");
    set.StageBook(maComp_, RegisterFile(s_.RootFolder));
    set.Commit();
}

}  // namespace corvanel::upgrade
