/*
 * Runs the dialog that changes the headings of a site's accounts, schedules or account analysis,
 * or of the company's consolidation. The constructor builds the controls, then loads the workbook
 * for the chosen mode into MaHead and fills the entry list. Choosing an entry puts its number in
 * the session and refreshes the display. Save writes MaHead back under the company lock and, for a
 * site, applies the headings to its other workbooks. The session state carries the chosen entry
 * and heading between the steps, so it must be set before Display runs.
 */
#include "mapping/headings_editor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <exception>
#include <stdexcept>
#include <string>

#include "mapping/apply_headings.h"
#include "platform/company_lock.h"
#include "platform/dialogs.h"
#include "session/busy.h"
#include "session/picker_lists.h"
#include "session/session_state.h"
#include "workbooks/macons.h"
#include "workbooks/mahead.h"
#include "workbooks/mahead_layout.h"

namespace corvanel {

namespace {

// The heights are in twips, 1440 to the inch: at 96 dpi 5460 is 364 pixels and 6720 is 448. The
// taller one makes room for the summary codes.
constexpr int kWidth = 9960, kHeight = 5460, kTallHeight = 6720;

QString Upper(const std::string& s) { return QString::fromStdString(s).toUpper(); }

// Shows an error with an OK button only and leaves the reply in the session's Answer.
void Fail(const std::string& what, const std::string& title) {
    Session().Answer = AsAnswer(
        TheDialogs().Msg(what, title, Buttons::OK, Icon::Critical));
}

}  // namespace

HeadingsEditorWindow::HeadingsEditorWindow(QWidget* parent, HeadingsEditorMode mode)
    : QDialog(parent), mode_(mode) {
    // Build must come first, because Load sets the title, fills the lists and relies on the
    // connected signals.
    Build();
    try {
        Load();
        // Reached only when Load returned normally. After a failure the message has been shown and
        // the window object still exists, so loaded_ tells the two cases apart.
        loaded_ = true;
    } catch (const std::exception& e) {
        Fail(std::string("The headings could not be read - ") + e.what(),
             windowTitle().toStdString());
    }
}

HeadingsEditorWindow::~HeadingsEditorWindow() = default;

// Creates the controls, lays them out and connects them last, so that setting them up runs no
// handler. Load then depends on those connections.
void HeadingsEditorWindow::Build() {
    setObjectName("Headings");
    departmentLabel_ = new QLabel(this);
    departmentLabel_->setObjectName("Department");
    departmentFrame_ = new QGroupBox("Department", this);
    departmentFrame_->setObjectName("Frame1");
    departmentCombo_ = new QComboBox(departmentFrame_);
    departmentCombo_->setObjectName("Combo1");
    (new QVBoxLayout(departmentFrame_))->addWidget(departmentCombo_);
    // Never shown: it holds the number of each entry at the same index as its name in the combo
    // box.
    entryNumberList_ = new QListWidget(this);
    entryNumberList_->setObjectName("List3");
    entryNumberList_->hide();
    selectPromptLabel_ = new QLabel("Select heading to change:", this);
    selectPromptLabel_->setObjectName("Label1");
    headingList_ = new QListWidget(this);
    headingList_->setObjectName("List1");
    headingRowList_ = new QListWidget(this);
    headingRowList_->setObjectName("List2");
    headingRowList_->hide();
    nextButton_ = new QPushButton("Next", this);
    nextButton_->setObjectName("NextButton");
    previousButton_ = new QPushButton("Previous", this);
    previousButton_->setObjectName("Previous");
    changeFrame_ = new QGroupBox("Change heading here:", this);
    changeFrame_->setObjectName("Frame2");
    headingEdit_ = new QLineEdit(changeFrame_);
    headingEdit_->setObjectName("Text1");
    hideInPrintCheck_ = new QCheckBox("Hide row in print report for this heading", changeFrame_);
    hideInPrintCheck_->setObjectName("Check1");
    auto* changeLayout = new QVBoxLayout(changeFrame_);
    changeLayout->addWidget(headingEdit_);
    changeLayout->addWidget(hideInPrintCheck_);
    updateDisplayButton_ = new QPushButton("Update Display", this);
    updateDisplayButton_->setObjectName("Update");
    saveButton_ = new QPushButton("Save", this);
    saveButton_->setObjectName("Save");
    // Enter presses Save. The other buttons give up autoDefault, which a dialog's push buttons
    // otherwise have, so that one of them does not take Enter over when it has the focus.
    saveButton_->setDefault(true);
    saveButton_->setAutoDefault(true);
    cancelButton_ = new QPushButton("Cancel", this);
    cancelButton_->setObjectName("Cancel");
    cancelButton_->setAutoDefault(false);
    moreButton_ = new QPushButton("More...", this);
    moreButton_->setObjectName("More");
    moreButton_->setAutoDefault(false);
    // Stays hidden until Load has checked the mode and the user's system access.
    moreButton_->hide();
    for (QPushButton* b : {nextButton_, previousButton_, updateDisplayButton_})
        b->setAutoDefault(false);

    // One parent for both summary codes, so that the More button shows or hides them together.
    lower_ = new QWidget(this);
    lower_->setObjectName("SummaryCodes");
    expenseCodeLabel_ = new QLabel("Expense summary code", lower_);
    expenseCodeLabel_->setObjectName("Label2");
    tradingCodeLabel_ = new QLabel("Trading summary code", lower_);
    tradingCodeLabel_->setObjectName("Label3");
    // The edits are used from index 1, matching the number passed to OnSummaryCodeEdited.
    summaryCodeEdits_[1] = new QLineEdit(lower_);
    summaryCodeEdits_[1]->setObjectName("Text2(1)");
    summaryCodeEdits_[2] = new QLineEdit(lower_);
    summaryCodeEdits_[2]->setObjectName("Text2(2)");
    auto* lowerLayout = new QGridLayout(lower_);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    lowerLayout->addWidget(expenseCodeLabel_, 0, 0);
    lowerLayout->addWidget(summaryCodeEdits_[1], 0, 1);
    lowerLayout->addWidget(tradingCodeLabel_, 0, 2);
    lowerLayout->addWidget(summaryCodeEdits_[2], 0, 3);
    lower_->hide();

    auto* grid = new QGridLayout(this);
    grid->addWidget(departmentLabel_, 0, 0, 1, 3);
    grid->addWidget(departmentFrame_, 1, 0);
    grid->addWidget(selectPromptLabel_, 2, 0, 1, 3);
    grid->addWidget(headingList_, 3, 0, 1, 3);
    auto* steps = new QHBoxLayout;
    steps->addWidget(previousButton_);
    steps->addWidget(nextButton_);
    grid->addLayout(steps, 1, 1);
    grid->addWidget(changeFrame_, 4, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(updateDisplayButton_);
    buttons->addWidget(moreButton_);
    buttons->addStretch();
    buttons->addWidget(saveButton_);
    buttons->addWidget(cancelButton_);
    grid->addLayout(buttons, 5, 0, 1, 3);
    grid->addWidget(lower_, 6, 0, 1, 3);
    grid->setRowStretch(3, 1);

    SetPickerFrame(*this, kWidth, kHeight);

    // Every handler catches at its boundary: nothing may reach the event loop.
    auto guard = [this](auto handler) {
        // Holds the handler by value, since the connection outlives this function.
        return [this, handler] {
            try {
                (this->*handler)();
            } catch (const std::exception& e) {
                Fail(e.what(), windowTitle().toStdString());
            }
        };
    };
    connect(departmentCombo_, &QComboBox::currentIndexChanged, this,
            guard(&HeadingsEditorWindow::OnDepartmentChosen));
    connect(headingList_, &QListWidget::currentRowChanged, this,
            guard(&HeadingsEditorWindow::OnHeadingChosen));
    connect(headingEdit_, &QLineEdit::textChanged, this,
            guard(&HeadingsEditorWindow::OnHeadingEdited));
    connect(summaryCodeEdits_[1], &QLineEdit::textChanged, this,
            [this] { OnSummaryCodeEdited(1); });
    connect(summaryCodeEdits_[2], &QLineEdit::textChanged, this,
            [this] { OnSummaryCodeEdited(2); });
    connect(hideInPrintCheck_, &QCheckBox::stateChanged, this,
            guard(&HeadingsEditorWindow::OnHideInPrintClicked));
    connect(nextButton_, &QPushButton::clicked, this, guard(&HeadingsEditorWindow::OnNextClicked));
    connect(previousButton_, &QPushButton::clicked, this,
            guard(&HeadingsEditorWindow::OnPreviousClicked));
    connect(updateDisplayButton_, &QPushButton::clicked, this,
            guard(&HeadingsEditorWindow::OnUpdateDisplayClicked));
    connect(moreButton_, &QPushButton::clicked, this, guard(&HeadingsEditorWindow::OnMoreClicked));
    connect(saveButton_, &QPushButton::clicked, this, guard(&HeadingsEditorWindow::OnSaveClicked));
    connect(cancelButton_, &QPushButton::clicked, this,
            guard(&HeadingsEditorWindow::OnCancelClicked));
}

// Fixes the height, so the user cannot drag it; only this method changes it. Adding 0.5 rounds to
// the nearest pixel, and 96 dpi stands in when there is no screen.
void HeadingsEditorWindow::SetHeightTwips(int twips) {
    const QScreen* screen = this->screen();
    const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    setFixedHeight(static_cast<int>(twips * dpi / 1440.0 + 0.5));
}

// Picks the workbook and sheet by mode, reads them and shows the first entry. It throws when the
// book cannot be used, and the constructor reports that.
void HeadingsEditorWindow::Load() {
    SessionState& s = Session();
    SetHeightTwips(kHeight);
    s.ListChoice = 0;
    // The site's workbook serves every mode but consolidation, which replaces the path with the
    // company's own book below.
    std::string path = s.SiteFolder + "mahead.vts";
    switch (mode_) {
    case Mode::Schedules: setWindowTitle("Change Schedule Headings"); break;
    case Mode::Analysis: setWindowTitle("Change Account Analysis Headings"); break;
    case Mode::Consolidation:
        setWindowTitle("Change Consolidation Headings");
        path = s.CompanyFolder + "macons.vts";
        break;
    case Mode::Accounts: setWindowTitle("Change Accounts Headings"); break;
    }
    sheet_ = mode_ == Mode::Consolidation ? macons::kHeadings : mahead::kHeadings;
    s.SheetNumber = sheet_;
    read_.Read(MaHead, path);
    // Checked before any cell is read, since everything after this takes the headings sheet for
    // granted.
    if (MaHead.SheetCount() < sheet_)
        throw std::runtime_error(path + " has no headings sheet " + std::to_string(sheet_));
    // The consolidation headings keep the ordinary blocks; a site's follow its own workbook.
    wideBlocks_ = mode_ != Mode::Consolidation && mahead::HasWideBlocks(MaHead);
    // Only these two modes list departments, and only they offer the print option; the summary
    // codes also need system access.
    const bool departments = mode_ == Mode::Accounts || mode_ == Mode::Consolidation;
    hideInPrintCheck_->setVisible(departments);
    moreButton_->setVisible(departments && s.SystemAccess);

    FillEntries();
    // Selecting the first entry shows it; the display then runs once more.
    if (departmentCombo_->count() > 0) {
        // FillEntries leaves the index at -1, so this is a change and runs OnDepartmentChosen,
        // which sets HeadingNumber. The Display below also covers a book with no entry in use.
        departmentCombo_->setCurrentIndex(0);
        entryNumberList_->setCurrentRow(0);
    }
    Display();
}

// The entries in use: exactly "Y" in their flag column.
void HeadingsEditorWindow::FillEntries() {
    const SessionState& s = Session();
    // Held to the end of the function, so that neither clearing, nor the combo box selecting its
    // first item by itself, nor the reset to -1 runs OnDepartmentChosen on half-filled lists.
    const QSignalBlocker block(departmentCombo_);
    departmentCombo_->clear();
    entryNumberList_->clear();
    // Adds to both lists at once, which keeps their indexes in step. The name is raised to
    // capitals for show only; the cell is not changed.
    auto add = [this](int row, int nameCol, const QString& number) {
        departmentCombo_->addItem(Upper(Cell(row, nameCol)));
        entryNumberList_->addItem(number);
    };
    // The lists have the same rows and columns on mahead.vts sheet 1 and macons.vts sheet 22.
    using namespace mahead::list_col;
    constexpr mahead::Lists lists = mahead::ListTable;
    if (mode_ == Mode::Accounts || mode_ == Mode::Consolidation) {
        for (int d = 1; d <= mahead::kDepartments; ++d) {
            // Skipped entries make the index differ from the number: with all the other
            // departments in use, index 7 is department 9. That is why the numbers have a list of
            // their own.
            if (d == 8 && s.LayoutGroup == Layout::Tolverin) continue;
            if (Cell(lists.Row(d), DepartmentUsed) == "Y")
                add(lists.Row(d), DepartmentName, QString::number(d));
        }
    } else if (mode_ == Mode::Schedules) {
        // Schedules, like the analysis reports below, take their number from a cell of the row and
        // not from the row's position.
        for (int i = 1; i <= mahead::kHeadingSchedules; ++i)
            if (Cell(lists.Row(i), ScheduleUsed) == "Y")
                add(lists.Row(i), ScheduleName, QString::fromStdString(Cell(lists.Row(i), Number)));
    } else {
        for (int i = 1; i <= mahead::kAnalysisReports; ++i)
            if (Cell(lists.Row(i), AnalysisUsed) == "Y")
                add(lists.Row(i), AnalysisHeading,
                    QString::fromStdString(Cell(lists.Row(i), AnalysisNumber)));
    }
    departmentCombo_->setCurrentIndex(-1);
}

// Turns the chosen index into the entry's number for the session before displaying it. An index of
// -1, or one without a number beside it, changes nothing.
void HeadingsEditorWindow::OnDepartmentChosen() {
    const int index = departmentCombo_->currentIndex();
    if (index < 0 || index >= entryNumberList_->count()) return;
    entryNumberList_->setCurrentRow(index);
    Session().HeadingNumber = entryNumberList_->item(index)->text().toInt();
    Display();
}

// Goes back to the first heading, then moves on one entry. The index change itself runs
// OnDepartmentChosen; on the last entry the index stays and the closing Display only refreshes.
void HeadingsEditorWindow::OnNextClicked() {
    if (headingList_->count() > 0) headingList_->setCurrentRow(0);
    Session().ListChoice = 0;
    if (departmentCombo_->currentIndex() + 1 < departmentCombo_->count())
        departmentCombo_->setCurrentIndex(departmentCombo_->currentIndex() + 1);
    Display();
}

// The mirror of OnNextClicked: on the first entry, or with none chosen, the index stays where it
// is.
void HeadingsEditorWindow::OnPreviousClicked() {
    if (headingList_->count() > 0) headingList_->setCurrentRow(0);
    Session().ListChoice = 0;
    if (departmentCombo_->currentIndex() > 0)
        departmentCombo_->setCurrentIndex(departmentCombo_->currentIndex() - 1);
    Display();
}

void HeadingsEditorWindow::OnUpdateDisplayClicked() { Display(); }

void HeadingsEditorWindow::OnMoreClicked() {
    // The caption is the only record of whether the panel is open, so a change of its wording must
    // be made here, below and in Build alike.
    if (moreButton_->text() == "More...") {
        SetHeightTwips(kTallHeight);
        moreButton_->setText("Less...");
        lower_->show();
    } else {
        // Hidden before the window shrinks, in the reverse order of opening.
        lower_->hide();
        SetHeightTwips(kHeight);
        moreButton_->setText("More...");
    }
}

void HeadingsEditorWindow::OnSaveClicked() {
    SessionState& s = Session();
    // Applying the headings writes the site's other workbooks too: the whole save is one
    // writer's, and never over headings changed since the window read them.
    CompanyLock lock;
    // When the save may not begin, the window stays open and nothing is written. The lock is
    // declared outside the try block, so it lives until the other workbooks have been written too.
    if (!BeginWindowSave(lock, read_, s.CompanyFolder, "Headings", windowTitle().toStdString()))
        return;
    BeginBusy();
    SetBusyText("  Saving files - please wait...   ");
    SetBusyProgress(10);
    try {
        // The consolidation headings are written to their own book alone; ApplyHeadings runs for a
        // site only.
        if (mode_ == Mode::Consolidation) {
            MaHead.WriteFile(s.CompanyFolder + "macons.vts", FileType::Workbook);
        } else {
            MaHead.WriteFile(s.SiteFolder + "mahead.vts", FileType::Workbook);
            // Works from the headings in memory, the same ones just written, and moves the busy
            // bar on from the 10 set above.
            ApplyHeadings(MaHead, s, HeadingsRun::Full(), [](int v) { SetBusyProgress(v); });
        }
    } catch (const std::exception& e) {
        // The edits stay in the window, so that the user can save again or cancel.
        EndBusy();
        Fail(std::string("The headings could not be saved - ") + e.what(),
             windowTitle().toStdString());
        // Leaves here with the busy display already ended, so that the EndBusy below does not run
        // a second time.
        return;
    }
    EndBusy();
    // Closes the window as accepted only once every write has succeeded.
    accept();
}

// Closes the window without writing a workbook.
void HeadingsEditorWindow::OnCancelClicked() { reject(); }

}  // namespace corvanel
