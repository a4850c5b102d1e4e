// The Configure window: what each tab shows, what Save writes, the workbooks rebuilt from
// it, the checks that keep a bad value from writing anything, and the period boxes.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "config/config_fixture.h"
#include "config/configure_save.h"
#include "config/configure_window.h"
#include "platform/company_lock.h"
#include "platform/read_stamps.h"
#include "session/command_table.h"
#include "workbooks/madata.h"
#include "workbooks/madate.h"
#include "workbooks/madbase.h"
#include "workbooks/mahead.h"
#include "workbooks/mahist.h"
#include "workbooks/maparam.h"
#include "workbooks/mareport.h"
#include "workbooks/matrend.h"

namespace corvanel::test {
namespace {

using Changed = std::vector<std::string>;
using workbooks::Cell;
namespace mp = maparam;

// A cell no report template fills, marked to tell which workbook the site's report came from.
constexpr Cell kReportMark{mareport::ScheduleSheet(5), 200, 26};

// Tests of a save that fails on a derived workbook expect this message too, ahead of the file
// error, so its appearance does not prove that anything was written.
const MessageInfo kRestart{
    "Some of these settings will not become operative until you restart the application",
    "Configuration Settings", Buttons::OK, Icon::Exclamation, 1};
// Shown by the two period boxes as soon as their text is set. The other boxes are checked on OK,
// with a longer text that begins "Invalid Entry - " and is matched in part.
const MessageInfo kInvalidPeriod{"Invalid Entry", "Entry Error", Buttons::OK, Icon::Exclamation, 1};

int TabOf(QWidget& w) { return Find<QTabWidget>(w, "SSTab1")->currentIndex(); }

// Adds a save that has to succeed, and whole-workbook loading for tests that compare many cells of
// one file.
class ConfigureTest : public ConfigTest {
protected:
    // Opens, lets edit fill the tabs, saves.
    void Save(const std::function<void(QDialog&)>& edit) {
        // Exactly one message, the restart notice, is expected here. A test whose save is refused,
        // or shows a second message, calls OpenConfigure itself.
        OpenConfigure([&](QDialog& w) {
            edit(w);
            Click(w, "OK");
            EXPECT_EQ(w.result(), QDialog::Accepted);
        }, {{kRestart}});
    }
    Book Load(const std::string& path) const {
        Book b;
        b.ReadFile(path);
        return b;
    }
};

TEST_F(ConfigureTest, OpeningShowsEveryTab) {
    // The parameters are changed before the window opens, because it fills its tabs from the
    // workbooks at that point. The stored code SP has to appear as SAP in the combo.
    EditParam([](Book& b) {
        SetCellText(b, mp::SystemCode, "SP");
        SetCellText(b, mp::HeadingsOnSystemMenu, "Y");
        SetCellText(b, mp::SiteDepartmentName(4, kSite), "Own Name");
    });
    int shown = 0;
    // The hook stores the style it is given in a local variable, so it must be cleared before this
    // test returns.
    Hooks().ShowReportSample = [&shown](int style, QWidget*) { shown = style; };
    OpenConfigure([](QDialog& w) {
        EXPECT_EQ(TabOf(w), 0);
        EXPECT_EQ(TextOf(w, "Combo1"), "SAP");
        EXPECT_TRUE(Checked(w, "Check1"));
        EXPECT_TRUE(Checked(w, "Check4"));
        EXPECT_FALSE(Checked(w, "Check(1)"));
        EXPECT_EQ(TextOf(w, "Label16"), "Change Department Names for Main Site");
        EXPECT_EQ(TextOf(w, "Text1(4)"), "Own Name");
        EXPECT_EQ(TextOf(w, "Text2"), "1");
        EXPECT_EQ(TextOf(w, "Text4"), "2026");
        EXPECT_EQ(TextOf(w, "Text5(1)"), "2300");
        EXPECT_EQ(TextOf(w, "Text6(1)"), "2350");
        EXPECT_EQ(TextOf(w, "Text8(1)"), "A1:AG117");
        EXPECT_EQ(TextOf(w, "Text10(1)"), "35");
        EXPECT_TRUE(Find<QRadioButton>(w, "Option1")->isChecked());
        // Named vehicle sections in use, the first one named.
        EXPECT_TRUE(Checked(w, "Check15"));
        EXPECT_TRUE(Checked(w, "Check16(1)"));
        EXPECT_EQ(TextOf(w, "Text11(1)"), "New Cars");
        EXPECT_FALSE(Find<QWidget>(w, "Text11(2)")->isEnabled());
        // The report-style samples open through the viewer's hook.
        QPushButton* sample = Find<QPushButton>(w, "Sample2");
        // A disabled button ignores click(), so this check tells a disabled button apart from a
        // hook that was not called.
        EXPECT_TRUE(sample->isEnabled());
        sample->click();
        Click(w, "Cancel");
    });
    Hooks().ShowReportSample = nullptr;
    // Sample2 has to pass 2 to the hook; a value of 0 would mean the hook was not reached.
    EXPECT_EQ(shown, 2);
}

// Edits all eight tabs in a single save, then reads the results back from maparam, madate, madbase
// and mahead. Boxes left alone are checked as well, such as the fast-fit switch, which is written
// as N.
TEST_F(ConfigureTest, SaveWritesEveryTabToItsCells) {
    Save([](QDialog& w) {
        // This item has to come back as the code IR in the parameters and in the session.
        Find<QComboBox>(w, "Combo1")->setCurrentIndex(12);  // Kerridge - IR2012
        // Has to be an MA line from 5 to 3160, or the save would be refused.
        SetText(w, "Text7", "2383");
        Click(w, "Check8");
        Click(w, "Check(1)");
        ShowTab(w, 1);
        SetText(w, "Text1(2)", "0042 Used");
        // An empty name also takes the department out of use: both workbooks get a blank name and
        // the flag N.
        SetText(w, "Text1(3)", "");
        ShowTab(w, 2);
        SetText(w, "Text4", "2027");
        ShowTab(w, 3);
        SetText(w, "Text5(2)", "2301");
        SetText(w, "Text6(2)", "2351");
        ShowTab(w, 4);
        SetText(w, "Text8(1)", "A1:Z100");
        ShowTab(w, 5);
        SetText(w, "Text9(1)", "A1:R61");
        ShowTab(w, 6);
        Click(w, "Check14");
        SetText(w, "Text10(2)", "9.5");
        ShowTab(w, 7);
        // Ticked before the name is typed, because the name box of a section not in use is
        // disabled.
        Click(w, "Check16(2)");
        SetText(w, "Text11(2)", "Fleet");
        // Section 1 opens ticked, so this click clears it. Its name is then blanked and its flag
        // becomes N.
        Click(w, "Check16(1)");  // section 1 out of use
    });
    struct Expect { Cell cell; std::string text; };
    const std::vector<Expect> param = {
        {mp::SystemCode, "IR"},
        {mp::InterSiteCode, "2383"},
        {mp::NoBackupAtMonthEnd, "Y"},
        {mp::JournalProcessing, "Y"},
        {mp::SiteDepartmentName(2, kSite), "0042 Used"},
        {mp::SiteDepartmentName(3, kSite), ""},
        {mp::DepartmentTable.Site(3, kSite), "N"},
        {mp::DepartmentTable.PrintArea(1), "A1:Z100"},
        {mp::ScheduleTable.PrintArea(1), "A1:R61"},
        {mp::HidePartsSplLines, "Y"},
        {mp::HideFastFitSphLines, "N"},
        {mp::ReportColumnWidth(1), "9.5"},
        {mp::ReportStyle, "1"},
    };
    for (const Expect& c : param) EXPECT_EQ(Param(c.cell), c.text) << c.cell.row << "," << c.cell.col;
    EXPECT_EQ(CellNumberOf(companyFolder + "madate.vts", madate::FirstYear), 2027);
    EXPECT_EQ(CellNumberOf(Site("madbase.vts"), madbase::SwitchDebit(2)), 2301);
    EXPECT_EQ(CellNumberOf(Site("madbase.vts"), madbase::SwitchCredit(2)), 2351);
    using mahead::ListTable;
    // Vehicle section n owns schedule 9 + n. Section 2, named Fleet, gives schedule 11 the name
    // VEHICLE SCHEDULE FLEET, with the section name in capitals. Section 1 is out of use, so
    // schedule 10 falls back to the bare VEHICLE SCHEDULE with the flag N.
    const std::vector<Expect> head = {
        {ListTable.DepartmentName(2), "0042 Used"},
        {ListTable.DepartmentName(3), ""},
        {ListTable.DepartmentUsed(3), "N"},
        {mahead::HidePartsLines, "Y"},
        {mahead::HideFastFitLines, "N"},
        {mahead::NamedVehicleSections, "Y"},
        {mahead::VehicleSectionName(1), ""},
        {mahead::VehicleSectionUsed(1), "N"},
        {ListTable.ScheduleName(10), "VEHICLE SCHEDULE"},
        {ListTable.ScheduleUsed(10), "N"},
        {mahead::VehicleSectionName(2), "Fleet"},
        {mahead::VehicleSectionUsed(2), "Y"},
        {ListTable.ScheduleName(11), "VEHICLE SCHEDULE FLEET"},
        {ListTable.ScheduleUsed(11), "Y"},
    };
    for (const Expect& c : head)
        EXPECT_EQ(CellTextOf(Site("mahead.vts"), c.cell), c.text) << c.cell.row << "," << c.cell.col;
    // A name that looks like a number stays text in both workbooks.
    EXPECT_TRUE(CellValue(Load(companyFolder + "maparam.vts"), mp::SiteDepartmentName(2, kSite)).IsText());
    // The fixture starts the session with the code K, so IR here shows that the save updates the
    // running session as well as the files.
    EXPECT_EQ(Session().SystemCode, "IR");
    EXPECT_TRUE(Session().NoMonthEndBackup);
}

// Changes one department name and checks that the heading lines in mahead are copied afresh to the
// three workbooks that hold copies of them.
TEST_F(ConfigureTest, NewLineColumnsReachHistoryDatabaseAndData) {
    // Stale copies in every derived workbook.
    constexpr int kMaLine = 100, kShLine = 50;
    // Every header sheet of the history gets its own mark, so a copy that misses one sheet is
    // noticed.
    for (int sheet = 1; sheet <= mahist::kLastHeaderSheet; ++sheet)
        WithBook(Site("mahist.vts"),
                 [&](Book& b) { SetCellText(b, mahist::At(sheet, kMaLine, mahist::line::Text), "STALE"); });
    WithBook(Site("madbase.vts"), [](Book& b) { SetCellText(b, madbase::MaText(kMaLine), "STALE"); });
    WithBook(Site("madata.vts"), [](Book& b) {
        SetCellText(b, madata::MaCell(kMaLine, madata::ma::Text), "STALE");
        SetCellText(b, madata::ShCell(kShLine, madata::sh::Text), "STALE");
    });
    Save([](QDialog& w) {
        ShowTab(w, 1);
        SetText(w, "Text1(1)", "Prestige Cars");
    });
    // Each workbook is loaded once, after the save, because the loops below compare thousands of
    // cells.
    const Book head = Load(Site("mahead.vts"));
    EXPECT_EQ(CellText(head, mahead::ListTable.DepartmentName(1)), "Prestige Cars");
    const Book hist = Load(Site("mahist.vts"));
    const Book dbase = Load(Site("madbase.vts"));
    const Book data = Load(Site("madata.vts"));
    // Column i (from 0) of an MA line: the headings' text to trading code reach the data
    // sheet, the text to MA code also the history and the database.
    namespace ma = mahead::ma_col;
    namespace sh = mahead::sh_col;
    // Each unequal cell adds 1, so a broken copy gives one failure with a total instead of
    // thousands of messages.
    int differences = 0;
    // Starts at the caption row, so the column captions are compared along with the lines.
    for (int row = mahead::kLinesCaptionRow; row <= mahead::kLastMaRow; ++row) {
        for (int i = 0; i <= ma::TradingCode - ma::Text; ++i) {
            const std::string line = CellText(head, mahead::MaLines.At(row, ma::Text + i));
            // The same offset i is used in all the workbooks, which holds as long as their columns
            // from the text onwards keep the same order.
            if (i <= ma::Code - ma::Text) {
                for (int sheet = 1; sheet <= mahist::kLastHeaderSheet; ++sheet)
                    differences += CellText(hist, mahist::At(sheet, row, mahist::line::Text + i)) != line;
                differences += CellText(dbase, madbase::List(row, madbase::kMaListCol + i)) != line;
            }
            differences += CellText(data, madata::MaCell(row, madata::ma::Text + i)) != line;
        }
    }
    // Schedule lines are compared with the data workbook alone, from the title row down and from
    // the text to the code.
    for (int row = mahead::SchedulesTitle.row; row <= mahead::kLastShRow; ++row)
        for (int i = 0; i <= sh::Code - sh::Text; ++i)
            differences += CellText(data, madata::ShCell(row, madata::sh::Text + i)) !=
                           CellText(head, mahead::ShLines.At(row, sh::Text + i));
    // The headings were not marked, so a STALE left in any copy counts as a difference.
    EXPECT_EQ(differences, 0);
    EXPECT_NE(CellText(hist, mahist::At(mahist::kPrev1, kMaLine, mahist::line::Text)), "STALE");
}

TEST_F(ConfigureTest, NewFirstPeriodReachesTrendTemplateAndHistoryHeaders) {
    Save([](QDialog& w) {
        ShowTab(w, 2);
        SetText(w, "Text2", "4");
    });
    // With 4 as the first period the captions start at APR and wrap round after DEC: caption 1 is
    // APR, caption 9 is DEC and caption 10 is JAN.
    const std::vector<std::string> months = {"APR", "MAY", "JUN", "JUL", "AUG", "SEP",
                                             "OCT", "NOV", "DEC", "JAN", "FEB", "MAR"};
    // Counts months from 1, so the trend column is the first month column less 1 plus i. The trend
    // template lies in the root, while the history belongs to the site.
    for (int i = 1; i <= 12; ++i) {
        EXPECT_EQ(CellTextOf(root.File("matrend.vts"), matrend::MonthSheet, matrend::MonthRow,
                             matrend::MonthFirstCol - 1 + i),
                  months[i - 1]) << i;
        for (int sheet = 1; sheet <= mahist::kLastHeaderSheet; ++sheet)
            EXPECT_EQ(CellTextOf(Site("mahist.vts"), mahist::MonthHeader(sheet, i)), months[i - 1])
                << sheet << "/" << i;
    }
    EXPECT_EQ(CellNumberOf(companyFolder + "madate.vts", madate::FirstMonth), 4);
}

TEST_F(ConfigureTest, ReportStyleTwoRecreatesTheReportWithItsSwitchRow) {
    // Marks the template and not the site's report, so finding the mark in the report after the
    // save proves it was made again from style two.
    WithBook(root.File("mareport2.vts"), [](Book& b) { SetCellText(b, kReportMark, "STYLE TWO"); });
    Save([](QDialog& w) {
        ShowTab(w, 6);
        Click(w, "Option2");
        Click(w, "Check14");  // hide the parts lines
    });
    EXPECT_EQ(Param(mp::ReportStyle), "2");
    const Book report = Load(Site("mareport.vts"));
    EXPECT_EQ(CellText(report, kReportMark), "STYLE TWO");
    // A switch of -1 means the lines are hidden. The first and last parts sheets stand for the
    // range between them.
    EXPECT_EQ(CellNumber(report, mareport::LineSwitch(mareport::kFirstPartsSheet, 2)), -1);
    EXPECT_EQ(CellNumber(report, mareport::LineSwitch(mareport::kLastPartsSheet, 2)), -1);
    // The fast-fit switch takes the cell above it, references moved a row down.
    const Book style2 = Load(root.File("mareport2.vts"));
    const Cell fastFit = mareport::LineSwitch(mareport::kFastFitSheet, 2);
    const Cell above{fastFit.sheet, fastFit.row - 1, fastFit.col};
    // The box for the fast-fit lines was not ticked, so this switch must not carry the hidden
    // value.
    EXPECT_NE(CellNumber(report, fastFit), -1);
    // Compares just whether both cells are empty, because a formula copied a row down has shifted
    // references and would not equal its source.
    EXPECT_EQ(CellValue(report, fastFit).IsEmpty(), CellValue(style2, above).IsEmpty());
}

// Widths are typed in characters and held in the sheet as 256ths of a character: 10.5 gives 2688,
// 10 gives 2560 and 7.25 gives 1856. The one box Text10(4) sets both the actual and the budget
// column of the month.
TEST_F(ConfigureTest, ColumnWidthsFollowTheLayoutTable) {
    Save([](QDialog& w) {
        ShowTab(w, 6);
        SetText(w, "Text10(1)", "10.5");
        SetText(w, "Text10(4)", "10");
        SetText(w, "Text10(13)", "7.25");
    });
    Book report = Load(Site("mareport.vts"));
    struct Col { int col, width; };
    constexpr mareport::Columns cols = mareport::StandardColumns;
    const std::vector<Col> standard = {{cols.text, 2688},      {cols.monthActual, 2560},
                                       {cols.monthBudget, 2560}, {mareport::kStandardSpacers[0], 512},
                                       {cols.ytdVarPct, 1856}};
    for (int sheet : {1, 13, mareport::kCompanySummarySheet}) {
        // ColWidth reads the active sheet, so the sheet has to be chosen before its columns are
        // checked.
        report.SetActiveSheet(sheet);
        for (const Col& c : standard) EXPECT_EQ(report.ColWidth(c.col), c.width) << sheet << "/" << c.col;
    }
    // The boxes count from 1 and the stored widths from 0, so Text10(1) is width 0. The parameter
    // keeps characters, not sheet units.
    EXPECT_EQ(CellNumberOf(companyFolder + "maparam.vts", mp::ReportColumnWidth(0)), 10.5);
}

TEST_F(ConfigureTest, WidthTablesOfTheThreeLayouts) {
    std::array<double, 13> w{};
    // Every width is different, so a result shows which entry was used: 12 * 256 points to w[11].
    for (int i = 0; i < 13; ++i) w[i] = i + 1;  // Wk = k characters
    struct Case { const char* layout; int col; int width; };
    // A result of 0 means the column is left as it is. The cases include columns on both edges of
    // the Dravel and Tolverin tables, such as 12 and 27 for Tolverin, next to 13 and 26, which do
    // get a width.
    const std::vector<Case> cases = {
        {"Dravel", 1, 0},        {"Dravel", 2, 256},     {"Dravel", 20, 12 * 256}, {"Dravel", 21, 0},
        {"Standard", 4, 512},    {"Standard", 16, 256},  {"Standard", 32, 10 * 256},
        {"Tolverin", 12, 0},     {"Tolverin", 13, 256},  {"Tolverin", 26, 11 * 256},
        {"Tolverin", 27, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReportColumnWidth(LayoutOf(c.layout), c.col, w), c.width) << c.layout << " " << c.col;
}

// Each case puts one bad value in an otherwise good window. They cover text where a number is due,
// fractions where a whole number is due, an empty box, bad print areas and numbers out of range.
TEST_F(ConfigureTest, BadValueOnAnyTabWritesNothing) {
    struct Case { std::string control, text; int tab; };
    const std::vector<Case> cases = {
        {"Text7", "inter", 0},      {"Text4", "20x6", 2},     {"Text4", "2026.5", 2},
        {"Text5(3)", "abc", 3},     {"Text6(12)", "1.5", 3},  {"Text5(1)", "", 3},
        {"Text8(2)", "=A1", 4},     {"Text9(1)", "nowhere", 5},
        {"Text10(1)", "200", 6},    {"Text10(4)", "-1", 6},   {"Text10(13)", "wide", 6},
        // No MA line (5 to 3160); a width of 0, which would leave the column as it was.
        {"Text7", "1", 0},          {"Text7", "3161", 0},     {"Text7", "16384", 0},
        {"Text10(2)", "0", 6},
    };
    for (const Case& c : cases) {
        // Taken anew for each case, so a file written by one case is reported against that case.
        const auto before = Snapshot();
        OpenConfigure([&](QDialog& w) {
            ShowTab(w, c.tab);
            SetText(w, c.control, c.text);
            // Moves away from the tab with the bad value, to tab 1 if that is tab 0 and otherwise
            // to tab 0. The check after OK can then pass only if the refused save brings the user
            // back to the right tab.
            ShowTab(w, c.tab == 0 ? 1 : 0);
            Click(w, "OK");
            EXPECT_EQ(TabOf(w), c.tab) << c.control;
            EXPECT_TRUE(w.isVisible());
            // A refused save leaves the window open, so it has to be cancelled before the show
            // call can return.
            Click(w, "Cancel");
        }, {{{"Invalid Entry - ", "Entry Error", Buttons::OK, Icon::Exclamation, 1}, true}});
        EXPECT_EQ(ChangedSince(before), Changed{}) << c.control << " " << c.text;
    }
}

TEST_F(ConfigureTest, PeriodBoxesTakeOnlyAWholeMonth) {
    struct Case { const char* box; const char* text; };
    const std::vector<Case> cases = {{"Text2", "13"}, {"Text3", "0"}, {"Text3", "2.5"}, {"Text2", ""}};
    // No messages are passed in, because each one is queued just before the entry that causes it.
    // That ties every message to its own case.
    OpenConfigure([&](QDialog& w) {
        ShowTab(w, 2);
        for (const Case& c : cases) {
            dialogs.ExpectMessage(kInvalidPeriod, AnswerOK);
            SetText(w, c.box, c.text);
            // Both boxes opened with 1, and a refused entry must leave 1 in the box, not the bad
            // text.
            EXPECT_EQ(TextOf(w, c.box), "1") << c.box << " " << c.text;
        }
        // The highest month is accepted, and no message is queued for it.
        SetText(w, "Text3", "12");
        EXPECT_EQ(TextOf(w, "Text3"), "12");
        Click(w, "Cancel");
    });
}

TEST_F(ConfigureTest, StandardWithoutAReportStyleKeepsTheReportAndSaysSo) {
    // The Configure window offers styles 1 and 2, so 3 leaves both option buttons clear.
    EditParam([](Book& b) { SetCellNumber(b, mp::ReportStyle, 3); });
    const auto before = Snapshot();
    OpenConfigure([](QDialog& w) {
        EXPECT_FALSE(Find<QRadioButton>(w, "Option1")->isChecked());
        EXPECT_FALSE(Find<QRadioButton>(w, "Option2")->isChecked());
        Click(w, "OK");
    }, {{kRestart}, {{"has not been rebuilt", "Configuration Settings", Buttons::OK,
                      Icon::Information, 1}, true}});
    // The save as a whole still goes through: the parameters are written while the site's report
    // is left out. The unknown style 3 is kept and not replaced by a default.
    const Changed changed = ChangedSince(before);
    EXPECT_EQ(std::count(changed.begin(), changed.end(), "co1/site1/mareport.vts"), 0);
    EXPECT_EQ(std::count(changed.begin(), changed.end(), "co1/maparam.vts"), 1);
    EXPECT_EQ(Param(mp::ReportStyle), "3");
}

TEST_F(ConfigureTest, UnreadableWorkbookIsNamedAndTheWindowStaysShut) {
    MakeUnreadable(Site("madbase.vts"));
    dialogs.ExpectMessage({"Unable to open madbase.vts file", "File Error", Buttons::OK,
                           Icon::Critical, 1}, AnswerOK);
    // Called directly, because OpenConfigure would queue a window that is not meant to appear, and
    // Verify would then fail.
    ShowConfigure(nullptr);
    dialogs.Verify();
    EXPECT_TRUE(dialogs.Modals().empty());
}

// Breaks one workbook in the root and one in the site folder in turn, to show that a failure on
// either leaves all the others unwritten.
TEST_F(ConfigureTest, SaveThatFailsOnADerivedWorkbookWritesNothing) {
    for (const char* file : {"matrend.vts", "co1/site1/madata.vts"}) {
        // Copied before the file is replaced, so that it can be put back for the next round.
        const std::string good = Snapshot()[root.File(file)];
        MakeUnreadable(root.File(file));
        // Taken after the swap, so that replacing the file by a folder does not count as a change
        // made by the save.
        const auto before = Snapshot();
        OpenConfigure([](QDialog& w) {
            ShowTab(w, 2);
            // A new first period is an edit that has to reach the trend template and the month
            // captions.
            SetText(w, "Text2", "7");
            Click(w, "OK");
            EXPECT_TRUE(w.isVisible());
            Click(w, "Cancel");
        }, {{kRestart}, {{file, "File Error", Buttons::OK, Icon::Critical, 1}, true}});
        EXPECT_EQ(ChangedSince(before), Changed{}) << file;
        // The empty folder has to go before a file can be written under the same name. The next
        // round then starts from a complete company.
        std::filesystem::remove(root.File(file));
        std::ofstream(root.File(file), std::ios::binary) << good;
    }
}

// The save is refused while another holder has the company lock. The window stays open, and no
// restart notice is expected, so the lock is tried before that message.
TEST_F(ConfigureTest, SaveWaitsForABackupRunningElsewhere) {
    const int fd = ::open(CompanyLockFile(companyFolder).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // The refusal names the operation found in the lock file, here Backup. The text is 9 bytes
    // long: 6 letters, a newline, a digit and a newline.
    ASSERT_EQ(::write(fd, "Backup\n1\n", 9), 9);
    // An flock belongs to the open file and not to the process, so this descriptor blocks the
    // window's own attempt even though both run in one process. LOCK_NB makes the test fail
    // instead of hang if the lock is taken.
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    const auto before = Snapshot();
    OpenConfigure([](QDialog& w) {
        Click(w, "OK");
        EXPECT_TRUE(w.isVisible());
        Click(w, "Cancel");
    }, {{{"Configuration cannot start - Backup is already running", "Configuration Settings",
          Buttons::OK, Icon::Exclamation, 1}, true}});
    ::close(fd);
    EXPECT_EQ(ChangedSince(before), Changed{});
}

// Another writer moves the period while the window is open: a Save with no edit must not
// put back what the window read, nor may any file the window read be overwritten.
TEST_F(ConfigureTest, SaveOverAnotherWritersChangeIsRefused) {
    const std::string date = companyFolder + "madate.vts";
    // Makes sure that the 5 written below is a real change from what the window reads.
    ASSERT_EQ(CellNumberOf(date, madate::CurrentPeriod), 1);
    std::map<std::string, std::string> afterOther;
    OpenConfigure([&](QDialog& w) {
        WithBook(date, [](Book& b) { SetCellNumber(b, madate::CurrentPeriod, 5); });
        // Taken after the other writer's change, so that the final comparison covers the save
        // alone.
        afterOther = Snapshot();
        Click(w, "OK");
        EXPECT_TRUE(w.isVisible());
        Click(w, "Cancel");
    }, {{{ChangedFileMessage(date), "Configuration Settings", Buttons::OK, Icon::Exclamation, 1}}});
    // The other writer's 5 must survive; a save from the window's own copy would have put 1 back.
    EXPECT_EQ(CellNumberOf(date, madate::CurrentPeriod), 5);
    EXPECT_EQ(ChangedSince(afterOther), Changed{});
}

TEST_F(ConfigureTest, CancelWritesNothing) {
    const auto before = Snapshot();
    OpenConfigure([](QDialog& w) {
        ShowTab(w, 1);
        SetText(w, "Text1(1)", "Changed");
        Click(w, "Cancel");
    });
    EXPECT_EQ(ChangedSince(before), Changed{});
}

}  // namespace
}  // namespace corvanel::test

namespace corvanel::test {
namespace {

// A company of another layout group: the report workbook is the site's own, re-formatted,
// and the Standard-only controls are out of reach.
class ConfigureLayoutTest : public ConfigTest {
protected:
    // The base constructor has already made company 1, and this moves the session on to company 2.
    // Param, Site and EditParam still point at company 1, so these tests build their paths from
    // otherFolder.
    void EnterCompany(const std::string& layoutGroup) {
        other.number = 2;
        other.name = "Beta Motors";
        other.layoutGroup = layoutGroup;
        otherFolder = MakeTemplateCompany(root, other);
        EnterTemplateSite(root, other, 1);
        Session().CompanyNumber = 2;
        // Three starting states with three outcomes: a Y that stays, a blank that is saved as N,
        // and a Standard-only switch that the save must leave alone.
        WithBook(otherFolder + "maparam.vts", [](Book& b) {
            SetCellText(b, mp::ShowVarianceMonth, "Y");
            SetCellText(b, mp::ShowVarianceYtd, "");
            SetCellText(b, mp::HidePartsSplLines, "Y");
        });
        // Marks the site's own report, so the mark survives only if the save keeps that workbook
        // and does not make a new one from a template.
        WithBook(otherFolder + "site1/mareport.vts", [](Book& b) { SetCellText(b, kReportMark, "OWN REPORT"); });
    }
    TemplateCompany other;
    std::string otherFolder;
};

TEST_F(ConfigureLayoutTest, DravelKeepsItsReportAndTakesThePeriodCaptions) {
    EnterCompany("Dravel");
    Book before;
    // Read before the window opens, to keep the old column widths for comparison.
    before.ReadFile(otherFolder + "site1/mareport.vts");
    OpenConfigure([](QDialog& w) {
        ShowTab(w, 6);
        for (const char* name : {"Check(2)", "Check(5)", "Text10(5)", "Text10(11)", "Option1", "Sample2"})
            EXPECT_FALSE(Find<QWidget>(w, name)->isEnabled()) << name;
        // isVisibleTo also answers no for a widget on a tab page that is not showing, so this
        // check means something only while tab 6 is the current one.
        EXPECT_FALSE(Find<QWidget>(w, "Check14")->isVisibleTo(&w));
        SetText(w, "Text10(1)", "20");
        ShowTab(w, 7);
        EXPECT_FALSE(Find<QWidget>(w, "Check15")->isEnabled());
        Click(w, "OK");
    }, {{kRestart}});
    const std::string param = otherFolder + "maparam.vts";
    EXPECT_EQ(CellTextOf(param, mp::ShowVarianceMonth), "Y");
    EXPECT_EQ(CellTextOf(param, mp::ShowVarianceYtd), "N");
    EXPECT_EQ(CellTextOf(param, mp::HidePartsSplLines), "Y");  // Standard-only: left as it was
    const std::string head = otherFolder + "site1/mahead.vts";
    // The parameters keep their Y for this switch, but the headings get N, because the setting has
    // no effect in this layout.
    EXPECT_EQ(CellTextOf(head, mahead::HidePartsLines), "N");
    EXPECT_EQ(CellTextOf(head, mahead::NamedVehicleSections), "N");
    EXPECT_EQ(CellTextOf(head, mahead::VehicleSectionUsed(1)), "N");
    EXPECT_EQ(CellTextOf(head, mahead::ListTable.ScheduleName(10)), "VEHICLE SCHEDULE");

    Book report;
    report.ReadFile(otherFolder + "site1/mareport.vts");
    EXPECT_EQ(CellText(report, kReportMark), "OWN REPORT");
    for (int sheet : {1, mareport::kCompanySummarySheet}) {
        report.SetActiveSheet(sheet);
        before.SetActiveSheet(sheet);
        // The first width belongs to column 2 in this layout, so 20 characters become 5120 units.
        // Columns 1 and 21 lie outside the table's widths and must be unchanged.
        EXPECT_EQ(report.ColWidth(2), 20 * 256) << sheet;
        EXPECT_EQ(report.ColWidth(1), before.ColWidth(1)) << sheet;
        EXPECT_EQ(report.ColWidth(21), before.ColWidth(21)) << sheet;
    }
    const std::string data = otherFolder + "site1/madata.vts";
    const std::string date = otherFolder + "madate.vts";
    // The save copies the 13 rolling period labels from the company's dates into the site's data
    // workbook.
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(CellTextOf(data, madata::RollingLabel(i)), CellTextOf(date, madate::RollingLabel(i))) << i;
    // Without this check, two sets of blank labels would also compare as equal.
    EXPECT_FALSE(CellTextOf(data, madata::RollingLabel(0)).empty());
}

}  // namespace
}  // namespace corvanel::test
