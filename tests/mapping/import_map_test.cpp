// The department selection window: what each mode lists, how Add and Remove set the site's
// flags and marks, and what OK, Cancel and the close box hand back.
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "mapping/import_map.h"
#include "mapping/mapping_fixture.h"
#include "workbooks/maparam.h"

namespace corvanel::test {
namespace {

// The import department table of maparam.vts, by line.
constexpr const maparam::ImportDepartments& kDepts = maparam::ImportDepartmentTable;

// Both modes give this same message when OK finds nothing selected.
const MessageInfo kNoSelection{"No departments have been selected", "Selection Error",
                               Buttons::OK, Icon::None, 1};

// Keeps list order and repeated entries, so comparisons also catch a wrong order or an unexpected
// duplicate.
std::vector<std::string> Entries(const QListWidget* list) {
    std::vector<std::string> out;
    for (int i = 0; i < list->count(); ++i) out.push_back(list->item(i)->text().toStdString());
    return out;
}

// Only makes the entry current and raises no click, which is enough for the Add button.
void Choose(QListWidget* list, const std::string& entry) {
    const auto found = list->findItems(QString::fromStdString(entry), Qt::MatchExactly);
    ASSERT_FALSE(found.isEmpty()) << entry;
    list->setCurrentItem(found.front());
}

// Clicks an entry of selectedList_ as a user would: selects it and raises the click.
void ClickSelected(ImportDepartmentsWindow& w, const std::string& entry) {
    Choose(w.selectedList_, entry);
    // setCurrentItem does not emit itemClicked, so the signal is raised by hand. Afterwards the
    // tests expect the Remove button to be enabled.
    emit w.selectedList_->itemClicked(w.selectedList_->currentItem());
}

const std::vector<std::string> kAll = {"10 - New Vehicles", "20 - Used Vehicles", "30 - Service",
                                       "40 - Parts",        "50 - Bodyshop",      "60 - Administration",
                                       "70 - Fleet",        "80 - Rental"};

using ImportMapTest = MappingTest;

TEST_F(ImportMapTest, NormalModeOffersEveryDepartmentAndShowsTheSitesSelection) {
    UseSite(2, "I");
    SetParam(kDepts.Code(51), "99");  // flagged, but holds no department name
    Flag(kDepts, {2, 51}, 2);
    // Flags are kept per site, so this one for site 1 must not put "30 - Service" into site 2's
    // selection.
    Flag(kDepts, {3}, 1);  // another site's choice
    ImportDepartmentsWindow w(nullptr, ImportDepartmentsMode::AllDepartments);
    ASSERT_TRUE(w.Loaded());
    EXPECT_EQ(w.windowTitle().toStdString(), "Import Mapping by Department");
    EXPECT_EQ(Entries(w.availableList_), kAll);
    EXPECT_EQ(Entries(w.selectedList_), (std::vector<std::string>{"20 - Used Vehicles", "99 - "}));
    EXPECT_EQ(w.availableList_->currentRow(), 0);
    EXPECT_FALSE(w.removeButton_->isEnabled());
    EXPECT_EQ(Session().RangeStart, 200);
    EXPECT_EQ(Session().RangeEnd, 299);
}

TEST_F(ImportMapTest, MatrixSystemUsesItsOwnRows) {
    UseSite(1, "IR");
    ImportDepartmentsWindow w(nullptr, ImportDepartmentsMode::AllDepartments);
    EXPECT_EQ(Entries(w.availableList_), kAll);
    Choose(w.availableList_, "30 - Service");
    Click(w, "Add");
    Click(w, "OK");
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(ParamText(maparam::MatrixDepartmentTable.Site(30, 1)), "Y");
    EXPECT_EQ(ParamText(kDepts.Site(3, 1)), "");
}

// An entry added twice shows twice; removing one clears the flag of its rows all the same,
// and rows with the same text go together. The table, not the list, is what is saved.
TEST_F(ImportMapTest, AddAndRemoveSetTheFlagsOfEveryRowWithThatText) {
    UseSite(2, "I");
    SetParam(kDepts.Code(9), "10");
    SetParam(kDepts.Name(9), "New Vehicles");
    Flag(kDepts, {2}, 2);
    ImportDepartmentsWindow w(nullptr, ImportDepartmentsMode::AllDepartments);
    Choose(w.availableList_, "10 - New Vehicles");
    Click(w, "Add");
    Click(w, "Add");
    EXPECT_EQ(
        Entries(w.selectedList_),
        (std::vector<std::string>{"20 - Used Vehicles", "10 - New Vehicles", "10 - New Vehicles"}));
    // MaParam() is the window's working copy, where both flags are set at once. ParamText below
    // reads the saved value, which must still be empty.
    EXPECT_EQ(CellText(w.MaParam(), kDepts.Site(1, 2)), "Y");
    EXPECT_EQ(CellText(w.MaParam(), kDepts.Site(9, 2)), "Y");
    EXPECT_EQ(ParamText(kDepts.Site(1, 2)), "");  // nothing reaches the file before OK

    ClickSelected(w, "10 - New Vehicles");
    ASSERT_TRUE(w.removeButton_->isEnabled());
    Click(w, "Remove");
    // Remove switches itself off after use, so a further removal needs a fresh click on an entry.
    EXPECT_FALSE(w.removeButton_->isEnabled());
    EXPECT_EQ(Entries(w.selectedList_),
              (std::vector<std::string>{"20 - Used Vehicles", "10 - New Vehicles"}));

    Click(w, "OK");
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(ParamText(kDepts.Site(1, 2)), "");
    EXPECT_EQ(ParamText(kDepts.Site(9, 2)), "");
    EXPECT_EQ(ParamText(kDepts.Site(2, 2)), "Y");
    EXPECT_EQ(ParamText(kDepts.NewMark(1)), "");  // marks belong to the new-department mode
    EXPECT_TRUE(w.Saved());
}

TEST_F(ImportMapTest, OkWithoutASelectionIsRefused) {
    // No flag is set for site 2, so the selection starts empty and OK has nothing to accept.
    UseSite(2, "I");
    ImportDepartmentsWindow w(nullptr, ImportDepartmentsMode::AllDepartments);
    dialogs.ExpectMessage(kNoSelection, AnswerOK);
    Click(w, "OK");
    EXPECT_NE(w.result(), QDialog::Accepted);
    EXPECT_FALSE(w.Saved());
}

TEST_F(ImportMapTest, NewDepartmentModeOffersOnlyWhatTheSiteLacksAndMarksIt) {
    UseSite(2, "I");
    Flag(kDepts, {1, 3}, 2);
    ImportDepartmentsWindow w(nullptr, ImportDepartmentsMode::NewDepartments);
    EXPECT_EQ(w.windowTitle().toStdString(), "Import Mapping for New Department");
    EXPECT_EQ(w.promptLabel_->text().toStdString(),
              "Select departments to be added for this site - departments already imported are "
              "not inluded in the list");
    EXPECT_EQ(Entries(w.availableList_),
              (std::vector<std::string>{"20 - Used Vehicles", "40 - Parts", "50 - Bodyshop",
                                        "60 - Administration", "70 - Fleet", "80 - Rental"}));
    EXPECT_TRUE(Entries(w.selectedList_).empty());

    Choose(w.availableList_, "40 - Parts");
    Click(w, "Add");
    // In this mode Add writes a "New" mark beside the site flag, which tells fresh departments
    // from those imported earlier.
    EXPECT_EQ(CellText(w.MaParam(), kDepts.NewMark(4)), "New");
    Choose(w.availableList_, "50 - Bodyshop");
    Click(w, "Add");
    ClickSelected(w, "50 - Bodyshop");
    Click(w, "Remove");
    Click(w, "OK");
    EXPECT_TRUE(w.Saved());
    EXPECT_EQ(ParamText(kDepts.NewMark(4)) + ParamText(kDepts.Site(4, 2)), "NewY");
    EXPECT_EQ(ParamText(kDepts.NewMark(5)) + ParamText(kDepts.Site(5, 2)), "");
    EXPECT_EQ(ParamText(kDepts.NewMark(1)) + ParamText(kDepts.Site(1, 2)), "Y");
}

TEST_F(ImportMapTest, NewDepartmentModeWithEverythingSelectedCanOnlyBeCancelled) {
    UseSite(2, "I");
    Flag(kDepts, {1, 2, 3, 4, 5, 6, 7, 8}, 2);
    ImportDepartmentsWindow w(nullptr, ImportDepartmentsMode::NewDepartments);
    EXPECT_TRUE(Entries(w.availableList_).empty());
    // The offered list is empty, so Add has no current entry and must do nothing.
    Click(w, "Add");
    dialogs.ExpectMessage(kNoSelection, AnswerOK);
    // Refused although eight flags are set in the table: only departments added in this window
    // count as a selection here.
    Click(w, "OK");
    Click(w, "Cancel");
    EXPECT_FALSE(w.Saved());
}

// Cancel, Escape and the close box all leave the selection unsaved.
TEST_F(ImportMapTest, LeavingWithoutOkSavesNothing) {
    enum class Way { Cancel, Escape, CloseBox };
    for (Way way : {Way::Cancel, Way::Escape, Way::CloseBox}) {
        SCOPED_TRACE(static_cast<int>(way));
        UseSite(2, "I");
        ImportDepartmentsWindow w(nullptr, ImportDepartmentsMode::AllDepartments);
        // The window has to be shown, or the isVisible check below would pass without anything
        // having been closed.
        w.show();
        Choose(w.availableList_, "30 - Service");
        Click(w, "Add");
        if (way == Way::Cancel) {
            Click(w, "Cancel");
        } else if (way == Way::Escape) {
            // The key goes to a list inside the window, so Escape must work from there too.
            PressKey(w, "List2", Qt::Key_Escape);
        } else {
            w.close();
        }
        EXPECT_FALSE(w.isVisible());
        EXPECT_FALSE(w.Saved());
        EXPECT_EQ(ParamText(kDepts.Site(3, 2)), "");
    }
}

TEST_F(ImportMapTest, UnreadableParametersAbortBeforeTheWindowShows) {
    UseSite(2, "I");
    std::filesystem::remove(Param());
    // Queued before the window is constructed, because the constructor itself reads the parameters
    // and reports the failure.
    dialogs.ExpectMessageContaining({"The company settings could not be read - ", "Import Error",
                                     Buttons::OK, Icon::Exclamation, 1},
                                    AnswerOK);
    ImportDepartmentsWindow w(nullptr, ImportDepartmentsMode::AllDepartments);
    // Construction cannot return a failure, so a caller has to ask Loaded() before showing the
    // window.
    EXPECT_FALSE(w.Loaded());
    EXPECT_FALSE(w.Saved());
}

}  // namespace
}  // namespace corvanel::test
