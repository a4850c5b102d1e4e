#include "entry/anal_entry.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include <exception>

#include "platform/dialogs.h"
#include "session/busy.h"
#include "session/session_state.h"

namespace corvanel {

namespace {

constexpr int kSlots = 15;
constexpr const char* kTitle = "Account Analysis Entry";
const SlotColumns kColumns{240, 3855, 4200, 5280, 6360};

QPushButton* Button(QWidget* parent, const char* name, const char* text, int left, int top) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setGeometry(Px(left), Px(top), Px(1095), Px(375));
    b->setAutoDefault(false);
    return b;
}

void Tell(const std::string& text) {
    Session().Answer =
        std::to_string(TheDialogs().Msg(text, kTitle, Buttons::OK, Icon::Exclamation));
}

}  // namespace

AnalEntry::AnalEntry(QWidget* parent) : QDialog(parent) { Build(); }
AnalEntry::~AnalEntry() = default;

void AnalEntry::Build() {
    setObjectName("AnalEntry");
    setWindowTitle(kTitle);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setFixedSize(Px(11715), Px(6315));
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

    Frame1 = new QGroupBox("Section", this);
    Frame1->setObjectName("Frame1");
    Frame1->setGeometry(Px(7560), Px(720), Px(3975), Px(1455));
    Combo1 = new QComboBox(Frame1);
    Combo1->setObjectName("Combo1");
    Combo1->setGeometry(Px(240), Px(360), Px(3495), Px(315));
    NextButton = Button(this, "NextButton", "Next", 8160, 1560);
    Previous = Button(this, "Previous", "Previous", 9840, 1560);
    Enter = Button(this, "Enter", "Enter", 8160, 3000);
    Update = Button(this, "Update", "Update", 8160, 3480);
    Save = Button(this, "Save", "Save", 8160, 4320);
    AnalOK = Button(this, "AnalOK", "Save/Exit", 8160, 4800);
    Cancel = Button(this, "Cancel", "Cancel", 9840, 4800);
    Cancel->setDefault(true);

    connect(Combo1, &QComboBox::activated, this, &AnalEntry::Combo1_Click);
    connect(NextButton, &QPushButton::clicked, this, &AnalEntry::NextButton_Click);
    connect(Previous, &QPushButton::clicked, this, &AnalEntry::Previous_Click);
    connect(Enter, &QPushButton::clicked, this, &AnalEntry::Enter_Click);
    connect(Update, &QPushButton::clicked, this, &AnalEntry::Update_Click);
    connect(Save, &QPushButton::clicked, this, &AnalEntry::Save_Click);
    connect(AnalOK, &QPushButton::clicked, this, &AnalEntry::AnalOK_Click);
    connect(Cancel, &QPushButton::clicked, this, &AnalEntry::Cancel_Click);
}

bool AnalEntry::Load() {
    SessionState& s = Session();
    BeginBusy();
    SetBusyText("  Loading account analysis files - please wait...  ");
    SetBusyProgress(5);
    try {
        MaHead.ReadFile(s.SiteFolder + "mahead.vts");
        analPage_ = 0;
        sections_ = AnalysisSections(MaHead);
        SetBusyProgress(50);
        MaDate.ReadFile(s.CompanyFolder + "madate.vts");
        MaData.ReadFile(s.SiteFolder + "madata.vts");
        MaData.Recalc();
    } catch (const std::exception& e) {
        EndBusy();
        Tell(std::string("The account analysis files could not be read - ") + e.what());
        return false;
    }
    EndBusy();
    if (sections_.empty()) {
        s.Answer = std::to_string(TheDialogs().Msg(
            "There are no reports setup in [utilities] [account analysis settings]",
            "Setup Error", Buttons::OK, Icon::Critical));
        return false;
    }
    lastAnalSection_ = sections_.back().report;
    {
        const QSignalBlocker block(Combo1);
        for (const AnalListEntry& e : sections_) Combo1->addItem(QString::fromStdString(e.heading));
    }
    Combo1_Click(0);
    Cancel->setFocus();
    return true;
}

void AnalEntry::Open(QWidget* parent) {
    AnalEntry window(parent);
    if (!window.Load()) return;
    TheDialogs().ShowModal(window);
}

