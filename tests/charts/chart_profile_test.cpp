// The chart profile editor: opening, New and Update of the ten lines' own fields, Delete as
// an unsaved change, the MA code picks and the refusal of Process Chart Data.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>

#include "charts/chart_profile.h"
#include "profile_fixture.h"
#include "session/session_state.h"

namespace corvanel::test {
namespace {

namespace mp = corvanel::maprofile;
using charts::ChartProfileEditor;
constexpr int C = mp::kChartSheet;

const MessageInfo kDeleteQuestion{"Are you sure that you want to delete this profile? ", "Delete Profile",
                                  Buttons::YesNo, Icon::None, 2};
const MessageInfo kUnsaved{"You must save any changes made to the profiles before 'getting data'!",
                           "Unsaved Changes", Buttons::OK, Icon::Exclamation, 1};
const InputInfo kNameInput{"Enter name for new profile", "New Profile", ""};

// Lists the enabled controls by name, separated by single spaces. The order is that of the table
// below, not the order on screen, so an expected string has to follow it: "List1 NewRec Cancel"
// matches, "Cancel List1 NewRec" does not.
std::string Enabled(ChartProfileEditor& w) {
    std::string out;
    const std::pair<const char*, QWidget*> all[] = {
        {"List1", w.profileList_},   {"NewRec", w.newButton_},        {"Update", w.updateButton_},
        {"Edit", w.editButton_},     {"Delete", w.deleteButton_},     {"Save", w.saveButton_},
        {"Quit", w.saveExitButton_}, {"FindData", w.findDataButton_}, {"Cancel", w.cancelButton_}};
    for (const auto& [name, widget] : all)
        if (widget->isEnabled()) out += (out.empty() ? "" : " ") + std::string(name);
    return out;
}

// sendEvent delivers the event before it returns, so a modal picker opened by the double-click has
// already closed when the caller goes on. The expected dialog must therefore be registered before
// this call.
void DoubleClick(QWidget* w) {
    QMouseEvent e(QEvent::MouseButtonDblClick, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                  Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

class ChartProfileTest : public ProfileTest {
protected:
    // Load reads the profiles, so each test writes its workbook data before calling this. A failed
    // load is recorded as a test failure, but the window is still shown and returned.
    std::unique_ptr<ChartProfileEditor> Open() {
        auto w = std::make_unique<ChartProfileEditor>();
        EXPECT_TRUE(w->Load());
        w->show();
        return w;
    }
};

TEST_F(ChartProfileTest, OpeningWithoutProfilesOffersOnlyNewAndCancel) {
    auto w = Open();
    EXPECT_EQ(Enabled(*w), "List1 NewRec Cancel");
    EXPECT_EQ(w->windowTitle(), "Chart Profiles");
    for (int i = 0; i < mp::kChartLines; ++i) {
        std::vector<std::string> ops;
        for (int k = 0; k < w->operatorCombos_[i]->count(); ++k)
            ops.push_back(w->operatorCombos_[i]->itemText(k).toStdString());
        EXPECT_EQ(ops, (std::vector<std::string>{"+", "-", "*", "/"}));
        EXPECT_EQ(w->yearCombos_[i]->count(), 5);
        EXPECT_EQ(w->companyCombos_[i]->count(), 2);
        EXPECT_FALSE(w->range1FromEdits_[i]->isEnabled() || w->reverseSignChecks_[i]->isEnabled() ||
                     w->operatorCombos_[i]->isEnabled());
    }
    // An empty name and no answer at all must both abandon New: no profile is added and the same
    // controls stay enabled.
    for (const std::optional<std::string>& answer : {std::optional<std::string>(""), std::optional<std::string>()}) {
        dialogs.ExpectInput(kNameInput, answer);
        Click(*w, "NewRec");
        EXPECT_EQ(Enabled(*w), "List1 NewRec Cancel");
        EXPECT_EQ(w->Profiles().Count(), 0);
    }
    EXPECT_EQ(w->axisLabelEdits_[0]->maxLength(), 20);
}

// New after three profiles goes to column F; Update fills F12 to F130: typed codes as
// entries, empty boxes as empty cells, every reverse-sign row 0 or 1.
TEST_F(ChartProfileTest, NewProfileStoresEveryLineField) {
    // Profiles start at column 3, so these three fill C, D and E and the next one belongs in F.
    // The trend profile below is there to show that saving the chart sheet does not disturb it.
    WriteProfiles(C, {"A", "B", "C"});
    WriteProfiles(mp::kTrendSheet, {"Trend"});
    auto w = Open();
    dialogs.ExpectInput(kNameInput, "Margins");
    Click(*w, "NewRec");
    // Until Update is clicked nothing else is available, although the new name is already the
    // fourth list entry.
    EXPECT_EQ(Enabled(*w), "Update");
    EXPECT_EQ(w->profileList_->count(), 4);
    SetText(*w, "Text1(0)", "1200");
    SetText(*w, "Text2(0)", "1250");
    SetText(*w, "Combo4(0)", "/");
    SetText(*w, "Text3(0)", "300");
    SetText(*w, "Text4(0)", "310");
    SetText(*w, "Text5(0)", "Gross margin");
    SetText(*w, "Combo3(0)", "Budget");
    w->reverseSignChecks_[0]->setChecked(true);
    Click(*w, "Update");
    EXPECT_TRUE(w->UnsavedChanges());
    EXPECT_EQ(Enabled(*w), "List1 NewRec Edit Delete Save Quit FindData Cancel");
    // The update exists only in the editor so far, so asking for data brings up the refusal. Save
    // then writes the book that the checks below read.
    dialogs.ExpectMessage(kUnsaved, AnswerOK);
    Click(*w, "FindData");
    Click(*w, "Save");
    const int F = 6;
    EXPECT_EQ(CellNumberOf(Profiles(), mp::ProfileCount(C)), 4);
    EXPECT_EQ(CellTextOf(Profiles(), mp::ProfileName(C, F)), "Margins");
    EXPECT_EQ(CellNumberOf(Profiles(), C, 16, F), 1200);  // a typed code is a number
    EXPECT_EQ(FieldOf(C, F, 1, mp::field::Range1To), "1250");
    EXPECT_EQ(FieldOf(C, F, 1, mp::field::Operator), "/");
    EXPECT_EQ(FieldOf(C, F, 1, mp::field::Range2From), "300");
    EXPECT_EQ(FieldOf(C, F, 1, mp::field::Range2To), "310");
    EXPECT_EQ(FieldOf(C, F, 1, mp::field::AxisLabel), "Gross margin");
    EXPECT_EQ(FieldOf(C, F, 1, mp::field::Year), "Budget");
    for (int line = 1; line <= mp::kChartLines; ++line) {
        EXPECT_EQ(CellNumberOf(Profiles(), mp::LineCell(C, F, line, mp::field::ReverseSign)), line == 1 ? 1 : 0);
        // The number alone may not tell a stored 0 from an empty cell, so the text is checked too.
        EXPECT_FALSE(CellTextOf(Profiles(), mp::LineCell(C, F, line, mp::field::ReverseSign)).empty());
        if (line > 1) {
            EXPECT_EQ(FieldOf(C, F, line, mp::field::Range1From), "") << line;
        }
    }
    // The trend sheet is left as it was.
    EXPECT_EQ(CellTextOf(Profiles(), mp::ProfileName(mp::kTrendSheet, 3)), "Trend");
}

// Deleting the second of three moves the third from E to D, rows 5 to 200, and is an
// unsaved change; the trend sheet stays.
TEST_F(ChartProfileTest, DeleteMovesLaterProfilesLeftAndMarksUnsavedChanges) {
    WriteProfiles(C, {"One", "Two", "Three"});
    WriteField(C, 5, 10, mp::field::ReverseSign, "1");
    WriteField(C, 5, 1, mp::field::Range1From, "1000");
    WriteProfiles(mp::kTrendSheet, {"T1", "T2", "T3"});
    auto w = Open();
    // Emitting the signal runs the click handlers without a mouse event. Item 1 is "Two", held in
    // column 4.
    emit w->profileList_->itemClicked(w->profileList_->item(1));
    dialogs.ExpectMessage(kDeleteQuestion, AnswerYes);
    Click(*w, "Delete");
    EXPECT_TRUE(w->UnsavedChanges());
    // The selection falls back to the first entry, so Edit and Delete still have a profile to work
    // on.
    EXPECT_EQ(w->profileList_->currentRow(), 0);
    EXPECT_EQ(Enabled(*w), "List1 NewRec Edit Delete Save Quit FindData Cancel");
    dialogs.ExpectMessage(kUnsaved, AnswerOK);
    Click(*w, "FindData");
    Click(*w, "Save");
    EXPECT_EQ(CellNumberOf(Profiles(), mp::ProfileCount(C)), 2);
    // Column 4 held "Two" and now holds "Three", together with the fields written to column 5
    // above.
    EXPECT_EQ(CellTextOf(Profiles(), mp::ProfileName(C, 4)), "Three");
    EXPECT_EQ(FieldOf(C, 4, 1, mp::field::Range1From), "1000");
    EXPECT_EQ(CellNumberOf(Profiles(), mp::LineCell(C, 4, 10, mp::field::ReverseSign)), 1);
    // Had the trend sheet been shifted as well, column 4 would read "T3" here.
    EXPECT_EQ(CellTextOf(Profiles(), mp::ProfileName(mp::kTrendSheet, 4)), "T2");
    EXPECT_EQ(CellNumberOf(Profiles(), mp::ProfileCount(mp::kTrendSheet)), 3);
}

TEST_F(ChartProfileTest, DeletingTheOnlyProfileEmptiesLinesAndTicks) {
    WriteProfiles(C, {"Only"});
    WriteField(C, 3, 2, mp::field::ReverseSign, "1");
    WriteField(C, 3, 2, mp::field::AxisLabel, "Label");
    auto w = Open();
    emit w->profileList_->itemClicked(w->profileList_->item(0));
    EXPECT_TRUE(w->reverseSignChecks_[1]->isChecked());
    dialogs.ExpectMessage(kDeleteQuestion, AnswerYes);
    Click(*w, "Delete");
    EXPECT_EQ(w->profileList_->count(), 0);
    EXPECT_FALSE(w->reverseSignChecks_[1]->isChecked());
    EXPECT_EQ(w->axisLabelEdits_[1]->text(), "");
    // Save and Quit stay enabled because the deletion is still unsaved, while Edit, Delete and
    // FindData go off with no profile left to act on.
    EXPECT_EQ(Enabled(*w), "List1 NewRec Save Quit Cancel");
}

// A cancelled pick leaves the box; a chosen code fills only the box double-clicked; the
// unsaved-changes mark survives the pick.
TEST_F(ChartProfileTest, CodePickFillsOnlyTheDoubleClickedBox) {
    WriteProfiles(C, {"One"});
    WriteField(C, 3, 2, mp::field::Range1From, "77");
    auto w = Open();
    emit w->profileList_->itemClicked(w->profileList_->item(0));
    // Update, even with nothing altered, sets the unsaved mark; the second Edit opens the fields
    // again so that the picks start from a marked editor.
    Click(*w, "Edit");
    Click(*w, "Update");
    Click(*w, "Edit");
    ASSERT_TRUE(w->UnsavedChanges());
    dialogs.ExpectModal("SelCode", [](QDialog& picker) {
        EXPECT_EQ(picker.windowTitle().toStdString(), "Select MA Code");
        EXPECT_EQ(TextOf(picker, "AddCode"), "Add >>");
        // Command1 closes the picker without a code being added, so the box must keep its 77.
        Click(picker, "Command1");
        return picker.result();
    });
    DoubleClick(w->range1FromEdits_[1]);
    EXPECT_EQ(w->range1FromEdits_[1]->text(), "77");
    EXPECT_TRUE(w->UnsavedChanges());
    std::string picked;
    dialogs.ExpectModal("SelCode", [&](QDialog& picker) {
        auto* list = Find<QListWidget>(picker, "List1");
        EXPECT_GT(list->count(), 0);
        list->setCurrentRow(0);
        Click(picker, "AddCode");
        // The code is copied while the picker is still open, before the editor regains control,
        // and is compared with the box afterwards.
        picked = Session().PickedCode;
        return picker.result();
    });
    DoubleClick(w->range2ToEdits_[1]);
    EXPECT_FALSE(picked.empty());
    EXPECT_EQ(w->range2ToEdits_[1]->text().toStdString(), picked);
    EXPECT_EQ(w->range2FromEdits_[1]->text(), "");
    EXPECT_EQ(w->range2ToEdits_[0]->text(), "");
    EXPECT_TRUE(w->UnsavedChanges());
}

// Process Chart Data hands the list position to the chart data window (-1 with no entry
// selected, as after New and Update); the editor's current profile stays.
TEST_F(ChartProfileTest, ProcessChartDataHandsTheListPositionOver) {
    WriteProfiles(C, {"One", "Two"});
    auto w = Open();
    emit w->profileList_->itemClicked(w->profileList_->item(1));
    // Zero is neither of the positions expected below, 1 and -1, so a callback that never ran
    // cannot pass as a correct result.
    int choice = 0;
    std::string shown;
    // Registers one expected dialog, so it has to be called again before each FindData click. The
    // session's choice and the shown profile name are read while the window is open.
    auto expectGetData = [&] {
        dialogs.ExpectModal("GetData", [&](QDialog& g) {
            choice = Session().ListChoice;
            shown = Find<QComboBox>(g, "Combo3")->currentText().toStdString();
            Click(g, "Cancel");
            return g.result();
        });
    };
    expectGetData();
    Click(*w, "FindData");
    EXPECT_EQ(choice, 1);
    EXPECT_EQ(shown, "Two");
    // List position 1 corresponds to column 4, since the first profile sits in column 3.
    EXPECT_EQ(w->ProfileColumn(), 4);

    dialogs.ExpectInput(kNameInput, "Three");
    Click(*w, "NewRec");
    Click(*w, "Update");
    // Without this Save the click on FindData would meet the unsaved-changes message instead of
    // opening the window.
    Click(*w, "Save");
    expectGetData();
    Click(*w, "FindData");
    EXPECT_EQ(choice, -1);
    EXPECT_EQ(shown, "");
    // The editor still works on the new profile in column 5, even though the list has no selection
    // and the data window therefore opens with a blank name.
    EXPECT_EQ(w->ProfileColumn(), 5);
}

}  // namespace
}  // namespace corvanel::test
