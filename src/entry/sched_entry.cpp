/*
 * Shows the schedules of madata.vts one section at a time and takes manual figures for them, with
 * mahead.vts deciding which sections and lines appear. Load reads both workbooks and shows the
 * first section; the list, Next and Previous all go through OnSectionChosen to DisplaySection,
 * which sets the session's row range. Enter opens the manual boxes, and Update puts the typed
 * figures into MaData, recalculates it and redraws the section. SetBrowse keeps these two states
 * apart, so that saving and changing section wait for Update.
 */
#include "entry/sched_entry.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>
#include <exception>

#include "platform/dialogs.h"
#include "session/busy.h"
#include "session/session_state.h"
#include "workbooks/madata.h"
#include "workbooks/mahead.h"

namespace corvanel {

namespace {

using madata::ShCell;
using mahead::ShLines;
namespace sh = madata::sh;
namespace sh_col = mahead::sh_col;

// DisplaySection fills this many slots from FirstRow on, while OnUpdateClicked stores the rows up
// to LastRow, which comes from mahead::kScheduleLines. Change the two counts together.
constexpr int kSlots = 25;
// Boxes wide enough for a stock of millions in pence; the total's box takes millions with
// thousands. The section, the buttons and the controls stand to the right of them.
const SlotColumns kColumns{240, 2775, 3240, 4680, 6120, 1380, 1335};
// Must stay clear of the total boxes, which start at 6120 and are 1380 wide, so end at 7500.
constexpr int kRightSide = 7620;  // twips

QString HeadText(const Book& head, int row) {
    return QString::fromStdString(CellText(head, ShLines.At(row, sh_col::Text)));
}
// Gives the stored figure without rounding, so a manual entry keeps its pence when shown again.
QString ShFigure(const Book& data, int row, int col) {
    return QString::fromStdString(NumberText(CellNumber(data, ShCell(row, col))));
}

QPushButton* Button(QWidget* parent, const char* name, const char* text, int left, int top,
                    int width = 1215, int height = 350) {
    return EntryButton(parent, name, text, left, top, width, height);
}

}  // namespace

ScheduleEntryWindow::ScheduleEntryWindow(QWidget* parent) : QDialog(parent) { Build(); }
ScheduleEntryWindow::~ScheduleEntryWindow() = default;

void ScheduleEntryWindow::Build() {
    // The width leaves a margin right of the frames: they start at 7620 and are 6375 wide, ending
    // at 13995 of 14220 twips. At 15 twips a pixel the window is 948 by 606 pixels.
    EntryFrame(*this, "SchedEnt", "Schedule Entry", kRightSide + 6600, 9090);
    QFont bold = font();
    bold.setBold(true);

    headingLabel_ = new QLabel(this);
    headingLabel_->setObjectName("Heading");
    headingLabel_->setGeometry(Px(240), Px(100), Px(6135), Px(255));
    headingLabel_->setFont(bold);
    sectionLabel_ = new QLabel(this);
    sectionLabel_->setObjectName("Section");
    sectionLabel_->setGeometry(Px(kRightSide), Px(120), Px(6135), Px(255));
    sectionLabel_->setFont(bold);
    MakeBoxHeadings(this, kColumns, 360, 495);
    lines_ = MakeLineSlots(this, kSlots, kColumns);
    // The boxes stay closed until Enter is clicked.
    for (int i = 1; i <= kSlots; ++i) lines_[i].manualBox->setEnabled(false);
    noteLabel_ = new QLabel("Note - all figures are cumulative or as at the month end", this);
    noteLabel_->setObjectName("Label5");
    noteLabel_->setGeometry(Px(240), Px(8160), Px(5055), Px(255));
    controlTotalLabel_ = new QLabel("Schedule Control Total", this);
    controlTotalLabel_->setObjectName("Label6");
    controlTotalLabel_->setGeometry(Px(kRightSide), Px(8550), Px(2055), Px(255));
    controlTotalEdit_ = new QLineEdit(this);
    controlTotalEdit_->setObjectName("Text4");
    controlTotalEdit_->setGeometry(Px(kRightSide + 2160), Px(8520), Px(1575), Px(285));
    controlTotalEdit_->setAlignment(Qt::AlignRight);
    controlTotalEdit_->setFont(bold);
    controlTotalEdit_->setEnabled(false);

    sectionFrame_ = new QGroupBox("Section", this);
    sectionFrame_->setObjectName("Frame1");
    sectionFrame_->setGeometry(Px(kRightSide), Px(480), Px(6375), Px(1335));
    sectionCombo_ = new QComboBox(sectionFrame_);
    sectionCombo_->setObjectName("Combo1");
    sectionCombo_->setGeometry(Px(120), Px(300), Px(6135), Px(315));
    // The two hidden lists carry each section's first row and number in the order of the combo
    // box. OnSectionChosen moves their current rows along with it, but takes its own values from
    // sections_.
    firstRowList_ = new QListWidget(this);
    firstRowList_->setObjectName("List1");
    firstRowList_->hide();
    sectionNumberList_ = new QListWidget(this);
    sectionNumberList_->setObjectName("List2");
    sectionNumberList_->hide();

    nextButton_ = Button(this, "NextButton", "Next", kRightSide + 1080, 1270);
    previousButton_ = Button(this, "Previous", "Previous", kRightSide + 4080, 1270);
    // Both buttons are children of the window, not of the section frame, yet at 1270 twips they
    // lie within its span of 480 to 1815. They must stay above it to be seen and clicked.
    nextButton_->raise();
    previousButton_->raise();
    enterButton_ = Button(this, "Enter", "Enter", kRightSide + 1080, 1920);
    saveButton_ = Button(this, "Save", "Save", kRightSide + 4080, 1920);
    updateButton_ = Button(this, "Update", "Update", kRightSide + 1080, 2350);
    saveExitButton_ = Button(this, "SchedOK", "Save/Exit", kRightSide + 4080, 2350);
    viewSchedulesButton_ = Button(this, "ViewSched", "View...", kRightSide + 1080, 2780);
    cancelButton_ = Button(this, "SchedCancel", "Cancel", kRightSide + 4080, 2780);
    // Return presses Cancel while browsing. In the manual boxes Return moves on instead, and
    // during entry Cancel is disabled.
    cancelButton_->setDefault(true);

    controlsFrame_ = new QGroupBox("Schedule Controls", this);
    controlsFrame_->setObjectName("Frame2");
    controlsFrame_->setGeometry(Px(kRightSide), Px(3240), Px(6375), Px(4455));
    controlsGrid_ = new QTableWidget(controlsFrame_);
    controlsGrid_->setObjectName("MaData");
    controlsGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    (new QVBoxLayout(controlsFrame_))->addWidget(controlsGrid_);
    controlsFrame_->hide();
    controlsButton_ =
        Button(this, "View", "Show Controls...", kRightSide + 3960, 7800, 1695, 300);
    printControlsButton_ =
        Button(this, "PrintControl", "Print Controls", kRightSide + 3960, 8160, 1695, 300);
    viewValidationButton_ =
        Button(this, "ViewVal", "View Validation...", kRightSide + 3960, 8520, 1695, 300);
    using W = ScheduleEntryWindow;
    connect(viewSchedulesButton_, &QPushButton::clicked, this, &W::OnViewSchedulesClicked);

    // activated comes only from the user's choice, so setting the index in code does not call the
    // handler again.
    connect(sectionCombo_, &QComboBox::activated, this, &W::OnSectionChosen);
    connect(nextButton_, &QPushButton::clicked, this, &W::OnNextClicked);
    connect(previousButton_, &QPushButton::clicked, this, &W::OnPreviousClicked);
    connect(enterButton_, &QPushButton::clicked, this, &W::OnEnterClicked);
    connect(updateButton_, &QPushButton::clicked, this, &W::OnUpdateClicked);
    connect(saveButton_, &QPushButton::clicked, this, &W::OnSaveClicked);
    connect(saveExitButton_, &QPushButton::clicked, this, &W::OnSaveExitClicked);
    connect(cancelButton_, &QPushButton::clicked, this, &W::OnCancelClicked);
    connect(controlsButton_, &QPushButton::clicked, this, &W::OnControlsClicked);
    connect(printControlsButton_, &QPushButton::clicked, this, &W::OnPrintControlsClicked);
    connect(viewValidationButton_, &QPushButton::clicked, this, &W::OnViewValidationClicked);
}

// Returns false after a message when a workbook cannot be read or no section is set up, and
// OpenLoaded then never shows the window. The busy display is ended before either message.
bool ScheduleEntryWindow::Load() {
    SessionState& s = Session();
    BeginBusy();
    SetBusyText("  Loading schedules files - please wait...   ");
    SetBusyProgress(5);
    try {
        // The file name is joined straight on, so SiteFolder has to end with its separator.
        read_.Read(MaHead, s.SiteFolder + "mahead.vts");
        sections_ = ScheduleSections(MaHead);
        SetBusyProgress(50);
        read_.Read(MaData, s.SiteFolder + "madata.vts");
    } catch (const std::exception& e) {
        EndBusy();
        Tell(std::string("The schedule files could not be read - ") + e.what(), "Schedule Entry");
        return false;
    }
    ShowControlTotal();
    SetBusyProgress(100);
    EndBusy();
    if (sections_.empty()) {
        SetupError("There are no schedules setup in [utilities] [settings]");
        return false;
    }
    {
        const QSignalBlocker block(sectionCombo_);
        // The combo box and both lists are filled in the order of sections_, so one index serves
        // all four.
        for (const ScheduleListEntry& e : sections_) {
            sectionCombo_->addItem(QString::fromStdString(e.caption));
            firstRowList_->addItem(QString::number(e.firstRow));
            sectionNumberList_->addItem(QString::number(e.section));
        }
    }
    s.SchedSection = 1;
    OnSectionChosen(0);
    cancelButton_->setFocus();
    return true;
}

void ScheduleEntryWindow::Open(QWidget* parent) { OpenLoaded<ScheduleEntryWindow>(parent); }

// Reads computed values, so after a change to MaData it must follow Recalc.
void ScheduleEntryWindow::ShowControlTotal() {
    controlTotalEdit_->setText(QString::fromStdString(ControlTotalText(ControlTotal(MaData))));
}

void ScheduleEntryWindow::OnSectionChosen(int index) {
    // Next and Previous rely on this check: from the last section Next asks for an index equal to
    // the size, from the first Previous asks for -1, and both leave the display as it is.
    if (index < 0 || index >= static_cast<int>(sections_.size())) return;
    {
        // Next and Previous arrive with a bare index, and DisplaySection reads the section back
        // from the combo box, so the box must be set first.
        const QSignalBlocker block(sectionCombo_);
        sectionCombo_->setCurrentIndex(index);
    }
    firstRowList_->setCurrentRow(index);
    sectionNumberList_->setCurrentRow(index);
    Session().SchedSection = sections_[index].section;
    DisplaySection();
}

void ScheduleEntryWindow::OnNextClicked() {
    OnSectionChosen(sectionCombo_->currentIndex() + 1);
}
void ScheduleEntryWindow::OnPreviousClicked() {
    OnSectionChosen(sectionCombo_->currentIndex() - 1);
}

// Redraws the section the combo box stands on, from the workbooks in memory, and leaves the window
// in its browsing state. The combo box must hold a valid index, as sections_ is read without a
// check. Figures typed but not yet taken by Update would be overwritten.
void ScheduleEntryWindow::DisplaySection() {
    SessionState& s = Session();
    const int at = sectionCombo_->currentIndex();
    previousButton_->setEnabled(at > 0);
    nextButton_->setEnabled(at < sectionCombo_->count() - 1);
    updateButton_->setEnabled(false);
    // Clears the previous section's lines; the loop below shows again just those this section
    // uses.
    for (int k = 1; k <= kSlots; ++k) lines_[k].Show(false, false);
    // OnUpdateClicked later stores by this range. With a first row of 10, the heading is read from
    // row 8, the name from row 9 and slot 1 from row 10.
    s.FirstRow = sections_[at].firstRow;
    s.LastRow = s.FirstRow + mahead::kScheduleLines - 1;
    // The section's heading and name rows stand above its first line.
    headingLabel_->setText(HeadText(MaHead, s.FirstRow - 2));
    sectionLabel_->setText(HeadText(MaHead, s.FirstRow - 1));
    int shown = 1;
    for (int k = 1; k <= kSlots; ++k) {
        const int row = s.FirstRow - 1 + k;
        LineSlot& line = lines_[k];
        const bool spacer = CellText(MaHead, ShLines.At(row, sh_col::Flag)) == "Space";
        // A "Space" line shows its caption without boxes, even when marked "Not Used". Otherwise
        // only the exact text "Not Used" hides a line, so an empty cell counts as used.
        if (spacer || CellText(MaHead, ShLines.At(row, sh_col::Used)) != "Not Used") {
            line.Show(true, !spacer);
            ++shown;
        }
        // Hidden lines take no room, because shown grows only with shown ones. The first shown
        // line makes it 2 and stands at 900 twips, just below the headings, which end at 855; the
        // next stands at 1200.
        line.Place(300 * (shown + 1));
        line.caption->setText(QString::fromStdString(CellText(MaData, ShCell(row, sh::Text))));
        // The ledger figure is rounded for display only, so 1234.6 shows as 1235 while the cell
        // keeps its pence. The boxes of a line may therefore not seem to add up exactly.
        line.ledgerBox->setText(QString::fromStdString(
            NumberText(std::nearbyint(CellNumber(MaData, ShCell(row, sh::Ledger))))));
        line.manualBox->setText(ShFigure(MaData, row, sh::Entry));
        ShowTotal(line.totalBox, CellNumber(MaData, ShCell(row, sh::Total)));
        line.manualBox->setEnabled(false);
    }
    // Comes after the texts are set, because setText clears a selection.
    for (int k = 1; k <= kSlots; ++k) SelectFirst20(lines_[k].manualBox);
}

// Switches between browsing and entry. It turns Next and Previous on together whatever the
// position, so a return to browsing needs DisplaySection afterwards to set them for the first or
// last section.
void ScheduleEntryWindow::SetBrowse(bool browse) {
    // The element type is spelled out because the list mixes button and combo box pointers, from
    // which no common type can be deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{
             nextButton_, previousButton_, enterButton_, controlsButton_, viewSchedulesButton_,
             printControlsButton_, saveButton_, saveExitButton_, cancelButton_, sectionCombo_})
        w->setEnabled(browse);
    updateButton_->setEnabled(!browse);
}

