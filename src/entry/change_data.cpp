/*
 * Shows and steps through twelve monthly values per record for one of four kinds of data, chosen
 * when the window is made. Load reads the books, picks the mahist.vts sheet and sets the session's
 * row range, from which FillList builds the record list. Every choice of record runs through
 * OnRecordChosen, which sets the session's CurrentRow and calls DisplayRecord to fill the boxes.
 * The combo, the hidden code list and lines_ share one index, so they must be filled and moved
 * together.
 */
#include "entry/change_data.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <exception>

#include "entry/entry_support.h"
#include "generate/write_month.h"
#include "platform/dialogs.h"
#include "session/busy.h"
#include "session/session_state.h"
#include "workbooks/madate.h"
#include "workbooks/madata.h"
#include "workbooks/mahead.h"
#include "workbooks/mahist.h"

namespace corvanel {

namespace {

QPushButton* Button(QWidget* parent, const char* name, const char* text) {
    return EntryButton(parent, name, text);
}

// A grey box is for display: it is read-only and takes no focus, so Tab passes over it. The width
// of 1215 twips comes to 81 pixels.
QLineEdit* Box(QWidget* parent, const QString& name, bool grey) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setAlignment(Qt::AlignRight);
    box->setFixedWidth(Px(1215));
    if (grey) {
        box->setReadOnly(true);
        box->setFocusPolicy(Qt::NoFocus);
        QPalette p = box->palette();
        p.setColor(QPalette::Base, QColor(224, 224, 224));
        box->setPalette(p);
    }
    return box;
}

// Ties a kind of data to its window title and to the mahist.vts sheet that holds its values.
struct DataInfo {
    ChangedData data;
    const char* caption;
    int sheet;
};
constexpr DataInfo kData[] = {
    {ChangedData::CurrentYear, "Change Data for Current Year", mahist::kCurrentYear},
    {ChangedData::LastYear, "Change Data for Last Year", mahist::kLastYear},
    {ChangedData::Budget, "Change Data for Current Budget", mahist::kBudget},
    {ChangedData::ScheduleHistory, "Change Schedule History", mahist::kWork},
};

}  // namespace

ChangeDataWindow::ChangeDataWindow(ChangedData data, QWidget* parent) : QDialog(parent), data_(data) { Build(); }
ChangeDataWindow::~ChangeDataWindow() = default;

