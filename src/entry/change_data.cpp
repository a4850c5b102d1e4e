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

struct ModeInfo {
    const char* mode;
    const char* caption;
    int sheet;
};
constexpr ModeInfo kModes[] = {
    {"Current", "Change Data for Current Year", mahist::kCurrentYear},
    {"LastYear", "Change Data for Last Year", mahist::kLastYear},
    {"Budget", "Change Data for Current Budget", mahist::kBudget},
    {"Schedules", "Change Schedule History", mahist::kWork},
};

}  // namespace

ChgeData::ChgeData(QWidget* parent) : QDialog(parent) { Build(); }
ChgeData::~ChgeData() = default;

void ChgeData::Build() {
    EntryFrame(*this, "ChgeData", "Change Data ");

    Label12 = new QLabel("Enter values as required", this);
    Label12->setObjectName("Label12");
    Label15 = new QLabel("T/Balance Total", this);
    Label15->setObjectName("Label15");
    Label1 = new QLabel("Record Entry", this);
    Label1->setObjectName("Label1");
    auto* months = new QGridLayout;
    months->addWidget(Label1, 0, 1);
    months->addWidget(Label15, 0, 2);
    for (int i = 0; i <= 12; ++i) {
        const QString n = "(" + QString::number(i) + ")";
        Label2[i] = new QLabel(i == 12 ? QString("Total") : "Month " + QString::number(i + 1), this);
        Label2[i]->setObjectName("Label2" + n);
        Text2[i] = Box(this, "Text2" + n, i == 12);
        Text1[i] = Box(this, "Text1" + n, true);
        Text1[i]->setEnabled(false);
        months->addWidget(Label2[i], i + 1, 0);
        months->addWidget(Text2[i], i + 1, 1);
        months->addWidget(Text1[i], i + 1, 2);
        if (i < 12) ReturnMovesOn(Text2[i]);
    }
    Text2[12]->setEnabled(false);

    Frame1 = new QGroupBox("Record Selection", this);
    Frame1->setObjectName("Frame1");
    Record = new QComboBox(Frame1);
    Record->setObjectName("Record");
    Record->setMinimumWidth(Px(5600));
    NextRec = Button(Frame1, "NextRec", "Next");
    Previous = Button(Frame1, "Previous", "Previous");
    auto* f1 = new QVBoxLayout(Frame1);
    f1->addWidget(Record);
    auto* steps = new QHBoxLayout;
    steps->addWidget(NextRec);
    steps->addWidget(Previous);
    f1->addLayout(steps);
    List2 = new QListWidget(this);
    List2->setObjectName("List2");
    List2->hide();

    Frame2 = new QGroupBox("Entry Mode", this);
    Frame2->setObjectName("Frame2");
    Monthly = Button(Frame2, "Monthly", "Monthly");
    Equally = Button(Frame2, "Equally", "Equally");
    Annually = Button(Frame2, "Annually", "Annually");
    Update = Button(Frame2, "Update", "Update");
    auto* f2 = new QHBoxLayout(Frame2);
    for (QPushButton* b : {Monthly, Equally, Annually, Update}) f2->addWidget(b);

    Statistics = Button(this, "Statistics", "Display Statistics");
    TBValues = Button(this, "TBValues", "Display Trial Balance Values");
    Save = Button(this, "Save", "Save");
    Quit = Button(this, "Quit", "Save/Exit");
    Cancel = Button(this, "Cancel", "Cancel");
    Label5 = new QLabel("Note - The trial balance totals for all months must total to zero", this);
    Label5->setObjectName("Label5");

    auto* right = new QVBoxLayout;
    right->addWidget(Frame1);
    right->addWidget(Frame2);
    right->addWidget(Statistics);
    right->addWidget(TBValues);
    right->addStretch();
    auto* saves = new QHBoxLayout;
    for (QPushButton* b : {Save, Quit, Cancel}) saves->addWidget(b);
    right->addLayout(saves);
    auto* grid = new QGridLayout(this);
    grid->addWidget(Label12, 0, 0);
    grid->addLayout(months, 1, 0);
    grid->addLayout(right, 1, 1);
    grid->addWidget(Label5, 2, 0, 1, 2);

    connect(Record, &QComboBox::activated, this, &ChgeData::Record_Click);
    connect(NextRec, &QPushButton::clicked, this, &ChgeData::NextRec_Click);
    connect(Previous, &QPushButton::clicked, this, &ChgeData::Previous_Click);
    connect(Monthly, &QPushButton::clicked, this, &ChgeData::Monthly_Click);
    connect(Update, &QPushButton::clicked, this, &ChgeData::Update_Click);
    connect(Equally, &QPushButton::clicked, this, &ChgeData::Equally_Click);
    connect(Annually, &QPushButton::clicked, this, &ChgeData::Annually_Click);
    connect(Statistics, &QPushButton::clicked, this, &ChgeData::Statistics_Click);
    connect(TBValues, &QPushButton::clicked, this, &ChgeData::TBValues_Click);
    connect(Save, &QPushButton::clicked, this, &ChgeData::Save_Click);
    connect(Quit, &QPushButton::clicked, this, &ChgeData::Quit_Click);
    connect(Cancel, &QPushButton::clicked, this, &ChgeData::Cancel_Click);
}

