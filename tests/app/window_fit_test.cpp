// Every window the menus open on the generated demo, at the default font: its captions and
// labels show whole and it fits the screens users have (1280x800 and up). Each command runs
// with a stand-in for the dialogs service that looks at every window shown, then cancels
// it, and answers every message with its cautious button.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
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
#include <sstream>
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
#include "workbooks/madate.h"

namespace corvanel::test {
namespace {

// The smallest screen the program is laid out for.
constexpr int kScreenWidth = 1280, kScreenHeight = 800;

std::string Name(const QWidget& w) {
    std::string n = w.objectName().toStdString();
    return n.empty() ? w.metaObject()->className() : n;
}

int TextWidth(const QWidget& w, const QString& text) {
    QString shown = text;
    shown.remove(QLatin1Char('&'));  // a mnemonic marker takes no room ("&&" shows one '&')
    return w.fontMetrics().horizontalAdvance(shown);
}

// What is cut or does not fit in a window that is shown and laid out.
std::vector<std::string> Faults(QWidget& window) {
    std::vector<std::string> faults;
    const std::string where = Name(window) + " \"" + window.windowTitle().toStdString() + "\": ";
    if (window.width() > kScreenWidth || window.height() > kScreenHeight)
        faults.push_back(where + "window " + std::to_string(window.width()) + "x" +
                         std::to_string(window.height()) + " is larger than the screen");
    // A title bar shows about the window's width less its buttons.
    const int titleRoom = window.width() - 100;
    if (TextWidth(window, window.windowTitle()) > titleRoom)
        faults.push_back(where + "title needs " + std::to_string(TextWidth(window, window.windowTitle())) +
                         " px, the window gives " + std::to_string(titleRoom));
    for (QLabel* label : window.findChildren<QLabel*>()) {
        if (!label->isVisibleTo(&window) || label->wordWrap() || label->text().isEmpty()) continue;
        if (label->textFormat() == Qt::RichText || Qt::mightBeRichText(label->text())) continue;
        const int need = TextWidth(*label, label->text().split('\n').first());
        if (need > label->contentsRect().width())
            faults.push_back(where + "label " + Name(*label) + " \"" + label->text().toStdString() + "\" needs " +
                             std::to_string(need) + " px, has " + std::to_string(label->contentsRect().width()));
    }
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        if (!button->isVisibleTo(&window) || button->text().isEmpty()) continue;
        // A push button's text needs its width and the frame's margins; check boxes and radio
        // buttons their indicator besides (their size hint).
        const int need = qobject_cast<QPushButton*>(button)
                             ? TextWidth(*button, button->text()) +
                                   2 * button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button)
                             : button->sizeHint().width();
        if (need > button->width())
            faults.push_back(where + "button " + Name(*button) + " \"" + button->text().toStdString() +
                             "\" needs " + std::to_string(need) + " px, has " + std::to_string(button->width()));
        if (auto* radio = qobject_cast<QRadioButton*>(button); radio && radio->layoutDirection() == Qt::RightToLeft)
            faults.push_back(where + "radio button " + Name(*button) + " has its label on the left");
    }
    for (QTabWidget* tabs : window.findChildren<QTabWidget*>()) {
        if (!tabs->isVisibleTo(&window)) continue;
        const QTabBar* bar = tabs->tabBar();
        int need = 0;
        for (int i = 0; i < bar->count(); ++i) need += bar->tabRect(i).width();
        if (need > tabs->width() || bar->width() > tabs->width())
            faults.push_back(where + "tabs " + Name(*tabs) + " need " + std::to_string(need) + " px, have " +
                             std::to_string(tabs->width()));
    }
    return faults;
}

// Looks at every window and cancels it; answers each message cautiously.
class InspectingDialogs : public Dialogs {
public:
    int Message(const MessageInfo& info) override {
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
    std::optional<std::string> Input(const std::string&, const std::string&, const std::string&) override {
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
        for (const std::string& f : Faults(window)) faults.push_back(f);
    }
    std::set<std::string> seen;
    std::map<std::string, QSize> sizes;
    std::vector<std::string> faults;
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
        s.CompanyAccess = "F";
        s.SystemAccess = "Y";
        s.UserLevel = "S";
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
                                           "mnuVavuVovo", "mnuPurgeDatabase", "mnuUpgrade"};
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
    SetDialogs(&dialogs);
    std::ostringstream all;
    for (const std::string& f : inspector.faults) all << f << "\n";
    EXPECT_TRUE(inspector.faults.empty()) << inspector.faults.size() << " faults:\n" << all.str();
    // The walk reached the windows of the month's work, not only refusals.
    for (const char* window : {"Printcopies", "StatsEntry", "SchedEnt", "Settings", "Configure"})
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
