#include "upgrade/upgrade_run.h"

#include <stdexcept>

#include "platform/company_lock.h"
#include "platform/file_set.h"
#include "platform/paths.h"
#include "upgrade/upgrade_state.h"
#include "workbooks/macomp.h"
#include "workbooks/madata.h"
#include "workbooks/madbase.h"
#include "workbooks/mafiles.h"
#include "workbooks/mahead.h"
#include "workbooks/mahist.h"
#include "workbooks/maparam.h"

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

bool HeadingsInNewLayout(Book& head) {
    constexpr int kProbeDepartment = 17;
    const int row = mahead::DepartmentFirstRow(kProbeDepartment, true);
    const int maRow = mahead::MaRowOfHeading(kProbeDepartment, row, true);
    const std::string probe = "\x01layout probe";
    const bool autoRecalc = head.AutoRecalc();
    head.SetAutoRecalc(true);
    head.SetCellText(mahead::kHeadings, row, mahead::line_col::Text, probe);
    const bool moved = head.CellText(mahead::kLines, maRow, mahead::ma_col::Text) == probe;
    head.SetAutoRecalc(autoRecalc);
    return moved;
}

UpgradeRun::UpgradeRun(UpgradeState& s, UpgradeStatus status) : s_(s), status_(std::move(status)) {}

void UpgradeRun::Say(int panel, const std::string& text) const {
    if (status_) status_(panel, text);
}

void UpgradeRun::ReadTemplates() {
    paramTemplate_.ReadFile(s_.RootFolder + "maparam.vts");
    dbaseTemplate_.ReadFile(s_.RootFolder + "madbase.vts");
    Book report;
    report.ReadFile(s_.RootFolder + "mareport.vts");
    Book head;
    head.ReadFile(s_.RootFolder + "mahead.vts");
    // Moving the old rows into a template of the old layout would shift every site's headings.
    if (!HeadingsInNewLayout(head))
        throw std::runtime_error("The headings template " + s_.RootFolder +
                                 "mahead.vts does not have the 95-row department blocks");
}

void UpgradeRun::UpgradeAll() {
    maComp_.ReadFile(s_.RootFolder + "macomp.vts");
    s_.CompanyRowCount = static_cast<int>(CellNumber(maComp_, macomp::CompanyRows));
    ReadTemplates();
    for (int n = 1; n <= s_.CompanyRowCount; ++n) {
        if (CellEntry(maComp_, macomp::CompanyTable.Active(n)) != "Y") continue;
        s_.CompanyName = CellText(maComp_, macomp::CompanyTable.Name(n));
        // A stored folder that would lead outside the root folder is refused.
        s_.CompanyFolder = JoinStored(s_.RootFolder, CellText(maComp_, macomp::CompanyTable.Folder(n)));
        UpgradeCompany();
    }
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
    const int first = maparam::DepartmentTable.Row(1);
    const int last = maparam::DepartmentTable.Row(maparam::kDepartments);
    const int col = maparam::DepartmentTable.PrintArea(1).col;
    param.CopyRangeFrom(maparam::kSheet, first, col, last, col, paramTemplate_, maparam::kSheet,
                        first, col, last, col);
    SetCellText(param, maparam::TwoPagePrinting, "Y");
    param.Recalc();
    param.WriteFile(path, FileType::Workbook);

    for (int n = 1; n <= s_.SiteRowCount; ++n) {
        if (CellEntry(param, maparam::SiteTable.Active(n)) != "Y") continue;
        s_.SiteName = CellText(param, maparam::SiteTable.Name(n));
        s_.SiteFolder = JoinStored(s_.CompanyFolder, CellText(param, maparam::SiteTable.Folder(n)));
        UpgradeSite();
    }
}

void UpgradeRun::UpgradeSite() {
    const std::string& site = s_.SiteFolder;
    Say(1, "Upgrading " + s_.CompanyName + " - " + s_.SiteName);
    Say(2, "Copying files...");
    Book report;
    report.ReadFile(s_.RootFolder + "mareport.vts");

    Say(2, "Updating mahead...");
    Book head, old;
    head.ReadFile(s_.RootFolder + "mahead.vts");
    old.ReadFile(site + "mahead.vts");
    // Upgraded by an earlier run: moving its rows again would shift its headings.
    if (HeadingsInNewLayout(old)) return;
    MigrateHeadings(head, old);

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

    FileSet files;
    files.StageBook(head, site + "mahead.vts");
    files.StageBook(dbase, site + "madbase.vts");
    files.StageBook(hist, site + "mahist.vts");
    files.StageBook(data, site + "madata.vts");
    files.StageBook(report, site + "mareport.vts");
    files.Commit();
}

void UpgradeRun::MarkUpgraded() {
    SetCellText(maComp_, macomp::RevisionNumber, s_.UpgradeRevision);
    SetCellText(maComp_, macomp::RevisionDate, s_.UpgradeRevisionDate);
    Book files;
    files.ReadFile(s_.RootFolder + "mafiles.vts");
    SetCellText(files, mafiles::PendingAction, "");
    // Never the new revision with the upgrade still pending, nor the reverse.
    FileSet set;
    set.StageBook(maComp_, s_.RootFolder + "macomp.vts");
    set.StageBook(files, s_.RootFolder + "mafiles.vts");
    set.Commit();
}

}  // namespace corvanel::upgrade
