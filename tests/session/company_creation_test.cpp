// Company creation: folders, template copies by report style, the register row and the
// supervisors' access, and the ways out that must leave no trace.
#include <algorithm>
#include <filesystem>

#include "coselect_fixture.h"
#include "platform/book.h"
#include "support/named_cells.h"
#include "workbooks/maparam.h"

namespace corvanel::test {
namespace {

namespace fs = std::filesystem;

// The new company's settings are the template's, with this machine's folders and the first
// site's export name; every other cell as the template has it.
void ExpectTemplateSettings(const std::string& made, const std::string& from) {
    // Compares the two books cell by cell and not by their bytes, because a few cells are meant to
    // differ. Those are skipped in the loop and checked by value at the end.
    Book a, b;
    a.ReadFile(made);
    b.ReadFile(from);
    const workbooks::Cell own[] = {maparam::BackupFolder, maparam::SiteExportFolder.Of(1),
                                   maparam::SiteExportName.Of(1)};
    // The loop below uses one sheet count for both books, so a difference has to stop the check
    // here.
    ASSERT_EQ(a.SheetCount(), b.SheetCount());
    // Rows and columns run to the larger extent of the two books, so a cell present in just one of
    // them is found as well.
    for (int sheet = 1; sheet <= a.SheetCount(); ++sheet)
        for (int row = 1; row <= std::max(a.LastRow(sheet), b.LastRow(sheet)); ++row)
            for (int col = 1; col <= std::max(a.LastCol(sheet), b.LastCol(sheet)); ++col) {
                bool skip = false;
                for (const workbooks::Cell& c : own) skip = skip || (c.sheet == sheet && c.row == row && c.col == col);
                if (!skip) {
                    EXPECT_EQ(a.CellEntry(sheet, row, col), b.CellEntry(sheet, row, col)) << sheet << ":" << row << "," << col;
                }
            }
    EXPECT_EQ(CellText(a, maparam::BackupFolder), "backups/");
    // The expected paths name co1, so this helper fits only a company that was given number 1.
    EXPECT_EQ(CellText(a, maparam::SiteExportFolder.Of(1)), "co1/exports/site1/");
    EXPECT_EQ(CellText(a, maparam::SiteExportName.Of(1)), "site1");
}

// The question that follows a press of New Company. It has to be scripted before the press,
// because the click goes through the dialogs before it returns.
const MessageInfo kConfirm{"Are you sure you want to create a new company?", "Create New Company",
                           Buttons::YesNo, Icon::Critical, 2};

// The closing question of a successful creation. Its text holds the new company's name, so
// matching it also checks the number given: "New Company 6" after five rows.
MessageInfo Created(const std::string& name) {
    return {name + " has been created. Do you want to go to user security to allow access to "
                   "this company?",
            "Allow User Access", Buttons::YesNo, Icon::Information, 1};
}

// Starts from an empty register, so the first company created in a test is number 1 unless the
// test writes rows of its own. The helpers set the layout group, script the style window and press
// the button; the tests then look at the folders and the register on disk.
class CompanyCreationTest : public CoSelectTest {
protected:
    CompanyCreationTest() {
        WriteCompanies({});
        // Each report template says which it is, so a copy shows where it came from.
        for (const char* name : {"mareport.vts", "mareport1.vts", "mareport2.vts"})
            WithBook(root.File(name), [&](Book& b) { SetCellText(b, kOriginMark, name); });
    }
    // Writes to the template in the root folder, so it has to run before the creation. The group
    // decides whether a style is asked for: "Standard" brings up the style window, "Dravel" does
    // not.
    void SetLayoutGroup(const std::string& group) {
        WithBook(root.File("maparam.vts"), [&](Book& b) { SetCellText(b, maparam::LayoutGroup, group); });
    }
    // Reads the mark from the company's own copy, so the answer is the name of the template that
    // was copied and not the name of the copy.
    std::string ReportOrigin(int company) {
        return CellTextOf(root.File("co" + std::to_string(company) + "/site1/mareport.vts"), kOriginMark);
    }
    // Option1 stands for style 1 and Option2 for style 2. The handler keeps only the pointer and
    // runs later, so the argument must outlive this call, as a string literal does.
    void ExpectStyle(const char* option) {
        dialogs.ExpectModal("SelReport", [option](QDialog& d) {
            Click(d, option);
            Click(d, "OK");
            return d.result();
        });
    }
    // Logs on with system access, opens company selection and presses New Company.
    void PressNewCompany() {
        // The selection window stays open after a creation, so a second press in the same test
        // uses it again and does not log on anew.
        CompanySelectionWindow* w = CompanySelection();
        if (!w) w = OpenWindow();
        // In a helper a failed assertion leaves the helper alone; the calling test goes on.
        ASSERT_NE(w, nullptr);
        Click(*w, "Newco");
    }
};

TEST_F(CompanyCreationTest, TwoCompaniesCreatedByStyleAndOpenedEach) {
    SetLayoutGroup("Standard");
    // User 1 is on row 8, so row 17 holds user 10 and row 18 user 11. That puts one supervisor on
    // each side of the limit of ten, with an ordinary user among the first ten.
    AddUser(8, "sup1", "S");
    AddUser(9, "op", "O");
    AddUser(17, "sup10", "S");
    AddUser(18, "sup11", "S");

    dialogs.ExpectMessage(kConfirm, AnswerYes);
    // The styles are chosen in the opposite order to the company numbers, so company 1 must get
    // mareport2.vts. A mix-up of number and style would show.
    ExpectStyle("Option2");
    dialogs.ExpectMessage(Created("New Company 1"), AnswerNo);
    PressNewCompany();
    dialogs.ExpectMessage(kConfirm, AnswerYes);
    ExpectStyle("Option1");
    dialogs.ExpectMessage(Created("New Company 2"), AnswerNo);
    PressNewCompany();

    const struct {
        int n;
        int style;
        const char* report;
    } made[] = {{1, 2, "mareport2.vts"}, {2, 1, "mareport1.vts"}};
    for (const auto& c : made) {
        SCOPED_TRACE(c.n);
        const std::string n = std::to_string(c.n);
        const std::string co = root.File("co" + n + "/");
        for (const char* f : {"maparam.vts", "madate.vts", "macons.vts"})
            EXPECT_TRUE(fs::is_regular_file(co + f)) << f;
        // These four are copied byte for byte. The settings book is not in the list because the
        // creation writes cells of its own into it, the report style among them.
        for (const char* f : {"madata.vts", "madbase.vts", "mahead.vts", "mahist.vts"})
            EXPECT_TRUE(SameBytes(co + "site1/" + f, Bytes(root.File(f)))) << f;
        EXPECT_EQ(ReportOrigin(c.n), c.report);
        EXPECT_EQ(CellNumberOf(co + "maparam.vts", maparam::ReportStyle), c.style);

        using macomp::CompanyTable;
        using macomp::UserColumn;
        EXPECT_EQ(CellTextOf(Macomp(), CompanyTable.Label(c.n)), "Company " + n);
        EXPECT_EQ(CellTextOf(Macomp(), CompanyTable.Name(c.n)), "New Company " + n);
        // The register keeps the folder relative to the root and with a backslash, "co1\", while
        // the session holds the full path with forward slashes once the company is open.
        EXPECT_EQ(CellTextOf(Macomp(), CompanyTable.Folder(c.n)), "co" + n + "\\");
        EXPECT_EQ(CellTextOf(Macomp(), CompanyTable.Active(c.n)), "Y");
        EXPECT_EQ(CellNumberOf(Macomp(), CompanyTable.Number(c.n)), c.n);
        // Supervisors among the first ten users only.
        EXPECT_EQ(CellTextOf(Macomp(), CompanyTable.At(c.n, UserColumn(1))), "F");
        // User 2 is not a supervisor and gets no mark; user 11 below is one but comes after the
        // tenth.
        EXPECT_EQ(CellTextOf(Macomp(), CompanyTable.At(c.n, UserColumn(2))), "");
        EXPECT_EQ(CellTextOf(Macomp(), CompanyTable.At(c.n, UserColumn(10))), "F");
        EXPECT_EQ(CellTextOf(Macomp(), CompanyTable.At(c.n, UserColumn(11))), "");
    }
    EXPECT_EQ(CellNumberOf(Macomp(), macomp::CompanyRows), 2);
    // The count held in the session has to move along with the one in the book.
    EXPECT_EQ(Session().CompanyRowCount, 2);

    CompanySelectionWindow* w = CompanySelection();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Listed(*w), (std::vector<std::string>{"New Company 1", "New Company 2"}));

