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

constexpr int kSlots = 25;
// Boxes wide enough for a stock of millions in pence; the total's box takes millions with
// thousands. The section, the buttons and the controls stand to the right of them.
const SlotColumns kColumns{240, 2775, 3240, 4680, 6120, 1380, 1335};
constexpr int kRightSide = 7620;  // twips

QString HeadText(const Book& head, int row) {
    return QString::fromStdString(CellText(head, ShLines.At(row, sh_col::Text)));
}
QString ShFigure(const Book& data, int row, int col) {
    return QString::fromStdString(NumberText(CellNumber(data, ShCell(row, col))));
}

QPushButton* Button(QWidget* parent, const char* name, const char* text, int left, int top,
                    int width = 1215, int height = 350) {
    return EntryButton(parent, name, text, left, top, width, height);
}

}  // namespace

SchedEnt::SchedEnt(QWidget* parent) : QDialog(parent) { Build(); }
SchedEnt::~SchedEnt() = default;

void SchedEnt::Build() {
    EntryFrame(*this, "SchedEnt", "Schedule Entry", kRightSide + 6600, 9090);
    QFont bold = font();
    bold.setBold(true);

    Heading = new QLabel(this);
    Heading->setObjectName("Heading");
    Heading->setGeometry(Px(240), Px(100), Px(6135), Px(255));
    Heading->setFont(bold);
    Section = new QLabel(this);
    Section->setObjectName("Section");
    Section->setGeometry(Px(kRightSide), Px(120), Px(6135), Px(255));
    Section->setFont(bold);
    MakeBoxHeadings(this, kColumns, 360, 495);
    Lines = MakeLineSlots(this, kSlots, kColumns);
    for (int i = 1; i <= kSlots; ++i) Lines[i].Text2->setEnabled(false);
    Label5 = new QLabel("Note - all figures are cumulative or as at the month end", this);
    Label5->setObjectName("Label5");
    Label5->setGeometry(Px(240), Px(8160), Px(5055), Px(255));
    Label6 = new QLabel("Schedule Control Total", this);
    Label6->setObjectName("Label6");
    Label6->setGeometry(Px(kRightSide), Px(8550), Px(2055), Px(255));
    Text4 = new QLineEdit(this);
    Text4->setObjectName("Text4");
    Text4->setGeometry(Px(kRightSide + 2160), Px(8520), Px(1575), Px(285));
    Text4->setAlignment(Qt::AlignRight);
    Text4->setFont(bold);
    Text4->setEnabled(false);

    Frame1 = new QGroupBox("Section", this);
    Frame1->setObjectName("Frame1");
    Frame1->setGeometry(Px(kRightSide), Px(480), Px(6375), Px(1335));
    Combo1 = new QComboBox(Frame1);
    Combo1->setObjectName("Combo1");
    Combo1->setGeometry(Px(120), Px(300), Px(6135), Px(315));
    List1 = new QListWidget(this);
    List1->setObjectName("List1");
    List1->hide();
    List2 = new QListWidget(this);
    List2->setObjectName("List2");
    List2->hide();

    NextButton = Button(this, "NextButton", "Next", kRightSide + 1080, 1270);
    Previous = Button(this, "Previous", "Previous", kRightSide + 4080, 1270);
    NextButton->raise();
    Previous->raise();
    Enter = Button(this, "Enter", "Enter", kRightSide + 1080, 1920);
    Save = Button(this, "Save", "Save", kRightSide + 4080, 1920);
    Update = Button(this, "Update", "Update", kRightSide + 1080, 2350);
    SchedOK = Button(this, "SchedOK", "Save/Exit", kRightSide + 4080, 2350);
    ViewSched = Button(this, "ViewSched", "View...", kRightSide + 1080, 2780);
    SchedCancel = Button(this, "SchedCancel", "Cancel", kRightSide + 4080, 2780);
    SchedCancel->setDefault(true);

    Frame2 = new QGroupBox("Schedule Controls", this);
    Frame2->setObjectName("Frame2");
    Frame2->setGeometry(Px(kRightSide), Px(3240), Px(6375), Px(4455));
    Grid = new QTableWidget(Frame2);
    Grid->setObjectName("MaData");
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    (new QVBoxLayout(Frame2))->addWidget(Grid);
    Frame2->hide();
    View = Button(this, "View", "Show Controls...", kRightSide + 3960, 7800, 1695, 300);
    PrintControl = Button(this, "PrintControl", "Print Controls", kRightSide + 3960, 8160, 1695, 300);
    ViewVal = Button(this, "ViewVal", "View Validation...", kRightSide + 3960, 8520, 1695, 300);
    connect(ViewSched, &QPushButton::clicked, this, &SchedEnt::ViewSched_Click);

    connect(Combo1, &QComboBox::activated, this, &SchedEnt::Combo1_Click);
    connect(NextButton, &QPushButton::clicked, this, &SchedEnt::NextButton_Click);
    connect(Previous, &QPushButton::clicked, this, &SchedEnt::Previous_Click);
    connect(Enter, &QPushButton::clicked, this, &SchedEnt::Enter_Click);
    connect(Update, &QPushButton::clicked, this, &SchedEnt::Update_Click);
    connect(Save, &QPushButton::clicked, this, &SchedEnt::Save_Click);
    connect(SchedOK, &QPushButton::clicked, this, &SchedEnt::SchedOK_Click);
    connect(SchedCancel, &QPushButton::clicked, this, &SchedEnt::SchedCancel_Click);
    connect(View, &QPushButton::clicked, this, &SchedEnt::View_Click);
    connect(PrintControl, &QPushButton::clicked, this, &SchedEnt::PrintControl_Click);
    connect(ViewVal, &QPushButton::clicked, this, &SchedEnt::ViewVal_Click);
}