void ChangeDataWindow::Build() {
    EntryFrame(*this, "ChgeData", "Change Data ");

    instructionLabel_ = new QLabel("Enter values as required", this);
    instructionLabel_->setObjectName("Label12");
    balanceTotalHeading_ = new QLabel("T/Balance Total", this);
    balanceTotalHeading_->setObjectName("Label15");
    recordEntryHeading_ = new QLabel("Record Entry", this);
    recordEntryHeading_->setObjectName("Label1");
    auto* months = new QGridLayout;
    months->addWidget(recordEntryHeading_, 0, 1);
    months->addWidget(balanceTotalHeading_, 0, 2);
    // Thirteen rows, the months at 0 to 11 and the total at 12. The total's entry box is grey like
    // the whole trial balance column, and Return moves on from the month boxes alone.
    for (int i = 0; i <= 12; ++i) {
        const QString n = "(" + QString::number(i) + ")";
        monthLabels_[i] =
            new QLabel(i == 12 ? QString("Total") : "Month " + QString::number(i + 1), this);
        monthLabels_[i]->setObjectName("Label2" + n);
        monthEdits_[i] = Box(this, "Text2" + n, i == 12);
        balanceTotalEdits_[i] = Box(this, "Text1" + n, true);
        balanceTotalEdits_[i]->setEnabled(false);
        months->addWidget(monthLabels_[i], i + 1, 0);
        months->addWidget(monthEdits_[i], i + 1, 1);
        months->addWidget(balanceTotalEdits_[i], i + 1, 2);
        if (i < 12) ReturnMovesOn(monthEdits_[i]);
    }
    monthEdits_[12]->setEnabled(false);

    recordFrame_ = new QGroupBox("Record Selection", this);
    recordFrame_->setObjectName("Frame1");
    recordCombo_ = new QComboBox(recordFrame_);
    recordCombo_->setObjectName("Record");
    recordCombo_->setMinimumWidth(Px(5600));
    nextButton_ = Button(recordFrame_, "NextRec", "Next");
    previousButton_ = Button(recordFrame_, "Previous", "Previous");
    auto* recordLayout = new QVBoxLayout(recordFrame_);
    recordLayout->addWidget(recordCombo_);
    auto* steps = new QHBoxLayout;
    steps->addWidget(nextButton_);
    steps->addWidget(previousButton_);
    recordLayout->addLayout(steps);
    // Never shown. It holds the code of the record at the same position in the combo.
    recordCodeList_ = new QListWidget(this);
    recordCodeList_->setObjectName("List2");
    recordCodeList_->hide();

    entryModeFrame_ = new QGroupBox("Entry Mode", this);
    entryModeFrame_->setObjectName("Frame2");
    monthlyButton_ = Button(entryModeFrame_, "Monthly", "Monthly");
    equallyButton_ = Button(entryModeFrame_, "Equally", "Equally");
    annuallyButton_ = Button(entryModeFrame_, "Annually", "Annually");
    updateButton_ = Button(entryModeFrame_, "Update", "Update");
    auto* modeLayout = new QHBoxLayout(entryModeFrame_);
    for (QPushButton* b : {monthlyButton_, equallyButton_, annuallyButton_, updateButton_})
        modeLayout->addWidget(b);

    statisticsButton_ = Button(this, "Statistics", "Display Statistics");
    trialBalanceButton_ = Button(this, "TBValues", "Display Trial Balance Values");
    saveButton_ = Button(this, "Save", "Save");
    saveExitButton_ = Button(this, "Quit", "Save/Exit");
    cancelButton_ = Button(this, "Cancel", "Cancel");
    balanceNoteLabel_ =
        new QLabel("Note - The trial balance totals for all months must total to zero", this);
    balanceNoteLabel_->setObjectName("Label5");

    auto* right = new QVBoxLayout;
    right->addWidget(recordFrame_);
    right->addWidget(entryModeFrame_);
    right->addWidget(statisticsButton_);
    right->addWidget(trialBalanceButton_);
    right->addStretch();
    auto* saves = new QHBoxLayout;
    for (QPushButton* b : {saveButton_, saveExitButton_, cancelButton_}) saves->addWidget(b);
    right->addLayout(saves);
    auto* grid = new QGridLayout(this);
    grid->addWidget(instructionLabel_, 0, 0);
    grid->addLayout(months, 1, 0);
    grid->addLayout(right, 1, 1);
    grid->addWidget(balanceNoteLabel_, 2, 0, 1, 2);

    // Qt sends activated when the user picks an item, not when code sets the index, so moving the
    // combo from OnRecordChosen does not call it again.
    connect(recordCombo_, &QComboBox::activated, this, &ChangeDataWindow::OnRecordChosen);
    connect(nextButton_, &QPushButton::clicked, this, &ChangeDataWindow::OnNextClicked);
    connect(previousButton_, &QPushButton::clicked, this, &ChangeDataWindow::OnPreviousClicked);
    connect(monthlyButton_, &QPushButton::clicked, this, &ChangeDataWindow::OnMonthlyClicked);
    connect(updateButton_, &QPushButton::clicked, this, &ChangeDataWindow::OnUpdateClicked);
    connect(equallyButton_, &QPushButton::clicked, this, &ChangeDataWindow::OnEquallyClicked);
    connect(annuallyButton_, &QPushButton::clicked, this, &ChangeDataWindow::OnAnnuallyClicked);
    connect(statisticsButton_, &QPushButton::clicked, this,
            &ChangeDataWindow::OnStatisticsClicked);
    connect(trialBalanceButton_, &QPushButton::clicked, this,
            &ChangeDataWindow::OnTrialBalanceClicked);
    connect(saveButton_, &QPushButton::clicked, this, &ChangeDataWindow::OnSaveClicked);
    connect(saveExitButton_, &QPushButton::clicked, this, &ChangeDataWindow::OnSaveExitClicked);
    connect(cancelButton_, &QPushButton::clicked, this, &ChangeDataWindow::OnCancelClicked);
}

