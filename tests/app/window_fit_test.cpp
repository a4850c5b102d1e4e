// The screen as drawn: every window the menus open on the generated demo, in the interface
// font, shown at its real size: its controls inside it and of some size, its tab bars as
// tall as they need, its captions, labels, boxes and message boxes showing their whole text,
// and it fits the screens users have (1280x800 and up). Each command runs with a stand-in
// for the dialogs service that looks at every window, message box and input box shown,
// then cancels it, and answers every message with its cautious button.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/register_commands.h"
#include "generate/generate_books.h"
#include "generate/generate_run.h"
#include "platform/book.h"
#include "platform/dialogs.h"
#include "platform/printers.h"
#include "session/main_window.h"
#include "session/program_end.h"
#include "session/sample_company.h"
#include "session/session_state.h"
#include "session/windows.h"
#include "support/harness.h"
#include "support/named_cells.h"
#include "support/screen_check.h"
#include "workbooks/madate.h"

namespace corvanel::test {
namespace {

std::string Name(const QWidget& w) {
    std::string n = w.objectName().toStdString();
    return n.empty() ? w.metaObject()->className() : n;
}

// Looks at every window and cancels it; answers each message cautiously.
class InspectingDialogs : public Dialogs {
public:
    int Message(const MessageInfo& info) override {
        ++messages;
        for (const std::string& f : MessageBoxFaults(info)) faults.push_back(f);
        switch (info.buttons) {
        case Buttons::OK: return AnswerOK;
        case Buttons::OKCancel: return AnswerCancel;
        case Buttons::AbortRetryIgnore: return AnswerAbort;
        case Buttons::YesNoCancel: return AnswerCancel;
        case Buttons::YesNo: return AnswerNo;
        case Buttons::RetryCancel: return AnswerCancel;
        }
        return AnswerOK;
    }
    std::optional<std::string> Input(const std::string& prompt, const std::string& title,
                                     const std::string& text) override {
        QInputDialog box(QApplication::activeWindow());
        SetUpInputBox(box, prompt, title, text);
        Inspect(box);
        box.hide();
        return std::nullopt;
    }
    int ShowModal(QDialog& window) override {
        Inspect(window);
        window.reject();
        return window.result();
    }
    void Inspect(QWidget& window) {
        window.show();
        QApplication::processEvents();
        seen.insert(Name(window));
        sizes[Name(window)] = window.size();
        for (const std::string& f : ScreenFaults(window)) faults.push_back(f);
    }
    std::set<std::string> seen;
    std::map<std::string, QSize> sizes;
    std::vector<std::string> faults;
    int messages = 0;
};

class WindowFitTest : public RootTest {
protected:
    WindowFitTest() {
        SetProgramEndHandler([](int) {});
        company_ = WriteSampleCompany(root.Folder(), DemoCompany());
        root.Enter();
        Book param;
        param.ReadFile(company_ + "maparam.vts");
        TakeCompanySettings(param, company_);
        SessionState& s = Session();
        s.RootFolder = root.Folder();
        s.CompanyAccess = AccessLevel::Full;
        s.SystemAccess = true;
        s.Supervisor = true;
        GenerateBooks books;
        const char* const title = "Generate Management Accounts";
        dialogs.ExpectMessage({"Generate accounts for month ending - " +
                                   CellTextOf(company_ + "madate.vts", madate::PeriodCaption) + " ?",
                               title, Buttons::OKCancel, Icon::Exclamation, 2},
                              AnswerOK);
        dialogs.ExpectMessage({"Accounts Successfully Generated", title, Buttons::OK, Icon::Information, 1},
                              AnswerOK);
        GenerateAccounts(books.run);
        dialogs.Verify();
        SetPdfPrinterDefault(true);
        SetPdfPrinterFolder(root.Folder());
        s.CompanyFolder = "co1\\";  // as company selection leaves it: the register's folder text
    }
    ~WindowFitTest() override {
        SetDialogs(&dialogs);
        CloseMainWindow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetPdfPrinterFolder("");
        SetPdfPrinterDefault(false);
        SetProgramEndHandler(nullptr);
    }
    std::string company_;
};

TEST_F(WindowFitTest, EveryWindowOfTheMenusShowsItsTextsWholeOnA1280By800Screen) {
    ASSERT_TRUE(OpenMainWindow());
    Corvanel* main = MainWindow();
    ASSERT_NE(main, nullptr);
    InspectingDialogs inspector;
    SetDialogs(&inspector);
    // Commands that end the session or the program, or leave the company, are not windows.
    const std::set<std::string> skipped = {"mnuExit", "mnuChangeCo", "mnuChangeSite", "mnuNewSite",
                                           "mnuPurgeDatabase", "mnuUpgrade"};
    std::vector<std::string> names;
    for (const auto& [name, item] : main->Items())
        if (!item->menu() && item->isEnabled() && !skipped.count(name)) names.push_back(name);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        Corvanel* now = MainWindow();
        ASSERT_NE(now, nullptr) << "the main window closed after an earlier command";
        QAction* item = now->Item(name);
        if (!item || !item->isEnabled()) continue;
        const QWidgetList before = QApplication::topLevelWidgets();
        item->trigger();
        QApplication::processEvents();
        // Modeless windows the command opened.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible() || w == now || before.contains(w)) continue;
            inspector.Inspect(*w);
            w->close();
        }
    }
    // The main window as the walk leaves it.
    inspector.Inspect(*MainWindow());
    SetDialogs(&dialogs);
    EXPECT_TRUE(inspector.faults.empty()) << inspector.faults.size() << " faults:\n" << Lines(inspector.faults);
    // The walk reached the windows of the month's work and its messages, not only refusals.
    EXPECT_GT(inspector.messages, 10);
    for (const char* window : {"Printcopies", "StatsEntry", "SchedEnt", "Settings", "Configure", "HelpWindow", "ViewFile"})
        EXPECT_TRUE(inspector.seen.count(window)) << window;
    // The report views open large, not at a size to be maximised by hand.
    const QRect screen = main->screen()->availableGeometry();
    for (const char* view : {"ViewFile", "ConsView"}) {
        SCOPED_TRACE(view);
        ASSERT_TRUE(inspector.sizes.count(view));
        EXPECT_GE(inspector.sizes[view].width(), screen.width() * 7 / 10);
        EXPECT_GE(inspector.sizes[view].height(), screen.height() * 7 / 10);
    }
}

}  // namespace
}  // namespace corvanel::test
