// The chart profile editor: the shared frame plus each line's MA code ranges, operator,
// axis label and sign reversal.
#include "charts/chart_profile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "charts/chart_data_window.h"
#include "platform/dialogs.h"
#include "session/code_picker.h"
#include "session/session_state.h"
#include "workbooks/maprofile.h"

namespace corvanel::charts {

namespace mp = corvanel::maprofile;

namespace {
// Indexed("Text1", 0) gives "Text1(0)"; the number is the zero-based line index.
QString Indexed(const char* name, int i) { return QString("%1(%2)").arg(name).arg(i); }
QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }
// Suggestions only: the combo is editable, and StoreOwnFields keeps whatever text stands in it.
constexpr const char* kOperators[] = {"+", "-", "*", "/"};
}  // namespace

// The base class works on the chart sheet of the profiles and supplies the line grid, the source
// combos and the buttons; only the chart's own columns are added here.
ChartProfileEditor::ChartProfileEditor(QWidget* parent) : ProfileEditor(mp::kChartSheet, parent) {
    setObjectName("ChartProfile");
    setWindowTitle("Chart Profiles");
    BuildFrame("Chart Profiles", {"Source Company", "Source Site", "Source Year", "MA Code: From", "To",
                                  "Operator", "MA Code: From", "To", "Axis Label", "Rev Sign"});
    QGridLayout* grid = LineGrid();
    for (int i = 0; i < Lines(); ++i) {
        // Appends each new box to its vector, so index i in every vector belongs to line i + 1.
        // The other methods depend on this.
        auto edit = [&](const char* name, std::vector<QLineEdit*>& boxes) {
            auto* e = new QLineEdit(this);
            e->setObjectName(Indexed(name, i));
            boxes.push_back(e);
            return e;
        };
        QLineEdit* from1 = edit("Text1", range1FromEdits_);
        QLineEdit* to1 = edit("Text2", range1ToEdits_);
        QLineEdit* from2 = edit("Text3", range2FromEdits_);
        QLineEdit* to2 = edit("Text4", range2ToEdits_);
        QLineEdit* label = edit("Text5", axisLabelEdits_);
        // Qt also cuts longer text that is set from code, as ShowOwnFields does.
        label->setMaxLength(20);
        // Only the four code boxes are watched; a double-click in the axis label keeps its usual
        // word selection.
        for (QLineEdit* code : {from1, to1, from2, to2}) code->installEventFilter(this);
        auto* op = new QComboBox(this);
        op->setObjectName(Indexed("Combo4", i));
        op->setEditable(true);
        // Without this, pressing Enter on a typed operator would add it to that line's list.
        op->setInsertPolicy(QComboBox::NoInsert);
        operatorCombos_.push_back(op);
        auto* check = new QCheckBox(this);
        check->setObjectName(Indexed("Check1", i));
        reverseSignChecks_.push_back(check);
        // The widgets fill columns 1 to 10 in the order of the ten captions given to BuildFrame,
        // so a change to one list needs the same change in the other. Line index 0 goes into grid
        // row 1.
        int c = 1;
        for (QWidget* w : std::initializer_list<QWidget*>{companyCombos_[i], siteCombos_[i], yearCombos_[i], from1, to1,
                                                          op, from2, to2, label, check})
            grid->addWidget(w, i + 1, c++);
    }
    layout()->addWidget(new QLabel("Note - Double-click the MA Code boxes to select the MA Code", this));
    findDataButton_->setText("Process Chart Data...");
    connect(findDataButton_, &QPushButton::clicked, this, [this] { OnFindDataClicked(); });
}

// The window starts with no profile chosen: only New and Cancel are enabled, and the lines are
// blank and locked.
bool ChartProfileEditor::Load() {
    if (!LoadProfiles()) return false;
    SetButtons({newButton_, cancelButton_}, true);
    SetButtons({editButton_, deleteButton_, updateButton_, saveButton_, saveExitButton_, findDataButton_}, false);
    LoadCompanies();  // an unreadable register leaves the company lists empty
    FillList();
    for (int i = 0; i < Lines(); ++i) {
        for (int k = 0; k < mp::kYearWordCount; ++k) yearCombos_[i]->addItem(mp::kYearWords[k]);
        for (const char* op : kOperators) operatorCombos_[i]->addItem(op);
    }
    EmptySources();
    // Has to follow the filling of the lists, because Qt makes the first item of an empty combo
    // current, and "+" would otherwise stand in each line's operator box.
    for (int line = 1; line <= Lines(); ++line) EmptyOwnFields(line);
    EnableLines(false);
    return true;
}

