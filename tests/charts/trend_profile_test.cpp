// The trend profile editor: opening, the states of its buttons, New, Edit with the line
// picks, Update, Delete, Save and the read-only user.
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <filesystem>

#include "charts/trend_profile.h"
#include "charts/trend_report.h"
#include "profile_fixture.h"
#include "session/session_state.h"
#include "workbooks/macomp.h"

namespace corvanel::test {
namespace {

namespace mp = corvanel::maprofile;
using charts::TrendProfileEditor;
constexpr int T = mp::kTrendSheet;

const MessageInfo kDeleteQuestion{"Are you sure that you want to delete this profile? ", "Delete Profile",
                                  Buttons::YesNo, Icon::None, 2};
const InputInfo kNameInput{"Enter name for new profile", "New Profile", ""};

// The enabled ones of the list and the buttons, in a fixed order.
std::string Enabled(TrendProfileEditor& w) {
    // The result follows the order of this array and not that of the window, so a test can compare
    // one string. A space goes before each name but the first, as in "List1 NewRec Cancel".
    std::string out;
    const std::pair<const char*, QWidget*> all[] = {
        {"List1", w.profileList_},   {"NewRec", w.newButton_},        {"Update", w.updateButton_},
        {"Edit", w.editButton_},     {"Delete", w.deleteButton_},     {"Save", w.saveButton_},
        {"Quit", w.saveExitButton_}, {"FindData", w.findDataButton_}, {"Cancel", w.cancelButton_}};
    for (const auto& [name, widget] : all)
        if (widget->isEnabled()) out += (out.empty() ? "" : " ") + std::string(name);
    return out;
}

std::vector<std::string> Items(QComboBox* c) {
    std::vector<std::string> items;
    for (int k = 0; k < c->count(); ++k) items.push_back(c->itemText(k).toStdString());
    return items;
}

// Chooses an entry as a user would. Qt sends activated only for a user's own choice, so after
// setCurrentIndex the signal is emitted by hand; without it the slots tied to activated would not
// run. The text must match an entry exactly. A failed ASSERT_GE leaves this helper only, and the
// calling test goes on.
void Pick(QComboBox* c, const std::string& text) {
    const int k = c->findText(QString::fromStdString(text));
    ASSERT_GE(k, 0) << text << " is not offered";
    c->setCurrentIndex(k);
    emit c->activated(k);
}

// Rows count from 0, so row 0 is the profile in column 3. Only the signal is sent: the list's own
// current row is not moved by it.
void ClickEntry(TrendProfileEditor& w, int row) { emit w.profileList_->itemClicked(w.profileList_->item(row)); }

class TrendProfileTest : public ProfileTest {
protected:
    // Loads the editor before showing it. Files and session values that the opening should see
    // must be set before this call. A failed Load marks the test as failed but still returns the
    // window.
    std::unique_ptr<TrendProfileEditor> Open() {
        auto w = std::make_unique<TrendProfileEditor>();
        EXPECT_TRUE(w->Load());
        w->show();
        return w;
    }
};

TEST_F(TrendProfileTest, OpeningOffersActiveCompaniesAndYearWordsWithLinesDisabled) {
    // Zeroed so that the 5 expected below can only come from the opening, which finds it in co1's
    // madate.vts.
    Session().PeriodNumber = 0;
    auto w = Open();
    EXPECT_EQ(Session().PeriodNumber, 5);
    EXPECT_EQ(Enabled(*w), "List1 NewRec Cancel");
    EXPECT_EQ(w->profileList_->count(), 0);
    // Gone Ltd is missing because it is inactive.
    const std::vector<std::string> companies{"Alpha Motors", "Beta Cars"};
    const std::vector<std::string> years{"Current Year", "Last Year", "Previous Year 1", "Previous Year 2", "Budget"};
    for (int i = 0; i < mp::kTrendLines; ++i) {
        EXPECT_EQ(Items(w->companyCombos_[i]), companies);
        EXPECT_EQ(Items(w->yearCombos_[i]), years);
        // The year words are offered, but none is chosen beforehand.
        EXPECT_EQ(w->yearCombos_[i]->currentText(), "");
        // One enabled control among the five of a line is enough to fail this.
        EXPECT_FALSE(w->companyCombos_[i]->isEnabled() || w->siteCombos_[i]->isEnabled() ||
                     w->yearCombos_[i]->isEnabled() || w->useHeadingsOptions_[i]->isEnabled() ||
                     w->headingEdits_[i]->isEnabled());
    }
}

// Company selection's rule: a user's letter "F" or "R" in the company's row, active companies only.
TEST_F(TrendProfileTest, CompanyListsFollowTheUsersAccess) {
    // Rows are company numbers and column 8 is the user's. Alpha Motors passes with "R", Beta Cars
    // fails on "N", and Gone Ltd fails despite its "F" because it is inactive.
    WithBook(root.File("macomp.vts"), [](Book& b) {
        SetCellText(b, macomp::CompanyTable.At(1, 8), "R");
        SetCellText(b, macomp::CompanyTable.At(2, 8), "N");
        SetCellText(b, macomp::CompanyTable.At(3, 8), "F");
    });
    Session().UserId = "jo";
    // Must be the column written above, or the letters would not be this user's.
    Session().UserColumn = 8;
    auto w = Open();
    EXPECT_EQ(Items(w->companyCombos_[11]), std::vector<std::string>{"Alpha Motors"});
}

TEST_F(TrendProfileTest, UnreadableRegisterIsReportedAndNewStaysDisabled) {
    // The fixture has already built the root with its register, so it is taken away here, before
    // the editor opens.
    std::filesystem::remove(root.File("macomp.vts"));
    WriteProfiles(T, {"One"});
    dialogs.ExpectMessage({"Unable to open macomp.vts file - cancel form and check path to Corvanel Root "
                           "Folder in options",
                           "Unable to Open File", Buttons::OK, Icon::None, 1},
                          AnswerOK);
    auto w = Open();
    EXPECT_EQ(Enabled(*w), "List1 Cancel");
    // The profiles come from maprofile.vts, so they are still listed when the company register
    // cannot be read; only the company lists stay empty.
    EXPECT_EQ(w->profileList_->count(), 1);
    EXPECT_EQ(w->companyCombos_[0]->count(), 0);
}

TEST_F(TrendProfileTest, NewWithoutANameLeavesEverythingAsItWas) {
    // Two ways of giving no name: an empty text and no answer at all. Each round opens a new
    // window, so the first cannot influence the second.
    for (const std::optional<std::string>& answer : {std::optional<std::string>(""), std::optional<std::string>()}) {
        auto w = Open();
        const std::string before = Enabled(*w);
        dialogs.ExpectInput(kNameInput, answer);
        Click(*w, "NewRec");
        EXPECT_EQ(Enabled(*w), before);
        EXPECT_EQ(w->profileList_->count(), 0);
        // Column 0 stands for no chosen profile, as real ones start at column 3.
        EXPECT_EQ(w->ProfileColumn(), 0);
        EXPECT_EQ(w->Profiles().Count(), 0);
    }
}

// New, the line picks, Update and Save: what the profile's column holds afterwards.
TEST_F(TrendProfileTest, NewProfileIsStoredByUpdateAndWrittenBySave) {
    WriteProfiles(T, {"First"});
    auto w = Open();
    dialogs.ExpectInput(kNameInput, "Used Cars");
    Click(*w, "NewRec");
    // While a new profile is being filled in, Update is the only way on: the list and the other
    // buttons are locked until it is clicked.
    EXPECT_EQ(Enabled(*w), "Update");
    EXPECT_EQ(w->profileList_->count(), 2);
    EXPECT_EQ(w->profileList_->currentRow(), -1);
    EXPECT_TRUE(w->companyCombos_[0]->isEnabled() && w->headingEdits_[11]->isEnabled() &&
                w->useHeadingsOptions_[4]->isEnabled());
    // Line 1: Beta Cars' East (site 2 of co2); line 3 typed only.
    Pick(w->companyCombos_[0], "Beta Cars");
    EXPECT_EQ(Items(w->siteCombos_[0]), (std::vector<std::string>{"West", "East"}));
    Pick(w->siteCombos_[0], "East");
    Pick(w->yearCombos_[0], "Last Year");
    SetText(*w, "Text1(0)", "used sales");
    SetText(*w, "Combo1(2)", "Typed Co");
    w->useHeadingsOptions_[1]->click();
    w->useHeadingsOptions_[4]->click();  // clears line 2's
    Click(*w, "Update");
    EXPECT_TRUE(w->UnsavedChanges());
    EXPECT_EQ(Enabled(*w), "List1 NewRec Edit Delete Save Quit Cancel");
    // Update turns the typed heading into capitals, in the box as well as in what Save writes
    // later.
    EXPECT_EQ(w->headingEdits_[0]->text(), "USED SALES");
    EXPECT_FALSE(w->companyCombos_[0]->isEnabled());
    // Nothing on disk until Save.
    EXPECT_EQ(CellNumberOf(Profiles(), mp::ProfileCount(T)), 1);
    Click(*w, "Save");
    EXPECT_FALSE(w->UnsavedChanges());
    // "First" holds column 3, so the new second profile goes to column 4.
    const int col = 4;
    EXPECT_EQ(CellNumberOf(Profiles(), mp::ProfileCount(T)), 2);
    EXPECT_EQ(CellTextOf(Profiles(), mp::ProfileName(T, col)), "Used Cars");
    EXPECT_EQ(FieldOf(T, col, 1, mp::field::Company), "Beta Cars");
    EXPECT_EQ(FieldOf(T, col, 1, mp::field::Site), "East");
    // The path is built from numbers, not names: Beta Cars is company 2 and East its second site.
    EXPECT_EQ(FieldOf(T, col, 1, mp::field::SourcePath), "co2\\site2\\");
    EXPECT_EQ(FieldOf(T, col, 1, mp::field::Year), "Last Year");
    EXPECT_EQ(FieldOf(T, col, 1, mp::field::Heading), "USED SALES");
    EXPECT_EQ(FieldOf(T, col, 3, mp::field::Company), "Typed Co");
    EXPECT_EQ(FieldOf(T, col, 3, mp::field::SourcePath), "");  // no site name: no path
    for (int line = 1; line <= mp::kTrendLines; ++line)
        EXPECT_EQ(FieldOf(T, col, line, mp::field::UseHeadings), line == 5 ? "Y" : "") << line;
    // The checks above find their cells through LineCell; the fixed row here would show a shift in
    // that mapping.
    EXPECT_EQ(CellTextOf(Profiles(), T, 70, col), "Y");
}

TEST_F(TrendProfileTest, SitePickUsesTheCompanyOfItsOwnLine) {
    WriteProfiles(T, {"One"});
    auto w = Open();
    ClickEntry(*w, 0);
    Click(*w, "Edit");
    Pick(w->companyCombos_[0], "Alpha Motors");
    EXPECT_EQ(Items(w->siteCombos_[0]), (std::vector<std::string>{"Main Site", "North"}));
    Pick(w->companyCombos_[1], "Beta Cars");
    Pick(w->siteCombos_[0], "North");
    Pick(w->siteCombos_[1], "West");
    // These methods count lines from 1, the combo arrays from 0.
    EXPECT_EQ(w->LineCompanyFolder(1), "co1\\");
    EXPECT_EQ(w->LineSiteFolder(1), "site2\\");
    EXPECT_EQ(w->LineCompanyFolder(2), "co2\\");
    EXPECT_EQ(w->LineSiteFolder(2), "site1\\");
    // The pick leaves the open company and site alone.
    EXPECT_EQ(Session().CompanyName, "Alpha Motors");
    EXPECT_EQ(Session().SiteName, "Main Site");
}

// Edit splits a stored path at its first backslash; Update without picks stores it again,
// and a line without a site name keeps whatever path it had.
TEST_F(TrendProfileTest, EditAndUpdateKeepStoredPaths) {
    WriteProfiles(T, {"One"});
    // Neither co12 nor a site called Far exists in the fixture, so the path can survive only by
    // being kept, not by being looked up again. The two-digit company number also shows that the
    // split goes by the backslash and not by a fixed length.
    WriteField(T, 3, 1, mp::field::Site, "Far");
    WriteField(T, 3, 1, mp::field::SourcePath, "co12\\site3\\");
    WriteField(T, 3, 2, mp::field::SourcePath, "co2\\site1\\");
    WriteField(T, 3, 1, mp::field::UseHeadings, "Y");
    WriteField(T, 3, 1, mp::field::Heading, "NEW");
    auto w = Open();
    ClickEntry(*w, 0);
    EXPECT_EQ(Enabled(*w), "List1 NewRec Edit Delete Save Quit FindData Cancel");
    EXPECT_TRUE(w->useHeadingsOptions_[0]->isChecked());
    EXPECT_EQ(w->headingEdits_[0]->text(), "NEW");
    Click(*w, "Edit");
    EXPECT_EQ(Enabled(*w), "Update FindData");
    EXPECT_EQ(w->LineCompanyFolder(1), "co12\\");
    EXPECT_EQ(w->LineSiteFolder(1), "site3\\");
    Click(*w, "Update");
    Click(*w, "Save");
    EXPECT_EQ(FieldOf(T, 3, 1, mp::field::SourcePath), "co12\\site3\\");
    EXPECT_EQ(FieldOf(T, 3, 2, mp::field::SourcePath), "co2\\site1\\");
    EXPECT_EQ(FieldOf(T, 3, 1, mp::field::UseHeadings), "Y");
}

TEST_F(TrendProfileTest, DeletingTheMiddleProfileMovesTheLastOneLeft) {
    WriteProfiles(T, {"One", "Two", "Three"});
    // The three profiles lie in columns 3, 4 and 5. Marks on the first and the last line of
    // "Three" show whether its whole block moves from column 5 to 4, and the mark on "One" shows
    // that its own column stays put.
    WriteField(T, 5, 1, mp::field::Company, "Third's company");
    WriteField(T, 5, 12, mp::field::UseHeadings, "Y");
    WriteField(T, 3, 1, mp::field::Company, "First's company");
    auto w = Open();
    ClickEntry(*w, 1);
    dialogs.ExpectMessage(kDeleteQuestion, AnswerYes);
    Click(*w, "Delete");
    EXPECT_EQ(w->profileList_->count(), 2);
    EXPECT_EQ(w->profileList_->item(1)->text(), "Three");
    // After the deletion the first profile is selected and its lines are shown, not those of the
    // one that moved up.
    EXPECT_EQ(w->profileList_->currentRow(), 0);
    EXPECT_EQ(w->companyCombos_[0]->currentText(), "First's company");
    EXPECT_EQ(Enabled(*w), "List1 NewRec Edit Delete Save Quit FindData Cancel");
    EXPECT_FALSE(w->UnsavedChanges());  // a deletion is no unsaved change here
    Click(*w, "Save");
    EXPECT_EQ(CellNumberOf(Profiles(), mp::ProfileCount(T)), 2);
    EXPECT_EQ(CellTextOf(Profiles(), mp::ProfileName(T, 4)), "Three");
    EXPECT_EQ(FieldOf(T, 4, 1, mp::field::Company), "Third's company");
    EXPECT_EQ(FieldOf(T, 4, 12, mp::field::UseHeadings), "Y");
    // The column left behind must be emptied, or the old name would remain beyond the count.
    EXPECT_EQ(CellTextOf(Profiles(), mp::ProfileName(T, 5)), "");
}

TEST_F(TrendProfileTest, DeletingTheOnlyProfileEmptiesTheWindow) {
    WriteProfiles(T, {"Only"});
    WriteField(T, 3, 4, mp::field::Company, "Alpha Motors");
    auto w = Open();
    ClickEntry(*w, 0);
    // Answering No must leave the profile in place, so the same click can be tried again with Yes.
    dialogs.ExpectMessage(kDeleteQuestion, AnswerNo);
    Click(*w, "Delete");
    EXPECT_EQ(w->profileList_->count(), 1);
    dialogs.ExpectMessage(kDeleteQuestion, AnswerYes);
    Click(*w, "Delete");
    EXPECT_EQ(w->profileList_->count(), 0);
    EXPECT_EQ(w->companyCombos_[3]->currentText(), "");
    // Edit, Delete and the print button need a profile; Save and Quit stay available so that the
    // emptied list can be written.
    EXPECT_EQ(Enabled(*w), "List1 NewRec Save Quit Cancel");
    // Quit saves before it leaves: the count on disk drops to 0 without a click on Save.
    Click(*w, "Quit");
    EXPECT_EQ(CellNumberOf(Profiles(), mp::ProfileCount(T)), 0);
}

TEST_F(TrendProfileTest, ReadOnlyUserBrowsesAndPrintsOnly) {
    WriteProfiles(T, {"One"});
    Session().CompanyAccess = AccessLevel::ReadOnly;
    auto w = Open();
    EXPECT_EQ(Enabled(*w), "List1 Cancel");
    ClickEntry(*w, 0);
    // Choosing a profile adds only the print button; nothing that would change a profile becomes
    // available.
    EXPECT_EQ(Enabled(*w), "List1 FindData Cancel");
}

// Save writes this editor's sheet; the chart profiles saved meanwhile by the other editor stay.
TEST_F(TrendProfileTest, SaveKeepsTheChartSheetOnDisk) {
    WriteProfiles(T, {"One"});
    auto w = Open();
    // Written after the editor has opened. A Save that put back the whole workbook as it was at
    // opening would lose these two profiles.
    WriteProfiles(mp::kChartSheet, {"Chart A", "Chart B"});
    dialogs.ExpectInput(kNameInput, "Two");
    Click(*w, "NewRec");
    Click(*w, "Update");
    Click(*w, "Save");
    EXPECT_EQ(CellNumberOf(Profiles(), mp::ProfileCount(T)), 2);
    EXPECT_EQ(CellNumberOf(Profiles(), mp::ProfileCount(mp::kChartSheet)), 2);
    EXPECT_EQ(CellTextOf(Profiles(), mp::ProfileName(mp::kChartSheet, 4)), "Chart B");
}

TEST_F(TrendProfileTest, CancelDropsChangesAndClearsTheMark) {
    WriteProfiles(T, {"One"});
    auto w = Open();
    dialogs.ExpectInput(kNameInput, "Two");
    Click(*w, "NewRec");
    Click(*w, "Update");
    EXPECT_TRUE(w->UnsavedChanges());
    Click(*w, "Cancel");
    EXPECT_FALSE(w->UnsavedChanges());
    EXPECT_FALSE(w->isVisible());
    // "Two" was stored by Update in the window only, so the disk still counts one profile.
    EXPECT_EQ(CellNumberOf(Profiles(), mp::ProfileCount(T)), 1);
}

// Updated changes must be saved before a trend is printed: nothing is built until then.
TEST_F(TrendProfileTest, PrintIsRefusedWhileChangesAreUnsaved) {
    WriteProfiles(T, {"One", "Two"});
    WriteField(T, 3, 1, mp::field::Year, "Last Year");
    auto w = Open();
    // The unsaved change is made on "Two", then "One" is chosen for printing. The refusal
    // therefore covers the whole editor and not just the changed profile.
    ClickEntry(*w, 1);
    Click(*w, "Edit");
    Click(*w, "Update");
    ClickEntry(*w, 0);
    ASSERT_TRUE(w->findDataButton_->isEnabled());
    // Takes away any report already there, so that the check below speaks for this click alone. A
    // missing file is no error for remove.
    std::filesystem::remove(charts::TrendReportPath());
    dialogs.ExpectMessage({"You must save any changes made to the profiles before 'printing trends'!",
                           "Unsaved Changes", Buttons::OK, Icon::Exclamation, 1},
                          AnswerOK);
    Click(*w, "FindData");
    // Settles the refusal message before the print dialog is queued, so the two clicks are checked
    // apart.
    dialogs.Verify();
    EXPECT_FALSE(std::filesystem::exists(charts::TrendReportPath()));
    // Once saved, the same button prints.
    Click(*w, "Save");
    dialogs.ExpectModal("Printcopies", [](QDialog& p) {
        Click(p, "Cancel");
        return p.result();
    });
    Click(*w, "FindData");
    dialogs.Verify();
    // The print dialog was cancelled, yet the report exists: it is written whatever the dialog's
    // answer.
    EXPECT_TRUE(std::filesystem::exists(charts::TrendReportPath()));
}

// Print Trend... takes the headings as the boxes show them, even before Update.
TEST_F(TrendProfileTest, PrintTakesTheHeadingsFromTheBoxes) {
    WriteProfiles(T, {"Sales"});
    WriteField(T, 3, 1, mp::field::Heading, "STORED");
    WriteField(T, 3, 1, mp::field::Year, "Last Year");
    auto w = Open();
    ClickEntry(*w, 0);
    // Edit opens the heading boxes for typing. Update is left out on purpose, so the stored
    // heading is still "STORED" when printing starts.
    Click(*w, "Edit");
    SetText(*w, "Text1(0)", "typed");
    dialogs.ExpectModal("Printcopies", [](QDialog& p) {
        Click(p, "Cancel");
        return p.result();
    });
    Click(*w, "FindData");
    EXPECT_EQ(CellTextOf(charts::TrendReportPath(), 1, 2, 4), "typed");
    // The title is the profile's name in capitals followed by TREND.
    EXPECT_EQ(CellTextOf(charts::TrendReportPath(), 1, 1, 5), "SALES TREND");
}

}  // namespace
}  // namespace corvanel::test
