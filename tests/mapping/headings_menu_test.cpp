/*
 * Fires the headings items of the main window's menus and checks which window or message each one
 * brings up. The fixture builds a template company, fills the session and opens the main window,
 * and Trigger then runs an item by its internal name. Expected messages and windows are queued on
 * dialogs beforehand, in the order in which they will appear, because an item runs its dialogs to
 * the end before Trigger returns. The destructor takes the main window down again so that none is
 * carried into the next test.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>

#include <string>
#include <vector>

#include "session/main_window.h"
#include "session/session_state.h"
#include "session/windows.h"
#include "support/harness.h"
#include "support/template_company.h"
#include "workbooks/mahead.h"

namespace corvanel::test {
namespace {

// The main window over a template company, opened as company selection opens it.
class HeadingsMenuTest : public RootTest {
protected:
    HeadingsMenuTest() {
        MakeTemplateCompany(root, TemplateCompany{});
        // The company folder and access rights must be in place before OpenMainWindow is called
        // below. If opening fails, window stays null and Trigger reports it.
        SessionState& s = Session();
        s.CompanyFolder = "co1\\";
        s.CompanyAccess = AccessLevel::Full;
        s.SystemAccess = true;
        window = OpenMainWindow() ? MainWindow() : nullptr;
    }
    ~HeadingsMenuTest() override {
        CloseMainWindow();
        // deleteLater only takes effect when deferred deletions are processed, and no event loop
        // runs here. Flushing them destroys the window now, before RootTest's own destructor runs.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void Trigger(const std::string& item) {
        ASSERT_NE(window, nullptr);
        ASSERT_NE(window->Item(item), nullptr) << item;
        // A disabled QAction ignores trigger(), so that case shows up as an expected dialog that
        // never came.
        window->Item(item)->trigger();
    }
    // The next window must be `name` with this caption; it is cancelled.
    void ExpectCancelled(const std::string& name, const std::string& caption) {
        // The caption is captured by value, because the handler runs only later, after this
        // function has returned.
        dialogs.ExpectModal(name, [caption](QDialog& w) {
            EXPECT_EQ(w.windowTitle().toStdString(), caption);
            Click(w, "Cancel");
            return w.result();
        });
    }

    Corvanel* window = nullptr;
};

TEST_F(HeadingsMenuTest, EachHeadingsItemOpensItsEditor) {
    struct Case {
        const char* item;
        const char* caption;
    };
    // Six items lead to three captions, two items each, and all go through the one "Headings"
    // window.
    const std::vector<Case> cases = {
        {"mnuUtilHeadsAccts", "Change Accounts Headings"},
        {"mnuUtilHeadsSched", "Change Schedule Headings"},
        {"mnuUtilConsHeads", "Change Consolidation Headings"},
        {"mnuSysHeadsAccounts", "Change Accounts Headings"},
        {"mnuSysHeadsSched", "Change Schedule Headings"},
        {"mnuSysConsHeads", "Change Consolidation Headings"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        ExpectCancelled("Headings", c.caption);
        Trigger(c.item);
        dialogs.Verify();
        // Whichever item was used, the session is left at the first heading.
        EXPECT_EQ(Session().HeadingNumber, 1);
    }
}

TEST_F(HeadingsMenuTest, AnalysisHeadingsNeedAReportInUse) {
    dialogs.ExpectMessage({"There are no reports setup in [utilities] [account analysis settings]",
                           "Setup Error", Buttons::OK, Icon::Critical, 1},
                          AnswerOK);
    Trigger("mnuUtilHeadsAcctAnal");
    dialogs.Verify();
    // Marks the first analysis report as used in the site's file while the main window is open.
    // The same item then opens its editor, so the condition is looked up at each use.
    WithBook(Session().SiteFolder + "mahead.vts",
             [](Book& b) { SetCellText(b, mahead::ListTable.AnalysisUsed(1), "Y"); });
    ExpectCancelled("Headings", "Change Account Analysis Headings");
    Trigger("mnuUtilHeadsAcctAnal");
}

TEST_F(HeadingsMenuTest, HeadingsImportAsksFirst) {
    const MessageInfo site{"This will overwrite your existing headings file - do you want to "
                           "continue?",
                           "Import Headings", Buttons::YesNo, Icon::Critical, 2};
    // No window is queued for this round: the answer No must end the item before the import window
    // appears.
    dialogs.ExpectMessage(site, AnswerNo);
    Trigger("mnuImportHeads");
    dialogs.Verify();

    dialogs.ExpectMessage(site, AnswerYes);
    ExpectCancelled("ImportHeads", "Import Headings");
    Trigger("mnuImportHeads");
    dialogs.Verify();

    const MessageInfo cons{"This will overwrite your existing consolidation headings file - do "
                           "you want to continue?",
                           "Import Consolidation Headings", Buttons::YesNo, Icon::Critical, 2};
    dialogs.ExpectMessage(cons, AnswerNo);
    Trigger("mnuImportConsHeads");
    // The question is queued before the window, matching the order in which the item shows them.
    // Both variants open "ImportHeads", and only the caption tells them apart.
    dialogs.ExpectMessage(cons, AnswerYes);
    ExpectCancelled("ImportHeads", "Import Consolidation Headings");
    Trigger("mnuImportConsHeads");
}

}  // namespace
}  // namespace corvanel::test
