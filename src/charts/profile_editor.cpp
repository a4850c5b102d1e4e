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
    b->setAutoDefault(false);
    return b;
}

}  // namespace

ProfileEditor::ProfileEditor(int sheet, QWidget* parent)
    : QDialog(parent), profile_(sheet), lines_(mp::LineCount(sheet)),
      companyFolders_(lines_), siteFolders_(lines_), listedCompany_(lines_) {
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
}

ProfileEditor::~ProfileEditor() = default;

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
            c->setInsertPolicy(QComboBox::NoInsert);
            // Wide enough for a company's or site's whole name, not only for what it held when first shown.
            c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            c->setMinimumContentsLength(letters);
            return c;
        };
        Combo1.push_back(combo("Combo1", 22));
        Combo2.push_back(combo("Combo2", 22));
        Combo3.push_back(combo("Combo3", 10));
        connect(Combo1[i], &QComboBox::activated, this, [this, i](int index) { CompanyPicked(i + 1, index); });
        connect(Combo2[i], &QComboBox::activated, this, [this, i](int index) { SitePicked(i + 1, index); });
    }

    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::StyledPanel);
    auto* side = new QVBoxLayout(frame);
    side->addWidget(new QLabel("Select Profile:", frame));
    List1 = new QListWidget(frame);
    List1->setObjectName("List1");
    side->addWidget(List1);
    NewRec = Button("NewRec", "New", frame);
    Update = Button("Update", "Update", frame);
    Edit = Button("Edit", "Edit", frame);
    Delete = Button("Delete", "Delete", frame);
    for (QPushButton* b : {NewRec, Update, Edit, Delete}) side->addWidget(b);
    body->addWidget(frame);

    auto* buttons = new QHBoxLayout;
    outer->addLayout(buttons);
    FindData = Button("FindData", "", this);
    Save = Button("Save", "Save", this);
    Quit = Button("Quit", "Save/Exit", this);
    Cancel = Button("Cancel", "Cancel", this);
    buttons->addStretch(1);
    for (QPushButton* b : {FindData, Save, Quit, Cancel}) buttons->addWidget(b);

    connect(List1, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { SelectProfile(List1->row(item)); });
    connect(NewRec, &QPushButton::clicked, this, [this] { NewRecClick(); });
    connect(Edit, &QPushButton::clicked, this, [this] { EditClick(); });
    connect(Delete, &QPushButton::clicked, this, [this] { DeleteClick(); });
    connect(Update, &QPushButton::clicked, this, [this] { UpdateClick(); });
    connect(Save, &QPushButton::clicked, this, [this] { SaveClick(); });
    connect(Quit, &QPushButton::clicked, this, [this] { QuitClick(); });
    connect(Cancel, &QPushButton::clicked, this, [this] { CancelClick(); });
}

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

bool ProfileEditor::LoadCompanies() {
    try {
        Comp.ReadFile(Session().RootFolder + "macomp.vts");
    } catch (const std::exception&) {
        return false;
    }
    const std::vector<std::string> names = OfferedCompanies(Comp);
    for (QComboBox* c : Combo1)
        for (const std::string& name : names) c->addItem(Q(name));
    return true;
}

void ProfileEditor::FillList() {
    List1->clear();
    for (const std::string& name : profile_.Names()) List1->addItem(Q(name));
    List1->setCurrentRow(-1);
    List1->clearSelection();
}

bool ProfileEditor::ChartEditor() const { return profile_.Sheet() == mp::kChartSheet; }

void ProfileEditor::SetButtons(std::initializer_list<QWidget*> widgets, bool on) {
    for (QWidget* w : widgets) w->setEnabled(on);
}

void ProfileEditor::EnableLines(bool on) {
    for (int i = 0; i < lines_; ++i) {
        for (QComboBox* c : {Combo1[i], Combo2[i], Combo3[i]}) c->setEnabled(on);
        EnableOwnFields(i + 1, on);
    }
}

