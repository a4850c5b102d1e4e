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

#include "platform/dialogs.h"
#include "session/busy.h"
#include "session/session_state.h"

namespace corvanel {

namespace {

constexpr int kSlots = 25;
constexpr const char* kTitle = "Statistics Entry";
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

StatsEntry::StatsEntry(QWidget* parent) : QDialog(parent) { Build(); }
StatsEntry::~StatsEntry() = default;

void StatsEntry::Build() {
    setObjectName("StatsEntry");
    setWindowTitle(kTitle);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setFixedSize(Px(11715), Px(8715));
    QFont bold("MS Sans Serif");
    bold.setPointSizeF(8.25);
    bold.setBold(true);
    setFont(bold);

    Section = new QLabel("Statistics Section", this);
    Section->setObjectName("Section");
    Section->setGeometry(Px(240), Px(120), Px(3855), Px(255));
    MakeBoxHeadings(this, kColumns, 120, 495);
    Lines = MakeLineSlots(this, kSlots, kColumns);
    Label5 = new QLabel("Note - all figures are cumulative or as at the month end", this);
    Label5->setObjectName("Label5");
    Label5->setGeometry(Px(240), Px(8280), Px(7000), Px(255));

    Frame1 = new QGroupBox("Section", this);
    Frame1->setObjectName("Frame1");
    Frame1->setGeometry(Px(7560), Px(720), Px(3975), Px(1455));
    Combo1 = new QComboBox(Frame1);
    Combo1->setObjectName("Combo1");
    Combo1->setGeometry(Px(240), Px(360), Px(3495), Px(315));
    List1 = new QListWidget(this);
    List1->setObjectName("List1");
    List1->hide();

    NextButton = Button(this, "NextButton", "Next", 8160, 1560);
    Previous = Button(this, "Previous", "Previous", 9840, 1560);
    Enter = Button(this, "Enter", "Enter", 8160, 3000);
    Update = Button(this, "Update", "Update", 8160, 3480);
    Save = Button(this, "Save", "Save", 8160, 4320);
    StatsOK = Button(this, "StatsOK", "Save/Exit", 8160, 4800);
    StatCancel = Button(this, "StatCancel", "Cancel", 9840, 4800);
    StatCancel->setDefault(true);
    QFont regular = font();
    regular.setBold(false);
    for (QPushButton* b : {NextButton, Previous, Enter, Update, Save, StatsOK, StatCancel})
        b->setFont(regular);

    // Tab order: Cancel, Update, Next, Previous, Save, Save/Exit, boxes 1-12, Enter, the
    // section list, boxes 13-25.
    std::vector<QWidget*> order = {StatCancel, Update, NextButton, Previous, Save, StatsOK};
    for (int i = 1; i <= 12; ++i) order.push_back(Lines[i].Text2);
    order.push_back(Enter);
    order.push_back(Combo1);
    for (int i = 13; i <= kSlots; ++i) order.push_back(Lines[i].Text2);
    for (std::size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);

    connect(Combo1, &QComboBox::activated, this, &StatsEntry::Combo1_Click);
    connect(NextButton, &QPushButton::clicked, this, &StatsEntry::NextButton_Click);
    connect(Previous, &QPushButton::clicked, this, &StatsEntry::Previous_Click);
    connect(Enter, &QPushButton::clicked, this, &StatsEntry::Enter_Click);
    connect(Update, &QPushButton::clicked, this, &StatsEntry::Update_Click);
    connect(Save, &QPushButton::clicked, this, &StatsEntry::Save_Click);
    connect(StatsOK, &QPushButton::clicked, this, &StatsEntry::StatsOK_Click);
    connect(StatCancel, &QPushButton::clicked, this, &StatsEntry::StatCancel_Click);
}

bool StatsEntry::Load() {
    SessionState& s = Session();
    BeginBusy();
    SetBusyText("  Loading statistics files - please wait...  ");
    SetBusyProgress(5);
    try {
        MaHead.ReadFile(s.SiteFolder + "mahead.vts");
        entries_ = StatisticsSections(MaHead);
        SetBusyProgress(50);
        MaData.ReadFile(s.SiteFolder + "madata.vts");
        MaData.Recalc();
        SetBusyProgress(100);
    } catch (const std::exception& e) {
        EndBusy();
        Tell(std::string("The statistics files could not be read - ") + e.what());
        return false;
    }
    EndBusy();
    if (entries_.empty()) {
        Session().Answer = std::to_string(
            TheDialogs().Msg("There are no departments setup in [utilities] [settings]",
                             "Setup Error", Buttons::OK, Icon::Critical));
        return false;
    }
    {
        const QSignalBlocker block(Combo1);
        for (const StatsListEntry& e : entries_) {
            Combo1->addItem(QString::fromStdString(e.caption));
            List1->addItem(QString::number(e.section));
        }
    }
    Combo1_Click(0);
    StatCancel->setFocus();
    return true;
}

void StatsEntry::Open(QWidget* parent) {
    StatsEntry window(parent);
    if (!window.Load()) return;
    TheDialogs().ShowModal(window);
}

// ---- Navigation --------------------------------------------------------------------------

void StatsEntry::Combo1_Click(int index) {
    if (index < 0 || index >= static_cast<int>(entries_.size())) return;
    {
        const QSignalBlocker block(Combo1);
        Combo1->setCurrentIndex(index);
    }
    List1->setCurrentRow(index);
    Session().StatsSection = entries_[index].section;
    StatsDisplay();
}

void StatsEntry::NextButton_Click() { Combo1_Click(Combo1->currentIndex() + 1); }
void StatsEntry::Previous_Click() { Combo1_Click(Combo1->currentIndex() - 1); }

void StatsEntry::StatsDisplay() {
    SessionState& s = Session();
    const int at = Combo1->currentIndex();
    Previous->setEnabled(at > 0);
    NextButton->setEnabled(at < Combo1->count() - 1);
    Enter->setEnabled(true);
    Update->setEnabled(false);
    for (int i = 1; i <= kSlots; ++i) Lines[i].Show(false, false);

    const int section = s.StatsSection;
    s.FirstRow = StatsFirstRow(section);
    s.LastRow = s.FirstRow - 1;  // an empty range until the section is found in use
    bool anyBox = false;
    if (section >= 21 || MaHead.CellText(2, s.FirstRow - 1, 5) != "Not Used") {
        s.LastRow = StatsLastRow(section);
        Section->setText(section >= 21
                             ? QString("PERSONNEL")
                             : QString::fromStdString(MaData.CellEntry(1, s.FirstRow - 1, 1)));
        int shown = 0;
        for (int i = 1; i <= s.LastRow - s.FirstRow + 1; ++i) {
            const int r = s.FirstRow + i - 1;
            LineSlot& line = Lines[i];
            const std::string flag = MaHead.CellText(2, r, 4);
            if (flag != "Not Used" && MaHead.CellText(2, r, 5) != "Not Used") {
                const bool boxes = flag != "Space";
                line.Show(true, boxes);
                anyBox = anyBox || boxes;
                ++shown;
            }
            line.Place(300 * (shown + 2));
            const std::string text = MaData.CellText(1, r, 1);
            line.Label4->setText(QString::fromStdString(text));
            QPalette p = line.Label4->palette();
            p.setColor(QPalette::WindowText, text == "TOTAL BRANCH ASSOCIATES"
                                                 ? QColor(255, 0, 0)
                                                 : palette().color(QPalette::WindowText));
            line.Label4->setPalette(p);
            line.Text1->setText(QString::fromStdString(
                NumberText(MaData.CellNumber(1, r, 11) + MaData.CellNumber(1, r, 12))));
            line.Text2->setText(QString::fromStdString(MaData.CellEntry(1, r, 10)));
            line.Text3->setText(QString::fromStdString(NumberText(MaData.CellNumber(1, r, 14))));
            line.Text2->setReadOnly(true);
        }
    }
    for (int i = 1; i <= kSlots; ++i) SelectFirst20(Lines[i].Text2);
    if (!anyBox) {
        Enter->setEnabled(false);
        Section->setText("NO STATISTICS FOR THIS DEPARTMENT");
    }
    if (s.LayoutGroup == "Dravel" && Section->text() == "GENERAL") Enter->setEnabled(false);
}

// ---- Entry -------------------------------------------------------------------------------

void StatsEntry::SetBrowse(bool browse) {
    for (QWidget* w : std::initializer_list<QWidget*>{NextButton, Previous, Enter, Save, StatsOK,
                                                      StatCancel, Combo1})
        w->setEnabled(browse);
    Update->setEnabled(!browse);
}

void StatsEntry::Enter_Click() {
    SetBrowse(false);
    const SessionState& s = Session();
    for (int i = 1; i <= s.LastRow - s.FirstRow + 1; ++i) {
        Lines[i].Text2->setReadOnly(false);
        SelectFirst20(Lines[i].Text2);
    }
    for (int i = 1; i <= kSlots; ++i) {
        if (!Lines[i].Text2->isHidden()) {
            Lines[i].Text2->setFocus();
            break;
        }
    }
}

void StatsEntry::WriteSection() {
    const SessionState& s = Session();
    for (int i = 1; i <= s.LastRow - s.FirstRow + 1; ++i) {
        QLineEdit* box = Lines[i].Text2;
        if (box->text().isEmpty()) box->setText("0");
        MaData.SetCellEntry(1, s.FirstRow + i - 1, 10, box->text().toStdString());
    }
}

void StatsEntry::Update_Click() {
    SetBrowse(true);
    WriteSection();
    MaData.Recalc();
    StatsDisplay();
}

// madata.vts and mareport.vts are written together or not at all.
bool StatsEntry::SaveFiles() {
    const SessionState& s = Session();
    BeginBusy();
    SetBusyText("  Updating statistics files - please wait...   ");
    SetBusyProgress(5);
    try {
        WriteSection();
        SetBusyProgress(50);
        MaData.Recalc();
        SetBusyProgress(70);
        RecalcReportOn(MaReport, MaData, s.SiteFolder);
        WriteBooksTogether({{&MaData, s.SiteFolder + "madata.vts"},
                            {&MaReport, s.SiteFolder + "mareport.vts"}});
        SetBusyProgress(100);
    } catch (const std::exception& e) {
        EndBusy();
        Tell(std::string("The statistics could not be saved - ") + e.what());
        return false;
    }
    EndBusy();
    return true;
}

void StatsEntry::Save_Click() { SaveFiles(); }

// A failed save keeps the window open with its entries, so that nothing typed is lost.
void StatsEntry::StatsOK_Click() {
    if (SaveFiles()) accept();
}

void StatsEntry::StatCancel_Click() { QDialog::reject(); }

// Escape and the close box act as Cancel, but not while entries are being typed.
void StatsEntry::reject() {
    if (StatCancel->isEnabled()) StatCancel_Click();
}

}  // namespace corvanel
