// Schedule entry: entries saved with the month's copy of the totals and the report, the
// control-total warning, Cancel, the controls print, the validation jump, the bad-debt
// cross-checks and the Schedules command's check.
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <cmath>

#include "entry/commands.h"
#include "entry/entry_fixture.h"
#include "entry/sched_entry.h"
#include "entry/sched_sections.h"
#include "viewing/view_file.h"
#include "platform/book.h"
#include "session/command_table.h"
#include "session/main_window.h"
#include "session/session_state.h"
#include "support/named_cells.h"
#include "support/pdf_prints.h"
#include "support/screen_check.h"
#include "workbooks/madate.h"
#include "workbooks/madata.h"
#include "workbooks/maparam.h"

namespace corvanel::test {
namespace {

constexpr int kControlRow = 110;  // the test's own control-total row of sheet 2

using madata::MonthTotalCol;
using madata::ShCell;
namespace sh = madata::sh;
// Column E of the test's control-total row.
constexpr workbooks::Cell kControl{madata::kControls, kControlRow, madata::ControlTotal.col};

// Expected control-total message. The caller passes the total as already rounded and grouped text,
// so an entry of 12.5 is expected as Warning("13"). \xC2\xA3 is the pound sign in UTF-8, and the
// space after it also ends the hex escape.
MessageInfo Warning(const std::string& total) {
    return {"Schedule controls total to \xC2\xA3 " + total +
                " - they must be zero before schedules can be printed",
            "Schedule Control Difference", Buttons::OK, Icon::Exclamation, 1};
}

TEST(ScheduleControlWarning, ShowsTheTotalAsTheControlBoxDoes) {
    const struct { double total; const char* shown; } cases[] = {
        {5430939.79, "5,430,940"}, {-250, "-250"}, {12.5, "13"}, {1000, "1,000"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(ControlTotalText(c.total), c.shown);
        EXPECT_EQ(ControlWarning(c.total), Warning(c.shown).text);
    }
}

// Prepares the site's workbooks on disk before a window exists, so the window under test loads
// them already changed. A test hands the messages it expects to Then, calls Open with the steps to
// take, and afterwards reads the saved files.
class SchedulesTest : public EntryTest {
protected:
    // The control total made the total of the first listed section's first line, with no
    // entry of the demo's left on it, so that each test decides whether the controls agree.
    SchedulesTest() {
        // The line is taken from the section list itself, not fixed as a number, because the
        // window opens on the first section and Type fills that section's first box.
        Book head;
        head.ReadFile(Site("mahead.vts"));
        const auto sections = ScheduleSections(head);
        // An ASSERT cannot be used in a constructor, since it returns a value from it; hence the
        // EXPECT and the separate return. line_ and period_ then both stay 0.
        EXPECT_FALSE(sections.empty());
        if (sections.empty()) return;
        line_ = sections.front().firstRow;
        WithBook(Site("madata.vts"), [&](Book& b) {
            // ClearRange is given no sheet, only rows and columns, so the data sheet has to be the
            // active one first.
            b.SetActiveSheet(madata::kData);
            b.ClearRange(line_, sh::Entry, line_, sh::Entry, ClearKind::Contents);
            // The column is named here by its letter, so this text does not follow a change to the
            // sh column constants.
            SetCellFormula(b, kControl, "AccountsData!AF" + std::to_string(line_));
            // Makes row 110 the control-total row; kControl, which the tests read back, lies on
            // the same row.
            SetCellNumber(b, madata::ControlTotalRow, kControlRow);
        });
        period_ = static_cast<int>(CellNumberOf(Company("madate.vts"), madate::CurrentPeriod));
    }
    // The steps are registered before the window opens, because they run while it is open. Verify
    // comes last, once every dialog the test expects has had its chance to appear.
    void Open(const std::function<void(QDialog&)>& drive) {
        Drive("SchedEnt", drive);
        ScheduleEntryWindow::Open(nullptr);
        dialogs.Verify();
    }
    // Puts an amount into the first line's manual box and applies it. Update has to end the
    // sequence: until then Save, SchedOK and SchedCancel are disabled. Nothing reaches madata.vts
    // yet.
    static void Type(QDialog& w, const std::string& amount) {
        Click(w, "Enter");
        SetText(w, "Text2(1)", amount);
        Click(w, "Update");
    }
    int line_ = 0, period_ = 0;
};

// Every section of the demo's schedules as drawn: each total whole, with thousands
// (BALANCE CARRIED FORWARD's runs to millions).
TEST_F(SchedulesTest, EverySectionShowsItsFiguresWhole) {
    Open([&](QDialog& w) {
        auto* sections = Find<QComboBox>(w, "Combo1");
        ASSERT_NE(sections, nullptr);
        ASSERT_GT(sections->count(), 1);
        w.show();
        int millions = 0;
        for (int i = 0; i < sections->count(); ++i) {
            SCOPED_TRACE(sections->itemText(i).toStdString());
            sections->setCurrentIndex(i);
            // Qt emits activated only for a user's choice, not for setCurrentIndex, so the signal
            // is sent by hand.
            emit sections->activated(i);
            // Lets pending layout and paint events run, so that the screen is checked as drawn for
            // this section.
            QApplication::processEvents();
            const std::vector<std::string> faults = ScreenFaults(w);
            EXPECT_TRUE(faults.empty()) << Lines(faults);
            for (int k = 1; k <= 20; ++k) {
                auto* total = w.findChild<QLineEdit*>("Text3(" + QString::number(k) + ")");
                if (!total || !total->isVisibleTo(&w) || std::fabs(total->text().remove(',').toDouble()) < 1e6) continue;
                // From one million up to just under a thousand million a whole figure has exactly
                // two commas, as in 1,234,567.
                EXPECT_EQ(total->text().count(','), 2) << total->text().toStdString();
                ++millions;
            }
        }
        // Without this the test would pass even if no large total had been looked at.
        EXPECT_GT(millions, 0) << "no total of a million pounds or more was seen";
        Click(w, "SchedCancel");
    });
}

TEST_F(SchedulesTest, SaveExitWithADifferenceWarnsAndStillSaves) {
    // Taken before the window opens, to show at the end that saving rewrote the report.
    const std::string report = Bytes(Site("mareport.vts"));
    Then([&] {
        dialogs.ExpectMessage(Warning("13"), AnswerOK);  // as the control box shows 12.5
    });
    Open([&](QDialog& w) {
        Type(w, "12.5");
        EXPECT_EQ(TextOf(w, "Text4"), "13");
        EXPECT_TRUE(static_cast<ScheduleEntryWindow&>(w).UnsavedEntries());
        Click(w, "SchedOK");
        EXPECT_EQ(w.result(), QDialog::Accepted);
        EXPECT_FALSE(static_cast<ScheduleEntryWindow&>(w).UnsavedEntries());
    });
    const std::string data = Site("madata.vts");
    EXPECT_EQ(CellNumberOf(data, ShCell(line_, sh::Entry)), 12.5);
    const double total = CellNumberOf(data, ShCell(line_, sh::Total));
    // The line's total is the manual entry plus the ledger figure, and the current period's month
    // column must hold the same amount after the save.
    EXPECT_EQ(total, 12.5 + CellNumberOf(data, ShCell(line_, sh::Ledger)));
    EXPECT_EQ(CellNumberOf(data, ShCell(line_, MonthTotalCol(period_))), total);
    EXPECT_EQ(CellNumberOf(data, kControl), 12.5);
    EXPECT_NE(Bytes(Site("mareport.vts")), report);
}

TEST_F(SchedulesTest, SaveExitWithoutADifferenceSaysNothing) {
    Open([&](QDialog& w) {
        const double ledger = CellNumberOf(Site("madata.vts"), ShCell(line_, sh::Ledger));
        // Entering the ledger figure with its sign turned brings the line, and so the control
        // total, to 0. The cast drops any pence, so this works only while the demo's ledger figure
        // is a whole number.
        Type(w, std::to_string(-static_cast<long long>(ledger)));
        EXPECT_EQ(TextOf(w, "Text4"), "0");
        Click(w, "SchedOK");
    });
    EXPECT_EQ(CellNumberOf(Site("madata.vts"), ShCell(line_, MonthTotalCol(period_))), 0);
}

// The warning follows the total as updated in the window, even though the entry is then dropped: 7
// is reported, yet no file in the snapshot may differ.
TEST_F(SchedulesTest, CancelAfterUpdateWarnsAndWritesNothing) {
    const auto before = Snapshot();
    Then([&] {
        dialogs.ExpectMessage(Warning("7"), AnswerOK);
    });
    Open([&](QDialog& w) {
        Type(w, "7");
        Click(w, "SchedCancel");
        EXPECT_EQ(w.result(), QDialog::Rejected);
    });
    EXPECT_EQ(Snapshot(), before);
}

// Save keeps the window open; the Dravel layout keeps its rolling month columns.
TEST_F(SchedulesTest, SaveCopiesTheMonthOutsideTheDravelLayout) {
    struct Case {
        const char* layout;
        bool copied;
    };
    for (const Case& c : {Case{"Standard", true}, Case{"Dravel", false}}) {
        SCOPED_TRACE(c.layout);
        Session().LayoutGroup = LayoutOf(c.layout);
        const std::string data = Site("madata.vts");
        const workbooks::Cell month = ShCell(line_, MonthTotalCol(period_));
        // -1 is a marker. It survives where the month is not copied, and is replaced by the line's
        // total where it is.
        WithBook(data, [&](Book& b) { SetCellNumber(b, month, -1); });
        Open([&](QDialog& w) {
            Type(w, "3");
            Click(w, "Save");
            EXPECT_TRUE(w.isVisible());
            EXPECT_EQ(CellNumberOf(data, ShCell(line_, sh::Entry)), 3);
            // Brings the control total back to 0 so that Cancel gives no warning. This 0 is never
            // saved: the file keeps the entry of 3, and the total compared below comes from that.
            Type(w, "0");
            Click(w, "SchedCancel");
        });
        EXPECT_EQ(CellNumberOf(data, month),
                  c.copied ? CellNumberOf(data, ShCell(line_, sh::Total)) : -1);
    }
}

TEST_F(SchedulesTest, PrintControlsPrintsTheTitledSheetAndPutsItBack) {
    if (!CanReadPdf()) GTEST_SKIP() << "pdftotext is not installed";
    PdfPrints prints(root.File("prints"));
    Then([&] {
        dialogs.ExpectMessageContaining(
            {"The print has been saved as - ", "Print Controls", Buttons::OK, Icon::Information, 1},
            AnswerOK);
    });
    Open([&](QDialog& w) {
        Click(w, "PrintControl");
        // The title and column width are read from the window's own workbook while it is still
        // open, since printing uses a different title, the one looked for in the PDF below.
        auto& window = dynamic_cast<ScheduleEntryWindow&>(w);
        EXPECT_EQ(CellText(window.MaData, madata::ControlsTitle), "SCHEDULE CONTROLS:");
        EXPECT_EQ(window.MaData.ColWidth(madata::ControlTable.Caption(1).col), 7680);
        Click(w, "SchedCancel");
    });
    ASSERT_EQ(prints.Files().size(), 1u);
    const auto pages = PdfPageTexts(prints.Files().front());
    ASSERT_FALSE(pages.empty());
    // The site name is upper-cased through QString so that accented letters change too, which a
    // byte-by-byte conversion of UTF-8 would miss.
    EXPECT_NE(pages.front().find("SCHEDULE CONTROLS - DEMO MOTORS - " +
                                 QString::fromStdString(Session().SiteName).toUpper().toStdString()),
              std::string::npos)
        << pages.front();
}

TEST_F(SchedulesTest, ViewValidationOffersToSavePendingEntries) {
    const std::string data = Site("madata.vts");
    const MessageInfo offer{
        "You must save any changes before the data validation can be viewed - save now?",
        "View Data Validation", Buttons::YesNo, Icon::Exclamation, 1};
    const std::string before = Bytes(data);
    // The same offer comes twice. No leaves madata.vts byte for byte as it was and opens nothing;
    // Yes saves and then opens the validation. The last message comes from Cancel: the entry is
    // saved by then, but the control total is still 4.
    Then([&] {
        dialogs.ExpectMessage(offer, AnswerNo);
        dialogs.ExpectMessage(offer, AnswerYes);
        dialogs.ExpectModal("Validation", [](QDialog& v) { return v.result(); });
        dialogs.ExpectMessage(Warning("4"), AnswerOK);
    });
    Open([&](QDialog& w) {
        Type(w, "4");
        Click(w, "ViewVal");
        EXPECT_EQ(Bytes(data), before);
        Click(w, "ViewVal");
        EXPECT_EQ(CellNumberOf(data, ShCell(line_, sh::Entry)), 4);
        EXPECT_FALSE(static_cast<ScheduleEntryWindow&>(w).UnsavedEntries());
        Click(w, "SchedCancel");
    });
}

// While figures are being entered only Update is open: the viewer with them is not.
TEST_F(SchedulesTest, EnteringClosesEveryButtonButUpdate) {
    Open([&](QDialog& w) {
        // Combo1 is in the list as well, so the section cannot be changed halfway through an
        // entry.
        const std::vector<std::string> browse = {"NextButton", "Previous", "Enter", "View", "ViewSched",
                                                 "PrintControl", "Save", "SchedOK", "SchedCancel", "Combo1"};
        Click(w, "Enter");
        for (const std::string& name : browse) EXPECT_FALSE(FindWidget(w, name)->isEnabled()) << name;
        EXPECT_TRUE(FindWidget(w, "Update")->isEnabled());
        SetText(w, "Text2(1)", "4");
        Click(w, "Update");
        for (const char* name : {"Enter", "View", "ViewSched", "Save", "SchedOK", "SchedCancel"})
            EXPECT_TRUE(FindWidget(w, name)->isEnabled()) << name;
        EXPECT_FALSE(FindWidget(w, "Update")->isEnabled());
        // Calling the base class's reject directly closes the window without going through
        // SchedCancel, which would warn about the control total of 4, a message this test does not
        // expect.
        w.QDialog::reject();
    });
}

TEST_F(SchedulesTest, ViewOffersToSavePendingEntriesThenShowsTheSchedules) {
    const std::string data = Site("madata.vts");
    const MessageInfo offer{"You must save any changes before the schedules can be viewed - save now?",
                            "View Schedules", Buttons::YesNo, Icon::Exclamation, 1};
    const std::string before = Bytes(data);
    std::string title, sheet;
    Then([&] {
        dialogs.ExpectMessage(offer, AnswerNo);
        dialogs.ExpectMessage(offer, AnswerYes);
        dialogs.ExpectModal("ViewFile", [&](QDialog& v) {
            // The title and sheet name are copied out while the viewer is open, because the book
            // belongs to it.
            const Book& shown = static_cast<WorkbookViewWindow&>(v).shownBook_;
            title = v.windowTitle().toStdString();
            sheet = shown.SheetName(shown.ActiveSheet());
            return v.result();
        });
        dialogs.ExpectModal("ViewFile", [](QDialog& v) { return v.result(); });
        dialogs.ExpectMessage(Warning("4"), AnswerOK);
    });
    Open([&](QDialog& w) {
        Type(w, "4");
        Click(w, "ViewSched");
        EXPECT_EQ(Bytes(data), before);
        Click(w, "ViewSched");
        EXPECT_EQ(CellNumberOf(data, ShCell(line_, sh::Entry)), 4);
        EXPECT_EQ(title, "View Accounts Worksheet");
        // At the site's first schedule.
        EXPECT_FALSE(Session().ListText.empty());
        EXPECT_EQ(sheet, Session().ListText);
        // Saved: a second look asks nothing.
        Click(w, "ViewSched");
        Click(w, "SchedCancel");
    });
}

TEST(BadDebtTest, ProvisionsMustEqualTheAgedDebtors) {
    struct Case {
        const char* heading;
        const char* section;
        double provisions, aged;
        std::size_t messages;
    };
    // One penny of difference is enough for a message (1000 against 999.99). The heading must
    // match in capitals, and a section other than the one checked gives none even when the figures
    // differ.
    const Case cases[] = {
        {"AGED GENERAL BAD DEBT PROVISION", "GENERAL AND WARRANTY", 1000, 999.99, 1},
        {"AGED GENERAL BAD DEBT PROVISION", "GENERAL AND WARRANTY", 1000, 1000, 0},
        {"AGED GENERAL BAD DEBT PROVISION", "OTHER", 1000, 999.99, 0},
        {"Aged General Bad Debt Provision", "GENERAL AND WARRANTY", 1000, 999.99, 0},
        {"AGED VEHICLE BAD DEBT PROVISION", "VEHICLE", 50, 40, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.heading) + " / " + c.section);
        Book data;
        data.NewBook();
        const bool vehicle = std::string(c.section) == "VEHICLE";
        // The first and last provision lines and the last aged-debtor line of each check.
        SetCellNumber(data, ShCell(vehicle ? 575 : 545, sh::Total), c.provisions / 2);
        SetCellNumber(data, ShCell(vehicle ? 596 : 560, sh::Total), c.provisions / 2);
        SetCellNumber(data, ShCell(vehicle ? 448 : 202, sh::Total), c.aged);
        const auto messages = BadDebtDifferences(data, c.heading, c.section);
        ASSERT_EQ(messages.size(), c.messages);
        if (!messages.empty()) {
            EXPECT_EQ(messages.front(),
                      std::string("The figures that you have entered in this section do not agree "
                                  "with the ") +
                          (vehicle ? "Vehicle" : "General and Warranty") +
                          " Bad Debt Provisions that you have entered in the Aged Debtor sections - "
                          "Please check your figures and correct as necessary");
        }
    }
}

TEST_F(SchedulesTest, MenuAndToolbarRefuseASiteWithoutSchedules) {
    const int site = Session().SiteNumber;
    WithBook(Company("maparam.vts"), [&](Book& p) {
        // Every schedule is switched off for the current site only, which leaves the section list
        // with nothing to show.
        for (int k = 1; k <= maparam::kSchedules; ++k)
            SetCellText(p, maparam::ScheduleTable.Site(k, site), "N");
    });
    CommandTable table;
    RegisterEntryCommands(table);
    Corvanel main;
    for (const char* name : {"mnuSchedules", "Schedules"}) {
        SCOPED_TRACE(name);
        dialogs.ExpectMessage({"There are no schedules setup in [utilities] [settings]",
                               "Setup Error", Buttons::OK, Icon::Critical, 1},
                              AnswerOK);
        (*table.Find(name))(main);
        // Verified inside the loop, so that each command must give its own message and a missing
        // one is reported under the right name.
        dialogs.Verify();
    }
    // The refusal has to come before the entry window: no modal dialog may have been opened by
    // either command.
    EXPECT_TRUE(dialogs.Modals().empty());
}

}  // namespace
}  // namespace corvanel::test
