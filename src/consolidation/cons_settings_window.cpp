/*
 * Lets the user edit a company's consolidation settings in a modal window. The constructor only
 * builds empty controls; Load reads the two workbooks and fills them, and must succeed before the
 * window is shown. Until Save, edits live in the controls alone. Save gathers them into a fresh
 * settings struct, passes the check against the files as read, applies the struct to the books
 * held by the window and writes both. A failed save leaves the window open.
 */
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
// Gives the bracketed number used in object names: 3 makes "(3)", so the third department box is
// "Check(3)".
QString Index(int i) { return "(" + QString::number(i) + ")"; }

QFrame* VerticalLine(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

}  // namespace

ConsolidationSettingsWindow::ConsolidationSettingsWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::CustomizeWindowHint) {
    setObjectName("ConsSet");
    setWindowTitle(kCaption);
    tabs_ = Named(new QTabWidget(this), "SSTab1");

    // Tab 0: departments, each row a box to consolidate and its two-page box.
    auto* departments = new QWidget;
    auto* dg = new QGridLayout(departments);
    dg->addWidget(Named(new QLabel("Click the boxes to left of names to select reports to consolidate",
                                   departments), "Label3"), 0, 0, 1, 5);
    leftTwoPagesLabel_ = Named(new QLabel("Print on 2 Pages", departments), "Label10");
    rightTwoPagesLabel_ = Named(new QLabel("Print on 2 Pages", departments), "Label2");
    dg->addWidget(leftTwoPagesLabel_, 1, 1);
    dg->addWidget(rightTwoPagesLabel_, 1, 4);
    // Starts at the heading row and spans 14 rows: the heading and the 13 departments of the left
    // half.
    dg->addWidget(VerticalLine(departments), 1, 2, kLeftHalf + 1, 1);
    for (int d = 1; d <= 25; ++d) {
        consolidateChecks_[d - 1] = Named(new QCheckBox(departments), "Check" + Index(d));
        twoPageChecks_[d - 1] = Named(new QCheckBox(departments), "Check2" + Index(d));
        // Rows 0 and 1 hold the instruction and the headings. Department 13 lands on row 14,
        // column 0; department 14 starts the right half at row 2, column 3; department 25 ends it
        // at row 13.
        const int row = 2 + (d <= kLeftHalf ? d - 1 : d - 1 - kLeftHalf);
        const int col = d <= kLeftHalf ? 0 : 3;
        dg->addWidget(consolidateChecks_[d - 1], row, col);
        dg->addWidget(twoPageChecks_[d - 1], row, col + 1, Qt::AlignHCenter);
    }
    footnoteLabel_ = Named(
        new QLabel("NB - Reports will print on 1 pages unless boxes are checked to print on 2 pages", departments),
        "Label15");
    // Row 15, just under department 13, the last row of the longer left half.
    dg->addWidget(footnoteLabel_, 2 + kLeftHalf, 0, 1, 5);

    // Tab 1: schedules, hidden until named.
    auto* schedules = new QWidget;
    auto* sg = new QGridLayout(schedules);
    sg->addWidget(Named(new QLabel("Select schedules to consolidate", schedules), "Label4"), 0, 0, 1, 2);
    for (int s = 1; s <= 12; ++s) {
        scheduleChecks_[s - 1] = Named(new QCheckBox(schedules), "Check1" + Index(s));
        // Hidden explicitly, so that showing the page does not bring the box up; Load shows those
        // whose schedule has a name.
        scheduleChecks_[s - 1]->setVisible(false);
        // Fills two columns of six: schedule 6 goes to row 6, column 0, and schedule 7 to row 1,
        // column 1.
        sg->addWidget(scheduleChecks_[s - 1], 1 + (s - 1) % 6, (s - 1) / 6);
    }
    // The empty row below the boxes takes the spare height, which keeps them together at the top.
    sg->setRowStretch(7, 1);

    // Tab 2: the names of the consolidated department reports.
    auto* names = new QWidget;
    auto* ng = new QGridLayout(names);
    ng->addWidget(Named(new QLabel("Change department name", names), "Label5"), 0, 0, 1, 4);
    for (int d = 1; d <= 25; ++d) {
        // Numbers above 21 are summaries counted afresh: 22 reads "Summary 1" and 25 "Summary 4".
        // Load replaces or clears this text.
        const QString caption = d <= 21 ? "Dept " + QString::number(d) : "Summary " + QString::number(d - 21);
        departmentLabels_[d - 1] = Named(new QLabel(caption, names), "Label1" + Index(d));
        nameEdits_[d - 1] = Named(new QLineEdit(names), "Text1" + Index(d));
        // Same split as the first tab, but one row higher because there is no heading row:
        // department 14 goes to row 1, column 2.
        const int row = 1 + (d <= kLeftHalf ? d - 1 : d - 1 - kLeftHalf);
        const int col = d <= kLeftHalf ? 0 : 2;
        ng->addWidget(departmentLabels_[d - 1], row, col);
        ng->addWidget(nameEdits_[d - 1], row, col + 1);
    }

    // The order of these calls sets the tab numbers; Load opens on number 0, the departments.
    tabs_->addTab(departments, "Department Selection");
    tabs_->addTab(schedules, "Schedule Selection");
    tabs_->addTab(names, "Department Names");

    saveButton_ = Named(new QPushButton("Save", this), "OK");
    cancelButton_ = Named(new QPushButton("Cancel", this), "Cancel");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(saveButton_);
    buttons->addWidget(cancelButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addLayout(buttons);
    // Works out to 675 by 469 pixels; both divisions are exact.
    setFixedSize(10125 / 15, 7035 / 15);

    connect(saveButton_, &QPushButton::clicked, this, &ConsolidationSettingsWindow::OnSaveClicked);
    connect(cancelButton_, &QPushButton::clicked, this, &ConsolidationSettingsWindow::OnCancelClicked);
}

// Meant to run once on a newly built window: it disables controls and shows schedule boxes but has
// no step that undoes either.
bool ConsolidationSettingsWindow::Load() {
    const SessionState& s = Session();
    tabs_->setCurrentIndex(0);
    ConsolidationSettings settings;
    try {
        // Both books are read through read_, the same object that Save later hands to
        // BeginWindowSave for its check.
        read_.Read(params_, s.CompanyFolder + "maparam.vts");
        read_.Read(consolidationBook_, s.CompanyFolder + "macons.vts");
        settings = ReadConsolidationSettings(params_, consolidationBook_);
    } catch (const std::exception& e) {
        TheDialogs().Msg(e.what(), kCaption, Buttons::OK, Icon::Critical);
        return false;
    }
    for (int d = 1; d <= 25; ++d) {
        const ConsolidatedDepartment& dep = settings.departments[d - 1];
        QCheckBox* check = consolidateChecks_[d - 1];
        QCheckBox* twoPages = twoPageChecks_[d - 1];
        check->setText(LiteralText(dep.caption));
        check->setChecked(dep.consolidated);
        // A box that may not be chosen still shows its stored flag, and Save reads it back, so the
        // flag survives unchanged.
        check->setEnabled(dep.choosable);
        twoPages->setEnabled(dep.choosable);
        twoPages->setChecked(dep.twoPages);
        twoPages->setVisible(settings.twoPagePrinting);
        if (dep.enabled) {
            departmentLabels_[d - 1]->setText(Q(dep.label));
        } else {
            departmentLabels_[d - 1]->clear();
            // Nobody can type a name for a department that is not enabled, so its edit stays empty
            // and Save stores an empty name.
            departmentLabels_[d - 1]->setEnabled(false);
            nameEdits_[d - 1]->setEnabled(false);
        }
        nameEdits_[d - 1]->setText(Q(dep.name));
    }
    leftTwoPagesLabel_->setVisible(settings.twoPagePrinting);
    rightTwoPagesLabel_->setVisible(settings.twoPagePrinting);
    footnoteLabel_->setVisible(settings.twoPagePrinting);
    for (int k = 1; k <= 12; ++k) {
        const ConsolidatedSchedule& sch = settings.schedules[k - 1];
        if (!sch.name.empty()) {
            scheduleChecks_[k - 1]->setText(LiteralText(sch.name));
            scheduleChecks_[k - 1]->setVisible(true);
        }
        // Set for unnamed schedules too: their boxes stay hidden, but Save reads all twelve and so
        // keeps their flags.
        scheduleChecks_[k - 1]->setChecked(sch.consolidated);
    }
    return true;
}

void ConsolidationSettingsWindow::OnSaveClicked() {
    // Only the fields that ApplyConsolidationSettings writes are filled in; the rest keep their
    // defaults and are not used.
    ConsolidationSettings settings;
    for (int d = 1; d <= 25; ++d) {
        ConsolidatedDepartment& dep = settings.departments[d - 1];
        dep.consolidated = consolidateChecks_[d - 1]->isChecked();
        dep.twoPages = twoPageChecks_[d - 1]->isChecked();
        dep.name = nameEdits_[d - 1]->text().toStdString();
    }
    for (int k = 1; k <= 12; ++k) settings.schedules[k - 1].consolidated = scheduleChecks_[k - 1]->isChecked();

    // Declared at function level so that it lives until the handler returns, past the writing of
    // both files.
    CompanyLock lock;
    // On refusal the window stays open with its controls untouched. The busy state has not begun
    // yet, so there is nothing to end.
    if (!BeginWindowSave(lock, read_, Session().CompanyFolder, "Consolidation Settings", kCaption))
        return;
    BeginBusy();
    SetBusyText("  Saving files - please wait...   ");
    try {
        ApplyConsolidationSettings(settings, params_, consolidationBook_);
        SaveConsolidationBooks(params_, consolidationBook_, Session().CompanyFolder);
    } catch (const std::exception& e) {
        // Ended before the message, so that the user does not answer it under the busy state.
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

// Nothing needs undoing: the edits are only in the controls and in books that go with the window.
void ConsolidationSettingsWindow::OnCancelClicked() { reject(); }

// Builds a new window for each call, so every opening shows the settings as they are on disk. When
// Load fails it has already given its message, and the window is never shown.
void ShowConsolidationSettings(QWidget* parent) {
    ConsolidationSettingsWindow window(parent);
    if (!window.Load()) return;
    TheDialogs().ShowModal(window);
}

}  // namespace corvanel
