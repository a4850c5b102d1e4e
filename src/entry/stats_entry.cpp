/*
 * Runs the dialog in which a site's manual statistics are typed, one section at a time. Load reads
 * the workbooks and fills the section list; choosing a section stores its number and row range in
 * the session, and entering and saving use that range to match boxes to rows. Enter opens the
 * boxes, Update puts the amounts into MaData and recalculates, and saving also writes the data and
 * report workbooks together under the company lock. Cancel writes nothing.
 */
#include "entry/stats_entry.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

#include <exception>
#include <string>

#include "platform/company_lock.h"
#include "platform/dialogs.h"
#include "session/busy.h"
#include "session/session_state.h"
#include "workbooks/madata.h"
#include "workbooks/mahead.h"

namespace corvanel {

namespace {

using madata::MaCell;
using workbooks::Cell;
using mahead::MaLines;
namespace ma = madata::ma;
namespace ma_col = mahead::ma_col;

// Lines are used from 1 to kSlots, so a section's row range must not be longer than this.
constexpr int kSlots = 25;

double MaFigure(const Book& data, int row, int col) { return CellNumber(data, MaCell(row, col)); }
bool InUse(const Book& head, int row) {
    return CellText(head, MaLines.At(row, ma_col::Used)) != "Not Used";
}
constexpr const char* kTitle = "Statistics Entry";
const SlotColumns kColumns{240, 3855, 4200, 5280, 6360};

}  // namespace

StatisticsEntryWindow::StatisticsEntryWindow(QWidget* parent) : QDialog(parent) { Build(); }
StatisticsEntryWindow::~StatisticsEntryWindow() = default;

// The widgets made here have the window as parent, so Qt deletes them with it. The buttons must
// exist before the tab order and the connections at the end can refer to them.
void StatisticsEntryWindow::Build() {
    EntryFrame(*this, "StatsEntry", kTitle, 11715, 8715);
    QFont bold("MS Sans Serif");
    bold.setPointSizeF(8.25);
    bold.setBold(true);
    setFont(bold);

    sectionLabel_ = new QLabel("Statistics Section", this);
    sectionLabel_->setObjectName("Section");
    sectionLabel_->setGeometry(Px(240), Px(120), Px(3855), Px(255));
    MakeBoxHeadings(this, kColumns, 120, 495);
    lines_ = MakeLineSlots(this, kSlots, kColumns);
    noteLabel_ = new QLabel("Note - all figures are cumulative or as at the month end", this);
    noteLabel_->setObjectName("Label5");
    noteLabel_->setGeometry(Px(240), Px(8280), Px(7000), Px(255));

    panel_ = MakeEntryPanel(this, "StatsOK", "StatCancel");
    sectionNumberList_ = new QListWidget(this);
    sectionNumberList_->setObjectName("List1");
    // Never shown: its rows run in step with the combo box and hold the section number behind each
    // caption.
    sectionNumberList_->hide();
    // The window's bold font passes down to its children, so the buttons are set back to regular
    // one by one.
    QFont regular = font();
    regular.setBold(false);
    for (QPushButton* b : {panel_.nextButton, panel_.previousButton, panel_.enterButton,
                           panel_.updateButton, panel_.saveButton, panel_.saveExitButton,
                           panel_.cancelButton})
        b->setFont(regular);

    // Tab order: Cancel, Update, Next, Previous, Save, Save/Exit, boxes 1-12, Enter, the
    // section list, boxes 13-25.
    std::vector<QWidget*> order = {panel_.cancelButton,   panel_.updateButton,
                                   panel_.nextButton,     panel_.previousButton,
                                   panel_.saveButton,     panel_.saveExitButton};
    for (int i = 1; i <= 12; ++i) order.push_back(lines_[i].manualBox);
    order.push_back(panel_.enterButton);
    order.push_back(panel_.sectionCombo);
    for (int i = 13; i <= kSlots; ++i) order.push_back(lines_[i].manualBox);
    // Qt sets the tab order in pairs, so the chain is built by linking each widget to the one
    // before it.
    for (std::size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);

    ConnectEntryPanel(panel_, this, *this);
}

// Both files are read through read_, which the saves later use to check that they have not
// changed. On a false return the window has no section to show and must not be opened.
bool StatisticsEntryWindow::Load() {
    SessionState& s = Session();
    BeginBusy();
    SetBusyText("  Loading statistics files - please wait...  ");
    SetBusyProgress(5);
    try {
        read_.Read(MaHead, s.SiteFolder + "mahead.vts");
        entries_ = StatisticsSections(MaHead);
        SetBusyProgress(50);
        read_.Read(MaData, s.SiteFolder + "madata.vts");
        // The boxes show calculated totals, so the book is brought up to date before the first
        // section is displayed.
        MaData.Recalc();
        SetBusyProgress(100);
    } catch (const std::exception& e) {
        EndBusy();
        Tell(std::string("The statistics files could not be read - ") + e.what(), kTitle);
        return false;
    }
    EndBusy();
    if (entries_.empty()) {
        SetupError("There are no departments setup in [utilities] [settings]");
        return false;
    }
    {
        // Adding the first item to an empty combo box makes it current and sends a signal.
        // Blocking that keeps a section from being shown before the list is complete; the first
        // one is chosen explicitly afterwards.
        const QSignalBlocker block(panel_.sectionCombo);
        for (const StatisticsListEntry& e : entries_) {
            panel_.sectionCombo->addItem(QString::fromStdString(e.caption));
            sectionNumberList_->addItem(QString::number(e.section));
        }
    }
    OnSectionChosen(0);
    panel_.cancelButton->setFocus();
    return true;
}

void StatisticsEntryWindow::Open(QWidget* parent) { OpenLoaded<StatisticsEntryWindow>(parent); }

// ---- Navigation --------------------------------------------------------------------------

void StatisticsEntryWindow::OnSectionChosen(int index) {
    // Next and Previous pass their index unchecked, so one step past either end is ignored here.
    if (index < 0 || index >= static_cast<int>(entries_.size())) return;
    {
        // Moving the combo box from code would signal a new choice and bring control back here a
        // second time.
        const QSignalBlocker block(panel_.sectionCombo);
        panel_.sectionCombo->setCurrentIndex(index);
    }
    sectionNumberList_->setCurrentRow(index);
    // The section number is stored, not the list index: the two differ as soon as a department is
    // left out.
    Session().StatsSection = entries_[index].section;
    ShowSection();
}

void StatisticsEntryWindow::OnNextClicked() {
    OnSectionChosen(panel_.sectionCombo->currentIndex() + 1);
}
void StatisticsEntryWindow::OnPreviousClicked() {
    OnSectionChosen(panel_.sectionCombo->currentIndex() - 1);
}

// Redraws the section from MaData. The combo index sets the Previous and Next buttons and
// StatsSection sets the rows, so both must be current. Update calls this directly to show the
// recalculated figures.
void StatisticsEntryWindow::ShowSection() {
    SessionState& s = Session();
    const int at = panel_.sectionCombo->currentIndex();
    panel_.previousButton->setEnabled(at > 0);
    panel_.nextButton->setEnabled(at < panel_.sectionCombo->count() - 1);
    panel_.enterButton->setEnabled(true);
    panel_.updateButton->setEnabled(false);
    // Hidden first because the slots are shared and sections differ in length; otherwise lines of
    // a longer section would remain below a shorter one.
    for (int i = 1; i <= kSlots; ++i) lines_[i].Show(false, false);

    const int section = s.StatsSection;
    s.FirstRow = StatisticsFirstRow(section);
    // LastRow - FirstRow + 1 is then 0, so the loops in OnEnterClicked and WriteSection have
    // nothing to do.
    s.LastRow = s.FirstRow - 1;  // an empty range until the section is found in use
    bool anyBox = false;
    const bool personnel = section > mahead::kStatisticsSections;
    // The row above the first line holds the title and its in-use mark. Personnel sections skip
    // this test, having been admitted as a group when the list was built.
    if (personnel || InUse(MaHead, s.FirstRow - 1)) {
        s.LastRow = StatisticsLastRow(section);
        const Cell title = MaCell(s.FirstRow - 1, ma::Text);
        sectionLabel_->setText(personnel ? QString("PERSONNEL")
                                   : QString::fromStdString(CellEntry(MaData, title)));
        int shown = 0;
        for (int i = 1; i <= s.LastRow - s.FirstRow + 1; ++i) {
            const int r = s.FirstRow + i - 1;
            LineSlot& line = lines_[i];
            const std::string flag = CellText(MaHead, MaLines.At(r, ma_col::Flag));
            // A "Not Used" line stays hidden, a "Space" line shows its caption without boxes, and
            // other lines in use show both.
            if (flag != "Not Used" && InUse(MaHead, r)) {
                const bool boxes = flag != "Space";
                line.Show(true, boxes);
                anyBox = anyBox || boxes;
                ++shown;
            }
            // The position depends on the lines shown so far, so hidden ones leave no gap: if rows
            // 1 and 3 are in use, they are placed at 300 * 3 = 900 and 300 * 4 = 1200.
            line.Place(300 * (shown + 2));
            const std::string text = CellText(MaData, MaCell(r, ma::Text));
            line.caption->setText(QString::fromStdString(text));
            QPalette p = line.caption->palette();
            // The colour is set for other captions too, because a slot that was red in one section
            // may hold an ordinary line in the next.
            p.setColor(QPalette::WindowText, text == "TOTAL BRANCH ASSOCIATES"
                                                 ? QColor(255, 0, 0)
                                                 : palette().color(QPalette::WindowText));
            line.caption->setPalette(p);
            // The ledger box combines two columns, the ledger figure and the direct one.
            line.ledgerBox->setText(QString::fromStdString(
                NumberText(MaFigure(MaData, r, ma::Ledger) + MaFigure(MaData, r, ma::Direct))));
            // A figure in the company's number format, so that it reads back as itself.
            const Value manual = CellValue(MaData, MaCell(r, ma::Manual));
            line.manualBox->setText(QString::fromStdString(
                manual.IsNumber() ? NumberText(manual.number)
                                  : CellEntry(MaData, MaCell(r, ma::Manual))));
            line.totalBox->setText(
                QString::fromStdString(NumberText(MaFigure(MaData, r, ma::Total))));
            // Not editable until Enter, and visibly so: typing into a box that takes nothing
            // would be lost without a word.
            line.manualBox->setEnabled(false);
        }
    }
    for (int i = 1; i <= kSlots; ++i) SelectFirst20(lines_[i].manualBox);
    // Reached when the section is not in use and also when its lines are hidden or mere spaces:
    // with no box to type in, Enter would lead nowhere.
    if (!anyBox) {
        panel_.enterButton->setEnabled(false);
        sectionLabel_->setText("NO STATISTICS FOR THIS DEPARTMENT");
    }
    // For this layout group the general section can be viewed but not entered. The test is on the
    // title read from the workbook, so it depends on that exact text.
    if (s.LayoutGroup == Layout::Dravel && sectionLabel_->text() == "GENERAL")
        panel_.enterButton->setEnabled(false);
}

// ---- Entry -------------------------------------------------------------------------------

void StatisticsEntryWindow::OnEnterClicked() {
    // Boxes of hidden lines are enabled as well, which does no harm as they cannot be reached; the
    // focus goes to the first line that is shown.
    panel_.SetBrowse(false);
    const SessionState& s = Session();
    for (int i = 1; i <= s.LastRow - s.FirstRow + 1; ++i) {
        lines_[i].manualBox->setEnabled(true);
        SelectFirst20(lines_[i].manualBox);
    }
    EntryPanel::FocusFirstShown(lines_, kSlots);
}

// False, after the message, when a box holds no amount; nothing is written then.
bool StatisticsEntryWindow::WriteSection() {
    // The amounts are checked together before the first is stored, so a section is never half
    // written. Box 1 belongs to FirstRow, and a box without an amount leaves its cell unchanged.
    // This alters MaData in memory, not the file.
    const SessionState& s = Session();
    const int count = s.LastRow - s.FirstRow + 1;
    const auto amounts = TypedAmounts(lines_, count, kTitle);
    if (!amounts) return false;
    for (int i = 1; i <= count; ++i)
        if ((*amounts)[i]) SetCellNumber(MaData, MaCell(s.FirstRow + i - 1, ma::Manual), *(*amounts)[i]);
    return true;
}

// The recalculation must come before ShowSection, which reads the new totals. ShowSection comes
// last because it also disables the boxes again and sets the buttons for the section.
void StatisticsEntryWindow::OnUpdateClicked() {
    if (!WriteSection()) return;
    panel_.SetBrowse(true);
    MaData.Recalc();
    ShowSection();
}

// madata.vts and mareport.vts are written together or not at all.
bool StatisticsEntryWindow::SaveFiles() {
    // The boxes are stored before the lock is requested, so amounts typed without Update are
    // included. If the save is then refused, they remain in MaData for the next attempt.
    const SessionState& s = Session();
    if (!WriteSection()) return false;
    CompanyLock lock;
    if (!BeginWindowSave(lock, read_, s.CompanyFolder, "Statistics", kTitle)) return false;
    BeginBusy();
    SetBusyText("  Updating statistics files - please wait...   ");
    SetBusyProgress(5);
    try {
        SetBusyProgress(50);
        // MaData comes first because the report is recalculated from its figures.
        MaData.Recalc();
        SetBusyProgress(70);
        RecalcReportOn(MaReport, MaData, s.SiteFolder);
        WriteBooksTogether({{&MaData, s.SiteFolder + "madata.vts"},
                            {&MaReport, s.SiteFolder + "mareport.vts"}});
        // Takes the file just written as the new point of comparison, so that a second save from
        // this window is not refused because of the first.
        read_.Note(s.SiteFolder + "madata.vts");
        SetBusyProgress(100);
    } catch (const std::exception& e) {
        EndBusy();
        Tell(std::string("The statistics could not be saved - ") + e.what(), kTitle);
        return false;
    }
    EndBusy();
    return true;
}

void StatisticsEntryWindow::OnSaveClicked() { SaveFiles(); }

// A failed save keeps the window open with its entries, so that nothing typed is lost.
void StatisticsEntryWindow::OnSaveExitClicked() {
    if (SaveFiles()) accept();
}

// Names the base class because the window's own reject calls this method; an unqualified call
// would go round in circles.
void StatisticsEntryWindow::OnCancelClicked() { QDialog::reject(); }

// Escape and the close box act as Cancel, but not while entries are being typed.
void StatisticsEntryWindow::reject() {
    if (panel_.cancelButton->isEnabled()) OnCancelClicked();
}

}  // namespace corvanel
