#include "periodend/restore_options.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>
#include <optional>

#include "platform/dialogs.h"
#include "platform/paths.h"
#include "platform/work_folder.h"
#include "session/find_folder.h"
#include "session/session_state.h"

namespace corvanel {

namespace {
namespace fs = std::filesystem;

QString Q(const std::string& s) { return QString::fromStdString(s); }

template <class W>
W* Named(W* w, const char* name) {
    w->setObjectName(name);
    return w;
}

// "corv*.zip*", as the file list's pattern matches.
bool IsArchiveName(const std::string& name) {
    return name.rfind("corv", 0) == 0 && name.find(".zip", 4) != std::string::npos;
}

std::string FolderOf(const std::string& text) {
    if (IsFloppyDrive(text)) {
        const auto medium = WritableRemovableMedium();
        return medium ? *medium : std::string();
    }
    return WithSlash(NativePath(text));
}

}  // namespace

std::optional<std::vector<std::string>> RestoreOptions::Archives(const std::string& folder) {
    const std::string path = FolderOf(folder);
    if (path.empty()) return std::nullopt;
    std::error_code ec;
    std::vector<std::string> names;
    for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code e2;
        const std::string name = it->path().filename().string();
        if (IsArchiveName(name) && it->is_regular_file(e2)) names.push_back(name);
    }
    if (ec) return std::nullopt;
    std::sort(names.begin(), names.end());
    return names;
}

RestoreOptions::RestoreOptions(const RestoreBooks& books, QWidget* parent)
    : QDialog(parent), books_(books) {
    setObjectName("RestoreOptions");
    setWindowTitle("Restore Options");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Select folder containing backup files:"));
    auto* row = new QHBoxLayout;
    row->addWidget(Text1 = Named(new QLineEdit, "Text1"));
    row->addWidget(Find = Named(new QPushButton("Browse..."), "Find"));
    layout->addLayout(row);

    auto* lists = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel("Available backup files:"));
    left->addWidget(File1 = Named(new QListWidget, "File1"));
    File1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lists->addLayout(left);
    auto* middle = new QVBoxLayout;
    middle->addWidget(Add = Named(new QPushButton("Add >>"), "Add"));
    middle->addWidget(Remove = Named(new QPushButton("<< Remove"), "Remove"));
    lists->addLayout(middle);
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel("Files to restore:"));
    right->addWidget(List1 = Named(new QListWidget, "List1"));
    List1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lists->addLayout(right);
    layout->addLayout(lists);

    auto* frame = new QGroupBox("Folder options");
    auto* options = new QVBoxLayout(frame);
    options->addWidget(Check1 = Named(new QCheckBox("Restore import file folder and name"), "Check1"));
    options->addWidget(Check2 = Named(new QCheckBox("Restore backup folder"), "Check2"));
    options->addWidget(Check3 = Named(new QCheckBox("Restore export file folder"), "Check3"));
    options->addWidget(new QLabel("Remove tick to retain the folder(s) set-up on your PC"));
    layout->addWidget(frame);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(OK = Named(new QPushButton("Restore"), "OK"));
    buttons->addWidget(Cancel = Named(new QPushButton("Cancel"), "Cancel"));
    layout->addLayout(buttons);
    auto* note = new QLabel(
        "Note - the files to restore must be in the same site order as the company you are "
        "restoring into");
    QFont bold = note->font();
    bold.setBold(true);
    note->setFont(bold);
    note->setWordWrap(true);
    layout->addWidget(note);

    connect(Text1, &QLineEdit::textChanged, this, [this] { Text1_Change(); });
    connect(Find, &QPushButton::clicked, this, [this] { Find_Click(); });
    connect(Add, &QPushButton::clicked, this, [this] { Add_Click(); });
    connect(Remove, &QPushButton::clicked, this, [this] { Remove_Click(); });
    connect(List1, &QListWidget::itemClicked, this, [this] { Remove->setEnabled(true); });
    connect(OK, &QPushButton::clicked, this, [this] { OK_Click(); });
    connect(Cancel, &QPushButton::clicked, this, [this] { Cancel_Click(); });
    Load();
}

