#include "mapping/vehicle_sched_data.h"

#include <QComboBox>
#include <QFont>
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
static_assert(madbase::kFirstVehicleRow == RecordWindow::kFirstRecordRow);

// A typed SH code is looked for in the build's working area, or in every record when there
// are more.
constexpr int kShScanLastRow = 5000;

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QLineEdit* box) { return box->text().toStdString(); }

QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const char* caption) {
    auto* l = new QLabel(caption, parent);
    l->setObjectName(name);
    return l;
}

RecordBlock ScheduleBlock() {
    RecordBlock block;
    block.sheet = kVehicles;
    block.count = madbase::VehicleRecordCount;
    block.codeCol = veh::Code;
    block.descCol = veh::Description;
    return block;
}

}  // namespace

SchedData::SchedData(QWidget* parent) : RecordWindow(ScheduleBlock(), parent) {
    setObjectName("SchedData");
    setWindowTitle("Vehicle Schedule Mapping");
    BuildControls();
    FinishFrame();
}

void SchedData::BuildControls() {
    Label9 = MakeLabel(this, "Label9", "Enter Details:");
    QFont bold = Label9->font();
    bold.setBold(true);
    Label9->setFont(bold);

    const char* captions[5] = {"", "Nominal Code", "Nominal Description", "SH Code",
                               "SH Description"};
    const char* labelNames[5] = {"", "Label1", "Label2", "Label4", "Label5"};
    auto* grid = new QGridLayout(this);
    grid->addWidget(Label9, 0, 0, 1, 2);
    for (int i = 1; i <= 4; ++i) {
        Text1[i] = new QLineEdit(this);
        Text1[i]->setObjectName(QString("Text1(%1)").arg(i));
        Text1[i]->setMinimumWidth(i % 2 == 0 ? 320 : 160);
        Text1[i]->setEnabled(false);
        WatchLostFocus(Text1[i], i);
        grid->addWidget(MakeLabel(this, labelNames[i], captions[i]), i, 0);
        grid->addWidget(Text1[i], i, 1, 1, i % 2 == 0 ? 3 : 1);
    }
    SelectSH = MakeButton(this, "SelectSH", "Select...");
    SelectSH->setEnabled(false);
    grid->addWidget(SelectSH, 3, 2);

    Frame2 = new QGroupBox("Record Maintenance", this);
    Frame2->setObjectName("Frame2");
    Edit = MakeButton(Frame2, "Edit", "Edit");
    Sort = MakeButton(Frame2, "Sort", "Sort");
    UpDate = MakeButton(Frame2, "UpDate", "UpDate");
    Label7 = MakeLabel(Frame2, "Label7", "Records sorted by");
    Label7->setAlignment(Qt::AlignCenter);
    auto* frame2Layout = new QGridLayout(Frame2);
    frame2Layout->addWidget(Edit, 0, 0);
    frame2Layout->addWidget(Sort, 0, 1);
    frame2Layout->addWidget(UpDate, 0, 2);
    frame2Layout->addWidget(Label7, 1, 0, 1, 3);

    grid->addWidget(recordSelectionFrame_, 5, 0, 1, 2);
    grid->addWidget(Frame2, 5, 2, 1, 2);
    grid->addLayout(ButtonRow({saveButton_, cancelButton_}), 6, 0, 1, 4);

    ConnectGuarded(Edit, [this] { Edit_Click(); });
    ConnectGuarded(Sort, [this] { Sort_Click(); });
    ConnectGuarded(UpDate, [this] { UpDate_Click(); });
    ConnectGuarded(SelectSH, [this] { SelectSH_Click(); });
    ConnectGuarded(saveButton_, [this] { Save_Click(); });
}

void SchedData::Open(QWidget* parent) {
    SchedData window(parent);
    if (window.Load()) TheDialogs().ShowModal(window);
}

// ---- Load and display ----------------------------------------------------------------------

bool SchedData::Load() {
    if (!LoadRecords(Session().SiteFolder + "madbase.vts")) return false;
    MaDbase.SetActiveSheet(kVehicles);
    ShowRecordText(kFirstRecordRow);
    FillRecordList();
    DisplayRecord();
    Label7->clear();
    return true;
}

// The browsing state: an edit left through the Record list ends here too, so the picker
// closes with it.
void SchedData::DisplayRecord() {
    const SessionState& s = Session();
    for (QPushButton* b :
         {nextButton_, previousButton_, searchButton_, Sort, Edit, saveButton_, cancelButton_})
        b->setEnabled(true);
    UpDate->setEnabled(false);
    SelectSH->setEnabled(false);
    if (s.LastRow == kFirstRecordRow) {
        for (QPushButton* b : {nextButton_, previousButton_, searchButton_, Sort})
            b->setEnabled(false);
    } else if (s.LastRow < kFirstRecordRow) {
        for (QPushButton* b : {nextButton_, previousButton_, searchButton_, Sort, Edit})
            b->setEnabled(false);
    }
    for (int i = 1; i <= 4; ++i) Text1[i]->setEnabled(false);
    if (s.CurrentRow == kFirstRecordRow)
        previousButton_->setEnabled(false);
    else if (s.CurrentRow == s.LastRow)
        nextButton_->setEnabled(false);
    for (int i = 1; i <= 4; ++i) Text1[i]->setText(Q(Entry(s.CurrentRow, veh::Code + i - 1)));
    ShowPosition();
}

