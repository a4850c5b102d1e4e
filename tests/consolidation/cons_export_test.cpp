// The two consolidation exports run from the main window: the path offered from the site's
// export settings, the consolidated workbook or file written where the user confirms, and
// the refusals and failures that write nothing.
#include <gtest/gtest.h>

#include <QDialog>
#include <QString>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "consolidation/cons_build.h"
#include "consolidation/cons_excel.h"
#include "consolidation/cons_file.h"
#include "platform/book.h"
#include "session/main_window.h"
#include "session/session_state.h"
#include "support/harness.h"
#include "support/template_company.h"
#include "workbooks/madata.h"
#include "workbooks/madate.h"
#include "workbooks/maparam.h"
#include "workbooks/mareport.h"

namespace corvanel {
namespace {

namespace fs = std::filesystem;
namespace mp = maparam;
namespace mr = mareport;
using test::RootTest;


// Reads the whole file in binary mode, so that before and after copies can be compared byte for
// byte. A file that can't be opened gives an empty string, so an equal pair proves "unchanged"
// only for files that exist.
std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Sites North and East active, South (row 2) deleted; the session at North.
class ConsolidatedExcelTest : public RootTest {
protected:
    // Runs afresh for each test. The company's files must exist before a site can be entered, and
    // both must come before the settings and figures are written into those files on disk. The
    // tests then start an export that works from what was written here.
    ConsolidatedExcelTest() {
        company.sites = {{"North"}, {"South", false}, {"East"}};
        company.layoutGroup = "Tolverin";
        companyFolder = test::MakeTemplateCompany(root, company);
        test::EnterTemplateSite(root, company, 1);
        // Comes back in the page footer as "Revision - 3.28", which the page setup test checks.
        Session().RevisionNumber = "3.28";
        exports = root.File("exports");
        fs::create_directories(exports);
        Param([&](Book& p) {
            SetCellText(p, mp::GroupName, "North Group");
            SetCellText(p, mp::SiteExportFolder.Of(1), exports + "/");
            // Format "N" builds the offered file name from the export name, "Y" from the site
            // number and period. With "N" and "North" the Excel export offers "North
            // consolidated.xlsx".
            SetCellText(p, mp::SiteExportFormat.Of(1), "N");
            SetCellText(p, mp::SiteExportName.Of(1), "North");
        });
        // Month figures on a few lines: 1 at North, 1000 at East, 1000000 at South (not active).
        const double amounts[] = {1, 1000000, 1000};
        for (int n = 1; n <= 3; ++n)
            test::WithBook(Site(n) + "madata.vts", [&](Book& d) {
                for (int row : kLines) d.SetCellNumber(madata::kData, row, madata::ma::Month, amounts[n - 1] * row);
                // A text that differs by site and can't be summed, so the consolidation file shows
                // which site's book supplied its other cells.
                d.SetCellText(madata::kData, 10, 61, "beyond the image of site " + std::to_string(n));
            });
    }
    std::string Site(int n) const { return companyFolder + "site" + std::to_string(n) + "/"; }
    void Param(const std::function<void(Book&)>& fn) const { test::WithBook(companyFolder + "maparam.vts", fn); }
    // The path dialog: records what it offers and answers with `path` ("" keeps the offer).
    void ExpectPicker(std::string path = "", bool cancel = false) {
        // Must be called before the export, since the handler runs only when the dialog opens. By
        // then this function has returned, which is why path and cancel are captured by value; the
        // offer and the title go into the fixture for the test to check afterwards.
        dialogs.ExpectModal("FindPath", [this, path, cancel](QDialog& d) {
            // Read before any path is typed, as typing replaces the text that was offered.
            offered = test::TextOf(d, "Text1");
            caption = d.windowTitle().toStdString();
            if (!path.empty()) test::SetText(d, "Text1", path);
            test::Click(d, cancel ? "Cancel" : "OK");
            return d.result();
        });
    }
    // The path as typed: a lower-cased one would name another file here.
    void ExpectSaved(const std::string& text, const std::string& path) {
        dialogs.ExpectMessage({text + path, "File Export", Buttons::OK, Icon::Information, 1}, AnswerOK);
    }
    // A starting point with every department and schedule consolidated and department d printing
    // at position d. A test that moves one department should swap two, so that each position keeps
    // exactly one department.
    static void AllConsolidated(Book& p) {
        for (int d = 1; d <= mp::kDepartments; ++d) {
            SetCellText(p, mp::DepartmentTable.Consolidate(d), "Y");
            SetCellNumber(p, mp::DepartmentTable.PrintOrder(d), d);
        }
        for (int k = 1; k <= mp::kSchedules; ++k) SetCellText(p, mp::ScheduleTable.Consolidate(k), "Y");
    }
    // A consolidation goes through several sites, so the session has to be back at site 1
    // afterwards, whether the export succeeded, was cancelled or failed.
    void ExpectSiteRestored() {
        EXPECT_EQ(Session().SiteFolder, Site(1));
        EXPECT_EQ(Session().SiteName, "North");
    }