bool RestoreOptions::Floppy() const { return IsFloppyDrive(Session().LastFolder); }

void RestoreOptions::Load() {
    for (QCheckBox* c : {Check1, Check2, Check3}) c->setChecked(true);
    Text1->setText(Q(Session().LastFolder));
    if (Floppy()) {
        // One disk per site: each is read when its site comes.
        if (File1->count() > 0) List1->addItem(File1->item(0)->text());
        for (QWidget* w : {static_cast<QWidget*>(File1), static_cast<QWidget*>(List1),
                           static_cast<QWidget*>(Add)})
            w->setEnabled(false);
    }
    Remove->setEnabled(false);
}

// A folder that cannot be listed shows an empty list: the user may be typing its name.
void RestoreOptions::Text1_Change() {
    File1->clear();
    if (const auto names = Archives(Text1->text().toStdString()))
        for (const std::string& n : *names) File1->addItem(Q(n));
}

void RestoreOptions::Find_Click() {
    SessionState& s = Session();
    s.FormMode = "Restore";
    FolderPickerWindow picker(this, Text1->text().toStdString());
    TheDialogs().ShowModal(picker);
    Text1->setText(Q(s.LastFolder));
}

void RestoreOptions::Add_Click() {
    for (int i = 0; i < File1->count(); ++i) {
        QListWidgetItem* item = File1->item(i);
        if (!item->isSelected()) continue;
        List1->addItem(item->text());
        item->setSelected(false);
    }
}

void RestoreOptions::Remove_Click() {
    for (int i = List1->count() - 1; i >= 0; --i)
        if (List1->item(i)->isSelected()) delete List1->takeItem(i);
    Remove->setEnabled(false);
}

void RestoreOptions::OK_Click() {
    SessionState& s = Session();
    s.FormMode = "";
    const bool floppy = Floppy();
    if (!floppy && List1->count() == 0) {
        TheDialogs().Msg("No files have been selected to restore", "Restore Error", Buttons::OK,
                         Icon::Exclamation);
        return;
    }
    RestoreChoice choice;
    choice.importPath = Check1->isChecked();
    choice.backupFolder = Check2->isChecked();
    choice.exportFolders = Check3->isChecked();
    const std::string folder = FolderOf(Text1->text().toStdString());
    std::vector<std::string> entries;
    for (int i = 0; i < List1->count(); ++i) entries.push_back(List1->item(i)->text().toStdString());

    auto checkCount = [&](int active) {
        if (floppy || static_cast<int>(entries.size()) >= active) return;
        throw std::runtime_error(std::to_string(active) + " active site(s) need a backup file each; " +
                                 std::to_string(entries.size()) + " chosen");
    };
    auto source = [&](int k, const std::string& siteName) -> std::string {
        if (!floppy) {
            List1->setCurrentRow(k);
            if (folder.empty()) throw std::runtime_error("the folder cannot be found");
            return folder + entries[static_cast<std::size_t>(k)];
        }
        if (TheDialogs().Msg("Insert disk for " + siteName + " to restore - then click OK",
                             "Restore", Buttons::OKCancel, Icon::Information, 2) != AnswerOK)
            throw RestoreCancelled{};
        const auto medium = WritableRemovableMedium();
        const auto names = Archives(Session().LastFolder);
        if (!medium || !names || names->empty())
            throw std::runtime_error("no backup file was found on the removable medium");
        File1->clear();
        for (const std::string& n : *names) File1->addItem(Q(n));
        List1->clear();
        List1->addItem(Q(names->front()));
        return *medium + names->front();
    };
    const RestoreResult result = RunRestore(books_, choice, checkCount, source);
    // A refused archive keeps the window open with its lists; the rest close it.
    if (result == RestoreResult::Refused) return;
    done(result == RestoreResult::Restored ? QDialog::Accepted : QDialog::Rejected);
}

void RestoreOptions::Cancel_Click() {
    Session().FormMode = "AbortBackup";
    QDialog::reject();
}

void RestoreOptions::reject() { Cancel_Click(); }

}  // namespace corvanel
