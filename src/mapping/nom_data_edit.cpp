// NominalRecordsWindow: adding, editing, checking, deleting, sorting and saving records. Every
// change stays in the window's copy of madbase.vts until Save.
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

void NominalRecordsWindow::OnNewClicked() {
    if (!StartNewRecord(Boxes(), {pickMaButton_, pickShButton_, pickBmButton_})) return;
    for (QLineEdit* box : {maDescriptionEdit_, shDescriptionEdit_, bmDescriptionEdit_})
        box->clear();
}

// The code of a stored record stays as it is.
void NominalRecordsWindow::OnEditClicked() {
    ShowEditing({pickMaButton_, pickShButton_, pickBmButton_});
    for (int i = 2; i <= 5; ++i) fieldEdits_[i]->setEnabled(true);
    if (restrictMa_) {
        fieldEdits_[3]->setEnabled(false);
        pickMaButton_->setEnabled(false);
        fieldEdits_[4]->setFocus();
    } else {
        fieldEdits_[2]->setFocus();
    }
}

// ---- Checks as a box is left ---------------------------------------------------------------

void NominalRecordsWindow::EndDuplicate(int existingRow, const std::string& code) {
    RecordWindow::EndDuplicate(existingRow, code, rec::BmCode);
}

void NominalRecordsWindow::OnBoxLostFocus(int index) {
    QLineEdit* box = fieldEdits_[index];
    const std::string text = S(box);
    bool found = false;
    switch (index) {
    case 1:
        // Compared as Update will store it, so that "123 " cannot slip past "123".
        if (const int row = FindRecord(Trimmed(text))) EndDuplicate(row, Trimmed(text));
        else box->setEnabled(false);
        return;
    case 3: {
        const std::string description = MaDescription(text, &found, true);
        if (found) {
            maDescriptionEdit_->setText(Q(description));
            return;
        }
        Tell("MA Code is invalid", "Invalid Entry");
        break;
    }
    case 4: {
        const std::string description = ShDescription(text, &found, true);
        if (found) {
            shDescriptionEdit_->setText(Q(description));
            return;
        }
        Tell("SH Code is invalid", "Invalid Entry");
        break;
    }
    case 5: {
        const std::string description = BmDescription(text, &found, true);
        if (found || text.empty()) {
            bmDescriptionEdit_->setText(Q(description));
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

// ---- Update --------------------------------------------------------------------------------

void NominalRecordsWindow::OnUpdateClicked() {
    SessionState& s = Session();
    const std::string code = Trimmed(S(fieldEdits_[1]));
    fieldEdits_[1]->setText(Q(code));
    if (code.empty()) {
        Tell("Nominal Code must be entered - if necessary enter a fictitious code then delete it",
             "Invalid Entry");
        fieldEdits_[1]->setEnabled(true);
        fieldEdits_[1]->setFocus();
        return;
    }
    const std::string ma = Trimmed(S(fieldEdits_[3]));
    fieldEdits_[3]->setText(Q(ma));
    if (ma.empty()) {
        Tell("A valid MA Code must be entered", "Invalid Entry");
        fieldEdits_[3]->setFocus();
        return;
    }
    // A code typed into a reopened box reaches here without leaving it: the records must
    // stay unique all the same.
    if (s.NewRecord) {
        if (const int row = FindRecord(code)) {
            EndDuplicate(row, code);
            return;
        }
    }

    EndEditing({pickMaButton_, pickShButton_, pickBmButton_});
    if (s.NewRecord)
        AppendNewRecord([this](int row) {
            // The first values and formulas of columns J to M from their templates S2:V2.
            const workbooks::Cell first = RecordTemplate(rec::Balance), last = RecordTemplate(rec::Check);
            MaDbase.CopyRangeFrom(kRecords, row, rec::Balance, row, rec::Check, MaDbase,
                                  first.sheet, first.row, first.col, last.row, last.col);
        });
    fieldEdits_[1]->setEnabled(false);
    WriteCode(MaDbase, kRecords, s.CurrentRow, rec::Code, code);
    fieldEdits_[2]->setEnabled(false);
    WriteTyped(MaDbase, kRecords, s.CurrentRow, rec::Description, S(fieldEdits_[2]));
    for (int i = 3; i <= 5; ++i) {
        fieldEdits_[i]->setEnabled(false);
        WriteTyped(MaDbase, kRecords, s.CurrentRow, rec::MaCode + i - 3, S(fieldEdits_[i]));
    }
    RefillRecordList();
}

// ---- Delete --------------------------------------------------------------------------------

// The month movement and last month-end balance (columns 14 and 16) move up with the
// records below, as a sort moves them, so that each stays with its own record.
void NominalRecordsWindow::OnDeleteClicked() {
    const SessionState& s = Session();
    if (!ConfirmDelete()) {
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
    RecordDeleted();
    DisplayRecord();
}

// ---- Sort ----------------------------------------------------------------------------------

void NominalRecordsWindow::OnSortClicked() {
    SortRecords("Sort by nominal code or MA code (N/M)", 'M', rec::MaCode, rec::LastMonthEnd,
                "Records sorted by MA code");
}

// ---- Save ----------------------------------------------------------------------------------

void NominalRecordsWindow::OnSaveClicked() {
    SaveRecords(rec::MaCode, rec::BmCode, HAlign::Centre);
}

}  // namespace corvanel
