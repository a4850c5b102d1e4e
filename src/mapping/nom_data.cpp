// NominalRecordsWindow: building the window, its load, the display of a record and the code
// pickers. The maintenance handlers are in nom_data_edit.cpp.
#include "mapping/nom_data.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <exception>

#include "mapping/nom_data_lists.h"
#include "session/code_picker.h"
#include "session/session_state.h"
#include "workbooks/dealer_system.h"
#include "workbooks/madbase.h"
#include "workbooks/maparam.h"

namespace corvanel {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

QLineEdit* MakeBox(QWidget* parent, const QString& name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMinimumWidth(220);
    return e;
}

}  // namespace

// BuildControls has to install the layout before FinishFrame, which fixes the window's size to it
// and centres the window by that size. No book is read until Load.
NominalRecordsWindow::NominalRecordsWindow(QWidget* parent) : RecordWindow(RecordBlock{}, parent) {
    setObjectName("NomData");
    setWindowTitle("Nominal Database");
    BuildControls();
    FinishFrame();
}

// Box i, its label and the index that OnBoxLostFocus receives share one number from 1 to 5, so
// element 0 of each array stays unused.
void NominalRecordsWindow::BuildControls() {
    BuildDetailsLabel();

    const char* captions[6] = {"", "Nominal Code", "Nominal Description", "MA Code", "SH Code",
                               "BM Composite Code"};
    const char* labelNames[6] = {"", "Label1", "Label2", "Label3", "Label4", "Label10"};
    QLabel* labels[6] = {};
    for (int i = 1; i <= 5; ++i) {
        labels[i] = RecordLabel(this, labelNames[i], captions[i]);
        fieldEdits_[i] = MakeBox(this, QString("Text1(%1)").arg(i));
        WatchLostFocus(fieldEdits_[i], i);
    }
    bmCodeLabel_ = labels[5];
    maDescriptionEdit_ = MakeBox(this, "Text2");
    shDescriptionEdit_ = MakeBox(this, "Text3");
    bmDescriptionEdit_ = MakeBox(this, "Text4");
    // Only code fills these three, from the lists or from a picker, so they stay closed even while
    // a record is edited.
    for (QLineEdit* box : {maDescriptionEdit_, shDescriptionEdit_, bmDescriptionEdit_})
        box->setEnabled(false);
    QLabel* maText = RecordLabel(this, "Label5", "MA Description");
    QLabel* shText = RecordLabel(this, "Label8", "SH Description");
    bmDescriptionLabel_ = RecordLabel(this, "Label11", "BM Description");
    pickMaButton_ = RecordButton(this, "SelectMA", "Select...");
    pickShButton_ = RecordButton(this, "SelectSH", "Select...");
    pickBmButton_ = RecordButton(this, "SelectBM", "Select...");
    // Closed until New or Edit opens them through ShowEditing; Update closes them again through
    // EndEditing.
    for (QPushButton* b : {pickMaButton_, pickShButton_, pickBmButton_}) b->setEnabled(false);

    BuildMaintenance(true);
    BuildNewDelete();

    auto* grid = new QGridLayout(this);
    grid->addWidget(detailsLabel_, 0, 0, 1, 2);
    grid->addWidget(labels[1], 1, 0);
    grid->addWidget(fieldEdits_[1], 1, 1);
    grid->addWidget(labels[2], 2, 0);
    grid->addWidget(fieldEdits_[2], 2, 1, 1, 4);
    QPushButton* pickers[3] = {pickMaButton_, pickShButton_, pickBmButton_};
    QLabel* textLabels[3] = {maText, shText, bmDescriptionLabel_};
    QLineEdit* texts[3] = {maDescriptionEdit_, shDescriptionEdit_, bmDescriptionEdit_};
    // Grid row 3 + i carries MA, SH and BM in turn: i = 1 puts label 4, box 4, the SH picker and
    // the SH description on row 4. The three arrays above must keep that order.
    for (int i = 0; i < 3; ++i) {
        grid->addWidget(labels[3 + i], 3 + i, 0);
        grid->addWidget(fieldEdits_[3 + i], 3 + i, 1);
        grid->addWidget(pickers[i], 3 + i, 2);
        grid->addWidget(textLabels[i], 3 + i, 3);
        grid->addWidget(texts[i], 3 + i, 4);
    }
    grid->addWidget(recordSelectionFrame_, 6, 0, 1, 3);
    grid->addWidget(maintenanceFrame_, 6, 3, 1, 2);
    grid->addLayout(ButtonRow({newButton_, deleteButton_, saveButton_, cancelButton_}), 7, 0, 1, 5);

    ConnectGuarded(sortButton_, [this] { OnSortClicked(); });
    ConnectGuarded(newButton_, [this] { OnNewClicked(); });
    ConnectGuarded(editButton_, [this] { OnEditClicked(); });
    ConnectGuarded(updateButton_, [this] { OnUpdateClicked(); });
    ConnectGuarded(deleteButton_, [this] { OnDeleteClicked(); });
    ConnectGuarded(saveButton_, [this] { OnSaveClicked(); });
    ConnectGuarded(pickMaButton_, [this] { OnPickMaClicked(); });
    ConnectGuarded(pickShButton_, [this] { OnPickShClicked(); });
    ConnectGuarded(pickBmButton_, [this] { OnPickBmClicked(); });
}