bool ChangeDataWindow::Load() {
    SessionState& s = Session();
    // Starts on the first entry, so a kind that is not in the table would be handled as the
    // current year.
    const DataInfo* info = &kData[0];
    for (const DataInfo& d : kData)
        if (d.data == data_) info = &d;
    BeginBusy();
    SetBusyText("   Loading files - please wait...   ");
    // madata.vts is needed for the schedule history alone. A failed read ends the busy state
    // before the message, and Open then drops the window unshown.
    try {
        read_.Read(MaHist, s.SiteFolder + "mahist.vts");
        read_.Read(MaDate, s.CompanyFolder + "madate.vts");
        read_.Read(MaHead, s.SiteFolder + "mahead.vts");
        if (ScheduleMode()) read_.Read(MaData, s.SiteFolder + "madata.vts");
    } catch (const std::exception& e) {
        EndBusy();
        Tell(std::string("The files could not be read - ") + e.what(), info->caption);
        return false;
    }
    setWindowTitle(info->caption);
    // DisplayRecord takes its cells from this sheet, so it has to be set before FillList, which
    // already displays the first record.
    s.SheetNumber = info->sheet;
    if (data_ == ChangedData::Budget) {
        // The budget sheet is made active before ClearBudgetRows gets the book. The change is to
        // the copy in memory.
        MaHist.SetActiveSheet(mahist::kBudget);
        ClearBudgetRows(MaHist);
    } else if (ScheduleMode()) {
        // Schedule history is shown without trial balance totals, a year total or annual entry, so
        // their widgets go.
        for (QWidget* w : balanceTotalEdits_) w->hide();
        for (QWidget* w : std::initializer_list<QWidget*>{balanceTotalHeading_, balanceNoteLabel_,
                                                          monthLabels_[12], monthEdits_[12],
                                                          annuallyButton_})
            w->hide();
        // The work copy of the schedule history.
        CopyValuesBetween(MaData, madata::kData, 1, madata::kFirstMonthTotalCol,
                          madata::kLastScheduleRow, madata::kLastMonthTotalCol, MaHist,
                          mahist::kWork, 1, mahist::kFirstMonthCol);
    }
    // FillList reads this range from the session and then narrows it, so both ends must be set
    // first.
    s.CurrentRow = s.FirstRow = mahist::kFirstRow;
    s.LastRow = ScheduleMode() ? mahist::kWorkScheduleLastRow : mahist::kLastTrialBalanceRow;
    if (ScheduleMode()) FillList(mahead::kSchedules, mahead::sh_col::Section);
    else FillList(mahead::kLines, mahead::ma_col::Section);

    statisticsButton_->setVisible(!ScheduleMode());
    trialBalanceButton_->hide();
    // Clears the way for the final DisplayRecord, which sets Previous again; the month boxes stay
    // locked when the window opens.
    previousButton_->setEnabled(false);
    updateButton_->setEnabled(false);
    for (int i = 0; i < 12; ++i) monthEdits_[i]->setEnabled(false);
    // The schedule months' captions come with the work copy.
    const int captionRow = madata::MonthCaption(1).row;
    // Month captions come from the sheet copied above for schedules, and from the period labels in
    // madate.vts otherwise.
    for (int i = 0; i < 12; ++i)
        monthLabels_[i]->setText(QString::fromStdString(
            ScheduleMode() ? CellText(MaHist, mahist::Month(mahist::kWork, captionRow, i + 1))
                           : CellText(MaDate, madate::PeriodLabel(i + 1))));
    // FillList has already displayed the first record, but before the check row was set up. The
    // second DisplayRecord is what puts the check row's totals in the boxes.
    if (!ScheduleMode()) SetUpCheckRow(MaHist, s.SheetNumber);
    DisplayRecord();
    EndBusy();
    return true;
}

// The window lives on the stack for as long as the modal dialog runs, and its books go with it.
// When Load fails the user has had the message and nothing opens.
void ChangeDataWindow::Open(ChangedData data, QWidget* parent) {
    ChangeDataWindow window(data, parent);
    if (window.Load()) TheDialogs().ShowModal(window);
}