void ChartProfileEditor::ShowOwnFields(int line) {
    const int col = ProfileColumn(), i = line - 1;
    range1FromEdits_[i]->setText(Q(profile_.Entry(col, line, mp::field::Range1From)));
    range1ToEdits_[i]->setText(Q(profile_.Entry(col, line, mp::field::Range1To)));
    operatorCombos_[i]->setEditText(Q(profile_.Entry(col, line, mp::field::Operator)));
    range2FromEdits_[i]->setText(Q(profile_.Entry(col, line, mp::field::Range2From)));
    range2ToEdits_[i]->setText(Q(profile_.Entry(col, line, mp::field::Range2To)));
    axisLabelEdits_[i]->setText(Q(profile_.Entry(col, line, mp::field::AxisLabel)));
    // Anything other than 0 counts as reversed; storing writes back 1 or 0.
    reverseSignChecks_[i]->setChecked(profile_.Number(col, line, mp::field::ReverseSign) != 0);
}

// Texts go in as typed, without a check. When the chart is built, a code that is empty or not a
// number reads as 0, and a range with a 0 at either end copies nothing.
void ChartProfileEditor::StoreOwnFields(int line) {
    const int col = ProfileColumn(), i = line - 1;
    profile_.SetEntry(col, line, mp::field::Range1From, S(range1FromEdits_[i]->text()));
    profile_.SetEntry(col, line, mp::field::Range1To, S(range1ToEdits_[i]->text()));
    profile_.SetEntry(col, line, mp::field::Operator, S(operatorCombos_[i]->currentText()));
    profile_.SetEntry(col, line, mp::field::Range2From, S(range2FromEdits_[i]->text()));
    profile_.SetEntry(col, line, mp::field::Range2To, S(range2ToEdits_[i]->text()));
    profile_.SetEntry(col, line, mp::field::AxisLabel, S(axisLabelEdits_[i]->text()));
    profile_.SetNumber(col, line, mp::field::ReverseSign, reverseSignChecks_[i]->isChecked() ? 1 : 0);
}

// Blanks the boxes only; the stored profile is not changed.
void ChartProfileEditor::EmptyOwnFields(int line) {
    const int i = line - 1;
    for (QLineEdit* e :
         {range1FromEdits_[i], range1ToEdits_[i], range2FromEdits_[i], range2ToEdits_[i], axisLabelEdits_[i]})
        e->clear();
    operatorCombos_[i]->setEditText("");
    reverseSignChecks_[i]->setChecked(false);
}

void ChartProfileEditor::EnableOwnFields(int line, bool on) {
    const int i = line - 1;
    // The element type is spelled out because the widgets are of different classes, from which
    // none could be deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{range1FromEdits_[i], range1ToEdits_[i], operatorCombos_[i],
                                                      range2FromEdits_[i], range2ToEdits_[i], axisLabelEdits_[i],
                                                      reverseSignChecks_[i]})
        w->setEnabled(on);
}

bool ChartProfileEditor::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick) {
        auto* box = qobject_cast<QLineEdit*>(watched);
        if (box && box->isEnabled()) {
            // Returning true afterwards consumes the double-click, so the box does not also select
            // a word. Disabled boxes and all other events go on to the base class.
            PickCode(box);
            return true;
        }
    }
    return ProfileEditor::eventFilter(watched, event);
}

void ChartProfileEditor::PickCode(QLineEdit* box) {
    CodePickerWindow picker(this);
    picker.Place(500, 1500);
    picker.addButton_->setText("Add >>");
    TheDialogs().ShowModal(picker);
    // Without a pick the box keeps its text; with one, the code replaces all of it.
    if (picker.Picked()) box->setText(Q(Session().PickedCode));
}

void ChartProfileEditor::OnFindDataClicked() {
    SessionState& s = Session();
    // The build reads the profile from maprofile.vts, not from this window, so unsaved edits would
    // be missing from the chart.
    if (UnsavedChanges()) {
        TheDialogs().Msg("You must save any changes made to the profiles before 'getting data'!", "Unsaved Changes",
                         Buttons::OK, Icon::Exclamation);
        return;
    }
    // The selection is asked first because a list can have a current row with nothing selected. -1
    // tells the data window to open without a pick.
    s.ListChoice = profileList_->selectedItems().isEmpty() ? -1 : profileList_->currentRow();
    ChartDataWindow window(ChartDataOpening::ProfileEditor, this);
    try {
        // Reads workbooks and may throw; catching it here leaves the editor open and usable.
        window.Load();
    } catch (const std::exception& e) {
        TheDialogs().Msg(std::string("The chart data cannot be processed: ") + e.what(), "Chart Data", Buttons::OK,
                         Icon::Critical);
        return;
    }
    TheDialogs().ShowModal(window);
}

void ShowChartProfiles() {
    // On the heap because the window is modeless and outlives this call.
    auto* window = new ChartProfileEditor;
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (!window->Load()) {
        // Never shown, so it will neither close nor finish, and nothing else would delete it.
        delete window;
        return;
    }
    // deleteLater waits for the event loop, so a slot of the window that is still running can
    // return first.
    QObject::connect(window, &QDialog::finished, window, &QObject::deleteLater);
    window->show();
}

}  // namespace corvanel::charts
