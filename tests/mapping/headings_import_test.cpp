/*
 * Drives the headings import window against a template company with two sites and reads the
 * workbooks back afterwards. The fixture turns site 2's headings into a marked source, Import
 * takes one window from path to OK, and Head and Cons then read the site's and the company's
 * headings. A row reading "SOURCE n" was imported, and a row with template text was kept. The
 * refusal tests compare file times instead, and the last ones cover the offered path, browsing and
 * leaving without an import. Session() and the files on disk are shared state, so a test arranges
 * them before the step that depends on them.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

#include <filesystem>
#include <string>

#include "mapping/headings_import_window.h"
#include "platform/book.h"
#include "platform/paths.h"
#include "session/find_file.h"
#include "session/picker_lists.h"
#include "session/session_state.h"
#include "support/harness.h"
#include "support/named_cells.h"
#include "support/template_company.h"
#include "workbooks/macons.h"
#include "workbooks/madata.h"
#include "workbooks/madbase.h"
#include "workbooks/mahead.h"
#include "workbooks/mahist.h"
#include "workbooks/maparam.h"

namespace corvanel::test {
namespace {

namespace fs = std::filesystem;
namespace line_col = mahead::line_col;
using mahead::HeadingCell;
using workbooks::Cell;

// Two sites of one company; site 2's headings are the source, with a text of its own in
// department 1, in the first rows of department 3's block and in its expense rows, in
// department 2, in a schedule, and its own name and flag for departments 3 and 19.
class HeadingsImportTest : public RootTest {
protected:
    // The order matters: the company must exist before its site is entered, and site and source
    // are built from the session folders, so they come after EnterTemplateSite. The members are
    // assigned in the body for that reason.
    HeadingsImportTest() {
        company.sites = {{"Main Site"}, {"Second Site"}};
        MakeTemplateCompany(root, company);
        EnterTemplateSite(root, company, 1);
        site = Session().SiteFolder;
        source = Session().CompanyFolder + "site2/mahead.vts";
        WithBook(source, [](Book& b) {
            // Each text carries its own row number, so a line that lands on another row is
            // recognised at once. Row 133 lies in the first 36 rows of department 3's block, 158
            // and 205 in the part the expense option takes, and 210 between two blocks.
            for (int row : {5, 42, 133, 158, 163, 205, 210, 2005})
                SetCellText(b, HeadingCell(row, line_col::Text), "SOURCE " + std::to_string(row));
            // The code sits beside the text and must travel with it. The name and flag set next
            // differ from the site's own "New Cars" and "N", so copying them by mistake would be
            // noticed.
            SetCellText(b, HeadingCell(158, line_col::ExpenseCode), "X1");
            SetCellText(b, mahead::ListTable.DepartmentName(3), "Source Name");
            SetCellText(b, mahead::ListTable.DepartmentUsed(19), "Y");
        });
    }
    // Goes by the file's path and not through a window, so a test sees what the import has saved.
    std::string Head(Cell cell) { return CellTextOf(site + "mahead.vts", cell); }
    std::string Head(int row) { return Head(HeadingCell(row, line_col::Text)); }
    // The consolidation headings belong to the company folder, not to a site. Rows go through
    // macons's own HeadingCell, while the column numbers are those of mahead.
    std::string Cons(int row) {
        return CellTextOf(Session().CompanyFolder + "macons.vts",
                          macons::HeadingCell(row, line_col::Text));
    }
    // Opens the window, picks the option and presses OK on the given path.
    void Import(const std::string& path, const char* option,
                HeadingsImportMode mode = HeadingsImportMode::Site) {
        HeadingsImportWindow w(nullptr, mode);
        // A failed assertion returns from this helper only. The calling test runs on, and its
        // later checks may then fail as a consequence.
        ASSERT_TRUE(w.Loaded());
        w.show();
        SetText(w, "Text1", path);
        Click(w, option);
        Click(w, "OK");
        // Holds for failures too: a refused layout and an unreadable source also close the window,
        // and the tests for both come through here. Only a missing option keeps it open.
        EXPECT_FALSE(w.isVisible());
    }

    TemplateCompany company;
    // site is the folder of the entered site 1 and ends in a separator, because file names are
    // appended directly. source is the full path of site 2's headings workbook.
    std::string site, source;
};

TEST_F(HeadingsImportTest, AllHeadingsFromAnotherSiteReplaceEveryBlock) {
    Import(source, "Option1");
    for (int row : {5, 42, 133, 158, 2005}) EXPECT_EQ(Head(row), "SOURCE " + std::to_string(row));
    EXPECT_EQ(Head(HeadingCell(158, line_col::ExpenseCode)), "X1");
    // Columns G onward stay the site's own.
    EXPECT_EQ(Head(mahead::ListTable.DepartmentName(3)), "New Cars");
    EXPECT_EQ(Head(mahead::ListTable.DepartmentUsed(19)), "N");
    // Sheets 2 and 3 followed, and the site's other workbooks with them.
    EXPECT_EQ(CellTextOf(site + "mahead.vts", mahead::MaLines.At(133, mahead::ma_col::Text)),
              "SOURCE 133");
    EXPECT_EQ(CellTextOf(site + "madbase.vts", madbase::MaText(133)),
              "SOURCE 133");
    EXPECT_EQ(CellTextOf(site + "mahist.vts",
                         mahist::At(mahist::kLastYear, 133, mahist::line::Text)),
              "SOURCE 133");
    EXPECT_EQ(CellTextOf(site + "madata.vts", madata::ShCell(5, madata::sh::Text)), "SOURCE 2005");
    // Even a site import writes to the company's macons.vts: its schedule text follows the site,
    // while its heading lines, checked next, stay as they were.
    EXPECT_EQ(CellTextOf(Session().CompanyFolder + "macons.vts", macons::ShText(5)), "SOURCE 2005");
    // The site variant leaves the consolidation headings alone.
    EXPECT_EQ(Cons(158), "SALARIES");
    // A successful import is silent, so any message here would mean that something was reported on
    // the way.
    EXPECT_TRUE(dialogs.Messages().empty());
}

// Option2 treats a trading department's block in two parts: the first 36 rows keep the site's text
// and the expense rows after them come from the source. Of department 3, row 133 therefore stays
// while 158 and 205 change.
TEST_F(HeadingsImportTest, ExpenseHeadingsOnlyKeepTheOtherRows) {
    Import(source, "Option2");
    EXPECT_EQ(Head(5), "SALARIES");          // department 1
    EXPECT_EQ(Head(133), "COST OF RETAIL SALES");  // the first 36 rows of department 3
    EXPECT_EQ(Head(2005), "BALANCE BROUGHT FORWARD");  // schedules
    EXPECT_EQ(Head(158), "SOURCE 158");
    EXPECT_EQ(Head(205), "SOURCE 205");
    // The fixture did fill this row in the source, so the empty text proves that the gap was
    // skipped rather than copied.
    EXPECT_EQ(Head(210), "");                // between two blocks
    EXPECT_EQ(Head(42), "SOURCE 42");        // department 2 whole
    EXPECT_EQ(CellTextOf(site + "madbase.vts", madbase::MaText(158)),
              "SOURCE 158");
}

// Every expense line of a trading department's template block lies in the rows that
// "Import expense headings only" takes, so each arrives from the source.
TEST_F(HeadingsImportTest, ExpenseHeadingsOnlyBringEveryExpenseLine) {
    std::vector<int> expenseRows;
    WithBook(source, [&](Book& b) {
        // Finds the expense lines by their code, not by row arithmetic, so the test does not lean
        // on the row range it is meant to check. Only the text column is changed, which leaves the
        // codes being scanned untouched.
        for (int d = 3; d <= 20; ++d)
            for (int r = mahead::DepartmentFirstRow(d); r <= mahead::DepartmentLastRow(d); ++r)
                if (!CellText(b, HeadingCell(r, line_col::ExpenseCode)).empty()) {  // an expense summary code
                    SetCellText(b, HeadingCell(r, line_col::Text), "SOURCE " + std::to_string(r));
                    expenseRows.push_back(r);
                }
    });
    // Departments 3 to 20 are 18 blocks with 28 expense lines each, 504 rows in all. Without this
    // count an empty list would let the final loop pass without checking anything.
    ASSERT_EQ(expenseRows.size(), 18u * 28u);
    Import(source, "Option2");
    for (int r : expenseRows) EXPECT_EQ(Head(r), "SOURCE " + std::to_string(r));
}

// Sites whose headings have the 95-row blocks (a "Tolverin" site, or any site after the
// upgrade to 3.29), whatever the company's layout group says.
class WideHeadingsImportTest : public HeadingsImportTest {
protected:
    // The base constructor has already entered the site and marked the source. Copying the 95-row
    // template over both files wipes those marks, so they are set again here. Both files must
    // change together, since an import between different block layouts is refused.
    WideHeadingsImportTest() {
        for (const std::string& path : {site + "mahead.vts", source})
            fs::copy_file(root.File("mahead95.vts"), path, fs::copy_options::overwrite_existing);
        WithBook(source, [](Book& b) {
            for (int row : {133, 158, 163, 210, 220})
                SetCellText(b, HeadingCell(row, line_col::Text), "SOURCE " + std::to_string(row));
        });
    }
};

// The session's layout group is still Standard in this fixture, so the offered template has to
// follow the site's own heading rows.
TEST_F(WideHeadingsImportTest, StandAloneSiteOffersThe95RowTemplate) {
    HeadingsImportWindow w(nullptr, HeadingsImportMode::Site);
    EXPECT_EQ(TextOf(w, "Text1"), root.File("mahead95.vts"));
}

TEST_F(WideHeadingsImportTest, ExpenseRowsStepBy95) {
    // Pins the precondition: with any other layout group the test could not show that the row
    // spacing comes from the headings themselves.
    ASSERT_EQ(Session().LayoutGroup, Layout::Standard);
    Import(source, "Option2");
    // Row 158 is line 31 of the block starting at row 127: the site's own.
    EXPECT_EQ(Head(158), CellTextOf(root.File("mahead95.vts"), HeadingCell(158, line_col::Text)));
    // The block starts at row 127 and its first 36 rows are kept, so 127 + 36 = 163 is the first
    // row taken. With 95 rows the block runs to 221, which puts 210 and 220 inside it, although
    // 210 is a gap in the 90-row layout.
    EXPECT_EQ(Head(163), "SOURCE 163");
    EXPECT_EQ(Head(210), "SOURCE 210");
    EXPECT_EQ(Head(220), "SOURCE 220");
    // Line 37 of department 3 (row 163) feeds MA row 158.
    EXPECT_EQ(CellTextOf(site + "madbase.vts", madbase::MaText(158)), "SOURCE 163");
}

TEST_F(WideHeadingsImportTest, AllHeadingsLandOnTheirOwnLines) {
    Import(source, "Option1");
    EXPECT_EQ(Head(133), "SOURCE 133");
    // Heading row 133 becomes MA row 128, five rows less. Row 163 arriving at MA row 158 shows the
    // same shift.
    EXPECT_EQ(CellTextOf(site + "madata.vts", madata::MaCell(128, madata::ma::Text)), "SOURCE 133");
}

// Headings of the other block layout would put every line on another one: refused, and
// nothing is written.
TEST_F(HeadingsImportTest, SourceOfTheOtherBlockLayoutIsRefused) {
    // words is the middle of the expected message: the source's spacing comes first, then the
    // site's.
    struct Case {
        const char* what;
        const char* siteTemplate;
        const char* sourceTemplate;
        const char* words;
    } cases[] = {
        {"90-row source into 95-row headings", "mahead95.vts", "mahead.vts", "90 rows apart, the site's headings 95"},
        {"95-row source into 90-row headings", "mahead.vts", "mahead95.vts", "95 rows apart, the site's headings 90"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both files are replaced in each round, so the second case does not depend on what the
        // first one left behind.
        fs::copy_file(root.File(c.siteTemplate), site + "mahead.vts", fs::copy_options::overwrite_existing);
        fs::copy_file(root.File(c.sourceTemplate), source, fs::copy_options::overwrite_existing);
        // Taken after the copies, which themselves change the file, and before the import. An
        // equal time afterwards shows that the workbook was not written again, even with the same
        // contents.
        const auto before = fs::last_write_time(site + "mahead.vts");
        const auto data = fs::last_write_time(site + "madata.vts");
        dialogs.ExpectMessage({"The file " + source + " has its department blocks " + c.words +
                                   ", so its lines would land on others - nothing has been imported",
                               "File Import", Buttons::OK, Icon::Critical, 1},
                              AnswerOK);
        Import(source, "Option1");
        dialogs.Verify();
        EXPECT_EQ(fs::last_write_time(site + "mahead.vts"), before);
        EXPECT_EQ(fs::last_write_time(site + "madata.vts"), data);
    }
}

TEST_F(HeadingsImportTest, ConsolidationHeadingsKeepThe90RowSpacing) {
    // The layout group is set to the wide one on purpose. Row 158 taken and row 210 left empty is
    // the 90-row pattern; with 95-row blocks it would be the other way round.
    Session().LayoutGroup = Layout::Tolverin;
    {
        // This window only shows the caption and the offered path. The inner scope destroys it
        // before Import builds its own.
        HeadingsImportWindow w(nullptr, HeadingsImportMode::Consolidation);
        EXPECT_EQ(w.windowTitle().toStdString(), "Import Consolidation Headings");
        EXPECT_EQ(TextOf(w, "Text1"), NativePath("c:\\mahead.vts"));
    }
    const auto headTime = fs::last_write_time(site + "mahead.vts");
    Import(source, "Option2", HeadingsImportMode::Consolidation);
    EXPECT_EQ(Cons(158), "SOURCE 158");
    EXPECT_EQ(Cons(210), "");
    EXPECT_EQ(Cons(5), "SALARIES");
    // The consolidation import leaves the headings of the entered site untouched.
    EXPECT_EQ(fs::last_write_time(site + "mahead.vts"), headTime);
}

TEST_F(HeadingsImportTest, StandAloneCompanyImportsTheInstallationsHeadings) {
    // The installation's row 5 reads "SALARIES", just like the template site. Without a different
    // text here the final checks would pass even if nothing had been imported.
    WithBook(site + "mahead.vts",
             [](Book& b) { SetCellText(b, HeadingCell(5, line_col::Text), "LOCAL WAGES"); });
    // The template company is stand-alone (maparam.vts B30 "Y").
    HeadingsImportWindow w(nullptr, HeadingsImportMode::Site);
    w.show();
    EXPECT_EQ(w.windowTitle().toStdString(), "Import Headings");
    // OK is pressed later on this offered path without any typing, so the window must supply a
    // usable one itself.
    EXPECT_EQ(TextOf(w, "Text1"), root.File("mahead.vts"));
    EXPECT_EQ(TextOf(w, "Label3"), "The headings file can be imported from any other Corvanel site");
    EXPECT_FALSE(w.pelgraveFileLabel_->isVisible());
    // Neither option is preset, which is why OK can be refused for want of a choice.
    EXPECT_FALSE(w.allHeadingsOption_->isChecked() || w.expenseHeadingsOption_->isChecked());
    Click(w, "Option1");
    Click(w, "OK");
    EXPECT_EQ(Head(5), "SALARIES");
    EXPECT_EQ(CellTextOf(site + "madata.vts", madata::MaCell(5, madata::ma::Text)), "SALARIES");
}

// The budgeting product keeps the same company and site folders in its own tree.
TEST_F(HeadingsImportTest, BudgetingProductsHeadingsFromItsMirrorFolder) {
    // The flag must be in the file before the window is built, because the window settles its
    // offered path from it.
    WithBook(Session().CompanyFolder + "maparam.vts",
             [](Book& b) { SetCellText(b, maparam::StandAlone, "N"); });
    std::string mirror = site;
    const std::size_t at = mirror.find("corvanel");
    ASSERT_NE(at, std::string::npos) << mirror;
    // Swaps the first occurrence of the product's name, eight letters long, and leaves the rest of
    // the path alone, so company and site folders match in both trees.
    mirror.replace(at, 8, "pelgrave");
    // Removes the mirror tree on any way out of the test, including a failed assertion that
    // returns early. The top folder runs up to the first slash after the replaced name:
    // "/t/corvanel/co/s/" gives "/t/pelgrave".
    struct Remove {
        std::string top;
        ~Remove() { fs::remove_all(top); }
    } cleanup{mirror.substr(0, mirror.find('/', at))};
    fs::create_directories(mirror);
    // The same workbook goes by another file name in this tree, so the offered path has to change
    // its last part as well.
    fs::copy_file(source, mirror + "headings.vts");

    HeadingsImportWindow w(nullptr, HeadingsImportMode::Site);
    w.show();
    EXPECT_EQ(TextOf(w, "Text1"), mirror + "headings.vts");
    EXPECT_TRUE(w.pelgraveFileLabel_->isVisible());
    Click(w, "Option1");
    Click(w, "OK");
    EXPECT_EQ(Head(133), "SOURCE 133");
}

TEST_F(HeadingsImportTest, NoOptionChosenReadsNothingAndStaysOpen) {
    HeadingsImportWindow w(nullptr, HeadingsImportMode::Site);
    w.show();
    SetText(w, "Text1", source);
    dialogs.ExpectMessage({"You must select an import option!", "Import Error", Buttons::OK,
                           Icon::Exclamation, 1},
                          AnswerOK);
    Click(w, "OK");
    // Unlike a failed import, a missing option leaves the window open with the typed path intact,
    // so the user can choose and press OK again.
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(TextOf(w, "Text1"), source);
    EXPECT_EQ(Head(133), "COST OF RETAIL SALES");
}

TEST_F(HeadingsImportTest, MissingSourceChangesNoFile) {
    const auto headTime = fs::last_write_time(site + "mahead.vts");
    // The reader's words follow: the file and why it cannot be read.
    dialogs.ExpectMessageContaining({"Import was unsuccessful - unable to open file\n\n" + site + "nothing.vts",
                                     "File Import", Buttons::OK, Icon::Critical, 1},
                                    AnswerOK);
    Import(site + "nothing.vts", "Option1");
    EXPECT_EQ(fs::last_write_time(site + "mahead.vts"), headTime);
}

// Walks through the browse button's memory. It starts with headings files and a cancel keeps it
// there; a successful pick switches the next browse to the general list, and cancelling that one
// switches back.
TEST_F(HeadingsImportTest, BrowseTakesThePickedFileAndCancelKeepsThePath) {
    HeadingsImportWindow w(nullptr, HeadingsImportMode::Site);
    w.show();
    const std::string offered = TextOf(w, "Text1");
    // Builds a handler that expects the given caption and then cancels. The title is kept as a
    // pointer, which is fine for the string literals passed here.
    const auto cancel = [](const char* title) {
        return [title](QDialog& picker) {
            EXPECT_EQ(picker.windowTitle().toStdString(), title);
            Click(picker, "Cancel");
            return picker.result();
        };
    };
    const auto pickHeadings = [](QDialog& picker) {
        EXPECT_EQ(picker.windowTitle().toStdString(), "Find Headings File");
        // The cast is unchecked and relies on this handler being queued only for the "FindFile"
        // window.
        auto& find = static_cast<FilePickerWindow&>(picker);
        find.folderList_->Open(QString::fromStdString(Session().CompanyFolder + "site2"));
        const auto found = find.fileList_->findItems("mahead.vts", Qt::MatchExactly);
        EXPECT_EQ(found.size(), 1);
        // An empty result has already failed the check above. The guard keeps front() off an empty
        // list and still lets the dialog finish.
        if (!found.empty()) find.fileList_->setCurrentItem(found.front());
        Click(picker, "OK");
        return picker.result();
    };
    // The handler has to be queued before the click, because the picker is modal and the click
    // does not return until it has closed.
    dialogs.ExpectModal("FindFile", cancel("Find Headings File"));
    Click(w, "Find");
    EXPECT_EQ(TextOf(w, "Text1"), offered);

    // A cancelled browse still lists headings workbooks the next time.
    dialogs.ExpectModal("FindFile", pickHeadings);
    Click(w, "Find");
    EXPECT_EQ(TextOf(w, "Text1"), source);
    // A further browse lists every file, under the caption of the general picker.
    Session().FindFileCaption = "Find Import File";
    dialogs.ExpectModal("FindFile", [](QDialog& picker) {
        EXPECT_EQ(static_cast<FilePickerWindow&>(picker).Patterns(), QStringList{"*"});
        EXPECT_EQ(picker.windowTitle().toStdString(), "Find Import File");
        Click(picker, "Cancel");
        return picker.result();
    });
    Click(w, "Find");
    EXPECT_EQ(TextOf(w, "Text1"), source);
    // After that cancel the picker lists headings workbooks again.
    dialogs.ExpectModal("FindFile", cancel("Find Headings File"));
    Click(w, "Find");
    dialogs.Verify();
}

TEST_F(HeadingsImportTest, CancelAndCloseBoxChangeNothing) {
    HeadingsImportWindow w(nullptr, HeadingsImportMode::Consolidation);
    w.show();
    Click(w, "Cancel");
    EXPECT_FALSE(w.isVisible());
    // A second window is needed for the close box, since the first is already hidden after Cancel.
    HeadingsImportWindow again(nullptr, HeadingsImportMode::Consolidation);
    again.show();
    again.close();
    EXPECT_FALSE(again.isVisible());
    EXPECT_EQ(Cons(158), "SALARIES");
}

}  // namespace
}  // namespace corvanel::test
