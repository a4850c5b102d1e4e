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

namespace corvanel::test {
namespace {

namespace fs = std::filesystem;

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
        CommandTable table;
        RegisterPrintingCommands(table);
        const CommandTable::Handler* handler = table.Find(name);
        ASSERT_NE(handler, nullptr) << name;
        (*handler)(window);
    }
    void ExpectPdf(const std::string& title, const std::string& document, const std::string& pdf) {
        dialogs.ExpectInput({"Save the print as the PDF file:", title, prints->Folder() + "/" + document + ".pdf"},
                            Pdf(pdf));
    }
    Corvanel window;
};

TEST_F(DirectPrints, SummaryCodesPrintTheCodesAndLeaveTheReportWorkbook) {
    if (!CanReadPdf()) GTEST_SKIP() << "pdftotext is not installed";
    const std::string report = Site() + "mareport.vts";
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
    EXPECT_EQ(PdfPageSize(Pdf("codes.pdf")), "595 x 842");
    EXPECT_EQ(Bytes(report), before);
}

TEST_F(DirectPrints, ValidationControlsLeaveOutHiddenLines) {
    if (!CanReadPdf()) GTEST_SKIP() << "pdftotext is not installed";
    WithBook(Site() + "madata.vts", [](Book& d) {
        d.SetCellText(3, 5, 1, "Shown control line");
        d.SetCellText(3, 6, 1, "Hidden");
        d.SetCellText(3, 7, 1, "Another shown line");
        d.SetCellNumber(3, 4, 9, 7);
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
        h.SetCellText(3, 10, 1, "KEPT SCHEDULE LINE");
        h.SetCellText(3, 10, 5, "");
        h.SetCellText(3, 11, 1, "DROPPED SCHEDULE LINE");
        h.SetCellText(3, 11, 5, "Not Used");
        h.SetCellText(3, 12, 1, "ANOTHER KEPT LINE");
        h.SetCellText(3, 12, 4, "Not Used");  // another column does not count
        h.SetCellText(3, 12, 5, "");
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
    WithBook(report, [](Book& r) {
        r.SetCellText(5, 200, 32, "W");
        r.SetCellText(5, 201, 32, "w");
        r.SetCellText(30, 202, 39, "W");
        r.SetCellNumber(5, 3, 60, 99);
        r.SetActiveSheet(5);
        r.SetRowHeight(203, 203, 900);
    });
    const std::string kept = CellTextOf(report, 3, 2, 1);
    Run("mnuRebuildReport");
    Book r;
    r.ReadFile(report);
    r.SetActiveSheet(5);
    EXPECT_EQ(r.RowHeight(200), 360);
    EXPECT_EQ(r.RowHeight(201), 255);
    EXPECT_EQ(r.RowHeight(203), 255);
    EXPECT_TRUE(r.CellIsEmpty(5, 3, 60));
    r.SetActiveSheet(30);
    EXPECT_EQ(r.RowHeight(202), 360);
    EXPECT_EQ(r.CellText(3, 2, 1), kept);
}

TEST_F(DirectPrints, EntriesRefuseWithoutTheirSetUp) {
    struct Case {
        const char* command;
        std::function<void(DirectPrints&)> arrange;
        MessageInfo refusal;
    };
    const Case cases[] = {
        {"mnuPrintAccounts",
         [](DirectPrints& t) {
             WithBook(t.Site() + "mahead.vts", [](Book& h) {
                 for (int r = 5; r <= 29; ++r) h.SetCellText(1, r, 8, "N");
             });
         },
         {"There are no departments setup in [utilities] [settings]", "Setup Error", Buttons::OK, Icon::Critical, 1}},
        {"mnuLyrRep",
         [](DirectPrints& t) {
             WithBook(t.Site() + "mahead.vts", [](Book& h) {
                 for (int r = 5; r <= 29; ++r) h.SetCellText(1, r, 8, r == 26 ? "Y" : "N");
             });
         },
         {"There are no departments setup in [utilities] [settings]", "Setup Error", Buttons::OK, Icon::Critical, 1}},
        {"mnuPrintSchedules",
         [](DirectPrints& t) {
             WithBook(t.Site() + "madata.vts", [](Book& d) {
                 d.SetCellNumber(2, 7, 9, 40);
                 d.SetCellNumber(2, 40, 5, 0.004);
             });
             t.Param([](Book& p) { p.SetCellText(1, 21, 2, "N"); });
         },
         {"Schedules cannot be printed - controls total to £ 0.004 - they must be zero",
          "Schedule Control Difference", Buttons::OK, Icon::Exclamation, 1}},
        {"mnuPrintSchedules",
         [](DirectPrints& t) {
             WithBook(t.Site() + "madata.vts", [](Book& d) {
                 d.SetCellNumber(2, 7, 9, 40);
                 d.SetCellNumber(2, 40, 5, -12.5);
             });
             t.Param([](Book& p) {
                 p.SetCellText(1, 21, 2, "Y");
                 for (int s = 1; s <= 12; ++s) p.SetCellText(1, 74 + s, 8, "N");
             });
         },
         {"There are no schedules setup in [utilities] [settings]", "Setup Error", Buttons::OK, Icon::Critical, 1}},
        {"mnuRePrintAccts",
         [](DirectPrints& t) { WithBook(t.Company() + "madate.vts", [](Book& d) { d.SetCellNumber(1, 3, 3, 1); }); },
         {"There are no previous accounts available to print!", "Re-print Error", Buttons::OK, Icon::Exclamation, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        c.arrange(*this);
        dialogs.ExpectMessage(c.refusal, AnswerOK);
        Run(c.command);
        dialogs.Verify();
        EXPECT_EQ(Session().Answer, "1");
    }
}

// A site whose only department flag is in row 26 may print its accounts.
TEST_F(DirectPrints, AccountsCheckReadsRowsTo29) {
    WithBook(Site() + "mahead.vts", [](Book& h) {
        for (int r = 5; r <= 29; ++r) h.SetCellText(1, r, 8, r == 26 ? "Y" : "N");
    });
    dialogs.ExpectModal("Printcopies", [](QDialog& w) {
        EXPECT_EQ(w.windowTitle().toStdString(), "Print Accounts");
        Click(w, "Cancel");
        return w.result();
    });
    Run("mnuPrintAccounts");
}

}  // namespace
}  // namespace corvanel::test
