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
    Lines = MakeLineSlots(this, kSlots, kColumns);
    noteLabel_ = new QLabel("Note - all figures are cumulative or as at the month end", this);
    noteLabel_->setObjectName("Label5");
    noteLabel_->setGeometry(Px(240), Px(8280), Px(7000), Px(255));

    Panel = MakeEntryPanel(this, "StatsOK", "StatCancel");
    sectionNumberList_ = new QListWidget(this);
    sectionNumberList_->setObjectName("List1");
    sectionNumberList_->hide();
    QFont regular = font();
    regular.setBold(false);
    for (QPushButton* b : {Panel.NextButton, Panel.Previous, Panel.Enter, Panel.Update,
                           Panel.Save, Panel.SaveExit, Panel.Cancel})
        b->setFont(regular);

    // Tab order: Cancel, Update, Next, Previous, Save, Save/Exit, boxes 1-12, Enter, the
    // section list, boxes 13-25.
    std::vector<QWidget*> order = {Panel.Cancel, Panel.Update, Panel.NextButton,
                                   Panel.Previous, Panel.Save, Panel.SaveExit};
    for (int i = 1; i <= 12; ++i) order.push_back(Lines[i].Text2);
    order.push_back(Panel.Enter);
    order.push_back(Panel.Combo1);
    for (int i = 13; i <= kSlots; ++i) order.push_back(Lines[i].Text2);
    for (std::size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);

    connect(Panel.Combo1, &QComboBox::activated, this, &StatisticsEntryWindow::OnSectionChosen);
    connect(Panel.NextButton, &QPushButton::clicked, this, &StatisticsEntryWindow::OnNextClicked);
    connect(Panel.Previous, &QPushButton::clicked, this, &StatisticsEntryWindow::OnPreviousClicked);
    connect(Panel.Enter, &QPushButton::clicked, this, &StatisticsEntryWindow::OnEnterClicked);
    connect(Panel.Update, &QPushButton::clicked, this, &StatisticsEntryWindow::OnUpdateClicked);
    connect(Panel.Save, &QPushButton::clicked, this, &StatisticsEntryWindow::OnSaveClicked);
    connect(Panel.SaveExit, &QPushButton::clicked, this, &StatisticsEntryWindow::OnSaveExitClicked);
    connect(Panel.Cancel, &QPushButton::clicked, this, &StatisticsEntryWindow::OnCancelClicked);
}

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
        const QSignalBlocker block(Panel.Combo1);
        for (const StatisticsListEntry& e : entries_) {
            Panel.Combo1->addItem(QString::fromStdString(e.caption));
            sectionNumberList_->addItem(QString::number(e.section));
        }
    }
    OnSectionChosen(0);
    Panel.Cancel->setFocus();
    return true;
}

void StatisticsEntryWindow::Open(QWidget* parent) { OpenLoaded<StatisticsEntryWindow>(parent); }

// ---- Navigation --------------------------------------------------------------------------

void StatisticsEntryWindow::OnSectionChosen(int index) {
    if (index < 0 || index >= static_cast<int>(entries_.size())) return;
    {
        const QSignalBlocker block(Panel.Combo1);
        Panel.Combo1->setCurrentIndex(index);
    }
    sectionNumberList_->setCurrentRow(index);
    Session().StatsSection = entries_[index].section;
    ShowSection();
}

void StatisticsEntryWindow::OnNextClicked() {
    OnSectionChosen(Panel.Combo1->currentIndex() + 1);
}
void StatisticsEntryWindow::OnPreviousClicked() {
    OnSectionChosen(Panel.Combo1->currentIndex() - 1);
}