// ---- Edit, the picker and the checks as a box is left ----------------------------------------

// The nominal code and description come from the mapping and stay as they are.
void SchedData::Edit_Click() {
    for (QPushButton* b :
         {nextButton_, previousButton_, searchButton_, Edit, Sort, saveButton_, cancelButton_})
        b->setEnabled(false);
    for (QPushButton* b : {UpDate, SelectSH}) b->setEnabled(true);
    Text1[3]->setEnabled(true);
    Text1[4]->setEnabled(true);
    Text1[3]->setFocus();
}

// The picked code is taken as it comes: the picker offers only vehicle schedule lines.
void SchedData::SelectSH_Click() {
    SessionState& s = Session();
    s.FormMode = "SHCode";
    s.SubMode = "VehSched";
    {
        CodePickerWindow picker(this);
        picker.Place(6500, 2500);
        TheDialogs().ShowModal(picker);
    }
    if (s.FormMode != "Abort") {
        Text1[3]->setText(Q(s.PickedCode));
        Text1[4]->setText(Q(s.PickedCodeText));
    }
    s.FormMode.clear();
    s.SubMode.clear();
}

int SchedData::FindShCode(const std::string& code) const {
    const int last = std::max(kShScanLastRow, Session().LastRow);
    for (int row = kFirstRecordRow; row <= last; ++row)
        if (Entry(row, veh::ShCode) == code) return row;
    return 0;
}

void SchedData::EndDuplicate(int existingRow, const std::string& code) {
    SessionState& s = Session();
    Tell("Nominal code " + code + " already exists", "Duplicate Record");
    MaDbase.SetActiveSheet(kVehicles);
    MaDbase.ClearRange(s.CurrentRow, veh::Code, s.CurrentRow, veh::Spare, ClearKind::Contents);
    s.CurrentRow = existingRow;
    ShowRecordText(existingRow);
    DisplayRecord();
}

void SchedData::OnBoxLostFocus(int index) {
    QLineEdit* box = Text1[index];
    if (index == 1) {
        // Compared as UpDate will store it, so that "123 " cannot slip past "123".
        const std::string code = Trimmed(S(box));
        if (code.empty()) return;
        if (const int row = FindRecord(code)) EndDuplicate(row, code);
        else box->setEnabled(false);
    } else if (index == 3) {
        // A code some record already carries is accepted with that record's description.
        if (const int row = FindShCode(S(box))) {
            Text1[4]->setText(Q(Entry(row, veh::ShDescription)));
            return;
        }
        Tell("SH Code is invalid", "Invalid Entry");
        box->clear();
        box->setFocus();
    }
}

// ---- UpDate --------------------------------------------------------------------------------

void SchedData::UpDate_Click() {
    SessionState& s = Session();
    const std::string code = Trimmed(S(Text1[1]));
    Text1[1]->setText(Q(code));
    if (code.empty()) {
        Tell("Nominal Code must be entered - if necessary enter a fictitious code then delete it",
             "Invalid Entry");
        Text1[1]->setEnabled(true);
        Text1[1]->setFocus();
        return;
    }
    // A code typed into the reopened box reaches here without leaving it: the codes must
    // stay unique all the same.
    if (Text1[1]->isEnabled()) {
        const int row = FindRecord(code);
        if (row && row != s.CurrentRow) {
            EndDuplicate(row, code);
            return;
        }
    }
    Text1[3]->setText(Q(Trimmed(S(Text1[3]))));

    nextButton_->setEnabled(s.CurrentRow != s.LastRow);
    previousButton_->setEnabled(s.CurrentRow != kFirstRecordRow);
    for (QPushButton* b : {searchButton_, Edit, Sort, saveButton_, cancelButton_})
        b->setEnabled(true);
    for (QPushButton* b : {UpDate, SelectSH}) b->setEnabled(false);

    Text1[1]->setEnabled(false);
    WriteCode(MaDbase, kVehicles, s.CurrentRow, veh::Code, code);
    for (int i = 2; i <= 4; ++i) {
        Text1[i]->setEnabled(false);
        WriteTyped(MaDbase, kVehicles, s.CurrentRow, veh::Code + i - 1, S(Text1[i]));
    }
    FillRecordList();
    ShowRecordText(s.CurrentRow);
}

// ---- Sort ----------------------------------------------------------------------------------

void SchedData::Sort_Click() {
    const std::string sorted =
        SortRecords("Sort by nominal code or MA code (N/S)", 'S', veh::ShCode, veh::LastMoved,
                    "Records sorted by SH code");
    if (!sorted.empty()) Label7->setText(QString::fromStdString(sorted));
    DisplayRecord();
}

// ---- Save ----------------------------------------------------------------------------------

void SchedData::Save_Click() {
    SaveRecords(veh::ShCode, veh::Spare, HAlign::Left);
}

}  // namespace corvanel
