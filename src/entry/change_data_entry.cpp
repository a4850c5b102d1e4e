// ChgeData: the entry modes, the view switch and the saves.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <exception>

#include "entry/change_data.h"
#include "entry/entry_support.h"
#include "platform/company_lock.h"
#include "platform/dialogs.h"
#include "session/session_state.h"
#include "workbooks/madata.h"
#include "workbooks/mahead.h"
#include "workbooks/mahist.h"

namespace corvanel {

// Switches between browsing and typing months. While entry is on, the buttons that move, save or
// cancel are off and Update is the way to finish; the two view buttons are left alone, so
// SwitchView can also end an entry. Disabling Cancel matters beyond the button itself, because
// reject() tests it.
void ChangeDataWindow::SetEntry(bool entry) {
    for (QWidget* w : std::initializer_list<QWidget*>{
             nextButton_, previousButton_, monthlyButton_, equallyButton_, annuallyButton_,
             recordCombo_, saveExitButton_, saveButton_, cancelButton_})
        w->setEnabled(!entry);
    updateButton_->setEnabled(entry);
    for (int i = 0; i < 12; ++i) monthEdits_[i]->setEnabled(entry);
}

void ChangeDataWindow::OnMonthlyClicked() {
    SetEntry(true);
    monthEdits_[0]->setFocus();
    for (int i = 0; i < 12; ++i) SelectFirst20(monthEdits_[i]);
}

// Only the months whose text the user changed are written: an unchanged box keeps the
// stored value, which its format may show rounded. A text that is no amount stops the
// whole update before anything is written.
void ChangeDataWindow::OnUpdateClicked() {
    const SessionState& s = Session();
    // An empty optional means "leave this cell alone", which keeps an untouched month apart from
    // one set to 0. All twelve texts are parsed here before the first cell is written.
    std::array<std::optional<double>, 12> values;
    for (int i = 0; i < 12; ++i) {
        const std::string text = monthEdits_[i]->text().toStdString();
        if (text == shown_[i]) continue;
        // A box the user has emptied counts as 0. A box that was already displayed empty equals
        // its shown_ text and has been skipped above.
        values[i] = text.empty() ? std::optional<double>(0) : ParseAmount(text);
        if (!values[i]) {
            Tell(NotAnAmount(text) + " for " + monthLabels_[i]->text().toStdString(),
                 "Monthly Value Entry");
            // Entry mode stays on at this return, so the other typed months are still in their
            // boxes while this one is corrected.
            monthEdits_[i]->setFocus();
            SelectFirst20(monthEdits_[i]);
            return;
        }
    }
    // This comes before the focus call because the combo is disabled during entry and a disabled
    // widget cannot take the focus.
    SetEntry(false);
    recordCombo_->setFocus();
    for (int i = 0; i < 12; ++i)
        if (values[i])
            SetCellNumber(MaHist, mahist::Month(s.SheetNumber, s.CurrentRow, i + 1), *values[i]);
    AfterChange();
}

// Shared ending of the changes to months. The recalculation comes before the display so that
// formula cells, the check row among them, already hold the new figures when the line is shown.
void ChangeDataWindow::AfterChange() {
    MaHist.Recalc();
    DisplayRecord();
    recordCombo_->setFocus();
}

// An empty answer or Cancel gives nullopt without a word; an answer that is no amount is
// refused with a message.
std::optional<double> ChangeDataWindow::AskAmount(const std::string& prompt,
                                                  const std::string& title) {
    const std::optional<std::string> answer = TheDialogs().Input(prompt, title, "");
    if (!answer || answer->empty()) return std::nullopt;
    // A typed 0 is a valid answer, so callers test whether the optional holds something and not
    // whether the amount is zero.
    const std::optional<double> n = ParseAmount(*answer);
    if (!n) Tell(NotAnAmount(*answer), title);
    return n;
}

// The amount goes unrounded into all twelve months: 100 gives a year of 1,200. When the question
// is cancelled or refused no cell changes, and AfterChange just shows the line again.
void ChangeDataWindow::OnEquallyClicked() {
    const SessionState& s = Session();
    if (const auto n = AskAmount("Enter value to be used in all months", "Monthly Value Entry"))
        for (int m = 1; m <= 12; ++m)
            SetCellNumber(MaHist, mahist::Month(s.SheetNumber, s.CurrentRow, m), *n);
    AfterChange();
}

void ChangeDataWindow::OnAnnuallyClicked() {
    const SessionState& s = Session();
    if (const auto n = AskAmount("Enter the annual value", "Annual Data Entry")) {
        // The spread works in whole units, so an answer of 1000.50 is stored as months adding up
        // to 1,000.
        if (const auto months = AnnualSpread(*n)) {
            for (int m = 1; m <= 12; ++m)
                SetCellNumber(MaHist, mahist::Month(s.SheetNumber, s.CurrentRow, m),
                              static_cast<double>((*months)[m - 1]));
        } else {
            Tell("The annual value " + NumberText(*n) +
                     " is too large - it must lie between -2,147,483,648 and 2,147,483,647",
                 "Annual Data Entry");
        }
    }
    AfterChange();
}

void ChangeDataWindow::OnStatisticsClicked() { SwitchView(true); }
void ChangeDataWindow::OnTrialBalanceClicked() { SwitchView(false); }

// The statistics view lists every statistics and personnel line, to the last personnel
// row. Switching ends a monthly entry that was open: its typed months are dropped with the
// line shown.
void ChangeDataWindow::SwitchView(bool statistics) {
    SessionState& s = Session();
    SetEntry(false);
    // The view starts on its first line, and the session's row range is moved before the list is
    // refilled.
    s.CurrentRow = s.FirstRow =
        statistics ? mahead::StatisticsTitleRow(1) + 1 : mahist::kFirstRow;
    s.LastRow = statistics ? mahead::kLastPersonnelRow : mahist::kLastTrialBalanceRow;
    FillList(mahead::kLines, mahead::ma_col::Section);
    statisticsButton_->setVisible(!statistics);
    trialBalanceButton_->setVisible(statistics);
    // The check row adds up trial-balance lines, so its note, heading and totals are hidden in the
    // statistics view.
    balanceNoteLabel_->setVisible(!statistics);
    balanceTotalHeading_->setVisible(!statistics);
    for (QLineEdit* box : balanceTotalEdits_) box->setVisible(!statistics);
    // SetEntry(false) above enabled both direction buttons, so they are corrected afterwards: the
    // first line has nothing before it, and Next needs a second line to go to.
    previousButton_->setEnabled(false);
    updateButton_->setEnabled(false);
    nextButton_->setEnabled(lines_.size() > 1);
}

bool ChangeDataWindow::Balanced() {
    if (ScheduleMode()) return true;
    if (FirstUnbalancedMonth(MaHist, Session().SheetNumber) == 0) return true;
    Session().Answer = AsAnswer(
        TheDialogs().Msg("One or more monthly trial balances do not equal zero",
                         "Entry Imbalance", Buttons::OK, Icon::Exclamation));
    return false;
}

// The check row is a work row of this window: it is emptied before mahist.vts is written
// and, while the window stays open, set up again.
bool ChangeDataWindow::WriteChanges(bool exiting) {
    SessionState& s = Session();
    CompanyLock lock;
    // A refusal here returns before any workbook has been altered, so the window keeps its
    // changes.
    if (!BeginWindowSave(lock, read_, s.CompanyFolder, "Change Data", windowTitle().toStdString()))
        return false;
    try {
        if (ScheduleMode()) {
            // In this mode the edits sit on the work sheet of MaHist. They are copied back into
            // the month columns of MaData, which is the book written; MaHist itself is not saved.
            MaData.CopyRangeFrom(madata::kData, madata::kFirstShRow, madata::kFirstMonthTotalCol,
                                 madata::kLastScheduleRow, madata::kLastMonthTotalCol, MaHist,
                                 mahist::kWork, mahist::kFirstRow,
                                 mahist::kFirstMonthCol, mahist::kWorkScheduleLastRow,
                                 mahist::kLastMonthCol);
            MaData.Recalc();
            WriteBooksTogether({{&MaData, s.SiteFolder + "madata.vts"}});
            // The save has just changed a file the window had read. Noting it again keeps the next
            // save from taking this change for someone else's.
            read_.Note(s.SiteFolder + "madata.vts");
        } else {
            ClearCheckRow(MaHist, s.SheetNumber);
            MaHist.SetActiveSheet(s.SheetNumber);
            // When the write fails the window stays open, so the check row is put back before the
            // exception travels on to the message below. Without it Balanced would read emptied
            // cells instead of totals.
            try {
                WriteBooksTogether({{&MaHist, s.SiteFolder + "mahist.vts"}});
                read_.Note(s.SiteFolder + "mahist.vts");
            } catch (...) {
                SetUpCheckRow(MaHist, s.SheetNumber);
                throw;
            }
            if (!exiting) SetUpCheckRow(MaHist, s.SheetNumber);
        }
    } catch (const std::exception& e) {
        Tell(std::string("The changes could not be saved - ") + e.what(),
             windowTitle().toStdString());
        return false;
    }
    s.Answer = AsAnswer(TheDialogs().Msg(
        "You may need to take the [utilities] [rebuild system] option for these changes to "
        "become effective!",
        "", Buttons::OK, Icon::Exclamation));
    return true;
}

// The result is not needed here: the window stays open whether or not the write succeeded.
void ChangeDataWindow::OnSaveClicked() {
    if (!Balanced()) return;
    WriteChanges(false);
}

void ChangeDataWindow::OnSaveExitClicked() {
    if (!Balanced()) return;
    // The window closes only after a successful write, so a failed save leaves the changes on
    // screen for another try.
    if (WriteChanges(true)) accept();
}

// Calls the base class by name, because the override below calls this method and a plain reject()
// would recurse without end.
void ChangeDataWindow::OnCancelClicked() { QDialog::reject(); }

// Escape and the title bar's close button arrive here too. During a monthly entry Cancel is
// disabled, so they are ignored until the entry ends.
void ChangeDataWindow::reject() {
    if (cancelButton_->isEnabled()) OnCancelClicked();
}

}  // namespace corvanel
