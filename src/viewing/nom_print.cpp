/*
 * Runs the dialog that prints the current site's nominal balances. ShowNomPrint owns the one
 * window: it loads or reuses it, shows it modally and deletes it afterwards unless an export left
 * it loaded. A print run goes from CheckCodes through LoadBalances, which reads the workbooks
 * afresh, to the nomreport routines, which reshape database_ in memory and leave the block
 * selected for PageSetup. Once the window is hidden, a print run ends in Finish or FailEntry,
 * which clear staysLoaded_ so that ShowNomPrint can delete the window. SaveOptions writes the two
 * remembered check boxes back with the rest of params_.
 */
#include "viewing/nom_print.h"

#include <QCheckBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/company_lock.h"
#include "platform/dialogs.h"
#include "platform/named.h"
#include "platform/print_sheet.h"
#include "session/ask.h"
#include "session/busy.h"
#include "session/code_picker.h"
#include "session/session_state.h"
#include "viewing/nominal_report.h"
#include "workbooks/madbase.h"
#include "workbooks/maparam.h"

namespace corvanel {

namespace {

constexpr const char* kCaption = "Print Nominal Balances";
// The codes run from the first to the last MA line.
const std::string kFirstMa = std::to_string(madbase::kFirstListRow);
const std::string kLastMa = std::to_string(madbase::kLastMaRow);

// A QPointer goes null by itself when the window is destroyed, for instance with its parent, so
// the window kept between calls cannot be left dangling.
QPointer<NominalBalancesWindow>& LoadedWindow() {
    static QPointer<NominalBalancesWindow> window;
    return window;
}

}  // namespace

NominalBalancesWindow::NominalBalancesWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::CustomizeWindowHint) {
    setObjectName("NomPrint");
    setWindowTitle(kCaption);
    auto* title = Named(new QLabel("Select Print parameters:", this), "Label6");
    QFont bold("MS Sans Serif");
    bold.setPointSizeF(8.25);
    bold.setBold(true);
    title->setFont(bold);

    auto* frame1 = Named(new QGroupBox(this), "Frame1");
    byMaCodeOption_ = Named(new QRadioButton("Print by MA Code", frame1), "Option1");
    byNominalCodeOption_ = Named(new QRadioButton("Print by Nominal Code", frame1), "Option2");
    auto* f1 = new QVBoxLayout(frame1);
    f1->addWidget(byMaCodeOption_);
    f1->addWidget(byNominalCodeOption_);

    auto* frame2 = Named(new QGroupBox(this), "Frame2");
    startCodeLabel_ = Named(new QLabel("Start MA Code", frame2), "Label3");
    finishCodeLabel_ = Named(new QLabel("Finish MA Code", frame2), "Label4");
    startCodeEdit_ = Named(new QLineEdit(frame2), "Text1");
    finishCodeEdit_ = Named(new QLineEdit(frame2), "Text2");
    pickStartButton_ = Named(new QPushButton("Select...", frame2), "StartMA");
    pickFinishButton_ = Named(new QPushButton("Select...", frame2), "EndMA");
    auto* f2 = new QGridLayout(frame2);
    f2->addWidget(startCodeLabel_, 0, 0);
    f2->addWidget(startCodeEdit_, 0, 1);
    f2->addWidget(pickStartButton_, 0, 2);
    f2->addWidget(finishCodeLabel_, 1, 0);
    f2->addWidget(finishCodeEdit_, 1, 1);
    f2->addWidget(pickFinishButton_, 1, 2);

    zeroBalancesCheck_ = Named(new QCheckBox("Include Zero Balances", this), "Check1");
    monthBalancesCheck_ = Named(new QCheckBox("Show Month Balances", this), "Check2");
    landscapeCheck_ = Named(new QCheckBox("Print Landscape", this), "Check3");
    printButton_ = Named(new QPushButton("Print", this), "PrintBal");
    exportButton_ = Named(new QPushButton("Export...", this), "ExportBal");
    cancelButton_ = Named(new QPushButton("Cancel", this), "Cancel");

    auto* checks = new QVBoxLayout;
    checks->addWidget(zeroBalancesCheck_);
    checks->addWidget(monthBalancesCheck_);
    checks->addWidget(landscapeCheck_);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(printButton_);
    buttons->addWidget(exportButton_);
    buttons->addWidget(cancelButton_);
    auto* bottom = new QHBoxLayout;
    bottom->addLayout(checks, 1);
    bottom->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(frame1);
    layout->addWidget(frame2);
    layout->addLayout(bottom);

    // Each pair starts with the widget the last one ended on; a widget added in the middle needs
    // both neighbouring pairs changed.
    setTabOrder(byMaCodeOption_, byNominalCodeOption_);
    setTabOrder(byNominalCodeOption_, printButton_);
    setTabOrder(printButton_, cancelButton_);
    setTabOrder(cancelButton_, startCodeEdit_);
    setTabOrder(startCodeEdit_, finishCodeEdit_);
    setTabOrder(finishCodeEdit_, pickStartButton_);
    setTabOrder(pickStartButton_, pickFinishButton_);
    setTabOrder(pickFinishButton_, monthBalancesCheck_);
    setTabOrder(monthBalancesCheck_, landscapeCheck_);
    setTabOrder(landscapeCheck_, zeroBalancesCheck_);
    setTabOrder(zeroBalancesCheck_, exportButton_);

    // clicked, unlike toggled, is not sent by setChecked, so Load runs neither option handler; the
    // code fields are enabled from the start, as the MA order needs.
    connect(byMaCodeOption_, &QRadioButton::clicked, this, &NominalBalancesWindow::OnByMaCodeClicked);
    connect(byNominalCodeOption_, &QRadioButton::clicked, this, &NominalBalancesWindow::OnByNominalCodeClicked);
    connect(pickStartButton_, &QPushButton::clicked, this, &NominalBalancesWindow::OnPickStartClicked);
    connect(pickFinishButton_, &QPushButton::clicked, this, &NominalBalancesWindow::OnPickFinishClicked);
    connect(printButton_, &QPushButton::clicked, this, &NominalBalancesWindow::OnPrintClicked);
    connect(exportButton_, &QPushButton::clicked, this, &NominalBalancesWindow::OnExportClicked);
    connect(cancelButton_, &QPushButton::clicked, this, &NominalBalancesWindow::OnCancelClicked);
}

