// The consolidation settings window over a company made from the installed templates.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "consolidation/cons_settings_window.h"
#include "platform/book.h"
#include "session/session_state.h"
#include "support/harness.h"
#include "support/template_company.h"
#include "workbooks/macons.h"
#include "workbooks/maparam.h"

namespace corvanel::test {
namespace {

namespace fs = std::filesystem;
namespace mp = maparam;
using workbooks::CellIsFormula;
using workbooks::CellText;
using workbooks::CellValue;
using workbooks::SetCellText;

// Reads a whole file unchanged, in binary so that line ends are not translated. A file that cannot
// be opened gives an empty string.
std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
// Builds the index part of a control's name: "Check" + I(3) is "Check(3)".
std::string I(int i) { return "(" + std::to_string(i) + ")"; }

// Departments of the fixture: 3 consolidated and choosable; 7 consolidated but not
// choosable; 19 not ENABLED (the template's own); 23 a summary with a two-page flag.
// Schedule 2 named, schedule 11 unnamed but flagged.
class ConsolidationSettingsWindowTest : public RootTest {
protected:
    // Writes the company afresh from the current twoPagePrinting_, so a test can change that
    // member and call this again.
    void SetUp() override {
        TemplateCompany c;
        folder_ = MakeTemplateCompany(root, c);
        EnterTemplateSite(root, c, 1);
        WithBook(folder_ + "maparam.vts", [&](Book& p) {
            SetCellText(p, mp::TwoPagePrinting, twoPagePrinting_);
            for (int d = 1; d <= 25; ++d) SetCellText(p, mp::TwoPageTable.Marker(d), "Y");
            // A department without its marker cannot be chosen: 7 keeps its consolidate flag, but
            // its boxes come up disabled.
            workbooks::ClearCell(p, mp::TwoPageTable.Marker(7));
            SetCellText(p, mp::TwoPageTable.Consolidated(3), "Y");
            SetCellText(p, mp::TwoPageTable.Consolidated(23), "Y");
            SetCellText(p, mp::DepartmentTable.Consolidate(7), "Y");
            SetCellText(p, mp::DepartmentTable.Consolidate(8), "N");
            SetCellText(p, mp::ScheduleTable.Name(11), "");
            SetCellText(p, mp::ScheduleTable.Consolidate(11), "Y");
            SetCellText(p, mp::ScheduleTable.Consolidate(2), "N");
        });
        WithBook(folder_ + "macons.vts", [&](Book& m) {
            SetCellText(m, macons::ListTable.DepartmentName(3), "Group New Cars");
            SetCellText(m, macons::ListTable.DepartmentName(19), "Old Forecourt");
            SetCellText(m, macons::ListTable.DepartmentName(7), "Group Used CV");
            SetCellText(m, macons::ListTable.DepartmentName(8), "");
            SetCellText(m, macons::ListTable.DepartmentName(23), "Group Aftersales");
            // maparam.vts says N for department 8 and macons.vts says Y. Loading must believe
            // maparam, and saving must bring the copy back to N.
            SetCellText(m, macons::ListTable.DepartmentUsed(8), "Y");  // out of step with C52
        });
    }
    // Opens the window and lets drive use it; what drive returns closes it.
    void Open(const std::function<int(ConsolidationSettingsWindow&)>& drive) {
        // Capturing by reference is sound here because the window opens and closes within
        // ShowConsolidationSettings, while drive is still alive.
        dialogs.ExpectModal("ConsSet", [&](QDialog& w) { return drive(static_cast<ConsolidationSettingsWindow&>(w)); });
        ShowConsolidationSettings(nullptr);
    }
    // Reads the stored file and not the window, so it shows what a save really wrote. Cons does
    // the same for macons.vts.
    std::string StoredSetting(workbooks::Cell c) { return CellTextOf(folder_ + "maparam.vts", c.sheet, c.row, c.col); }
    std::string Cons(workbooks::Cell c) { return CellTextOf(folder_ + "macons.vts", c.sheet, c.row, c.col); }

