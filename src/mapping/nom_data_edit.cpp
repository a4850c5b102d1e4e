// NomData: adding, editing, checking, deleting, sorting and saving records. Every change
// stays in the window's copy of madbase.vts until Save.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "mapping/nom_data.h"
#include "session/busy.h"
#include "session/session_state.h"
#include "workbooks/madbase.h"

namespace corvanel {

namespace {

using madbase::kRecords, madbase::RecordTemplate;
namespace rec = madbase::rec;

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QLineEdit* box) { return box->text().toStdString(); }

}  // namespace

// ---- New and Edit --------------------------------------------------------------------------

void NomData::SetEditing() {
    for (QPushButton* b : {nextButton_, previousButton_, searchButton_, NewRec, Delete, Edit, Sort,
                           saveButton_, cancelButton_})
        b->setEnabled(false);
    for (QPushButton* b : {UpDate, SelectMA, SelectSH, SelectBM}) b->setEnabled(true);
}

void NomData::NewRec_Click() {
    SessionState& s = Session();
    if (!RoomForRecord()) return;
    SetEditing();
    for (int i = 1; i <= 5; ++i) {
        Text1[i]->setEnabled(true);
        Text1[i]->clear();
    }
    for (QLineEdit* box : {Text2, Text3, Text4}) box->clear();
    Text1[1]->setFocus();
    s.CurrentRow = s.LastRow + 1;  // the new record follows the last one
    s.StatusWord = "NewRecord";
}

// The code of a stored record stays as it is.
void NomData::Edit_Click() {
    SetEditing();
    for (int i = 2; i <= 5; ++i) Text1[i]->setEnabled(true);
    if (restrictMa_) {
        Text1[3]->setEnabled(false);
        SelectMA->setEnabled(false);
        Text1[4]->setFocus();
    } else {
        Text1[2]->setFocus();
    }
}

// ---- Checks as a box is left ---------------------------------------------------------------

void NomData::EndDuplicate(int existingRow, const std::string& code) {
    SessionState& s = Session();
    Tell("Nominal code " + code + " already exists", "Duplicate Record");
    if (s.StatusWord == "NewRecord") {
        MaDbase.SetActiveSheet(kRecords);
        MaDbase.ClearRange(s.CurrentRow, rec::Code, s.CurrentRow, rec::BmCode, ClearKind::All);
    }
    s.StatusWord.clear();
    s.CurrentRow = existingRow;
    ShowRecordText(existingRow);
    DisplayRecord();
}

void NomData::OnBoxLostFocus(int index) {
    QLineEdit* box = Text1[index];
    const std::string text = S(box);
    bool found = false;
    switch (index) {
    case 1:
        // Compared as UpDate will store it, so that "123 " cannot slip past "123".
        if (const int row = FindRecord(Trimmed(text))) EndDuplicate(row, Trimmed(text));
        else box->setEnabled(false);
        return;
    case 3: {
        const std::string description = MaDescription(text, &found, true);
        if (found) {
            Text2->setText(Q(description));
            return;
        }
        Tell("MA Code is invalid", "Invalid Entry");
        break;
    }
    case 4: {
        const std::string description = ShDescription(text, &found, true);
        if (found) {
            Text3->setText(Q(description));
            return;
        }
        Tell("SH Code is invalid", "Invalid Entry");
        break;
    }
    case 5: {
        const std::string description = BmDescription(text, &found, true);
        if (found || text.empty()) {
            Text4->setText(Q(description));
            return;
        }
        Tell("BM Code is invalid", "Invalid Entry");
        break;
    }
    default:
        return;
    }
    box->clear();
    box->setFocus();
}

// ---- UpDate --------------------------------------------------------------------------------

void NomData::RefillRecordList() {
    FillRecordList();
    ShowRecordText(Session().CurrentRow);
}

