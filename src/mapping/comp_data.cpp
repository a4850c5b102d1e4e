#include "mapping/comp_data.h"

#include <QComboBox>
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
    BuildDetailsLabel();
    codeLabel_ = RecordLabel(this, "Label1", "BM Composite Code");
    descriptionLabel_ = RecordLabel(this, "Label2", "BM Composite Description");
    for (int i = 1; i <= 2; ++i) {
        fieldEdits_[i] = new QLineEdit(this);
        fieldEdits_[i]->setObjectName(QString("Text1(%1)").arg(i));
        fieldEdits_[i]->setMinimumWidth(i == 1 ? 160 : 320);
        WatchLostFocus(fieldEdits_[i], i);
    }

    BuildMaintenance(false);
    BuildNewDelete();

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

void CompositeRecordsWindow::Open(QWidget* parent) { OpenLoaded<CompositeRecordsWindow>(parent); }

// ---- Load and display ----------------------------------------------------------------------

bool CompositeRecordsWindow::Load() { return LoadAndShowFirst(); }

void CompositeRecordsWindow::DisplayRecord() {
    const SessionState& s = Session();
    ShowBrowsing(Boxes());
    fieldEdits_[1]->setText(Q(Entry(s.CurrentRow, kBmCodeCol)));
    fieldEdits_[2]->setText(Q(Entry(s.CurrentRow, kBmDescCol)));
    ShowPosition();
}

// ---- New and Edit --------------------------------------------------------------------------

void CompositeRecordsWindow::OnNewClicked() { StartNewRecord(Boxes()); }

// A stored composite keeps its code: only its description can change.
void CompositeRecordsWindow::OnEditClicked() {
    ShowEditing();
    fieldEdits_[2]->setEnabled(true);
    fieldEdits_[2]->setFocus();
}

// ---- The code box --------------------------------------------------------------------------

void CompositeRecordsWindow::EndDuplicate(int existingRow, const std::string& code) {
    RecordWindow::EndDuplicate(existingRow, code, kBmDescCol);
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

    EndEditing();
    if (s.NewRecord)
        AppendNewRecord([this](int row) {
            constexpr workbooks::Cell formula = madbase::CompositeFormula;
            MaDbase.CopyRangeFrom(kLists, row, kBmBalanceCol, row, kBmBalanceCol,
                                  *MaDbase.BookHandle(), formula.sheet, formula.row, formula.col,
                                  formula.row, formula.col);
        });
    for (int i = 1; i <= 2; ++i) fieldEdits_[i]->setEnabled(false);
    WriteEntry(MaDbase, s.CurrentRow, kBmCodeCol, code);
    WriteEntry(MaDbase, s.CurrentRow, kBmDescCol, S(fieldEdits_[2]));
    RefillRecordList();
}

// ---- Delete --------------------------------------------------------------------------------

// The balance formulas below move up with their codes; the nominal records that name the
// deleted code keep it.
void CompositeRecordsWindow::OnDeleteClicked() {
    const SessionState& s = Session();
    if (ConfirmDelete() && s.LastRow >= kFirstRecordRow) {
        MaDbase.SetActiveSheet(kLists);
        MaDbase.DeleteRange(s.CurrentRow, kBmCodeCol, s.CurrentRow, kBmBalanceCol, ShiftDirection::Up);
        RecordDeleted();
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
