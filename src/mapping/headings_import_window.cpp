#include "mapping/headings_import_window.h"

#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <exception>
#include <string>

#include "mapping/headings_import.h"
#include "mapping/import_check.h"
#include "platform/book.h"
#include "platform/dialogs.h"
#include "session/busy.h"
#include "session/find_file.h"
#include "session/picker_lists.h"
#include "session/session_state.h"
#include "workbooks/maparam.h"

namespace corvanel {

namespace {
void Tell(const std::string& text, const std::string& title, Icon icon) {
    Session().Answer = std::to_string(TheDialogs().Msg(text, title, Buttons::OK, icon));
}
}  // namespace

ImportHeads::ImportHeads(QWidget* parent) : QDialog(parent) {
    Build();
    try {
        Load();
        loaded_ = true;
    } catch (const std::exception& e) {
        Session().FormMode = "";
        Session().SubMode = "";
        Tell(std::string("The company settings could not be read - ") + e.what(),
             windowTitle().toStdString(), Icon::Critical);
    }
}

ImportHeads::~ImportHeads() = default;

void ImportHeads::Build() {
    setObjectName("ImportHeads");
    Label1 = new QLabel("Select headings file:", this);
    Label1->setObjectName("Label1");
    Text1 = new QLineEdit(this);
    Text1->setObjectName("Text1");
    Find = new QPushButton("Browse...", this);
    Find->setObjectName("Find");
    Find->setAutoDefault(false);
    Frame1 = new QGroupBox("Import Options", this);
    Frame1->setObjectName("Frame1");
    Option1 = new QRadioButton("Import all headings", Frame1);
    Option1->setObjectName("Option1");
    Option2 = new QRadioButton("Import expense headings only", Frame1);
    Option2->setObjectName("Option2");
    auto* options = new QVBoxLayout(Frame1);
    options->addWidget(Option1);
    options->addWidget(Option2);
    OK = new QPushButton("OK", this);
    OK->setObjectName("OK");
    OK->setDefault(true);
    Cancel = new QPushButton("Cancel", this);
    Cancel->setObjectName("Cancel");
    Cancel->setAutoDefault(false);
    Label2 = new QLabel("Note:", this);
    Label2->setObjectName("Label2");
    QFont bold = Label2->font();
    bold.setBold(true);
    Label2->setFont(bold);
    Label3 = new QLabel("The headings file can be imported from either Corvanel or Pelgrave sites",
                        this);
    Label3->setObjectName("Label3");
    Label4 = new QLabel("The Corvanel filename is - mahead.vts", this);
    Label4->setObjectName("Label4");
    Label5 = new QLabel("The Pelgrave filename is - headings.vts", this);
    Label5->setObjectName("Label5");

    auto* grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0, 1, 2);
    grid->addWidget(Text1, 1, 0);
    grid->addWidget(Find, 1, 1);
    grid->addWidget(Frame1, 2, 0);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(OK);
    buttons->addWidget(Cancel);
    buttons->addStretch();
    grid->addLayout(buttons, 2, 1);
    grid->addWidget(Label2, 3, 0, 1, 2);
    grid->addWidget(Label3, 4, 0, 1, 2);
    grid->addWidget(Label4, 5, 0, 1, 2);
    grid->addWidget(Label5, 6, 0, 1, 2);

    SetPickerFrame(*this, 6555, 3450);
    auto guard = [this](void (ImportHeads::*handler)()) {
        return [this, handler] {
            try {
                (this->*handler)();
            } catch (const std::exception& e) {
                Tell(e.what(), windowTitle().toStdString(), Icon::Critical);
            }
        };
    };
    connect(Find, &QPushButton::clicked, this, guard(&ImportHeads::Find_Click));
    connect(OK, &QPushButton::clicked, this, guard(&ImportHeads::OK_Click));
    connect(Cancel, &QPushButton::clicked, this, guard(&ImportHeads::Cancel_Click));
}

void ImportHeads::Load() {
    SessionState& s = Session();
    consolidation_ = s.SubMode == "ConsHeads";
    setWindowTitle(consolidation_ ? "Import Consolidation Headings" : "Import Headings");
    bool standAlone = false;
    if (!consolidation_) {
        Book param;
        param.ReadFile(s.CompanyFolder + "maparam.vts");
        standAlone = CellText(param, maparam::StandAlone) == "Y";
    }
    Text1->setText(QString::fromStdString(DefaultHeadingsSource(s, consolidation_, standAlone)));
    if (standAlone) {
        Label3->setText("The headings file can be imported from any other Corvanel site");
        Label5->hide();
    }
    s.FormMode = "ImportHeads";
    Text1->setSelection(0, 250);
    Text1->setFocus();
}

// The picker lists headings workbooks while FormMode is "ImportHeads"; after one file was
// picked, a further browse lists every file.
void ImportHeads::Find_Click() {
    SessionState& s = Session();
    FilePickerWindow picker(this);
    TheDialogs().ShowModal(picker);
    if (s.FormMode == "Abort") {
        s.FormMode = "ImportHeads";
        return;
    }
    s.FormMode = "";
    Text1->setText(QString::fromStdString(s.PickedPath));
}

void ImportHeads::OK_Click() {
    SessionState& s = Session();
    if (!Option1->isChecked() && !Option2->isChecked()) {
        Tell("You must select an import option!", "Import Error", Icon::Exclamation);
        return;
    }
    BeginBusy();
    SetBusyText("  Importing headings - please wait...   ");
    SetBusyProgress(10);
    s.PickedPath = Text1->text().toStdString();
    HeadingsImportRequest request;
    request.sourcePath = s.PickedPath;
    request.consolidation = consolidation_;
    request.scope = Option2->isChecked() ? HeadingsImportScope::ExpensesOnly
                                         : HeadingsImportScope::All;
    try {
        ImportHeadings(s, request, [](int v) { SetBusyProgress(v); },
                       [](const std::string& text) { SetBusyText(text); });
    } catch (const ImportRefused& e) {
        EndBusy();
        Close();
        Tell(e.what(), "File Import", Icon::Critical);
        return;
    } catch (const std::exception& e) {
        // The reader's words name the file and the cause.
        EndBusy();
        Close();
        Tell(std::string("Import was unsuccessful - unable to open file\n\n") + e.what(), "File Import",
             Icon::Critical);
        return;
    }
    EndBusy();
    Close();
}

void ImportHeads::Cancel_Click() { Close(); }

void ImportHeads::reject() { Close(); }

void ImportHeads::Close() {
    Session().FormMode = "";
    Session().SubMode = "";
    QDialog::done(QDialog::Rejected);
}

}  // namespace corvanel