bool NominalBalancesWindow::Load() {
    try {
        read_.Read(params_, Session().CompanyFolder + "maparam.vts");
    } catch (const std::exception& e) {
        Ask(std::string("The company settings could not be read: ") + e.what(), kCaption,
            Buttons::OK, Icon::Exclamation);
        return false;
    }
    // Kept for LoadedFor, by which ShowNomPrint tells whether a window left loaded still belongs
    // to the session's company and site.
    companyFolder_ = Session().CompanyFolder;
    siteFolder_ = Session().SiteFolder;
    // Anything but Y, an empty cell included, leaves the box clear. Zero balances are not
    // remembered, so a fresh window starts without them.
    monthBalancesCheck_->setChecked(CellText(params_, maparam::ShowMonthBalances) == "Y");
    landscapeCheck_->setChecked(CellText(params_, maparam::PrintLandscape) == "Y");
    startCodeEdit_->setText(QString::fromStdString(kFirstMa));
    finishCodeEdit_->setText(QString::fromStdString(kLastMa));
    byMaCodeOption_->setChecked(true);
    byMaCodeOption_->setFocus();
    return true;
}

void NominalBalancesWindow::OnByMaCodeClicked() {
    for (QWidget* w : std::initializer_list<QWidget*>{startCodeLabel_, finishCodeLabel_, startCodeEdit_,
                                                      finishCodeEdit_, pickStartButton_, pickFinishButton_})
        w->setEnabled(true);
}

void NominalBalancesWindow::OnByNominalCodeClicked() {
    for (QWidget* w : std::initializer_list<QWidget*>{startCodeLabel_, finishCodeLabel_, startCodeEdit_,
                                                      finishCodeEdit_, pickStartButton_, pickFinishButton_})
        w->setEnabled(false);
}