void ScheduleEntryWindow::OnEnterClicked() {
    SetBrowse(false);
    for (int k = 1; k <= kSlots; ++k) {
        // A disabled box cannot take the focus, so this must come before the loop below.
        lines_[k].manualBox->setEnabled(true);
        SelectFirst20(lines_[k].manualBox);
    }
    for (int k = 1; k <= kSlots; ++k) {
        // Skips spacers and unused lines, whose boxes are hidden.
        if (!lines_[k].manualBox->isHidden()) {
            lines_[k].manualBox->setFocus();
            break;
        }
    }
}

// A box that holds no amount refuses the whole update, and the entry goes on.
void ScheduleEntryWindow::OnUpdateClicked() {
    SessionState& s = Session();
    // LastRow is inclusive, hence the 1: rows 10 to 34 would make 25 slots.
    const int count = s.LastRow - s.FirstRow + 1;
    // Read before anything changes, so that a refusal leaves the window in entry with MaData
    // untouched.
    const auto amounts = TypedAmounts(lines_, count, "Schedule Entry");
    if (!amounts) return;
    SetBrowse(true);
    // A slot without a value is a hidden box holding no amount, and its cell keeps what it had. A
    // shown box left empty comes back as 0 and is stored as 0.
    for (int k = 1; k <= count; ++k)
        if ((*amounts)[k]) SetCellNumber(MaData, ShCell(s.FirstRow - 1 + k, sh::Entry), *(*amounts)[k]);
    // The control total, the bad debt check and the redraw all read computed cells, so they must
    // follow this.
    MaData.Recalc();
    ShowControlTotal();
    // The differences are only reported: the figures are already in MaData, and the answer does
    // not undo them.
    if (s.LayoutGroup == Layout::Dravel) {
        for (const std::string& m : BadDebtDifferences(MaData, headingLabel_->text().toStdString(),
                                                       sectionLabel_->text().toStdString()))
            s.Answer = AsAnswer(
                TheDialogs().Msg(m, "Entry Difference", Buttons::OK, Icon::Exclamation));
    }
    // Set on every accepted update, even when no figure differs; the update itself changes MaData
    // in memory and writes no file.
    unsavedEntries_ = true;
    DisplaySection();
}

}  // namespace corvanel