// The list, and its first entry chosen. An empty list leaves nothing to show or change.
void ChangeDataWindow::FillList(int sheet, int sectionCol) {
    SessionState& s = Session();
    lines_ = BuildLineList(MaHead, sheet, s.FirstRow, s.LastRow, sectionCol);
    {
        // Clearing and filling move the combo's current index; the signals are held back so that
        // nothing reacts to a half-filled list.
        const QSignalBlocker block(recordCombo_);
        recordCombo_->clear();
        recordCodeList_->clear();
        for (const LineEntry& e : lines_) {
            recordCombo_->addItem(QString::fromStdString(e.text));
            recordCodeList_->addItem(QString::number(e.code));
        }
    }
    // Lowers the end of the range to the last line listed: if the list ends with code 90, LastRow
    // becomes 90. An empty list keeps the range it was given.
    if (!lines_.empty()) s.LastRow = lines_.back().code;
    // With an empty list, index 0 is already out of range, and OnRecordChosen blanks the boxes.
    OnRecordChosen(0);
}

// The one way to change record, used by the combo, Next, Previous and FillList. The combo's index
// and CurrentRow are both set before DisplayRecord, which reads the two of them.
void ChangeDataWindow::OnRecordChosen(int index) {
    if (index < 0 || index >= static_cast<int>(lines_.size())) {
        // Row 0 stands for no record: DisplayRecord tests for a row above 0, then empties the
        // boxes and turns the buttons off.
        Session().CurrentRow = 0;
        DisplayRecord();
        return;
    }
    {
        const QSignalBlocker block(recordCombo_);
        // Changes nothing when the user picked from the combo itself, but Next, Previous and
        // FillList come here with the combo on another index.
        recordCombo_->setCurrentIndex(index);
    }
    recordCodeList_->setCurrentRow(index);
    // A line's code is also its row on the mahist.vts sheet, so it can be used directly to address
    // cells.
    Session().CurrentRow = lines_[index].code;
    DisplayRecord();
}

// Refreshes the buttons and boxes from the session's sheet and row. It writes nothing to the
// workbook, so text typed in a box and not yet stored is replaced.
void ChangeDataWindow::DisplayRecord() {
    const SessionState& s = Session();
    const int at = recordCombo_->currentIndex();
    const bool any = !lines_.empty() && s.CurrentRow > 0;
    // With three records, the first has Next alone, the second both, and the third Previous alone.
    previousButton_->setEnabled(any && at > 0);
    nextButton_->setEnabled(any && at < recordCombo_->count() - 1);
    for (QPushButton* b : {monthlyButton_, equallyButton_, annuallyButton_}) b->setEnabled(any);
    updateButton_->setEnabled(false);
    // The twelve months, then the year.
    static_assert(mahist::kYearCol == mahist::kFirstMonthCol + 12);
    // One loop covers months and year because the year's column follows the twelfth month, as the
    // assertion above ensures. For i = 12 the column is the year's.
    for (int i = 0; i <= 12; ++i) {
        const int col = mahist::kFirstMonthCol + i;
        const std::string text =
            any ? MaHist.CellFormattedText(s.SheetNumber, s.CurrentRow, col) : std::string();
        monthEdits_[i]->setText(QString::fromStdString(text));
        // Keeps the month texts exactly as displayed, formatting included. The year is left out
        // because shown_ is filled for the twelve months only.
        if (i < 12) shown_[i] = text;
        // These come from the sheet's check row, not from the record, so they are the same
        // whichever record is chosen.
        if (!ScheduleMode())
            balanceTotalEdits_[i]->setText(QString::fromStdString(
                MaHist.CellFormattedText(s.SheetNumber, mahist::kCheckRow, col)));
    }
}

// Stepping relies on DisplayRecord having disabled the button at the end of the list; an index
// past it would blank the display. Focus goes to the combo, since the button pressed may just have
// been disabled.
void ChangeDataWindow::OnNextClicked() {
    OnRecordChosen(recordCombo_->currentIndex() + 1);
    recordCombo_->setFocus();
}

void ChangeDataWindow::OnPreviousClicked() {
    // From the first record this would give -1, which OnRecordChosen treats as no record; Previous
    // is disabled there.
    OnRecordChosen(recordCombo_->currentIndex() - 1);
    recordCombo_->setFocus();
}

}  // namespace corvanel
