// What the upgrade does by layout group and report style, the record that a site is done,
// and the company's parameters written with its last site.
#include <filesystem>
#include <string>
#include <vector>

#include "support/named_cells.h"
#include "upgrade/upgrade_fixture.h"
#include "upgrade/upgrade_run.h"
#include "workbooks/madata.h"
#include "workbooks/madbase.h"
#include "workbooks/mahead_layout.h"
#include "workbooks/maparam.h"

namespace corvanel::test {
namespace {

namespace fs = std::filesystem;
using mahead::DepartmentFirstRow;
using mahead::HeadingCell;

class UpgradeGroupsTest : public UpgradeTest {
protected:
    void RunAll() {
        Start();
        upgrade::UpgradeRun run(upgrade::State(), {});
        run.UpgradeAll();
    }
    // The report as the run leaves it: the root template `name` recalculated on the data.
    void ExpectReportFrom(const std::string& site, const std::string& name) {
        Book data, report, expected;
        data.ReadFile(site + "madata.vts");
        report.ReadFile(site + "mareport.vts");
        expected.ReadFile(root.File(name));
        expected.BindExternal("madata.vts", &data);
        expected.Recalc();
        ASSERT_EQ(report.SheetCount(), expected.SheetCount()) << name;
        int differing = 0;
        for (int sheet = 1; sheet <= expected.SheetCount(); ++sheet)
            for (int r = 1; r <= expected.LastRow(sheet); ++r)
                for (int c = 1; c <= expected.LastCol(sheet); ++c)
                    if (report.CellText(sheet, r, c) != expected.CellText(sheet, r, c) && ++differing <= 3)
                        ADD_FAILURE() << name << " sheet " << sheet << " R" << r << "C" << c << ": "
                                      << report.CellText(sheet, r, c) << " vs " << expected.CellText(sheet, r, c);
        EXPECT_EQ(differing, 0) << name;
    }
};

// A "Tolverin" site's headings have the 95-row blocks already: they stay its own, every
// line of them, and the rest of the site is upgraded from them; its report becomes the
// 3.29 template.
TEST_F(UpgradeGroupsTest, TolverinSiteKeepsItsHeadingsAndGetsTheNewReport) {
    TemplateCompany company{1, "Tolverin Motors", true, {{"North"}}, "Tolverin"};
    const std::string co = MakeTemplateCompany(root, company);
    const std::string site = co + "site1/";
    fs::copy_file(root.File("mahead95.vts"), site + "mahead.vts", fs::copy_options::overwrite_existing);
    // Its own lines: in a row the migration would overwrite, in department 11 and 17.
    const int own[] = {DepartmentFirstRow(4, true), DepartmentFirstRow(11, true), DepartmentFirstRow(17, true) + 2};
    WithBook(site + "mahead.vts", [&](Book& b) {
        for (int row : own) SetCellText(b, HeadingCell(row, mahead::line_col::Text), "OWN " + std::to_string(row));
    });
    WithBook(site + "mareport.vts", [](Book& b) { b.SetCellText(1, 1, 1, "an old report"); });
    WithBook(site + "madbase.vts", [](Book& b) { b.ClearRange(madbase::kFirstListRow, madbase::kMaTotalCol, 400, madbase::kMaTotalCol, ClearKind::Contents); });
    InstallRelease();
    RunAll();

    Book head;
    head.ReadFile(site + "mahead.vts");
    EXPECT_EQ(static_cast<int>(mahead::FindBlockLayout(head)), static_cast<int>(mahead::BlockLayout::Wide));
    for (int row : own) {
        EXPECT_EQ(head.CellText(mahead::kHeadings, row, mahead::line_col::Text), "OWN " + std::to_string(row));
    }
    EXPECT_EQ(CellText(head, mahead::UpgradedRevision), "3.29");
    // Department 4's first line feeds MA row 212 in the data and the nominal database.
    const int ma = DepartmentFirstRow(4);
    EXPECT_EQ(CellTextOf(site + "madata.vts", madata::MaCell(ma, madata::ma::Text)), "OWN " + std::to_string(own[0]));
    EXPECT_EQ(CellTextOf(site + "madbase.vts", madbase::MaText(ma)), "OWN " + std::to_string(own[0]));
    Book dbase;
    dbase.ReadFile(site + "madbase.vts");
    EXPECT_FALSE(CellFormula(dbase, madbase::MaTotal(ma)).empty()) << "the template's totals";
    ExpectReportFrom(site, "mareport.vts");
}

// Each company's report comes from the root template of its group and report style, so
// that the print areas and columns the company uses fit it.
TEST_F(UpgradeGroupsTest, ReportTemplateFollowsGroupAndStyle) {
    struct Case {
        const char* group;
        int style;
        const char* report;
    } cases[] = {
        {"Standard", 1, "mareport1.vts"},
        {"Standard", 2, "mareport2.vts"},
        {"Standard", 0, "mareport.vts"},
        {"Dravel", 1, "mareport.vts"},
        {"Tolverin", 2, "mareport.vts"},
    };
    int n = 0;
    for (const Case& c : cases) {
        ++n;
        TemplateCompany company{n, std::string(c.group) + " " + std::to_string(n), true, {{"Site"}}, c.group};
        const std::string co = MakeTemplateCompany(root, company);
        WithBook(co + "maparam.vts", [&](Book& b) { SetCellNumber(b, maparam::ReportStyle, c.style); });
        if (std::string(c.group) == "Tolverin")
            fs::copy_file(root.File("mahead95.vts"), co + "site1/mahead.vts", fs::copy_options::overwrite_existing);
    }
    InstallRelease();
    RunAll();
    n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.group) + " style " + std::to_string(c.style));
        ExpectReportFrom(root.File("co" + std::to_string(++n) + "/site1/"), c.report);
    }
}

