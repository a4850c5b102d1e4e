// A user's year in one sitting: the demo company opened once in the main window, and every
// command of the monthly cycle picked from the menus one after another with its defaults.
// Then each command that writes the company's files, followed in the same window by each
// command that reads them: they succeed and show what a freshly opened company shows.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "periodend/file_maint.h"
#include "platform/grid_view.h"
#include "session/main_window.h"
#include "session/session_state.h"
#include "sitting.h"
#include "support/named_cells.h"
#include "workbooks/madate.h"
#include "workbooks/maparam.h"

namespace corvanel::test {
namespace {

class OneSitting : public SittingTest {
public:
    using SittingTest::Run;
    using SittingTest::user;
    using RootTest::root;

    double Period() const { return CellNumberOf(company + "madate.vts", madate::CurrentPeriod); }
    std::string PeriodShown() const { return main->Panel(2)->text().toStdString(); }

    void Generate() {
        Run("mnuGenerate");
        EXPECT_TRUE(user.Saw("Accounts Successfully Generated")) << user.All();
        EXPECT_FALSE(user.Saw("Aborted")) << user.All();
    }
    void MonthEnd() {
        const double period = Period();
        Run("mnuMonthEnd");
        // After December the period reads 1 until the year end.
        EXPECT_EQ(Period(), period == 12 ? 1 : period + 1) << user.All();
        EXPECT_TRUE(user.Saw("Backup is complete")) << user.All();
    }
    // The sheets a viewer showed, by the tab headings DrawnCells writes.
    static int SheetsDrawn(const std::string& drawn) {
        int count = 0;
        for (std::size_t at = drawn.find("\n["); at != std::string::npos; at = drawn.find("\n[", at + 1))
            ++count;
        return count + (drawn.rfind("[", 0) == 0);
    }
};

TEST_F(OneSitting, TheMonthlyCycleAndTheYearEndInOneWindow) {
    ASSERT_NE(Open(), nullptr);
    Generate();

    Run("mnuViewAccounts");
    EXPECT_TRUE(user.Saw("window ViewFile")) << user.All();
    EXPECT_GT(SheetsDrawn(user.drawn), 10) << user.drawn.substr(0, 2000);

    Run("mnuPrintAccounts");
    EXPECT_TRUE(user.Saw("window Printcopies")) << user.All();

    Run("mnuBackup");
    EXPECT_TRUE(user.Saw("Backup is complete")) << user.All();
    Generate();

    Run("mnuRestore");
    EXPECT_TRUE(user.Saw("window RestoreOptions")) << user.All();
    EXPECT_TRUE(user.Saw("restore committed")) << user.All();
    Generate();

    MonthEnd();
    Generate();  // February
    for (int month = 3; month <= 12; ++month) {
        SCOPED_TRACE("month " + std::to_string(month));
        MonthEnd();
        EXPECT_EQ(Period(), month);
        Generate();
        if (HasFailure()) return;
    }
    MonthEnd();
    EXPECT_EQ(CellTextOf(company + "maparam.vts", maparam::YearEndDue), "Y") << user.All();
    EXPECT_NE(PeriodShown().find("RUN YEAR END"), std::string::npos) << PeriodShown();

    Run("mnuYearEnd");
    EXPECT_EQ(Period(), 1) << user.All();
    EXPECT_EQ(CellTextOf(company + "maparam.vts", maparam::YearEndDue), "N") << user.All();
    // The new January, and every reader after the year end as after a fresh opening.
    ReadersMatchAFreshWindow();
}

// Each command that writes the company's files, then in the same window each that reads them.
struct Writer {
    const char* name;
    std::function<void(OneSitting&)> run;
};

class WriterThenReaders : public OneSitting, public ::testing::WithParamInterface<Writer> {};

TEST_P(WriterThenReaders, ReadersShowWhatAFreshlyOpenedCompanyShows) {
    ASSERT_NE(Open(), nullptr);
    GetParam().run(*this);
    ASSERT_FALSE(HasFailure()) << user.All();
    ReadersMatchAFreshWindow();
}

const Writer kWriters[] = {
    {"Generate", [](OneSitting& t) { t.Generate(); }},
    {"Backup",
     [](OneSitting& t) {
         t.Run("mnuBackup");
         EXPECT_TRUE(t.user.Saw("Backup is complete")) << t.user.All();
     }},
    {"Restore",
     [](OneSitting& t) {
         t.Run("mnuBackup");
         t.Run("mnuRestore");
         EXPECT_TRUE(t.user.Saw("window RestoreOptions")) << t.user.All();
         EXPECT_TRUE(t.user.Saw("restore committed")) << t.user.All();
     }},
    {"MonthEnd", [](OneSitting& t) { t.MonthEnd(); }},
    {"RebuildSystem",
     [](OneSitting& t) {
         t.Run("mnuRebuild");
         EXPECT_FALSE(t.user.Saw("Error")) << t.user.All();
     }},
    {"HistoryImport",
     [](OneSitting& t) {
         // Last year's history as another program wrote it, then Rebuild System as the
         // import asks.
         std::filesystem::copy_file(CORVANEL_FIXTURES_DIR "/exports/hist_figures.xlsx", t.root.File("history.xlsx"));
         t.user.pickFile = "history.xlsx";
         t.Run("mnuImportLyr");
         EXPECT_TRUE(t.user.Saw("Last Year History has been successfully imported")) << t.user.All();
         t.Run("mnuRebuild");
     }},
    {"StatisticsSave",
     [](OneSitting& t) {
         t.user.drive["StatsEntry"] = [&t](QDialog& w) {
             auto* sections = Find<QComboBox>(w, "Combo1");
             ASSERT_NE(sections, nullptr);
             const int at = sections->findText("Parts Retail");
             ASSERT_GE(at, 0);
             emit sections->activated(at);
             Click(w, "Enter");
             SetText(w, "Text2(1)", "1,250");
             Click(w, "Update");
             t.user.Clear();
             Click(w, "Save");
             EXPECT_FALSE(t.user.Saw("Error")) << t.user.All();
             w.QDialog::reject();
         };
         t.Run("mnuStatistics");
         EXPECT_TRUE(t.user.drive.empty()) << t.user.All();
     }},
    {"ChangeOfYearEnd",
     [](OneSitting& t) {
         t.Run("mnuChangeYearEnd");
         EXPECT_TRUE(t.user.Saw("window ChangeYEnd")) << t.user.All();
         EXPECT_TRUE(t.user.Saw("Close Year End for")) << t.user.All();
     }},
    {"FileMaintenanceRebuildsTheDatabase",
     [](OneSitting& t) {
         t.Run("mnuFileMaintenenace");
         FileMaintenanceWindow* window = nullptr;
         for (QWidget* w : QApplication::topLevelWidgets())
             if (auto* f = qobject_cast<FileMaintenanceWindow*>(w); f && f->isVisible()) window = f;
         ASSERT_NE(window, nullptr) << t.user.All();
         Click(*window, "SiteFiles");
         Find<QRadioButton>(*window, "Option7")->click();
         t.user.Clear();
         Click(*window, "OK");
         EXPECT_FALSE(t.user.Saw("Error")) << t.user.All();
         window->close();
     }},
};

void PrintTo(const Writer& w, std::ostream* os) { *os << w.name; }

INSTANTIATE_TEST_SUITE_P(Writers, WriterThenReaders, ::testing::ValuesIn(kWriters),
                         [](const ::testing::TestParamInfo<Writer>& info) { return info.param.name; });

}  // namespace
}  // namespace corvanel::test
