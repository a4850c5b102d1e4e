/*
 * Drives the headings editor window through its widgets, in each of its four modes, against a
 * company built from templates on disk. A test first prepares the workbooks and the session, then
 * builds the window, which reads both while it is constructed. Edits collect in the window's own
 * book, MaHead, and reach the disk on Save, which also carries them into the other workbooks that
 * repeat the headings. Checks therefore look at MaHead before a save and at the files after it.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <filesystem>
#include <string>
#include <vector>

#include "mapping/headings_editor.h"
#include "platform/book.h"
#include "session/session_state.h"
#include "support/harness.h"
#include "support/named_cells.h"
#include "support/template_company.h"
#include "workbooks/macons.h"
#include "workbooks/madata.h"
#include "workbooks/madbase.h"
#include "workbooks/mahead.h"
#include "workbooks/mahist.h"

namespace corvanel::test {
namespace {

namespace line_col = mahead::line_col;
using mahead::HeadingCell;
using workbooks::Cell;

// Entries come out in display order, so front() and back() in the tests are the first and last
// ones shown.
std::vector<std::string> Items(const QComboBox& c) {
    std::vector<std::string> out;
    for (int i = 0; i < c.count(); ++i) out.push_back(c.itemText(i).toStdString());
    return out;
}
std::vector<std::string> Items(const QListWidget& l) {
    std::vector<std::string> out;
    for (int i = 0; i < l.count(); ++i) out.push_back(l.item(i)->text().toStdString());
    return out;
}
// Compares whole entries, so a list line must be given with its number, as in "27 - TOTAL
// ADMINISTRATION".
bool Has(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

class HeadingsEditorTest : public RootTest {
protected:
    // The company has to exist before its site is entered, and the site folder is taken from the
    // session only after that. System access is granted so that the summary codes can be edited,
    // and heading number 1 makes the window open on the first department.
    HeadingsEditorTest() {
        MakeTemplateCompany(root, company);
        EnterTemplateSite(root, company);
        site = Session().SiteFolder;
        Session().SystemAccess = true;
        Session().HeadingNumber = 1;
    }
    // Sheet 1 (or 22 of macons.vts) of the headings on disk.
    std::string Heading(Cell cell, const std::string& file = "mahead.vts") {
        // macons.vts belongs to the company folder, the other workbooks to the site folder. Names
        // are simply appended, so both folder strings must end in a separator.
        return CellTextOf(file == "macons.vts" ? Session().CompanyFolder + file : site + file,
                          cell);
    }
    TemplateCompany company;
    std::string site;
    // Derived fixtures overwrite this in their constructors; it takes effect because each test
    // builds its window later, in the test body.
    HeadingsEditorMode mode = HeadingsEditorMode::Accounts;
};

TEST_F(HeadingsEditorTest, AccountHeadingsEditedSavedAndApplied) {
    // A lower-case text on the line after the one to be edited. The test only selects that line,
    // so finding it in capitals after the save shows that leaving a line writes it back.
    WithBook(site + "mahead.vts",
             [](Book& b) { SetCellText(b, HeadingCell(123, line_col::Text), "trade sales"); });
    HeadingsEditorWindow w(nullptr, mode);
    ASSERT_TRUE(w.Loaded());
    w.show();
    EXPECT_EQ(w.windowTitle().toStdString(), "Change Accounts Headings");
    EXPECT_EQ(w.departmentFrame_->title().toStdString(), "Department");
    const std::vector<std::string> departments = Items(*w.departmentCombo_);
    EXPECT_EQ(departments.size(), 19u);  // 19 and 20 are not in use in a new company
    EXPECT_EQ(departments.front(), "ADMINISTRATION");
    EXPECT_EQ(departments.back(), "BALANCE SHEET");
    EXPECT_EQ(TextOf(w, "Department"), "ADMINISTRATION");
    EXPECT_EQ(Items(*w.headingList_).front(), "5 - SALARIES");
    EXPECT_FALSE(Has(Items(*w.headingList_), "27 - TOTAL ADMINISTRATION"));  // marked "N"
    EXPECT_EQ(TextOf(w, "Text1"), "SALARIES");

    // Index 2 is the third entry in use. It equals department 3 only because departments 1 and 2
    // are both in use; an unused one before it would shift the numbering.
    w.departmentCombo_->setCurrentIndex(2);
    EXPECT_EQ(Session().HeadingNumber, 3);
    EXPECT_EQ(TextOf(w, "Department"), "NEW CARS");
    EXPECT_EQ(Items(*w.headingList_).front(), "122 - RETAIL SALES");
    // Typed in mixed case on purpose: the box keeps it as typed, while the list and the stored
    // cell show capitals.
    SetText(w, "Text1", "New Retail Sales");
    Click(w, "Check1");
    // Taken before the extra fields unfold, to have a height to compare with.
    const int normalHeight = w.height();
    Click(w, "More");
    EXPECT_GT(w.height(), normalHeight);
    EXPECT_EQ(TextOf(w, "More"), "Less...");
    SetText(w, "Text2(1)", "e9");
    SetText(w, "Text2(2)", "s9");
    EXPECT_EQ(TextOf(w, "Text1"), "New Retail Sales");  // the box keeps what was typed
    w.headingList_->setCurrentRow(1);  // only looked at: written back in the stored form
    Click(w, "Update");
    EXPECT_EQ(Items(*w.headingList_).front(), "122 - NEW RETAIL SALES");
    Click(w, "Save");

    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(Heading(HeadingCell(122, line_col::Text)), "NEW RETAIL SALES");
    EXPECT_EQ(Heading(HeadingCell(122, line_col::Hide)), "H");
    EXPECT_EQ(Heading(HeadingCell(122, line_col::ExpenseCode)), "E9");
    EXPECT_EQ(Heading(HeadingCell(122, line_col::TradingCode)), "S9");
    EXPECT_EQ(Heading(HeadingCell(123, line_col::Text)), "TRADE SALES");
    // Applied to the site's other workbooks.
    EXPECT_EQ(CellTextOf(site + "madbase.vts", madbase::MaText(122)),
              "NEW RETAIL SALES");
    EXPECT_EQ(CellTextOf(site + "mahist.vts",
                         mahist::At(mahist::kBudget, 122, mahist::line::Text)),
              "NEW RETAIL SALES");
    EXPECT_EQ(CellTextOf(site + "madata.vts", madata::MaCell(122, madata::ma::ExpenseCode)), "E9");
    EXPECT_EQ(CellTextOf(site + "madata.vts", madata::MaCell(123, madata::ma::Text)), "TRADE SALES");
    Book data;
    data.ReadFile(site + "madata.vts");
    // Applying the headings must leave the line's Total formula in place. J122:L122 follows the
    // line's own row, while the $ references are the same on every line: M2402 is subtracted only
    // on the row that Y2 names, and M2403 only on the one Y3 names.
    EXPECT_EQ(CellFormula(data, madata::MaCell(122, madata::ma::Total)),
              "SUM(J122:L122)-IF(ROW()=$Y$2,$M$2402,0)-IF(ROW()=$Y$3,$M$2403,0)");
}

// Looks at MaHead without saving, so it shows that the mark is set as soon as the box is clicked.
// Row 5 is the first line of department 1, which is selected on opening. Unticking must leave the
// cell empty, not holding some other mark.
TEST_F(HeadingsEditorTest, TickAndUntickTheHideMark) {
    HeadingsEditorWindow w(nullptr, mode);
    w.show();
    Click(w, "Check1");
    EXPECT_EQ(CellText(w.MaHead, HeadingCell(5, line_col::Hide)), "H");
    Click(w, "Check1");
    EXPECT_TRUE(CellIsEmpty(w.MaHead, HeadingCell(5, line_col::Hide)));
    w.hideInPrintCheck_->setCheckState(Qt::PartiallyChecked);  // the greyed state writes nothing
    EXPECT_TRUE(CellIsEmpty(w.MaHead, HeadingCell(5, line_col::Hide)));
}

// A block that lists no line leaves no line chosen: ticking Hide there marks nothing, in
// particular not the line of the block shown before.
TEST_F(HeadingsEditorTest, HideInABlockWithoutListedLinesMarksNothing) {
    WithBook(site + "mahead.vts", [](Book& b) {
        for (int r = mahead::DepartmentFirstRow(2); r <= mahead::DepartmentLastRow(2); ++r)
            SetCellText(b, HeadingCell(r, line_col::Listed), "N");  // department 2
    });
    HeadingsEditorWindow w(nullptr, mode);
    w.show();
    ASSERT_EQ(Session().HeadingNumber, 1);
    // Index 3 in department 1 is sheet row 5 + 3 = 8. A selection left over from this block would
    // put the mark there, which is why row 8 is read again from disk at the end.
    w.headingList_->setCurrentRow(3);
    Click(w, "NextButton");
    ASSERT_EQ(Session().HeadingNumber, 2);
    ASSERT_EQ(w.headingList_->count(), 0);
    Click(w, "Check1");
    // Runs from the first row of department 1 to the last of department 2, so a mark on either
    // block or in the gap between them is caught.
    for (int r = mahead::DepartmentFirstRow(1); r <= mahead::DepartmentLastRow(2); ++r)
        EXPECT_TRUE(CellIsEmpty(w.MaHead, HeadingCell(r, line_col::Hide))) << r;
    Click(w, "Save");
    EXPECT_EQ(Heading(HeadingCell(8, line_col::Hide)), "");
}

TEST_F(HeadingsEditorTest, TolverinNeverOffersDepartmentEight) {
    // Has to be set before the window is built, because the department list is filled during
    // construction. One entry drops out of the usual 19, though its in-use flag in the workbook is
    // untouched.
    Session().LayoutGroup = Layout::Tolverin;
    HeadingsEditorWindow w(nullptr, mode);
    const std::vector<std::string> departments = Items(*w.departmentCombo_);
    EXPECT_FALSE(Has(departments, "TRADE SALES"));
    EXPECT_TRUE(Has(departments, "MOTABILITY"));
    EXPECT_EQ(departments.size(), 18u);
}

TEST_F(HeadingsEditorTest, StepButtonsFollowTheEntriesInUse) {
    struct Case {
        std::vector<int> used;
        int steps;  // Next presses
        bool next, previous;
    };
    // With one entry there is nowhere to go. With two, Next is offered on the first and Previous
    // on the second, so each end disables one button.
    const std::vector<Case> cases = {
        {{1}, 0, false, false},
        {{1, 2}, 0, true, false},
        {{1, 2}, 1, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.used.size() << " in use, " << c.steps << " steps");
        WithBook(site + "mahead.vts", [&](Book& b) {
            // Every department is switched off first, since the template has most of them in use;
            // then just the listed ones are switched on.
            for (int d = 1; d <= mahead::kDepartments; ++d)
                SetCellText(b, mahead::ListTable.DepartmentUsed(d), "N");
            for (int d : c.used) SetCellText(b, mahead::ListTable.DepartmentUsed(d), "Y");
        });
        // The session outlives each window, so without this reset a case would open on the
        // department where the one before it stopped.
        Session().HeadingNumber = 1;
        HeadingsEditorWindow w(nullptr, mode);
        w.show();
        for (int i = 0; i < c.steps; ++i) Click(w, "NextButton");
        EXPECT_EQ(w.nextButton_->isEnabled(), c.next);
        EXPECT_EQ(w.previousButton_->isEnabled(), c.previous);
    }
    // The step resets the line position: the next entry opens on its first line.
    EXPECT_EQ(Session().ListChoice, 0);
    // These two checks rely on the last case being the one that presses Next, from department 1 to
    // 2.
    EXPECT_EQ(Session().HeadingNumber, 2);
}

TEST_F(HeadingsEditorTest, SummaryCodesOnlyForSystemAccess) {
    Session().SystemAccess = false;
    HeadingsEditorWindow w(nullptr, mode);
    // A widget in a window that was never shown reports itself invisible, so without this call the
    // two checks for hidden controls would pass whatever the access.
    w.show();
    EXPECT_FALSE(w.moreButton_->isVisible());
    EXPECT_FALSE(w.summaryCodeEdits_[1]->isVisible());
    EXPECT_TRUE(w.hideInPrintCheck_->isVisible());
}

class ScheduleHeadingsTest : public HeadingsEditorTest {
protected:
    // Assigned in the body because the member belongs to the base class, whose constructor has
    // already built the company.
    ScheduleHeadingsTest() { mode = HeadingsEditorMode::Schedules; }
};

TEST_F(ScheduleHeadingsTest, ListsTextsAloneAndAppliesTheScheduleLines) {
    HeadingsEditorWindow w(nullptr, mode);
    w.show();
    EXPECT_EQ(w.windowTitle().toStdString(), "Change Schedule Headings");
    EXPECT_FALSE(w.hideInPrintCheck_->isVisible());
    EXPECT_FALSE(w.moreButton_->isVisible());
    // Schedule lines are listed by text alone, without the leading number that account lines
    // carry.
    EXPECT_EQ(Items(*w.departmentCombo_).front(), "NEW RETAIL STOCK");
    EXPECT_EQ(Items(*w.headingList_).front(), "BALANCE BROUGHT FORWARD");
    SetText(w, "Text1", "Opening stock");
    Click(w, "Save");
    EXPECT_EQ(Heading(HeadingCell(2005, line_col::Text)), "OPENING STOCK");
    EXPECT_EQ(CellTextOf(site + "madata.vts", madata::ShCell(5, madata::sh::Text)), "OPENING STOCK");
    EXPECT_EQ(CellTextOf(site + "madbase.vts", madbase::List(5, madbase::kShListCol)),
              "OPENING STOCK");
    EXPECT_EQ(CellTextOf(Session().CompanyFolder + "macons.vts", macons::ShText(5)), "OPENING STOCK");
}

class AnalysisHeadingsTest : public HeadingsEditorTest {
protected:
    AnalysisHeadingsTest() {
        mode = HeadingsEditorMode::Analysis;
        // Can write to the site's workbook here because the base constructor has already created
        // it. Only this analysis is then in use, so the combo box holds a single entry, shown in
        // capitals.
        WithBook(site + "mahead.vts", [](Book& b) {
            SetCellText(b, mahead::ListTable.AnalysisHeading(1), "Sales analysis");
            SetCellText(b, mahead::ListTable.AnalysisUsed(1), "Y");
        });
    }
};

// Column D of an analysis line holds its SH code; the line edited is its own sheet row.
TEST_F(AnalysisHeadingsTest, EditsTheSelectedLinesOwnRow) {
    HeadingsEditorWindow w(nullptr, mode);
    w.show();
    EXPECT_EQ(w.windowTitle().toStdString(), "Change Account Analysis Headings");
    EXPECT_EQ(Items(*w.departmentCombo_), std::vector<std::string>{"SALES ANALYSIS"});
    EXPECT_EQ(TextOf(w, "Department"), "ANALYSIS REPORT 1");
    EXPECT_EQ(Items(*w.headingList_).front(), "4005 - ");
    // Index 2 is headings row 3005 + 2 = 3007, whose code is 4007. The text is stored on row 3007
    // of the headings but on row 4007 of the data sheet.
    w.headingList_->setCurrentRow(2);
    SetText(w, "Text1", "Retail margin");
    Click(w, "Save");
    EXPECT_EQ(Heading(HeadingCell(3007, line_col::Text)), "RETAIL MARGIN");
    // Row 4007 also lies within the analysis rows of the headings sheet, so taking the code for a
    // row number would overwrite another analysis line.
    EXPECT_EQ(Heading(HeadingCell(4007, line_col::Text)), "");
    EXPECT_EQ(CellTextOf(site + "madata.vts", madata::ShCell(4007, madata::sh::Text)), "RETAIL MARGIN");
}

class ConsolidationHeadingsTest : public HeadingsEditorTest {
protected:
    ConsolidationHeadingsTest() { mode = HeadingsEditorMode::Consolidation; }
};

TEST_F(ConsolidationHeadingsTest, SaveWritesTheConsolidationWorkbookOnly) {
    // Noted before the window opens; an equal time after the save means the data workbook was not
    // written at all, not even with the same contents.
    const auto dataTime = std::filesystem::last_write_time(site + "madata.vts");
    HeadingsEditorWindow w(nullptr, mode);
    w.show();
    EXPECT_EQ(w.windowTitle().toStdString(), "Change Consolidation Headings");
    EXPECT_EQ(Session().SheetNumber, macons::kHeadings);
    SetText(w, "Text1", "Group salaries");
    Click(w, "Save");
    EXPECT_EQ(Heading(macons::HeadingCell(5, line_col::Text), "macons.vts"), "GROUP SALARIES");
    // The site's own heading for the same row keeps its text, as the two sheets are edited
    // separately.
    EXPECT_EQ(Heading(HeadingCell(5, line_col::Text)), "SALARIES");
    EXPECT_EQ(std::filesystem::last_write_time(site + "madata.vts"), dataTime);
}

// The consolidation's headings sheet carries the entry numbers of the headings layout, so
// the step buttons know the last department in use.
TEST_F(ConsolidationHeadingsTest, OneDepartmentInUseLeavesNextDisabled) {
    WithBook(Session().CompanyFolder + "macons.vts", [](Book& b) {
        // Starts at 2 so that department 1 stays the only one in use.
        for (int d = 2; d <= macons::kFlaggedDepartments; ++d)
            SetCellText(b, macons::ListTable.DepartmentUsed(d), "N");
    });
    HeadingsEditorWindow w(nullptr, mode);
    w.show();
    EXPECT_EQ(Session().HeadingNumber, 1);
    EXPECT_FALSE(w.nextButton_->isEnabled());
    EXPECT_FALSE(w.previousButton_->isEnabled());
}

TEST_F(HeadingsEditorTest, CancelWritesNothing) {
    // The time catches a rewrite with unchanged contents, which the text check below would miss.
    const auto headTime = std::filesystem::last_write_time(site + "mahead.vts");
    HeadingsEditorWindow w(nullptr, mode);
    w.show();
    SetText(w, "Text1", "Changed");
    Click(w, "Cancel");
    EXPECT_EQ(w.result(), QDialog::Rejected);
    EXPECT_EQ(std::filesystem::last_write_time(site + "mahead.vts"), headTime);
    EXPECT_EQ(Heading(HeadingCell(5, line_col::Text)), "SALARIES");
}

TEST_F(HeadingsEditorTest, EnterInTheHeadingBoxSaves) {
    HeadingsEditorWindow w(nullptr, mode);
    w.show();
    w.activateWindow();
    SetText(w, "Text1", "Wages");
    // Nothing clicks Save here, so the new text can be on disk only if Return in the box triggered
    // it.
    PressKey(w, "Text1", Qt::Key_Return);
    EXPECT_EQ(Heading(HeadingCell(5, line_col::Text)), "WAGES");
}

// The windows are never shown: caption and load state are settled by the constructor. The mode
// comes from the table, not from the fixture.
TEST_F(HeadingsEditorTest, EachModeHasItsCaption) {
    const struct {
        HeadingsEditorMode mode;
        const char* caption;
    } cases[] = {{HeadingsEditorMode::Accounts, "Change Accounts Headings"},
                 {HeadingsEditorMode::Schedules, "Change Schedule Headings"},
                 {HeadingsEditorMode::Analysis, "Change Account Analysis Headings"},
                 {HeadingsEditorMode::Consolidation, "Change Consolidation Headings"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        HeadingsEditorWindow w(nullptr, c.mode);
        EXPECT_TRUE(w.Loaded());
        EXPECT_EQ(w.windowTitle().toStdString(), c.caption);
    }
}

TEST_F(HeadingsEditorTest, SaveFailureIsReportedAndKeepsTheEdits) {
    // The window still opens, since it reads the headings from mahead.vts; the missing data
    // workbook matters only once Save applies the changes to it.
    std::filesystem::remove(site + "madata.vts");
    HeadingsEditorWindow w(nullptr, mode);
    w.show();
    SetText(w, "Text1", "Wages");
    // Registered before the click because the message appears while the click is being handled.
    dialogs.ExpectMessageContaining({"madata.vts", "Change Accounts Headings", Buttons::OK,
                                     Icon::Critical, 1},
                                    AnswerOK);
    Click(w, "Save");
    EXPECT_NE(w.result(), QDialog::Accepted);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);  // the busy state ended
    // The edit survives in memory, already in capitals, and the window stays open, so the user's
    // work is not lost.
    EXPECT_EQ(CellText(w.MaHead, HeadingCell(5, line_col::Text)), "WAGES");
}

TEST_F(HeadingsEditorTest, UnreadableHeadingsAreReported) {
    std::filesystem::remove(site + "mahead.vts");
    // Expected before the window exists, as the constructor itself reads the workbook and reports
    // the failure. Callers learn of it through Loaded().
    dialogs.ExpectMessageContaining({"mahead.vts", "Change Accounts Headings", Buttons::OK,
                                     Icon::Critical, 1},
                                    AnswerOK);
    HeadingsEditorWindow w(nullptr, mode);
    EXPECT_FALSE(w.Loaded());
}

}  // namespace
}  // namespace corvanel::test