bool SchedEnt::Load() {
    SessionState& s = Session();
    BeginBusy();
    SetBusyText("  Loading schedules files - please wait...   ");
    SetBusyProgress(5);
    try {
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
        const QSignalBlocker block(Combo1);
        for (const SchedListEntry& e : sections_) {
            Combo1->addItem(QString::fromStdString(e.caption));
            List1->addItem(QString::number(e.firstRow));
            List2->addItem(QString::number(e.section));
        }
    }
    s.SchedSection = 1;
    Combo1_Click(0);
    SchedCancel->setFocus();
    return true;
}

void SchedEnt::Open(QWidget* parent) { OpenLoaded<SchedEnt>(parent); }

void SchedEnt::ShowControlTotal() {
    Text4->setText(QString::fromStdString(ControlTotalText(ControlTotal(MaData))));
}

void SchedEnt::Combo1_Click(int index) {
    if (index < 0 || index >= static_cast<int>(sections_.size())) return;
    {
        const QSignalBlocker block(Combo1);
        Combo1->setCurrentIndex(index);
    }
    List1->setCurrentRow(index);
    List2->setCurrentRow(index);
    Session().SchedSection = sections_[index].section;
    DisplaySection();
}

void SchedEnt::NextButton_Click() { Combo1_Click(Combo1->currentIndex() + 1); }
void SchedEnt::Previous_Click() { Combo1_Click(Combo1->currentIndex() - 1); }

void SchedEnt::DisplaySection() {
    SessionState& s = Session();
    const int at = Combo1->currentIndex();
    Previous->setEnabled(at > 0);
    NextButton->setEnabled(at < Combo1->count() - 1);
    Update->setEnabled(false);
    for (int k = 1; k <= kSlots; ++k) Lines[k].Show(false, false);
    s.FirstRow = sections_[at].firstRow;
    s.LastRow = s.FirstRow + mahead::kScheduleLines - 1;
    // The section's heading and name rows stand above its first line.
    Heading->setText(HeadText(MaHead, s.FirstRow - 2));
    Section->setText(HeadText(MaHead, s.FirstRow - 1));
    s.LineCounter = 1;
    for (int k = 1; k <= kSlots; ++k) {
        const int row = s.FirstRow - 1 + k;
        LineSlot& line = Lines[k];
        const bool spacer = CellText(MaHead, ShLines.At(row, sh_col::Flag)) == "Space";
        if (spacer || CellText(MaHead, ShLines.At(row, sh_col::Used)) != "Not Used") {
            line.Show(true, !spacer);
            ++s.LineCounter;
        }
        line.Place(300 * (s.LineCounter + 1));
        line.Label4->setText(QString::fromStdString(CellText(MaData, ShCell(row, sh::Text))));
        line.Text1->setText(QString::fromStdString(
            NumberText(std::nearbyint(CellNumber(MaData, ShCell(row, sh::Ledger))))));
        line.Text2->setText(ShFigure(MaData, row, sh::Entry));
        ShowTotal(line.Text3, CellNumber(MaData, ShCell(row, sh::Total)));
        line.Text2->setEnabled(false);
    }
    for (int k = 1; k <= kSlots; ++k) SelectFirst20(Lines[k].Text2);
}

void SchedEnt::SetBrowse(bool browse) {
    for (QWidget* w : std::initializer_list<QWidget*>{NextButton, Previous, Enter, View, ViewSched,
                                                      PrintControl, Save, SchedOK, SchedCancel,
                                                      Combo1})
        w->setEnabled(browse);
    Update->setEnabled(!browse);
}

void SchedEnt::Enter_Click() {
    SetBrowse(false);
    for (int k = 1; k <= kSlots; ++k) {
        Lines[k].Text2->setEnabled(true);
        SelectFirst20(Lines[k].Text2);
    }
    for (int k = 1; k <= kSlots; ++k) {
        if (!Lines[k].Text2->isHidden()) {
            Lines[k].Text2->setFocus();
            break;
        }
    }
}

// A box that holds no amount refuses the whole update, and the entry goes on.
void SchedEnt::Update_Click() {
    SessionState& s = Session();
    const int count = s.LastRow - s.FirstRow + 1;
    const auto amounts = TypedAmounts(Lines, count, "Schedule Entry");
    if (!amounts) return;
    SetBrowse(true);
    for (int k = 1; k <= count; ++k)
        if ((*amounts)[k]) SetCellNumber(MaData, ShCell(s.FirstRow - 1 + k, sh::Entry), *(*amounts)[k]);
    MaData.Recalc();
    ShowControlTotal();
    if (s.LayoutGroup == "Dravel") {
        for (const std::string& m : BadDebtDifferences(MaData, Heading->text().toStdString(),
                                                       Section->text().toStdString()))
            s.Answer = std::to_string(
                TheDialogs().Msg(m, "Entry Difference", Buttons::OK, Icon::Exclamation));
    }
    s.SubMode = "Update";
    DisplaySection();
}

}  // namespace corvanel