void NominalBalancesWindow::OnPickStartClicked() {
    CodePickerWindow picker(this);
    TheDialogs().ShowModal(picker);
    if (picker.Picked()) startCodeEdit_->setText(QString::fromStdString(Session().PickedCode));
}

void NominalBalancesWindow::OnPickFinishClicked() {
    CodePickerWindow picker(this);
    TheDialogs().ShowModal(picker);
    if (picker.Picked()) finishCodeEdit_->setText(QString::fromStdString(Session().PickedCode));
}

// Fills start and finish from the text boxes, which keep what was typed. Equal codes pass, for a
// single code. Text without a leading number counts as 0: as a finish it falls below a start of 5
// and is refused; as a start it passes here, and MaOrder throws if no record holds it.
bool NominalBalancesWindow::CheckCodes(const char* verb, std::string& start, std::string& finish) {
    using nomreport::LeadingNumber;
    start = startCodeEdit_->text().toStdString();
    finish = finishCodeEdit_->text().toStdString();
    if (LeadingNumber(finish) > madbase::kLastMaRow) finish = kLastMa;
    const bool finishEmpty = finish.empty();
    if (finishEmpty) finish = kLastMa;
    // Reads start and finish by reference and is called after the defaults are in place: with both
    // boxes empty the first question already names 5 and the last MA line.
    auto range = [&] {
        return std::string(" - balances will be ") + verb + " from MA Code " + start + " to " +
               finish + "  if you continue";
    };
    if (start.empty()) {
        start = "5";
        if (Ask("You have not entered a start MA Code" + range(), "", Buttons::OKCancel,
                Icon::Information) == AnswerCancel)
            return false;
    }
    if (finishEmpty &&
        Ask("You have not entered a finish MA Code" + range(), "", Buttons::OKCancel,
            Icon::Information) == AnswerCancel)
        return false;
    if (LeadingNumber(finish) < LeadingNumber(start)) {
        Ask("The start MA Code entered is greater than the finish MA Code", "", Buttons::OK,
            Icon::Information);
        return false;
    }
    return true;
}

// lock is a local, so it is held through the write. The whole of params_ is written, not just the
// two cells, which is why read_ must still match the file: an older copy would undo settings saved
// meanwhile. Callers ignore a false result, as the user has had the message.
bool NominalBalancesWindow::SaveOptions() {
    const std::string folder = Session().CompanyFolder;
    CompanyLock lock;
    if (!BeginWindowSave(lock, read_, folder, "Nominal Balances", kCaption)) return false;
    SetCellText(params_, maparam::ShowMonthBalances, monthBalancesCheck_->isChecked() ? "Y" : "N");
    SetCellText(params_, maparam::PrintLandscape, landscapeCheck_->isChecked() ? "Y" : "N");
    params_.WriteFile(folder + "maparam.vts", FileType::Workbook);
    read_.Note(folder + "maparam.vts");
    return true;
}

// Deletes nothing itself: the button's handler is still running in this window, and ShowNomPrint
// deletes it once ShowModal is back. EndBusy may have run already, so a second call must do no
// harm.
void NominalBalancesWindow::Finish() {
    EndBusy();
    staysLoaded_ = false;
    done(QDialog::Accepted);
}

// The MA-order failure: the message, the options kept, the window unloaded.
void NominalBalancesWindow::FailEntry() {
    EndBusy();
    Ask("You have probably entered an invalid MA Code - please try  again", "Entry Error",
        Buttons::OK, Icon::Exclamation);
    try {
        SaveOptions();
    } catch (const std::exception& e) {
        Ask(std::string("The settings could not be saved: ") + e.what(), kCaption, Buttons::OK,
            Icon::Exclamation);
    }
    Finish();
}

