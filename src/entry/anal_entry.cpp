#include "entry/anal_entry.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include <exception>

#include "platform/company_lock.h"
#include "platform/dialogs.h"
#include "session/busy.h"
#include "session/session_state.h"
#include "workbooks/madata.h"
#include "workbooks/madate.h"

namespace corvanel {

namespace {

using madata::ShCell;
namespace sh = madata::sh;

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

AnalEntry::AnalEntry(QWidget* parent) : QDialog(parent) { Build(); }
AnalEntry::~AnalEntry() = default;

void AnalEntry::Build() {
    EntryFrame(*this, "AnalEntry", kTitle, 11715, 6315);
    QFont bold = font();
    bold.setBold(true);
    Heading = new QLabel(this);
    Heading->setObjectName("Heading");
    Heading->setGeometry(Px(240), Px(120), Px(3855), Px(255));
    Heading->setFont(bold);
    Section = new QLabel(this);
    Section->setObjectName("Section");
    Section->setGeometry(Px(240), Px(420), Px(3855), Px(255));
    MakeBoxHeadings(this, kColumns, 120, 495);
    Lines = MakeLineSlots(this, kSlots, kColumns);
    for (int k = 1; k <= kSlots; ++k) {
        Lines[k].Text2->setEnabled(false);
        Lines[k].Place(300 * (k + 2));
    }
    auto* note = new QLabel("Note - all figures are cumulative or as at the month end", this);
    note->setObjectName("Label5");
    note->setGeometry(Px(240), Px(5880), Px(5055), Px(255));

    Panel = MakeEntryPanel(this, "AnalOK", "Cancel");

    connect(Panel.Combo1, &QComboBox::activated, this, &AnalEntry::Combo1_Click);
    connect(Panel.NextButton, &QPushButton::clicked, this, &AnalEntry::NextButton_Click);
    connect(Panel.Previous, &QPushButton::clicked, this, &AnalEntry::Previous_Click);
    connect(Panel.Enter, &QPushButton::clicked, this, &AnalEntry::Enter_Click);
    connect(Panel.Update, &QPushButton::clicked, this, &AnalEntry::Update_Click);
    connect(Panel.Save, &QPushButton::clicked, this, &AnalEntry::Save_Click);
    connect(Panel.SaveExit, &QPushButton::clicked, this, &AnalEntry::AnalOK_Click);
    connect(Panel.Cancel, &QPushButton::clicked, this, &AnalEntry::Cancel_Click);
}

bool AnalEntry::Load() {
    SessionState& s = Session();
    BeginBusy();
    SetBusyText("  Loading account analysis files - please wait...  ");
    SetBusyProgress(5);
    try {
        read_.Read(MaHead, s.SiteFolder + "mahead.vts");
        analPage_ = 0;
        sections_ = AnalysisSections(MaHead);
        SetBusyProgress(50);
        read_.Read(MaDate, s.CompanyFolder + "madate.vts");
        read_.Read(MaData, s.SiteFolder + "madata.vts");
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
    lastAnalSection_ = sections_.back().report;
    {
        const QSignalBlocker block(Panel.Combo1);
        for (const AnalListEntry& e : sections_) Panel.Combo1->addItem(QString::fromStdString(e.heading));
    }
    Combo1_Click(0);
    Panel.Cancel->setFocus();
    return true;
}

void AnalEntry::Open(QWidget* parent) { OpenLoaded<AnalEntry>(parent); }

void AnalEntry::Combo1_Click(int index) {
    if (index < 0 || index >= static_cast<int>(sections_.size())) return;
    {
        const QSignalBlocker block(Panel.Combo1);
        Panel.Combo1->setCurrentIndex(index);
    }
    Session().AnalSection = sections_[index].report;
    ShowSectionPage();
}

void AnalEntry::NextButton_Click() {
    if (++analPage_ == 4) {
        analPage_ = 0;
        Combo1_Click(Panel.Combo1->currentIndex() + 1);
        return;
    }
    ShowSectionPage();
}

void AnalEntry::Previous_Click() {
    if (--analPage_ == -1) {
        analPage_ = 3;
        Combo1_Click(Panel.Combo1->currentIndex() - 1);
        return;
    }
    ShowSectionPage();
}

void AnalEntry::ShowSectionPage() {
    SessionState& s = Session();
    const int at = Panel.Combo1->currentIndex();
    const AnalListEntry& section = sections_[at];
    Panel.Previous->setEnabled(!(at == 0 && analPage_ == 0));
    Panel.NextButton->setEnabled(!(section.report == lastAnalSection_ && analPage_ == 3));
    Panel.Update->setEnabled(false);
    s.FirstRow = section.firstRow + 15 * analPage_;
    s.LastRow = s.FirstRow + 14;
    Section->setText("Page - " + QString::number(analPage_ + 1));
    Heading->setText(ShText(MaData, section.firstRow - 1, sh::Text));
    for (int k = 1; k <= kSlots; ++k) {
        const int r = s.FirstRow - 1 + k;
        LineSlot& line = Lines[k];
        line.Show(true, true);
        line.Label4->setText(ShText(MaData, r, sh::Code) + " - " + ShText(MaData, r, sh::Text));
        line.Text1->setText(ShFigure(MaData, r, sh::Ledger));
        line.Text2->setText(ShFigure(MaData, r, sh::Entry));
        ShowTotal(line.Text3, CellNumber(MaData, ShCell(r, sh::Total)));
        line.Text2->setEnabled(false);
        SelectFirst20(line.Text2);
    }
}

void AnalEntry::Enter_Click() {
    Panel.SetBrowse(false);
    for (int k = 1; k <= kSlots; ++k) {
        Lines[k].Text2->setEnabled(true);
        SelectFirst20(Lines[k].Text2);
    }
    EntryPanel::FocusFirstShown(Lines, kSlots);
}

// False, after the message, when a box holds no amount; nothing is written then.
bool AnalEntry::WritePage() {
    const SessionState& s = Session();
    const auto amounts = TypedAmounts(Lines, kSlots, kTitle);
    if (!amounts) return false;
    for (int k = 1; k <= kSlots; ++k)
        if ((*amounts)[k]) SetCellNumber(MaData, ShCell(s.FirstRow - 1 + k, sh::Entry), *(*amounts)[k]);
    return true;
}

void AnalEntry::Update_Click() {
    if (!WritePage()) return;
    Panel.SetBrowse(true);
    MaData.Recalc();
    ShowSectionPage();
}

// The period is the one madate.vts held when the window opened.
bool AnalEntry::SaveData(bool busy) {
    SessionState& s = Session();
    if (!WritePage()) return false;
    CompanyLock lock;
    if (!BeginWindowSave(lock, read_, s.CompanyFolder, "Account Analysis", kTitle)) return false;
    if (busy) {
        BeginBusy();
        SetBusyText("  Updating schedule files - please wait...  ");
        SetBusyProgress(5);
    } else {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    bool saved = false;
    try {
        s.PeriodNumber = static_cast<int>(CellNumber(MaDate, madate::CurrentPeriod));
        FreezeAnalysisMonth(MaData, s.PeriodNumber, s.LayoutGroup);
        if (busy) SetBusyProgress(50);
        MaData.Recalc();
        WriteBooksTogether({{&MaData, s.SiteFolder + "madata.vts"}});
        read_.Note(s.SiteFolder + "madata.vts");
        if (busy) SetBusyProgress(100);
        saved = true;
    } catch (const std::exception& e) {
        if (busy) EndBusy();
        else QApplication::restoreOverrideCursor();
        Tell(std::string("The account analysis could not be saved - ") + e.what(), kTitle);
        return false;
    }
    if (busy) EndBusy();
    else QApplication::restoreOverrideCursor();
    return saved;
}

void AnalEntry::Save_Click() { SaveData(false); }

void AnalEntry::AnalOK_Click() {
    if (SaveData(true)) accept();
}

void AnalEntry::Cancel_Click() { QDialog::reject(); }

void AnalEntry::reject() {
    if (Panel.Cancel->isEnabled()) Cancel_Click();
}

}  // namespace corvanel
