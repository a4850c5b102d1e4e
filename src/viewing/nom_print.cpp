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

QPointer<NomPrint>& LoadedWindow() {
    static QPointer<NomPrint> window;
    return window;
}

}  // namespace

NomPrint::NomPrint(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint) {
    setObjectName("NomPrint");
    setWindowTitle(kCaption);
    auto* title = Named(new QLabel("Select Print parameters:", this), "Label6");
    QFont bold("MS Sans Serif");
    bold.setPointSizeF(8.25);
    bold.setBold(true);
    title->setFont(bold);

    auto* frame1 = Named(new QGroupBox(this), "Frame1");
    Option1 = Named(new QRadioButton("Print by MA Code", frame1), "Option1");
    Option2 = Named(new QRadioButton("Print by Nominal Code", frame1), "Option2");
    auto* f1 = new QVBoxLayout(frame1);
    f1->addWidget(Option1);
    f1->addWidget(Option2);

    auto* frame2 = Named(new QGroupBox(this), "Frame2");
    Label3 = Named(new QLabel("Start MA Code", frame2), "Label3");
    Label4 = Named(new QLabel("Finish MA Code", frame2), "Label4");
    Text1 = Named(new QLineEdit(frame2), "Text1");
    Text2 = Named(new QLineEdit(frame2), "Text2");
    StartMA = Named(new QPushButton("Select...", frame2), "StartMA");
    EndMA = Named(new QPushButton("Select...", frame2), "EndMA");
    auto* f2 = new QGridLayout(frame2);
    f2->addWidget(Label3, 0, 0);
    f2->addWidget(Text1, 0, 1);
    f2->addWidget(StartMA, 0, 2);
    f2->addWidget(Label4, 1, 0);
    f2->addWidget(Text2, 1, 1);
    f2->addWidget(EndMA, 1, 2);

    Check1 = Named(new QCheckBox("Include Zero Balances", this), "Check1");
    Check2 = Named(new QCheckBox("Show Month Balances", this), "Check2");
    Check3 = Named(new QCheckBox("Print Landscape", this), "Check3");
    PrintBal = Named(new QPushButton("Print", this), "PrintBal");
    ExportBal = Named(new QPushButton("Export...", this), "ExportBal");
    Cancel = Named(new QPushButton("Cancel", this), "Cancel");

    auto* checks = new QVBoxLayout;
    checks->addWidget(Check1);
    checks->addWidget(Check2);
    checks->addWidget(Check3);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(PrintBal);
    buttons->addWidget(ExportBal);
    buttons->addWidget(Cancel);
    auto* bottom = new QHBoxLayout;
    bottom->addLayout(checks, 1);
    bottom->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(frame1);
    layout->addWidget(frame2);
    layout->addLayout(bottom);

    setTabOrder(Option1, Option2);
    setTabOrder(Option2, PrintBal);
    setTabOrder(PrintBal, Cancel);
    setTabOrder(Cancel, Text1);
    setTabOrder(Text1, Text2);
    setTabOrder(Text2, StartMA);
    setTabOrder(StartMA, EndMA);
    setTabOrder(EndMA, Check2);
    setTabOrder(Check2, Check3);
    setTabOrder(Check3, Check1);
    setTabOrder(Check1, ExportBal);

    connect(Option1, &QRadioButton::clicked, this, &NomPrint::Option1_Click);
    connect(Option2, &QRadioButton::clicked, this, &NomPrint::Option2_Click);
    connect(StartMA, &QPushButton::clicked, this, &NomPrint::StartMA_Click);
    connect(EndMA, &QPushButton::clicked, this, &NomPrint::EndMA_Click);
    connect(PrintBal, &QPushButton::clicked, this, &NomPrint::PrintBal_Click);
    connect(ExportBal, &QPushButton::clicked, this, &NomPrint::ExportBal_Click);
    connect(Cancel, &QPushButton::clicked, this, &NomPrint::Cancel_Click);
}

bool NomPrint::Load() {
    try {
        read_.Read(MaParam, Session().CompanyFolder + "maparam.vts");
    } catch (const std::exception& e) {
        Ask(std::string("The company settings could not be read: ") + e.what(), kCaption,
            Buttons::OK, Icon::Exclamation);
        return false;
    }
    companyFolder_ = Session().CompanyFolder;
    siteFolder_ = Session().SiteFolder;
    Check2->setChecked(CellText(MaParam, maparam::ShowMonthBalances) == "Y");
    Check3->setChecked(CellText(MaParam, maparam::PrintLandscape) == "Y");
    Text1->setText(QString::fromStdString(kFirstMa));
    Text2->setText(QString::fromStdString(kLastMa));
    Option1->setChecked(true);
    Option1->setFocus();
    return true;
}

