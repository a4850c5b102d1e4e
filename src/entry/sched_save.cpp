// SchedEnt: the saves with the month's copy of the totals, the control-total warning, the
// controls sheet shown and printed, and the jump to the data validation view.
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <exception>

#include "entry/sched_entry.h"
#include "viewing/view_file.h"
#include "generate/validation_view.h"
#include "platform/company_lock.h"
#include "platform/dialogs.h"
#include "platform/print_sheet.h"
#include "session/busy.h"
#include "session/session_state.h"
#include "workbooks/madata.h"
#include "workbooks/madate.h"

namespace corvanel {

namespace {

using madata::kControls;
// Stands in the title cell except while the sheet is printing, when OnPrintControlsClicked puts a
// title with the company and site there.
const char* const kControlsTitle = "SCHEDULE CONTROLS:";

// Hides the title argument, so that the failure messages written here share one caption.
void Tell(const std::string& text) { corvanel::Tell(text, "Schedule Entry"); }

// The change of case goes through QString because the text is UTF-8: working byte by byte would
// miss accented letters in a company or site name.
std::string Upper(const std::string& s) { return QString::fromStdString(s).toUpper().toStdString(); }

// The controls sheet's columns: a narrow margin A, the captions, then the figures.
constexpr int kMarginCol = 1;
// The column numbers are taken from the first line of the control table, so a change to the
// table's layout carries through to the widths set below.
constexpr int kCaptionCol = madata::ControlTable.Caption(1).col;
constexpr int kFirstFigureCol = madata::ControlTable.Schedules(1).col;
constexpr int kLastFigureCol = madata::ControlTable.Difference(1).col;

// Widths count in 256ths of a character, the unit FillGrid divides by: 256 is 1 character, 7680 is
// 30 and 2816 is 11. Printing sets wider ones and calls this to return to the screen's.
void ScreenWidths(Book& b) {
    b.SetColWidth(kMarginCol, kMarginCol, 256);
    b.SetColWidth(kCaptionCol, kCaptionCol, 7680);
    b.SetColWidth(kFirstFigureCol, kLastFigureCol, 2816);
}

}  // namespace

// Informs without blocking: Save/Exit and Cancel both carry on after the message. A total of zero,
// which ControlTotal also gives when the row it is pointed to is out of range, passes silently.
void ScheduleEntryWindow::WarnControls() {
    const double total = ControlTotal(MaData);
    if (total == 0) return;
    Session().Answer = AsAnswer(TheDialogs().Msg(
        ControlWarning(total), "Schedule Control Difference", Buttons::OK, Icon::Exclamation));
}

// The view settings every write of madata.vts is made with, on sheets 1..lastSheet.
void ScheduleEntryWindow::NormalView(int lastSheet) {
    // The settings name no sheet, so each sheet is made active before they are set. The loop ends
    // with lastSheet active; a caller that wants the file to open elsewhere must choose its sheet
    // afterwards.
    for (int sheet = 1; sheet <= lastSheet; ++sheet) {
        MaData.SetActiveSheet(sheet);
        MaData.SetLockView(false);
        MaData.SetShowTabs(true);
        MaData.SetMaxRow(madata::kLastRow);
        MaData.SetMaxCol(madata::kLastCol);
    }
}

// Narrows the controls sheet to the block that ends at the control total. This is for the window's
// own use of MaData, so the writes call NormalView first to keep these limits out of the file.
void ScheduleEntryWindow::LockedView() {
    MaData.SetActiveSheet(kControls);
    MaData.SetLockView(true);
    MaData.SetShowTabs(false);
    MaData.SetMaxRow(madata::kControlTotalRow);
    MaData.SetMaxCol(madata::kControlsLastCol);
    MaData.SetViewScale(75);
}

// Every save of the window: under the company lock, and only over the files it read.
bool ScheduleEntryWindow::SaveAllowed(CompanyLock& lock) {
    // The lock belongs to the caller, so that it outlives this check and covers the writing that
    // follows. Taking it as a local here would end it before the first file was written.
    return BeginWindowSave(lock, read_, Session().CompanyFolder, "Schedules", "Schedule Entry");
}

// madata.vts and mareport.vts are written together, or neither.
bool ScheduleEntryWindow::WriteStep(bool exiting) {
    SessionState& s = Session();
    // Both ends are included: rows 101 to 110 give 110 - 101 + 1 = 10 lines.
    const int count = s.LastRow - s.FirstRow + 1;
    // The boxes are checked before the lock is taken and before MaData changes, so one
    // unacceptable amount leaves the workbook as it was.
    const auto amounts = TypedAmounts(lines_, count, "Schedule Entry");
    if (!amounts) return false;
    CompanyLock lock;
    if (!SaveAllowed(lock)) return false;
    BeginBusy();
    SetBusyText("  Updating schedule files - please wait...  ");
    SetBusyProgress(10);
    try {
        for (int k = 1; k <= count; ++k)
            if ((*amounts)[k])
                SetCellNumber(MaData, madata::ShCell(s.FirstRow - 1 + k, madata::sh::Entry),
                              *(*amounts)[k]);
        SetBusyProgress(30);
        // The period is read afresh at each save, because it decides which month column receives
        // the totals. FreezeMonth throws on a period outside 1 to 12, and the save is then given
        // up before either file is written.
        if (s.LayoutGroup != Layout::Dravel) {
            MaDate.ReadFile(s.CompanyFolder + "madate.vts");
            s.PeriodNumber = static_cast<int>(CellNumber(MaDate, madate::CurrentPeriod));
            FreezeMonth(MaData, s.PeriodNumber, madata::kFirstShRow, madata::kLastScheduleRow);
        }
        SetBusyProgress(50);
        // Undoes LockedView before the write. The active sheet has to be set after this call,
        // which leaves sheet 3 active: a save on leaving selects sheet 1.
        NormalView(3);
        MaData.SetActiveSheet(exiting ? 1 : 3);
        MaData.Recalc();
        SetBusyProgress(70);
        // The report is recalculated from MaData, so this must follow MaData's own Recalc or it
        // would take up old figures.
        RecalcReportOn(MaReport, MaData, s.SiteFolder);
        WriteBooksTogether({{&MaData, s.SiteFolder + "madata.vts"},
                            {&MaReport, s.SiteFolder + "mareport.vts"}});
        // Records the file as just written. Without this, the next save from the same window would
        // find its own write and take it for a change made elsewhere.
        read_.Note(s.SiteFolder + "madata.vts");
        // Put back after the write, and just when the window stays open, so that the file itself
        // keeps the normal view.
        if (!exiting) LockedView();
        SetBusyProgress(100);
    } catch (const std::exception& e) {
        // The busy display ends before the message appears. unsavedEntries_ is left as it was, so
        // the view commands still ask for a save.
        EndBusy();
        Tell(std::string("The schedules could not be saved - ") + e.what());
        return false;
    }
    EndBusy();
    unsavedEntries_ = false;
    return true;
}

// The result is not needed, as the window stays open whether or not the save succeeded.
void ScheduleEntryWindow::OnSaveClicked() { WriteStep(false); }

// A failed save keeps the window open with its entries.
void ScheduleEntryWindow::OnSaveExitClicked() {
    WarnControls();
    if (WriteStep(true)) accept();
}

// Calls the base class's reject by name: the window's own reject leads back here and would recurse
// without end.
void ScheduleEntryWindow::OnCancelClicked() {
    WarnControls();
    QDialog::reject();
}

// Escape and the close box arrive here too. While the Cancel button is disabled they do nothing,
// so they cannot close the window at a point where Cancel itself could not.
void ScheduleEntryWindow::reject() {
    if (cancelButton_->isEnabled()) OnCancelClicked();
}

// Copies the controls block from MaData into the table as formatted text. It is a snapshot: later
// changes in MaData show after the next call. The column widths are read from the sheet, so
// ScreenWidths must run first.
void ScheduleEntryWindow::FillGrid() {
    const int rows = madata::kControlTotalRow, cols = madata::kControlsLastCol;
    controlsGrid_->clear();
    controlsGrid_->setRowCount(rows);
    controlsGrid_->setColumnCount(cols);
    QFont f = controlsGrid_->font();
    f.setPointSizeF(f.pointSizeF() * 0.75);
    controlsGrid_->setFont(f);
    const int charWidth = QFontMetrics(f).averageCharWidth();
    controlsGrid_->setHorizontalHeaderLabels({"A", "B", "C", "D", "E", "F"});
    controlsGrid_->verticalHeader()->setDefaultSectionSize(QFontMetrics(f).height() + 4);
    for (int c = 1; c <= cols; ++c) {
        // Turns 256ths of a character into pixels, with 4 to spare: a width of 7680 at 7 pixels a
        // character gives 7680 * 7 / 256 + 4 = 214. Book columns count from 1 and table columns
        // from 0, hence c - 1.
        controlsGrid_->setColumnWidth(c - 1, MaData.ColWidth(c) * charWidth / 256 + 4);
        for (int r = 1; r <= rows; ++r) {
            const std::string text = MaData.CellFormattedText(kControls, r, c);
            if (text.empty()) continue;
            // The table owns the item once setItem has taken it, and the clear() at the next
            // filling deletes it.
            auto* item = new QTableWidgetItem(QString::fromStdString(text));
            if (MaData.CellValue(kControls, r, c).IsNumber())
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            controlsGrid_->setItem(r - 1, c - 1, item);
        }
    }
}

// The button's caption is the state: "Hide Controls" means that the frame is showing. Changing
// that text in one place alone would break the toggle.
void ScheduleEntryWindow::OnControlsClicked() {
    if (controlsButton_->text() != "Hide Controls") {
        controlsFrame_->show();
        LockedView();
        ScreenWidths(MaData);
        FillGrid();
        controlsButton_->setText("Hide Controls");
    } else {
        controlsFrame_->hide();
        // Lifts the lock on the controls sheet. The tabs and the row and column limits come back
        // with NormalView at the next write.
        MaData.SetActiveSheet(kControls);
        MaData.SetLockView(false);
        controlsButton_->setText("Show Controls...");
    }
}

// The print title and widths are the print's own; the screen's come back afterwards.
void ScheduleEntryWindow::OnPrintControlsClicked() {
    // The title and widths are changed in MaData itself, the same book the saves write, so both
    // must be restored after printing or the next save would store the print's versions.
    const SessionState& s = Session();
    MaData.SetActiveSheet(kControls);
    SetCellText(MaData, madata::ControlsTitle,
                "SCHEDULE CONTROLS - " + Upper(s.CompanyName) + " - " + Upper(s.SiteName));
    // In characters these are 3 for the margin, 50 for the captions and 15 for each figure column,
    // against 1, 30 and 11 on the screen.
    MaData.SetColWidth(kMarginCol, kMarginCol, 768);
    MaData.SetColWidth(kCaptionCol, kCaptionCol, 12800);
    MaData.SetColWidth(kFirstFigureCol, kLastFigureCol, 3840);
    // The workbook holds its own print area as text in a cell, so the range can change there
    // without a change here.
    MaData.SetPrintAreaRef(CellText(MaData, madata::ControlsPrintArea));
    MaData.Print().gridLines = false;
    MaData.SetPrintHeader("");
    MaData.SetPrintFooter("&L&09          Printed - &D @ &T");
    MaData.SetPrintScale(75, true, 1, 1);
    PrintSheetAndTell(MaData, "Schedule Controls", "Print Controls");
    ScreenWidths(MaData);
    SetCellText(MaData, madata::ControlsTitle, kControlsTitle);
}

// madata.vts alone, as it stands: no recalculation and no month copy.
bool ScheduleEntryWindow::WriteDataOnly() {
    // Leaves unsavedEntries_ to the caller, which clears it after a true result. The report file
    // is not touched.
    const SessionState& s = Session();
    CompanyLock lock;
    if (!SaveAllowed(lock)) return false;
    try {
        NormalView(3);
        WriteBooksTogether({{&MaData, s.SiteFolder + "madata.vts"}});
        read_.Note(s.SiteFolder + "madata.vts");
    } catch (const std::exception& e) {
        Tell(std::string("The schedules could not be saved - ") + e.what());
        return false;
    }
    return true;
}

void ScheduleEntryWindow::OnViewSchedulesClicked() {
    SessionState& s = Session();
    // With nothing unsaved the view opens at once and no file is written. Otherwise any answer but
    // Yes, a refused lock or a failed write returns before the view opens, with the entries still
    // marked as unsaved.
    if (unsavedEntries_) {
        const int answer = TheDialogs().Msg(
            "You must save any changes before the schedules can be viewed - save now?",
            "View Schedules", Buttons::YesNo, Icon::Exclamation, 1);
        s.Answer = AsAnswer(answer);
        if (answer != AnswerYes) return;
        // The data as it stands, without a recalculation or the month copy; the report
        // recalculated against it.
        CompanyLock lock;
        // The lock is local to this block, so it is gone before the accounts view opens below and
        // is not held while the user reads.
        if (!SaveAllowed(lock)) return;
        try {
            NormalView(4);
            RecalcReportOn(MaReport, MaData, s.SiteFolder);
            WriteBooksTogether({{&MaData, s.SiteFolder + "madata.vts"},
                                {&MaReport, s.SiteFolder + "mareport.vts"}});
            read_.Note(s.SiteFolder + "madata.vts");
        } catch (const std::exception& e) {
            Tell(std::string("The schedules could not be saved - ") + e.what());
            return;
        }
        unsavedEntries_ = false;
    }
    ShowAccountsView(this, true);
}

void ScheduleEntryWindow::OnViewValidationClicked() {
    SessionState& s = Session();
    if (unsavedEntries_) {
        const int answer = TheDialogs().Msg(
            "You must save any changes before the data validation can be viewed - save now?",
            "View Data Validation", Buttons::YesNo, Icon::Exclamation, 1);
        s.Answer = AsAnswer(answer);
        if (answer != AnswerYes) return;
        // The flag is cleared after a successful write alone; on failure the validation is not
        // opened, since it would not reflect the entries held here.
        if (!WriteDataOnly()) return;
        unsavedEntries_ = false;
    }
    ShowValidation(this);
}

}  // namespace corvanel