    for (int n : {1, 2}) {
        SCOPED_TRACE(n);
        // The first round finds the selection window still open from the creation. If opening a
        // company has closed it, the next round opens a new one.
        CompanySelectionWindow* sel = CompanySelection() ? CompanySelection() : OpenWindow();
        ASSERT_NE(sel, nullptr);
        Select(*sel, "New Company " + std::to_string(n));
        Click(*sel, "OpenCompany");
        ASSERT_NE(MainWindow(), nullptr);
        EXPECT_EQ(Session().CompanyNumber, n);
        EXPECT_EQ(Session().CompanyFolder, root.File("co" + std::to_string(n) + "/"));
        EXPECT_EQ(Session().SiteFolder, root.File("co" + std::to_string(n) + "/site1/"));
        // A main window left open would satisfy the next round's check even if its own company had
        // failed to open.
        CloseMainWindow();
    }
}

TEST_F(CompanyCreationTest, YesToUserAccessOpensTheUsersWindow) {
    SetLayoutGroup("Dravel");
    dialogs.ExpectMessage(kConfirm, AnswerYes);
    dialogs.ExpectMessage(Created("New Company 1"), AnswerYes);
    PressNewCompany();
    EXPECT_NE(TopLevel("UserSec"), nullptr);
    CompanySelectionWindow* w = CompanySelection();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Listed(*w), std::vector<std::string>{"New Company 1"});
}