// The company's parameters and the site's records, sorted for the report; the last record
// row. Throws when a workbook cannot be read.
int NominalBalancesWindow::LoadBalances() {
    const SessionState& s = Session();
    // Read again for each run, since the window may have stood open or hidden while the file
    // changed, and SaveOptions writes this book back. The check boxes are not reset, so the user's
    // choice holds.
    read_.Read(params_, s.CompanyFolder + "maparam.vts");
    // The report sorts, inserts and clears in database_, so a run has to start from the file: a
    // second MonthColumns on the same sheet would insert another column.
    database_.ReadFile(s.SiteFolder + "madbase.vts");
    return nomreport::Prepare(database_, s.LayoutGroup == Layout::Standard);
}

// The codes are checked and the workbooks read before hide(), so a stop up to there leaves the
// window open to be corrected.
void NominalBalancesWindow::OnPrintClicked() {
    std::string start, finish;
    if (!CheckCodes("printed", start, finish)) return;
    const bool byMa = byMaCodeOption_->isChecked();
    const bool month = monthBalancesCheck_->isChecked();
    int lastRow = 0;
    try {
        lastRow = LoadBalances();
    } catch (const std::exception& e) {
        Ask(std::string("The nominal balances could not be printed: ") + e.what(), kCaption,
            Buttons::OK, Icon::Exclamation);
        return;
    }
    hide();
    BeginBusy();
    SetBusyText("  Sorting nominal records - please wait...  ");
    SetBusyProgress(5);
    nomreport::Block block;
    try {
        if (byMa) {
            block = nomreport::MaOrder(database_, lastRow, start, finish, month, true, false);
        } else {
            block = nomreport::NominalOrder(database_, lastRow, month, false);
            SetBusyProgress(25);
        }
        SetBusyProgress(70);
        // Starting above block.firstRow does no harm, as those rows lie outside the print area.
        // The end is the last record, so with that on row 40 in MA order the totals on row 43 are
        // not hidden.
        if (!zeroBalancesCheck_->isChecked())
            nomreport::HideZeroRows(database_, madbase::kFirstRecordRow, block.lastRecord);
        SetBusyProgress(90);
        SetBusyText("  Printing nominal records - please wait...  ");
        // The print area comes from the selection the report routine left, so nothing in between
        // may select other cells.
        nomreport::PageSetup(database_, CellNumber(params_, maparam::NominalFontSize), landscapeCheck_->isChecked(),
                             CellText(params_, maparam::CompositeReporting) != "N");
    } catch (const std::exception&) {
        // MaOrder throws MaCodeError for a range that holds no record or a code that is no number;
        // in MA order any other failure above gets the same message.
        if (byMa) return FailEntry();
        EndBusy();
        Ask("The nominal balances could not be printed.", kCaption, Buttons::OK, Icon::Exclamation);
        return Finish();
    }
    EndBusy();
    PrintSheetAndTell(database_, "Nominal Balances", kCaption);
    try {
        SaveOptions();
    } catch (const std::exception& e) {
        Ask(std::string("The settings could not be saved: ") + e.what(), kCaption, Buttons::OK,
            Icon::Exclamation);
    }
    Finish();
}

void NominalBalancesWindow::OnCancelClicked() {
    staysLoaded_ = false;
    done(QDialog::Rejected);
}

void ShowNomPrint(QWidget* parent) {
    QPointer<NominalBalancesWindow>& loaded = LoadedWindow();
    // A window left loaded for another company or site would write that company's settings
    // into this one's maparam.vts: it is loaded afresh instead.
    if (loaded && !loaded->LoadedFor(Session().CompanyFolder, Session().SiteFolder)) {
        delete loaded.data();
        loaded = nullptr;
    }
    if (!loaded) {
        auto* window = new NominalBalancesWindow(parent);
        if (!window->Load()) {
            delete window;
            return;
        }
        // Kept only after Load has succeeded, so a failed load leaves nothing for the next call to
        // find.
        loaded = window;
    }
    NominalBalancesWindow* window = loaded;
    // Clears the mark of an earlier export; otherwise closing by the title bar, which does not
    // pass through OnCancelClicked, would leave the window loaded.
    window->Reopened();
    TheDialogs().ShowModal(*window);
    if (loaded && !loaded->StaysLoaded()) {
        delete loaded.data();
        loaded = nullptr;
    }
}

}  // namespace corvanel
