// Consolidated printing: the print-option dialog, and the printing of a set of reports (the
// consolidation or a site) with its flags, order, titles and page setup, read back from the
// PDF printer.
#include <gtest/gtest.h>

#include <QRadioButton>

#include <filesystem>
#include <string>
#include <vector>

#include "consolidation/cons_print.h"
#include "consolidation/cons_print_dialog.h"
#include "platform/book.h"
#include "platform/print_sheet.h"
#include "session/session_state.h"
#include "support/harness.h"
#include "support/pdf_prints.h"
#include "support/template_company.h"
#include "workbooks/maparam.h"
#include "workbooks/mareport.h"

namespace corvanel {
namespace {

namespace mp = maparam;
namespace mr = mareport;
using test::RootTest;

// ---- The print-option dialog ----------------------------------------------------------------

TEST(ConsolidationPrintWindowTest, HandsBackTheChoiceOrQuit) {
    struct Case { const char* name; const char* option; const char* button; ConsolidationPrintChoice choice; };
    // The cancel case picks Option2 first, so Quit must replace a choice already made and not just
    // be what an untouched dialog returns.
    const Case cases[] = {
        {"consolidated only", "Option1", "OK", ConsolidationPrintChoice::ConsolidatedOnly},
        {"all reports", "Option2", "OK", ConsolidationPrintChoice::EverySite},
        {"cancel", "Option2", "Cancel", ConsolidationPrintChoice::Quit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetSession();
        ConsolidationPrintWindow dialog;
        EXPECT_EQ(dialog.windowTitle().toStdString(), "Consolidation Print Options");
        EXPECT_TRUE(dialog.consolidatedOnlyOption_->isChecked());  // the consolidated reports by default
        // The dialog is shown without a modal loop, so the clicks can be made directly and the
        // last check can see that the button hid it.
        dialog.show();
        test::Click(dialog, c.option);
        test::Click(dialog, c.button);
        EXPECT_EQ(dialog.Choice(), c.choice);
        EXPECT_FALSE(dialog.isVisible());
    }
}

TEST(ConsolidationPrintWindowTest, ClosingTheWindowIsACancel) {
    ResetSession();
    ConsolidationPrintWindow dialog;
    dialog.show();
    // Option2 is picked before closing, so the close must discard it just as the Cancel button
    // does.
    test::Click(dialog, "Option2");
    dialog.close();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(dialog.Choice(), ConsolidationPrintChoice::Quit);
}

// ---- Printing a set --------------------------------------------------------------------------

class ConsolidatedPrintSetTest : public RootTest {
protected:
    // Reads the three workbooks into memory and leaves the files alone afterwards. Tests change
    // param and report directly, with no main window involved.
    ConsolidatedPrintSetTest() {
        company.name = "Alpha Motors";
        company.sites = {{"North"}, {"South"}, {"East"}};
        company.layoutGroup = "Tolverin";
        test::MakeTemplateCompany(root, company);
        test::EnterTemplateSite(root, company, 1);
        Session().RevisionNumber = "3.28";
        Session().ShowZeroValue = false;
        param.ReadFile(root.File("co1/maparam.vts"));
        data.ReadFile(root.File("co1/site1/madata.vts"));
        report.ReadFile(root.File("co1/site1/mareport.vts"));
        // The report's links to madata.vts are bound to the data book before Recalc, so the
        // formulas work from site 1's figures. The report keeps a pointer to data, which the
        // destructor takes back.
        report.BindExternal("madata.vts", &data);
        report.Recalc();
        std::filesystem::create_directories(root.File("prints"));
        prints = std::make_unique<test::PdfPrints>(root.File("prints"));
    }
    ~ConsolidatedPrintSetTest() override { report.BindExternal("madata.vts", nullptr); }

    // Schedule k's consolidate flag and site 2's flag.
    void Schedules(const std::vector<int>& consolidated, const std::vector<int>& site2) {
        for (int k = 1; k <= mr::kSchedules; ++k) {
            SetCellText(param, mp::ScheduleTable.Consolidate(k), "N");
            SetCellText(param, mp::ScheduleTable.Site(k, 2), "N");
        }
        for (int k : consolidated) SetCellText(param, mp::ScheduleTable.Consolidate(k), "Y");
        for (int k : site2) SetCellText(param, mp::ScheduleTable.Site(k, 2), "Y");
    }
    // Prints with `print` into a PDF file; the text of each page.
    std::vector<std::string> Printed(const std::function<void(PrintJob&)>& print, int& sheets) {
        const std::string pdf = root.File("prints/set.pdf");
        PrintJob job("set", pdf);
        print(job);
        sheets = job.Sheets();
        job.Finish();
        return test::PdfPageTexts(pdf);
    }

    test::TemplateCompany company;
    Book param, data, report;
    std::unique_ptr<test::PdfPrints> prints;
};

TEST_F(ConsolidatedPrintSetTest, ConsolidatedSchedulesPrintTheirFlaggedSheetsInSheetOrderWithTitles) {
    if (!test::CanReadPdf()) GTEST_SKIP() << "pdftotext is not available";
    // The flags are given as 3 then 1, though the pages must come out in sheet order.
    Schedules({3, 1}, {});
    int sheets = 0;
    const std::vector<std::string> pages =
        Printed([&](PrintJob& job) { PrintSchedulesSet(report, param, PrintSet{}, job); }, sheets);
    EXPECT_EQ(sheets, 2);
    // A sheet may take more than one page, so only a minimum is asked for, and the titles are
    // looked for on the first and last pages.
    ASSERT_GE(pages.size(), 2u);
    // Every schedule sheet carries the consolidated title, printed or not.
    for (int k = 1; k <= mr::kSchedules; ++k)
        EXPECT_EQ(report.CellText(mr::ScheduleSheet(k), 1, 1), "ALPHA MOTORS - CONSOLIDATED") << k;
    const std::string first = report.CellText(mr::ScheduleSheet(1), mr::kTitleRow, 1);
    const std::string third = report.CellText(mr::ScheduleSheet(3), mr::kTitleRow, 1);
    // An empty title would be found on any page, and equal titles would hide a wrong order, so
    // both are ruled out first.
    ASSERT_FALSE(first.empty());
    ASSERT_NE(first, third);
    EXPECT_NE(pages.front().find("ALPHA MOTORS - CONSOLIDATED"), std::string::npos) << pages.front();
    // Only the first twelve characters are searched for, so a title that is broken further along
    // in the page text still matches.
    EXPECT_NE(pages.front().find(first.substr(0, 12)), std::string::npos) << pages.front();
    EXPECT_NE(pages.back().find(third.substr(0, 12)), std::string::npos) << pages.back();
    for (const std::string& page : pages) EXPECT_NE(page.find("Revision - 3.28"), std::string::npos);
}

TEST_F(ConsolidatedPrintSetTest, ASiteSetFollowsItsOwnColumnAndCarriesNoConsolidatedTitle) {
    // Three schedules are flagged for the consolidation but only schedule 2 for site 2.
    // PrintSet{2} must print one sheet; reading the wrong column would give three.
    Schedules({1, 2, 3}, {2});
    const std::string before = report.CellText(mr::ScheduleSheet(2), 1, 1);
    int sheets = 0;
    Printed([&](PrintJob& job) { PrintSchedulesSet(report, param, PrintSet{2}, job); }, sheets);
    EXPECT_EQ(sheets, 1);
    EXPECT_EQ(report.CellText(mr::ScheduleSheet(2), 1, 1), before);
}

TEST_F(ConsolidatedPrintSetTest, SchedulePageSetupKeepsTheRoadMapScaleAndPutsTheRevisionRight) {
    Schedules({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {});
    // The footer option is switched off both in the workbook and in the session, so the revision
    // can appear only because schedules ignore it.
    SetCellText(param, mp::page::At(mp::page::Schedules, mp::page::RevisionInFooter), "N");
    Session().RevisionInFooter = false;  // the schedules footer shows it all the same
    int roadMap = 0;
    // The road map is found by its sheet name, not by a fixed number; 0 means it was not found.
    for (int k = 1; k <= mr::kSchedules; ++k)
        if (report.SheetName(mr::ScheduleSheet(k)) == "Road Map") roadMap = mr::ScheduleSheet(k);
    ASSERT_NE(roadMap, 0) << "the template has no road map";
    // Gives the road map a scale of its own with fitting off. Printing must leave both as they
    // are, while the other schedules are fitted to one page.
    report.PrintOf(roadMap).scale = 64;
    report.PrintOf(roadMap).fitPagesWide = report.PrintOf(roadMap).fitPagesTall = 0;
    int sheets = 0;
    Printed([&](PrintJob& job) { PrintSchedulesSet(report, param, PrintSet{}, job); }, sheets);
    EXPECT_EQ(sheets, mr::kSchedules);
    for (int k = 1; k <= mr::kSchedules; ++k) {
        const int sheet = mr::ScheduleSheet(k);
        SCOPED_TRACE(report.SheetName(sheet));
        const PrintSettings& p = report.PrintOf(sheet);
        // In footer codes &L and &R start the left and right parts, and &D and &T are the date and
        // time, so the revision stands on the right.
        EXPECT_EQ(p.footer, "&L&09          Printed - &D @ &T&R&09Revision - 3.28");
        EXPECT_TRUE(p.landscape);
        EXPECT_FALSE(p.gridLines);
        EXPECT_EQ(p.header, "");
        EXPECT_EQ(p.printArea, CellText(param, mp::ScheduleTable.PrintArea(k)));
        if (sheet == roadMap) {
            EXPECT_EQ(p.scale, 64);
            EXPECT_EQ(p.fitPagesWide, 0);
        } else {
            EXPECT_EQ(p.fitPagesWide, 1);
            EXPECT_EQ(p.fitPagesTall, 1);
        }
    }
}

TEST_F(ConsolidatedPrintSetTest, ScheduleSheetsShowZerosOnlyWhenTheOptionSaysSo) {
    // With no schedule flagged nothing prints, yet the zero option must still reach the schedule
    // sheets.
    Schedules({}, {});
    // The same report serves both passes, so the second has to turn off what the first turned on.
    for (const bool option : {true, false}) {
        Session().ShowZeroValue = option;
        int sheets = 0;
        PrintJob job("none", root.File("prints/none.pdf"));
        PrintSchedulesSet(report, param, PrintSet{}, job);
        sheets = job.Sheets();
        EXPECT_EQ(sheets, 0);
        for (int k = 1; k <= mr::kSchedules; ++k) {
            // ShowZeroCells answers for the active sheet, so each schedule is made active before
            // asking.
            report.SetActiveSheet(mr::ScheduleSheet(k));
            EXPECT_EQ(report.ShowZeroCells(), option) << option << " schedule " << k;
        }
    }
}

}  // namespace
}  // namespace corvanel
