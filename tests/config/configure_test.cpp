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
#include "session/command_table.h"

namespace corvanel::test {
namespace {

using Changed = std::vector<std::string>;

const MessageInfo kRestart{
    "Some of these settings will not become operative until you restart the application",
    "Configuration Settings", Buttons::OK, Icon::Exclamation, 1};
const MessageInfo kInvalidPeriod{"Invalid Entry", "Entry Error", Buttons::OK, Icon::Exclamation, 1};

int TabOf(QWidget& w) { return Find<QTabWidget>(w, "SSTab1")->currentIndex(); }

class ConfigureTest : public ConfigTest {
protected:
    // Opens, lets edit fill the tabs, saves.
    void Save(const std::function<void(QDialog&)>& edit) {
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
    EditParam([](Book& b) {
        b.SetCellText(1, 14, 2, "SP");
        b.SetCellText(1, 31, 2, "Y");
        b.SetCellText(1, 98, 8, "Own Name");
    });
    int shown = 0;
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
        EXPECT_TRUE(sample->isEnabled());
        sample->click();
        Click(w, "Cancel");
    });
    Hooks().ShowReportSample = nullptr;
    EXPECT_EQ(shown, 2);
}

TEST_F(ConfigureTest, SaveWritesEveryTabToItsCells) {
    Save([](QDialog& w) {
        Find<QComboBox>(w, "Combo1")->setCurrentIndex(12);  // Kerridge - IR2012
        SetText(w, "Text7", "2383");
        Click(w, "Check8");
        Click(w, "Check(1)");
        ShowTab(w, 1);
        SetText(w, "Text1(2)", "0042 Used");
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
        Click(w, "Check16(2)");
        SetText(w, "Text11(2)", "Fleet");
        Click(w, "Check16(1)");  // section 1 out of use
    });
    struct Cell { int row, col; std::string text; };
    const std::vector<Cell> param = {
        {14, 2, "IR"}, {19, 2, "2383"}, {33, 2, "Y"}, {23, 2, "Y"}, {96, 8, "0042 Used"},
        {97, 8, ""},   {47, 8, "N"},    {45, 2, "A1:Z100"}, {75, 2, "A1:R61"}, {42, 2, "Y"},
        {42, 4, "N"},  {15, 6, "9.5"},  {7, 2, "1"},
    };
    for (const Cell& c : param) EXPECT_EQ(Param(c.row, c.col), c.text) << c.row << "," << c.col;
    EXPECT_EQ(CellNumberOf(companyFolder + "madate.vts", 1, 6, 8), 2027);
    EXPECT_EQ(CellNumberOf(Site("madbase.vts"), 3, 8, 2), 2301);
    EXPECT_EQ(CellNumberOf(Site("madbase.vts"), 3, 8, 5), 2351);
    const std::vector<Cell> head = {
        {6, 7, "0042 Used"}, {7, 7, ""}, {7, 8, "N"}, {26, 8, "Y"}, {27, 8, "N"}, {28, 10, "Y"},
        {29, 8, ""}, {29, 10, "N"}, {14, 13, "VEHICLE SCHEDULE"}, {14, 14, "N"},
        {30, 8, "Fleet"}, {30, 10, "Y"}, {15, 13, "VEHICLE SCHEDULE FLEET"}, {15, 14, "Y"},
    };
    for (const Cell& c : head)
        EXPECT_EQ(CellTextOf(Site("mahead.vts"), 1, c.row, c.col), c.text) << c.row << "," << c.col;
    // A name that looks like a number stays text in both workbooks.
    EXPECT_TRUE(Load(companyFolder + "maparam.vts").CellValue(1, 96, 8).IsText());
    EXPECT_EQ(Session().SystemCode, "IR");
    EXPECT_EQ(Session().NoMonthEndBackup, "Y");
}

TEST_F(ConfigureTest, NewLineColumnsReachHistoryDatabaseAndData) {
    // Stale copies in every derived workbook.
    for (int sheet = 1; sheet <= 6; ++sheet)
        WithBook(Site("mahist.vts"), [&](Book& b) { b.SetCellText(sheet, 100, 1, "STALE"); });
    WithBook(Site("madbase.vts"), [](Book& b) { b.SetCellText(1, 100, 1, "STALE"); });
    WithBook(Site("madata.vts"), [](Book& b) {
        b.SetCellText(1, 100, 1, "STALE");
        b.SetCellText(1, 50, 27, "STALE");
    });
    Save([](QDialog& w) {
        ShowTab(w, 1);
        SetText(w, "Text1(1)", "Prestige Cars");
    });
    const Book head = Load(Site("mahead.vts"));
    EXPECT_EQ(head.CellText(1, 5, 7), "Prestige Cars");
    const Book hist = Load(Site("mahist.vts"));
    const Book dbase = Load(Site("madbase.vts"));
    const Book data = Load(Site("madata.vts"));
    int differences = 0;
    for (int row = 2; row <= 3160; ++row) {
        for (int col = 1; col <= 7; ++col) {
            const std::string line = head.CellText(2, row, col);
            if (col <= 3) {
                for (int sheet = 1; sheet <= 6; ++sheet) differences += hist.CellText(sheet, row, col) != line;
                differences += dbase.CellText(1, row, col) != line;
            }
            differences += data.CellText(1, row, col) != line;
        }
    }
    for (int row = 1; row <= 6100; ++row)
        for (int col = 1; col <= 3; ++col)
            differences += data.CellText(1, row, 26 + col) != head.CellText(3, row, col);
    EXPECT_EQ(differences, 0);
    EXPECT_NE(hist.CellText(3, 100, 1), "STALE");
}

TEST_F(ConfigureTest, NewFirstPeriodReachesTrendTemplateAndHistoryHeaders) {
    Save([](QDialog& w) {
        ShowTab(w, 2);
        SetText(w, "Text2", "4");
    });
    const std::vector<std::string> months = {"APR", "MAY", "JUN", "JUL", "AUG", "SEP",
                                             "OCT", "NOV", "DEC", "JAN", "FEB", "MAR"};
    for (int i = 1; i <= 12; ++i) {
        EXPECT_EQ(CellTextOf(root.File("matrend.vts"), 1, 3, 41 + i), months[i - 1]) << i;
        for (int sheet = 1; sheet <= 6; ++sheet)
            EXPECT_EQ(CellTextOf(Site("mahist.vts"), sheet, 1, 4 + i), months[i - 1]) << sheet << "/" << i;
    }
    EXPECT_EQ(CellNumberOf(companyFolder + "madate.vts", 1, 5, 8), 4);
}

TEST_F(ConfigureTest, ReportStyleTwoRecreatesTheReportWithItsSwitchRow) {
    WithBook(root.File("mareport2.vts"), [](Book& b) { b.SetCellText(30, 200, 26, "STYLE TWO"); });
    Save([](QDialog& w) {
        ShowTab(w, 6);
        Click(w, "Option2");
        Click(w, "Check14");  // hide the parts lines
    });
    EXPECT_EQ(Param(7, 2), "2");
    const Book report = Load(Site("mareport.vts"));
    EXPECT_EQ(report.CellText(30, 200, 26), "STYLE TWO");
    EXPECT_EQ(report.CellNumber(16, 19, 18), -1);
    EXPECT_EQ(report.CellNumber(17, 19, 18), -1);
    // The fast-fit switch takes the cell above it, references moved a row down.
    const Book style2 = Load(root.File("mareport2.vts"));
    EXPECT_NE(report.CellNumber(15, 19, 18), -1);
    EXPECT_EQ(report.CellValue(15, 19, 18).IsEmpty(), style2.CellValue(15, 18, 18).IsEmpty());
}

TEST_F(ConfigureTest, ColumnWidthsFollowTheLayoutTable) {
    Save([](QDialog& w) {
        ShowTab(w, 6);
        SetText(w, "Text10(1)", "10.5");
        SetText(w, "Text10(4)", "10");
        SetText(w, "Text10(13)", "7.25");
    });
    Book report = Load(Site("mareport.vts"));
    struct Col { int col, width; };
    const std::vector<Col> standard = {{16, 2688}, {1, 2560}, {5, 2560}, {4, 512}, {29, 1856}};
    for (int sheet : {1, 13, 25}) {
        report.SetActiveSheet(sheet);
        for (const Col& c : standard) EXPECT_EQ(report.ColWidth(c.col), c.width) << sheet << "/" << c.col;
    }
    EXPECT_EQ(CellNumberOf(companyFolder + "maparam.vts", 1, 14, 6), 10.5);
}

TEST_F(ConfigureTest, WidthTablesOfTheThreeLayouts) {
    std::array<double, 13> w{};
    for (int i = 0; i < 13; ++i) w[i] = i + 1;  // Wk = k characters
    struct Case { const char* layout; int col; int width; };
    const std::vector<Case> cases = {
        {"Dravel", 1, 0},        {"Dravel", 2, 256},     {"Dravel", 20, 12 * 256}, {"Dravel", 21, 0},
        {"Standard", 4, 512},    {"Standard", 16, 256},  {"Standard", 32, 10 * 256},
        {"Tolverin", 12, 0},     {"Tolverin", 13, 256},  {"Tolverin", 26, 11 * 256},
        {"Tolverin", 27, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReportColumnWidth(c.layout, c.col, w), c.width) << c.layout << " " << c.col;
}

TEST_F(ConfigureTest, BadValueOnAnyTabWritesNothing) {
    struct Case { std::string control, text; int tab; };
    const std::vector<Case> cases = {
        {"Text7", "inter", 0},      {"Text4", "20x6", 2},     {"Text4", "2026.5", 2},
        {"Text5(3)", "abc", 3},     {"Text6(12)", "1.5", 3},  {"Text5(1)", "", 3},
        {"Text8(2)", "=A1", 4},     {"Text9(1)", "nowhere", 5},
        {"Text10(1)", "200", 6},    {"Text10(4)", "-1", 6},   {"Text10(13)", "wide", 6},
    };
    for (const Case& c : cases) {
        const auto before = Snapshot();
        OpenConfigure([&](QDialog& w) {
            ShowTab(w, c.tab);
            SetText(w, c.control, c.text);
            ShowTab(w, c.tab == 0 ? 1 : 0);
            Click(w, "OK");
            EXPECT_EQ(TabOf(w), c.tab) << c.control;
            EXPECT_TRUE(w.isVisible());
            Click(w, "Cancel");
        }, {{{"Invalid Entry - ", "Entry Error", Buttons::OK, Icon::Exclamation, 1}, true}});
        EXPECT_EQ(ChangedSince(before), Changed{}) << c.control << " " << c.text;
    }
}

TEST_F(ConfigureTest, PeriodBoxesTakeOnlyAWholeMonth) {
    struct Case { const char* box; const char* text; };
    const std::vector<Case> cases = {{"Text2", "13"}, {"Text3", "0"}, {"Text3", "2.5"}, {"Text2", ""}};
    OpenConfigure([&](QDialog& w) {
        ShowTab(w, 2);
        for (const Case& c : cases) {
            dialogs.ExpectMessage(kInvalidPeriod, AnswerOK);
            SetText(w, c.box, c.text);
            EXPECT_EQ(TextOf(w, c.box), "1") << c.box << " " << c.text;
        }
        SetText(w, "Text3", "12");
        EXPECT_EQ(TextOf(w, "Text3"), "12");
        Click(w, "Cancel");
    });
}

TEST_F(ConfigureTest, StandardWithoutAReportStyleKeepsTheReportAndSaysSo) {
    EditParam([](Book& b) { b.SetCellNumber(1, 7, 2, 3); });
    const auto before = Snapshot();
    OpenConfigure([](QDialog& w) {
        EXPECT_FALSE(Find<QRadioButton>(w, "Option1")->isChecked());
        EXPECT_FALSE(Find<QRadioButton>(w, "Option2")->isChecked());
        Click(w, "OK");
    }, {{kRestart}, {{"has not been rebuilt", "Configuration Settings", Buttons::OK,
                      Icon::Information, 1}, true}});
    const Changed changed = ChangedSince(before);
    EXPECT_EQ(std::count(changed.begin(), changed.end(), "co1/site1/mareport.vts"), 0);
    EXPECT_EQ(std::count(changed.begin(), changed.end(), "co1/maparam.vts"), 1);
    EXPECT_EQ(Param(7, 2), "3");
}

TEST_F(ConfigureTest, UnreadableWorkbookIsNamedAndTheWindowStaysShut) {
    MakeUnreadable(Site("madbase.vts"));
    dialogs.ExpectMessage({"Unable to open madbase.vts file", "File Error", Buttons::OK,
                           Icon::Critical, 1}, AnswerOK);
    ShowConfigure(nullptr);
    dialogs.Verify();
    EXPECT_TRUE(dialogs.Modals().empty());
}

TEST_F(ConfigureTest, SaveThatFailsOnADerivedWorkbookWritesNothing) {
    for (const char* file : {"matrend.vts", "co1/site1/madata.vts"}) {
        const std::string good = Snapshot()[root.File(file)];
        MakeUnreadable(root.File(file));
        const auto before = Snapshot();
        OpenConfigure([](QDialog& w) {
            ShowTab(w, 2);
            SetText(w, "Text2", "7");
            Click(w, "OK");
            EXPECT_TRUE(w.isVisible());
            Click(w, "Cancel");
        }, {{kRestart}, {{file, "File Error", Buttons::OK, Icon::Critical, 1}, true}});
        EXPECT_EQ(ChangedSince(before), Changed{}) << file;
        std::filesystem::remove(root.File(file));
        std::ofstream(root.File(file), std::ios::binary) << good;
    }
}

TEST_F(ConfigureTest, SaveWaitsForABackupRunningElsewhere) {
    const int fd = ::open(CompanyLockFile(companyFolder).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_EQ(::write(fd, "Backup\n1\n", 9), 9);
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
    void EnterCompany(const std::string& layoutGroup) {
        other.number = 2;
        other.name = "Beta Motors";
        other.layoutGroup = layoutGroup;
        otherFolder = MakeTemplateCompany(root, other);
        EnterTemplateSite(root, other, 1);
        Session().CompanyNumber = 2;
        WithBook(otherFolder + "maparam.vts", [](Book& b) {
            b.SetCellText(1, 24, 2, "Y");
            b.SetCellText(1, 25, 2, "");
            b.SetCellText(1, 42, 2, "Y");
        });
        WithBook(otherFolder + "site1/mareport.vts", [](Book& b) { b.SetCellText(30, 200, 26, "OWN REPORT"); });
    }
    TemplateCompany other;
    std::string otherFolder;
};

TEST_F(ConfigureLayoutTest, DravelKeepsItsReportAndTakesThePeriodCaptions) {
    EnterCompany("Dravel");
    Book before;
    before.ReadFile(otherFolder + "site1/mareport.vts");
    OpenConfigure([](QDialog& w) {
        ShowTab(w, 6);
        for (const char* name : {"Check(2)", "Check(5)", "Text10(5)", "Text10(11)", "Option1", "Sample2"})
            EXPECT_FALSE(Find<QWidget>(w, name)->isEnabled()) << name;
        EXPECT_FALSE(Find<QWidget>(w, "Check14")->isVisibleTo(&w));
        SetText(w, "Text10(1)", "20");
        ShowTab(w, 7);
        EXPECT_FALSE(Find<QWidget>(w, "Check15")->isEnabled());
        Click(w, "OK");
    }, {{kRestart}});
    const std::string param = otherFolder + "maparam.vts";
    EXPECT_EQ(CellTextOf(param, 1, 24, 2), "Y");
    EXPECT_EQ(CellTextOf(param, 1, 25, 2), "N");
    EXPECT_EQ(CellTextOf(param, 1, 42, 2), "Y");  // Standard-only: left as it was
    const std::string head = otherFolder + "site1/mahead.vts";
    EXPECT_EQ(CellTextOf(head, 1, 26, 8), "N");
    EXPECT_EQ(CellTextOf(head, 1, 28, 10), "N");
    EXPECT_EQ(CellTextOf(head, 1, 29, 10), "N");
    EXPECT_EQ(CellTextOf(head, 1, 14, 13), "VEHICLE SCHEDULE");

    Book report;
    report.ReadFile(otherFolder + "site1/mareport.vts");
    EXPECT_EQ(report.CellText(30, 200, 26), "OWN REPORT");
    for (int sheet : {1, 25}) {
        report.SetActiveSheet(sheet);
        before.SetActiveSheet(sheet);
        EXPECT_EQ(report.ColWidth(2), 20 * 256) << sheet;
        EXPECT_EQ(report.ColWidth(1), before.ColWidth(1)) << sheet;
        EXPECT_EQ(report.ColWidth(21), before.ColWidth(21)) << sheet;
    }
    const std::string data = otherFolder + "site1/madata.vts";
    const std::string date = otherFolder + "madate.vts";
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(CellTextOf(data, 1, 5 + i, 25), CellTextOf(date, 1, 24 + i, 6)) << i;
    EXPECT_FALSE(CellTextOf(data, 1, 5, 25).empty());
}

}  // namespace
}  // namespace corvanel::test