void NomPrint::Option1_Click() {
    for (QWidget* w : std::initializer_list<QWidget*>{Label3, Label4, Text1, Text2, StartMA, EndMA})
        w->setEnabled(true);
}

void NomPrint::Option2_Click() {
    for (QWidget* w : std::initializer_list<QWidget*>{Label3, Label4, Text1, Text2, StartMA, EndMA})
        w->setEnabled(false);
}

void NomPrint::StartMA_Click() {
    SelCode picker(this);
    TheDialogs().ShowModal(picker);
    if (Session().FormMode != "Abort") Text1->setText(QString::fromStdString(Session().PickedCode));
    Session().FormMode.clear();
}

void NomPrint::EndMA_Click() {
    SelCode picker(this);
    TheDialogs().ShowModal(picker);
    if (Session().FormMode != "Abort") Text2->setText(QString::fromStdString(Session().PickedCode));
    Session().FormMode.clear();
}

bool NomPrint::CheckCodes(const char* verb, std::string& start, std::string& finish) {
    using nomreport::LeadingNumber;
    start = Text1->text().toStdString();
    finish = Text2->text().toStdString();
    if (LeadingNumber(finish) > madbase::kLastMaRow) finish = kLastMa;
    const bool finishEmpty = finish.empty();
    if (finishEmpty) finish = kLastMa;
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

bool NomPrint::SaveOptions() {
    const std::string folder = Session().CompanyFolder;
    CompanyLock lock;
    if (!BeginWindowSave(lock, read_, folder, "Nominal Balances", kCaption)) return false;
    SetCellText(MaParam, maparam::ShowMonthBalances, Check2->isChecked() ? "Y" : "N");
    SetCellText(MaParam, maparam::PrintLandscape, Check3->isChecked() ? "Y" : "N");
    MaParam.WriteFile(folder + "maparam.vts", FileType::Workbook);
    read_.Note(folder + "maparam.vts");
    return true;
}

void NomPrint::Finish() {
    EndBusy();
    staysLoaded_ = false;
    done(QDialog::Accepted);
    Session().FormMode.clear();
}

// The MA-order failure: the message, the options kept, the window unloaded.
void NomPrint::FailEntry() {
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
int NomPrint::LoadBalances() {
    const SessionState& s = Session();
    read_.Read(MaParam, s.CompanyFolder + "maparam.vts");
    MaDbase.ReadFile(s.SiteFolder + "madbase.vts");
    return nomreport::Prepare(MaDbase, s.LayoutGroup == "Standard");
}

void NomPrint::PrintBal_Click() {
    std::string start, finish;
    if (!CheckCodes("printed", start, finish)) return;
    const bool byMa = Option1->isChecked();
    const bool month = Check2->isChecked();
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
            block = nomreport::MaOrder(MaDbase, lastRow, start, finish, month, true, false);
        } else {
            block = nomreport::NominalOrder(MaDbase, lastRow, month, false);
            SetBusyProgress(25);
        }
        SetBusyProgress(70);
        if (!Check1->isChecked()) nomreport::HideZeroRows(MaDbase, madbase::kFirstRecordRow, block.lastRecord);
        SetBusyProgress(90);
        SetBusyText("  Printing nominal records - please wait...  ");
        nomreport::PageSetup(MaDbase, CellNumber(MaParam, maparam::NominalFontSize), Check3->isChecked(),
                             CellText(MaParam, maparam::CompositeReporting) != "N");
    } catch (const std::exception&) {
        if (byMa) return FailEntry();
        EndBusy();
        Ask("The nominal balances could not be printed.", kCaption, Buttons::OK, Icon::Exclamation);
        return Finish();
    }
    EndBusy();
    PrintSheetAndTell(MaDbase, "Nominal Balances", kCaption);
    try {
        SaveOptions();
    } catch (const std::exception& e) {
        Ask(std::string("The settings could not be saved: ") + e.what(), kCaption, Buttons::OK,
            Icon::Exclamation);
    }
    Finish();
}

void NomPrint::Cancel_Click() {
    staysLoaded_ = false;
    done(QDialog::Rejected);
}

void ShowNomPrint(QWidget* parent) {
    QPointer<NomPrint>& loaded = LoadedWindow();
    // A window left loaded for another company or site would write that company's settings
    // into this one's maparam.vts: it is loaded afresh instead.
    if (loaded && !loaded->LoadedFor(Session().CompanyFolder, Session().SiteFolder)) {
        delete loaded.data();
        loaded = nullptr;
    }
    if (!loaded) {
        auto* window = new NomPrint(parent);
        if (!window->Load()) {
            delete window;
            return;
        }
        loaded = window;
    }
    NomPrint* window = loaded;
    window->Reopened();
    TheDialogs().ShowModal(*window);
    if (loaded && !loaded->StaysLoaded()) {
        delete loaded.data();
        loaded = nullptr;
    }
}

}  // namespace corvanel
