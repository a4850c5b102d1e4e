#include "mapping/headings_editor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <exception>
#include <stdexcept>
#include <string>

#include "mapping/apply_headings.h"
#include "platform/company_lock.h"
#include "platform/dialogs.h"
#include "session/busy.h"
#include "session/picker_lists.h"
#include "session/session_state.h"
#include "workbooks/macons.h"
#include "workbooks/mahead.h"
#include "workbooks/mahead_layout.h"

namespace corvanel {

namespace {

constexpr int kWidth = 9960, kHeight = 5460, kTallHeight = 6720;

QString Upper(const std::string& s) { return QString::fromStdString(s).toUpper(); }

void Fail(const std::string& what, const std::string& title) {
    Session().Answer = std::to_string(
        TheDialogs().Msg(what, title, Buttons::OK, Icon::Critical));
}

}  // namespace

Headings::Headings(QWidget* parent) : QDialog(parent) {
    Build();
    try {
        Load();
        loaded_ = true;
    } catch (const std::exception& e) {
        Session().FormMode = "";
        Fail(std::string("The headings could not be read - ") + e.what(),
             windowTitle().toStdString());
    }
}

Headings::~Headings() = default;

void Headings::Build() {
    setObjectName("Headings");
    Department = new QLabel(this);
    Department->setObjectName("Department");
    Frame1 = new QGroupBox("Department", this);
    Frame1->setObjectName("Frame1");
    Combo1 = new QComboBox(Frame1);
    Combo1->setObjectName("Combo1");
    (new QVBoxLayout(Frame1))->addWidget(Combo1);
    List3 = new QListWidget(this);
    List3->setObjectName("List3");
    List3->hide();
    Label1 = new QLabel("Select heading to change:", this);
    Label1->setObjectName("Label1");
    List1 = new QListWidget(this);
    List1->setObjectName("List1");
    List2 = new QListWidget(this);
    List2->setObjectName("List2");
    List2->hide();
    NextButton = new QPushButton("Next", this);
    NextButton->setObjectName("NextButton");
    Previous = new QPushButton("Previous", this);
    Previous->setObjectName("Previous");
    Frame2 = new QGroupBox("Change heading here:", this);
    Frame2->setObjectName("Frame2");
    Text1 = new QLineEdit(Frame2);
    Text1->setObjectName("Text1");
    Check1 = new QCheckBox("Hide row in print report for this heading", Frame2);
    Check1->setObjectName("Check1");
    auto* frame2Layout = new QVBoxLayout(Frame2);
    frame2Layout->addWidget(Text1);
    frame2Layout->addWidget(Check1);
    Update = new QPushButton("Update Display", this);
    Update->setObjectName("Update");
    Save = new QPushButton("Save", this);
    Save->setObjectName("Save");
    Save->setDefault(true);
    Save->setAutoDefault(true);
    Cancel = new QPushButton("Cancel", this);
    Cancel->setObjectName("Cancel");
    Cancel->setAutoDefault(false);
    More = new QPushButton("More...", this);
    More->setObjectName("More");
    More->setAutoDefault(false);
    More->hide();
    for (QPushButton* b : {NextButton, Previous, Update}) b->setAutoDefault(false);

    lower_ = new QWidget(this);
    lower_->setObjectName("SummaryCodes");
    Label2 = new QLabel("Expense summary code", lower_);
    Label2->setObjectName("Label2");
    Label3 = new QLabel("Trading summary code", lower_);
    Label3->setObjectName("Label3");
    Text2[1] = new QLineEdit(lower_);
    Text2[1]->setObjectName("Text2(1)");
    Text2[2] = new QLineEdit(lower_);
    Text2[2]->setObjectName("Text2(2)");
    auto* lowerLayout = new QGridLayout(lower_);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    lowerLayout->addWidget(Label2, 0, 0);
    lowerLayout->addWidget(Text2[1], 0, 1);
    lowerLayout->addWidget(Label3, 0, 2);
    lowerLayout->addWidget(Text2[2], 0, 3);
    lower_->hide();

    auto* grid = new QGridLayout(this);
    grid->addWidget(Department, 0, 0, 1, 3);
    grid->addWidget(Frame1, 1, 0);
    grid->addWidget(Label1, 2, 0, 1, 3);
    grid->addWidget(List1, 3, 0, 1, 3);
    auto* steps = new QHBoxLayout;
    steps->addWidget(Previous);
    steps->addWidget(NextButton);
    grid->addLayout(steps, 1, 1);
    grid->addWidget(Frame2, 4, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Update);
    buttons->addWidget(More);
    buttons->addStretch();
    buttons->addWidget(Save);
    buttons->addWidget(Cancel);
    grid->addLayout(buttons, 5, 0, 1, 3);
    grid->addWidget(lower_, 6, 0, 1, 3);
    grid->setRowStretch(3, 1);

    SetPickerFrame(*this, kWidth, kHeight);

    // Every handler catches at its boundary: nothing may reach the event loop.
    auto guard = [this](auto handler) {
        return [this, handler] {
            try {
                (this->*handler)();
            } catch (const std::exception& e) {
                Fail(e.what(), windowTitle().toStdString());
            }
        };
    };
    connect(Combo1, &QComboBox::currentIndexChanged, this, guard(&Headings::Combo1_Click));
    connect(List1, &QListWidget::currentRowChanged, this, guard(&Headings::List1_Click));
    connect(Text1, &QLineEdit::textChanged, this, guard(&Headings::Text1_Change));
    connect(Text2[1], &QLineEdit::textChanged, this, [this] { Text2_Change(1); });
    connect(Text2[2], &QLineEdit::textChanged, this, [this] { Text2_Change(2); });
    connect(Check1, &QCheckBox::stateChanged, this, guard(&Headings::Check1_Click));
    connect(NextButton, &QPushButton::clicked, this, guard(&Headings::NextButton_Click));
    connect(Previous, &QPushButton::clicked, this, guard(&Headings::Previous_Click));
    connect(Update, &QPushButton::clicked, this, guard(&Headings::Update_Click));
    connect(More, &QPushButton::clicked, this, guard(&Headings::More_Click));
    connect(Save, &QPushButton::clicked, this, guard(&Headings::Save_Click));
    connect(Cancel, &QPushButton::clicked, this, guard(&Headings::Cancel_Click));
}

void Headings::SetHeightTwips(int twips) {
    const QScreen* screen = this->screen();
    const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    setFixedHeight(static_cast<int>(twips * dpi / 1440.0 + 0.5));
}

void Headings::Load() {
    SessionState& s = Session();
    SetHeightTwips(kHeight);
    s.ListChoice = "0";
    const std::string& mode = s.FormMode;
    std::string path = s.SiteFolder + "mahead.vts";
    if (mode == "SchedHeads") {
        mode_ = Mode::Schedules;
        setWindowTitle("Change Schedule Headings");
    } else if (mode == "AcctAnalHeads") {
        mode_ = Mode::Analysis;
        setWindowTitle("Change Account Analysis Headings");
    } else if (mode == "ConsHeads") {
        mode_ = Mode::Consolidation;
        setWindowTitle("Change Consolidation Headings");
        path = s.CompanyFolder + "macons.vts";
    } else {
        mode_ = Mode::Accounts;
        setWindowTitle("Change Accounts Headings");
    }
    sheet_ = mode_ == Mode::Consolidation ? macons::kHeadings : mahead::kHeadings;
    s.SheetNumber = sheet_;
    read_.Read(MaHead, path);
    if (MaHead.SheetCount() < sheet_)
        throw std::runtime_error(path + " has no headings sheet " + std::to_string(sheet_));
    // The consolidation headings keep the ordinary blocks; a site's follow its own workbook.
    wideBlocks_ = mode_ != Mode::Consolidation && mahead::HasWideBlocks(MaHead);
    const bool departments = mode_ == Mode::Accounts || mode_ == Mode::Consolidation;
    Check1->setVisible(departments);
    More->setVisible(departments && s.SystemAccess == "Y");

    FillEntries();
    // Selecting the first entry shows it; the display then runs once more.
    if (Combo1->count() > 0) {
        Combo1->setCurrentIndex(0);
        List3->setCurrentRow(0);
    }
    Display();
}

// The entries in use: exactly "Y" in their flag column.
void Headings::FillEntries() {
    const SessionState& s = Session();
    const QSignalBlocker block(Combo1);
    Combo1->clear();
    List3->clear();
    auto add = [this](int row, int nameCol, const QString& number) {
        Combo1->addItem(Upper(Cell(row, nameCol)));
        List3->addItem(number);
    };
    // The lists have the same rows and columns on mahead.vts sheet 1 and macons.vts sheet 22.
    using namespace mahead::list_col;
    constexpr mahead::Lists lists = mahead::ListTable;
    if (mode_ == Mode::Accounts || mode_ == Mode::Consolidation) {
        for (int d = 1; d <= mahead::kDepartments; ++d) {
            if (d == 8 && s.LayoutGroup == "Tolverin") continue;
            if (Cell(lists.Row(d), DepartmentUsed) == "Y")
                add(lists.Row(d), DepartmentName, QString::number(d));
        }
    } else if (mode_ == Mode::Schedules) {
        for (int i = 1; i <= mahead::kHeadingSchedules; ++i)
            if (Cell(lists.Row(i), ScheduleUsed) == "Y")
                add(lists.Row(i), ScheduleName, QString::fromStdString(Cell(lists.Row(i), Number)));
    } else {
        for (int i = 1; i <= mahead::kAnalysisReports; ++i)
            if (Cell(lists.Row(i), AnalysisUsed) == "Y")
                add(lists.Row(i), AnalysisHeading,
                    QString::fromStdString(Cell(lists.Row(i), AnalysisNumber)));
    }
    Combo1->setCurrentIndex(-1);
}

void Headings::Combo1_Click() {
    const int index = Combo1->currentIndex();
    if (index < 0 || index >= List3->count()) return;
    List3->setCurrentRow(index);
    Session().HeadingNumber = List3->item(index)->text().toInt();
    Display();
}

void Headings::NextButton_Click() {
    if (List1->count() > 0) List1->setCurrentRow(0);
    Session().ListChoice = "0";
    if (Combo1->currentIndex() + 1 < Combo1->count())
        Combo1->setCurrentIndex(Combo1->currentIndex() + 1);
    Display();
}

void Headings::Previous_Click() {
    if (List1->count() > 0) List1->setCurrentRow(0);
    Session().ListChoice = "0";
    if (Combo1->currentIndex() > 0) Combo1->setCurrentIndex(Combo1->currentIndex() - 1);
    Display();
}

void Headings::Update_Click() { Display(); }

void Headings::More_Click() {
    if (More->text() == "More...") {
        SetHeightTwips(kTallHeight);
        More->setText("Less...");
        lower_->show();
    } else {
        lower_->hide();
        SetHeightTwips(kHeight);
        More->setText("More...");
    }
}

void Headings::Save_Click() {
    SessionState& s = Session();
    // Applying the headings writes the site's other workbooks too: the whole save is one
    // writer's, and never over headings changed since the window read them.
    CompanyLock lock;
    if (!BeginWindowSave(lock, read_, s.CompanyFolder, "Headings", windowTitle().toStdString()))
        return;
    BeginBusy();
    SetBusyText("  Saving files - please wait...   ");
    SetBusyProgress(10);
    try {
        if (mode_ == Mode::Consolidation) {
            MaHead.WriteFile(s.CompanyFolder + "macons.vts", FileType::Workbook);
        } else {
            MaHead.WriteFile(s.SiteFolder + "mahead.vts", FileType::Workbook);
            ApplyHeadings(MaHead, s, HeadingsRun::Full(), [](int v) { SetBusyProgress(v); });
        }
    } catch (const std::exception& e) {
        // The edits stay in the window, so that the user can save again or cancel.
        EndBusy();
        Fail(std::string("The headings could not be saved - ") + e.what(),
             windowTitle().toStdString());
        return;
    }
    EndBusy();
    s.FormMode = "";
    accept();
}

void Headings::Cancel_Click() {
    Session().FormMode = "";
    reject();
}

}  // namespace corvanel
