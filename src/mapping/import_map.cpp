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

ImportMap::ImportMap(QWidget* parent) : QDialog(parent), maParam_(std::make_unique<Book>()) {
    setObjectName("ImportMap");
    setWindowTitle("Import Mapping by Department");
    Label1 = Named(new QLabel("Select Kerridge departments to be imported for this site", this), "Label1");
    Label2 = Named(new QLabel("Departments available:", this), "Label2");
    List1 = Named(new QListWidget(this), "List1");
    Add = Named(new QPushButton("Add >>", this), "Add");
    Remove = Named(new QPushButton("<< Remove", this), "Remove");
    Label3 = Named(new QLabel("Departments selected:", this), "Label3");
    List2 = Named(new QListWidget(this), "List2");
    Label4 = Named(new QLabel("Note:", this), "Label4");
    QFont bold = Label4->font();
    bold.setBold(true);
    Label4->setFont(bold);
    Label5 = Named(new QLabel("Please select those departments that you actually use - if "
                              "departments are selected that are not used the normal generate "
                              "process will take longer than necessary",
                              this),
                   "Label5");
    Label5->setWordWrap(true);
    OK = Named(new QPushButton("OK", this), "OK");
    Cancel = Named(new QPushButton("Cancel", this), "Cancel");

    auto* grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0, 1, 3);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(Label3, 1, 2);
    grid->addWidget(List1, 2, 0);
    auto* middle = new QVBoxLayout;
    middle->addStretch();
    middle->addWidget(Add);
    middle->addWidget(Remove);
    middle->addStretch();
    grid->addLayout(middle, 2, 1);
    grid->addWidget(List2, 2, 2);
    auto* note = new QHBoxLayout;
    note->addWidget(Label4, 0, Qt::AlignTop);
    note->addWidget(Label5, 1);
    grid->addLayout(note, 3, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OK);
    buttons->addWidget(Cancel);
    grid->addLayout(buttons, 4, 0, 1, 3);
    SetPickerFrame(*this, 8880, 3930);

    connect(Add, &QPushButton::clicked, this, &ImportMap::Add_Click);
    connect(Remove, &QPushButton::clicked, this, &ImportMap::Remove_Click);
    connect(OK, &QPushButton::clicked, this, &ImportMap::OK_Click);
    connect(Cancel, &QPushButton::clicked, this, &ImportMap::Cancel_Click);
    connect(List2, &QListWidget::itemClicked, this, &ImportMap::List2_Click);
    Load();
}

ImportMap::~ImportMap() = default;

void ImportMap::Load() {
    SessionState& s = Session();
    try {
        maParam_->ReadFile(s.CompanyFolder + "maparam.vts");
    } catch (const std::exception& e) {
        s.Answer = std::to_string(TheDialogs().Msg(
            std::string("The company settings could not be read - ") + e.what(), "Import Error",
            Buttons::OK, Icon::Exclamation));
        s.FormMode = "Abort";
        return;
    }
    loaded_ = true;
    Remove->setEnabled(false);
    s.RangeStart = DeptTableFirstRow(s.SystemCode);
    s.RangeEnd = DeptTableLastRow(s.SystemCode);
    newDept_ = s.FormMode == "NewDept";
    const int site = maparam::SiteColumn(s.SiteNumber);
    if (newDept_) {
        setWindowTitle("Import Mapping for New Department");
        Label1->setText("Select departments to be added for this site - departments already "
                        "imported are not inluded in the list");
    }
    for (int r = s.RangeStart; r <= s.RangeEnd; ++r) {
        const bool named = !CellText(*maParam_, Dept(r, import_col::Name)).empty();
        const bool flagged = CellText(*maParam_, Dept(r, site)) == "Y";
        if (named && !(newDept_ && flagged)) List1->addItem(Q(EntryOf(r)));
    }
    if (!newDept_)
        for (int r = s.RangeStart; r <= s.RangeEnd; ++r)
            if (CellText(*maParam_, Dept(r, site)) == "Y") List2->addItem(Q(EntryOf(r)));
    if (List1->count() > 0) List1->setCurrentRow(0);
}

std::string ImportMap::EntryOf(int row) const {
    return CellText(*maParam_, Dept(row, import_col::Code)) + " - " +
           CellText(*maParam_, Dept(row, import_col::Name));
}

void ImportMap::Flag(const std::string& entry, bool selected) {
    const SessionState& s = Session();
    const int site = maparam::SiteColumn(s.SiteNumber);
    for (int r = s.RangeStart; r <= s.RangeEnd; ++r) {
        if (EntryOf(r) != entry) continue;
        if (selected) SetCellText(*maParam_, Dept(r, site), "Y");
        else ClearCell(*maParam_, Dept(r, site));
        if (!newDept_) continue;
        if (selected) SetCellText(*maParam_, Dept(r, import_col::NewMark), "New");
        else ClearCell(*maParam_, Dept(r, import_col::NewMark));
    }
}

void ImportMap::Add_Click() {
    const QListWidgetItem* item = List1->currentItem();
    if (!item) return;
    List2->addItem(item->text());
    Flag(item->text().toStdString(), true);
}

void ImportMap::List2_Click() { Remove->setEnabled(true); }

void ImportMap::Remove_Click() {
    const int row = List2->currentRow();
    if (row < 0) return;
    Flag(List2->item(row)->text().toStdString(), false);
    delete List2->takeItem(row);
    Remove->setEnabled(false);
}

void ImportMap::OK_Click() {
    SessionState& s = Session();
    if (List2->count() == 0) {
        s.Answer = std::to_string(
            TheDialogs().Msg("No departments have been selected", "Selection Error"));
        return;
    }
    try {
        maParam_->WriteFile(s.CompanyFolder + "maparam.vts", FileType::Workbook);
    } catch (const std::exception& e) {
        s.Answer = std::to_string(TheDialogs().Msg(
            std::string("The department selection could not be saved - ") + e.what(),
            "Import Error", Buttons::OK, Icon::Exclamation));
        return;
    }
    accept();
}

void ImportMap::Cancel_Click() { reject(); }

void ImportMap::reject() {
    Session().FormMode = "Abort";
    QDialog::reject();
}

// Escape is the Cancel button, as is the close box (reject).
void ImportMap::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        Cancel_Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace corvanel
