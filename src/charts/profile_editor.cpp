// The profile editors' shared frame and states.
#include "charts/profile_editor.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/dialogs.h"
#include "platform/paths.h"
#include "session/session_state.h"
#include "workbooks/maprofile.h"

namespace corvanel::charts {

namespace mp = corvanel::maprofile;

namespace {

QString Indexed(const char* name, int i) { return QString("%1(%2)").arg(name).arg(i); }
QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

QPushButton* Button(const char* name, const char* caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // In a dialog, Qt makes push buttons auto-default, so Enter typed in a line's box would press
    // one of them. Turning that off leaves each button to a deliberate click.
    b->setAutoDefault(false);
    return b;
}

}  // namespace

// The three vectors are sized from `lines_`, so `lines_` must stay declared ahead of them in the
// class. No widgets exist yet: the button, list and box pointers are filled by BuildFrame, which
// the derived constructor has to call before it touches any of them.
ProfileEditor::ProfileEditor(int sheet, QWidget* parent)
    : QDialog(parent), profile_(sheet), lines_(mp::LineCount(sheet)),
      companyFolders_(lines_), siteFolders_(lines_), listedCompany_(lines_) {
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
}

ProfileEditor::~ProfileEditor() = default;

// Creates the company, site and year boxes but does not put them in the grid, because a derived
// editor may have columns of its own between them. Row 0 holds the captions and column 0 the line
// numbers, so line n belongs in grid row n, and caption c (from 0) stands over column c + 1.
void ProfileEditor::BuildFrame(const QString& title, const std::vector<QString>& lineHeaders) {
    auto* outer = new QVBoxLayout(this);
    auto* heading = new QLabel(title, this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    outer->addWidget(heading);

    auto* body = new QHBoxLayout;
    outer->addLayout(body);
    grid_ = new QGridLayout;
    body->addLayout(grid_, 1);
    grid_->addWidget(new QLabel("Line No", this), 0, 0);
    for (int c = 0; c < static_cast<int>(lineHeaders.size()); ++c)
        grid_->addWidget(new QLabel(lineHeaders[c], this), 0, c + 1);
    for (int i = 0; i < lines_; ++i) {
        grid_->addWidget(new QLabel(QString::number(i + 1), this), i + 1, 0);
        auto combo = [&](const char* name, int letters) {
            auto* c = new QComboBox(this);
            c->setObjectName(Indexed(name, i));
            c->setEditable(true);
            // Typed text stays in the box and is not added to the list, so the lists hold just the
            // names the editor loaded. Update stores the text of the box, whether it was typed or
            // picked.
            c->setInsertPolicy(QComboBox::NoInsert);
            // Wide enough for a company's or site's whole name, not only for what it held when first shown.
            c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            c->setMinimumContentsLength(letters);
            return c;
        };
        companyCombos_.push_back(combo("Combo1", 22));
        siteCombos_.push_back(combo("Combo2", 22));
        yearCombos_.push_back(combo("Combo3", 10));
        // `activated` comes from a choice by the user, not from setEditText or clear, so showing
        // or emptying a profile does not run the folder lookups. The slot takes `i` by value
        // because it outlives the loop, and passes i + 1 because the handlers count lines from 1.
        connect(companyCombos_[i], &QComboBox::activated, this,
                [this, i](int index) { CompanyPicked(i + 1, index); });
        connect(siteCombos_[i], &QComboBox::activated, this, [this, i](int index) { SitePicked(i + 1, index); });
    }

    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::StyledPanel);
    auto* side = new QVBoxLayout(frame);
    side->addWidget(new QLabel("Select Profile:", frame));
    profileList_ = new QListWidget(frame);
    profileList_->setObjectName("List1");
    side->addWidget(profileList_);
    newButton_ = Button("NewRec", "New", frame);
    updateButton_ = Button("Update", "Update", frame);
    editButton_ = Button("Edit", "Edit", frame);
    deleteButton_ = Button("Delete", "Delete", frame);
    for (QPushButton* b : {newButton_, updateButton_, editButton_, deleteButton_}) side->addWidget(b);
    body->addWidget(frame);

    auto* buttons = new QHBoxLayout;
    outer->addLayout(buttons);
    // Gets neither caption nor click handler here; the derived editor supplies both.
    findDataButton_ = Button("FindData", "", this);
    saveButton_ = Button("Save", "Save", this);
    saveExitButton_ = Button("Quit", "Save/Exit", this);
    cancelButton_ = Button("Cancel", "Cancel", this);
    buttons->addStretch(1);
    for (QPushButton* b : {findDataButton_, saveButton_, saveExitButton_, cancelButton_}) buttons->addWidget(b);

    // itemClicked is not raised by setCurrentRow, so FillList and SelectProfile can move the
    // current row without calling SelectProfile again.
    connect(profileList_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { SelectProfile(profileList_->row(item)); });
    connect(newButton_, &QPushButton::clicked, this, [this] { OnNewClicked(); });
    connect(editButton_, &QPushButton::clicked, this, [this] { OnEditClicked(); });
    connect(deleteButton_, &QPushButton::clicked, this, [this] { OnDeleteClicked(); });
    connect(updateButton_, &QPushButton::clicked, this, [this] { OnUpdateClicked(); });
    connect(saveButton_, &QPushButton::clicked, this, [this] { OnSaveClicked(); });
    connect(saveExitButton_, &QPushButton::clicked, this, [this] { OnSaveExitClicked(); });
    connect(cancelButton_, &QPushButton::clicked, this, [this] { OnCancelClicked(); });
}

// The catch also covers the error that ProfileSheet::Load throws for a workbook with too few
// sheets. The message has been shown by the time false is returned, so the caller only has to give
// up.
bool ProfileEditor::LoadProfiles() {
    try {
        profile_.Load(Session().RootFolder);
    } catch (const std::exception& e) {
        TheDialogs().Msg(std::string("Unable to open maprofile.vts: ") + e.what(), "Unable to Open File",
                         Buttons::OK, Icon::Critical);
        return false;
    }
    return true;
}

// Shows no message on failure; the caller decides how serious that is. `companies_` stays loaded
// afterwards because CompanyPicked looks folders up in it. Names are added without clearing the
// lists first, so a second call would double them. The first name added to an empty box also
// becomes its text, so the boxes need EmptySources after this.
bool ProfileEditor::LoadCompanies() {
    try {
        companies_.ReadFile(Session().RootFolder + "macomp.vts");
    } catch (const std::exception&) {
        return false;
    }
    const std::vector<std::string> names = OfferedCompanies(companies_);
    for (QComboBox* c : companyCombos_)
        for (const std::string& name : names) c->addItem(Q(name));
    return true;
}

// List rows follow the sheet's column order, and SelectProfile turns a row back into a column by
// that order, so the list must not be sorted or filtered. `column_` is left alone: each caller
// that adds or removes a profile sets it itself.
void ProfileEditor::FillList() {
    profileList_->clear();
    for (const std::string& name : profile_.Names()) profileList_->addItem(Q(name));
    profileList_->setCurrentRow(-1);
    profileList_->clearSelection();
}

bool ProfileEditor::ChartEditor() const { return profile_.Sheet() == mp::kChartSheet; }

void ProfileEditor::SetButtons(std::initializer_list<QWidget*> widgets, bool on) {
    for (QWidget* w : widgets) w->setEnabled(on);
}

void ProfileEditor::EnableLines(bool on) {
    for (int i = 0; i < lines_; ++i) {
        for (QComboBox* c : {companyCombos_[i], siteCombos_[i], yearCombos_[i]}) c->setEnabled(on);
        EnableOwnFields(i + 1, on);
    }
}

// Empties the visible text only. The items offered in each list and the remembered folders stay.
void ProfileEditor::EmptySources() {
    for (int i = 0; i < lines_; ++i)
        for (QComboBox* c : {companyCombos_[i], siteCombos_[i], yearCombos_[i]}) c->setEditText("");
}

// Makes a list row the current profile. Rows outside the profile count are ignored. With read-only
// access the profile can be viewed, and FindData still follows CanFindData, but the buttons that
// change or save are off.
void ProfileEditor::SelectProfile(int row) {
    if (row < 0 || row >= profile_.Count()) return;
    profileList_->setCurrentRow(row);
    if (ReadOnly()) {
        SetButtons({editButton_, deleteButton_, saveButton_, newButton_, updateButton_, saveExitButton_}, false);
    } else {
        SetButtons({editButton_, deleteButton_, saveButton_, saveExitButton_}, true);
    }
    findDataButton_->setEnabled(CanFindData());
    // Profile columns start at 3, so row 0 is column 3 and row 2 is column 5. This must be set
    // before DisplayRecord, which reads the lines of `column_`.
    column_ = mp::kFirstProfileCol + row;
    profileName_ = S(profileList_->item(row)->text());
    DisplayRecord();
}

// With no current profile only the buttons are set and the boxes keep their text. The folders
// behind the lines are not refreshed here; OnEditClicked loads them when editing starts.
void ProfileEditor::DisplayRecord() {
    if (!ReadOnly()) {
        SetButtons({newButton_, saveButton_, saveExitButton_, cancelButton_}, true);
        updateButton_->setEnabled(false);
    }
    if (column_ == 0) return;
    for (int i = 1; i <= lines_; ++i) {
        companyCombos_[i - 1]->setEditText(Q(profile_.Entry(column_, i, mp::field::Company)));
        siteCombos_[i - 1]->setEditText(Q(profile_.Entry(column_, i, mp::field::Site)));
        yearCombos_[i - 1]->setEditText(Q(profile_.Entry(column_, i, mp::field::Year)));
        ShowOwnFields(i);
    }
}

// Starts a profile and leaves the editor in the editing state. Add puts the count and name into
// the held workbook at once, while the lines are stored by Update, the one frame button left
// enabled besides those the derived editor controls. Nothing reaches the disk before Save.
void ProfileEditor::OnNewClicked() {
    // What was enabled before, so that a cancelled name puts it back as it was.
    const std::vector<QWidget*> frame = {editButton_,   newButton_,   deleteButton_,   saveButton_,  saveExitButton_,
                                         cancelButton_, profileList_, findDataButton_, updateButton_};
    std::vector<bool> before;
    for (QWidget* w : frame) before.push_back(w->isEnabled());
    SetButtons({editButton_, newButton_, deleteButton_, saveButton_, saveExitButton_, cancelButton_, profileList_,
                findDataButton_},
               false);
    updateButton_->setEnabled(true);
    // A cancelled prompt and an empty name come out the same here, so both put the buttons back
    // and leave the current profile as it was.
    const std::string name = TheDialogs().Input("Enter name for new profile", "New Profile", "").value_or("");
    if (name.empty()) {
        for (std::size_t k = 0; k < frame.size(); ++k) frame[k]->setEnabled(before[k]);
        return;
    }
    try {
        // `column_` changes only when Add returns. If the sheet is full, Add throws before
        // changing anything, and the earlier profile stays current.
        column_ = profile_.Add(name);
    } catch (const std::exception& e) {
        for (std::size_t k = 0; k < frame.size(); ++k) frame[k]->setEnabled(before[k]);
        TheDialogs().Msg(e.what(), "New Profile", Buttons::OK, Icon::Exclamation);
        return;
    }
    profileName_ = name;
    FillList();
    EmptySources();
    if (NewEmptiesAll()) {
        for (int i = 1; i <= lines_; ++i) {
            EmptyOwnFields(i);
            // The folders are emptied together with the boxes so that Update cannot join an
            // earlier profile's path to the new lines. The site list and `listedCompany_` must be
            // cleared as a pair, since the second names the company whose sites the first shows.
            companyFolders_[i - 1].clear();
            siteFolders_[i - 1].clear();
            listedCompany_[i - 1].clear();
            siteCombos_[i - 1]->clear();
        }
    }
    EnableLines(true);
}

void ProfileEditor::OnEditClicked() {
    SetButtons({deleteButton_, newButton_, editButton_, saveButton_, saveExitButton_, cancelButton_, profileList_},
               false);
    if (ChartEditor()) findDataButton_->setEnabled(false);  // Process Chart Data waits for Update
    updateButton_->setEnabled(true);
    EnableLines(true);
    // Update writes the source path from these two folders, so they are filled from the stored
    // path first. A line whose company and site are not picked again then gets its own path back
    // instead of one left from another profile.
    for (int i = 1; i <= lines_; ++i) {
        const mp::SourceFolders folders = mp::SplitSourcePath(profile_.Text(column_, i, mp::field::SourcePath));
        companyFolders_[i - 1] = folders.company;
        siteFolders_[i - 1] = folders.site;
    }
}

// Looks up the picked company's folder and offers that company's active sites on the same line.
void ProfileEditor::CompanyPicked(int line, int index) {
    const std::string name = S(companyCombos_[line - 1]->itemText(index));
    const std::string folder = CompanyFolderOf(companies_, name);
    companyFolders_[line - 1] = folder;
    QComboBox* sites = siteCombos_[line - 1];
    // Cleared before either early return, so a company without a folder or with unreadable
    // settings shows no sites of the company picked before it.
    sites->clear();
    listedCompany_[line - 1] = folder;
    if (folder.empty()) return;
    try {
        companyParams_.ReadFile(JoinStored(Session().RootFolder, folder) + "maparam.vts");
    } catch (const std::exception& e) {
        // An empty entry makes SitePicked return at once, so no site is looked up in settings that
        // could not be read.
        listedCompany_[line - 1].clear();
        TheDialogs().Msg("Unable to open the settings of " + name + ": " + e.what(), "Unable to Open File",
                         Buttons::OK, Icon::Exclamation);
        return;
    }
    for (const std::string& site : ActiveSites(companyParams_)) sites->addItem(Q(site));
}

void ProfileEditor::SitePicked(int line, int index) {
    const std::string name = S(siteCombos_[line - 1]->itemText(index));
    const std::string& company = listedCompany_[line - 1];
    if (company.empty()) return;
    // The sites listed belong to this line's company, whichever company was picked last.
    try {
        companyParams_.ReadFile(JoinStored(Session().RootFolder, company) + "maparam.vts");
    } catch (const std::exception& e) {
        TheDialogs().Msg(std::string("Unable to open the company's settings: ") + e.what(),
                         "Unable to Open File", Buttons::OK, Icon::Exclamation);
        return;
    }
    siteFolders_[line - 1] = SiteFolderOf(companyParams_, name);
}

// Moves the boxes into column `column_` of the held workbook and returns to browsing. The file is
// untouched until WriteProfiles, which is why the unsaved mark is set here.
void ProfileEditor::OnUpdateClicked() {
    unsavedChanges_ = true;
    SetButtons({editButton_, newButton_, deleteButton_, saveButton_, saveExitButton_, cancelButton_, profileList_},
               true);
    if (ChartEditor()) findDataButton_->setEnabled(CanFindData());
    updateButton_->setEnabled(false);
    for (int i = 1; i <= lines_; ++i) {
        profile_.SetEntry(column_, i, mp::field::Company, S(companyCombos_[i - 1]->currentText()));
        const std::string site = S(siteCombos_[i - 1]->currentText());
        profile_.SetEntry(column_, i, mp::field::Site, site);
        // The path is the two folder texts run together: "co3\" and "site2\" give "co3\site2\".
        // They come from the picks or from OnEditClicked, not from the names in the boxes, so each
        // folder must carry its own trailing separator.
        if (!site.empty())
            profile_.SetEntry(column_, i, mp::field::SourcePath, companyFolders_[i - 1] + siteFolders_[i - 1]);
        profile_.SetEntry(column_, i, mp::field::Year, S(yearCombos_[i - 1]->currentText()));
        StoreOwnFields(i);
    }
    EnableLines(false);
}

void ProfileEditor::OnDeleteClicked() {
    SetButtons({editButton_, newButton_, deleteButton_, saveButton_, saveExitButton_, cancelButton_, profileList_},
               false);
    updateButton_->setEnabled(true);
    const int answer = TheDialogs().Msg("Are you sure that you want to delete this profile? ", "Delete Profile",
                                        Buttons::YesNo, Icon::None, 2);
    Session().Answer = AsAnswer(answer);
    if (answer != AnswerYes) {
        SetButtons({editButton_, newButton_, deleteButton_}, true);
    } else {
        profile_.Remove(column_);
        // Where the editor answers false, UnsavedChanges does not report the deletion, although
        // the file keeps the profile until the next save.
        if (DeleteIsUnsavedChange()) unsavedChanges_ = true;
        FillList();
        // Remove shifts the later profiles one column left, so the old number now names another
        // profile or none. With profiles in columns 3 to 5, deleting 4 brings the last one into 4.
        // SelectProfile(0) then makes column 3 current.
        column_ = 0;
        if (profile_.Count() > 0) {
            SelectProfile(0);
            SetButtons({editButton_, newButton_, deleteButton_}, true);
        } else {
            // With no profile left there is nothing to edit, delete or hand to FindData, so New is
            // the way on.
            SetButtons({deleteButton_, editButton_, findDataButton_}, false);
            newButton_->setEnabled(true);
            EmptySources();
            if (NewEmptiesAll())
                for (int i = 1; i <= lines_; ++i) EmptyOwnFields(i);
        }
    }
    SetButtons({saveButton_, saveExitButton_, cancelButton_, profileList_}, true);
    updateButton_->setEnabled(false);
}

// Shared by Save and Save/Exit. On failure the held changes and the mark both stay, so the user
// can try again.
bool ProfileEditor::WriteProfiles() {
    try {
        profile_.Save(Session().RootFolder);
    } catch (const std::exception& e) {
        TheDialogs().Msg(std::string("The profiles could not be saved: ") + e.what(), "Save Profiles",
                         Buttons::OK, Icon::Critical);
        return false;
    }
    // The mark clears only once the file holds the changes.
    unsavedChanges_ = false;
    return true;
}

void ProfileEditor::OnSaveClicked() { WriteProfiles(); }

void ProfileEditor::OnSaveExitClicked() {
    // The dialog closes only after a successful write; otherwise it stays open with the changes
    // still in memory.
    if (WriteProfiles()) accept();
}

void ProfileEditor::OnCancelClicked() { reject(); }

// Cancel, Escape and the close box: changes since the last Save are dropped.
void ProfileEditor::reject() {
    // Only the mark is reset. The held workbook is not rolled back; its changes are simply never
    // written.
    unsavedChanges_ = false;
    QDialog::reject();
}

}  // namespace corvanel::charts
