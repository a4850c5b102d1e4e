/*
 * Lets the user choose account analysis reports, a form and a number of copies, and sends them to
 * PrintAnalysisReports as one AnalysisPrintJob. Load must succeed before the window is shown: it
 * takes the page setup and the site's reports from the parameter workbook and fills reports_ in
 * step with the rows of the list. OK checks the entries, passes the report's heading and the
 * copies through the session, and then tells where any saved prints are. The window stays open
 * after printing, so another report can follow.
 */
#include "entry/print_anal.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <exception>

#include "entry/anal_print.h"
#include "entry/entry_support.h"
#include "platform/book.h"
#include "platform/dialogs.h"
#include "platform/wait_pointer.h"
#include "printing/page_setup.h"
#include "printing/print_kind.h"
#include "printing/print_margins.h"
#include "session/session_state.h"
#include "workbooks/maanal.h"
#include "workbooks/maparam.h"

namespace corvanel {

namespace {

constexpr const char* kTitle = "Print Account Analysis Reports";

}  // namespace

PrintAnalysisWindow::PrintAnalysisWindow(QWidget* parent) : QDialog(parent) { Build(); }
PrintAnalysisWindow::~PrintAnalysisWindow() = default;

void PrintAnalysisWindow::Build() {
    EntryFrame(*this, "PrintAnal", kTitle);
    reportListLabel_ = new QLabel("Select report to print", this);
    reportListLabel_->setObjectName("Label1");
    reportList_ = new QListWidget(this);
    reportList_->setObjectName("Depts");
    printAllCheck_ = new QCheckBox("Print all reports", this);
    printAllCheck_->setObjectName("PrintAll");
    formsFrame_ = new QGroupBox(this);
    formsFrame_->setObjectName("Frame1");
    monthlyOption_ = new QRadioButton("Print monthly reports", formsFrame_);
    monthlyOption_->setObjectName("Option1");
    cumulativeOption_ = new QRadioButton("Print cumulative reports", formsFrame_);
    cumulativeOption_->setObjectName("Option2");
    bothOption_ = new QRadioButton("Print both", formsFrame_);
    bothOption_->setObjectName("Option3");
    monthlyOption_->setChecked(true);
    auto* options = new QVBoxLayout(formsFrame_);
    for (QRadioButton* o : {monthlyOption_, cumulativeOption_, bothOption_}) options->addWidget(o);
    copiesLabel_ = new QLabel("Number of copies", this);
    copiesLabel_->setObjectName("Label2");
    copiesEdit_ = new QLineEdit("1", this);
    copiesEdit_->setObjectName("Text1");
    okButton_ = EntryButton(this, "OK", "OK");
    cancelButton_ = EntryButton(this, "Cancel", "Cancel");
    pageSetupButton_ = EntryButton(this, "Margins", "Page Setup...");

    auto* grid = new QGridLayout(this);
    grid->addWidget(reportListLabel_, 0, 0);
    // The list spans rows 1 to 4 beside the options and copies; the buttons take row 5 across both
    // columns.
    grid->addWidget(reportList_, 1, 0, 4, 1);
    grid->addWidget(printAllCheck_, 0, 1);
    grid->addWidget(formsFrame_, 1, 1);
    auto* copies = new QHBoxLayout;
    copies->addWidget(copiesLabel_);
    copies->addWidget(copiesEdit_);
    grid->addLayout(copies, 2, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {okButton_, cancelButton_, pageSetupButton_}) buttons->addWidget(b);
    grid->addLayout(buttons, 5, 0, 1, 2);

    connect(printAllCheck_, &QCheckBox::clicked, this, &PrintAnalysisWindow::OnPrintAllClicked);
    connect(okButton_, &QPushButton::clicked, this, &PrintAnalysisWindow::OnOkClicked);
    connect(cancelButton_, &QPushButton::clicked, this, &PrintAnalysisWindow::OnCancelClicked);
    connect(pageSetupButton_, &QPushButton::clicked, this,
            &PrintAnalysisWindow::OnPageSetupClicked);
}

// Meant to run once per window, since it appends to reportList_ and reports_ without clearing
// them.
bool PrintAnalysisWindow::Load() {
    SessionState& s = Session();
    Book param;
    if (!ReadCompanyParam(param, kTitle)) return false;
    printing::LoadPageSetup(param, printing::PageSetupColumn(printing::PrintKind::AccountAnalysis));
    using maparam::AnalysisTable;
    for (int r = 1; r <= maanal::kReports; ++r) {
        // Only an exact "Y" in the site's column lists a report. The two additions below must stay
        // paired, as the row is the index into reports_: if only reports 2 and 5 are marked, rows
        // 0 and 1 stand for them, and choosing row 1 prints reports_[1], which is 5.
        if (CellText(param, AnalysisTable.Site(r, s.SiteNumber)) != "Y") continue;
        reportList_->addItem(QString::fromStdString(CellText(param, AnalysisTable.Heading(r))));
        reports_.push_back(r);
    }
    // The menu's check reads mahead.vts; the list is maparam.vts's, which may differ.
    if (reports_.empty()) {
        SetupError("There are no reports setup in [utilities] [account analysis settings]");
        return false;
    }
    reportList_->setCurrentRow(0);
    return true;
}

void PrintAnalysisWindow::Open(QWidget* parent) { OpenLoaded<PrintAnalysisWindow>(parent); }

// The page-setup window edits the account-analysis column; its OK stores the values in
// maparam.vts and in the session's page setup, which the next print here uses.
void PrintAnalysisWindow::OnPageSetupClicked() {
    // Caught here because an exception must not pass out of a slot into Qt's event loop.
    try {
        printing::ShowPrintMargins(printing::PrintKind::AccountAnalysis);
    } catch (const std::exception& e) {
        Tell(std::string("The page setup could not be read - ") + e.what(), kTitle);
    }
}

void PrintAnalysisWindow::OnPrintAllClicked() {
    // The signal comes after the box has changed, so isChecked already gives the new state.
    const bool one = !printAllCheck_->isChecked();
    reportList_->setEnabled(one);
    reportListLabel_->setEnabled(one);
}

// The chosen report is printed by its number, so that two reports with one heading, or an
// empty heading, print only the one chosen.
void PrintAnalysisWindow::OnOkClicked() {
    SessionState& s = Session();
    const std::optional<int> copies = ParseCopies(copiesEdit_->text().toStdString());
    // This tests for a missing value, not for zero: a parsed 0 passes on to the job.
    if (!copies) {
        Tell("The number of copies must be a whole number from 0 to 99", kTitle);
        return;
    }
    AnalysisPrintJob job;
    job.copies = *copies;
    // Monthly is the fallback when neither of the other two options is checked.
    job.forms = bothOption_->isChecked()   ? AnalysisForms::Both
                : cumulativeOption_->isChecked() ? AnalysisForms::Cumulative
                                       : AnalysisForms::Monthly;
    if (printAllCheck_->isChecked()) {
        // The row selected in the disabled list plays no part here; the reports go in ascending
        // number order, as Load collected them.
        job.reports = reports_;
    } else {
        const int at = reportList_->currentRow();
        // currentRow is -1 when the list has no current row, so this check must come before
        // reports_ is indexed.
        if (at < 0 || at >= static_cast<int>(reports_.size())) {
            Tell("Select the report to print", kTitle);
            return;
        }
        job.reports = {reports_[at]};
        // The heading is lent to the session for the length of the print; both the failure path
        // and the normal end clear it again.
        s.DeptName = reportList_->item(at)->text().toStdString();
    }
    s.Copies = job.copies;
    std::vector<std::string> pdfs;
    try {
        // The wait object lives only within the try block, so it is gone before a message of
        // failure or success appears.
        WaitPointer wait;
        pdfs = PrintAnalysisReports(job, s);
    } catch (const std::exception& e) {
        s.DeptName = "";
        Tell(std::string("The reports could not be printed - ") + e.what(), kTitle);
        return;
    }
    s.DeptName = "";
    // One file is named in full; for several, only the folder of the first is given. An empty
    // result shows no message.
    if (pdfs.size() == 1)
        Tell("The print has been saved as - " + pdfs.front(), kTitle, Icon::Information);
    else if (pdfs.size() > 1)
        Tell("The prints have been saved in - " +
                 QFileInfo(QString::fromStdString(pdfs.front())).absolutePath().toStdString(),
             kTitle, Icon::Information);
}

void PrintAnalysisWindow::OnCancelClicked() { reject(); }

}  // namespace corvanel
