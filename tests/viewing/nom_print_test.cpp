// The nominal balances window: the code checks and their messages, the print with its kept
// options, the MA-code failure, and the Excel export read back (and through LibreOffice,
// skipped where it is not installed), with the export path refused on the program's own workbooks.
#include <QCheckBox>
#include <QProcess>
#include <QRadioButton>
#include <QStandardPaths>
#include <QString>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/book.h"
#include "session/session_state.h"
#include "support/pdf_prints.h"
#include "viewing/nom_print.h"
#include "viewing/viewing_fixture.h"
#include "support/named_cells.h"
#include "workbooks/madate.h"
#include "workbooks/maparam.h"

namespace corvanel::test {
namespace {

namespace fs = std::filesystem;
// Used as the title of the code check messages and of the missing Site No message; the other
// messages expected here name a title.
const char* const kNoTitle = "";

// The export sorted by MA code or by nominal code.
struct ExportCase { bool byMa; const char* file; };
// The file names differ, so the second export does not meet the first one's file and its question
// about replacing it.
const ExportCase kExports[] = {{true, "ma.xlsx"}, {false, "nominal.xlsx"}};

// Site 1 gets five records whose order differs by nominal code and by MA code, so a wrong sort
// shows. MA codes 100 to 200 take in 4000, 3000 and 5000, and leave out Stock at 90 and Bank at
// 250. Tests queue the dialogs they expect, then click in the window.
class NominalBalancesWindowTest : public ViewingTest {
protected:
    NominalBalancesWindowTest() {
        // All balances add up to 0 and those from MA code 100 to 200 to -1200, which the export
        // tests use as totals.
        WriteRecords(SitePath(1, "madbase.vts"),
                     {{"4000", "Retail sales", 120, -1000, 0, -300},
                      {"1000", "Bank", 250, 800, 0, 100},
                      {"3000", "Fleet sales", 150, -200, 0, 0},
                      {"2000", "Stock", 90, 400, 0, 200},
                      {"5000", "Nothing", 150, 0, 0, 0}});
    }
    std::string Param() const { return companyFolder + "maparam.vts"; }
    std::string Export(const ExportCase& c);
    // Opens the window and lets drive use it.
    void Open(const std::function<void(QDialog&)>& drive) {
        // Registered before the window is shown, because drive has to work while ShowNomPrint is
        // still running.
        dialogs.ExpectModal("NomPrint", [&](QDialog& w) {
            drive(w);
            return 0;
        });
        ShowNomPrint(nullptr);
        // Comes after the window has closed, so it also covers the dialogs that drive expected.
        dialogs.Verify();
    }
    // Export through the path dialog to `out`.
    void ExpectPath(const std::string& out, const std::string& offeredName) {
        // Captures by value, since the dialog opens on a later click, when this method has
        // returned and its parameters are gone.
        dialogs.ExpectModal("FindPath", [=](QDialog& p) {
            // Only part of the text is compared, so the offered path may have a folder in front of
            // the name.
            EXPECT_NE(TextOf(p, "Text1").find(offeredName), std::string::npos) << TextOf(p, "Text1");
            SetText(p, "Text1", out);
            Click(p, "OK");
            return p.result();
        });
    }
};

TEST_F(NominalBalancesWindowTest, CodeChecksAsTyped) {
    struct Case {
        const char *start, *finish;
        std::vector<std::string> messages;
    };
    // Both texts are completed with the range that would be used: an empty start with finish 300
    // gives "5 to 300", and two empty fields give "5 to 3160".
    const std::string s = "You have not entered a start MA Code - balances will be printed from MA Code ";
    const std::string f = "You have not entered a finish MA Code - balances will be printed from MA Code ";
    const Case cases[] = {
        {"", "300", {s + "5 to 300  if you continue"}},
        {"", "", {s + "5 to 3160  if you continue", f + "5 to 3160  if you continue"}},
        {"300", "200", {"The start MA Code entered is greater than the finish MA Code"}},
    };
    // Read before the window opens, to show at the end that print attempts stopped by the checks
    // store no option.
    const std::string before = CellTextOf(Param(), maparam::ShowMonthBalances);
    for (const Case& c : cases) {
        Open([&](QDialog& w) {
            // Each case opens a new window, which must offer the full range again and not what the
            // case before typed.
            EXPECT_EQ(TextOf(w, "Text1"), "5");
            EXPECT_EQ(TextOf(w, "Text2"), "3160");
            SetText(w, "Text1", c.start);
            SetText(w, "Text2", c.finish);
            // All messages are queued in the order they will come, before the single click that
            // sets them off.
            for (std::size_t i = 0; i < c.messages.size(); ++i) {
                const bool last = i + 1 == c.messages.size();
                // True when the message begins with "The start", which marks the one case that
                // cannot be continued.
                const bool greater = c.messages[i].rfind("The start", 0) == 0;
                // That case offers OK alone. The warnings are accepted until the last one, which
                // is cancelled: with both fields empty the first gets OK, so that the second can
                // appear, and then Cancel ends the attempt.
                dialogs.ExpectMessage({c.messages[i], kNoTitle,
                                       greater ? Buttons::OK : Buttons::OKCancel, Icon::Information, 1},
                                      last && !greater ? AnswerCancel : AnswerOK);
            }
            Click(w, "PrintBal");
            // A stopped print leaves the window open for another entry, so the test closes it with
            // Cancel.
            EXPECT_TRUE(w.isVisible());
            Click(w, "Cancel");
        });
    }
    EXPECT_EQ(CellTextOf(Param(), maparam::ShowMonthBalances), before);
}

TEST_F(NominalBalancesWindowTest, PrintKeepsTheOptions) {
    if (!CanReadPdf()) GTEST_SKIP() << "pdftotext is not installed";
    PdfPrints prints(root.File("prints"));
    Open([&](QDialog& w) {
        // The range admits MA codes 120 and 150, so Stock (90) and Bank (250) must be missing from
        // the print.
        SetText(w, "Text1", "100");
        SetText(w, "Text2", "200");
        Find<QCheckBox>(w, "Check2")->setChecked(true);
        dialogs.ExpectMessageContaining({"The print has been saved as - ", "Print Nominal Balances",
                                         Buttons::OK, Icon::Information, 1},
                                        AnswerOK);
        Click(w, "PrintBal");
    });
    // Check2 was ticked and is kept as Y; Check3 was left alone and is kept as N.
    EXPECT_EQ(CellTextOf(Param(), maparam::ShowMonthBalances), "Y");
    EXPECT_EQ(CellTextOf(Param(), maparam::PrintLandscape), "N");
    ASSERT_EQ(prints.Files().size(), 1u);
    const std::string text = AllPdfText(prints.Files());
    EXPECT_NE(text.find("Retail sales"), std::string::npos) << text;
    EXPECT_NE(text.find("Fleet sales"), std::string::npos);
    EXPECT_EQ(text.find("Stock"), std::string::npos);
    EXPECT_EQ(text.find("Bank"), std::string::npos);
    EXPECT_EQ(text.find("Nothing"), std::string::npos) << "zero records are hidden";
    EXPECT_NE(text.find("-1,000.00"), std::string::npos) << text;
}

TEST_F(NominalBalancesWindowTest, NoCodeInUseFailsAndKeepsTheOptions) {
    Open([&](QDialog& w) {
        // With the finish left at 3160 the range is in order and passes the code checks, but no
        // record lies in it: the highest MA code is 250.
        SetText(w, "Text1", "3100");
        Find<QCheckBox>(w, "Check3")->setChecked(true);
        dialogs.ExpectMessage({"You have probably entered an invalid MA Code - please try  again",
                               "Entry Error", Buttons::OK, Icon::Exclamation, 1},
                              AnswerOK);
        Click(w, "PrintBal");
    });
    // The option ticked before the click is stored although the print failed.
    EXPECT_EQ(CellTextOf(Param(), maparam::PrintLandscape), "Y");
}

// Exports through the window to exports/<file>; returns the path.
std::string NominalBalancesWindowTest::Export(const ExportCase& c) {
    // The folder may already be there from an earlier call, which create_directories accepts.
    fs::create_directories(root.File("exports"));
    // This export name is the prefix of the offered file name, giving ABCNomBal.xlsx.
    WithBook(Param(), [](Book& b) { SetCellText(b, maparam::SiteExportName.Of(1), "ABC"); });
    const std::string out = root.File(std::string("exports/") + c.file);
    Open([&](QDialog& w) {
        SetText(w, "Text1", "100");
        SetText(w, "Text2", "200");
        // The window opens on MA order, so only the nominal order needs a click.
        if (!c.byMa) Click(w, "Option2");
        // The path dialog and the saved message are both queued before the click, in the order
        // they appear.
        ExpectPath(out, "ABCNomBal.xlsx");
        dialogs.ExpectMessage({"The Excel file has been saved as - " + out, "File Export",
                               Buttons::OK, Icon::Information, 1},
                              AnswerOK);
        Click(w, "ExportBal");
    });
    return out;
}

// The export read back through the engine's reader.
TEST_F(NominalBalancesWindowTest, ExportsInBothOrders) {
    for (const ExportCase& c : kExports) {
        SCOPED_TRACE(c.file);
        const std::string out = Export(c);
        Book x;
        x.ReadFile(out);
        EXPECT_EQ(x.CellText(1, 4, 1), "Nominal Code");
        if (c.byMa) {
            EXPECT_EQ(x.CellText(1, 2, 6), "Sorted by MA Code");
            // MA order puts 4000 (120) in row 5, then the two records with code 150. The zero
            // record 5000 comes last, in row 7, and is hidden but still exported.
            EXPECT_EQ(x.CellText(1, 5, 1), "4000");
            EXPECT_EQ(x.CellNumber(1, 5, 6), -1000);
            EXPECT_EQ(x.CellText(1, 7, 1), "5000");
            EXPECT_TRUE(x.RowHidden(7));
            EXPECT_EQ(x.CellText(1, 10, 2), "Totals");
            // Adds the records in the range: -1000 - 200 + 0. The next check wants it as a plain
            // figure, not a formula.
            EXPECT_EQ(x.CellNumber(1, 10, 6), -1200);
            EXPECT_FALSE(x.CellIsFormula(1, 10, 6));
        } else {
            // In nominal order the MA range does not apply: Bank, with MA code 250, is the first
            // line and all five records fill rows 5 to 9.
            EXPECT_EQ(x.CellText(1, 5, 1), "1000");
            EXPECT_EQ(x.CellText(1, 9, 1), "5000");
            EXPECT_EQ(x.CellText(1, 11, 2), "Totals");
            // All balances together: 800 + 400 - 200 - 1000 + 0. The movements also cancel out, as
            // 100 + 200 - 300.
            EXPECT_EQ(x.CellNumber(1, 11, 6), 0);
            EXPECT_EQ(x.CellNumber(1, 11, 9), 0);   // month movement without its column
            // A single movement is checked too, because a total of 0 alone would not show that the
            // column is filled.
            EXPECT_EQ(x.CellNumber(1, 5, 9), 100);
        }
        EXPECT_EQ(x.ColWidth(2), 5632);
    }
}

// The export converted to CSV by another program: the same figures.
TEST_F(NominalBalancesWindowTest, LibreOfficeReadsTheExports) {
    const QString soffice = QStandardPaths::findExecutable("soffice");
    // An empty path means the program was not found on PATH.
    if (soffice.isEmpty()) GTEST_SKIP() << "soffice (LibreOffice) is not on PATH";
    for (const ExportCase& c : kExports) {
        SCOPED_TRACE(c.file);
        const std::string out = Export(c);
        QProcess lo;
        lo.start(soffice, {"--headless", "--convert-to", "csv", "--outdir",
                           QString::fromStdString(root.File("csv")), QString::fromStdString(out)});
        // Waits up to two minutes. Asserted, because without a finished conversion there is no CSV
        // to read.
        ASSERT_TRUE(lo.waitForFinished(120000));
        // The converter keeps the file's stem, so exports/ma.xlsx becomes csv/ma.csv.
        std::ifstream csv(root.File("csv/") + fs::path(out).stem().string() + ".csv");
        std::stringstream all;
        all << csv.rdbuf();
        // In MA order the total is looked for. The nominal total is 0, which would prove little,
        // so a code is looked for there.
        EXPECT_NE(all.str().find(c.byMa ? "-1200" : "4000"), std::string::npos) << all.str();
    }
}

TEST_F(NominalBalancesWindowTest, ExportRefusesTheProgramsOwnWorkbooksAndAsksBeforeReplacing) {
    const std::string own = Param();
    // Kept to show afterwards that the parameter workbook can still be read and holds the same
    // name.
    const std::string before = CellTextOf(own, maparam::CompanyName);
    Open([&](QDialog& w) {
        // The name is offered without a prefix, as no export name has been set for the site here.
        ExpectPath(own, "NomBal.xlsx");
        dialogs.ExpectMessageContaining({"is one of the program's own workbooks", "File Export",
                                         Buttons::OK, Icon::Exclamation, 1},
                                        AnswerOK);
        Click(w, "ExportBal");
        // Unlike a stopped print, a refused export leaves the window no longer visible.
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_EQ(CellTextOf(own, maparam::CompanyName), before);

    // The window came back as it was left; an existing file is replaced only on Yes.
    const std::string out = root.File("exists.xlsx");
    { std::ofstream(out) << "keep me"; }
    Open([&](QDialog& w) {
        ExpectPath(out, "NomBal.xlsx");
        dialogs.ExpectMessage({"The file " + out + " already exists - do you want to replace it?",
                               "File Export", Buttons::YesNo, Icon::Question, 2},
                              AnswerNo);
        Click(w, "ExportBal");
    });
    std::ifstream in(out);
    std::string kept;
    std::getline(in, kept);
    // After No the file must still hold the text written before the export.
    EXPECT_EQ(kept, "keep me");
}

TEST_F(NominalBalancesWindowTest, SiteNumberNamesNeedASiteNo) {
    // Asks for names built from the site number while no Site No is set. The message must come
    // before the path dialog, so none is expected.
    WithBook(Param(), [](Book& b) { SetCellText(b, maparam::SiteExportFormat.Of(1), "Y"); });
    Open([&](QDialog& w) {
        dialogs.ExpectMessage({"You must enter a Site No in [utilities] [settings] before you can "
                               "export this file in this name format - (nnnmmmyy)",
                               kNoTitle, Buttons::OK, Icon::Information, 1},
                              AnswerOK);
        Click(w, "ExportBal");
    });
    // With a Site No the offered name is number, month word and year.
    WithBook(Param(), [](Book& b) { SetCellText(b, maparam::SiteId.Of(1), "012"); });
    Open([&](QDialog& w) {
        const std::string month = CellTextOf(companyFolder + "madate.vts", madate::MonthWord);
        const std::string caption = CellTextOf(companyFolder + "madate.vts", madate::PeriodCaption);
        // Capturing by reference works here, since the dialog opens and closes within the click
        // below, while month and caption still exist.
        dialogs.ExpectModal("FindPath", [&](QDialog& p) {
            // The year is the caption's last two characters: a caption ending in 2026 with the
            // month word Jun would give 012Jun26NomBal.xlsx.
            EXPECT_NE(TextOf(p, "Text1").find("012" + month + caption.substr(caption.size() - 2) +
                                              "NomBal.xlsx"),
                      std::string::npos)
                << TextOf(p, "Text1");
            // Cancelling the path ends the export, so no saved message is expected.
            Click(p, "Cancel");
            return p.result();
        });
        Click(w, "ExportBal");
    });
}

}  // namespace
}  // namespace corvanel::test