void NomData::UpDate_Click() {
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
    const std::string ma = Trimmed(S(Text1[3]));
    Text1[3]->setText(Q(ma));
    if (ma.empty()) {
        Tell("A valid MA Code must be entered", "Invalid Entry");
        Text1[3]->setFocus();
        return;
    }
    // A code typed into a reopened box reaches here without leaving it: the records must
    // stay unique all the same.
    if (s.StatusWord == "NewRecord") {
        if (const int row = FindRecord(code)) {
            EndDuplicate(row, code);
            return;
        }
    }

    nextButton_->setEnabled(s.CurrentRow != s.LastRow);
    previousButton_->setEnabled(s.CurrentRow != kFirstRecordRow);
    for (QPushButton* b : {searchButton_, NewRec, Delete, Edit, Sort, saveButton_, cancelButton_})
        b->setEnabled(true);
    for (QPushButton* b : {UpDate, SelectMA, SelectSH, SelectBM}) b->setEnabled(false);

    if (s.StatusWord == "NewRecord") {
        ++s.LastRow;
        WriteCount();
        // The first values and formulas of columns J to M from their templates S2:V2.
        const workbooks::Cell first = RecordTemplate(rec::Balance), last = RecordTemplate(rec::Check);
        MaDbase.CopyRangeFrom(kRecords, s.LastRow, rec::Balance, s.LastRow, rec::Check, MaDbase,
                              first.sheet, first.row, first.col, last.row, last.col);
        nextButton_->setEnabled(false);
        ShowPosition();
        s.StatusWord.clear();
    }
    Text1[1]->setEnabled(false);
    WriteCode(MaDbase, kRecords, s.CurrentRow, rec::Code, code);
    Text1[2]->setEnabled(false);
    WriteTyped(MaDbase, kRecords, s.CurrentRow, rec::Description, S(Text1[2]));
    for (int i = 3; i <= 5; ++i) {
        Text1[i]->setEnabled(false);
        WriteTyped(MaDbase, kRecords, s.CurrentRow, rec::MaCode + i - 3, S(Text1[i]));
    }
    RefillRecordList();
}

// ---- Delete --------------------------------------------------------------------------------

// The month movement and last month-end balance (columns 14 and 16) move up with the
// records below, as a sort moves them, so that each stays with its own record.
void NomData::Delete_Click() {
    SessionState& s = Session();
    if (Tell("Are you sure you want to delete this record?", "Record Deletion", Buttons::OKCancel,
             Icon::Exclamation, 2) != AnswerOK) {
        DisplayRecord();
        return;
    }
    MaDbase.SetActiveSheet(kRecords);
    MaDbase.DeleteRange(s.CurrentRow, rec::Code, s.CurrentRow, rec::LastMonthEnd, ShiftDirection::Up);
    if (s.CurrentRow != kFirstRecordRow)
        MaDbase.CopyRangeFrom(kRecords, s.CurrentRow - 1, rec::Check, s.CurrentRow - 1, rec::Check,
                              MaDbase, kRecords, madbase::kRecordTemplateRow,
                              RecordTemplate(rec::Check).col, madbase::kRecordTemplateRow,
                              RecordTemplate(rec::Check).col);
    if (s.CurrentRow == s.LastRow) --s.CurrentRow;
    --s.LastRow;
    WriteCount();
    if (s.CurrentRow < kFirstRecordRow) s.CurrentRow = kFirstRecordRow;
    RefillRecordList();
    DisplayRecord();
}

// ---- Sort ----------------------------------------------------------------------------------

void NomData::Sort_Click() {
    const std::string sorted =
        SortRecords("Sort by nominal code or MA code (N/M)", 'M', rec::MaCode, rec::LastMonthEnd,
                    "Records sorted by MA code");
    if (!sorted.empty()) Label7->setText(QString::fromStdString(sorted));
    DisplayRecord();
}

// ---- Save ----------------------------------------------------------------------------------

void NomData::Save_Click() {
    SaveRecords(rec::MaCode, rec::BmCode, HAlign::Centre);
}

}  // namespace corvanel
