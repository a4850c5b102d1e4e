#include "mapping/comp_data.h"

#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/value.h"
#include "session/busy.h"
#include "session/session_state.h"
#include "workbooks/madbase.h"

namespace corvanel {

namespace {

// The composites: BM code, description and balance in AA:AC of the lookup lists.
using madbase::kBmBalanceCol, madbase::kBmCodeCol, madbase::kBmDescCol, madbase::kLists;
static_assert(madbase::kFirstListRow == RecordWindow::kFirstRecordRow);

RecordBlock CompositeBlock() {
    RecordBlock block;
    block.sheet = kLists;
    block.count = madbase::CompositeCount;
    block.codeCol = kBmCodeCol;
    block.descCol = kBmDescCol;
    block.searchPrompt = "Enter BM code";
    block.notFoundWord = "BM code ";
    return block;
}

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

// Code and description are stored as typed input: a text that spells a number becomes that
// number ("0123" is stored as 123). A leading "=" stays text: a box never enters a formula,
// whose error would mark the whole book as failing.
void WriteEntry(Book& book, int row, int col, const std::string& text) {
    if (!text.empty() && text[0] == '=') book.SetCellText(kLists, row, col, text);
    else book.SetCellEntry(kLists, row, col, text);
}

// The entry text that WriteEntry leaves in the cell, so that a typed code is compared with
// the stored ones as it will be stored ("0123" is the stored 123).
std::string StoredEntry(const std::string& text) {
    double n = 0;
    if (!text.empty() && text[0] != '=' && TextToNumber(text, n)) return NumberToText(n);
    return text;
}

}  // namespace

CompositeRecordsWindow::CompositeRecordsWindow(QWidget* parent)
    : RecordWindow(CompositeBlock(), parent) {
    setObjectName("CompData");
    setWindowTitle("Composite Database");
    BuildControls();
    FinishFrame();
}

void CompositeRecordsWindow::BuildControls() {
    detailsLabel_ = MakeLabel(this, "Label9", "Enter Details:");
    QFont bold = detailsLabel_->font();
    bold.setBold(true);
    detailsLabel_->setFont(bold);
    codeLabel_ = MakeLabel(this, "Label1", "BM Composite Code");
    descriptionLabel_ = MakeLabel(this, "Label2", "BM Composite Description");
    for (int i = 1; i <= 2; ++i) {
        fieldEdits_[i] = new QLineEdit(this);
        fieldEdits_[i]->setObjectName(QString("Text1(%1)").arg(i));
        fieldEdits_[i]->setMinimumWidth(i == 1 ? 160 : 320);
        WatchLostFocus(fieldEdits_[i], i);
    }

    maintenanceFrame_ = new QGroupBox("Record Maintenance", this);
    maintenanceFrame_->setObjectName("Frame2");
    editButton_ = MakeButton(maintenanceFrame_, "Edit", "Edit");
    sortButton_ = MakeButton(maintenanceFrame_, "Sort", "Sort");
    updateButton_ = MakeButton(maintenanceFrame_, "UpDate", "UpDate");
    auto* maintenanceLayout = new QHBoxLayout(maintenanceFrame_);
    for (QPushButton* b : {editButton_, sortButton_, updateButton_})
        maintenanceLayout->addWidget(b);
    newButton_ = MakeButton(this, "NewRec", "New");
    deleteButton_ = MakeButton(this, "Delete", "Delete");

    auto* grid = new QGridLayout(this);
    grid->addWidget(detailsLabel_, 0, 0, 1, 2);
    grid->addWidget(codeLabel_, 1, 0);
    grid->addWidget(fieldEdits_[1], 1, 1);
    grid->addWidget(descriptionLabel_, 2, 0);
    grid->addWidget(fieldEdits_[2], 2, 1, 1, 2);
    grid->addWidget(recordSelectionFrame_, 3, 0, 1, 2);
    grid->addWidget(maintenanceFrame_, 3, 2);
    grid->addLayout(ButtonRow({newButton_, deleteButton_, saveButton_, cancelButton_}), 4, 0, 1, 3);

    ConnectGuarded(newButton_, [this] { OnNewClicked(); });
    ConnectGuarded(editButton_, [this] { OnEditClicked(); });
    ConnectGuarded(updateButton_, [this] { OnUpdateClicked(); });
    ConnectGuarded(deleteButton_, [this] { OnDeleteClicked(); });
    ConnectGuarded(sortButton_, [this] { OnSortClicked(); });
    ConnectGuarded(saveButton_, [this] { OnSaveClicked(); });
}

void CompositeRecordsWindow::Open(QWidget* parent) {
    CompositeRecordsWindow window(parent);
    if (window.Load()) TheDialogs().ShowModal(window);
}

// ---- Load and display ----------------------------------------------------------------------

bool CompositeRecordsWindow::Load() {
    if (!LoadRecords(Session().SiteFolder + "madbase.vts")) return false;
    FillRecordList();
    ShowRecordText(kFirstRecordRow);
    DisplayRecord();
    return true;
}

void CompositeRecordsWindow::DisplayRecord() {
    const SessionState& s = Session();
    for (QPushButton* b : {nextButton_, previousButton_, searchButton_, deleteButton_, sortButton_,
                           editButton_, newButton_, saveButton_, cancelButton_})
        b->setEnabled(true);
    updateButton_->setEnabled(false);
    if (s.LastRow == kFirstRecordRow) {
        for (QPushButton* b : {nextButton_, previousButton_, searchButton_, sortButton_})
            b->setEnabled(false);
    } else if (s.LastRow < kFirstRecordRow) {
        for (QPushButton* b :
             {nextButton_, previousButton_, searchButton_, deleteButton_, sortButton_, editButton_})
            b->setEnabled(false);
    }
    for (int i = 1; i <= 2; ++i) fieldEdits_[i]->setEnabled(false);
    if (s.CurrentRow == kFirstRecordRow)
        previousButton_->setEnabled(false);
    else if (s.CurrentRow == s.LastRow)
        nextButton_->setEnabled(false);
    fieldEdits_[1]->setText(Q(Entry(s.CurrentRow, kBmCodeCol)));
    fieldEdits_[2]->setText(Q(Entry(s.CurrentRow, kBmDescCol)));
    ShowPosition();
}

// ---- New and Edit --------------------------------------------------------------------------

void CompositeRecordsWindow::SetEditing() {
    for (QPushButton* b : {nextButton_, previousButton_, searchButton_, newButton_, deleteButton_,
                           editButton_, sortButton_, saveButton_, cancelButton_})
        b->setEnabled(false);
    updateButton_->setEnabled(true);
}

void CompositeRecordsWindow::OnNewClicked() {
    SessionState& s = Session();
    if (!RoomForRecord()) return;
    SetEditing();
    for (int i = 1; i <= 2; ++i) fieldEdits_[i]->setEnabled(true);
    fieldEdits_[1]->setFocus();
    s.CurrentRow = s.LastRow + 1;  // the first free row
    for (int i = 1; i <= 2; ++i) fieldEdits_[i]->clear();
    s.NewRecord = true;
}

// A stored composite keeps its code: only its description can change.
void CompositeRecordsWindow::OnEditClicked() {
    SetEditing();
    fieldEdits_[2]->setEnabled(true);
    fieldEdits_[2]->setFocus();
}

// ---- The code box --------------------------------------------------------------------------

void CompositeRecordsWindow::EndDuplicate(int existingRow, const std::string& code) {
    SessionState& s = Session();
    Tell("Nominal code " + code + " already exists", "Duplicate Record");
    if (s.NewRecord) {
        MaDbase.SetActiveSheet(kLists);
        MaDbase.ClearRange(s.CurrentRow, kBmCodeCol, s.CurrentRow, kBmDescCol, ClearKind::All);
    }
    s.NewRecord = false;
    s.CurrentRow = existingRow;
    ShowRecordText(existingRow);
    DisplayRecord();
}

void CompositeRecordsWindow::OnBoxLostFocus(int index) {
    if (index != 1) return;
    const std::string code = Trimmed(S(fieldEdits_[1]));
    if (!code.empty())
        if (const int row = FindRecord(StoredEntry(code))) {
            EndDuplicate(row, code);
            return;
        }
    fieldEdits_[1]->setEnabled(false);
}

// ---- Update --------------------------------------------------------------------------------

void CompositeRecordsWindow::OnUpdateClicked() {
    SessionState& s = Session();
    const std::string code = Trimmed(S(fieldEdits_[1]));
    fieldEdits_[1]->setText(Q(code));
    if (code.empty()) {
        Tell("BM Code must be entered - if necessary enter a fictitious code then delete it",
             "Invalid Entry");
        fieldEdits_[1]->setEnabled(true);
        fieldEdits_[1]->setFocus();
        return;
    }
    // A code typed into the reopened box may reach here without the box being left.
    if (s.NewRecord)
        if (const int row = FindRecord(StoredEntry(code))) {
            EndDuplicate(row, code);
            return;
        }

    nextButton_->setEnabled(s.CurrentRow != s.LastRow);
    previousButton_->setEnabled(s.CurrentRow != kFirstRecordRow);
    for (QPushButton* b : {searchButton_, newButton_, deleteButton_, editButton_, sortButton_,
                           saveButton_, cancelButton_})
        b->setEnabled(true);
    updateButton_->setEnabled(false);

    if (s.NewRecord) {
        ++s.LastRow;
        WriteCount();
        constexpr workbooks::Cell formula = madbase::CompositeFormula;
        MaDbase.CopyRangeFrom(kLists, s.LastRow, kBmBalanceCol, s.LastRow, kBmBalanceCol,
                              *MaDbase.BookHandle(), formula.sheet, formula.row, formula.col,
                              formula.row, formula.col);
        nextButton_->setEnabled(false);
        ShowPosition();
        s.NewRecord = false;
    }
    for (int i = 1; i <= 2; ++i) fieldEdits_[i]->setEnabled(false);
    WriteEntry(MaDbase, s.CurrentRow, kBmCodeCol, code);
    WriteEntry(MaDbase, s.CurrentRow, kBmDescCol, S(fieldEdits_[2]));
    FillRecordList();
    ShowRecordText(s.CurrentRow);
}

// ---- Delete --------------------------------------------------------------------------------

// The balance formulas below move up with their codes; the nominal records that name the
// deleted code keep it.
void CompositeRecordsWindow::OnDeleteClicked() {
    SessionState& s = Session();
    if (Tell("Are you sure you want to delete this record?", "Record Deletion", Buttons::OKCancel,
             Icon::Exclamation, 2) == AnswerOK &&
        s.LastRow >= kFirstRecordRow) {
        MaDbase.SetActiveSheet(kLists);
        MaDbase.DeleteRange(s.CurrentRow, kBmCodeCol, s.CurrentRow, kBmBalanceCol, ShiftDirection::Up);
        if (s.CurrentRow == s.LastRow) --s.CurrentRow;
        --s.LastRow;
        WriteCount();
        if (s.CurrentRow < kFirstRecordRow) s.CurrentRow = kFirstRecordRow;
        FillRecordList();
        ShowRecordText(s.CurrentRow);
    }
    DisplayRecord();
}

// ---- Sort and Save -------------------------------------------------------------------------

// Codes and descriptions only: each balance formula stays in its row, reading the code
// beside it.
void CompositeRecordsWindow::SortCodes() {
    const int lastRow = Session().LastRow;
    MaDbase.SetActiveSheet(kLists);
    if (lastRow > kFirstRecordRow)
        MaDbase.SortRange(kFirstRecordRow, kBmCodeCol, lastRow, kBmDescCol, true, {{1}});
}

void CompositeRecordsWindow::OnSortClicked() {
    SortCodes();
    FillRecordList([this](int row) { return Joined(row, " - "); });
    ShowRecordText(kFirstRecordRow);
    Session().CurrentRow = kFirstRecordRow;
    DisplayRecord();
}

void CompositeRecordsWindow::OnSaveClicked() {
    const SessionState& s = Session();
    bool saved = false;
    {
        BusyScope busy;
        SetBusyText("  Saving files - please wait...   ");
        SetBusyProgress(10);
        SortCodes();  // the file always holds the composites in code order
        SetBusyProgress(20);
        if (s.LastRow >= kFirstRecordRow) {
            MaDbase.SetSelection(kFirstRecordRow, kBmCodeCol, s.LastRow, kBmDescCol);
            MaDbase.SetAlignment(HAlign::Left, false, VAlign::Bottom);
        }
        MaDbase.SetSelection(1, 1, 1, 1);
        SetBusyProgress(40);
        saved = WriteRecords(s.SiteFolder + "madbase.vts");
    }
    if (saved) {
        accept();
        return;
    }
    // The copy is sorted now: the list and the cursor follow it, as after Sort.
    OnSortClicked();
}

}  // namespace corvanel