TEST_F(CompanyCreationTest, OtherLayoutGroupAsksNoStyleAndCopiesTheGroupReport) {
    SetLayoutGroup("Dravel");
    // Read before the creation, so that the comparison at the end is with the template's original
    // style. No style is asked for here, and the copy must keep the one it came with.
    const double templateStyle = CellNumberOf(root.File("maparam.vts"), maparam::ReportStyle);
    dialogs.ExpectMessage(kConfirm, AnswerYes);
    dialogs.ExpectMessage(Created("New Company 1"), AnswerNo);
    PressNewCompany();
    EXPECT_EQ(ReportOrigin(1), "mareport.vts");
    ExpectTemplateSettings(root.File("co1/maparam.vts"), root.File("maparam.vts"));
    EXPECT_EQ(CellNumberOf(root.File("co1/maparam.vts"), maparam::ReportStyle), templateStyle);
}

TEST_F(CompanyCreationTest, StyleWindowCancelledLeavesNoTrace) {
    SetLayoutGroup("Standard");
    ASSERT_NE(OpenWindow(), nullptr);
    // Taken once the window is open, so that anything written while logging on does not count as a
    // trace of the cancelled creation.
    const std::string before = Bytes(Macomp());
    using Close = std::function<void(QDialog&)>;
    const std::pair<const char*, Close> ways[] = {
        {"Cancel", [](QDialog& d) { Click(d, "Cancel"); }},
        {"Escape", [](QDialog& d) { PressKey(d, "Option1", Qt::Key_Escape); }},
    };
    for (const auto& [way, close] : ways) {
        SCOPED_TRACE(way);
        dialogs.ExpectMessage(kConfirm, AnswerYes);
        // Before C++20 a lambda could not capture a structured binding by name, so the function is
        // copied in under the same name. The handler then owns its copy and does not depend on the
        // loop variable.
        dialogs.ExpectModal("SelReport", [close = close](QDialog& d) {
            close(d);
            return d.result();
        });
        PressNewCompany();
        EXPECT_FALSE(fs::exists(root.File("co1")));
        EXPECT_TRUE(SameBytes(Macomp(), before));
    }
    // The next attempt asks again and goes ahead.
    dialogs.ExpectMessage(kConfirm, AnswerYes);
    // The two cancelled attempts have used up no number: this company is still number 1.
    ExpectStyle("Option1");
    dialogs.ExpectMessage(Created("New Company 1"), AnswerNo);
    PressNewCompany();
    EXPECT_EQ(ReportOrigin(1), "mareport1.vts");
}

TEST_F(CompanyCreationTest, ConfirmationAnsweredNoChangesNothing) {
    ASSERT_NE(OpenWindow(), nullptr);
    const std::string before = Bytes(Macomp());
    dialogs.ExpectMessage(kConfirm, AnswerNo);
    PressNewCompany();
    EXPECT_FALSE(fs::exists(root.File("co1")));
    EXPECT_TRUE(SameBytes(Macomp(), before));
}

TEST_F(CompanyCreationTest, NumberFollowsTheRowCountNotTheDeletedCompanies) {
    SetLayoutGroup("Dravel");
    // Company 3 is marked as no longer active but its row still counts, so the next number is 5 +
    // 1 = 6. Number 3 is not given out again.
    WriteCompanies({{1, "A", "Y"}, {2, "B", "Y"}, {3, "C", "N"}, {4, "D", "Y"}, {5, "E", "Y"}});
    dialogs.ExpectMessage(kConfirm, AnswerYes);
    dialogs.ExpectMessage(Created("New Company 6"), AnswerNo);
    PressNewCompany();
    EXPECT_EQ(CellNumberOf(Macomp(), macomp::CompanyRows), 6);
    EXPECT_EQ(CellTextOf(Macomp(), macomp::CompanyTable.Folder(6)), "co6\\");
    EXPECT_TRUE(fs::is_regular_file(root.File("co6/site1/mareport.vts")));
    EXPECT_FALSE(fs::exists(root.File("co3")));
}

