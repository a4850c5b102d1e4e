// The busy state on the main window: pointer, panels and progress bar while an operation
// runs, after it ends and after it fails.
#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "main_window_fixture.h"
#include "session/busy.h"

namespace corvanel::test {
namespace {

// Drives the busy calls against a real main window and checks what the user sees while an
// operation runs and after it ends. The fixture opens a company, a test calls BeginBusy,
// SetBusyText, SetBusyProgress and EndBusy, and the widgets are read back into one comparable
// snapshot, so a whole state can be checked against the one before. The wait pointer belongs to
// the application and not to the window, so it outlives a window and has to be cleared between
// tests. The last test has no window, and there the pointer alone reacts.
struct BarState {
    bool panel1 = false, panel2 = false, panel3 = false, bar = false, wait = false;
    std::string text1, text2, text3;
    int value = -1;
    bool operator==(const BarState&) const = default;
};

// GoogleTest finds this by its name and argument type and uses it when a comparison of two states
// fails. The texts of panels 1 and 2 are not printed.
void PrintTo(const BarState& b, std::ostream* os) {
    *os << "{panels " << b.panel1 << b.panel2 << b.panel3 << " bar " << b.bar << " wait "
        << b.wait << " \"" << b.text3 << "\" value " << b.value << "}";
}

BarState StateOf(const Corvanel& w) {
    BarState b;
    // isVisible() is true only when the parents are visible too, so the window itself must be
    // showing for these flags to mean anything.
    b.panel1 = w.Panel(1)->isVisible();
    b.panel2 = w.Panel(2)->isVisible();
    b.panel3 = w.Panel(3)->isVisible();
    b.bar = w.progressBar_->isVisible();
    // overrideCursor() is null when no override is set, so it is tested before its shape is read.
    b.wait = QApplication::overrideCursor() &&
             QApplication::overrideCursor()->shape() == Qt::WaitCursor;
    b.text1 = w.Panel(1)->text().toStdString();
    b.text2 = w.Panel(2)->text().toStdString();
    b.text3 = w.Panel(3)->text().toStdString();
    b.value = w.progressBar_->value();
    return b;
}

class BusyTest : public MainWindowTest {
protected:
    BusyTest() {
        WriteCompany(root, {});
        window = Open();
    }
    // Override cursors form a stack in Qt, so one restore may not be enough. A test that stops at
    // a failed assertion between BeginBusy and EndBusy would otherwise pass its wait pointer on to
    // the next test.
    ~BusyTest() override {
        while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    }
    Corvanel* window = nullptr;
};

// An operation as the procedures write one: busy, text, milestones, and EndBusy on its
// normal path and on its error exit. `seen` is what the window showed halfway.
void LongOperation(const Corvanel& w, bool fail, BarState& seen) {
    BeginBusy();
    try {
        SetBusyText("  Importing trial balance - please wait...  ");
        SetBusyProgress(5);
        SetBusyProgress(50);
        seen = StateOf(w);
        // Thrown after the snapshot and before the last milestone, so the error exit leaves the
        // bar at 50 and the normal end leaves it at 100.
        if (fail) throw std::runtime_error("the trial balance does not balance");
        SetBusyProgress(100);
        EndBusy();
    } catch (const std::exception&) {
        EndBusy();
    }
}

TEST_F(BusyTest, PanelThreeAndBarWhileRunningThenIdleAfterBothExits) {
    ASSERT_NE(window, nullptr);
    for (bool fail : {false, true}) {
        SCOPED_TRACE(fail ? "error exit" : "normal end");
        const BarState before = StateOf(*window);
        BarState seen;
        LongOperation(*window, fail, seen);
        EXPECT_FALSE(seen.panel1);
        EXPECT_FALSE(seen.panel2);
        EXPECT_TRUE(seen.panel3);
        EXPECT_TRUE(seen.bar);
        EXPECT_TRUE(seen.wait);
        EXPECT_EQ(seen.text3, "  Importing trial balance - please wait...  ");
        EXPECT_EQ(seen.value, 50);

        BarState after = StateOf(*window);
        EXPECT_TRUE(after.panel1);
        EXPECT_TRUE(after.panel2);
        EXPECT_FALSE(after.panel3);
        EXPECT_FALSE(after.bar);
        EXPECT_FALSE(after.wait);
        EXPECT_EQ(after.text3, "");
        EXPECT_EQ(after.text1, before.text1);
        EXPECT_EQ(after.text2, before.text2);
        EXPECT_EQ(after.value, fail ? 50 : 100);  // the value stays where the operation left it
    }
}

TEST_F(BusyTest, BeginThenEndLeavesTheStatusBarAsItWas) {
    ASSERT_NE(window, nullptr);
    const BarState before = StateOf(*window);
    BeginBusy();
    EndBusy();
    // The comparison covers the bar's value as well, so it also shows that neither call moves it.
    EXPECT_EQ(StateOf(*window), before);
    EXPECT_EQ(StateOf(*window).text3, "");
}

TEST_F(BusyTest, CallsDoNotNest) {
    ASSERT_NE(window, nullptr);
    const BarState before = StateOf(*window);
    BeginBusy();
    BeginBusy();
    EXPECT_TRUE(StateOf(*window).wait);
    // A single EndBusy undoes both calls. If BeginBusy pushed a second override cursor, the
    // pointer check below would still find one.
    EndBusy();
    EXPECT_EQ(StateOf(*window), before);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(BusyTest, BarKeepsAnEarlierValueUntilTheOperationSetsItsOwn) {
    ASSERT_NE(window, nullptr);
    BeginBusy();
    SetBusyProgress(100);
    EndBusy();
    BeginBusy();
    EXPECT_TRUE(window->progressBar_->isVisible());
    EXPECT_EQ(window->progressBar_->value(), 100);
    SetBusyText("   Importing budgets - please wait...   ");
    EXPECT_EQ(window->Panel(3)->text().toStdString(), "   Importing budgets - please wait...   ");
    EndBusy();
}

TEST_F(BusyTest, BarSitsInsideTheStatusBarOnTheRightHalf) {
    ASSERT_NE(window, nullptr);
    const QScreen* screen = window->screen();
    ASSERT_NE(screen, nullptr);
    const QRect available = screen->availableGeometry();
    // Maximised as the program opens it, and a small window after the user shrank it.
    for (const QSize size : {available.size(), QSize(400, 300)}) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        window->showNormal();
        window->resize(size);
        // Lets the pending resize and layout events run, so that BeginBusy and the geometry read
        // below work with the new size.
        QApplication::processEvents();
        BeginBusy();
        const QRect bar = window->progressBar_->geometry();
        const QRect status = window->statusBar_->geometry();
        EXPECT_TRUE(status.contains(bar)) << "bar " << bar.x() << "," << bar.y() << " " << bar.width() << "x"
                                          << bar.height() << " status " << status.y() << "+" << status.height();
        // QRect::right() is x + width - 1, so in a window 400 wide the last column allowed is 399.
        EXPECT_LE(bar.right(), window->width() - 1);
        EXPECT_GE(bar.x(), window->width() / 4);  // the right half, clear of the busy text
        EXPECT_GT(bar.width(), 0);
        EndBusy();
    }
}

TEST(BusyWithoutWindow, OnlyThePointerChanges) {
    // The test relies on no earlier test having left a main window open; with one, the calls below
    // would reach its widgets.
    ASSERT_EQ(MainWindow(), nullptr);
    BeginBusy();
    SetBusyText("ignored");
    SetBusyProgress(10);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    EndBusy();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
}  // namespace corvanel::test