    static constexpr int kLines[] = {10, 100, 500, 2300};
    test::TemplateCompany company;
    std::string companyFolder, exports, offered, caption;
};

TEST_F(ConsolidatedExcelTest, BothExportsOfferTheSiteFolderAndNameByItsConvention) {
    test::WithBook(companyFolder + "madate.vts", [](Book& d) {
        SetCellText(d, madate::MonthWord, "MAR");
        SetCellText(d, madate::PeriodCaption, "March 2019");
    });
    // The name comes from the format: "Y" joins site number, month word and two-digit year, so 12,
    // MAR and 2019 give 12MAR19, while "N" and a blank format use the export name as it is. The
    // Excel export then adds " consolidated.xlsx", so an empty name leaves a leading space; the
    // other export adds just ".vts".
    struct Case { bool excel; const char* format; const char* siteNo; const char* name; std::string file; const char* title; };
    const Case cases[] = {
        {true, "Y", "12", "North", "12MAR19 consolidated.xlsx", "Export Excel File"},
        {true, "N", "12", "North", "North consolidated.xlsx", "Export Excel File"},
        {true, "", "", "", " consolidated.xlsx", "Export Excel File"},
        {false, "Y", "12", "North", "12MAR19.vts", "Export Consolidated Corvanel File"},
        {false, "N", "", "North", "North.vts", "Export Consolidated Corvanel File"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Param([&](Book& p) {
            SetCellText(p, mp::SiteExportFormat.Of(1), c.format);
            SetCellText(p, mp::SiteId.Of(1), c.siteNo);
            SetCellText(p, mp::SiteExportName.Of(1), c.name);
        });
        Corvanel w;
        // Cancelling lets one test go through all the cases: the offer and title are recorded, and
        // the export folder must still be empty each time.
        ExpectPicker("", true);
        if (c.excel) ExportConsolidatedExcel(w);
        else ExportConsolidationFile(w);
        dialogs.Verify();
        EXPECT_EQ(offered, exports + "/" + c.file);
        EXPECT_EQ(caption, c.title);
        EXPECT_TRUE(fs::is_empty(exports));
        ExpectSiteRestored();
    }
}

TEST_F(ConsolidatedExcelTest, TheSiteIdFormWithoutASiteNumberStopsBeforeThePicker) {
    Param([](Book& p) {
        SetCellText(p, mp::SiteExportFormat.Of(1), "Y");
        SetCellText(p, mp::SiteId.Of(1), "");
    });
    const MessageInfo message{"You must enter a Site No in [utilities] [settings] before you can export "
                              "this file in this name format - (nnnmmmyy)",
                              "", Buttons::OK, Icon::Information, 1};
    // Both exports share this check. Only the message is expected and no picker is set up, because
    // without a site number the name can't be formed and there is no path to offer.
    for (bool excel : {true, false}) {
        Corvanel w;
        dialogs.ExpectMessage(message, AnswerOK);
        if (excel) ExportConsolidatedExcel(w);
        else ExportConsolidationFile(w);
        dialogs.Verify();
        EXPECT_TRUE(fs::is_empty(exports));
    }
}

TEST_F(ConsolidatedExcelTest, ExcelWorkbookHoldsTheConsolidatedReportsInPrintOrderLeavingOutThoseNotConsolidated) {
    // Departments 1 and 2 swap print positions; department 3 and schedule 2 are not consolidated.
    Param([](Book& p) {
        AllConsolidated(p);
        SetCellNumber(p, mp::DepartmentTable.PrintOrder(1), 2);
        SetCellNumber(p, mp::DepartmentTable.PrintOrder(2), 1);
        SetCellText(p, mp::DepartmentTable.Consolidate(3), "N");
        SetCellText(p, mp::ScheduleTable.Consolidate(2), "N");
        SetCellText(p, mp::DepartmentTable.Caption(1), "Admin: Head Office");  // no ':' in a sheet name
    });
    Book param;
    param.ReadFile(companyFolder + "maparam.vts");
    const std::string path = exports + "/North consolidated.xlsx";
    // Site 3 is read for the sums and macons.vts is the company's consolidation workbook; the
    // export may use both but must leave them as they were on disk.
    const std::string before = Bytes(Site(3) + "madata.vts") + Bytes(companyFolder + "macons.vts");
    Corvanel w;
    ExpectPicker();
    ExpectSaved("The Excel file has been saved as - ", path);
    ExportConsolidatedExcel(w);
    dialogs.Verify();
    ExpectSiteRestored();
    EXPECT_EQ(Bytes(Site(3) + "madata.vts") + Bytes(companyFolder + "macons.vts"), before);

    Book x;
    ASSERT_EQ(x.ReadFile(path), FileType::Excel);
    // Two fewer than the report template: one sheet for department 3 and one for schedule 2. A
    // sheet left out closes the gap rather than staying blank.
    ASSERT_EQ(x.SheetCount(), mr::kSheets - 2);
    // Position 1 department 2, position 2 department 1, department 3's position gone.
    EXPECT_EQ(x.SheetName(1), CellText(param, mp::DepartmentTable.Caption(2)));
    // Only the sheet name has the colon replaced. The heading inside the sheet keeps it and is
    // upper-cased, as checked below.
    EXPECT_EQ(x.SheetName(2), "Admin- Head Office");
    EXPECT_EQ(x.SheetName(3), CellText(param, mp::DepartmentTable.Caption(4)));
    // Upper-cased through QString so that letters outside ASCII are converted as well.
    EXPECT_EQ(x.CellText(1, 1, 13), QString::fromStdString(CellText(param, mp::DepartmentTable.Caption(2))).toUpper().toStdString());
    EXPECT_EQ(x.CellText(2, 1, 13), "ADMIN: HEAD OFFICE");
    // The schedules follow, the second left out.
    Book report;
    report.ReadFile(root.File("mareport.vts"));
    // With department 3 gone the schedules start one place earlier, at sheet 25. Schedule 3
    // follows directly at 26 because schedule 2 is out.
    EXPECT_EQ(x.SheetName(25), report.SheetName(mr::ScheduleSheet(1)));
    EXPECT_EQ(x.SheetName(26), report.SheetName(mr::ScheduleSheet(3)));
    for (int n = 1; n <= x.SheetCount(); ++n) {
        EXPECT_EQ(x.CellText(n, 1, 1), "ALPHA MOTORS - CONSOLIDATED") << x.SheetName(n);
        // ASSERT rather than EXPECT, so a workbook that still holds formulas stops at the first
        // one instead of reporting up to 10000 cells for each sheet.
        for (int r = 1; r <= 200; ++r)
            for (int c = 1; c <= 50; ++c) ASSERT_FALSE(x.CellIsFormula(n, r, c)) << n << " " << r << " " << c;
    }
    // The active sites' figures added up, the deleted site's left out.
    int sums = 0, withDeleted = 0;
    for (int n = 1; n <= x.SheetCount(); ++n)
        for (int r = 1; r <= 1500; ++r)
            for (int c = 1; c <= 50; ++c) {
                const double v = std::fabs(x.CellNumber(n, r, c));  // the reports show some lines negated
                for (int line : kLines) {
                    // Exact comparison is sound here: the figures are whole numbers far below the
                    // limit a double holds exactly, the largest being 1001001 * 2300 = 2302302300.
                    // Hits are only counted, since a line may appear on more than one sheet or not
                    // at all.
                    sums += v == 1001.0 * line;
                    withDeleted += v == 1001001.0 * line;
                }
            }
    EXPECT_GT(sums, 0);
    EXPECT_EQ(withDeleted, 0);
}

TEST_F(ConsolidatedExcelTest, ExcelSheetsCarryTheirHidingAndPageSetup) {
    Param([](Book& p) {
        AllConsolidated(p);
        SetCellText(p, mp::ShowVarianceMonth, "N");
        SetCellText(p, mp::TwoPagePrinting, "Y");
        SetCellNumber(p, mp::DepartmentTable.SplitRow(2), 60);
        SetCellNumber(p, mp::DepartmentTable.PrintOrder(1), 2);
        SetCellNumber(p, mp::DepartmentTable.PrintOrder(2), 1);
    });
    Corvanel w;
    // Taken before the export, to show afterwards that it added no sheets to the window's own
    // books and removed none.
    const int reportSheets = w.MaReport.SheetCount(), tempSheets = w.Temp.SheetCount();
    ExpectPicker();
    ExpectSaved("The Excel file has been saved as - ", exports + "/North consolidated.xlsx");
    ExportConsolidatedExcel(w);
    dialogs.Verify();
    // The export worked in books of its own.
    EXPECT_EQ(w.MaReport.SheetCount(), reportSheets);
    EXPECT_EQ(w.Temp.SheetCount(), tempSheets);
    // The hiding as the file carries it; the page setup as the export assembles the
    // workbook it writes (our Excel reader reads no page setup back).
    Book t;
    t.ReadFile(exports + "/North consolidated.xlsx");
    ASSERT_EQ(t.SheetCount(), mr::kSheets);
    Book param, cons, data, report, assembled;
    param.ReadFile(companyFolder + "maparam.vts");
    {
        // The same build as the export, repeated here to get a report book in memory. The inner
        // block ends the life of the saved site before the workbook is assembled; the assembling
        // needs only the finished report and the parameters.
        SavedSite saved;
        BuildSteps steps;
        steps.readDates = false;
        BuildConsolidation(ConsolidationBooks{param, cons, data, report}, steps);
    }
    AssembleConsolidatedExcel(report, assembled, param);
    ASSERT_EQ(assembled.SheetCount(), mr::kSheets);
    for (int n = 1; n <= mr::kSheets; ++n) {
        SCOPED_TRACE(n);
        t.SetActiveSheet(n);
        assembled.SetActiveSheet(n);
        const PrintSettings& p = assembled.Print();
        // In Excel's footer codes &L and &C start the left and centre parts, &09 sets the font
        // size, and &D and &T print the date and time. The revision is the one the fixture put
        // into the session.
        EXPECT_EQ(p.footer, "&L&09          Printed - &D @ &T&CRevision - 3.28");
        EXPECT_EQ(p.header, "");
        EXPECT_TRUE(p.landscape);
        EXPECT_FALSE(p.gridLines || p.hCentre || p.vCentre);
        EXPECT_EQ(p.topMargin, 0.25);
        EXPECT_EQ(p.bottomMargin, 0.5);
        EXPECT_EQ(p.leftMargin, 0.25);
        EXPECT_EQ(p.rightMargin, 0.25);
        EXPECT_EQ(p.footerMargin, 0.25);
        // The first 25 sheets are fitted to one page wide at full scale. The schedules after them
        // print at 50 percent with no fitting, so their width setting is 0.
        EXPECT_EQ(p.scale, n <= 25 ? 100 : 50);
        EXPECT_EQ(p.fitPagesWide, n <= 25 ? 1 : 0);
        EXPECT_EQ(assembled.ViewScale(), 75);
        EXPECT_TRUE(t.ShowZeroCells());
        for (int c = 28; c <= 32; ++c) EXPECT_TRUE(t.ColHidden(c)) << c;
        if (n <= 25) {
            // ShowVarianceMonth "N" hides both the variance and its percentage, but only on the
            // first 25 sheets. The month's actual column is checked on every sheet, to show that
            // the hiding doesn't reach its neighbours.
            EXPECT_TRUE(t.ColHidden(mr::OtherColumns.monthVar));
            EXPECT_TRUE(t.ColHidden(mr::OtherColumns.monthVarPct));
        }
        EXPECT_FALSE(t.ColHidden(mr::OtherColumns.monthActual));
    }
    // Two-page rows by the split row of the department at each position: department 2 at
    // position 1 splits at 60, department 1 at position 2 at 101.
    // (The rows between a first page's last line and the split are the template's empty
    // rows, hidden in every case.)
    t.SetActiveSheet(1);
    // Four rows starting at the split row are hidden. Sheet 1 holds department 2, which splits at
    // 60, so 60 to 63 are hidden and 101 stays visible. Had the split been looked up by position
    // instead of by department, sheet 1 would have used department 1's row 101.
    for (int r = 60; r <= 63; ++r) EXPECT_TRUE(t.RowHidden(r)) << r;
    EXPECT_FALSE(t.RowHidden(101));
    t.SetActiveSheet(2);
    for (int r = 101; r <= 104; ++r) EXPECT_TRUE(t.RowHidden(r)) << r;
}

TEST_F(ConsolidatedExcelTest, ExcelPartsHeadingsFollowThePrintPositions) {
    // Standard style 1 with the parts lines hidden; department 16 prints third, department 3
    // sixteenth.
    Session().LayoutGroup = Layout::Standard;
    Param([](Book& p) {
        AllConsolidated(p);
        SetCellNumber(p, mp::ReportStyle, 1);
        SetCellText(p, mp::HidePartsSplLines, "Y");
        SetCellText(p, mp::HideFastFitSphLines, "N");
        // Departments 3 and 16 trade places, so a rule tied to the department and one tied to the
        // sheet number give different results on sheets 3 and 16.
        SetCellNumber(p, mp::DepartmentTable.PrintOrder(16), 3);
        SetCellNumber(p, mp::DepartmentTable.PrintOrder(3), 16);
    });
    Corvanel w;
    ExpectPicker();
    ExpectSaved("The Excel file has been saved as - ", exports + "/North consolidated.xlsx");
    ExportConsolidatedExcel(w);
    dialogs.Verify();
    Book t;
    t.ReadFile(exports + "/North consolidated.xlsx");
    // The row just below the first block. When that block is hidden, the column headings are
    // expected here.
    const int headingRow = mr::BlockEnd(1) + 1;
    // True only if every row of the first block is hidden; one visible row makes it false. The
    // sheet has to be made active first, because RowHidden takes no sheet number.
    auto parts = [&](int sheet) {
        t.SetActiveSheet(sheet);
        bool hidden = true;
        for (int r = mr::kFirstBlockRow; r < headingRow; ++r) hidden = hidden && t.RowHidden(r);
        return hidden;
    };
    // The hiding goes with the department: sheet 3 loses its first block because department 16
    // prints there, and sheet 16 keeps its own because it now holds department 3.
    EXPECT_TRUE(parts(3));    // department 16
    EXPECT_TRUE(parts(17));   // department 17 where it always was
    EXPECT_FALSE(parts(16));  // department 3
    // Sheet 1 supplies the expected headings from their usual row. The second check is needed
    // because two empty cells would also compare equal.
    for (int c = mr::StandardColumns.text; c <= mr::StandardColumns.lineNo; ++c) {
        EXPECT_EQ(t.CellText(3, headingRow, c), t.CellText(1, mr::kHeadingRow, c)) << c;
        EXPECT_FALSE(t.CellText(1, mr::kHeadingRow, c).empty()) << c;
    }
}

TEST_F(ConsolidatedExcelTest, ConsolidationFileHoldsTheSumsTheLastSitesOtherCellsAndTheGroupName) {
    const std::string path = exports + "/North.vts";
    // Covers the data of both active sites and the company's consolidation workbook. The sums must
    // go only into the exported file.
    const std::string before = Bytes(Site(1) + "madata.vts") + Bytes(Site(3) + "madata.vts") +
                               Bytes(companyFolder + "macons.vts");
    Corvanel w;
    ExpectPicker();
    ExpectSaved("The Corvanel consolidation file has been saved as - ", path);
    ExportConsolidationFile(w);
    dialogs.Verify();
    ExpectSiteRestored();
    EXPECT_EQ(Bytes(Site(1) + "madata.vts") + Bytes(Site(3) + "madata.vts") + Bytes(companyFolder + "macons.vts"),
              before);

    Book f;
    ASSERT_EQ(f.ReadFile(path), FileType::Workbook);
    for (int line : kLines) EXPECT_EQ(f.CellNumber(madata::kData, line, madata::ma::Month), 1001.0 * line) << line;
    EXPECT_EQ(CellText(f, madata::GroupName), "NORTH GROUP");
    // Cells that aren't summed come from the last active site, which is East, site 3. The group
    // name is the exception: it comes from the parameters, in upper case.
    EXPECT_EQ(f.CellText(madata::kData, 10, 61), "beyond the image of site 3");
    EXPECT_EQ(f.ActiveSheet(), madata::kData);
    // The stacked reports show the consolidated figures too.
    int sums = 0;
    // The sums must also reach the stacked sheets, so the reports have to be worked out after the
    // consolidation and not from a single site's figures. Negated lines count through fabs.
    for (int r = 1; r <= madata::cons_file::kStackLastRow; ++r)
        for (int c = 1; c <= madata::cons_file::kReportCols; ++c)
            for (int line : kLines) sums += std::fabs(f.CellNumber(madata::kExport, r, c)) == 1001.0 * line;
    EXPECT_GT(sums, 0);
}

TEST_F(ConsolidatedExcelTest, FailedOrRefusedSavesWriteNothingAndPutTheSiteBack) {
    // The folder is never created, so the path can be confirmed in the picker but the write must
    // fail.
    const std::string missing = root.File("no-such-folder/North.vts");
    const MessageInfo failed{"Export was unsuccessful - the folder that has been set up in utilites settings "
                             "may not exist - create folder and retry",
                             "File Export", Buttons::OK, Icon::Exclamation, 1};
    for (bool excel : {true, false}) {
        Corvanel w;
        ExpectPicker(missing);
        dialogs.ExpectMessage(failed, AnswerOK);
        if (excel) ExportConsolidatedExcel(w);
        else ExportConsolidationFile(w);
        dialogs.Verify();
        EXPECT_FALSE(fs::exists(missing));
        // Here the build has already gone through the sites when the save fails, so the failure
        // path has to restore the session too.
        ExpectSiteRestored();
    }
    // A path onto the site's own data workbook is refused before anything is built.
    const std::string own = Site(1) + "madata.vts";
    // Kept for comparison, since a save onto this path would replace the very figures the site
    // works with.
    const std::string before = Bytes(own);
    Corvanel w;
    ExpectPicker(own);
    dialogs.ExpectMessageContaining({"is one of the program's own workbooks", "File Export", Buttons::OK,
                                     Icon::Exclamation, 1},
                                    AnswerOK);
    ExportConsolidationFile(w);
    dialogs.Verify();
    EXPECT_EQ(Bytes(own), before);
}

TEST_F(ConsolidatedExcelTest, NothingToConsolidateIsSaidAndNothingWritten) {
    // Each case edits the stored parameters before its export, and the edits add up. The second
    // case therefore still runs with every site inactive, yet the Excel export is expected to
    // report the departments and schedules. Reordering the cases changes what each one tests.
    struct Case { bool excel; std::function<void(Book&)> change; const char* text; };
    const Case cases[] = {
        {false, [](Book& p) { for (int n = 1; n <= 3; ++n) SetCellText(p, mp::SiteTable.Active(n), "N"); },
         "There is no active site to consolidate - there is nothing to export"},
        {true, [](Book& p) {
             for (int d = 1; d <= mp::kDepartments; ++d) SetCellText(p, mp::DepartmentTable.Consolidate(d), "N");
             for (int k = 1; k <= mp::kSchedules; ++k) SetCellText(p, mp::ScheduleTable.Consolidate(k), "N");
         },
         "No department or schedule is set to consolidate - there is nothing to export"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Param(c.change);
        Corvanel w;
        // No picker is set up, because the message has to come before a path is asked for.
        dialogs.ExpectMessage({c.text, "File Export", Buttons::OK, Icon::Exclamation, 1}, AnswerOK);
        if (c.excel) ExportConsolidatedExcel(w);
        else ExportConsolidationFile(w);
        dialogs.Verify();
        EXPECT_TRUE(fs::is_empty(exports));
    }
}

}  // namespace
}  // namespace corvanel
