#include "entry/print_anal.h"

#include <QApplication>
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
#include "printing/page_setup.h"
#include "printing/print_margins.h"
#include "session/session_state.h"
#include "workbooks/maanal.h"
#include "workbooks/maparam.h"

namespace corvanel {

namespace {

constexpr const char* kTitle = "Print Account Analysis Reports";

}  // namespace

PrintAnal::PrintAnal(QWidget* parent) : QDialog(parent) { Build(); }
PrintAnal::~PrintAnal() = default;

void PrintAnal::Build() {
    EntryFrame(*this, "PrintAnal", kTitle);
    Label1 = new QLabel("Select report to print", this);
    Label1->setObjectName("Label1");
    Depts = new QListWidget(this);
    Depts->setObjectName("Depts");
    PrintAll = new QCheckBox("Print all reports", this);
    PrintAll->setObjectName("PrintAll");
    Frame1 = new QGroupBox(this);
    Frame1->setObjectName("Frame1");
    Option1 = new QRadioButton("Print monthly reports", Frame1);
    Option1->setObjectName("Option1");
    Option2 = new QRadioButton("Print cumulative reports", Frame1);
    Option2->setObjectName("Option2");
    Option3 = new QRadioButton("Print both", Frame1);
    Option3->setObjectName("Option3");
    Option1->setChecked(true);
    auto* options = new QVBoxLayout(Frame1);
    for (QRadioButton* o : {Option1, Option2, Option3}) options->addWidget(o);
    Label2 = new QLabel("Number of copies", this);
    Label2->setObjectName("Label2");
    Text1 = new QLineEdit("1", this);
    Text1->setObjectName("Text1");
    OK = EntryButton(this, "OK", "OK");
    Cancel = EntryButton(this, "Cancel", "Cancel");
    Margins = EntryButton(this, "Margins", "Page Setup...");

    auto* grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(Depts, 1, 0, 4, 1);
    grid->addWidget(PrintAll, 0, 1);
    grid->addWidget(Frame1, 1, 1);
    auto* copies = new QHBoxLayout;
    copies->addWidget(Label2);
    copies->addWidget(Text1);
    grid->addLayout(copies, 2, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {OK, Cancel, Margins}) buttons->addWidget(b);
    grid->addLayout(buttons, 5, 0, 1, 2);

    connect(PrintAll, &QCheckBox::clicked, this, &PrintAnal::PrintAll_Click);
    connect(OK, &QPushButton::clicked, this, &PrintAnal::OK_Click);
    connect(Cancel, &QPushButton::clicked, this, &PrintAnal::Cancel_Click);
    connect(Margins, &QPushButton::clicked, this, &PrintAnal::Margins_Click);
}

bool PrintAnal::Load() {
    SessionState& s = Session();
    Book param;
    if (!ReadCompanyParam(param, kTitle)) return false;
    s.FormMode = "AcctAnal";
    s.ColumnNumber = maparam::page::AcctAnal;
    printing::LoadPageSetup(param, maparam::page::AcctAnal);
    using maparam::AnalysisTable;
    for (int r = 1; r <= maanal::kReports; ++r) {
        if (CellText(param, AnalysisTable.Site(r, s.SiteNumber)) != "Y") continue;
        Depts->addItem(QString::fromStdString(CellText(param, AnalysisTable.Heading(r))));
        reports_.push_back(r);
    }
    // The menu's check reads mahead.vts; the list is maparam.vts's, which may differ.
    if (reports_.empty()) {
        SetupError("There are no reports setup in [utilities] [account analysis settings]");
        return false;
    }
    Depts->setCurrentRow(0);
    return true;
}

void PrintAnal::Open(QWidget* parent) { OpenLoaded<PrintAnal>(parent); }

// The page-setup window edits the account-analysis column; its OK stores the values in
// maparam.vts and in the session's page setup, which the next print here uses.
void PrintAnal::Margins_Click() {
    Session().FormMode = "AcctAnal";
    try {
        printing::ShowPrintMargins();
    } catch (const std::exception& e) {
        Tell(std::string("The page setup could not be read - ") + e.what(), kTitle);
    }
}

void PrintAnal::PrintAll_Click() {
    const bool one = !PrintAll->isChecked();
    Depts->setEnabled(one);
    Label1->setEnabled(one);
}

// The chosen report is printed by its number, so that two reports with one heading, or an
// empty heading, print only the one chosen.
void PrintAnal::OK_Click() {
    SessionState& s = Session();
    const std::optional<int> copies = ParseCopies(Text1->text().toStdString());
    if (!copies) {
        Tell("The number of copies must be a whole number from 0 to 99", kTitle);
        return;
    }
    AnalPrintJob job;
    job.copies = *copies;
    job.forms = Option3->isChecked()   ? AnalForms::Both
                : Option2->isChecked() ? AnalForms::Cumulative
                                       : AnalForms::Monthly;
    if (PrintAll->isChecked()) {
        job.reports = reports_;
    } else {
        const int at = Depts->currentRow();
        if (at < 0 || at >= static_cast<int>(reports_.size())) {
            Tell("Select the report to print", kTitle);
            return;
        }
        job.reports = {reports_[at]};
        s.DeptName = Depts->item(at)->text().toStdString();
    }
    s.Copies = job.copies;
    std::vector<std::string> pdfs;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        pdfs = PrintAnalysisReports(job, s);
    } catch (const std::exception& e) {
        QApplication::restoreOverrideCursor();
        s.DeptName = "";
        Tell(std::string("The reports could not be printed - ") + e.what(), kTitle);
        return;
    }
    QApplication::restoreOverrideCursor();
    s.DeptName = "";
    if (pdfs.size() == 1)
        Tell("The print has been saved as - " + pdfs.front(), kTitle, Icon::Information);
    else if (pdfs.size() > 1)
        Tell("The prints have been saved in - " +
                 QFileInfo(QString::fromStdString(pdfs.front())).absolutePath().toStdString(),
             kTitle, Icon::Information);
}

void PrintAnal::Cancel_Click() { reject(); }

}  // namespace corvanel
