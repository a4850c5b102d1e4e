// The mapping commands as a user runs them: the questions, the department selection and
// the file picker in their order, each way out, and the main window's menu items.
#include <QDialog>
#include <QListWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mapping/mapping_commands.h"
#include "mapping/mapping_fixture.h"
#include "session/main_window_fixture.h"
#include "workbooks/maparam.h"

namespace corvanel::test {
namespace {

// The import department table of maparam.vts, by line.
constexpr const maparam::ImportDepartments& kDepts = maparam::ImportDepartmentTable;

// Shared by the yes/no questions of the mapping commands, so text and title are the parts a test
// has to spell out.
MessageInfo Question(const std::string& text, const std::string& title) {
    return {text, title, Buttons::YesNo, Icon::Critical, 2};
}
const MessageInfo kSure = Question(
    "Are you sure you want to import the nominal mapping? - This will overwrite any existing "
    "database",
    "Import Mapping");
// The full path is part of the question, so the expected message can be built only after the
// source workbook has been written.
MessageInfo ReallySure(const std::string& path) {
    return Question("Are you really sure you want to import the nominal mapping from this file? - " + path,
                    "Import Mapping");
}
const MessageInfo kImported{"Database successfully imported!", "Import Database", Buttons::OK,
                            Icon::Information, 1};

// Drives FilePickerWindow: the file list of the root folder holds `name`; OK picks it.
std::function<int(QDialog&)> PickFile(const std::string& name, std::string* caption = nullptr) {
    // The name is copied into the returned function, but the caption is kept as a pointer. The
    // caller's string must therefore still exist when the dialog runs, which is during the command
    // and not when the step is scripted.
    return [name, caption](QDialog& w) {
        if (caption) *caption = w.windowTitle().toStdString();
        auto* files = Find<QListWidget>(w, "File1");
        if (!files) return int(QDialog::Rejected);
        const auto found = files->findItems(QString::fromStdString(name), Qt::MatchExactly);
        if (found.isEmpty()) {
            // The missing file is reported as a test failure, and the dialog is then rejected so
            // that the command can end.
            ADD_FAILURE() << name << " is not offered";
            return int(QDialog::Rejected);
        }
        files->setCurrentItem(found.front());
        Click(w, "OK");
        return w.result();
    };
}

// Returns the dialog's result after the click, so a scripted step can pass it straight on as its
// own.
int Press(QDialog& w, const std::string& button) {
    Click(w, button);
    return w.result();
}

// Adds one department in ImportDepartmentsWindow and confirms.
std::function<int(QDialog&)> ChooseDepartment(const std::string& entry) {
    // An entry that is not in the list ends the dialog as rejected, so the command sees a
    // cancelled selection and the test fails at its later expectations. The entry must match the
    // list text in full, such as "30 - Service".
    return [entry](QDialog& w) {
        auto* list = Find<QListWidget>(w, "List1");
        const auto found = list->findItems(QString::fromStdString(entry), Qt::MatchExactly);
        if (found.isEmpty()) return int(QDialog::Rejected);
        list->setCurrentItem(found.front());
        // Add has to come before OK, since the highlighted line is not yet a chosen department.
        Click(w, "Add");
        return Press(w, "OK");
    };
}

// Runs the commands with the fixture's workbooks and scripted dialogs. The import tests share a
// source file and a set of old records whose survival shows that nothing was imported.
class CommandTest : public MappingTest {
protected:
    void ImportCommand() { ImportMappingCommand(maParam, maDbase, temp); }
    // The one sheet is department 10. On site 2 under "I" its code 4000 becomes the text code
    // "24000".
    std::string Source() {
        return WriteWorkbook("kerridge.vts", {{"10", {{"4000", "Sales", "10", "", ""}}}});
    }
    const std::vector<Record> kOld = {{"old", true, "Kept", "5", "", ""}};
};

// The script sets the order: first question, department selection, file picker, second question
// with the chosen path, success message. Department 10 is not flagged beforehand; the choice in
// the dialog is what brings its sheet in.
TEST_F(CommandTest, DepartmentImportRunsThroughSelectionPickerAndBothQuestions) {
    UseSite(2, "I");
    const std::string path = Source();
    dialogs.ExpectMessage(kSure, AnswerYes);
    dialogs.ExpectModal("ImportMap", ChooseDepartment("10 - New Vehicles"));
    // Declared before the command runs because the picker step writes into it.
    std::string caption;
    dialogs.ExpectModal("FindFile", PickFile("kerridge.vts", &caption));
    dialogs.ExpectMessage(ReallySure(path), AnswerYes);
    dialogs.ExpectMessage(kImported, AnswerOK);
    ImportCommand();
    EXPECT_EQ(caption, "Find Mapping File");
    EXPECT_EQ(Records(), (std::vector<Record>{{"24000", true, "Sales", "10", "", ""}}));
    EXPECT_EQ(ParamText(maparam::SiteMapFile.Of(2)), "kerridge.vts");
    // The text stays in the session after the command has ended, so it can be checked here.
    EXPECT_EQ(Session().BusyText, "  Importing database - please wait...   ");
}

// With system code "A" no selection dialog is scripted, and the sheet name "S" stands for no
// department. The code arrives as the number 1100, without the site number in front.
TEST_F(CommandTest, ListImportAsksForNoDepartments) {
    UseSite(1, "A");
    const std::string path = WriteWorkbook("list.xlsx", {{"S", {{"1100", "Cash", "2300", "", ""}}}},
                                           FileType::Excel);
    dialogs.ExpectMessage(kSure, AnswerYes);
    dialogs.ExpectModal("FindFile", PickFile("list.xlsx"));
    dialogs.ExpectMessage(ReallySure(path), AnswerYes);
    dialogs.ExpectMessage(kImported, AnswerOK);
    ImportCommand();
    EXPECT_EQ(Records(), (std::vector<Record>{{"1100", false, "Cash", "2300", "", ""}}));
}

// Every way out before the work begins leaves the database as it was.
TEST_F(CommandTest, EachRefusalEndsTheImportSilently) {
    // Each case scripts the dialogs up to its own refusal and nothing after it, so a further
    // message, even one about the cancelling, would not be expected. The path is passed in because
    // the second question quotes it.
    struct Case {
        const char* name;
        std::function<void(ScriptedDialogs&, const std::string&)> script;
    };
    const std::vector<Case> cases = {
        {"no to the first question", [](ScriptedDialogs& d, const std::string&) {
             d.ExpectMessage(kSure, AnswerNo);
         }},
        {"selection cancelled", [](ScriptedDialogs& d, const std::string&) {
             d.ExpectMessage(kSure, AnswerYes);
             d.ExpectModal("ImportMap", [](QDialog& w) { return Press(w, "Cancel"); });
         }},
        {"selection closed by its close box", [](ScriptedDialogs& d, const std::string&) {
             // A department has already been added when the window is closed, so this shows that
             // the close box counts as cancelling and does not confirm the choice.
             d.ExpectMessage(kSure, AnswerYes);
             d.ExpectModal("ImportMap", [](QDialog& w) {
                 auto* list = Find<QListWidget>(w, "List1");
                 list->setCurrentItem(list->findItems("10 - New Vehicles", Qt::MatchExactly).front());
                 Click(w, "Add");  // a choice made, then left by the close box
                 w.close();
                 return w.result();
             });
         }},
        {"picker cancelled", [](ScriptedDialogs& d, const std::string&) {
             d.ExpectMessage(kSure, AnswerYes);
             d.ExpectModal("ImportMap", ChooseDepartment("10 - New Vehicles"));
             d.ExpectModal("FindFile", [](QDialog& w) { return Press(w, "Cancel"); });
         }},
        {"no to the second question", [](ScriptedDialogs& d, const std::string& path) {
             // The latest way out: department and file are both chosen and the database must still
             // be untouched.
             d.ExpectMessage(kSure, AnswerYes);
             d.ExpectModal("ImportMap", ChooseDepartment("10 - New Vehicles"));
             d.ExpectModal("FindFile", PickFile("kerridge.vts"));
             d.ExpectMessage(ReallySure(path), AnswerNo);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The database is seeded anew for each case, so one case cannot pass or fail through what
        // another left behind.
        UseSite(2, "I");
        SeedRecords(2, kOld);
        // Source() writes the workbook and returns its path as the script is set up, so the file
        // is there when the picker looks for it.
        c.script(dialogs, Source());
        ImportCommand();
        // Checked inside the loop, so a dialog that was expected but not shown is reported under
        // its own case name.
        dialogs.Verify();
        EXPECT_EQ(Records(), kOld);
            EXPECT_EQ(ParamText(maparam::SiteMapFile.Of(2)), "");
    }
}

TEST_F(CommandTest, AmendmentsAskTwiceAndPickTheListByLayout) {
    UseSite(2, "D");
    // UseSite does not touch the layout, so it is set separately here.
    Session().LayoutGroup = Layout::Tolverin;
    SeedRecords(2, {{"1100", false, "Cash", "2300", "", ""}});
    const std::string path = WriteWorkbook("amend.vts", {{"S", {{"1100", "Cash at bank", "2301", "", ""}}}});
    const std::string title = "Import Mapping Amendments";
    // Amendments have their own wording: the first question speaks of adding to the database, not
    // of overwriting it. The same title runs through both questions and the success message.
    dialogs.ExpectMessage(Question("This option will add the imported nominal code(s) and/or "
                                   "amendments to the existing database - do you want to continue?",
                                   title),
                          AnswerYes);
    std::string caption;
    dialogs.ExpectModal("FindFile", PickFile("amend.vts", &caption));
    dialogs.ExpectMessage(Question("Are you really sure you want to import the nominal mapping "
                                   "amendments from this file? - " + path,
                                   title),
                          AnswerYes);
    dialogs.ExpectMessage({"Database successfully updated!", title, Buttons::OK, Icon::Information, 1},
                          AnswerOK);
    MapAmendCommand(maParam, maDbase, temp);
    EXPECT_EQ(caption, "Find Mapping File");
    // The picker showed "Find Mapping File", but the session's own caption reads differently once
    // the command is over. Both are checked so that one is not mistaken for the other.
    EXPECT_EQ(Session().FindFileCaption, "Find Database File");
    EXPECT_EQ(Records(), (std::vector<Record>{{"1100", false, "Cash at bank", "2301", "", ""}}));
}

TEST_F(CommandTest, NewDepartmentAbandonedWithdrawsItsMarks) {
    UseSite(2, "I");
    Flag(kDepts, {1}, 2);
    // Cancelled selection: a mark left by an earlier failed run goes as well.
    Flag(kDepts, {8}, 2);
    // Mark and flag are put in place by hand, as if an earlier run had stopped before clearing
    // them.
    SetParam(kDepts.NewMark(8), "New");
    dialogs.ExpectModal("ImportMap", [](QDialog& w) { return Press(w, "Cancel"); });
    MapNewDeptCommand(maParam, maDbase, temp);
    // Joining mark and flag gives an empty text only if both are empty, so one check covers the
    // pair.
    EXPECT_EQ(ParamText(kDepts.NewMark(8)) + ParamText(kDepts.Site(8, 2)), "");
    // Department 10 is flagged without a mark, so a cancel must not take it away.
    EXPECT_EQ(ParamText(kDepts.Site(1, 2)), "Y");

    // Picker cancelled after a department was chosen.
    dialogs.ExpectModal("ImportMap", ChooseDepartment("30 - Service"));
    dialogs.ExpectModal("FindFile", [](QDialog& w) { return Press(w, "Cancel"); });
    MapNewDeptCommand(maParam, maDbase, temp);
    EXPECT_EQ(ParamText(kDepts.NewMark(3)) + ParamText(kDepts.Site(3, 2)), "");
}

// This command asks no opening question: the selection comes first, and the single question
// follows the picker. The new record is added behind the seeded one, which is kept.
TEST_F(CommandTest, NewDepartmentImportsTheChosenDepartment) {
    UseSite(2, "I");
    SeedRecords(2, {{"24000", true, "Sales", "10", "", ""}});
    const std::string path = WriteWorkbook("depts.vts", {{"30", {{"5000", "Labour", "300", "", ""}}}});
    dialogs.ExpectModal("ImportMap", ChooseDepartment("30 - Service"));
    dialogs.ExpectModal("FindFile", PickFile("depts.vts"));
    dialogs.ExpectMessage(ReallySure(path), AnswerYes);
    dialogs.ExpectMessage({"Database successfully updated!", "Import Mapping", Buttons::OK,
                           Icon::Information, 1},
                          AnswerOK);
    MapNewDeptCommand(maParam, maDbase, temp);
    EXPECT_EQ(Records(), (std::vector<Record>{{"24000", true, "Sales", "10", "", ""},
                                              {"25000", true, "Labour", "300", "", ""}}));
    // "Y" for the pair means that the mark is gone and the site flag stands, as for any department
    // already imported.
    EXPECT_EQ(ParamText(kDepts.NewMark(3)) + ParamText(kDepts.Site(3, 2)), "Y");
}

// ---- The main window's menu items ----------------------------------------------------------

TEST_F(MainWindowTest, MappingMenuItemsRunTheirCommands) {
    // System code "I" is needed for the last menu item, which opens the department selection.
    CompanyFiles files;
    files.systemCode = "I";
    WriteCompany(root, files);
    Corvanel* w = Open();
    // The items below are reached through the window, so the test stops here if it did not open.
    ASSERT_NE(w, nullptr);
    dialogs.ExpectMessage({"Current mapping file for this site - ", "Mapping File", Buttons::OK,
                           Icon::Information, 1},
                          AnswerOK);
    // Each item is left at its first dialog. That is enough to show which command it is tied to,
    // and no workbook has to be prepared for an import.
    w->Item("mnuMapVersion")->trigger();
    dialogs.ExpectMessage(kSure, AnswerNo);
    w->Item("mnuImportDatabase")->trigger();
    dialogs.ExpectMessage(Question("This option will add the imported nominal code(s) and/or "
                                   "amendments to the existing database - do you want to continue?",
                                   "Import Mapping Amendments"),
                          AnswerNo);
    w->Item("mnuMapAmend")->trigger();
    // The new department command starts with the selection dialog, so cancelling there ends it
    // without a message.
    dialogs.ExpectModal("ImportMap", [](QDialog& d) { return Press(d, "Cancel"); });
    w->Item("mnuMapNewDept")->trigger();
}

}  // namespace
}  // namespace corvanel::test
