// The whole upgrade of a 3.28 installation: what it does to each workbook of an active
// company and site, the data workbook's formula rule, and what it leaves alone.
#include <QMenuBar>

#include <string>
#include <vector>

#include "upgrade/main_window.h"
#include "upgrade/upgrade_run.h"
#include "upgrade/upgrade_fixture.h"
#include "workbooks/madata.h"
#include "workbooks/madbase.h"
#include "workbooks/mahist.h"
#include "workbooks/maparam.h"

namespace corvanel::test {
namespace {

using mahead::DepartmentFirstRow;

struct Moved {
    int department, rows;
};
// The heading rows the new layout takes over from the old one.
const Moved kMoved[] = {{3, 20},  {4, 20},  {5, 20},  {6, 20},  {7, 20},  {8, 20},  {9, 20},
                        {10, 20}, {12, 16}, {13, 16}, {14, 16}, {15, 17}, {16, 17}};

const std::string kCompleted =
    std::string("The upgrade of all companies and sites has been successfully completed - when "
                "you run Corvanel the opening screen should show the version number 3.29 - "
                "January 2019 - if it does not please contact Support on ") + kPhone;

// Site headings of the old layout with a marker in columns A and F of every row that moves
// and of the row just below each moved part, own department names, department 4 in use
// and department 5 out of use.
void MarkOldHeadings(const std::string& site) {
    WithBook(site + "mahead.vts", [](Book& b) {
        for (int d = 1; d <= mahead::kDepartments; ++d)
            SetCellText(b, mahead::ListTable.DepartmentName(d), "Site department " + std::to_string(d));
        SetCellText(b, mahead::ListTable.DepartmentUsed(4), "Y");
        SetCellText(b, mahead::ListTable.DepartmentUsed(5), "N");
        for (const Moved& m : kMoved)
            for (int i = 0; i <= m.rows; ++i) {
                const int row = DepartmentFirstRow(m.department) + i;
                b.SetCellText(1, row, 1, Marker(m.department, i, 'A'));
                b.SetCellText(1, row, 6, Marker(m.department, i, 'F'));
            }
        for (int d : {1, 2, 11, 17, 21})
            b.SetCellText(1, DepartmentFirstRow(d), 1, Marker(d, 0, 'A'));
    });
}

// Rows of the data workbook and what the run leaves in their columns M:V.
struct DataRow {
    const char* what;
    int row;
    int figureCol;  // column given a figure before the run, 0 none
    bool keepsFormulas;
};

class UpgradeRunTest : public UpgradeTest {
protected:
    // The release's headings template as the run sees it, recalculated.
    void LoadReleaseHeadings() {
        releaseHead.ReadFile(root.File("mahead.vts"));
        releaseHead.Recalc();
    }
    // Rows 1400-2400 whose line definition has no code in the new layout.
    std::vector<int> RowsWithoutCode() const {
        std::vector<int> rows;
        for (int r = 1400; r <= madata::kMaTotalsRow; ++r)
            if (releaseHead.CellText(mahead::kLines, r, mahead::ma_col::Code).empty()) rows.push_back(r);
        return rows;
    }
    void RunThroughWindow(int expectedExit) {
        upgrade::UpgradeMainWindow w;
        w.Load();
        w.show();
        dialogs.ExpectMessage({"Are you sure you want to upgrade your system at this time?",
                               "Corvanel Upgrade", Buttons::OKCancel, Icon::Question, 2},
                              AnswerOK);
        if (expectedExit == 0)
            dialogs.ExpectMessage({kCompleted, "Upgrade Complete", Buttons::OK, Icon::Information, 1},
                                  AnswerOK);
        w.upgradeAction_->trigger();
        dialogs.Verify();
        EXPECT_EQ(upgradeEnded, std::vector<int>{expectedExit});
    }
    Book releaseHead;
};

TEST_F(UpgradeRunTest, ActiveSiteIsCarriedIntoTheNewLayout) {
    TemplateCompany company;
    const std::string co = MakeTemplateCompany(root, company);
    const std::string site = co + "site1/";
    MarkOldHeadings(site);
    InstallRelease();
    LoadReleaseHeadings();
    const std::vector<int> noCode = RowsWithoutCode();
    ASSERT_GE(noCode.size(), 2u);

    namespace ma = madata::ma;
    const int used = DepartmentFirstRow(4), unusedLine = DepartmentFirstRow(5);
    std::vector<DataRow> rows = {
        {"line out of use, no figures", unusedLine, 0, false},
        {"section title, no figures", DepartmentFirstRow(6) - 1, 0, false},
        {"no code, no figures", noCode[0], 0, false},
        {"no code, last year's whole year", noCode[1], ma::LastYearWhole, true},
        {"line in use, no figures", used, 0, true},
    };
    const int figureCols[] = {ma::Manual,       ma::Ledger, ma::Direct, ma::LastMonth, ma::BudgetBefore,
                              ma::Budget,       ma::LastYear, ma::LastYearBefore, ma::LastYearWhole};
    for (int i = 0; i < 9; ++i)
        rows.push_back({"line out of use with a figure", unusedLine + 1 + i, figureCols[i], true});
    constexpr int kFilled[] = {ma::MonthVariance, ma::Total, ma::Month, ma::BudgetToDate, ma::YtdVariance};
    WithBook(site + "madata.vts", [&](Book& b) {
        for (const DataRow& r : rows) {
            for (int col : kFilled) b.SetCellNumber(madata::kData, r.row, col, 9);
            if (r.figureCol) b.SetCellNumber(madata::kData, r.row, r.figureCol, 5);
        }
        b.SetCellNumber(madata::kData, used + 1, ma::Manual, 12345);
    });
    WithBook(site + "madbase.vts", [&](Book& b) { SetCellNumber(b, madbase::MaTotal(used), 42); });
    WithBook(site + "mahist.vts", [&](Book& b) { b.SetCellNumber(mahist::kCurrentYear, used, 5, 77); });
    WithBook(co + "maparam.vts", [](Book& b) {
        SetCellText(b, maparam::DepartmentTable.PrintArea(1), "A1:B2");
        SetCellText(b, maparam::TwoPagePrinting, "N");
    });

    Start();
    RunThroughWindow(0);

    // Headings: the template with the site's names, flags and moved rows.
    Book head;
    head.ReadFile(site + "mahead.vts");
    for (int d = 1; d <= mahead::kDepartments; ++d)
        EXPECT_EQ(CellText(head, mahead::ListTable.DepartmentName(d)), "Site department " + std::to_string(d));
    EXPECT_EQ(CellText(head, mahead::ListTable.DepartmentUsed(5)), "N");
    for (const Moved& m : kMoved) {
        const int to = DepartmentFirstRow(m.department, true), from = DepartmentFirstRow(m.department);
        for (int i = 0; i < m.rows; ++i) {
            SCOPED_TRACE("department " + std::to_string(m.department) + " line " + std::to_string(i));
            EXPECT_EQ(head.CellText(1, to + i, 1), Marker(m.department, i, 'A'));
            EXPECT_EQ(head.CellText(1, to + i, 6), Marker(m.department, i, 'F'));
            // The line definitions follow at the line's MA row.
            EXPECT_EQ(head.CellText(mahead::kLines, from + i, mahead::ma_col::Text), Marker(m.department, i, 'A'));
        }
        EXPECT_EQ(head.CellText(1, to + m.rows, 1), releaseHead.CellText(1, to + m.rows, 1))
            << "the row below department " << m.department << "'s moved rows";
    }
    for (int d : {1, 2, 11, 17, 21}) {
        const int first = DepartmentFirstRow(d, true);
        EXPECT_EQ(head.CellText(1, first, 1), releaseHead.CellText(1, first, 1)) << "department " << d;
        EXPECT_NE(head.CellText(1, first, 1), Marker(d, 0, 'A')) << "department " << d;
    }

    // Nominal database: the template's line totals and the new line definitions as values.
    Book dbase, dbaseTemplate;
    dbase.ReadFile(site + "madbase.vts");
    dbaseTemplate.ReadFile(root.File("madbase.vts"));
    for (int r : {madbase::kFirstListRow, used, madbase::kLastMaRow}) {
        EXPECT_FALSE(CellFormula(dbaseTemplate, madbase::MaTotal(r)).empty());
        EXPECT_EQ(CellFormula(dbase, madbase::MaTotal(r)), CellFormula(dbaseTemplate, madbase::MaTotal(r))) << r;
    }
    EXPECT_EQ(CellText(dbase, madbase::MaText(used)), Marker(4, 0, 'A'));
    EXPECT_FALSE(CellIsFormula(dbase, madbase::MaText(used)));
    EXPECT_EQ(dbase.CellText(madbase::kLists, unusedLine, mahead::ma_col::Code), std::to_string(unusedLine));

    // History: the line definitions on each year and the budget; the figures stay.
    Book hist;
    hist.ReadFile(site + "mahist.vts");
    for (int k = mahist::kCurrentYear; k <= mahist::kBudget; ++k) {
        EXPECT_EQ(hist.CellText(k, used, mahist::line::Text), Marker(4, 0, 'A')) << "sheet " << k;
        EXPECT_FALSE(hist.CellIsFormula(k, used, mahist::line::Text)) << "sheet " << k;
    }
    EXPECT_EQ(hist.CellNumber(mahist::kCurrentYear, used, 5), 77);

    // Data: line definitions, and M:V refilled or cleared by the rule.
    Book data;
    data.ReadFile(site + "madata.vts");
    EXPECT_EQ(data.CellText(madata::kData, used, ma::Text), Marker(4, 0, 'A'));
    EXPECT_EQ(data.CellText(madata::kData, unusedLine, ma::Use), "Not Used");
    for (const DataRow& r : rows) {
        SCOPED_TRACE(std::string(r.what) + ", row " + std::to_string(r.row));
        for (int col = ma::MonthVariance; col <= ma::YtdVariance; ++col) {
            if (!r.keepsFormulas) {
                EXPECT_TRUE(data.CellIsEmpty(madata::kData, r.row, col)) << "column " << col;
                continue;
            }
            const bool filled = col == ma::MonthVariance || col == ma::Total || col == ma::Month ||
                                col == ma::BudgetToDate || col == ma::YtdVariance;
            if (filled) {
                EXPECT_TRUE(data.CellIsFormula(madata::kData, r.row, col)) << "column " << col;
            }
        }
        if (r.figureCol) {
            EXPECT_EQ(data.CellNumber(madata::kData, r.row, r.figureCol), 5);
        }
    }
    EXPECT_EQ(data.CellNumber(madata::kData, used + 1, ma::Total), 12345) << "the refilled total";

    // Report: the root template of the company's report style (1) recalculated against the
    // upgraded data.
    Book report, expected;
    report.ReadFile(site + "mareport.vts");
    expected.ReadFile(root.File("mareport1.vts"));
    expected.BindExternal("madata.vts", &data);
    expected.Recalc();
    ASSERT_EQ(report.SheetCount(), expected.SheetCount());
    int compared = 0, differing = 0;
    for (int sheet = 1; sheet <= expected.SheetCount(); ++sheet)
        for (int r = 1; r <= expected.LastRow(sheet); ++r)
            for (int c = 1; c <= expected.LastCol(sheet); ++c) {
                if (!expected.CellIsFormula(sheet, r, c)) continue;
                ++compared;
                if (report.CellText(sheet, r, c) != expected.CellText(sheet, r, c) && ++differing <= 5)
                    ADD_FAILURE() << "report sheet " << sheet << " R" << r << "C" << c << ": "
                                  << report.CellText(sheet, r, c) << " vs " << expected.CellText(sheet, r, c);
            }
    EXPECT_GT(compared, 0);
    EXPECT_EQ(differing, 0);

    // Company: print areas of the template and 2-page printing on.
    Book param, paramTemplate;
    param.ReadFile(co + "maparam.vts");
    paramTemplate.ReadFile(root.File("maparam.vts"));
    for (int d = 1; d <= maparam::kDepartments; ++d)
        EXPECT_EQ(CellText(param, maparam::DepartmentTable.PrintArea(d)),
                  CellText(paramTemplate, maparam::DepartmentTable.PrintArea(d))) << "department " << d;
    EXPECT_EQ(CellText(param, maparam::TwoPagePrinting), "Y");

    // The data set is marked.
    EXPECT_EQ(CellTextOf(root.File("macomp.vts"), 1, 3, 2), "3.29");
    EXPECT_EQ(CellTextOf(root.File("macomp.vts"), 1, 3, 3), "January 2019");
    EXPECT_EQ(CellTextOf(root.File("mafiles.vts"), 1, 2, 4), "");
}

// Only companies flagged exactly "Y" and their sites flagged exactly "Y" change; a company
// without sites gets its parameters only.
TEST_F(UpgradeRunTest, InactiveCompaniesAndSitesAreLeftAlone) {
    TemplateCompany mixed{1, "Mixed Motors", true, {{"Open"}, {"Closed", false}, {"Blank"}, {"Lower"}}};
    TemplateCompany deleted{2, "Gone Motors", false, {{"Old"}}};
    TemplateCompany empty{3, "Empty Motors", true, {}};
    TemplateCompany lower{4, "Lower Motors", true, {{"Site"}}};
    for (const TemplateCompany* c : {&mixed, &deleted, &empty, &lower}) MakeTemplateCompany(root, *c);
    WithBook(root.File("co1/maparam.vts"), [](Book& b) {
        SetCellText(b, maparam::SiteTable.Active(3), "");
        SetCellText(b, maparam::SiteTable.Active(4), "y");
        SetCellText(b, maparam::TwoPagePrinting, "N");
    });
    WithBook(root.File("co3/maparam.vts"), [](Book& b) { SetCellText(b, maparam::TwoPagePrinting, "N"); });
    WithBook(root.File("macomp.vts"), [](Book& b) { SetCellText(b, macomp::CompanyTable.Active(4), "y"); });
    InstallRelease();
    const auto before = Snapshot();

    Start();
    RunThroughWindow(0);

    auto after = Snapshot();
    // The one file added is the run's log beside the root's files.
    ASSERT_EQ(after.count(root.File("corvanel-upgrade.log")), 1u);
    after.erase(root.File("corvanel-upgrade.log"));
    struct Case {
        const char* folder;
        bool changes;
    } cases[] = {
        {"co1/maparam.vts", true},  {"co1/site1/mahead.vts", true}, {"co1/site1/madata.vts", true},
        {"co1/site2/", false},      {"co1/site3/", false},          {"co1/site4/", false},
        {"co2/", false},            {"co3/maparam.vts", true},      {"co4/", false},
    };
    for (const Case& c : cases) {
        const std::string prefix = root.File(c.folder);
        int files = 0, changed = 0;
        for (const auto& [path, bytes] : before)
            if (path.rfind(prefix, 0) == 0) {
                ++files;
                if (!after.count(path) || after.at(path) != bytes) ++changed;
            }
        EXPECT_GT(files, 0) << c.folder;
        if (c.changes) EXPECT_EQ(changed, files) << c.folder;
        else EXPECT_EQ(changed, 0) << c.folder;
    }
    EXPECT_EQ(CellTextOf(root.File("co3/maparam.vts"), "B38"), "Y");
    EXPECT_EQ(after.size(), before.size()) << "no file is created or deleted";
}

// No company at all: the data set is still marked as upgraded.
TEST_F(UpgradeRunTest, InstallationWithoutCompaniesIsMarked) {
    WithBook(root.File("macomp.vts"), [](Book& b) { SetCellNumber(b, macomp::CompanyRows, 0); });
    InstallRelease();
    Start();
    RunThroughWindow(0);
    EXPECT_EQ(CellTextOf(root.File("macomp.vts"), "B3"), "3.29");
    EXPECT_EQ(CellTextOf(root.File("macomp.vts"), "C3"), "January 2019");
    EXPECT_EQ(CellTextOf(root.File("mafiles.vts"), "D2"), "");
}

// The status panels name the company, then the company and site, and each step in order.
TEST_F(UpgradeRunTest, StatusNamesEachCompanySiteAndStep) {
    MakeTemplateCompany(root, {1, "Alpha Motors", true, {{"Main Site"}}});
    InstallRelease();
    Start();
    std::vector<std::string> said;
    upgrade::UpgradeRun run(upgrade::State(), [&](int panel, const std::string& text) {
        said.push_back(std::to_string(panel) + " " + text);
    });
    run.UpgradeAll();
    const std::vector<std::string> expected = {
        "1 Upgrading Alpha Motors", "2 Copying files...", "2 Updating maparam file...",
        "1 Upgrading Alpha Motors - Main Site", "2 Copying files...", "2 Updating mahead...",
        "2 Updating madbase...", "2 Updating history file...", "2 Updating madata...",
        "2 Copying formulas in madata...", "2 Updating mareport...",
    };
    EXPECT_EQ(said, expected);
    // Nothing marks the data set before MarkUpgraded.
    EXPECT_EQ(CellTextOf(root.File("macomp.vts"), "B3"), "3.28");
    run.MarkUpgraded();
    EXPECT_EQ(CellTextOf(root.File("macomp.vts"), "B3"), "3.29");
}

}  // namespace
}  // namespace corvanel::test
