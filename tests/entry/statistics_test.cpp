// Statistics entry: the sections listed, entries saved into madata.vts and the report, and
// the Statistics command's check from the menu and the toolbar.
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include "entry/commands.h"
#include "entry/entry_fixture.h"
#include "entry/statistics_sections.h"
#include "entry/stats_entry.h"
#include "platform/book.h"
#include "session/command_table.h"
#include "session/main_window.h"
#include "session/session_state.h"
#include "workbooks/mahead.h"
#include "support/named_cells.h"
#include "workbooks/madata.h"
#include "workbooks/mareport.h"

namespace corvanel::test {
namespace {

const MessageInfo kNoDepartments{"There are no departments setup in [utilities] [settings]",
                                 "Setup Error", Buttons::OK, Icon::Critical, 1};

// Department 16 (Parts Retail) is statistics section 14: its first line is MA row 2795,
// which the report's parts block shows on the department's sheet.
constexpr int kPartsRetailSection = 14, kPartsRetailFirst = 2795;
constexpr int kPartsRetailSheet = mahead::DepartmentOfStatistics(kPartsRetailSection);
static_assert(kPartsRetailSheet == mareport::kFirstPartsSheet);

void Choose(QDialog& w, const std::string& caption) {
    auto* combo = Find<QComboBox>(w, "Combo1");
    ASSERT_NE(combo, nullptr);
    const int i = combo->findText(QString::fromStdString(caption));
    ASSERT_GE(i, 0) << caption;
    emit combo->activated(i);
}

using mahead::ListTable;
using mahead::MaLines;
using mahead::StatisticsTitleRow;
namespace ma_col = mahead::ma_col;

bool Enabled(QDialog& w, const std::string& name) {
    QWidget* b = FindWidget(w, name);
    return b && b->isEnabled();
}

TEST(StatisticsSectionsTest, ListsWhatIsInUse) {
    TestRoot root;
    struct Case {
        const char* what;
        std::function<void(Book&)> change;
        std::size_t count;
        std::string first, last;
    };
    const Case cases[] = {
        // Departments 3-18 are in use in the template, 19 and 20 not.
        {"template", [](Book&) {}, 25, "New Cars", "Personnel 7"},
        {"department 3 not in use", [](Book& h) { SetCellText(h, ListTable.DepartmentUsed(3), "N"); },
         24, "New Commercials", "Personnel 7"},
        {"flag must be exactly Y", [](Book& h) { SetCellText(h, ListTable.DepartmentUsed(3), "y"); },
         24, "New Commercials", "Personnel 7"},
        {"no personnel",
         [](Book& h) { SetCellText(h, MaLines.At(mahead::kPersonnelRow, ma_col::Used), "Not Used"); },
         18, "New Cars", "General - Vehicle Registrations"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Book head;
        head.ReadFile(root.File("mahead.vts"));
        c.change(head);
        const auto list = StatisticsSections(head);
        ASSERT_EQ(list.size(), c.count);
        EXPECT_EQ(list.front().caption, c.first);
        EXPECT_EQ(list.back().caption, c.last);
    }
    EXPECT_EQ(StatisticsFirstRow(1), 2405);
    EXPECT_EQ(StatisticsFirstRow(20), 2975);
    EXPECT_EQ(StatisticsFirstRow(27), 3149);
    EXPECT_EQ(StatisticsLastRow(26), 3148);
    EXPECT_EQ(StatisticsLastRow(27), 3156);
}

class StatisticsTest : public EntryTest {};

TEST_F(StatisticsTest, EntriesAreSavedIntoTheDataAndTheReport) {
    Drive("StatsEntry", [&](QDialog& w) {
        EXPECT_EQ(TextOf(w, "Section"), "NEW CARS STATISTICS");
        EXPECT_FALSE(Enabled(w, "Previous"));
        Choose(w, "Parts Retail");
        EXPECT_EQ(Session().StatsSection, kPartsRetailSection);
        EXPECT_EQ(TextOf(w, "Label4(1)"), "UNITS SOLD");
        // The manual boxes take no typing until Enter, and show it.
        EXPECT_FALSE(Enabled(w, "Text2(1)"));
        Click(w, "Enter");
        EXPECT_TRUE(Enabled(w, "Text2(1)"));
        EXPECT_FALSE(Enabled(w, "StatCancel"));
        SetText(w, "Text2(1)", "4321");
        SetText(w, "Text2(2)", "");
        Click(w, "Update");
        EXPECT_EQ(TextOf(w, "Text3(1)"), "4321");
        EXPECT_EQ(TextOf(w, "Text2(2)"), "0");
        // A second section, updated too, is saved with the first.
        Choose(w, "General");
        Click(w, "Enter");
        SetText(w, "Text2(1)", "21");
        Click(w, "Update");
        Click(w, "StatsOK");
        EXPECT_EQ(w.result(), QDialog::Accepted);
    });
    StatisticsEntryWindow::Open(nullptr);
    dialogs.Verify();

    using madata::MaCell;
    namespace ma = madata::ma;
    const std::string data = Site("madata.vts");
    EXPECT_EQ(CellNumberOf(data, MaCell(kPartsRetailFirst, ma::Manual)), 4321);
    EXPECT_EQ(CellTextOf(data, MaCell(kPartsRetailFirst + 1, ma::Manual)), "0");
    const int general = StatisticsTitleRow(mahead::kGeneralStatistics) + 1;
    EXPECT_EQ(CellNumberOf(data, MaCell(general, ma::Manual)), 21);
    EXPECT_EQ(CellNumberOf(data, MaCell(kPartsRetailFirst, ma::Total)), 4321);
    Book report;
    report.ReadFile(Site("mareport.vts"));
    // Somewhere in the top of the parts block.
    bool shown = false;
    for (int r = mareport::kFirstBlockRow; r <= 12 && !shown; ++r)
        for (int c = 1; c <= 40 && !shown; ++c)
            shown = report.CellValue(kPartsRetailSheet, r, c).IsNumber() &&
                    report.CellNumber(kPartsRetailSheet, r, c) == 4321;
    EXPECT_TRUE(shown) << "the report's parts block does not show the statistic";
}

TEST_F(StatisticsTest, CancelAfterUpdateWritesNothing) {
    const auto before = Snapshot();
    Drive("StatsEntry", [&](QDialog& w) {
        Click(w, "Enter");
        SetText(w, "Text2(1)", "99");
        Click(w, "Update");
        Click(w, "StatCancel");
        EXPECT_EQ(w.result(), QDialog::Rejected);
    });
    StatisticsEntryWindow::Open(nullptr);
    dialogs.Verify();
    EXPECT_EQ(Snapshot(), before);
}

// Departments 1 and 2 in use give the window nothing: the menu's check passes, yet neither
// way in opens the window (nor crashes on its empty list).
TEST_F(StatisticsTest, MenuAndToolbarRefuseAnEmptyList) {
    WithBook(Site("mahead.vts"), [](Book& h) {
        for (int k = 1; k <= mahead::kDepartmentStatistics; ++k)
            SetCellText(h, ListTable.DepartmentUsed(mahead::DepartmentOfStatistics(k)), "N");
        for (int row : {StatisticsTitleRow(mahead::kGeneralStatistics),
                        StatisticsTitleRow(mahead::kRegistrationStatistics), mahead::kPersonnelRow})
            SetCellText(h, MaLines.At(row, ma_col::Used), "Not Used");
    });
    CommandTable table;
    RegisterEntryCommands(table);
    Corvanel main;
    for (const char* name : {"mnuStatistics", "Statistics"}) {
        SCOPED_TRACE(name);
        dialogs.ExpectMessage(kNoDepartments, AnswerOK);
        const CommandTable::Handler* handler = table.Find(name);
        ASSERT_NE(handler, nullptr);
        (*handler)(main);
        dialogs.Verify();
    }
    EXPECT_TRUE(dialogs.Modals().empty());
}

TEST_F(StatisticsTest, MenuAndToolbarOpenTheWindowWhenSomethingIsListed) {
    CommandTable table;
    RegisterEntryCommands(table);
    Corvanel main;
    for (const char* name : {"mnuStatistics", "Statistics"}) {
        SCOPED_TRACE(name);
        Drive("StatsEntry", [](QDialog& w) { Click(w, "StatCancel"); });
        (*table.Find(name))(main);
        dialogs.Verify();
    }
}

// The menu counts the departments in use, H5:H25; the toolbar button does not, so with
// none in use it still opens the window on the general and personnel sections.
TEST_F(StatisticsTest, OnlyTheMenuChecksTheDepartments) {
    WithBook(Site("mahead.vts"), [](Book& h) {
        for (int d = 1; d <= mahead::kDepartments; ++d) SetCellText(h, ListTable.DepartmentUsed(d), "N");
    });
    CommandTable table;
    RegisterEntryCommands(table);
    Corvanel main;
    dialogs.ExpectMessage(kNoDepartments, AnswerOK);
    (*table.Find("mnuStatistics"))(main);
    dialogs.Verify();
    EXPECT_TRUE(dialogs.Modals().empty());

    Drive("StatsEntry", [](QDialog& w) {
        auto* combo = Find<QComboBox>(w, "Combo1");
        ASSERT_NE(combo, nullptr);
        EXPECT_EQ(combo->itemText(0).toStdString(), "General");
        Click(w, "StatCancel");
    });
    (*table.Find("Statistics"))(main);
    dialogs.Verify();
}

TEST_F(StatisticsTest, SectionsNotInUseCannotBeEntered) {
    WithBook(Site("mahead.vts"), [](Book& h) {
        // Every line of New Cars (section 1) out of use; the title row of New Commercials
        // (section 2) out of use.
        for (int i = 1; i <= mahead::kStatisticsLines; ++i)
            SetCellText(h, MaLines.At(StatisticsTitleRow(1) + i, ma_col::Used), "Not Used");
        SetCellText(h, MaLines.At(StatisticsTitleRow(2), ma_col::Used), "Not Used");
    });
    Drive("StatsEntry", [&](QDialog& w) {
        for (const char* caption : {"New Cars", "New Commercials"}) {
            SCOPED_TRACE(caption);
            Choose(w, caption);
            EXPECT_EQ(TextOf(w, "Section"), "NO STATISTICS FOR THIS DEPARTMENT");
            EXPECT_FALSE(Enabled(w, "Enter"));
        }
        Choose(w, "Personnel 7");
        EXPECT_EQ(TextOf(w, "Section"), "PERSONNEL");
        EXPECT_EQ(Session().LastRow, mahead::kLastPersonnelRow);
        EXPECT_FALSE(Enabled(w, "NextButton"));
        Click(w, "StatCancel");
    });
    StatisticsEntryWindow::Open(nullptr);
    dialogs.Verify();
}

// Return in a manual box moves on as Tab does: from the last shown box to Update, where a
// further Return applies the entries.
TEST_F(StatisticsTest, ReturnMovesToTheNextBoxAndThenToUpdate) {
    Drive("StatsEntry", [&](QDialog& w) {
        Click(w, "Enter");
        EXPECT_EQ(FocusName(w), "Text2(1)");
        PressKey(w, "Text2(1)", Qt::Key_Return);
        EXPECT_EQ(FocusName(w), "Text2(2)");
        int last = 0;
        for (int i = 1; i <= 25; ++i)
            if (FindWidget(w, "Text2(" + std::to_string(i) + ")")->isVisible()) last = i;
        ASSERT_GT(last, 2);
        PressKey(w, "Text2(" + std::to_string(last) + ")", Qt::Key_Return);
        EXPECT_EQ(FocusName(w), "Update");
        Click(w, "Update");
        Click(w, "StatCancel");
    });
    StatisticsEntryWindow::Open(nullptr);
    dialogs.Verify();
}

}  // namespace
}  // namespace corvanel::test
