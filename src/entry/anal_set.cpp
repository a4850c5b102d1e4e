/*
 * Edits the 30 account analysis headings and the current site's choice among them, on two tabs.
 * Load fills the boxes from maparam.vts and notes the file's state; OnSaveClicked gathers them
 * into one AnalysisSettings, takes the company lock, checks that state and hands over to
 * SaveAnalysisSettings. Index i stands for report i + 1 in both arrays, here and in the settings.
 */
#include "entry/anal_set.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <exception>

#include "entry/anal_settings.h"
#include "entry/entry_support.h"
#include "platform/company_lock.h"
#include "platform/book.h"
#include "platform/dialogs.h"
#include "platform/ui_text.h"
#include "platform/wait_pointer.h"
#include "session/session_state.h"

namespace corvanel {

namespace {
constexpr const char* kTitle = "Account Analysis Settings";

}  // namespace

AnalysisSettingsWindow::AnalysisSettingsWindow(QWidget* parent) : QDialog(parent) { Build(); }
AnalysisSettingsWindow::~AnalysisSettingsWindow() = default;

void AnalysisSettingsWindow::Build() {
    EntryFrame(*this, "AnalSet", kTitle);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName("SSTab1");

    auto* print = new QWidget;
    auto* printGrid = new QGridLayout(print);
    auto* selectLabel = new QLabel("Select account analysis reports to print", print);
    selectLabel->setObjectName("Label1");
    printGrid->addWidget(selectLabel, 0, 0, 1, 2);
    auto* heads = new QWidget;
    auto* headGrid = new QGridLayout(heads);
    auto* headingsLabel = new QLabel("Enter account analysis headings in appropriate boxes", heads);
    headingsLabel->setObjectName("Label2");
    headGrid->addWidget(headingsLabel, 0, 0, 1, 4);
    // One pass builds both tabs, filling downwards in two blocks of 15. For i = 17 the check box
    // goes to row 3, column 1 of its grid, and the label and edit box to row 3, columns 2 and 3 of
    // theirs, labelled Sheet 18.
    for (int i = 0; i < 30; ++i) {
        const QString n = "(" + QString::number(i) + ")";
        reportChecks_[i] = new QCheckBox(print);
        reportChecks_[i]->setObjectName("Check1" + n);
        printGrid->addWidget(reportChecks_[i], 1 + i % 15, i / 15);
        auto* sheet = new QLabel("Sheet " + QString::number(i + 1), heads);
        sheet->setObjectName("Label3" + n);
        headingEdits_[i] = new QLineEdit(heads);
        headingEdits_[i]->setObjectName("Text1" + n);
        headGrid->addWidget(sheet, 1 + i % 15, 2 * (i / 15));
        headGrid->addWidget(headingEdits_[i], 1 + i % 15, 2 * (i / 15) + 1);
    }
    tabs_->addTab(print, "Report Print Selection");
    tabs_->addTab(heads, "Report Headings");

    saveButton_ = EntryButton(this, "Save", "Save");
    cancelButton_ = EntryButton(this, "Cancel", "Cancel");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(saveButton_);
    buttons->addWidget(cancelButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addLayout(buttons);

    connect(saveButton_, &QPushButton::clicked, this, &AnalysisSettingsWindow::OnSaveClicked);
    connect(cancelButton_, &QPushButton::clicked, this, &AnalysisSettingsWindow::OnCancelClicked);
}

bool AnalysisSettingsWindow::Load() {
    Book param;
    // Noted before the file is read, so a change made between the two steps still counts as a
    // change when saving.
    read_.Note(Session().CompanyFolder + "maparam.vts");
    if (!ReadCompanyParam(param, kTitle)) return false;
    const AnalysisSettings settings = ReadAnalysisSettings(param, Session().SiteNumber);
    for (int i = 0; i < 30; ++i) {
        const QString heading = QString::fromStdString(settings.headings[i]);
        headingEdits_[i]->setText(heading);
        // Qt takes an ampersand in a check box's text as a shortcut mark, so the caption goes
        // through LiteralText while the edit box gets the heading as it is.
        reportChecks_[i]->setText(LiteralText(heading));
        reportChecks_[i]->setChecked(settings.used[i]);
    }
    tabs_->setCurrentIndex(0);
    return true;
}

void AnalysisSettingsWindow::Open(QWidget* parent) { OpenLoaded<AnalysisSettingsWindow>(parent); }

void AnalysisSettingsWindow::OnSaveClicked() {
    AnalysisSettings settings;
    // Takes all 30 rows, changed or not. The captions on the print tab keep the old headings while
    // the user types, as the settings come from the edit boxes.
    for (int i = 0; i < 30; ++i) {
        settings.headings[i] = headingEdits_[i]->text().toStdString();
        settings.used[i] = reportChecks_[i]->isChecked();
    }
    // Stays in scope to the end of the function, so the check and the write of the three workbooks
    // share one lock.
    CompanyLock lock;
    // A refusal leaves the window open with what was typed.
    if (!BeginWindowSave(lock, read_, Session().CompanyFolder, "Analysis Settings", kTitle)) return;
    try {
        // Declared inside the try block so that the hourglass is gone before the failure message
        // is shown.
        WaitPointer wait;
        SaveAnalysisSettings(settings, Session());
    } catch (const std::exception& e) {
        Tell(std::string("The settings could not be saved - ") + e.what(), kTitle);
        return;
    }
    // Reached only after a complete save; the failure paths return and keep the window open.
    accept();
}

void AnalysisSettingsWindow::OnCancelClicked() { reject(); }

}  // namespace corvanel
