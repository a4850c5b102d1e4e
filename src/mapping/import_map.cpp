/*
 * Runs a two-list dialog that turns departments on or off for one site in a private copy of the
 * settings book. Load reads the book, puts the table's row range in the shared session state and
 * fills the lists. Add and Remove then change both the visible list and, through Flag, the cells
 * of the copy. The text of a list entry is the only link back to its table rows. OK writes the
 * copy to disk; cancelling leaves the file as it was.
 */
#include "mapping/import_map.h"

#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

#include "mapping/mapping_records.h"
#include "platform/book.h"
#include "platform/dialogs.h"
#include "platform/named.h"
#include "session/picker_lists.h"
#include "session/session_state.h"
#include "workbooks/maparam.h"

namespace corvanel {

using namespace mapping;

namespace {
namespace import_col = maparam::import_col;
constexpr workbooks::Cell Dept(int row, int col) { return maparam::ImportDepartmentCell(row, col); }

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// Load comes last because it changes labels, buttons and lists that must exist by then.
ImportDepartmentsWindow::ImportDepartmentsWindow(QWidget* parent, ImportDepartmentsMode mode)
    : QDialog(parent), maParam_(std::make_unique<Book>()),
      newDept_(mode == ImportDepartmentsMode::NewDepartments) {
    setObjectName("ImportMap");
    setWindowTitle("Import Mapping by Department");
    promptLabel_ = Named(
        new QLabel("Select Kerridge departments to be imported for this site", this), "Label1");
    availableLabel_ = Named(new QLabel("Departments available:", this), "Label2");
    availableList_ = Named(new QListWidget(this), "List1");
    addButton_ = Named(new QPushButton("Add >>", this), "Add");
    removeButton_ = Named(new QPushButton("<< Remove", this), "Remove");
    selectedLabel_ = Named(new QLabel("Departments selected:", this), "Label3");
    selectedList_ = Named(new QListWidget(this), "List2");
    noteTitleLabel_ = Named(new QLabel("Note:", this), "Label4");
    // The label's font cannot be changed in place, so a copy is made bold and set back.
    QFont bold = noteTitleLabel_->font();
    bold.setBold(true);
    noteTitleLabel_->setFont(bold);
    noteLabel_ = Named(new QLabel("Please select those departments that you actually use - if "
                                  "departments are selected that are not used the normal generate "
                                  "process will take longer than necessary",
                                  this),
                       "Label5");
    noteLabel_->setWordWrap(true);
    okButton_ = Named(new QPushButton("OK", this), "OK");
    cancelButton_ = Named(new QPushButton("Cancel", this), "Cancel");

    auto* grid = new QGridLayout(this);
    grid->addWidget(promptLabel_, 0, 0, 1, 3);
    grid->addWidget(availableLabel_, 1, 0);
    grid->addWidget(selectedLabel_, 1, 2);
    grid->addWidget(availableList_, 2, 0);
    auto* middle = new QVBoxLayout;
    middle->addStretch();
    middle->addWidget(addButton_);
    middle->addWidget(removeButton_);
    middle->addStretch();
    grid->addLayout(middle, 2, 1);
    grid->addWidget(selectedList_, 2, 2);
    auto* note = new QHBoxLayout;
    note->addWidget(noteTitleLabel_, 0, Qt::AlignTop);
    note->addWidget(noteLabel_, 1);
    grid->addLayout(note, 3, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton_);
    buttons->addWidget(cancelButton_);
    grid->addLayout(buttons, 4, 0, 1, 3);
    SetPickerFrame(*this, 8880, 3930);

    connect(addButton_, &QPushButton::clicked, this, &ImportDepartmentsWindow::OnAddClicked);
    connect(removeButton_, &QPushButton::clicked, this, &ImportDepartmentsWindow::OnRemoveClicked);
    connect(okButton_, &QPushButton::clicked, this, &ImportDepartmentsWindow::OnOkClicked);
    connect(cancelButton_, &QPushButton::clicked, this, &ImportDepartmentsWindow::OnCancelClicked);
    connect(selectedList_, &QListWidget::itemClicked, this,
            &ImportDepartmentsWindow::OnSelectedChosen);
    Load();
}

// Defined here, where Book is a complete type: unique_ptr needs that to delete it, and the header
// only declares the class.
ImportDepartmentsWindow::~ImportDepartmentsWindow() = default;

// A failed read returns before loaded_ is set, so Loaded() stays false and both lists stay empty.
void ImportDepartmentsWindow::Load() {
    SessionState& s = Session();
    try {
        maParam_->ReadFile(s.CompanyFolder + "maparam.vts");
    } catch (const std::exception& e) {
        s.Answer = AsAnswer(TheDialogs().Msg(
            std::string("The company settings could not be read - ") + e.what(), "Import Error",
            Buttons::OK, Icon::Exclamation));
        return;
    }
    loaded_ = true;
    removeButton_->setEnabled(false);
    // Flag reads this range from the session on later clicks, so it must stay unchanged while the
    // window is open.
    s.RangeStart = DeptTableFirstRow(s.SystemCode);
    s.RangeEnd = DeptTableLastRow(s.SystemCode);
    const int site = maparam::SiteColumn(s.SiteNumber);
    if (newDept_) {
        setWindowTitle("Import Mapping for New Department");
        promptLabel_->setText(
            "Select departments to be added for this site - departments already "
            "imported are not inluded in the list");
    }
    // A row without a name is skipped. A named row flagged "Y" is listed in the normal mode but
    // left out for new departments, where it counts as already imported.
    for (int r = s.RangeStart; r <= s.RangeEnd; ++r) {
        const bool named = !CellText(*maParam_, Dept(r, import_col::Name)).empty();
        const bool flagged = CellText(*maParam_, Dept(r, site)) == "Y";
        if (named && !(newDept_ && flagged)) availableList_->addItem(Q(EntryOf(r)));
    }
    // Flags saved earlier fill the selected list, so OK can save them again without a new choice.
    // For new departments the list starts empty and needs at least one Add.
    if (!newDept_)
        for (int r = s.RangeStart; r <= s.RangeEnd; ++r)
            if (CellText(*maParam_, Dept(r, site)) == "Y") selectedList_->addItem(Q(EntryOf(r)));
    // With a current row set, Add works without a click on the list first.
    if (availableList_->count() > 0) availableList_->setCurrentRow(0);
}

// Also the key that Flag matches on: code "12" and name "Parts" give "12 - Parts".
std::string ImportDepartmentsWindow::EntryOf(int row) const {
    return CellText(*maParam_, Dept(row, import_col::Code)) + " - " +
           CellText(*maParam_, Dept(row, import_col::Name));
}

// Does not stop at the first match, so rows with the same code and name change together.
void ImportDepartmentsWindow::Flag(const std::string& entry, bool selected) {
    const SessionState& s = Session();
    const int site = maparam::SiteColumn(s.SiteNumber);
    for (int r = s.RangeStart; r <= s.RangeEnd; ++r) {
        if (EntryOf(r) != entry) continue;
        if (selected) SetCellText(*maParam_, Dept(r, site), "Y");
        else ClearCell(*maParam_, Dept(r, site));
        // Outside the new-department mode, existing marks are left alone.
        if (!newDept_) continue;
        if (selected) SetCellText(*maParam_, Dept(r, import_col::NewMark), "New");
        else ClearCell(*maParam_, Dept(r, import_col::NewMark));
    }
}

void ImportDepartmentsWindow::OnAddClicked() {
    const QListWidgetItem* item = availableList_->currentItem();
    if (!item) return;
    selectedList_->addItem(item->text());
    Flag(item->text().toStdString(), true);
}

void ImportDepartmentsWindow::OnSelectedChosen() { removeButton_->setEnabled(true); }

void ImportDepartmentsWindow::OnRemoveClicked() {
    const int row = selectedList_->currentRow();
    if (row < 0) return;
    // The flag is cleared first, while the item still exists to give its text. takeItem then hands
    // over ownership, so the item must be deleted here.
    Flag(selectedList_->item(row)->text().toStdString(), false);
    delete selectedList_->takeItem(row);
    // Greyed until OnSelectedChosen sees another click.
    removeButton_->setEnabled(false);
}

void ImportDepartmentsWindow::OnOkClicked() {
    SessionState& s = Session();
    if (selectedList_->count() == 0) {
        s.Answer = AsAnswer(
            TheDialogs().Msg("No departments have been selected", "Selection Error"));
        return;
    }
    try {
        maParam_->WriteFile(s.CompanyFolder + "maparam.vts", FileType::Workbook);
    } catch (const std::exception& e) {
        // The window stays open with its edits intact, so OK can be tried again.
        s.Answer = AsAnswer(TheDialogs().Msg(
            std::string("The department selection could not be saved - ") + e.what(),
            "Import Error", Buttons::OK, Icon::Exclamation));
        return;
    }
    // Set only after the write has succeeded, and before accept closes the window, since it tells
    // the caller that the file changed.
    saved_ = true;
    accept();
}

void ImportDepartmentsWindow::OnCancelClicked() { reject(); }

void ImportDepartmentsWindow::reject() { QDialog::reject(); }

// Escape is the Cancel button, as is the close box (reject).
void ImportDepartmentsWindow::keyPressEvent(QKeyEvent* event) {
    // With a modifier held, Escape goes to the base class like other keys.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        OnCancelClicked();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace corvanel
