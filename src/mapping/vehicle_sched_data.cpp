/*
 * Browses the vehicle schedule records and lets the user give each an SH code and description,
 * using RecordWindow for what record windows share, such as loading, sorting and saving.
 * DisplayRecord fills the four boxes from the session's CurrentRow; Edit opens the two SH boxes,
 * and the checks run as a box is left. Update writes the boxes back to that same row of MaDbase,
 * so CurrentRow must still name the record on display. The disk is left alone until Save.
 */
#include "mapping/vehicle_sched_data.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

#include "mapping/vehicle_sched.h"
#include "session/busy.h"
#include "session/code_picker.h"
#include "session/session_state.h"
#include "workbooks/madbase.h"

namespace corvanel {

namespace {

using madbase::kVehicles;
namespace veh = madbase::veh;
// FindShCode starts at the base window's first row, while the sheet's layout is set in madbase: if
// the two drift apart, the build stops here instead of the window reading the wrong rows.
static_assert(madbase::kFirstVehicleRow == RecordWindow::kFirstRecordRow);

// A typed SH code is looked for in the build's working area, or in every record when there
// are more.
constexpr int kShScanLastRow = 5000;

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QLineEdit* box) { return box->text().toStdString(); }

RecordBlock ScheduleBlock() {
    RecordBlock block;
    block.sheet = kVehicles;
    block.count = madbase::VehicleRecordCount;
    block.codeCol = veh::Code;
    block.descCol = veh::Description;
    return block;
}

}  // namespace

VehicleScheduleRecordsWindow::VehicleScheduleRecordsWindow(QWidget* parent)
    : RecordWindow(ScheduleBlock(), parent) {
    setObjectName("SchedData");
    setWindowTitle("Vehicle Schedule Mapping");
    BuildControls();
    FinishFrame();
}

void VehicleScheduleRecordsWindow::BuildControls() {
    BuildDetailsLabel();

    // Slot 0 is unused in these arrays and in fieldEdits_, so that box i sits in grid row i and
    // belongs to column veh::Code + i - 1.
    const char* captions[5] = {"", "Nominal Code", "Nominal Description", "SH Code",
                               "SH Description"};
    const char* labelNames[5] = {"", "Label1", "Label2", "Label4", "Label5"};
    auto* grid = new QGridLayout(this);
    grid->addWidget(detailsLabel_, 0, 0, 1, 2);
    for (int i = 1; i <= 4; ++i) {
        fieldEdits_[i] = new QLineEdit(this);
        fieldEdits_[i]->setObjectName(QString("Text1(%1)").arg(i));
        fieldEdits_[i]->setMinimumWidth(i % 2 == 0 ? 320 : 160);
        fieldEdits_[i]->setEnabled(false);
        WatchLostFocus(fieldEdits_[i], i);
        grid->addWidget(RecordLabel(this, labelNames[i], captions[i]), i, 0);
        // Descriptions (2 and 4) span three grid columns; codes take one, which leaves column 2 of
        // row 3 free for the Select button.
        grid->addWidget(fieldEdits_[i], i, 1, 1, i % 2 == 0 ? 3 : 1);
    }
    pickShButton_ = RecordButton(this, "SelectSH", "Select...");
    pickShButton_->setEnabled(false);
    grid->addWidget(pickShButton_, 3, 2);

    BuildMaintenance(true);

    grid->addWidget(recordSelectionFrame_, 5, 0, 1, 2);
    grid->addWidget(maintenanceFrame_, 5, 2, 1, 2);
    grid->addLayout(ButtonRow({saveButton_, cancelButton_}), 6, 0, 1, 4);

    ConnectGuarded(editButton_, [this] { OnEditClicked(); });
    ConnectGuarded(sortButton_, [this] { OnSortClicked(); });
    ConnectGuarded(updateButton_, [this] { OnUpdateClicked(); });
    ConnectGuarded(pickShButton_, [this] { OnPickShClicked(); });
    ConnectGuarded(saveButton_, [this] { OnSaveClicked(); });
}

void VehicleScheduleRecordsWindow::Open(QWidget* parent) {
    OpenLoaded<VehicleScheduleRecordsWindow>(parent);
}

// ---- Load and display ----------------------------------------------------------------------

bool VehicleScheduleRecordsWindow::Load() {
    if (!LoadAndShowFirst()) return false;
    MaDbase.SetActiveSheet(kVehicles);
    return true;
}

// The browsing state: an edit left through the Record list ends here too, so the picker
// closes with it.
void VehicleScheduleRecordsWindow::DisplayRecord() {
    const SessionState& s = Session();
    ShowBrowsing(Boxes(), {pickShButton_});
    // Box 1 reads veh::Code itself and box 3 reads veh::Code + 2, the SH code; Update uses the
    // same sum to write.
    for (int i = 1; i <= 4; ++i) fieldEdits_[i]->setText(Q(Entry(s.CurrentRow, veh::Code + i - 1)));
    ShowPosition();
}

// ---- Edit, the picker and the checks as a box is left ----------------------------------------

// The nominal code and description come from the mapping and stay as they are.
void VehicleScheduleRecordsWindow::OnEditClicked() {
    ShowEditing({pickShButton_});
    fieldEdits_[3]->setEnabled(true);
    fieldEdits_[4]->setEnabled(true);
    fieldEdits_[3]->setFocus();
}