TEST_F(CompanyCreationTest, ExistingFolderIsUsedAndItsFilesReplaced) {
    SetLayoutGroup("Dravel");
    // The register is empty, so the new company gets number 1 and meets this folder. The stale
    // settings must be replaced, while keep.txt, which is no template, must stay.
    fs::create_directories(root.File("co1/site1"));
    { std::ofstream(root.File("co1/maparam.vts")) << "stale"; }
    { std::ofstream(root.File("co1/site1/keep.txt")) << "other"; }
    dialogs.ExpectMessage(kConfirm, AnswerYes);
    dialogs.ExpectMessage(Created("New Company 1"), AnswerNo);
    PressNewCompany();
    ExpectTemplateSettings(root.File("co1/maparam.vts"), root.File("maparam.vts"));
    EXPECT_TRUE(SameBytes(root.File("co1/site1/keep.txt"), "other"));
}

TEST_F(CompanyCreationTest, MissingTemplateIsReportedAndNothingIsMade) {
    SetLayoutGroup("Dravel");
    // One template is enough to refuse the whole creation: not even the company's folder may be
    // there afterwards.
    fs::remove(root.File("mahist.vts"));
    ASSERT_NE(OpenWindow(), nullptr);
    const std::string before = Bytes(Macomp());
    dialogs.ExpectMessage(kConfirm, AnswerYes);
    dialogs.ExpectMessage({"The new company could not be created: The template mahist.vts is "
                           "missing from " + root.Folder(),
                           "Create New Company", Buttons::OK, Icon::Critical, 1},
                          AnswerOK);
    PressNewCompany();
    EXPECT_FALSE(fs::exists(root.File("co1")));
    EXPECT_TRUE(SameBytes(Macomp(), before));
    EXPECT_NE(CompanySelection(), nullptr);
}

TEST_F(CompanyCreationTest, FailedCopyLeavesTheRegisterUntouched) {
    SetLayoutGroup("Dravel");
    // A folder in the way of one copy makes it fail halfway through the creation.
    fs::create_directories(root.File("co1/site1/mahist.vts/inner"));
    // The folder in the way has a folder inside it, so a file cannot simply take its place.
    ASSERT_NE(OpenWindow(), nullptr);
    const std::string before = Bytes(Macomp());
    dialogs.ExpectMessage(kConfirm, AnswerYes);
    // The end of the message is the system's own wording for the error, so this expectation
    // depends on the platform's text.
    dialogs.ExpectMessage({"The new company could not be created: The template mahist.vts "
                           "cannot be copied to " + root.File("co1/site1/mahist.vts") +
                           ": Is a directory",
                           "Create New Company", Buttons::OK, Icon::Critical, 1},
                          AnswerOK);
    PressNewCompany();
    // The register must not list a company whose files are incomplete, so a failed copy has to
    // leave it byte for byte as it was.
    EXPECT_TRUE(SameBytes(Macomp(), before));
    // No half-made copy may stay behind under the .part name either.
    EXPECT_FALSE(fs::exists(root.File("co1/site1/mahist.vts.part")));
    // The folder existed before, so it stays.
    EXPECT_TRUE(fs::is_directory(root.File("co1/site1")));
}

TEST_F(CompanyCreationTest, FullRegisterRefusesTheNextCompany) {
    // Only the count is set and no rows are written, which is enough because the limit is checked
    // against the count. At 92 the next company would be number 93, hence the look for co93 below.
    WithBook(Macomp(), [](Book& b) { SetCellNumber(b, macomp::CompanyRows, 92); });
    SetLayoutGroup("Dravel");
    dialogs.ExpectMessage(kConfirm, AnswerYes);
    dialogs.ExpectMessage({"The company register is full - no more than 92 companies can be "
                           "created.",
                           "Create New Company", Buttons::OK, Icon::Critical, 1},
                          AnswerOK);
    PressNewCompany();
    EXPECT_FALSE(fs::exists(root.File("co93")));
    EXPECT_EQ(CellNumberOf(Macomp(), macomp::CompanyRows), 92);
}

}  // namespace
}  // namespace corvanel::test
