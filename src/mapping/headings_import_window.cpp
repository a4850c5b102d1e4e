/*
 * Collects the path of a headings workbook and the choice between all headings and expense
 * headings only, then runs the import for the site or for the consolidation headings. The
 * constructor lays out the widgets and then fills in the title and an offered path. Browse
 * replaces that path with the one the picker leaves in the session, and OK packs path, scope and
 * target into a request for ImportHeadings, which does the checking, copying and saving. What
 * remains here is the busy display around that call and the wording of failures.
 */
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
#include "session/picker_lists.h"
#include "session/session_state.h"
#include "workbooks/maparam.h"

namespace corvanel {

namespace {
// The user's reply is kept in the session's Answer, so each message overwrites the reply to the
// one before.
void Tell(const std::string& text, const std::string& title, Icon icon) {
    Session().Answer = AsAnswer(TheDialogs().Msg(text, title, Buttons::OK, icon));
}
}  // namespace

// Build must come first, since Load writes into the widgets. A failed Load leaves loaded_ false,
// which tells the caller not to show the window.
HeadingsImportWindow::HeadingsImportWindow(QWidget* parent, HeadingsImportMode mode)
    : QDialog(parent), consolidation_(mode == HeadingsImportMode::Consolidation) {
    Build();
    try {
        Load();
        loaded_ = true;
    } catch (const std::exception& e) {
        Tell(std::string("The company settings could not be read - ") + e.what(),
             windowTitle().toStdString(), Icon::Critical);
    }
}

HeadingsImportWindow::~HeadingsImportWindow() = default;

void HeadingsImportWindow::Build() {
    setObjectName("ImportHeads");
    fileLabel_ = new QLabel("Select headings file:", this);
    fileLabel_->setObjectName("Label1");
    fileEdit_ = new QLineEdit(this);
    fileEdit_->setObjectName("Text1");
    browseButton_ = new QPushButton("Browse...", this);
    browseButton_->setObjectName("Find");
    // With auto-default off here and on Cancel, Enter presses OK even while one of these two
    // buttons has the focus.
    browseButton_->setAutoDefault(false);
    optionsFrame_ = new QGroupBox("Import Options", this);
    optionsFrame_->setObjectName("Frame1");
    // Both options share the frame as parent, which makes them exclude each other. Neither starts
    // checked, so the user has to choose before OK goes ahead.
    allHeadingsOption_ = new QRadioButton("Import all headings", optionsFrame_);
    allHeadingsOption_->setObjectName("Option1");
    expenseHeadingsOption_ = new QRadioButton("Import expense headings only", optionsFrame_);
    expenseHeadingsOption_->setObjectName("Option2");
    auto* options = new QVBoxLayout(optionsFrame_);
    options->addWidget(allHeadingsOption_);
    options->addWidget(expenseHeadingsOption_);
    okButton_ = new QPushButton("OK", this);
    okButton_->setObjectName("OK");
    okButton_->setDefault(true);
    cancelButton_ = new QPushButton("Cancel", this);
    cancelButton_->setObjectName("Cancel");
    cancelButton_->setAutoDefault(false);
    noteTitleLabel_ = new QLabel("Note:", this);
    noteTitleLabel_->setObjectName("Label2");
    QFont bold = noteTitleLabel_->font();
    bold.setBold(true);
    noteTitleLabel_->setFont(bold);
    noteLabel_ = new QLabel(
        "The headings file can be imported from either Corvanel or Pelgrave sites", this);
    noteLabel_->setObjectName("Label3");
    corvanelFileLabel_ = new QLabel("The Corvanel filename is - mahead.vts", this);
    corvanelFileLabel_->setObjectName("Label4");
    pelgraveFileLabel_ = new QLabel("The Pelgrave filename is - headings.vts", this);
    pelgraveFileLabel_->setObjectName("Label5");

    auto* grid = new QGridLayout(this);
    grid->addWidget(fileLabel_, 0, 0, 1, 2);
    grid->addWidget(fileEdit_, 1, 0);
    grid->addWidget(browseButton_, 1, 1);
    grid->addWidget(optionsFrame_, 2, 0);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(okButton_);
    buttons->addWidget(cancelButton_);
    buttons->addStretch();
    grid->addLayout(buttons, 2, 1);
    grid->addWidget(noteTitleLabel_, 3, 0, 1, 2);
    grid->addWidget(noteLabel_, 4, 0, 1, 2);
    grid->addWidget(corvanelFileLabel_, 5, 0, 1, 2);
    grid->addWidget(pelgraveFileLabel_, 6, 0, 1, 2);

    SetPickerFrame(*this, 6555, 3450);
    // Wraps a handler so that an exception ends as a message here, because Qt does not support
    // exceptions leaving a slot.
    auto guard = [this](void (HeadingsImportWindow::*handler)()) {
        return [this, handler] {
            try {
                (this->*handler)();
            } catch (const std::exception& e) {
                Tell(e.what(), windowTitle().toStdString(), Icon::Critical);
            }
        };
    };
    connect(browseButton_, &QPushButton::clicked, this,
            guard(&HeadingsImportWindow::OnBrowseClicked));
    connect(okButton_, &QPushButton::clicked, this, guard(&HeadingsImportWindow::OnOkClicked));
    connect(cancelButton_, &QPushButton::clicked, this,
            guard(&HeadingsImportWindow::OnCancelClicked));
}

void HeadingsImportWindow::Load() {
    SessionState& s = Session();
    // Set before anything is read, because the constructor's failure message takes its title from
    // the window.
    setWindowTitle(consolidation_ ? "Import Consolidation Headings" : "Import Headings");
    bool standAlone = false;
    // Only the site import depends on the stand-alone flag, so the consolidation import opens
    // without reading maparam.vts.
    if (!consolidation_) {
        Book param;
        param.ReadFile(s.CompanyFolder + "maparam.vts");
        standAlone = CellText(param, maparam::StandAlone) == "Y";
    }
    fileEdit_->setText(
        QString::fromStdString(DefaultHeadingsSource(s, consolidation_, standAlone)));
    if (standAlone) {
        noteLabel_->setText("The headings file can be imported from any other Corvanel site");
        pelgraveFileLabel_->hide();
    }
    // Selects the offered path, up to 250 characters, so that typing replaces it.
    fileEdit_->setSelection(0, 250);
    fileEdit_->setFocus();
}

// The picker lists headings workbooks; right after a file was picked, a further browse lists
// every file, and a cancelled one goes back to the headings workbooks.
void HeadingsImportWindow::OnBrowseClicked() {
    FilePickerWindow picker(this, browseMode_);
    TheDialogs().ShowModal(picker);
    const bool picked = picker.Picked();
    browseMode_ = picked ? FilePickerMode::AnyFile : FilePickerMode::ImportHeadings;
    // A cancelled browse leaves the path in the box as it was.
    if (!picked) return;
    fileEdit_->setText(QString::fromStdString(Session().PickedPath));
}

void HeadingsImportWindow::OnOkClicked() {
    SessionState& s = Session();
    // Checked before the busy display starts, so this return has nothing to end and the window
    // stays open for a choice.
    if (!allHeadingsOption_->isChecked() && !expenseHeadingsOption_->isChecked()) {
        Tell("You must select an import option!", "Import Error", Icon::Exclamation);
        return;
    }
    // Every way out from here on must call EndBusy, which is why both handlers below and the
    // normal end each do.
    BeginBusy();
    SetBusyText("  Importing headings - please wait...   ");
    SetBusyProgress(10);
    s.PickedPath = fileEdit_->text().toStdString();
    HeadingsImportRequest request;
    request.sourcePath = s.PickedPath;
    request.consolidation = consolidation_;
    // One test is enough, as the check above ensures that one of the two options is set.
    request.scope = expenseHeadingsOption_->isChecked() ? HeadingsImportScope::ExpensesOnly
                                                        : HeadingsImportScope::All;
    try {
        // The bar goes on from the 10 set above: to 20 once the site's headings are written, or
        // straight to 100 for the consolidation headings.
        ImportHeadings(s, request, [](int v) { SetBusyProgress(v); },
                       [](const std::string& text) { SetBusyText(text); });
    } catch (const ImportRefused& e) {
        // A refusal is handled apart because its text already gives the full reason and says that
        // nothing was imported.
        EndBusy();
        Close();
        Tell(e.what(), "File Import", Icon::Critical);
        return;
    } catch (const std::exception& e) {
        // The reader's words name the file and the cause.
        EndBusy();
        Close();
        // Unlike a refusal, this failure can come after the site's headings were written, while
        // they were being applied to the other workbooks.
        Tell(std::string("Import was unsuccessful - unable to open file\n\n") + e.what(), "File Import",
             Icon::Critical);
        return;
    }
    EndBusy();
    Close();
}

void HeadingsImportWindow::OnCancelClicked() { Close(); }

void HeadingsImportWindow::reject() { Close(); }

// Calls done directly, since going through reject() would lead back here without end. The result
// is Rejected even after a successful import, so a caller cannot tell the outcome from it.
void HeadingsImportWindow::Close() { QDialog::done(QDialog::Rejected); }

}  // namespace corvanel