bool ChgeData::Load() {
    SessionState& s = Session();
    mode_ = s.FormMode;
    const ModeInfo* info = nullptr;
    for (const ModeInfo& m : kModes)
        if (mode_ == m.mode) info = &m;
    if (!info) return false;
    BeginBusy();
    SetBusyText("   Loading files - please wait...   ");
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
    s.SheetNumber = info->sheet;
    if (mode_ == "Budget") {
        MaHist.SetActiveSheet(mahist::kBudget);
        ClearBudgetRows(MaHist);
    } else if (ScheduleMode()) {
        for (QWidget* w : Text1) w->hide();
        for (QWidget* w : {static_cast<QWidget*>(Label15), static_cast<QWidget*>(Label5),
                           static_cast<QWidget*>(Label2[12]), static_cast<QWidget*>(Text2[12]),
                           static_cast<QWidget*>(Annually)})
            w->hide();
        // The work copy of the schedule history.
        CopyValuesBetween(MaData, madata::kData, 1, madata::kFirstMonthTotalCol,
                          madata::kLastScheduleRow, madata::kLastMonthTotalCol, MaHist,
                          mahist::kWork, 1, mahist::kFirstMonthCol);
    }
    s.CurrentRow = s.FirstRow = mahist::kFirstRow;
    s.LastRow = ScheduleMode() ? mahist::kWorkScheduleLastRow : mahist::kLastTrialBalanceRow;
    if (ScheduleMode()) FillList(mahead::kSchedules, mahead::sh_col::Section);
    else FillList(mahead::kLines, mahead::ma_col::Section);

    Statistics->setVisible(!ScheduleMode());
    TBValues->hide();
    Previous->setEnabled(false);
    Update->setEnabled(false);
    for (int i = 0; i < 12; ++i) Text2[i]->setEnabled(false);
    // The schedule months' captions come with the work copy.
    const int captionRow = madata::MonthCaption(1).row;
    for (int i = 0; i < 12; ++i)
        Label2[i]->setText(QString::fromStdString(
            ScheduleMode() ? CellText(MaHist, mahist::Month(mahist::kWork, captionRow, i + 1))
                           : CellText(MaDate, madate::PeriodLabel(i + 1))));
    if (!ScheduleMode()) SetUpCheckRow(MaHist, s.SheetNumber);
    DisplayRecord();
    EndBusy();
    return true;
}

void ChgeData::Open(QWidget* parent) { OpenLoaded<ChgeData>(parent); }

// The list, and its first entry chosen. An empty list leaves nothing to show or change.
void ChgeData::FillList(int sheet, int sectionCol) {
    SessionState& s = Session();
    lines_ = BuildLineList(MaHead, sheet, s.FirstRow, s.LastRow, sectionCol);
    {
        const QSignalBlocker block(Record);
        Record->clear();
        List2->clear();
        for (const LineEntry& e : lines_) {
            Record->addItem(QString::fromStdString(e.text));
            List2->addItem(QString::number(e.code));
        }
    }
    if (!lines_.empty()) s.LastRow = lines_.back().code;
    Record_Click(0);
}

void ChgeData::Record_Click(int index) {
    if (index < 0 || index >= static_cast<int>(lines_.size())) {
        Session().CurrentRow = 0;
        DisplayRecord();
        return;
    }
    {
        const QSignalBlocker block(Record);
        Record->setCurrentIndex(index);
    }
    List2->setCurrentRow(index);
    Session().CurrentRow = lines_[index].code;
    DisplayRecord();
}

void ChgeData::DisplayRecord() {
    const SessionState& s = Session();
    const int at = Record->currentIndex();
    const bool any = !lines_.empty() && s.CurrentRow > 0;
    Previous->setEnabled(any && at > 0);
    NextRec->setEnabled(any && at < Record->count() - 1);
    for (QPushButton* b : {Monthly, Equally, Annually}) b->setEnabled(any);
    Update->setEnabled(false);
    // The twelve months, then the year.
    static_assert(mahist::kYearCol == mahist::kFirstMonthCol + 12);
    for (int i = 0; i <= 12; ++i) {
        const int col = mahist::kFirstMonthCol + i;
        const std::string text =
            any ? MaHist.CellFormattedText(s.SheetNumber, s.CurrentRow, col) : std::string();
        Text2[i]->setText(QString::fromStdString(text));
        if (i < 12) shown_[i] = text;
        if (!ScheduleMode())
            Text1[i]->setText(QString::fromStdString(
                MaHist.CellFormattedText(s.SheetNumber, mahist::kCheckRow, col)));
    }
}

void ChgeData::NextRec_Click() {
    Record_Click(Record->currentIndex() + 1);
    Record->setFocus();
}

void ChgeData::Previous_Click() {
    Record_Click(Record->currentIndex() - 1);
    Record->setFocus();
}

}  // namespace corvanel
