// The Settings window: what it shows of maparam.vts, what Save writes where, the print-order
// check, Cancel writing nothing, the default backup code, and saves that fail or would
// overwrite another writer's change writing nothing.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QTabWidget>

#include <fstream>
#include <string>
#include <vector>

#include "config/config_fixture.h"
#include "config/settings_window.h"
#include "platform/read_stamps.h"
#include "workbooks/macomp.h"
#include "workbooks/madata.h"
#include "workbooks/mahead.h"
#include "workbooks/mahist.h"
#include "workbooks/maimport.h"
#include "workbooks/maparam.h"

namespace corvanel::test {
namespace {

using Changed = std::vector<std::string>;
using workbooks::Cell;
namespace mp = maparam;

const MessageInfo kPrintOrder{
    "A department print order number may have been duplicated or the department numbers may "
    "not include all numbers from 1 to 25 - please check",
    "Print Order Error", Buttons::OK, Icon::Exclamation, 1};

// The index counts from 0. Tests use it to see that a refused save brings forward the tab that
// holds the bad entry.
int TabOf(QWidget& w) { return Find<QTabWidget>(w, "SSTab1")->currentIndex(); }

// Fills maparam.vts with values that mostly differ from one another, so that a control tied to the
// wrong cell shows a wrong text.
class SettingsTest : public ConfigTest {
protected:
    SettingsTest() {
        EditParam([](Book& b) {
            SetCellText(b, mp::GroupName, "North Group");
            SetCellText(b, mp::BalancingCode, "0999");
            SetCellNumber(b, mp::NominalCodeLength, 7);
            SetCellNumber(b, mp::AccountsFontSize, 12);
            SetCellText(b, mp::SiteName.Of(kSite), "Main Site");
            SetCellText(b, mp::SiteId.Of(kSite), "012");
            SetCellText(b, mp::SiteExportName.Of(kSite), "north");
            // Y selects the nnnmmmyy export names, which is why the file name box is greyed out
            // when the window opens. Clicking Option1(0) in the save test turns this cell to N.
            SetCellText(b, mp::SiteExportFormat.Of(kSite), "Y");
            SetCellText(b, mp::DepartmentTable.Site(5, kSite), "Y");
            SetCellText(b, mp::TwoPageTable.Site(5, kSite), "Y");
            // An empty name together with a stored Y is the case where the window must disable the
            // box without losing the flag.
            SetCellText(b, mp::SiteDepartmentName(4, kSite), "");  // department 4 not used at the site
            SetCellText(b, mp::DepartmentTable.Site(4, kSite), "Y");
        });
    }
};

TEST_F(SettingsTest, OpeningShowsTheCompanyAndSiteCells) {
    OpenSettings([](QDialog& w) {
        EXPECT_EQ(TabOf(w), 0);
        struct Row { const char* control; std::string text; };
        const std::vector<Row> rows = {
            {"Text1(1)", "North Group"}, {"Text1(2)", "Alpha Motors"},
            {"Text1(3)", "Main Site"},   {"Text2", "012"},
            {"Text3", "co1"},            {"NomLength", "7"},
            {"TBCode", "0999"},          {"Rounding", "2386"},
            {"Combo1", "12"},            {"Combo2", "9"},
            {"ImportFile", "c:\\import\\tb.txt"},
            {"BackFolder", "backups/"},
            {"ExportFile", "exports/site1/"}, {"Text5", "north"},
        };
        for (const Row& r : rows) EXPECT_EQ(TextOf(w, r.control), r.text) << r.control;
        EXPECT_TRUE(Checked(w, "Check(5)"));
        EXPECT_TRUE(Checked(w, "Check2(5)"));
        EXPECT_FALSE(Checked(w, "Check2(6)"));
        // An unused department: empty, disabled, and its stored flag kept.
        EXPECT_EQ(TextOf(w, "Check(4)"), "");
        // The box is disabled but still ticked, so the stored Y can be seen behind a control the
        // user cannot change.
        EXPECT_FALSE(Find<QCheckBox>(w, "Check(4)")->isEnabled());
        EXPECT_TRUE(Find<QCheckBox>(w, "Check(4)")->isChecked());
        // The nnnmmmyy names grey out the file name box.
        EXPECT_FALSE(Find<QWidget>(w, "Text5")->isEnabled());
        // rfind with position 0 can match only at the start, so this tests how the caption begins,
        // whatever department name follows.
        EXPECT_EQ(TextOf(w, "Label2(1)").rfind("Dept 1 - ", 0), 0u);
        EXPECT_EQ(TextOf(w, "Text11(25)"), "25");
        Click(w, "Cancel");
    });
    // The opening showed the default backup code; Cancel stores nothing.
    EXPECT_EQ(Param(mp::SiteBackupCode.Of(kSite)), "");
}

TEST_F(SettingsTest, SaveWritesEveryControlToItsCellAsText) {
    // With a code already stored, Save must keep it. The default co1 is for a site without one,
    // which the Cancel test below covers.
    EditParam([](Book& b) { SetCellText(b, mp::SiteBackupCode.Of(kSite), "north"); });
    OpenSettings([](QDialog& w) {
        SetText(w, "Text1(1)", "west group");
        // Stored as a number this would lose its leading zero, and the "=1+1" below would turn
        // into a formula showing 2. Both must reach the workbook as the text that was typed.
        SetText(w, "Text1(2)", "0123");
        SetText(w, "TBCode", "=1+1");
        SetText(w, "NomLength", "8");
        SetText(w, "Combo1", "14");
        ShowTab(w, 1);
        SetText(w, "Text1(3)", "=Leeds");
        SetText(w, "Text2", "007");
        SetText(w, "ExportFile", "/exports/");
        Click(w, "Option1(0)");
        ShowTab(w, 2);
        Click(w, "Check(5)");     // untick department 5
        Click(w, "Check2(6)");    // department 6 on two pages
        ShowTab(w, 3);
        Click(w, "Check1(2)");    // untick schedule 2
        ShowTab(w, 4);
        // After the reset, departments 1 and 2 swap places. The numbers are still 1 to 25 once
        // each, so Save accepts them, and department 25 keeps its 25.
        Click(w, "ReSet");
        SetText(w, "Text11(1)", "2");
        SetText(w, "Text11(2)", "1");
        Click(w, "OK");
        EXPECT_EQ(w.result(), QDialog::Accepted);
    });
    struct Expect { Cell cell; std::string text; };
    // The site name is checked through SiteName and again through SiteTable, since both must give
    // the new name.
    const std::vector<Expect> cells = {
        {mp::GroupName, "west group"},
        {mp::CompanyName, "0123"},
        {mp::SiteName.Of(kSite), "=Leeds"},
        {mp::SiteTable.Name(kSite), "=Leeds"},
        {mp::SiteId.Of(kSite), "007"},
        {mp::BalancingCode, "=1+1"},
        {mp::NominalCodeLength, "8"},
        {mp::AccountsFontSize, "14"},
        {mp::SiteExportFolder.Of(kSite), "/exports/"},
        {mp::SiteExportFormat.Of(kSite), "N"},
        {mp::DepartmentTable.Site(5, kSite), "N"},
        {mp::TwoPageTable.Site(6, kSite), "Y"},
        {mp::ScheduleTable.Site(2, kSite), "N"},
        {mp::DepartmentTable.PrintOrder(1), "2"},
        {mp::DepartmentTable.PrintOrder(2), "1"},
        {mp::DepartmentTable.PrintOrder(25), "25"},
        {mp::SiteBackupCode.Of(kSite), "north"},
    };
    for (const Expect& c : cells) EXPECT_EQ(Param(c.cell), c.text) << c.cell.row << "," << c.cell.col;
    // Param returns text alone, which does not show how a cell is stored. The workbook is read
    // again here to check that the digits are text and that the entries starting with "=" have no
    // formula.
    Book param;
    param.ReadFile(companyFolder + "maparam.vts");
    EXPECT_TRUE(CellValue(param, mp::CompanyName).IsText());
    EXPECT_EQ(CellFormula(param, mp::SiteName.Of(kSite)), "");
    EXPECT_EQ(CellFormula(param, mp::BalancingCode), "");

    // The company list finds the company under its new name, as typed.
    Book companies;
    companies.ReadFile(root.File("macomp.vts"));
    EXPECT_EQ(CellText(companies, macomp::CompanyTable.Name(1)), "0123");
    EXPECT_TRUE(CellValue(companies, macomp::CompanyTable.Name(1)).IsText());
    // The site's captions, headings flag and the parser of system K (the first parser sheet).
    EXPECT_EQ(CellTextOf(Site("madata.vts"), madata::Title), "0123 - =LEEDS");
    EXPECT_EQ(CellTextOf(Site("madata.vts"), madata::GroupName), "WEST GROUP");
    // The caption is repeated on the sheets from 1 to kLastYearSheet, and a rename has to reach
    // each of them.
    for (int sheet = 1; sheet <= mahist::kLastYearSheet; ++sheet)
        EXPECT_EQ(CellTextOf(Site("mahist.vts"), mahist::Caption(sheet)), "0123 - =LEEDS") << sheet;
    // Department 5 was unticked in the window, and its flag in the site's headings must follow.
    EXPECT_EQ(CellTextOf(Site("mahead.vts"), mahead::ListTable.DepartmentUsed(5)), "N");
    EXPECT_EQ(CellNumberOf(root.File("maimport.vts"), maimport::CodeLength(maimport::kFirstParserSheet)), 8);
    // Unlike the captions, the session keeps the names as typed, without upper-casing.
    EXPECT_EQ(Session().CompanyName, "0123");
    EXPECT_EQ(Session().SiteName, "=Leeds");
}

TEST_F(SettingsTest, PrintOrderMustBeEachOfOneToTwentyFiveOnce) {
    struct Case { const char* what; std::vector<std::pair<int, std::string>> boxes; };
    // The numbers 1 to 25 add up to 325, and 12 + 12 equals 11 + 13, so the first case would pass
    // a check of the total alone. The fraction would pass as 2 if it were cut to a whole number,
    // and 5x would pass as 5 if reading stopped at the letter.
    const std::vector<Case> refused = {
        {"12 twice, 11 and 13 missing (sum 325)", {{11, "12"}, {13, "12"}}},
        {"an empty box", {{7, ""}}},
        {"a number with text after it", {{5, "5x"}}},
        {"26 and 1 missing", {{1, "26"}}},
        {"a fraction", {{2, "2.0001"}}},
    };
    for (const Case& c : refused) {
        const auto before = Snapshot();
        OpenSettings([&](QDialog& w) {
            ShowTab(w, 4);
            for (const auto& [d, text] : c.boxes) SetText(w, "Text11(" + std::to_string(d) + ")", text);
            // Save is pressed from the first tab, so finding tab 4 in front afterwards shows that
            // the refusal moved there.
            ShowTab(w, 0);
            Click(w, "OK");
            EXPECT_EQ(TabOf(w), 4) << c.what;
            EXPECT_TRUE(w.isVisible()) << c.what;
            // The one case with an empty text is box 7, so its name can be fixed here. After the
            // refusal the box shows 0 in place of nothing.
            if (c.boxes[0].second.empty()) {
                EXPECT_EQ(TextOf(w, "Text11(7)"), "0");
            }
            w.reject();  // the close box: nothing written
        }, {{kPrintOrder}});
        EXPECT_EQ(ChangedSince(before), Changed{}) << c.what;
    }
    // Any arrangement of 1 to 25 saves.
    OpenSettings([](QDialog& w) {
        ShowTab(w, 4);
        // The order is turned round: department 1 gets 25, department 13 keeps 13 and department
        // 25 gets 1. Each number still occurs once.
        for (int d = 1; d <= 25; ++d) SetText(w, "Text11(" + std::to_string(d) + ")", std::to_string(26 - d));
        Click(w, "OK");
    });
    EXPECT_EQ(Param(mp::DepartmentTable.PrintOrder(1)), "25");
    EXPECT_EQ(Param(mp::DepartmentTable.PrintOrder(25)), "1");
}

TEST_F(SettingsTest, BadCompanyEntriesWriteNothing) {
    struct Case { const char* control; const char* text; };
    // Some entries are no whole number at all; others are whole but out of range. 4 and 3161 lie
    // just outside the two ends of the rounding code's range.
    const std::vector<Case> cases = {
        {"NomLength", "six"}, {"NomLength", "6.5"}, {"Rounding", "R1"},
        {"Combo1", "big"},    {"Combo2", "0"},
        // The rounding code is an MA line, 5 to 3160.
        {"Rounding", "4"},    {"Rounding", "3161"}, {"Rounding", "16384"},
    };
    for (const Case& c : cases) {
        const auto before = Snapshot();
        OpenSettings([&](QDialog& w) {
            SetText(w, c.control, c.text);
            // The entries under test are on tab 0, so the window is moved away first; otherwise
            // the tab check below would prove nothing.
            ShowTab(w, 3);
            Click(w, "OK");
            EXPECT_EQ(TabOf(w), 0) << c.control;
            w.reject();
        }, {{{"Invalid Entry - ", "Entry Error", Buttons::OK, Icon::Exclamation, 1}, true}});
        EXPECT_EQ(ChangedSince(before), Changed{}) << c.control << " " << c.text;
    }
}

TEST_F(SettingsTest, CancelWritesNothingAndSaveStoresTheDefaultCode) {
    // No stored code: the default is shown, but Cancel writes nothing at all.
    const auto before = Snapshot();
    OpenSettings([](QDialog& w) {
        EXPECT_EQ(TextOf(w, "Text3"), "co1");
        SetText(w, "Text1(2)", "Dropped Name");
        Click(w, "Cancel");
    });
    EXPECT_EQ(ChangedSince(before), Changed{});
    EXPECT_EQ(Param(mp::SiteBackupCode.Of(kSite)), "");
    // Save stores the default shown with everything else.
    OpenSettings([](QDialog& w) { Click(w, "OK"); });
    EXPECT_EQ(Param(mp::SiteBackupCode.Of(kSite)), "co1");
    EXPECT_EQ(Param(mp::CompanyName), "Alpha Motors");
}

// Another user's month end sets the year-end flag while the window is open: Save must not
// put back the copy the window read.
TEST_F(SettingsTest, SaveOverAnotherWritersChangeIsRefused) {
    const std::string param = companyFolder + "maparam.vts";
    EditParam([](Book& b) { SetCellText(b, mp::YearEndDue, "N"); });
    std::map<std::string, std::string> afterOther;
    OpenSettings([&](QDialog& w) {
        EditParam([](Book& b) { SetCellText(b, mp::YearEndDue, "Y"); });
        // Taken after the other writer's change, so the comparison below leaves that change out
        // and shows just what the window itself wrote.
        afterOther = Snapshot();
        // The refusal must depend on the file having changed since it was read, not on whether the
        // user typed something: an unedited Save would still put the old N back.
        Click(w, "OK");  // with nothing edited
        EXPECT_TRUE(w.isVisible());
        Click(w, "Cancel");
    }, {{{ChangedFileMessage(param), "Settings", Buttons::OK, Icon::Exclamation, 1}}});
    EXPECT_EQ(ChangedSince(afterOther), Changed{});
    EXPECT_EQ(Param(mp::YearEndDue), "Y");
}

TEST_F(SettingsTest, CloseBoxWritesNothingNotEvenTheDefaultCode) {
    // Closing with the close box must act like Cancel, although the window shows a default backup
    // code that is not stored yet.
    const auto before = Snapshot();
    OpenSettings([](QDialog& w) { w.reject(); });
    EXPECT_EQ(ChangedSince(before), Changed{});
}

TEST_F(SettingsTest, HiddenTwoPageBoxesSaveNoForEveryDepartment) {
    EditParam([](Book& b) { SetCellText(b, mp::TwoPagePrinting, "N"); });
    OpenSettings([](QDialog& w) {
        EXPECT_FALSE(Find<QWidget>(w, "Check2(5)")->isVisibleTo(&w));
        EXPECT_FALSE(Find<QWidget>(w, "TwoPageNote")->isVisibleTo(&w));
        Click(w, "OK");
    });
    // The fixture stored Y for department 5, so N there shows that Save overwrites the old flags
    // of hidden boxes and does not skip them.
    for (int d = 1; d <= mp::kDepartments; ++d) EXPECT_EQ(Param(mp::TwoPageTable.Site(d, kSite)), "N") << d;
}

TEST_F(SettingsTest, UnreadableParameterWorkbookIsNamedAndTheWindowStaysShut) {
    MakeUnreadable(companyFolder + "maparam.vts");
    dialogs.ExpectMessage({"Unable to open maparam.vts file", "File Error", Buttons::OK,
                           Icon::Critical, 1}, AnswerOK);
    // Called directly and not through OpenSettings, because no window should open for a test step
    // to work in; the empty list of modals confirms it.
    ShowSettings(nullptr);
    dialogs.Verify();
    EXPECT_TRUE(dialogs.Modals().empty());
}

TEST_F(SettingsTest, SaveThatCannotReadASiteWorkbookWritesNothing) {
    MakeUnreadable(Site("mahist.vts"));
    // The snapshot follows the damage to mahist.vts, so the damage does not count as a change.
    // What remains to be seen is whether the save wrote maparam.vts or another workbook before it
    // met the unreadable one.
    const auto before = Snapshot();
    OpenSettings([](QDialog& w) {
        SetText(w, "Text1(2)", "Renamed");
        Click(w, "OK");
        EXPECT_TRUE(w.isVisible());
        w.reject();
    }, {{{"mahist.vts", "File Error", Buttons::OK, Icon::Critical, 1}, true}});
    EXPECT_EQ(ChangedSince(before), Changed{});
    // The session must not take the new name while the files still hold the old one.
    EXPECT_EQ(Session().CompanyName, "Alpha Motors");
}

}  // namespace
}  // namespace corvanel::test