void NominalRecordsWindow::Open(QWidget* parent) { OpenLoaded<NominalRecordsWindow>(parent); }

// ---- Load and display ----------------------------------------------------------------------

// The data sources whose records generation rebuilds or whose mapping the import owns keep
// their records (and for some their MA codes) unless the master password was used.
void NominalRecordsWindow::ApplyLoadRestrictions() {
    const SessionState& s = Session();
    // Cleared first, so that the early return for the master password leaves the MA code open.
    restrictMa_ = false;
    if (s.MasterPasswordUsed) return;
    const bool tolverinLocked =
        s.LayoutGroup == Layout::Tolverin && dealer::TolverinLocksRecords(s.SystemCode);
    // The stricter case is tested first: it takes Edit away as well. The other keeps Edit, and
    // restrictMa_ makes OnEditClicked leave the MA box and its picker closed. Hidden buttons stay
    // away because the base class later switches only their enabled state.
    if (dealer::RegisteredMapping(s.SystemCode)) {
        newButton_->hide();
        deleteButton_->hide();
        editButton_->hide();
    } else if (dealer::DepartmentSheetMapping(s.SystemCode) || tolverinLocked) {
        newButton_->hide();
        deleteButton_->hide();
        restrictMa_ = true;
    }
}

// The order matters: LoadAndShowFirst ends in DisplayRecord, which hides the BM controls by
// compositeReporting_, so the settings are read before the records. If maparam.vts cannot be read,
// the records are not loaded at all.
bool NominalRecordsWindow::Load() {
    ApplyLoadRestrictions();
    const SessionState& s = Session();
    try {
        MaParam.ReadFile(s.CompanyFolder + "maparam.vts");
    } catch (const std::exception& e) {
        Tell(std::string("The company settings could not be read - ") + e.what(), "File Error",
             Buttons::OK, Icon::Critical);
        return false;
    }
    // Only an exact "N" turns the BM controls off; an empty cell or other text leaves them on.
    compositeReporting_ = CellText(MaParam, maparam::CompositeReporting) != "N";
    return LoadAndShowFirst();
}

void NominalRecordsWindow::ShowCompositeControls() {
    if (compositeReporting_) return;
    for (QWidget* w : std::initializer_list<QWidget*>{
             bmCodeLabel_, bmDescriptionLabel_, fieldEdits_[5], bmDescriptionEdit_, pickBmButton_})
        w->hide();
}

// Puts the boxes back to browsing the current row. Text typed but not stored by Update is
// overwritten from the book, which is how an abandoned edit is dropped.
void NominalRecordsWindow::DisplayRecord() {
    const SessionState& s = Session();
    ShowCompositeControls();
    ShowBrowsing(Boxes());
    // Box i shows column i + 4: box 1 the code from column 5, box 5 the BM code from column 9.
    for (int i = 1; i <= 5; ++i) fieldEdits_[i]->setText(Q(Entry(s.CurrentRow, i + 4)));
    ShowDescriptions();
    ShowPosition();
}

