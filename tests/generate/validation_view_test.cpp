// The data validation view: what it shows of madata.vts sheet 3, and when Process > Data
// Validation opens it.
#include <QDialog>
#include <QRegularExpression>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "generate/validation_view.h"
#include "platform/book.h"
#include "session/session_state.h"
#include "support/harness.h"
#include "support/pdf_prints.h"
#include "workbooks/madata.h"

namespace corvanel::test {
namespace {

const MessageInfo kNoneDisagree{"There are no validation entries that do not agree",
                                "Data Validation", Buttons::OK, Icon::Information, 1};

// A site folder whose madata.vts carries a validation sheet: I2 the entries that disagree,
// I4 the last row in use, column A the print text, B to E the entries, F the "H" marks.
class ValidationTest : public RootTest {
protected:
    ValidationTest() {
        std::filesystem::create_directories(root.File("co1/site1"));
        Session().SiteFolder = root.File("co1/site1/");
    }
    std::string DataPath() const { return Session().SiteFolder + "madata.vts"; }
    void WriteSheet(double disagreeing, double lastRow, const std::vector<int>& hiddenRows) {
        Book b;
        b.NewBook();
        b.SetSheetCount(madata::kChecks);
        // Check n at row 2 + n: rows 1 to 200 filled.
        const madata::Checks& t = madata::CheckTable;
        for (int n = 1 - t.headRow; n <= 200 - t.headRow; ++n) {
            const int r = t.Row(n);
            SetCellText(b, t.PrintText(n), "print " + std::to_string(r));
            SetCellText(b, t.Text(n), "check " + std::to_string(r));
            SetCellNumber(b, t.Amount(n), r);
            SetCellNumber(b, t.Difference(n), r);
        }
        for (int r : hiddenRows) SetCellText(b, t.Hide(r - t.headRow), "H");
        SetCellNumber(b, madata::ChecksFailing, disagreeing);
        SetCellText(b, madata::ChecksPrintArea, "A1:E60");
        SetCellNumber(b, madata::LastCheckRow, lastRow);
        b.WriteFile(DataPath(), FileType::Workbook);
    }
    // Opens the window over the site and hands it to look while it is shown.
    void Open(const std::function<void(QDialog&)>& look) {
        dialogs.ExpectModal("Validation", [&](QDialog& w) {
            look(w);
            Click(w, "Close");
            return w.result();
        });
        ShowValidation(nullptr);
        dialogs.Verify();
    }
};

TEST_F(ValidationTest, ShowsRowsUpToTenPastTheLastInUseWithMarkedRowsHidden) {
    struct Case {
        double lastRow;
        int rowsShown;
        std::vector<int> marked, hidden, shown;
    };
    const Case cases[] = {
        {40, 50, {10, 12}, {10, 12}, {11, 50}},
        // Only rows 1-150 can be hidden.
        {160, 170, {150, 151, 170}, {150}, {151, 170}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lastRow);
        WriteSheet(0, c.lastRow, c.marked);
        Open([&](QDialog& w) {
            auto* grid = Find<QTableWidget>(w, "MaData");
            ASSERT_NE(grid, nullptr);
            EXPECT_EQ(grid->rowCount(), c.rowsShown);
            EXPECT_EQ(grid->columnCount(), 4);
            for (int r : c.hidden) EXPECT_TRUE(grid->isRowHidden(r - 1)) << "row " << r;
            for (int r : c.shown) EXPECT_FALSE(grid->isRowHidden(r - 1)) << "row " << r;
            // Column A is emptied in the window's copy; the checks stay.
            EXPECT_EQ(grid->item(5, 0), nullptr);
            ASSERT_NE(grid->item(5, 1), nullptr);
            EXPECT_EQ(grid->item(5, 1)->text().toStdString(), "check 6");
            EXPECT_EQ(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
            EXPECT_TRUE(Find<QPushButton>(w, "PrintVal")->isEnabled());
        });
    }
    // The window writes nothing back.
    EXPECT_EQ(CellTextOf(DataPath(), 3, 6, 1), "print 6");
}

TEST_F(ValidationTest, TheViewOfTheCopyIsLockedAtNinetyPercent) {
    WriteSheet(0, 20, {});
    Validation w;
    ASSERT_TRUE(w.Load());
    const Book& b = w.GridBook();
    EXPECT_EQ(b.ActiveSheet(), madata::kChecks);
    EXPECT_TRUE(b.LockView());
    EXPECT_FALSE(b.ShowTabs());
    EXPECT_EQ(b.ViewScale(), 90);
    EXPECT_EQ(b.MaxCol(), 4);
    const std::pair<int, int> widths[] = {{1, 2}, {2, 100}, {3, 11}, {4, 11}, {5, 11}};
    for (const auto& [col, chars] : widths) EXPECT_EQ(b.ColWidth(col), chars * 256) << col;
    for (int r : {1, 250, 500})
        EXPECT_TRUE(CellIsEmpty(b, madata::CheckTable.PrintText(r - madata::CheckTable.headRow))) << r;
}

TEST_F(ValidationTest, TheMenuItemOpensTheWindowOnlyWhileEntriesDisagree) {
    Book data;
    WriteSheet(0, 20, {});
    dialogs.ExpectMessage(kNoneDisagree, AnswerOK);
    ValidationCommand(data, nullptr);
    dialogs.Verify();
    EXPECT_EQ(Session().Answer, AnswerOK);

    WriteSheet(3, 20, {});
    dialogs.ExpectModal("Validation", [](QDialog& w) {
        Click(w, "Close");
        return w.result();
    });
    ValidationCommand(data, nullptr);
    dialogs.Verify();
    EXPECT_EQ(CellNumber(data, madata::ChecksFailing), 3);
}

// The numbers n of the texts "<word> n" on a page.
std::set<int> Numbered(const std::string& page, const char* word) {
    std::set<int> out;
    const QRegularExpression re(QString("\\b%1 (\\d+)\\b").arg(word));
    for (auto it = re.globalMatch(QString::fromStdString(page)); it.hasNext();)
        out.insert(it.next().captured(1).toInt());
    return out;
}

TEST_F(ValidationTest, PrintsTheAreaOfI3OnOnePageFromTheWindowsCopy) {
    if (!CanReadPdf()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    PdfPrints prints(root.File("prints"));
    WriteSheet(2, 40, {10, 12, 55});
    WithBook(DataPath(), [](Book& b) {
        b.SetActiveSheet(3);
        b.SetPrintHeader("&CHeader of the file");
    });
    Open([&](QDialog& w) {
        dialogs.ExpectMessageContaining({"The print has been saved as - " + prints.Folder(),
                                         "Data Validation", Buttons::OK, Icon::Information, 1},
                                        AnswerOK);
        Click(w, "PrintVal");
        dialogs.Verify();
    });
    ASSERT_EQ(prints.Files().size(), 1u);
    const std::vector<std::string> pages = PdfPageTexts(prints.Files()[0]);
    ASSERT_EQ(pages.size(), 1u);  // 60 rows of a 100-character column, fitted to one page
    const std::string& page = pages[0];
    // I3 reads A1:E60: the rows beyond the grid's 50 print too, the marked ones do not.
    std::set<int> rows;
    for (int r = 1; r <= 60; ++r)
        if (r != 10 && r != 12 && r != 55) rows.insert(r);
    EXPECT_EQ(Numbered(page, "check"), rows);
    EXPECT_EQ(Numbered(page, "print"), std::set<int>{}) << "column A is emptied";
    EXPECT_EQ(page.find("Header of the file"), std::string::npos);
    EXPECT_TRUE(QRegularExpression(R"(Printed - \d\d/\d\d/\d{4} @ \d\d:\d\d)")
                    .match(QString::fromStdString(page))
                    .hasMatch())
        << page;
    // The print settings stay in the window's copy.
    WithBook(DataPath(), [](Book& b) {
        b.SetActiveSheet(3);
        EXPECT_EQ(b.PrintHeader(), "&CHeader of the file");
        EXPECT_EQ(b.PrintAreaRef(), "");
    });
}

TEST_F(ValidationTest, AnUnreadableDataWorkbookOpensNoWindow) {
    const MessageInfo unreadable{"The data validation sheet could not be read: ",
                                 "Data Validation", Buttons::OK, Icon::Exclamation, 1};
    // Missing, through the menu item and directly.
    Book data;
    dialogs.ExpectMessageContaining(unreadable, AnswerOK);
    ValidationCommand(data, nullptr);
    dialogs.ExpectMessageContaining(unreadable, AnswerOK);
    ShowValidation(nullptr);
    dialogs.Verify();
    // A workbook without a validation sheet.
    Book one;
    one.NewBook();
    one.WriteFile(DataPath(), FileType::Workbook);
    dialogs.ExpectMessageContaining(unreadable, AnswerOK);
    ShowValidation(nullptr);
    dialogs.Verify();
}

}  // namespace
}  // namespace corvanel::test
