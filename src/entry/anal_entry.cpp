/*
 * Lets the user page through the site's account analysis lines, type the manual amounts and save
 * them. Load reads the three workbooks and builds the section list; from then on the section
 * combo's index and page_ decide which 15 rows ShowSectionPage puts in the slots. It leaves that
 * range in the session's FirstRow, and WritePage relies on it to put the typed amounts back into
 * the same rows. Entries stay in the window's MaData until SaveData freezes the month and writes
 * the file.
 */
#include "entry/anal_entry.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include <exception>
#include <optional>

#include "platform/company_lock.h"
#include "platform/dialogs.h"
#include "platform/wait_pointer.h"
#include "session/busy.h"
#include "session/session_state.h"
#include "workbooks/madata.h"
#include "workbooks/madate.h"

namespace corvanel {

namespace {

using madata::ShCell;
namespace sh = madata::sh;

// Lines on a page. The 15 and 14 in ShowSectionPage's row range must change with it.
constexpr int kSlots = 15;

QString ShText(const Book& data, int row, int col) {
    return QString::fromStdString(CellText(data, ShCell(row, col)));
}
QString ShFigure(const Book& data, int row, int col) {
    return QString::fromStdString(NumberText(CellNumber(data, ShCell(row, col))));
}
constexpr const char* kTitle = "Account Analysis Entry";
const SlotColumns kColumns{240, 3855, 4200, 5280, 6360};

}  // namespace

AnalysisEntryWindow::AnalysisEntryWindow(QWidget* parent) : QDialog(parent) { Build(); }
AnalysisEntryWindow::~AnalysisEntryWindow() = default;

void AnalysisEntryWindow::Build() {
    EntryFrame(*this, "AnalEntry", kTitle, 11715, 6315);
    QFont bold = font();
    bold.setBold(true);
    headingLabel_ = new QLabel(this);
    headingLabel_->setObjectName("Heading");
    headingLabel_->setGeometry(Px(240), Px(120), Px(3855), Px(255));
    headingLabel_->setFont(bold);
    pageLabel_ = new QLabel(this);
    pageLabel_->setObjectName("Section");
    pageLabel_->setGeometry(Px(240), Px(420), Px(3855), Px(255));
    MakeBoxHeadings(this, kColumns, 120, 495);
    lines_ = MakeLineSlots(this, kSlots, kColumns);
    // Slots count from 1. The first is placed at 900 and the fifteenth at 5100, in steps of 300.
    // The boxes stay locked until Enter is pressed.
    for (int k = 1; k <= kSlots; ++k) {
        lines_[k].manualBox->setEnabled(false);
        lines_[k].Place(300 * (k + 2));
    }
    auto* note = new QLabel("Note - all figures are cumulative or as at the month end", this);
    note->setObjectName("Label5");
    note->setGeometry(Px(240), Px(5880), Px(5055), Px(255));

    panel_ = MakeEntryPanel(this, "AnalOK", "Cancel");

    ConnectEntryPanel(panel_, this, *this);
}

// Reads go through read_ so that SaveData can tell whether a file has changed since. The busy
// state is ended before each message and before the first page is shown.
bool AnalysisEntryWindow::Load() {
    SessionState& s = Session();
    BeginBusy();
    SetBusyText("  Loading account analysis files - please wait...  ");
    SetBusyProgress(5);
    try {
        read_.Read(MaHead, s.SiteFolder + "mahead.vts");
        page_ = 0;
        sections_ = AnalysisSections(MaHead);
        SetBusyProgress(50);
        read_.Read(MaDate, s.CompanyFolder + "madate.vts");
        read_.Read(MaData, s.SiteFolder + "madata.vts");
        // The totals on the first page are read straight from cells, so they are brought up to
        // date here.
        MaData.Recalc();
    } catch (const std::exception& e) {
        EndBusy();
        Tell(std::string("The account analysis files could not be read - ") + e.what(), kTitle);
        return false;
    }
    EndBusy();
    if (sections_.empty()) {
        SetupError("There are no reports setup in [utilities] [account analysis settings]");
        return false;
    }
    // The list runs in ascending report number, so its last entry marks where Next has to stop.
    lastReport_ = sections_.back().report;
    {
        // Adding the first item to an empty combo changes its current index. With signals blocked,
        // the first section is chosen once, by the explicit call below.
        const QSignalBlocker block(panel_.sectionCombo);
        for (const AnalysisListEntry& e : sections_)
            panel_.sectionCombo->addItem(QString::fromStdString(e.heading));
    }
    OnSectionChosen(0);
    panel_.cancelButton->setFocus();
    return true;
}

void AnalysisEntryWindow::Open(QWidget* parent) { OpenLoaded<AnalysisEntryWindow>(parent); }

// An index outside the list is ignored. page_ is left as it is, so a section picked from the combo
// opens at the page number in view.
void AnalysisEntryWindow::OnSectionChosen(int index) {
    if (index < 0 || index >= static_cast<int>(sections_.size())) return;
    {
        const QSignalBlocker block(panel_.sectionCombo);
        // Next and Previous arrive here with the combo still on the old section, and
        // ShowSectionPage takes the section from the combo.
        panel_.sectionCombo->setCurrentIndex(index);
    }
    Session().AnalSection = sections_[index].report;
    ShowSectionPage();
}

// Pages run 0 to 3. Stepping past the last one opens page 0 of the next section, so page_ is set
// before the section is chosen.
void AnalysisEntryWindow::OnNextClicked() {
    if (++page_ == 4) {
        page_ = 0;
        OnSectionChosen(panel_.sectionCombo->currentIndex() + 1);
        return;
    }
    ShowSectionPage();
}

// The reverse of Next: going back from page 0 opens page 3 of the section before.
void AnalysisEntryWindow::OnPreviousClicked() {
    if (--page_ == -1) {
        page_ = 3;
        OnSectionChosen(panel_.sectionCombo->currentIndex() - 1);
        return;
    }
    ShowSectionPage();
}

void AnalysisEntryWindow::ShowSectionPage() {
    SessionState& s = Session();
    const int at = panel_.sectionCombo->currentIndex();
    const AnalysisListEntry& section = sections_[at];
    panel_.previousButton->setEnabled(!(at == 0 && page_ == 0));
    panel_.nextButton->setEnabled(!(section.report == lastReport_ && page_ == 3));
    panel_.updateButton->setEnabled(false);
    // A section starting at row 4005 shows rows 4035 to 4049 when page_ is 2.
    s.FirstRow = section.firstRow + 15 * page_;
    s.LastRow = s.FirstRow + 14;
    pageLabel_->setText("Page - " + QString::number(page_ + 1));
    // The section's heading is held in the row just above its first line.
    headingLabel_->setText(ShText(MaData, section.firstRow - 1, sh::Text));
    for (int k = 1; k <= kSlots; ++k) {
        const int r = s.FirstRow - 1 + k;
        LineSlot& line = lines_[k];
        line.Show(true, true);
        line.caption->setText(ShText(MaData, r, sh::Code) + " - " + ShText(MaData, r, sh::Text));
        line.ledgerBox->setText(ShFigure(MaData, r, sh::Ledger));
        line.manualBox->setText(ShFigure(MaData, r, sh::Entry));
        ShowTotal(line.totalBox, CellNumber(MaData, ShCell(r, sh::Total)));
        // Showing a page locks its boxes again, which is how Update ends an entry.
        line.manualBox->setEnabled(false);
        SelectFirst20(line.manualBox);
    }
}

void AnalysisEntryWindow::OnEnterClicked() {
    panel_.SetBrowse(false);
    for (int k = 1; k <= kSlots; ++k) {
        lines_[k].manualBox->setEnabled(true);
        SelectFirst20(lines_[k].manualBox);
    }
    EntryPanel::FocusFirstShown(lines_, kSlots);
}

// False, after the message, when a box holds no amount; nothing is written then.
bool AnalysisEntryWindow::WritePage() {
    const SessionState& s = Session();
    // The whole page is checked before the first cell is written. A slot that comes back without a
    // value leaves its cell alone.
    const auto amounts = TypedAmounts(lines_, kSlots, kTitle);
    if (!amounts) return false;
    for (int k = 1; k <= kSlots; ++k)
        if ((*amounts)[k]) SetCellNumber(MaData, ShCell(s.FirstRow - 1 + k, sh::Entry), *(*amounts)[k]);
    return true;
}

// Recalculating before the page is shown again brings the new entries into the totals.
// ShowSectionPage comes last so that its button states for the page are the ones that stand.
void AnalysisEntryWindow::OnUpdateClicked() {
    if (!WritePage()) return;
    panel_.SetBrowse(true);
    MaData.Recalc();
    ShowSectionPage();
}

// The period is the one madate.vts held when the window opened.
bool AnalysisEntryWindow::SaveData(bool busy) {
    SessionState& s = Session();
    // Takes in amounts typed but not yet applied with Update. They stay in MaData even if the save
    // is then refused.
    if (!WritePage()) return false;
    // Held until the function returns, so the check of the files and the write happen under one
    // lock.
    CompanyLock lock;
    if (!BeginWindowSave(lock, read_, s.CompanyFolder, "Account Analysis", kTitle)) return false;
    std::optional<WaitPointer> wait;  // Save alone shows the hourglass, not the busy window
    if (busy) {
        BeginBusy();
        SetBusyText("  Updating schedule files - please wait...  ");
        SetBusyProgress(5);
    } else {
        wait.emplace();
    }
    bool saved = false;
    try {
        s.PeriodNumber = static_cast<int>(CellNumber(MaDate, madate::CurrentPeriod));
        FreezeAnalysisMonth(MaData, s.PeriodNumber, s.LayoutGroup);
        if (busy) SetBusyProgress(50);
        MaData.Recalc();
        WriteBooksTogether({{&MaData, s.SiteFolder + "madata.vts"}});
        // The file now differs from what was read at opening. Without a new stamp, a second Save
        // from this window would be taken for a change by someone else.
        read_.Note(s.SiteFolder + "madata.vts");
        if (busy) SetBusyProgress(100);
        saved = true;
    } catch (const std::exception& e) {
        // The busy window or the hourglass goes before the message appears.
        if (busy) EndBusy();
        wait.reset();
        Tell(std::string("The account analysis could not be saved - ") + e.what(), kTitle);
        return false;
    }
    if (busy) EndBusy();
    return saved;
}

void AnalysisEntryWindow::OnSaveClicked() { SaveData(false); }

void AnalysisEntryWindow::OnSaveExitClicked() {
    // A save that fails or is refused keeps the window open with its entries.
    if (SaveData(true)) accept();
}

void AnalysisEntryWindow::OnCancelClicked() { QDialog::reject(); }

// Qt sends Escape and the title bar's close button here too, so they work only while Cancel does.
// OnCancelClicked calls QDialog::reject by name, since a plain reject would come back to this
// override.
void AnalysisEntryWindow::reject() {
    if (panel_.cancelButton->isEnabled()) OnCancelClicked();
}

}  // namespace corvanel