    std::string folder_;
    std::string twoPagePrinting_ = "Y";
};

TEST_F(ConsolidationSettingsWindowTest, LoadFillsTheThreeTabs) {
    Open([](ConsolidationSettingsWindow& w) {
        EXPECT_EQ(w.tabs_->currentIndex(), 0);
        EXPECT_EQ(w.tabs_->tabText(2).toStdString(), "Department Names");
        struct Case {
            int d;
            std::string caption;
            bool checked, enabled, twoPages;
            std::string label, name;
            bool nameEnabled;
        };
        // Each department shows a different state: 3 is plain, 7 is ticked but locked, 8 has no
        // group name and ignores the Y in macons.vts, 19 shows its old name on the box but an
        // empty, locked name field, and 23 is a summary.
        const Case cases[] = {
            {3, "Group New Cars", true, true, true, "New Cars", "Group New Cars", true},
            {7, "Group Used CV", true, false, false, "Used Commercials", "Group Used CV", true},
            {8, "", false, true, false, "Trade Sales", "", true},
            {19, "Old Forecourt", false, true, false, "", "", false},
            {23, "Group Aftersales", true, true, true, "Aftersales Summary", "Group Aftersales", true},
        };
        for (const Case& k : cases) {
            SCOPED_TRACE("department " + std::to_string(k.d));
            // Departments count from 1 and the window's lists from 0, so department d is at d - 1.
            QCheckBox* check = w.consolidateChecks_[k.d - 1];
            EXPECT_EQ(check->text().toStdString(), k.caption);
            EXPECT_EQ(check->isChecked(), k.checked);
            EXPECT_EQ(check->isEnabled(), k.enabled);
            EXPECT_EQ(w.twoPageChecks_[k.d - 1]->isEnabled(), k.enabled);
            EXPECT_EQ(w.twoPageChecks_[k.d - 1]->isChecked(), k.twoPages);
            // isHidden tells whether the box itself was hidden. isVisible would also be false for
            // a box on a tab that is not in front, as the schedule boxes below are.
            EXPECT_FALSE(w.twoPageChecks_[k.d - 1]->isHidden());
            EXPECT_EQ(w.departmentLabels_[k.d - 1]->text().toStdString(), k.label);
            EXPECT_EQ(w.nameEdits_[k.d - 1]->text().toStdString(), k.name);
            EXPECT_EQ(w.nameEdits_[k.d - 1]->isEnabled(), k.nameEnabled);
        }
        EXPECT_FALSE(w.scheduleChecks_[1]->isHidden());
        EXPECT_EQ(w.scheduleChecks_[1]->text().toStdString(), "New Fleet Schedule");
        EXPECT_FALSE(w.scheduleChecks_[1]->isChecked());
        EXPECT_TRUE(w.scheduleChecks_[10]->isHidden());
        EXPECT_TRUE(w.scheduleChecks_[10]->isChecked()) << "a hidden box still carries its flag";
        // Leaves the window without saving; this test looks only at what was loaded.
        return int(QDialog::Rejected);
    });
}

TEST_F(ConsolidationSettingsWindowTest, SaveWithoutChangesKeepsTheSettings) {
    Open([](ConsolidationSettingsWindow& w) {
        Click(w, "OK");
        return w.result();
    });
    for (int d = 1; d <= 25; ++d) {
        SCOPED_TRACE("department " + std::to_string(d));
        // The fixture writes N only for department 8; 19 and 20 are N without its doing.
        // Department 7 must stay Y although its box is disabled, so a locked box still has its
        // flag saved.
        const std::string flag = d == 8 || d == 19 || d == 20 ? "N" : "Y";
        EXPECT_EQ(StoredSetting(mp::DepartmentTable.Consolidate(d)), flag);
        EXPECT_EQ(StoredSetting(mp::TwoPageTable.Consolidated(d)), d == 3 || d == 23 ? "Y" : "N");
        // macons.vts holds a used flag for departments 1 to 21 only; 22 to 25 are summaries and
        // have none.
        if (d <= 21) {
            EXPECT_EQ(Cons(macons::ListTable.DepartmentUsed(d)), flag) << "the copy follows maparam";
        }
    }
    EXPECT_EQ(Cons(macons::ListTable.DepartmentName(3)), "Group New Cars");
    EXPECT_EQ(Cons(macons::ListTable.DepartmentName(19)), "") << "a department not ENABLED loses its name";
    EXPECT_EQ(StoredSetting(mp::ScheduleTable.Consolidate(2)), "N");
    // Schedule 11 has no name and its box is hidden, yet its flag must survive the save.
    EXPECT_EQ(StoredSetting(mp::ScheduleTable.Consolidate(11)), "Y");
    EXPECT_EQ(StoredSetting(mp::ScheduleTable.Consolidate(1)), "Y");
}

TEST_F(ConsolidationSettingsWindowTest, ChangesAreStoredAsTyped) {
    Open([](ConsolidationSettingsWindow& w) {
        // A click toggles the box, so the outcome depends on the flags the fixture stored: 3
        // starts ticked and goes off, 8 starts clear and goes on.
        Click(w, "Check" + I(3));       // off
        Click(w, "Check" + I(8));       // on
        Click(w, "Check2" + I(5));      // two pages on
        Click(w, "Check" + I(24));      // a summary off
        // Each tab is brought to the front before its controls are used.
        w.tabs_->setCurrentIndex(1);
        Click(w, "Check1" + I(2));      // schedule 2 on
        w.tabs_->setCurrentIndex(2);
        SetText(w, "Text1" + I(4), "4321");
        SetText(w, "Text1" + I(22), "Group Vehicles");
        Click(w, "OK");
        return w.result();
    });
    EXPECT_EQ(StoredSetting(mp::DepartmentTable.Consolidate(3)), "N");
    EXPECT_EQ(StoredSetting(mp::DepartmentTable.Consolidate(8)), "Y");
    EXPECT_EQ(StoredSetting(mp::DepartmentTable.Consolidate(24)), "N");
    EXPECT_EQ(StoredSetting(mp::TwoPageTable.Consolidated(5)), "Y");
    EXPECT_EQ(StoredSetting(mp::ScheduleTable.Consolidate(2)), "Y");
    EXPECT_EQ(Cons(macons::ListTable.DepartmentUsed(3)), "N");
    EXPECT_EQ(Cons(macons::ListTable.DepartmentUsed(8)), "Y");
    // The workbook is opened directly because the kind of the value matters here, and CellTextOf
    // gives only the text.
    Book cons;
    cons.ReadFile(folder_ + "macons.vts");
    EXPECT_EQ(CellValue(cons, macons::ListTable.DepartmentName(4)).kind, ValueKind::Number)
        << "digits become a number";
    EXPECT_EQ(CellText(cons, macons::ListTable.DepartmentName(4)), "4321");
    EXPECT_EQ(CellText(cons, macons::ListTable.DepartmentName(22)), "Group Vehicles");
    // The cell is put together from department 24's row and the flag column of department 1, to
    // show that saving wrote nothing beside a summary's name.
    EXPECT_EQ(CellText(cons, {macons::kHeadings, macons::ListTable.Row(24), macons::ListTable.DepartmentUsed(1).col}), "")
        << "summaries have no flag in macons.vts";
}

TEST_F(ConsolidationSettingsWindowTest, TwoPagePrintingOffHidesAndClearsTheBoxes) {
    // SetUp has already run once with Y by the time a test body starts, so it is run again to
    // write the company with N.
    twoPagePrinting_ = "N";
    SetUp();
    Open([](ConsolidationSettingsWindow& w) {
        for (int d = 1; d <= 25; ++d) {
            EXPECT_TRUE(w.twoPageChecks_[d - 1]->isHidden()) << d;
            EXPECT_FALSE(w.twoPageChecks_[d - 1]->isChecked()) << d;
        }
        EXPECT_TRUE(w.leftTwoPagesLabel_->isHidden());
        EXPECT_TRUE(w.rightTwoPagesLabel_->isHidden());
        EXPECT_TRUE(w.footnoteLabel_->isHidden());
        Click(w, "OK");
        return w.result();
    });
    // Departments 3 and 23 were stored as Y, so this shows that saving with two-page printing off
    // clears flags that were set.
    for (int d = 1; d <= 25; ++d) EXPECT_EQ(StoredSetting(mp::TwoPageTable.Consolidated(d)), "N") << d;
}

TEST_F(ConsolidationSettingsWindowTest, CancelAndCloseBoxWriteNothing) {
    // Whole files are compared, so even a rewrite that changed no setting but altered a byte would
    // show.
    const std::string param = Bytes(folder_ + "maparam.vts"), cons = Bytes(folder_ + "macons.vts");
    Open([](ConsolidationSettingsWindow& w) {
        Click(w, "Check" + I(3));
        w.tabs_->setCurrentIndex(2);
        SetText(w, "Text1" + I(3), "Changed");
        Click(w, "Cancel");
        return w.result();
    });
    // The second window is left by its close box, which must drop the change just as Cancel does.
    Open([](ConsolidationSettingsWindow& w) {
        Click(w, "Check" + I(3));
        w.close();
        return w.result();
    });
    EXPECT_EQ(Bytes(folder_ + "maparam.vts"), param);
    EXPECT_EQ(Bytes(folder_ + "macons.vts"), cons);
}

TEST_F(ConsolidationSettingsWindowTest, FailedSaveWritesNeitherWorkbook) {
    const std::string cons = Bytes(folder_ + "macons.vts");
    Open([&](ConsolidationSettingsWindow& w) {
        Click(w, "Check" + I(3));
        w.tabs_->setCurrentIndex(2);
        SetText(w, "Text1" + I(3), "Changed");
        // maparam.vts cannot be replaced: a folder stands in its place. That is a change
        // since the window read it, so the save stops before staging anything.
        fs::rename(folder_ + "maparam.vts", folder_ + "maparam.keep");
        fs::create_directory(folder_ + "maparam.vts");
        fs::copy_file(folder_ + "maparam.keep", folder_ + "maparam.vts/x");
        // The message is expected from inside the handler, just before the click that brings it
        // up.
        dialogs.ExpectMessageContaining({"maparam.vts has been changed since this window opened it - "
                                         "nothing has been saved",
                                         "Consolidation Settings", Buttons::OK, Icon::Exclamation, 1},
                                        1);
        Click(w, "OK");
        EXPECT_TRUE(w.isVisible()) << "the window stays open";
        // The refused save leaves the window open, so the test has to end it by returning a
        // result.
        return int(QDialog::Rejected);
    });
    // The changed name belongs to macons.vts, which could still be written; it must stay as it was
    // because the two workbooks are saved together or not at all.
    EXPECT_EQ(Bytes(folder_ + "macons.vts"), cons);
    EXPECT_TRUE(fs::is_directory(folder_ + "maparam.vts"));
}

TEST_F(ConsolidationSettingsWindowTest, UnreadableWorkbookIsReportedAndTheWindowStaysShut) {
    // With macons.vts gone the window cannot load, so the error message is the only dialog
    // expected and no modal window may follow it.
    fs::remove(folder_ + "macons.vts");
    dialogs.ExpectMessageContaining({"macons.vts", "Consolidation Settings", Buttons::OK, Icon::Critical, 1}, 1);
    ShowConsolidationSettings(nullptr);
    EXPECT_TRUE(dialogs.Modals().empty());
}

}  // namespace
}  // namespace corvanel::test
