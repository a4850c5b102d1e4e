// The imports and the composite extract options write the company's workbooks: while
// another program holds the company (a month end), each is refused with the message naming
// it, after the user's questions and picks, and nothing is written.
#include <gtest/gtest.h>

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

#include "exports/budget_import.h"
#include "exports/comp_fixture.h"
#include "exports/comp_set.h"
#include "exports/hist_fixture.h"
#include "exports/hist_import.h"
#include "exports/hist_transfer.h"
#include "exports/sched_hist_import.h"
#include "platform/read_stamps.h"
#include "support/other_program.h"
#include "workbooks/maparam.h"

namespace corvanel::test {
namespace {

// The operation opens the sentence, and "Month End" has to match the name the tests give to
// OtherProgram.
MessageInfo Refusal(const std::string& operation, const std::string& title) {
    return {operation +
                " cannot start - Month End is already running for this company in another "
                "Corvanel window. Try again when it has finished.",
            title, Buttons::OK, Icon::Exclamation, 1};
}

class ImportLockTest : public HistTest {};

TEST_F(ImportLockTest, ImportsAreRefusedWhileAnotherProgramHoldsTheCompany) {
    Fixture("hist_figures.xls");
    // Written before the snapshots in the loop, so this change does not count as one made by an
    // import.
    WithBook(Company("maparam.vts"), [](Book& b) { SetCellText(b, maparam::StandAlone, "Y"); });
    const std::string figures = root.File("hist_figures.xls");
    // The script queues the answers a user gives before the refusal; run then starts the import
    // that consumes them.
    struct Case {
        const char* operation;
        std::function<void(ScriptedDialogs&)> script;  // up to the refusal
        std::function<void()> run;
    };
    const std::vector<Case> cases = {
        {"Import History",
         [](ScriptedDialogs& d) {
             d.ExpectMessage({"This will overwrite your last year data - do you want to continue?",
                              "Import Last Year History", Buttons::YesNo, Icon::Critical, 2},
                             AnswerYes);
             d.ExpectModal("FindFile", PickFile("hist_figures.xls"));
         },
         [this] { exports::ImportHistory(exports::HistoryYearName::LastYear, Temp, MaHist); }},
        {"Import Schedule History",
         [](ScriptedDialogs& d) {
             d.ExpectMessage({"Are you sure you want to import the schedule history for last "
                              "year? - This will overwrite any existing history",
                              "Import Schedule History", Buttons::YesNo, Icon::Critical, 2},
                             AnswerYes);
             d.ExpectModal("FindFile", PickFile("hist_figures.xls"));
         },
         [this] { exports::ImportScheduleHistory({Temp, MaData, MaHist, MaDate, MaReport}, true); }},
        {"Import Budgets",
         [figures](ScriptedDialogs& d) {
             // Budgets ask no question first and take a typed path instead of a pick from a list.
             // The path is captured by value because the handler runs after the script function
             // has returned.
             d.ExpectModal("FindPath", [figures](QDialog& w) {
                 SetText(w, "Text1", figures);
                 Click(w, "OK");
                 return w.result();
             });
         },
         [this] { exports::ImportBudgets({MaParam, Temp, MaHist, MaPlan, MaDate}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        // Taken before the other program holds the company and compared while it still does, so a
        // file written by the refused import would show.
        const auto before = FilesUnder(Session().CompanyFolder);
        // Lives until the end of the loop body, so each case takes a hold of its own.
        OtherProgram monthEnd(Session().CompanyFolder, "Month End");
        // Without the hold the import would not be refused and the case would prove nothing.
        ASSERT_TRUE(monthEnd.Holds());
        c.script(dialogs);
        // Queued after the script, since the refusal is due once the questions and picks are done.
        dialogs.ExpectMessage(Refusal(c.operation, c.operation), AnswerOK);
        c.run();
        dialogs.Verify();
        EXPECT_EQ(FilesUnder(Session().CompanyFolder), before);
    }
}

class CompSetLockTest : public CompTest {};

TEST_F(CompSetLockTest, OkIsRefusedWhileAnotherProgramHoldsTheCompany) {
    const std::string folder = Session().CompanyFolder;
    const auto before = FilesUnder(folder);
    // Opened and loaded before the company is held, so the refusal met below comes from OK and not
    // from opening the window.
    CompositeExtractOptionsWindow w;
    ASSERT_TRUE(w.Loaded());
    SetText(w, "Text1", "000417");
    SetText(w, "Text2", "3");
    OtherProgram monthEnd(folder, "Month End");
    ASSERT_TRUE(monthEnd.Holds());
    dialogs.ExpectMessage(Refusal("Composite Extract Options", "Composite Extract Options"),
                          AnswerOK);
    Click(w, "OK");
    dialogs.Verify();
    // A refused OK must not look like a successful one to whoever opened the window.
    EXPECT_NE(w.result(), QDialog::Accepted);
    EXPECT_EQ(FilesUnder(folder), before);
}

// Another writer changed maparam.vts after the window read it: OK writes nothing over it.
TEST_F(CompSetLockTest, OkOverAnotherWritersChangeIsRefused) {
    const std::string param = CompanyFile("maparam.vts");
    // The window has to read maparam.vts before the other write below; in the opposite order it
    // would already know the change and have nothing to refuse.
    CompositeExtractOptionsWindow w;
    ASSERT_TRUE(w.Loaded());
    SetText(w, "Text1", "000417");
    WithBook(param, [](Book& b) { SetCellText(b, maparam::YearEndDue, "Y"); });
    // Taken after the other writer, so equality at the end means that writer's change is still
    // there and nothing from the window was added.
    const auto afterOther = FilesUnder(Session().CompanyFolder);
    dialogs.ExpectMessage({ChangedFileMessage(param), "Composite Extract Options", Buttons::OK,
                           Icon::Exclamation, 1},
                          AnswerOK);
    Click(w, "OK");
    dialogs.Verify();
    EXPECT_EQ(FilesUnder(Session().CompanyFolder), afterOther);
}

}  // namespace
}  // namespace corvanel::test