void StatisticsEntryWindow::ShowSection() {
    SessionState& s = Session();
    const int at = Panel.Combo1->currentIndex();
    Panel.Previous->setEnabled(at > 0);
    Panel.NextButton->setEnabled(at < Panel.Combo1->count() - 1);
    Panel.Enter->setEnabled(true);
    Panel.Update->setEnabled(false);
    for (int i = 1; i <= kSlots; ++i) Lines[i].Show(false, false);

    const int section = s.StatsSection;
    s.FirstRow = StatsFirstRow(section);
    s.LastRow = s.FirstRow - 1;  // an empty range until the section is found in use
    bool anyBox = false;
    const bool personnel = section > mahead::kStatisticsSections;
    if (personnel || InUse(MaHead, s.FirstRow - 1)) {
        s.LastRow = StatsLastRow(section);
        const Cell title = MaCell(s.FirstRow - 1, ma::Text);
        sectionLabel_->setText(personnel ? QString("PERSONNEL")
                                   : QString::fromStdString(CellEntry(MaData, title)));
        int shown = 0;
        for (int i = 1; i <= s.LastRow - s.FirstRow + 1; ++i) {
            const int r = s.FirstRow + i - 1;
            LineSlot& line = Lines[i];
            const std::string flag = CellText(MaHead, MaLines.At(r, ma_col::Flag));
            if (flag != "Not Used" && InUse(MaHead, r)) {
                const bool boxes = flag != "Space";
                line.Show(true, boxes);
                anyBox = anyBox || boxes;
                ++shown;
            }
            line.Place(300 * (shown + 2));
            const std::string text = CellText(MaData, MaCell(r, ma::Text));
            line.Label4->setText(QString::fromStdString(text));
            QPalette p = line.Label4->palette();
            p.setColor(QPalette::WindowText, text == "TOTAL BRANCH ASSOCIATES"
                                                 ? QColor(255, 0, 0)
                                                 : palette().color(QPalette::WindowText));
            line.Label4->setPalette(p);
            line.Text1->setText(QString::fromStdString(
                NumberText(MaFigure(MaData, r, ma::Ledger) + MaFigure(MaData, r, ma::Direct))));
            // A figure in the company's number format, so that it reads back as itself.
            const Value manual = CellValue(MaData, MaCell(r, ma::Manual));
            line.Text2->setText(QString::fromStdString(manual.IsNumber() ? NumberText(manual.number)
                                                                         : CellEntry(MaData, MaCell(r, ma::Manual))));
            line.Text3->setText(QString::fromStdString(NumberText(MaFigure(MaData, r, ma::Total))));
            // Not editable until Enter, and visibly so: typing into a box that takes nothing
            // would be lost without a word.
            line.Text2->setEnabled(false);
        }
    }
    for (int i = 1; i <= kSlots; ++i) SelectFirst20(Lines[i].Text2);
    if (!anyBox) {
        Panel.Enter->setEnabled(false);
        sectionLabel_->setText("NO STATISTICS FOR THIS DEPARTMENT");
    }
    if (s.LayoutGroup == "Dravel" && sectionLabel_->text() == "GENERAL")
        Panel.Enter->setEnabled(false);
}

// ---- Entry -------------------------------------------------------------------------------

void StatisticsEntryWindow::OnEnterClicked() {
    Panel.SetBrowse(false);
    const SessionState& s = Session();
    for (int i = 1; i <= s.LastRow - s.FirstRow + 1; ++i) {
        Lines[i].Text2->setEnabled(true);
        SelectFirst20(Lines[i].Text2);
    }
    EntryPanel::FocusFirstShown(Lines, kSlots);
}

// False, after the message, when a box holds no amount; nothing is written then.
bool StatisticsEntryWindow::WriteSection() {
    const SessionState& s = Session();
    const int count = s.LastRow - s.FirstRow + 1;
    const auto amounts = TypedAmounts(Lines, count, kTitle);
    if (!amounts) return false;
    for (int i = 1; i <= count; ++i)
        if ((*amounts)[i]) SetCellNumber(MaData, MaCell(s.FirstRow + i - 1, ma::Manual), *(*amounts)[i]);
    return true;
}

void StatisticsEntryWindow::OnUpdateClicked() {
    if (!WriteSection()) return;
    Panel.SetBrowse(true);
    MaData.Recalc();
    ShowSection();
}

// madata.vts and mareport.vts are written together or not at all.
bool StatisticsEntryWindow::SaveFiles() {
    const SessionState& s = Session();
    if (!WriteSection()) return false;
    CompanyLock lock;
    if (!BeginWindowSave(lock, read_, s.CompanyFolder, "Statistics", kTitle)) return false;
    BeginBusy();
    SetBusyText("  Updating statistics files - please wait...   ");
    SetBusyProgress(5);
    try {
        SetBusyProgress(50);
        MaData.Recalc();
        SetBusyProgress(70);
        RecalcReportOn(MaReport, MaData, s.SiteFolder);
        WriteBooksTogether({{&MaData, s.SiteFolder + "madata.vts"},
                            {&MaReport, s.SiteFolder + "mareport.vts"}});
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

void StatisticsEntryWindow::OnCancelClicked() { QDialog::reject(); }

// Escape and the close box act as Cancel, but not while entries are being typed.
void StatisticsEntryWindow::reject() {
    if (Panel.Cancel->isEnabled()) OnCancelClicked();
}

}  // namespace corvanel