// A failure in a company's second site leaves its parameters as they were (they go with
// the last site); the first site, done, carries the record; a second run completes the
// company and passes over the first site.
TEST_F(UpgradeGroupsTest, ParametersGoWithTheLastSite) {
    const std::string co = MakeTemplateCompany(root, {1, "Alpha Motors", true, {{"North"}, {"South"}}});
    WithBook(co + "maparam.vts", [](Book& b) {
        SetCellText(b, maparam::TwoPagePrinting, "N");
        SetCellText(b, maparam::DepartmentTable.PrintArea(3), "A1:B2");
    });
    InstallRelease();
    fs::rename(co + "site2/madata.vts", root.File("madata.aside"));
    const std::string param = Bytes(co + "maparam.vts");
    Start();
    {
        upgrade::UpgradeRun run(upgrade::State(), {});
        EXPECT_THROW(run.UpgradeAll(), std::exception);
        EXPECT_EQ(run.Where(), "Alpha Motors - South: Updating madata...");
    }
    EXPECT_EQ(Bytes(co + "maparam.vts"), param) << "written with the last site only";
    EXPECT_EQ(CellTextOf(co + "site1/mahead.vts", mahead::UpgradedRevision), "3.29");
    EXPECT_EQ(CellTextOf(co + "site2/mahead.vts", mahead::UpgradedRevision), "");

    fs::rename(root.File("madata.aside"), co + "site2/madata.vts");
    const auto first = Snapshot("co1/site1/");
    RunAll();
    EXPECT_EQ(Changed(first, Snapshot("co1/site1/")), Files{}) << "upgraded once only";
    EXPECT_EQ(CellTextOf(co + "site2/mahead.vts", mahead::UpgradedRevision), "3.29");
    EXPECT_EQ(CellTextOf(co + "maparam.vts", maparam::TwoPagePrinting), "Y");
    EXPECT_EQ(CellTextOf(co + "maparam.vts", maparam::DepartmentTable.PrintArea(3)),
              CellTextOf(root.File("maparam.vts"), maparam::DepartmentTable.PrintArea(3)));

    // Once every site is done the parameters are not written again.
    const std::string done = Bytes(co + "maparam.vts");
    RunAll();
    EXPECT_EQ(Bytes(co + "maparam.vts"), done);
}

}  // namespace
}  // namespace corvanel::test
