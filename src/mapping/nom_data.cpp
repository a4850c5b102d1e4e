// NomData: building the window, its load, the display of a record and the code pickers.
// The maintenance handlers are in nom_data_edit.cpp.
#include "mapping/nom_data.h"

#include <QComboBox>
#include <QFont>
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
#include "workbooks/madbase.h"
#include "workbooks/maparam.h"

namespace corvanel {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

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

QLineEdit* MakeBox(QWidget* parent, const QString& name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMinimumWidth(220);
    return e;
}

}  // namespace

NomData::NomData(QWidget* parent) : RecordWindow(RecordBlock{}, parent) {
    setObjectName("NomData");
    setWindowTitle("Nominal Database");
    BuildControls();
    FinishFrame();
}

void NomData::BuildControls() {
    Label9 = MakeLabel(this, "Label9", "Enter Details:");
    QFont bold = Label9->font();
    bold.setBold(true);
    Label9->setFont(bold);

    const char* captions[6] = {"", "Nominal Code", "Nominal Description", "MA Code", "SH Code",
                               "BM Composite Code"};
    const char* labelNames[6] = {"", "Label1", "Label2", "Label3", "Label4", "Label10"};
    QLabel* labels[6] = {};
    for (int i = 1; i <= 5; ++i) {
        labels[i] = MakeLabel(this, labelNames[i], captions[i]);
        Text1[i] = MakeBox(this, QString("Text1(%1)").arg(i));
        WatchLostFocus(Text1[i], i);
    }
    Label10 = labels[5];
    Text2 = MakeBox(this, "Text2");
    Text3 = MakeBox(this, "Text3");
    Text4 = MakeBox(this, "Text4");
    for (QLineEdit* box : {Text2, Text3, Text4}) box->setEnabled(false);
    QLabel* maText = MakeLabel(this, "Label5", "MA Description");
    QLabel* shText = MakeLabel(this, "Label8", "SH Description");
    Label11 = MakeLabel(this, "Label11", "BM Description");
    SelectMA = MakeButton(this, "SelectMA", "Select...");
    SelectSH = MakeButton(this, "SelectSH", "Select...");
    SelectBM = MakeButton(this, "SelectBM", "Select...");
    for (QPushButton* b : {SelectMA, SelectSH, SelectBM}) b->setEnabled(false);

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
    NewRec = MakeButton(this, "NewRec", "New");
    Delete = MakeButton(this, "Delete", "Delete");

    auto* grid = new QGridLayout(this);
    grid->addWidget(Label9, 0, 0, 1, 2);
    grid->addWidget(labels[1], 1, 0);
    grid->addWidget(Text1[1], 1, 1);
    grid->addWidget(labels[2], 2, 0);
    grid->addWidget(Text1[2], 2, 1, 1, 4);
    QPushButton* pickers[3] = {SelectMA, SelectSH, SelectBM};
    QLabel* textLabels[3] = {maText, shText, Label11};
    QLineEdit* texts[3] = {Text2, Text3, Text4};
    for (int i = 0; i < 3; ++i) {
        grid->addWidget(labels[3 + i], 3 + i, 0);
        grid->addWidget(Text1[3 + i], 3 + i, 1);
        grid->addWidget(pickers[i], 3 + i, 2);
        grid->addWidget(textLabels[i], 3 + i, 3);
        grid->addWidget(texts[i], 3 + i, 4);
    }
    grid->addWidget(recordSelectionFrame_, 6, 0, 1, 3);
    grid->addWidget(Frame2, 6, 3, 1, 2);
    grid->addLayout(ButtonRow({NewRec, Delete, saveButton_, cancelButton_}), 7, 0, 1, 5);

    ConnectGuarded(Sort, [this] { Sort_Click(); });
    ConnectGuarded(NewRec, [this] { NewRec_Click(); });
    ConnectGuarded(Edit, [this] { Edit_Click(); });
    ConnectGuarded(UpDate, [this] { UpDate_Click(); });
    ConnectGuarded(Delete, [this] { Delete_Click(); });
    ConnectGuarded(saveButton_, [this] { Save_Click(); });
    ConnectGuarded(SelectMA, [this] { SelectMA_Click(); });
    ConnectGuarded(SelectSH, [this] { SelectSH_Click(); });
    ConnectGuarded(SelectBM, [this] { SelectBM_Click(); });
}

void NomData::Open(QWidget* parent) {
    NomData window(parent);
    if (window.Load()) TheDialogs().ShowModal(window);
}

// ---- Load and display ----------------------------------------------------------------------

// The data sources whose records generation rebuilds or whose mapping the import owns keep
// their records (and for some their MA codes) unless the master password was used.
void NomData::ApplyLoadRestrictions() {
    const SessionState& s = Session();
    restrictMa_ = false;
    if (s.MasterPasswordUsed == "Y") return;
    const bool tolverinLocked =
        s.LayoutGroup == "Tolverin" && (s.SystemCode == "D" || s.SystemCode == "C" || s.SystemCode == "SP");
    if (s.SystemCode == "IR") {
        NewRec->hide();
        Delete->hide();
        Edit->hide();
    } else if (s.SystemCode == "I" || tolverinLocked) {
        NewRec->hide();
        Delete->hide();
        restrictMa_ = true;
    }
}

