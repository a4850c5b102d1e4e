// The unmapped codes window: what it shows of unmapped.vts, the reminder under "IR", and
// the Excel export (what it holds, where it is offered, and its failure).
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QString>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "mapping/mapping_fixture.h"
#include "mapping/unmapped_list.h"
#include "support/pdf_prints.h"
#include "workbooks/madbase.h"
#include "workbooks/maparam.h"

namespace corvanel::test {
namespace {

namespace rec = madbase::rec;

const MessageInfo kReminder{
    "Check that you have registered the latest mapping file before calling support over this "
    "issue",
    "Unmapped Codes", Buttons::OK, Icon::Exclamation, 1};

// unmapped.vts as generation leaves it: a copy of madbase.vts with two codes on sheet 2.
class UnmappedTest : public MappingTest {
protected:
    UnmappedTest() {
        Book b;
        b.ReadFile(root.File("madbase.vts"));
        b.SetAutoRecalc(false);  // only values are written
        // Codes sit in rows 5 and 6 and the total in row 9, with 100.5 + 49.5 = 150. The same
        // amount is put into the session below as the text "150.00", and the tests rely on both
        // agreeing.
        SetCellText(b, madbase::UnmappedCompany, "Alpha Motors");
        SetCellText(b, madbase::UnmappedCaption, "2 Unmapped Nominal Codes");
        SetCellText(b, madbase::Record(5, rec::UnmappedCode), "4000");
        SetCellNumber(b, madbase::Record(5, rec::UnmappedBalance), 100.5);
        // Stored as text, since a number would lose the leading zero that the grid and export
        // tests look for.
        SetCellText(b, madbase::Record(6, rec::UnmappedCode), "0123");
        SetCellNumber(b, madbase::Record(6, rec::UnmappedBalance), 49.5);
        SetCellText(b, madbase::Record(9, rec::UnmappedCode), "Total");
        SetCellNumber(b, madbase::Record(9, rec::UnmappedBalance), 150);
        b.WriteFile(company + "unmapped.vts", FileType::Workbook);
        SessionState& s = Session();
        s.UnmappedCount = 2;
        s.UnmappedTotal = "150.00";
        s.UnmappedRow = 7;
        UseSite(2, "A");
    }
    static void Activate(QWidget& w) {
        // The event is sent straight to the window, so no real focus change is needed, and
        // sendEvent returns only after the handler has run, including a reminder it shows.
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(&w, &activate);
    }
    // Takes row and column counted from 1, as on the sheet, and shifts them to the table's count
    // from 0. A position without an item reads as empty text instead of crashing the test.
    static std::string Cell(const UnmappedListWindow& w, int row, int col) {
        const QTableWidgetItem* item = w.unmappedGrid_->item(row - 1, col - 1);
        return item ? item->text().toStdString() : "";
    }
};

TEST_F(UnmappedTest, ShowsTheCodesTheirCountAndTotal) {
    UnmappedListWindow w;
    EXPECT_EQ(w.windowTitle().toStdString(), "Unmapped Nominal Codes");
    // The label takes count and total from the session text, hence "150.00" here while the grid
    // shows the plain cell value "150" for the same amount.
    EXPECT_EQ(w.summaryLabel_->text().toStdString(),
              "There are 2 unmapped records totalling £  150.00");
    EXPECT_EQ(w.unmappedGrid_->columnCount(), 3);
    ASSERT_GE(w.unmappedGrid_->rowCount(), 9);
    // The title rows are hidden and not left out, so a grid row keeps its sheet row number: index
    // 4 is sheet row 5, the first code.
    for (int r = 1; r <= 4; ++r) EXPECT_TRUE(w.unmappedGrid_->isRowHidden(r - 1)) << r;
    EXPECT_FALSE(w.unmappedGrid_->isRowHidden(4));
    EXPECT_EQ(Cell(w, 5, 1) + " " + Cell(w, 5, 2), "4000 100.5");
    EXPECT_EQ(Cell(w, 6, 1) + " " + Cell(w, 6, 2), "0123 49.5");
    EXPECT_EQ(Cell(w, 9, 1) + " " + Cell(w, 9, 2), "Total 150");
    EXPECT_EQ(w.unmappedGrid_->editTriggers(), QAbstractItemView::NoEditTriggers);
}

TEST_F(UnmappedTest, MatrixSystemIsRemindedEachTimeTheWindowBecomesActive) {
    // This window is activated while the system code is not yet "IR", and no message is scripted
    // for it.
    UnmappedListWindow plain;
    Activate(plain);  // not "IR": nothing to say

    Session().SystemCode = "IR";
    UnmappedListWindow w;
    dialogs.ExpectMessage(kReminder, AnswerOK);
    Activate(w);
    dialogs.Verify();
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(&w, &deactivate);  // another window of the program in front
    // A second reminder is queued because the window has to repeat it at each activation, not just
    // at the first one.
    dialogs.ExpectMessage(kReminder, AnswerOK);
    Activate(w);
}

TEST_F(UnmappedTest, ExportWritesTheListAsValuesInColumnsAToC) {
    const std::string folder = root.File("exports");
    std::filesystem::create_directories(folder);
    // The setting belongs to site 2, the site chosen in the fixture, and must be stored before the
    // window opens its path dialog.
    SetParam(maparam::SiteExportFolder.Of(2), folder + "/");
    Session().CompanyName = "Smith/Jones";  // a separator in a name is no folder
    UnmappedListWindow w;
    const std::string offered = folder + "/Smith-Jones Unmapped Codes.xlsx";
    std::string shown;
    // The callback runs inside the Click below, while the dialog is open. It stores what was
    // offered in a captured variable, so the comparison has to wait until Click returns.
    dialogs.ExpectModal("FindPath", [&shown](QDialog& d) {
        shown = TextOf(d, "Text1") + " | " + d.windowTitle().toStdString();
        Click(d, "OK");
        return d.result();
    });
    dialogs.ExpectMessage({"The Excel file has been saved as - " + offered,
                           "File Export", Buttons::OK, Icon::Information, 1},
                          AnswerOK);
    Click(w, "ExportUnmapped");
    EXPECT_EQ(shown, offered + " | Export Unmapped Nominal Codes");

    Book x;
    EXPECT_EQ(x.ReadFile(offered), FileType::Excel);
    // The heading is the text of the list's own cell, not the session's "Smith/Jones", which goes
    // only into the file name.
    EXPECT_EQ(x.CellText(1, 1, 1), "Alpha Motors");
    EXPECT_EQ(x.CellText(1, 2, 1), "2 Unmapped Nominal Codes");
    EXPECT_EQ(x.CellText(1, 4, 1), "Unmapped Code");
    EXPECT_EQ(x.CellText(1, 6, 1), "0123");
    EXPECT_EQ(x.CellNumber(1, 5, 2), 100.5);
    EXPECT_EQ(x.CellText(1, 9, 1) + " " + x.CellText(1, 9, 2), "Total 150");
    EXPECT_EQ(x.LastCol(1), 2);             // nothing beyond column C (C is empty here)
}

TEST_F(UnmappedTest, ExportThatCannotBeWrittenSaysSoAndCanBeRepeated) {
    UnmappedListWindow w;
    // The folder does not exist, so writing fails the same way on every run without another
    // program having to hold the file open.
    const std::string path = root.File("no-such-folder/codes.xlsx");
    dialogs.ExpectModal("FindPath", [&path](QDialog& d) {
        SetText(d, "Text1", path);
        Click(d, "OK");
        return d.result();
    });
    dialogs.ExpectMessage({"The Excel file " + path +
                               " may be open -  if so please close it and try  again",
                           "Entry Error", Buttons::OK, Icon::Exclamation, 1},
                          AnswerOK);
    Click(w, "ExportUnmapped");
    EXPECT_FALSE(std::filesystem::exists(path));

    // The second dialog on the same window shows that a failed export leaves the button working.
    dialogs.ExpectModal("FindPath", [](QDialog& d) {
        Click(d, "Cancel");
        return d.result();
    });
    Click(w, "ExportUnmapped");  // cancelled: nothing written, nothing said
    dialogs.Verify();
}

TEST_F(UnmappedTest, PrintsTheCodesAndTheTotalUnderTheTitleRows) {
    if (!CanReadPdf()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    // Hidden title rows and cells beside and below the list stay off the print.
    WithBook(company + "unmapped.vts", [](Book& b) {
        // Set up in the file before the window reads it. Rows 1 to 4 are hidden, yet the text put
        // into row 3 is expected on the page. The two extra cells touch the list from outside, one
        // column to the right of the balance and one row below the total in row 9.
        b.SetActiveSheet(madbase::kRecords);
        b.SetRowsHidden(1, 4, true);
        SetCellText(b, madbase::Record(3, rec::UnmappedCode), "Title three");
        SetCellText(b, madbase::Record(5, rec::UnmappedBalance + 1), "Beside the list");
        SetCellText(b, madbase::Record(10, rec::UnmappedCode), "Below the list");
    });
    PdfPrints prints(root.File("prints"));
    UnmappedListWindow w;
    dialogs.ExpectMessageContaining({"The print has been saved as - " + prints.Folder(),
                                     "Unmapped Nominal Codes", Buttons::OK, Icon::Information, 1},
                                    AnswerOK);
    Click(w, "PrintUnmapped");
    dialogs.Verify();
    // A hard stop, because the next line indexes the first file.
    ASSERT_EQ(prints.Files().size(), 1u);
    const std::vector<std::string> pages = PdfPageTexts(prints.Files()[0]);
    ASSERT_EQ(pages.size(), 1u);
    const std::string& page = pages[0];
    for (const char* text : {"Alpha Motors", "2 Unmapped Nominal Codes", "Title three", "4000",
                             "0123", "Total"})
        EXPECT_NE(page.find(text), std::string::npos) << text << " in\n" << page;
    for (const char* text : {"Beside the list", "Below the list"})
        EXPECT_EQ(page.find(text), std::string::npos) << text << " in\n" << page;
    // The titles come before the codes.
    EXPECT_LT(page.find("Alpha Motors"), page.find("4000"));
    // The window's copy only: the file keeps its settings.
    WithBook(company + "unmapped.vts", [](Book& b) {
        b.SetActiveSheet(madbase::kRecords);
        EXPECT_EQ(b.PrintAreaRef(), "");
    });
}

TEST_F(UnmappedTest, PrintingAListThatCouldNotBeReadSaysSo) {
    // The fixture has already written the list, so it is removed to make the read fail. The
    // failure is reported twice: once when the window is built, and again when printing is asked
    // for, with no PDF produced.
    std::filesystem::remove(company + "unmapped.vts");
    dialogs.ExpectMessageContaining({"The unmapped codes could not be read - ",
                                     "Unmapped Nominal Codes", Buttons::OK, Icon::Exclamation, 1},
                                    AnswerOK);
    PdfPrints prints(root.File("prints"));
    UnmappedListWindow w;
    dialogs.ExpectMessage({"Nothing was printed - the unmapped codes could not be read",
                           "Unmapped Nominal Codes", Buttons::OK, Icon::Exclamation, 1},
                          AnswerOK);
    Click(w, "PrintUnmapped");
    dialogs.Verify();
    EXPECT_EQ(prints.Files(), std::vector<std::string>{});
}

TEST_F(UnmappedTest, UnreadableListIsReportedAndTheWindowStillOpens) {
    // Removed before construction, and the message is queued first, because the constructor itself
    // reports the failure.
    std::filesystem::remove(company + "unmapped.vts");
    dialogs.ExpectMessageContaining({"The unmapped codes could not be read - ",
                                     "Unmapped Nominal Codes", Buttons::OK, Icon::Exclamation, 1},
                                    AnswerOK);
    UnmappedListWindow w;
    EXPECT_EQ(w.unmappedGrid_->rowCount(), 0);
    // The summary still shows 2 and 150.00 although no row was read, since it does not depend on
    // the file.
    EXPECT_EQ(w.summaryLabel_->text().toStdString(),
              "There are 2 unmapped records totalling £  150.00");
}

}  // namespace
}  // namespace corvanel::test