void ProfileEditor::EmptySources() {
    for (int i = 0; i < lines_; ++i)
        for (QComboBox* c : {Combo1[i], Combo2[i], Combo3[i]}) c->setEditText("");
}

void ProfileEditor::SelectProfile(int row) {
    if (row < 0 || row >= profile_.Count()) return;
    List1->setCurrentRow(row);
    if (ReadOnly()) {
        SetButtons({Edit, Delete, Save, NewRec, Update, Quit}, false);
    } else {
        SetButtons({Edit, Delete, Save, Quit}, true);
    }
    FindData->setEnabled(CanFindData());
    column_ = mp::kFirstProfileCol + row;
    profileName_ = S(List1->item(row)->text());
    DisplayRecord();
}

void ProfileEditor::DisplayRecord() {
    if (!ReadOnly()) {
        SetButtons({NewRec, Save, Quit, Cancel}, true);
        Update->setEnabled(false);
    }
    if (column_ == 0) return;
    for (int i = 1; i <= lines_; ++i) {
        Combo1[i - 1]->setEditText(Q(profile_.Entry(column_, i, mp::field::Company)));
        Combo2[i - 1]->setEditText(Q(profile_.Entry(column_, i, mp::field::Site)));
        Combo3[i - 1]->setEditText(Q(profile_.Entry(column_, i, mp::field::Year)));
        ShowOwnFields(i);
    }
}

void ProfileEditor::NewRecClick() {
    // What was enabled before, so that a cancelled name puts it back as it was.
    const std::vector<QWidget*> frame = {Edit, NewRec, Delete, Save, Quit, Cancel, List1, FindData, Update};
    std::vector<bool> before;
    for (QWidget* w : frame) before.push_back(w->isEnabled());
    SetButtons({Edit, NewRec, Delete, Save, Quit, Cancel, List1, FindData}, false);
    Update->setEnabled(true);
    const std::optional<std::string> answer = TheDialogs().Input("Enter name for new profile", "New Profile", "");
    Session().Answer = answer.value_or("");
    if (Session().Answer.empty()) {
        for (std::size_t k = 0; k < frame.size(); ++k) frame[k]->setEnabled(before[k]);
        return;
    }
    try {
        column_ = profile_.Add(Session().Answer);
    } catch (const std::exception& e) {
        for (std::size_t k = 0; k < frame.size(); ++k) frame[k]->setEnabled(before[k]);
        TheDialogs().Msg(e.what(), "New Profile", Buttons::OK, Icon::Exclamation);
        return;
    }
    profileName_ = Session().Answer;
    FillList();
    EmptySources();
    if (NewEmptiesAll()) {
        for (int i = 1; i <= lines_; ++i) {
            EmptyOwnFields(i);
            companyFolders_[i - 1].clear();
            siteFolders_[i - 1].clear();
            listedCompany_[i - 1].clear();
            Combo2[i - 1]->clear();
        }
    }
    EnableLines(true);
}

void ProfileEditor::EditClick() {
    SetButtons({Delete, NewRec, Edit, Save, Quit, Cancel, List1}, false);
    if (ChartEditor()) FindData->setEnabled(false);  // Process Chart Data waits for Update
    Update->setEnabled(true);
    EnableLines(true);
    for (int i = 1; i <= lines_; ++i) {
        const mp::SourceFolders folders = mp::SplitSourcePath(profile_.Text(column_, i, mp::field::SourcePath));
        companyFolders_[i - 1] = folders.company;
        siteFolders_[i - 1] = folders.site;
    }
}

void ProfileEditor::CompanyPicked(int line, int index) {
    const std::string name = S(Combo1[line - 1]->itemText(index));
    const std::string folder = CompanyFolderOf(Comp, name);
    companyFolders_[line - 1] = folder;
    QComboBox* sites = Combo2[line - 1];
    sites->clear();
    listedCompany_[line - 1] = folder;
    if (folder.empty()) return;
    try {
        Param.ReadFile(JoinStored(Session().RootFolder, folder) + "maparam.vts");
    } catch (const std::exception& e) {
        listedCompany_[line - 1].clear();
        TheDialogs().Msg("Unable to open the settings of " + name + ": " + e.what(), "Unable to Open File",
                         Buttons::OK, Icon::Exclamation);
        return;
    }
    for (const std::string& site : ActiveSites(Param)) sites->addItem(Q(site));
}