bool NomData::Load() {
    ApplyLoadRestrictions();
    const SessionState& s = Session();
    try {
        MaParam.ReadFile(s.CompanyFolder + "maparam.vts");
    } catch (const std::exception& e) {
        Tell(std::string("The company settings could not be read - ") + e.what(), "File Error",
             Buttons::OK, Icon::Critical);
        return false;
    }
    compositeReporting_ = CellText(MaParam, maparam::CompositeReporting) != "N";
    if (!LoadRecords(s.SiteFolder + "madbase.vts")) return false;
    FillRecordList();
    ShowRecordText(kFirstRecordRow);
    DisplayRecord();
    Label7->clear();
    return true;
}

void NomData::ShowCompositeControls() {
    if (compositeReporting_) return;
    for (QWidget* w : std::initializer_list<QWidget*>{Label10, Label11, Text1[5], Text4, SelectBM})
        w->hide();
}

void NomData::DisplayRecord() {
    const SessionState& s = Session();
    for (QPushButton* b : {nextButton_, previousButton_, searchButton_, Delete, Sort, Edit, NewRec,
                           saveButton_, cancelButton_})
        b->setEnabled(true);
    UpDate->setEnabled(false);
    if (s.LastRow == kFirstRecordRow) {
        for (QPushButton* b : {nextButton_, previousButton_, searchButton_, Sort})
            b->setEnabled(false);
    } else if (s.LastRow < kFirstRecordRow) {
        for (QPushButton* b : {nextButton_, previousButton_, searchButton_, Delete, Sort, Edit})
            b->setEnabled(false);
    }
    ShowCompositeControls();
    for (int i = 1; i <= 5; ++i) Text1[i]->setEnabled(false);
    if (s.CurrentRow == kFirstRecordRow)
        previousButton_->setEnabled(false);
    else if (s.CurrentRow == s.LastRow)
        nextButton_->setEnabled(false);
    for (int i = 1; i <= 5; ++i) Text1[i]->setText(Q(Entry(s.CurrentRow, i + 4)));
    ShowDescriptions();
    ShowPosition();
}

void NomData::ShowDescriptions() {
    Text2->setText(Q(MaDescription(Text1[3]->text().toStdString(), nullptr, false)));
    Text3->setText(Q(ShDescription(Text1[4]->text().toStdString(), nullptr, false)));
    const std::string bm = Text1[5]->text().toStdString();
    Text4->setText(bm.empty() ? QString() : Q(BmDescription(bm, nullptr, false)));
}

// ---- The lists of sheet 1 ------------------------------------------------------------------

std::string NomData::MaDescription(const std::string& code, bool* found, bool forEntry) const {
    using namespace madbase;
    ListLookup look{kFirstListRow, kLastMaRow, kMaCodeCol, kMaTextCol, forEntry ? kMaFlagCol : 0,
                    forEntry};
    return look.Find(MaDbase, code, forEntry, found);
}

// A typed SH code must be a schedule line (to row 5000); a stored one is described from
// the whole list. A typed MA or SH code must be a line's number, not a caption of the list.
std::string NomData::ShDescription(const std::string& code, bool* found, bool forEntry) const {
    using namespace madbase;
    ListLookup look{kFirstListRow, forEntry ? kShLastEntryRow : kLastShRow, kShCodeCol, kShListCol,
                    0, forEntry};
    return look.Find(MaDbase, code, forEntry, found);
}

std::string NomData::BmDescription(const std::string& code, bool* found, bool forEntry) const {
    ListLookup look{madbase::kFirstListRow, CompositeLastRow(), madbase::kBmCodeCol,
                    madbase::kBmDescCol, 0};
    return look.Find(MaDbase, code, forEntry, found);
}

int NomData::CompositeLastRow() const {
    const double count = CellNumber(MaDbase, madbase::CompositeCount);
    if (count <= 0) return madbase::kFirstListRow - 1;
    return static_cast<int>(std::min<double>(count + madbase::kFirstListRow - 1, kLastSheetRow));
}

// ---- Pickers -------------------------------------------------------------------------------

// The picked code is taken as it comes: the picker offers only codes of the lists.
void NomData::PickCode(const char* mode, QLineEdit* code, QLineEdit* description) {
    SessionState& s = Session();
    if (*mode) s.FormMode = mode;
    CodePickerWindow picker(this);
    picker.Place(6500, 2500);
    TheDialogs().ShowModal(picker);
    if (s.FormMode != "Abort") {
        code->setText(Q(s.PickedCode));
        description->setText(Q(s.PickedCodeText));
    }
    s.FormMode.clear();
}

void NomData::SelectMA_Click() { PickCode("", Text1[3], Text2); }
void NomData::SelectSH_Click() { PickCode("SHCode", Text1[4], Text3); }
void NomData::SelectBM_Click() { PickCode("BMCode", Text1[5], Text4); }

}  // namespace corvanel