void AnalEntry::Combo1_Click(int index) {
    if (index < 0 || index >= static_cast<int>(sections_.size())) return;
    {
        const QSignalBlocker block(Combo1);
        Combo1->setCurrentIndex(index);
    }
    Session().AnalSection = sections_[index].report;
    ShowSectionPage();
}

void AnalEntry::NextButton_Click() {
    if (++analPage_ == 4) {
        analPage_ = 0;
        Combo1_Click(Combo1->currentIndex() + 1);
        return;
    }
    ShowSectionPage();
}

void AnalEntry::Previous_Click() {
    if (--analPage_ == -1) {
        analPage_ = 3;
        Combo1_Click(Combo1->currentIndex() - 1);
        return;
    }
    ShowSectionPage();
}

void AnalEntry::ShowSectionPage() {
    SessionState& s = Session();
    const int at = Combo1->currentIndex();
    const AnalListEntry& section = sections_[at];
    Previous->setEnabled(!(at == 0 && analPage_ == 0));
    NextButton->setEnabled(!(section.report == lastAnalSection_ && analPage_ == 3));
    Update->setEnabled(false);
    s.FirstRow = section.firstRow + 15 * analPage_;
    s.LastRow = s.FirstRow + 14;
    Section->setText("Page - " + QString::number(analPage_ + 1));
    Heading->setText(QString::fromStdString(MaData.CellText(1, section.firstRow - 1, 27)));
    for (int k = 1; k <= kSlots; ++k) {
        const int r = s.FirstRow - 1 + k;
        LineSlot& line = Lines[k];
        line.Show(true, true);
        line.Label4->setText(QString::fromStdString(MaData.CellText(1, r, 29) + " - " +
                                                    MaData.CellText(1, r, 27)));
        line.Text1->setText(QString::fromStdString(NumberText(MaData.CellNumber(1, r, 30))));
        line.Text2->setText(QString::fromStdString(NumberText(MaData.CellNumber(1, r, 31))));
        line.Text3->setText(QString::fromStdString(NumberText(MaData.CellNumber(1, r, 32))));
        line.Text2->setEnabled(false);
        SelectFirst20(line.Text2);
    }
}

void AnalEntry::SetBrowse(bool browse) {
    for (QWidget* w : std::initializer_list<QWidget*>{NextButton, Previous, Enter, Save, AnalOK,
                                                      Cancel, Combo1})
        w->setEnabled(browse);
    Update->setEnabled(!browse);
}

void AnalEntry::Enter_Click() {
    SetBrowse(false);
    for (int k = 1; k <= kSlots; ++k) {
        Lines[k].Text2->setEnabled(true);
        SelectFirst20(Lines[k].Text2);
    }
    Lines[1].Text2->setFocus();
}

void AnalEntry::WritePage() {
    const SessionState& s = Session();
    for (int k = 1; k <= kSlots; ++k) {
        QLineEdit* box = Lines[k].Text2;
        if (box->text().isEmpty()) box->setText("0");
        MaData.SetCellEntry(1, s.FirstRow - 1 + k, 31, box->text().toStdString());
    }
}

void AnalEntry::Update_Click() {
    SetBrowse(true);
    WritePage();
    MaData.Recalc();
    ShowSectionPage();
}

// The period is the one madate.vts held when the window opened.
bool AnalEntry::SaveData(bool busy) {
    SessionState& s = Session();
    if (busy) {
        BeginBusy();
        SetBusyText("  Updating schedule files - please wait...  ");
        SetBusyProgress(5);
    } else {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    bool saved = false;
    try {
        WritePage();
        s.PeriodNumber = static_cast<int>(MaDate.CellNumber(1, 3, 3));
        FreezeAnalysisMonth(MaData, s.PeriodNumber, s.LayoutGroup);
        if (busy) SetBusyProgress(50);
        MaData.Recalc();
        WriteBooksTogether({{&MaData, s.SiteFolder + "madata.vts"}});
        if (busy) SetBusyProgress(100);
        saved = true;
    } catch (const std::exception& e) {
        if (busy) EndBusy();
        else QApplication::restoreOverrideCursor();
        Tell(std::string("The account analysis could not be saved - ") + e.what());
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
    if (Cancel->isEnabled()) Cancel_Click();
}

}  // namespace corvanel