void ProfileEditor::SitePicked(int line, int index) {
    const std::string name = S(Combo2[line - 1]->itemText(index));
    const std::string& company = listedCompany_[line - 1];
    if (company.empty()) return;
    // The sites listed belong to this line's company, whichever company was picked last.
    try {
        Param.ReadFile(JoinStored(Session().RootFolder, company) + "maparam.vts");
    } catch (const std::exception& e) {
        TheDialogs().Msg(std::string("Unable to open the company's settings: ") + e.what(),
                         "Unable to Open File", Buttons::OK, Icon::Exclamation);
        return;
    }
    siteFolders_[line - 1] = SiteFolderOf(Param, name);
}

void ProfileEditor::UpdateClick() {
    Session().FormMode = "Save";
    SetButtons({Edit, NewRec, Delete, Save, Quit, Cancel, List1}, true);
    if (ChartEditor()) FindData->setEnabled(CanFindData());
    Update->setEnabled(false);
    for (int i = 1; i <= lines_; ++i) {
        profile_.SetEntry(column_, i, mp::field::Company, S(Combo1[i - 1]->currentText()));
        const std::string site = S(Combo2[i - 1]->currentText());
        profile_.SetEntry(column_, i, mp::field::Site, site);
        if (!site.empty())
            profile_.SetEntry(column_, i, mp::field::SourcePath, companyFolders_[i - 1] + siteFolders_[i - 1]);
        profile_.SetEntry(column_, i, mp::field::Year, S(Combo3[i - 1]->currentText()));
        StoreOwnFields(i);
    }
    EnableLines(false);
}

void ProfileEditor::DeleteClick() {
    SetButtons({Edit, NewRec, Delete, Save, Quit, Cancel, List1}, false);
    Update->setEnabled(true);
    const int answer = TheDialogs().Msg("Are you sure that you want to delete this profile? ", "Delete Profile",
                                        Buttons::YesNo, Icon::None, 2);
    Session().Answer = std::to_string(answer);
    if (answer != AnswerYes) {
        SetButtons({Edit, NewRec, Delete}, true);
    } else {
        profile_.Remove(column_);
        if (DeleteIsUnsavedChange()) Session().FormMode = "Save";
        FillList();
        column_ = 0;
        if (profile_.Count() > 0) {
            SelectProfile(0);
            SetButtons({Edit, NewRec, Delete}, true);
        } else {
            SetButtons({Delete, Edit, FindData}, false);
            NewRec->setEnabled(true);
            EmptySources();
            if (NewEmptiesAll())
                for (int i = 1; i <= lines_; ++i) EmptyOwnFields(i);
        }
    }
    SetButtons({Save, Quit, Cancel, List1}, true);
    Update->setEnabled(false);
}

bool ProfileEditor::WriteProfiles() {
    try {
        profile_.Save(Session().RootFolder);
    } catch (const std::exception& e) {
        TheDialogs().Msg(std::string("The profiles could not be saved: ") + e.what(), "Save Profiles",
                         Buttons::OK, Icon::Critical);
        return false;
    }
    // The mark clears only once the file holds the changes.
    Session().FormMode = "";
    return true;
}

void ProfileEditor::SaveClick() { WriteProfiles(); }

void ProfileEditor::QuitClick() {
    if (WriteProfiles()) accept();
}

void ProfileEditor::CancelClick() { reject(); }

// Cancel, Escape and the close box: changes since the last Save are dropped.
void ProfileEditor::reject() {
    Session().FormMode = "";
    QDialog::reject();
}

}  // namespace corvanel::charts