// The picked code is taken as it comes: the picker offers only vehicle schedule lines.
void VehicleScheduleRecordsWindow::OnPickShClicked() {
    const SessionState& s = Session();
    // Kept outside the block because the picker is destroyed at its end; the chosen code and text
    // are then read from the session. Without a pick, both boxes stay as they were.
    bool picked = false;
    {
        CodePickerWindow picker(this, CodeList::VehicleSchedules);
        picker.Place(6500, 2500);
        TheDialogs().ShowModal(picker);
        picked = picker.Picked();
    }
    if (picked) {
        fieldEdits_[3]->setText(Q(s.PickedCode));
        fieldEdits_[4]->setText(Q(s.PickedCodeText));
    }
}

int VehicleScheduleRecordsWindow::FindShCode(const std::string& code) const {
    // With LastRow 300 the search runs to row 5000, with LastRow 6200 to row 6200. The current
    // record is not skipped, and an empty code matches the first row whose entry is empty.
    const int last = std::max(kShScanLastRow, Session().LastRow);
    for (int row = kFirstRecordRow; row <= last; ++row)
        if (Entry(row, veh::ShCode) == code) return row;
    return 0;
}

void VehicleScheduleRecordsWindow::EndDuplicate(int existingRow, const std::string& code) {
    SessionState& s = Session();
    Tell("Nominal code " + code + " already exists", "Duplicate Record");
    MaDbase.SetActiveSheet(kVehicles);
    // Must come before CurrentRow changes. If row 9 is given the code of row 6, row 9 is emptied
    // and row 6 is then shown; in the other order the existing record would be wiped.
    MaDbase.ClearRange(s.CurrentRow, veh::Code, s.CurrentRow, veh::Spare, ClearKind::Contents);
    s.CurrentRow = existingRow;
    ShowRecordText(existingRow);
    DisplayRecord();
}

// Box 1 closes again once its code proves unique. Box 3 accepts only codes found in the sheet, so
// a code no record carries yet has to come through the picker. The other boxes are not checked.
void VehicleScheduleRecordsWindow::OnBoxLostFocus(int index) {
    QLineEdit* box = fieldEdits_[index];
    if (index == 1) {
        // Compared as Update will store it, so that "123 " cannot slip past "123".
        const std::string code = Trimmed(S(box));
        // An empty code is left for Update to refuse.
        if (code.empty()) return;
        if (const int row = FindRecord(code)) EndDuplicate(row, code);
        else box->setEnabled(false);
    } else if (index == 3) {
        // A code some record already carries is accepted with that record's description.
        if (const int row = FindShCode(S(box))) {
            fieldEdits_[4]->setText(Q(Entry(row, veh::ShDescription)));
            return;
        }
        Tell("SH Code is invalid", "Invalid Entry");
        box->clear();
        box->setFocus();
    }
}

// ---- Update --------------------------------------------------------------------------------

void VehicleScheduleRecordsWindow::OnUpdateClicked() {
    SessionState& s = Session();
    const std::string code = Trimmed(S(fieldEdits_[1]));
    fieldEdits_[1]->setText(Q(code));
    if (code.empty()) {
        Tell("Nominal Code must be entered - if necessary enter a fictitious code then delete it",
             "Invalid Entry");
        // The only place that opens the nominal code box. Returning here leaves editing on and
        // nothing written.
        fieldEdits_[1]->setEnabled(true);
        fieldEdits_[1]->setFocus();
        return;
    }
    // A code typed into the reopened box reaches here without leaving it: the codes must
    // stay unique all the same.
    if (fieldEdits_[1]->isEnabled()) {
        const int row = FindRecord(code);
        // Finding the code in the current row is no duplicate: it is the record's own.
        if (row && row != s.CurrentRow) {
            EndDuplicate(row, code);
            return;
        }
    }
    // FindShCode compares exactly, so a stored trailing space would keep "123" from matching
    // later.
    fieldEdits_[3]->setText(Q(Trimmed(S(fieldEdits_[3]))));

    EndEditing({pickShButton_});

    fieldEdits_[1]->setEnabled(false);
    WriteCode(MaDbase, kVehicles, s.CurrentRow, veh::Code, code);
    for (int i = 2; i <= 4; ++i) {
        fieldEdits_[i]->setEnabled(false);
        WriteTyped(MaDbase, kVehicles, s.CurrentRow, veh::Code + i - 1, S(fieldEdits_[i]));
    }
    // The nominal code or description may just have changed, so the list is filled again.
    RefillRecordList();
}

// ---- Sort ----------------------------------------------------------------------------------

void VehicleScheduleRecordsWindow::OnSortClicked() {
    // The "MA code" of the prompt is the SH code here: veh::ShCode is the column handed to the
    // shared sort.
    SortRecords("Sort by nominal code or MA code (N/S)", 'S', veh::ShCode, veh::LastMoved,
                "Records sorted by SH code");
}

// ---- Save ----------------------------------------------------------------------------------

void VehicleScheduleRecordsWindow::OnSaveClicked() {
    SaveRecords(veh::ShCode, veh::Spare, HAlign::Left);
}

}  // namespace corvanel
