#include "consolidation/cons_settings_window.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <exception>
#include <string>

#include "consolidation/cons_settings.h"
#include "platform/company_lock.h"
#include "platform/dialogs.h"
#include "platform/named.h"
#include "platform/ui_text.h"
#include "session/busy.h"
#include "session/session_state.h"

namespace corvanel {

namespace {

constexpr const char* kCaption = "Consolidation Settings";
constexpr int kLeftHalf = 13;  // departments 1-13 down the left, 14-25 down the right

QString Q(const std::string& s) { return QString::fromStdString(s); }
QString Index(int i) { return "(" + QString::number(i) + ")"; }

QFrame* VerticalLine(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

}  // namespace

ConsSet::ConsSet(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint) {
    setObjectName("ConsSet");
    setWindowTitle(kCaption);
    SSTab1 = Named(new QTabWidget(this), "SSTab1");

    // Tab 0: departments, each row a box to consolidate and its two-page box.
    auto* departments = new QWidget;
    auto* dg = new QGridLayout(departments);
    dg->addWidget(Named(new QLabel("Click the boxes to left of names to select reports to consolidate",
                                   departments), "Label3"), 0, 0, 1, 5);
    Label10 = Named(new QLabel("Print on 2 Pages", departments), "Label10");
    Label2 = Named(new QLabel("Print on 2 Pages", departments), "Label2");
    dg->addWidget(Label10, 1, 1);
    dg->addWidget(Label2, 1, 4);
    dg->addWidget(VerticalLine(departments), 1, 2, kLeftHalf + 1, 1);
    for (int d = 1; d <= 25; ++d) {
        Check[d - 1] = Named(new QCheckBox(departments), "Check" + Index(d));
        Check2[d - 1] = Named(new QCheckBox(departments), "Check2" + Index(d));
        const int row = 2 + (d <= kLeftHalf ? d - 1 : d - 1 - kLeftHalf);
        const int col = d <= kLeftHalf ? 0 : 3;
        dg->addWidget(Check[d - 1], row, col);
        dg->addWidget(Check2[d - 1], row, col + 1, Qt::AlignHCenter);
    }
    Label15 = Named(new QLabel("NB - Reports will print on 1 pages unless boxes are checked to print on 2 pages",
                               departments), "Label15");
    dg->addWidget(Label15, 2 + kLeftHalf, 0, 1, 5);

    // Tab 1: schedules, hidden until named.
    auto* schedules = new QWidget;
    auto* sg = new QGridLayout(schedules);
    sg->addWidget(Named(new QLabel("Select schedules to consolidate", schedules), "Label4"), 0, 0, 1, 2);
    for (int s = 1; s <= 12; ++s) {
        Check1[s - 1] = Named(new QCheckBox(schedules), "Check1" + Index(s));
        Check1[s - 1]->setVisible(false);
        sg->addWidget(Check1[s - 1], 1 + (s - 1) % 6, (s - 1) / 6);
    }
    sg->setRowStretch(7, 1);

    // Tab 2: the names of the consolidated department reports.
    auto* names = new QWidget;
    auto* ng = new QGridLayout(names);
    ng->addWidget(Named(new QLabel("Change department name", names), "Label5"), 0, 0, 1, 4);
    for (int d = 1; d <= 25; ++d) {
        const QString caption = d <= 21 ? "Dept " + QString::number(d) : "Summary " + QString::number(d - 21);
        Label1[d - 1] = Named(new QLabel(caption, names), "Label1" + Index(d));
        Text1[d - 1] = Named(new QLineEdit(names), "Text1" + Index(d));
        const int row = 1 + (d <= kLeftHalf ? d - 1 : d - 1 - kLeftHalf);
        const int col = d <= kLeftHalf ? 0 : 2;
        ng->addWidget(Label1[d - 1], row, col);
        ng->addWidget(Text1[d - 1], row, col + 1);
    }

    SSTab1->addTab(departments, "Department Selection");
    SSTab1->addTab(schedules, "Schedule Selection");
    SSTab1->addTab(names, "Department Names");

    OK = Named(new QPushButton("Save", this), "OK");
    Cancel = Named(new QPushButton("Cancel", this), "Cancel");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OK);
    buttons->addWidget(Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SSTab1);
    layout->addLayout(buttons);
    setFixedSize(10125 / 15, 7035 / 15);