// Looks up the codes as they stand in the boxes, so the boxes must be filled first. With forEntry
// false the last matching line counts, and a code that is not in its list gives an empty
// description rather than a message.
void NominalRecordsWindow::ShowDescriptions() {
    maDescriptionEdit_->setText(
        Q(MaDescription(fieldEdits_[3]->text().toStdString(), nullptr, false)));
    shDescriptionEdit_->setText(
        Q(ShDescription(fieldEdits_[4]->text().toStdString(), nullptr, false)));
    const std::string bm = fieldEdits_[5]->text().toStdString();
    bmDescriptionEdit_->setText(bm.empty() ? QString() : Q(BmDescription(bm, nullptr, false)));
}

// ---- The lists of sheet 1 ------------------------------------------------------------------

std::string NominalRecordsWindow::MaDescription(const std::string& code, bool* found,
                                                bool forEntry) const {
    using namespace madbase;
    // A typed code is held to the flag column, the skipping of captions and the first match. For a
    // stored one the flag column is 0, so a Hidden line still gives its description.
    ListLookup look{kFirstListRow, kLastMaRow, kMaCodeCol, kMaTextCol, forEntry ? kMaFlagCol : 0,
                    forEntry};
    return look.Find(MaDbase, code, forEntry, found);
}

// A typed SH code must be a schedule line (to row 5000); a stored one is described from
// the whole list. A typed MA or SH code must be a line's number, not a caption of the list.
std::string NominalRecordsWindow::ShDescription(const std::string& code, bool* found,
                                                bool forEntry) const {
    using namespace madbase;
    ListLookup look{kFirstListRow, forEntry ? kShLastEntryRow : kLastShRow, kShCodeCol, kShListCol,
                    0, forEntry};
    return look.Find(MaDbase, code, forEntry, found);
}

std::string NominalRecordsWindow::BmDescription(const std::string& code, bool* found,
                                                bool forEntry) const {
    // No flag column and no skipping of captions here: forEntry only chooses between the first and
    // the last matching row.
    ListLookup look{madbase::kFirstListRow, CompositeLastRow(), madbase::kBmCodeCol,
                    madbase::kBmDescCol, 0};
    return look.Find(MaDbase, code, forEntry, found);
}

int NominalRecordsWindow::CompositeLastRow() const {
    const double count = CellNumber(MaDbase, madbase::CompositeCount);
    // A last row before the first makes the scan in Find run zero times.
    if (count <= 0) return madbase::kFirstListRow - 1;
    // A count of 3 ends the scan at kFirstListRow + 2. The cap is applied while the value is still
    // a double, so a huge count cannot overflow the int.
    return static_cast<int>(std::min<double>(count + madbase::kFirstListRow - 1, kLastSheetRow));
}

// ---- Pickers -------------------------------------------------------------------------------

// The picked code is taken as it comes: the picker offers only codes of the lists.
void NominalRecordsWindow::PickCode(CodeList list, QLineEdit* code, QLineEdit* description) {
    // ShowModal returns once the picker is closed, and s refers to the live session, so PickedCode
    // is read as it stands then. Without a pick both boxes keep their text. Code and description
    // are set together, since setting text raises no focus event and so no check that would fill
    // the description.
    const SessionState& s = Session();
    CodePickerWindow picker(this, list);
    picker.Place(6500, 2500);
    TheDialogs().ShowModal(picker);
    if (picker.Picked()) {
        code->setText(Q(s.PickedCode));
        description->setText(Q(s.PickedCodeText));
    }
}

void NominalRecordsWindow::OnPickMaClicked() { PickCode(CodeList::MaCodes, fieldEdits_[3], maDescriptionEdit_); }
void NominalRecordsWindow::OnPickShClicked() { PickCode(CodeList::ShCodes, fieldEdits_[4], shDescriptionEdit_); }
void NominalRecordsWindow::OnPickBmClicked() { PickCode(CodeList::BmCodes, fieldEdits_[5], bmDescriptionEdit_); }

}  // namespace corvanel
