// The figures typed in Statistics, Schedules and Account Analysis read as accountants type
// them, and every save of these windows writes only under the company lock and never over
// a file changed since the window read it. On the demo company after a real Generate.
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "entry/anal_entry.h"
#include "entry/anal_set.h"
#include "entry/anal_settings.h"
#include "entry/change_data.h"
#include "entry/entry_fixture.h"
#include "entry/entry_support.h"
#include "entry/sched_entry.h"
#include "entry/stats_entry.h"
#include "platform/book.h"
#include "platform/read_stamps.h"
#include "session/session_state.h"
#include "support/named_cells.h"
#include "support/other_program.h"
#include "workbooks/madata.h"
#include "workbooks/maparam.h"

namespace corvanel::test {
namespace {

using workbooks::Cell;

// One of the three windows: how to open it, reach a section with boxes, save and close it,
// and where slot i's manual figure is stored.
struct EntryWindow {
    const char* name;       // its object name
    const char* title;      // the title of its messages
    const char* operation;  // what the lock refusal calls its save
    std::function<void()> open;
    std::function<void(QDialog&)> toSection;
    std::function<Cell(int row)> cell;
    std::function<Book&(QDialog&)> data;  // the window's own madata.vts
};

void ChooseSection(QDialog& w, const std::string& caption) {
    auto* combo = Find<QComboBox>(w, "Combo1");
    ASSERT_NE(combo, nullptr);
    const int i = combo->findText(QString::fromStdString(caption));
    ASSERT_GE(i, 0) << caption;
    emit combo->activated(i);
}

std::vector<EntryWindow> Windows() {
    return {
        {"StatsEntry", "Statistics Entry", "Statistics",
         [] { StatisticsEntryWindow::Open(nullptr); },
         [](QDialog& w) { ChooseSection(w, "Parts Retail"); },
         [](int row) { return madata::MaCell(row, madata::ma::Manual); },
         [](QDialog& w) -> Book& { return static_cast<StatisticsEntryWindow&>(w).MaData; }},
        {"SchedEnt", "Schedule Entry", "Schedules", [] { ScheduleEntryWindow::Open(nullptr); },
         [](QDialog&) {}, [](int row) { return madata::ShCell(row, madata::sh::Entry); },
         [](QDialog& w) -> Book& { return static_cast<ScheduleEntryWindow&>(w).MaData; }},
        {"AnalEntry", "Account Analysis Entry", "Account Analysis",
         [] { AnalysisEntryWindow::Open(nullptr); }, [](QDialog&) {},
         [](int row) { return madata::ShCell(row, madata::sh::Entry); },
         [](QDialog& w) -> Book& { return static_cast<AnalysisEntryWindow&>(w).MaData; }},
    };
}

std::string Box(int i) { return "Text2(" + std::to_string(i) + ")"; }

// The shownSlots whose manual box is shown, after Enter.
std::vector<int> ShownSlots(QDialog& w) {
    std::vector<int> shown;
    for (int i = 1; i <= 25; ++i)
        if (auto* box = w.findChild<QLineEdit*>(QString::fromStdString(Box(i)));
            box && !box->isHidden())
            shown.push_back(i);
    return shown;
}

bool Enabled(QDialog& w, const std::string& name) {
    QWidget* b = FindWidget(w, name);
    return b && b->isEnabled();
}

// Closes the window as it stands, without its Cancel's own messages.
void Close(QDialog& w) { w.QDialog::reject(); }

class EntrySavesTest : public EntryTest {
protected:
    EntrySavesTest() {
        // Account analysis report 1 in use at the site, so that its window lists something.
        AnalysisSettings settings;
        settings.headings[0] = "STOCK ANALYSIS";
        settings.used[0] = true;
        SaveAnalysisSettings(settings, Session());
    }
    // Opens the window, goes to its section and Enter, and plays `drive`.
    void Run(const EntryWindow& win, const std::function<void(QDialog&)>& drive) {
        Drive(win.name, [&](QDialog& w) {
            win.toSection(w);
            Click(w, "Enter");
            drive(w);
        });
        win.open();
        dialogs.Verify();
    }
};

// The company's number format as it is read when the company opens.
void UseNumberFormat(const std::string& company, bool nonUk) {
    WithBook(company + "maparam.vts", [&](Book& p) { SetCellText(p, maparam::NonUkNumbers, nonUk ? "Y" : "N"); });
    Book param;
    param.ReadFile(company + "maparam.vts");
    TakeCompanySettings(param, company);
}

TEST_F(EntrySavesTest, AmountsAreReadAsAccountantsTypeThem) {
    struct Typed {
        const char* text;
        double stored;
        const char* shown;  // the box after Update
    };
    struct Format {
        bool nonUk;
        std::vector<Typed> typed;
    };
    const std::vector<Format> formats = {
        {false,
         {{"1,000", 1000, "1000"}, {"\xC2\xA3" "250", 250, "250"}, {"(40)", -40, "-40"},
          {"-1,234.56", -1234.56, "-1234.56"}, {"1.234", 1.234, "1.234"}}},
        // "0.000,00": the point groups thousands, the comma is the decimal sign, both ways.
        {true,
         {{"1.000", 1000, "1000"}, {"(12,5)", -12.5, "-12,5"}, {"\xC2\xA3" "250", 250, "250"},
          {"-1.234,56", -1234.56, "-1234,56"}, {"1.234", 1234, "1234"}}},
    };
    for (const Format& format : formats) {
        SCOPED_TRACE(format.nonUk ? "non-UK numbers" : "UK numbers");
        UseNumberFormat(company_, format.nonUk);
        const std::vector<Typed>& typed = format.typed;
        for (const EntryWindow& win : Windows()) {
            SCOPED_TRACE(win.name);
            std::vector<int> rows;
            Run(win, [&](QDialog& w) {
                const std::vector<int> shownSlots = ShownSlots(w);
                ASSERT_GE(shownSlots.size(), typed.size());
                for (std::size_t k = 0; k < typed.size(); ++k) {
                    SetText(w, Box(shownSlots[k]), typed[k].text);
                    rows.push_back(Session().FirstRow + shownSlots[k] - 1);
                }
                Click(w, "Update");
                EXPECT_TRUE(Enabled(w, "Save"));
                for (std::size_t k = 0; k < typed.size(); ++k)
                    EXPECT_EQ(TextOf(w, Box(shownSlots[k])), typed[k].shown) << typed[k].text;
                // What the boxes show reads back as the same figures.
                Click(w, "Enter");
                Click(w, "Update");
                for (std::size_t k = 0; k < typed.size(); ++k)
                    EXPECT_EQ(TextOf(w, Box(shownSlots[k])), typed[k].shown) << typed[k].text;
                Click(w, "Save");
                Close(w);
            });
            ASSERT_EQ(rows.size(), typed.size());
            Book data;
            data.ReadFile(Site("madata.vts"));
            for (std::size_t k = 0; k < typed.size(); ++k) {
                const Cell c = win.cell(rows[k]);
                EXPECT_TRUE(data.CellValue(c.sheet, c.row, c.col).IsNumber()) << typed[k].text;
                EXPECT_EQ(CellNumber(data, c), typed[k].stored) << typed[k].text;
            }
        }
    }
}

// Text that is no amount is refused with the window's message; the entry goes on, nothing
// reaches the window's workbook, and nothing is written.
TEST_F(EntrySavesTest, TextThatIsNoAmountIsRefused) {
    const std::vector<std::string> bad = {"12abc", "1,00", "\xC2\xA3", "(40", "--5", "1.000,50", "99999999999999999999"};
    for (const EntryWindow& win : Windows()) {
        SCOPED_TRACE(win.name);
        const auto before = Snapshot();
        Then([&] {
            for (const std::string& text : bad)
                dialogs.ExpectMessageContaining(
                    {NotAnAmount(text) + " for ", win.title, Buttons::OK, Icon::Exclamation, 1},
                    AnswerOK);
        });
        Run(win, [&](QDialog& w) {
            const std::vector<int> shownSlots = ShownSlots(w);
            ASSERT_FALSE(shownSlots.empty());
            const Cell c = win.cell(Session().FirstRow + shownSlots[0] - 1);
            const std::string stored = CellEntry(win.data(w), c);
            for (const std::string& text : bad) {
                SetText(w, Box(shownSlots[0]), text);
                Click(w, "Update");
                EXPECT_TRUE(Enabled(w, "Update")) << text;
                EXPECT_FALSE(Enabled(w, "Save")) << text;
                EXPECT_EQ(FocusName(w), Box(shownSlots[0])) << text;
                EXPECT_EQ(CellEntry(win.data(w), c), stored) << text;
            }
            Close(w);
        });
        EXPECT_EQ(Snapshot(), before);
    }
}

// Another program holds the company (a month end): the save is refused with the message
// naming it, and every file stays as it was.
TEST_F(EntrySavesTest, SaveWhileAnotherProgramHoldsTheCompanyWritesNothing) {
    for (const EntryWindow& win : Windows()) {
        SCOPED_TRACE(win.name);
        const auto before = Snapshot();
        Then([&] {
            dialogs.ExpectMessage({std::string(win.operation) +
                                       " cannot start - Month End is already running for this "
                                       "company in another Corvanel window. Try again when it "
                                       "has finished.",
                                   win.title, Buttons::OK, Icon::Exclamation, 1},
                                  AnswerOK);
        });
        Run(win, [&](QDialog& w) {
            SetText(w, Box(ShownSlots(w).at(0)), "77");
            Click(w, "Update");
            OtherProgram monthEnd(company_, "Month End");
            ASSERT_TRUE(monthEnd.Holds());
            Click(w, "Save");
            EXPECT_TRUE(w.isVisible());
            Close(w);
        });
        EXPECT_EQ(Snapshot(), before);
    }
}

// Another writer changed the site's data while the window was open: its older copy is not
// written back.
TEST_F(EntrySavesTest, SaveOverAnotherWritersChangeIsRefused) {
    for (const EntryWindow& win : Windows()) {
        SCOPED_TRACE(win.name);
        const std::string dataPath = Site("madata.vts");
        std::map<std::string, std::string> afterOther;
        Then([&] {
            dialogs.ExpectMessage(
                {ChangedFileMessage(dataPath), win.title, Buttons::OK, Icon::Exclamation, 1},
                AnswerOK);
        });
        Run(win, [&](QDialog& w) {
            SetText(w, Box(ShownSlots(w).at(0)), "77");
            Click(w, "Update");
            // A change of its own for each window: the same bytes again would be no change.
            WithBook(dataPath, [&](Book& b) {
                SetCellText(b, madata::ControlsTitle, std::string("OTHER USER ") + win.name);
            });
            afterOther = Snapshot();
            Click(w, "Save");
            Close(w);
        });
        EXPECT_EQ(Snapshot(), afterOther);
        EXPECT_EQ(CellTextOf(dataPath, madata::ControlsTitle), std::string("OTHER USER ") + win.name);
    }
}

// A window that stays open after its own save may save again: its own write is not taken
// for another writer's.
TEST_F(EntrySavesTest, SecondSaveOfOneWindowIsNotRefused) {
    for (const EntryWindow& win : Windows()) {
        SCOPED_TRACE(win.name);
        int row = 0, slot = 0;
        Run(win, [&](QDialog& w) {
            slot = ShownSlots(w).at(0);
            row = Session().FirstRow + slot - 1;
            SetText(w, Box(slot), "5");
            Click(w, "Update");
            Click(w, "Save");
            Click(w, "Enter");
            SetText(w, Box(slot), "6");
            Click(w, "Update");
            Click(w, "Save");
            Close(w);
        });
        EXPECT_EQ(CellNumberOf(Site("madata.vts"), win.cell(row)), 6);
    }
}

// The other windows that read at opening and write at Save: Change Data (schedule history)
// and the account analysis settings. Each save is refused while another program holds the
// company, and over a file changed since the window read it; nothing is written either way.
TEST_F(EntrySavesTest, ChangeDataAndAnalysisSettingsFollowTheSameRule) {
    const InputInfo equally{"Enter value to be used in all months", "Monthly Value Entry", ""};
    struct Window {
        const char* name;
        const char* title;
        const char* operation;
        std::string file;  // a file the window read
        std::function<void()> open;
        std::function<void()> typed;  // the inputs its drive asks for
        std::function<void(QDialog&)> edit;
        const char* save;
    };
    const std::vector<Window> windows = {
        {"ChgeData", "Change Schedule History", "Change Data", Site("madata.vts"),
         [] {
             // The schedule history is the Dravel layout's.
             Session().LayoutGroup = Layout::Dravel;
             ChangeDataWindow::Open(ChangedData::ScheduleHistory, nullptr);
         },
         [&] { dialogs.ExpectInput(equally, "40"); }, [](QDialog& w) { Click(w, "Equally"); },
         "Save"},
        {"AnalSet", "Account Analysis Settings", "Analysis Settings", Company("maparam.vts"),
         [] { AnalysisSettingsWindow::Open(nullptr); }, [] {},
         [](QDialog& w) {
             Find<QTabWidget>(w, "SSTab1")->setCurrentIndex(1);
             SetText(w, "Text1(1)", "TYRES");
         },
         "Save"},
    };
    for (const Window& win : windows) {
        for (const bool locked : {true, false}) {
            SCOPED_TRACE(std::string(win.name) + (locked ? " locked" : " changed"));
            std::map<std::string, std::string> before;
            Then([&] {
                win.typed();
                if (locked)
                    dialogs.ExpectMessage({std::string(win.operation) +
                                               " cannot start - Month End is already running "
                                               "for this company in another Corvanel window. "
                                               "Try again when it has finished.",
                                           win.title, Buttons::OK, Icon::Exclamation, 1},
                                          AnswerOK);
                else
                    dialogs.ExpectMessage({ChangedFileMessage(win.file), win.title, Buttons::OK,
                                           Icon::Exclamation, 1},
                                          AnswerOK);
            });
            Drive(win.name, [&](QDialog& w) {
                win.edit(w);
                std::optional<OtherProgram> monthEnd;
                if (locked) monthEnd.emplace(company_, "Month End");
                else WithBook(win.file, [&](Book& b) { b.SetCellText(1, 1, 60, win.name); });
                before = Snapshot();
                Click(w, win.save);
                EXPECT_TRUE(w.isVisible());
                Close(w);
            });
            const Layout layout = Session().LayoutGroup;
            win.open();
            Session().LayoutGroup = layout;
            dialogs.Verify();
            EXPECT_EQ(Snapshot(), before);
        }
    }
}

}  // namespace
}  // namespace corvanel::test