    connect(OK, &QPushButton::clicked, this, &ConsSet::OK_Click);
    connect(Cancel, &QPushButton::clicked, this, &ConsSet::Cancel_Click);
}

bool ConsSet::Load() {
    const SessionState& s = Session();
    SSTab1->setCurrentIndex(0);
    ConsolidationSettings settings;
    try {
        read_.Read(Param, s.CompanyFolder + "maparam.vts");
        read_.Read(MaCons, s.CompanyFolder + "macons.vts");
        settings = ReadConsolidationSettings(Param, MaCons);
    } catch (const std::exception& e) {
        TheDialogs().Msg(e.what(), kCaption, Buttons::OK, Icon::Critical);
        return false;
    }
    for (int d = 1; d <= 25; ++d) {
        const ConsDepartment& dep = settings.departments[d - 1];
        QCheckBox* check = Check[d - 1];
        QCheckBox* twoPages = Check2[d - 1];
        check->setText(LiteralText(dep.caption));
        check->setChecked(dep.consolidated);
        check->setEnabled(dep.choosable);
        twoPages->setEnabled(dep.choosable);
        twoPages->setChecked(dep.twoPages);
        twoPages->setVisible(settings.twoPagePrinting);
        if (dep.enabled) {
            Label1[d - 1]->setText(Q(dep.label));
        } else {
            Label1[d - 1]->clear();
            Label1[d - 1]->setEnabled(false);
            Text1[d - 1]->setEnabled(false);
        }
        Text1[d - 1]->setText(Q(dep.name));
    }
    Label10->setVisible(settings.twoPagePrinting);
    Label2->setVisible(settings.twoPagePrinting);
    Label15->setVisible(settings.twoPagePrinting);
    for (int k = 1; k <= 12; ++k) {
        const ConsSchedule& sch = settings.schedules[k - 1];
        if (!sch.name.empty()) {
            Check1[k - 1]->setText(LiteralText(sch.name));
            Check1[k - 1]->setVisible(true);
        }
        Check1[k - 1]->setChecked(sch.consolidated);
    }
    return true;
}

void ConsSet::OK_Click() {
    ConsolidationSettings settings;
    for (int d = 1; d <= 25; ++d) {
        ConsDepartment& dep = settings.departments[d - 1];
        dep.consolidated = Check[d - 1]->isChecked();
        dep.twoPages = Check2[d - 1]->isChecked();
        dep.name = Text1[d - 1]->text().toStdString();
    }
    for (int k = 1; k <= 12; ++k) settings.schedules[k - 1].consolidated = Check1[k - 1]->isChecked();

    CompanyLock lock;
    if (!BeginWindowSave(lock, read_, Session().CompanyFolder, "Consolidation Settings", kCaption))
        return;
    BeginBusy();
    SetBusyText("  Saving files - please wait...   ");
    try {
        ApplyConsolidationSettings(settings, Param, MaCons);
        SaveConsolidationBooks(Param, MaCons, Session().CompanyFolder);
    } catch (const std::exception& e) {
        EndBusy();
        // Neither workbook was written; the window stays open with what was chosen, and a
        // second Save writes every setting again from the controls.
        TheDialogs().Msg(std::string("The consolidation settings were not saved: ") + e.what(), kCaption,
                         Buttons::OK, Icon::Critical);
        return;
    }
    EndBusy();
    accept();
}

void ConsSet::Cancel_Click() { reject(); }

void ShowConsolidationSettings(QWidget* parent) {
    ConsSet window(parent);
    if (!window.Load()) return;
    TheDialogs().ShowModal(window);
}

}  // namespace corvanel
