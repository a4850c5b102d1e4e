// The prints made at once from the menus, Rebuild Report File, and the set-up checks of the
// print entries.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/book.h"
#include "print_fixture.h"
#include "printing/commands.h"
#include "printing/direct_prints.h"
#include "session/command_table.h"
#include "session/main_window.h"
#include "session/session_state.h"
#include "support/named_cells.h"
#include "workbooks/madata.h"
#include "workbooks/madate.h"
#include "workbooks/mahead.h"
#include "workbooks/maparam.h"
#include "workbooks/mareport.h"

namespace corvanel::test {
namespace {

namespace fs = std::filesystem;

// The department flags H5:H29 of the headings' list, one for each of the 25 report
// departments: the list proper holds 21, the accounts' check reads all 25.
constexpr int kFlagEntries = mahead::kAccountsPrintFlags;
// Entry d stands in row d + 4, so entry 22 is H26, the first flag after the 21 of the list proper.
// A site flagged only here passes a check that reads all 25 entries and fails one that stops at
// the list's end.
constexpr int kPastTheList = mahead::kDepartments + 1;  // H26
// The schedule controls' total, where the controls sheet says it stands.
constexpr int kTotalRow = 40;
// The column is that of ControlTotal but the row is ours, so a test that writes this cell also
// writes kTotalRow into ControlTotalRow; otherwise the sheet would point at another row for its
// total.
constexpr workbooks::Cell kTotalAt{madata::kControls, kTotalRow, madata::ControlTotal.col};

// The whole file, read in binary so that two readings compare byte for byte. A file that does not
// open gives an empty string.
std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class DirectPrints : public PrintTest {
protected:
    // Runs a command of the printing table on a main window that was never shown.
    void Run(const std::string& name) {
        // Each run fills a table of its own with the printing commands, while the window is the
        // fixture's: commands run one after another in a test share the window and whatever state
        // it keeps. The ASSERT below leaves only this helper, not the test that called it.
        CommandTable table;
        RegisterPrintingCommands(table);
        const CommandTable::Handler* handler = table.Find(name);
        ASSERT_NE(handler, nullptr) << name;
        (*handler)(window);
    }
    // Queues the answer to the file name prompt, so it must come before the Run that raises the
    // prompt. The prompt has to offer the print folder and the document's name; the answer sends
    // the print to the test's own PDF instead, which the test then reads.
    void ExpectPdf(const std::string& title, const std::string& document, const std::string& pdf) {
        dialogs.ExpectInput({"Save the print as the PDF file:", title, prints->Folder() + "/" + document + ".pdf"},
                            Pdf(pdf));
    }
    Corvanel window;
};

TEST_F(DirectPrints, SummaryCodesPrintTheCodesAndLeaveTheReportWorkbook) {
    if (!CanReadPdf()) GTEST_SKIP() << "pdftotext is not installed";
    const std::string report = Site() + "mareport.vts";
    // Taken before the print, so that the comparison at the end shows the command left no byte of
    // the site's report file changed.
    const std::string before = Bytes(report);
    ExpectPdf("Print Summary Codes", "Summary Codes - Main Dealership", "codes.pdf");
    Run("mnuPrintSumCodes");
    dialogs.Verify();
    const std::vector<std::string> pages = PdfPageTexts(Pdf("codes.pdf"));
    ASSERT_EQ(pages.size(), 3u);
    for (const std::string& page : pages) {
        EXPECT_NE(page.find("Summary"), std::string::npos) << page;
        for (const char* code : {"S1", "C6", "E28"}) EXPECT_NE(page.find(code), std::string::npos) << code;
    }
    // A4 upright, in points.
    EXPECT_EQ(PdfPageSize(Pdf("codes.pdf")), "595 x 842");
    EXPECT_EQ(Bytes(report), before);
}

TEST_F(DirectPrints, ValidationControlsLeaveOutHiddenLines) {
    if (!CanReadPdf()) GTEST_SKIP() << "pdftotext is not installed";
    WithBook(Site() + "madata.vts", [](Book& d) {
        using madata::CheckTable;
        // The line to be left out stands between two that print, so the test also shows that the
        // print goes on after a hidden line rather than ending there.
        SetCellText(d, CheckTable.PrintText(3), "Shown control line");
        SetCellText(d, CheckTable.PrintText(4), "Hidden");
        SetCellText(d, CheckTable.PrintText(5), "Another shown line");
        SetCellNumber(d, madata::LastCheckRow, CheckTable.Row(5));
    });
    ExpectPdf("Print Validation Controls", "Validation Controls - Main Dealership", "controls.pdf");
    Run("mnuPrintValControls");
    dialogs.Verify();
    const std::string text = PdfText(Pdf("controls.pdf"));
    EXPECT_NE(text.find("Shown control line"), std::string::npos);
    EXPECT_NE(text.find("Another shown line"), std::string::npos);
    EXPECT_EQ(text.find("Hidden"), std::string::npos);
    EXPECT_NE(text.find("Page - 1"), std::string::npos);
}

TEST_F(DirectPrints, ScheduleMappingLeavesOutLinesNotUsed) {
    if (!CanReadPdf()) GTEST_SKIP() << "pdftotext is not installed";
    WithBook(Site() + "mahead.vts", [](Book& h) {
        using mahead::ShLines;
        namespace col = mahead::sh_col;
        SetCellText(h, ShLines.At(10, col::Text), "KEPT SCHEDULE LINE");
        SetCellText(h, ShLines.At(10, col::Used), "");
        SetCellText(h, ShLines.At(11, col::Text), "DROPPED SCHEDULE LINE");
        SetCellText(h, ShLines.At(11, col::Used), "Not Used");
        SetCellText(h, ShLines.At(12, col::Text), "ANOTHER KEPT LINE");
        SetCellText(h, ShLines.At(12, col::Flag), "Not Used");  // another column does not count
        SetCellText(h, ShLines.At(12, col::Used), "");
    });
    ExpectPdf("Print Mapping", "Schedules Mapping - Main Dealership", "map.pdf");
    Run("mnuPrintSheduleMap");
    dialogs.Verify();
    const std::string text = PdfText(Pdf("map.pdf"));
    EXPECT_NE(text.find("KEPT SCHEDULE LINE"), std::string::npos);
    EXPECT_NE(text.find("ANOTHER KEPT LINE"), std::string::npos);
    EXPECT_EQ(text.find("DROPPED SCHEDULE LINE"), std::string::npos);
}

TEST_F(DirectPrints, RebuildReportFileSetsHeightsAndDropsColumnsPast50) {
    const std::string report = Site() + "mareport.vts";
    // Either layout's tall-row column marks a row, on a department and a schedule sheet.
    const int department = 5, schedule = mareport::ScheduleSheet(5);
    const int tallOther = mareport::OtherColumns.tall, tallStandard = mareport::StandardColumns.tall;
    // Well to the right of the last column kept; the 99 written there must be gone after the
    // rebuild.
    const int pastKept = mareport::kLastKeptCol + 10;
    WithBook(report, [&](Book& r) {
        r.SetCellText(department, 200, tallOther, "W");
        // Only the capital letter marks a tall row: row 201, with a small w, is expected at 255
        // and not at the tall height.
        r.SetCellText(department, 201, tallOther, "w");
        r.SetCellText(schedule, 202, tallStandard, "W");
        r.SetCellNumber(department, 3, pastKept, 99);
        // Row heights belong to the active sheet, so the sheet is chosen before its height is set,
        // and again before each group of heights is read below.
        r.SetActiveSheet(department);
        // A height with no mark beside it: the rebuild must bring row 203 back from 900 to 255.
        r.SetRowHeight(203, 203, 900);
    });
    // Read after the edits and before the rebuild, to show that a cell within the kept columns
    // comes through unchanged.
    const std::string kept = CellTextOf(report, mareport::Title(3));
    Run("mnuRebuildReport");
    Book r;
    r.ReadFile(report);
    r.SetActiveSheet(department);
    EXPECT_EQ(r.RowHeight(200), mareport::kTallRowHeight);
    EXPECT_EQ(r.RowHeight(201), 255);
    EXPECT_EQ(r.RowHeight(203), 255);
    EXPECT_TRUE(r.CellIsEmpty(department, 3, pastKept));
    r.SetActiveSheet(schedule);
    EXPECT_EQ(r.RowHeight(202), mareport::kTallRowHeight);
    EXPECT_EQ(CellText(r, mareport::Title(3)), kept);
}

TEST_F(DirectPrints, RebuildReportFileKeepsTheHeightsTheTemplateGave) {
    const std::string report = Site() + "mareport.vts";
    // Held in memory from before the command, since the rebuild works on the same file that is
    // read again afterwards.
    Book before;
    before.ReadFile(report);
    Run("mnuRebuildReport");
    Book after;
    after.ReadFile(report);
    for (int sheet = 1; sheet <= mareport::kSheets; ++sheet) {
        before.SetActiveSheet(sheet);
        after.SetActiveSheet(sheet);
        // The rows run to the last one the sheet had before the rebuild, so a sheet that came back
        // shorter is still compared over its old length.
        for (int row = mareport::kTitleRow; row <= before.LastRow(sheet); ++row)
            EXPECT_EQ(after.RowHeight(row), before.RowHeight(row)) << before.SheetName(sheet) << " row " << row;
    }
}

TEST_F(DirectPrints, EntriesRefuseWithoutTheirSetUp) {
    struct Case {
        const char* command;
        std::function<void(DirectPrints&)> arrange;
        MessageInfo refusal;
    };
    // The cases run in this order on the same files with nothing put back between them, so each
    // must set every cell its own refusal depends on. The second schedules case, for one, has to
    // turn PrintWithDifference back to "Y" after the first set it to "N".
    const Case cases[] = {
        {"mnuPrintAccounts",
         [](DirectPrints& t) {
             WithBook(t.Site() + "mahead.vts", [](Book& h) {
                 for (int d = 1; d <= kFlagEntries; ++d) SetCellText(h, mahead::ListTable.DepartmentUsed(d), "N");
             });
         },
         {"There are no departments setup in [utilities] [settings]", "Setup Error", Buttons::OK, Icon::Critical, 1}},
        {"mnuLyrRep",
         [](DirectPrints& t) {
             WithBook(t.Site() + "mahead.vts", [](Book& h) {
                 // Entry 22 alone is "Y", yet the last year reports still refuse: their check does
                 // not count a flag past the list proper, though the accounts' check does.
                 for (int d = 1; d <= kFlagEntries; ++d)
                     SetCellText(h, mahead::ListTable.DepartmentUsed(d), d == kPastTheList ? "Y" : "N");
             });
         },
         {"There are no departments setup in [utilities] [settings]", "Setup Error", Buttons::OK, Icon::Critical, 1}},
        {"mnuPrintSchedules",
         [](DirectPrints& t) {
             WithBook(t.Site() + "madata.vts", [](Book& d) {
                 SetCellNumber(d, madata::ControlTotalRow, kTotalRow);
                 // Less than half a penny, which would round to 0.00; the refusal shows that the
                 // total is compared and printed unrounded.
                 SetCellNumber(d, kTotalAt, 0.004);
             });
             t.Param([](Book& p) { SetCellText(p, maparam::PrintWithDifference, "N"); });
         },
         {"Schedules cannot be printed - controls total to £ 0.004 - they must be zero",
          "Schedule Control Difference", Buttons::OK, Icon::Exclamation, 1}},
        {"mnuPrintSchedules",
         [](DirectPrints& t) {
             WithBook(t.Site() + "madata.vts", [](Book& d) {
                 SetCellNumber(d, madata::ControlTotalRow, kTotalRow);
                 SetCellNumber(d, kTotalAt, -12.5);
             });
             t.Param([](Book& p) {
                 // With "Y" the difference of -12.5 no longer stops the print, so the command gets
                 // as far as the next check and refuses because no schedule is set for site 1.
                 SetCellText(p, maparam::PrintWithDifference, "Y");
                 for (int s = 1; s <= maparam::kSchedules; ++s)
                     SetCellText(p, maparam::ScheduleTable.Site(s, 1), "N");
             });
         },
         {"There are no schedules setup in [utilities] [settings]", "Setup Error", Buttons::OK, Icon::Critical, 1}},
        {"mnuRePrintAccts",
         [](DirectPrints& t) {
             // In period 1 there is no earlier period of the year whose accounts could be printed
             // again.
             WithBook(t.Company() + "madate.vts", [](Book& d) { SetCellNumber(d, madate::CurrentPeriod, 1); });
         },
         {"There are no previous accounts available to print!", "Re-print Error", Buttons::OK, Icon::Exclamation, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        c.arrange(*this);
        // The message is queued before the command runs, because the command raises it before it
        // returns.
        dialogs.ExpectMessage(c.refusal, AnswerOK);
        Run(c.command);
        dialogs.Verify();
        // The answer given to the message box is also left in the session, where it can be read
        // after the command ends.
        EXPECT_EQ(Session().Answer, AnswerOK);
    }
}

// A site whose only department flag is in row 26 may print its accounts.
TEST_F(DirectPrints, AccountsCheckReadsRowsTo29) {
    // The same flags that make the last year reports refuse in the test above.
    WithBook(Site() + "mahead.vts", [](Book& h) {
        for (int d = 1; d <= kFlagEntries; ++d)
            SetCellText(h, mahead::ListTable.DepartmentUsed(d), d == kPastTheList ? "Y" : "N");
    });
    // That the dialog opens at all shows the set-up check was passed; Cancel then closes it
    // without a print.
    dialogs.ExpectModal("Printcopies", [](QDialog& w) {
        EXPECT_EQ(w.windowTitle().toStdString(), "Print Accounts");
        Click(w, "Cancel");
        return w.result();
    });
    Run("mnuPrintAccounts");
}

// Each print entry opens the print dialog for its own kind, one after another in one main
// window, under its own caption and with its own list.
TEST_F(DirectPrints, EachEntryOpensThePrintDialogForItsKind) {
    struct Case { const char* command; const char* caption; const char* all; };
    const Case cases[] = {
        {"mnuPrintAccounts", "Print Accounts", "Print all departments"},
        {"mnuPrintSchedules", "Print Schedules", "Print all schedules"},
        {"mnuCurRep", "Print Current Year Reports", "Print all reports"},
        {"mnuLyrRep", "Print Last Year Reports", "Print all reports"},
        {"mnuPrev1Rep", "Print Previous Year 1 Reports", "Print all reports"},
        {"mnuPrev2Rep", "Print Previous Year 2 Reports", "Print all reports"},
        {"mnuBudRep", "Print Budgets Reports", "Print all reports"},
        {"mnuPrintAccountMap", "Print Accounts Mapping", "Print all departments"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // Filled while the dialog is open and compared after the command returns. If the dialog
        // never opened, both stay empty and the comparisons fail.
        std::string caption, all;
        dialogs.ExpectModal("Printcopies", [&](QDialog& w) {
            caption = w.windowTitle().toStdString();
            all = TextOf(w, "PrintAll");
            Click(w, "Cancel");
            return w.result();
        });
        Run(c.command);
        dialogs.Verify();
        EXPECT_EQ(caption, c.caption);
        EXPECT_EQ(all, c.all);
    }
}

}  // namespace
}  // namespace corvanel::test
