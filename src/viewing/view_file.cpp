/*
 * Shows a workbook in a grid window and, for one opened by name, writes the edited workbook back
 * to its file. The constructors only build the controls; Load then fills shownBook_ and hands it
 * to the grid, and has to succeed before the window is shown. For a named file Load goes through
 * LoadWorkbook, which leaves behind savePath_, lockFolder_ and the stamps in read_ that
 * OnSaveClicked depends on. The functions at the end run these steps in order. The session state
 * carries the file name into Load and the MA code to the drill-down.
 */
#include "viewing/view_file.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>
#include <stdexcept>

#include "platform/company_lock.h"
#include "platform/dialogs.h"
#include "platform/grid_view.h"
#include "platform/named.h"
#include "platform/paths.h"
#include "platform/wait_pointer.h"
#include "platform/window_size.h"
#include "session/busy.h"
#include "session/session_state.h"
#include "viewing/accounts_view.h"
#include "viewing/drill_down.h"
#include "workbooks/maparam.h"
#include "workbooks/mareport.h"

namespace corvanel {

namespace {

constexpr const char* kTitle = "View Worksheet";

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The viewer of file maintenance, while it is open.
QPointer<WorkbookViewWindow>& OpenWorkbookWindow() {
    // QPointer turns null by itself when the window is destroyed, so no dangling pointer stays
    // here after a close deletes it.
    static QPointer<WorkbookViewWindow> window;
    return window;
}

}  // namespace

WorkbookViewWindow::WorkbookViewWindow(FileLevel level, QWidget* parent)
    : WorkbookViewWindow(WorkbookView::File, parent) {
    level_ = level;
}

WorkbookViewWindow::WorkbookViewWindow(WorkbookView view, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                          Qt::WindowCloseButtonHint),
      view_(view) {
    setObjectName("ViewFile");
    setWindowTitle(kTitle);
    grid_ = Named(new GridView(this), "View");
    drillButton_ = Named(new QPushButton("Drill-down", this), "Drill");
    saveButton_ = Named(new QPushButton("Save", this), "Save");
    closeButton_ = Named(new QPushButton("Close", this), "Cancel");
    cautionLabel_ = Named(new QLabel("CAUTION:", this), "Label8");
    warningLabel_ = Named(new QLabel("Saving changes to this worksheet may adversely affect the "
                                     "operation of this application",
                                     this),
                          "Label9");
    QFont bold = cautionLabel_->font();
    bold.setBold(true);
    cautionLabel_->setFont(bold);
    warningLabel_->setFont(bold);
    for (QPushButton* b : {drillButton_, saveButton_, closeButton_}) b->setFixedSize(1095 / 15, 375 / 15);

    auto* labels = new QVBoxLayout;
    labels->addWidget(cautionLabel_);
    labels->addWidget(warningLabel_);
    auto* bottom = new QHBoxLayout;
    bottom->addLayout(labels, 1);
    bottom->addWidget(drillButton_);
    bottom->addWidget(saveButton_);
    bottom->addWidget(closeButton_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(grid_, 1);
    layout->addLayout(bottom);
    OpenLarge(*this);

    // The clicked position is dropped: OnDrillClicked asks the book for its active cell, so the
    // button and the double-click share one path.
    grid_->OnDoubleClick = [this](int, int) { OnDrillClicked(); };
    connect(drillButton_, &QPushButton::clicked, this, &WorkbookViewWindow::OnDrillClicked);
    connect(saveButton_, &QPushButton::clicked, this, &WorkbookViewWindow::OnSaveClicked);
    connect(closeButton_, &QPushButton::clicked, this, &WorkbookViewWindow::OnCloseClicked);
}

// The books are members and go before the base class deletes the child grid, so the grid must let
// go of shownBook_ first.
WorkbookViewWindow::~WorkbookViewWindow() { grid_->SetBook(nullptr); }

bool WorkbookViewWindow::Load() {
    SessionState& s = Session();
    if (view_ == WorkbookView::Sample1 || view_ == WorkbookView::Sample2)
        return LoadSample(view_ == WorkbookView::Sample2 ? 2 : 1);
    const bool accounts = view_ != WorkbookView::File;
    if (accounts) {
        BeginBusy();
        SetBusyText("   Loading file - please wait...   ");
        saveButton_->hide();
        cautionLabel_->clear();
        warningLabel_->clear();
        setWindowTitle("View Accounts Worksheet");
        s.FileName = "mareport.vts";
    } else {
        // The name must be in the session before Load runs; OpenWorkbookView puts it there.
        setWindowTitle(Q("View Worksheet - " + s.FileName));
    }
    try {
        if (accounts) {
            // params_ is filled here too and has to stay: OpenAtSchedule reads the site's
            // schedules from it.
            BuildAccountsView(shownBook_, workCopy_, params_);
            // The working copy has served its purpose; the view holds what is shown.
            workCopy_.NewBook();
        } else {
            LoadWorkbook(s.FileName);
        }
    } catch (const std::exception& e) {
        EndBusy();
        TheDialogs().Msg(std::string("The workbook could not be opened: ") + e.what(), kTitle,
                         Buttons::OK, Icon::Exclamation);
        return false;
    }
    if (view_ == WorkbookView::AccountsAtSchedules) OpenAtSchedule();
    else
        shownBook_.SetActiveSheet(1);
    shownBook_.SetShowTabs(true);
    // The grid gets the book's address only once loading has succeeded; after a failure it has no
    // book to show.
    grid_->SetBook(&shownBook_);
    EndBusy();
    return true;
}

bool WorkbookViewWindow::LoadSample(int sheet) {
    try {
        shownBook_.ReadFile(Session().RootFolder + "masample.vts");
        // The sheet number doubles as the report style, so a masample.vts with one sheet fails for
        // style 2, and the throw ends in the same message as an unreadable file.
        if (shownBook_.SheetCount() < sheet)
            throw std::runtime_error("masample.vts holds no sample of report style " +
                                     std::to_string(sheet));
    } catch (const std::exception& e) {
        TheDialogs().Msg(std::string("The report sample could not be opened: ") + e.what(),
                         kTitle, Buttons::OK, Icon::Exclamation);
        return false;
    }
    shownBook_.SetActiveSheet(sheet);
    setWindowTitle(Q("View Accounts Sample - Report " + std::to_string(sheet)));
    saveButton_->hide();
    cautionLabel_->clear();
    warningLabel_->clear();
    shownBook_.SetSelection(1, 1, 1, 1);
    shownBook_.ScrollToTopLeft();
    shownBook_.SetLockView(true);
    shownBook_.SetShowTabs(false);
    shownBook_.SetViewScale(70);
    grid_->SetBook(&shownBook_);
    return true;
}

void WorkbookViewWindow::LoadWorkbook(const std::string& fileName) {
    const SessionState& s = Session();
    const std::string folder = level_ == FileLevel::System    ? s.RootFolder
                               : level_ == FileLevel::Company ? s.CompanyFolder
                                                              : s.SiteFolder;
    // The file name comes from a list, but it is joined as a bare name only: no other folder.
    if (fileName.find_first_of("/\\") != std::string::npos)
        throw std::runtime_error("\"" + fileName + "\" is not a file name");
    const std::string path = JoinStored(folder, fileName);
    // read_ does the reading so that it can later tell whether the file has changed. savePath_ is
    // set only after that, so a failed read leaves nothing for Save to write to.
    read_.Read(shownBook_, path);
    savePath_ = path;
    // A site file is guarded by its company's lock. A root file has no company, and the empty
    // folder makes OnSaveClicked skip the lock.
    lockFolder_ = level_ == FileLevel::System ? std::string() : s.CompanyFolder;
    if (level_ == FileLevel::System && fileName == "machart.vts") {
        // Both books must be bound before Recalc, which works out the formulas that refer to them.
        // They are members declared ahead of shownBook_, so they are destroyed after it.
        dates_.ReadFile(s.CompanyFolder + "madate.vts");
        history_.ReadFile(s.SiteFolder + "mahist.vts");
        shownBook_.BindExternal("madate.vts", &dates_);
        shownBook_.BindExternal("mahist.vts", &history_);
        shownBook_.Recalc();
    } else if (level_ == FileLevel::Site && fileName == "mareport.vts") {
        siteData_.ReadFile(s.SiteFolder + "madata.vts");
        shownBook_.BindExternal("madata.vts", &siteData_);
        shownBook_.Recalc();
    }
    shownBook_.SetLockView(false);
    shownBook_.SetSelection(1, 1, 1, 1);
    shownBook_.ScrollToTopLeft();
    drillButton_->hide();
}

// The sheet of the first schedule the site uses; sheet 1 when there is none.
void WorkbookViewWindow::OpenAtSchedule() {
    SessionState& s = Session();
    // Sheet 1 stays active if the site uses no schedule or the schedule's sheet is not found.
    shownBook_.SetActiveSheet(1);
    for (int k = 1; k <= maparam::kSchedules; ++k) {
        // The lowest numbered schedule marked "Y" for the site decides: with 1 and 2 unmarked and
        // 3 marked, the name of schedule 3 is looked up among the sheets.
        if (CellText(params_, maparam::ScheduleTable.Site(k, s.SiteNumber)) != "Y") continue;
        s.ListText = CellText(params_, maparam::ScheduleTable.Name(k));
        for (int sheet = 1; sheet <= shownBook_.SheetCount(); ++sheet)
            if (shownBook_.SheetName(sheet) == s.ListText) {
                shownBook_.SetActiveSheet(sheet);
                shownBook_.ScrollToTopLeft();
                return;
            }
        // Later schedules are not tried, even when this one's name matches no sheet.
        return;
    }
}

void WorkbookViewWindow::OnDrillClicked() {
    SessionState& s = Session();
    int row = 1, col = 1;
    shownBook_.GetActiveCell(row, col);
    // Only the row of the active cell counts. The MA code's column depends on the layout,
    // whichever column was clicked.
    const int drillCol = mareport::MaCodeColumn(s.LayoutGroup == Layout::Standard, s.LayoutGroup == Layout::Dravel);
    const Value v = shownBook_.CellValue(shownBook_.ActiveSheet(), row, drillCol);
    // A line's MA code is a whole number from 1; anything else has nothing to drill into.
    const double n = v.IsNumber() ? v.number : 0;
    // The range test comes first, so the cast cannot overflow. 120 gives 120; 120.5 is cut to 120,
    // which no longer equals it, and gives 0, as do 0 and 16385.
    s.DrillLine = n >= 1 && n <= 16384 && n == static_cast<int>(n) ? static_cast<int>(n) : 0;
    if (s.DrillLine == 0) {
        s.Answer = AsAnswer(TheDialogs().Msg("Drill-down is not available for this line",
                                                   "Invalid selection", Buttons::OK,
                                                   Icon::Information));
        return;
    }
    ShowDrillDown(this);
}

// Writes the workbook back to the file it was loaded from, unless that file has changed
// on disk since: the user's edits must not wipe out someone else's save.
void WorkbookViewWindow::OnSaveClicked() {
    if (savePath_.empty()) return;
    // Declared at function level so that the lock lasts past the write: the check for a changed
    // file and the write belong under the same lock.
    CompanyLock lock;
    if (!lockFolder_.empty() && !TakeCompanyLock(lock, lockFolder_, "Save", kTitle)) return;
    WaitPointer wait;
    if (!read_.FirstChanged().empty()) {
        TheDialogs().Msg("The file " + savePath_ +
                             " has been changed since it was opened here - it has not been "
                             "saved. Close this window and open the file again to change it.",
                         kTitle, Buttons::OK, Icon::Exclamation);
        return;
    }
    try {
        shownBook_.WriteFile(savePath_, FileType::Workbook);
    } catch (const std::exception& e) {
        TheDialogs().Msg(std::string("The file could not be saved: ") + e.what(), kTitle,
                         Buttons::OK, Icon::Exclamation);
        return;
    }
    // Closing here also means that the stamps in read_, now older than the file, are not used for
    // a second save.
    close();
}

void WorkbookViewWindow::OnCloseClicked() { close(); }

void ShowAccountsView(QWidget* parent, bool schedules) {
    WorkbookViewWindow window(schedules ? WorkbookView::AccountsAtSchedules : WorkbookView::Accounts, parent);
    if (!window.Load()) return;
    TheDialogs().ShowModal(window);
}

void ShowReportSample(int style, QWidget* parent) {
    // Any style other than 2 shows the first sample.
    WorkbookViewWindow window(style == 2 ? WorkbookView::Sample2 : WorkbookView::Sample1, parent);
    if (!window.Load()) return;
    TheDialogs().ShowModal(window);
}

WorkbookViewWindow* OpenWorkbookView(FileLevel level, const std::string& fileName, QWidget* parent) {
    QPointer<WorkbookViewWindow>& open = OpenWorkbookWindow();
    // WA_DeleteOnClose deletes a closed window later, from the event loop, so it may still exist
    // here. A minimised window counts as visible in Qt and keeps its edits.
    if (open && !open->isVisible()) {
        // Closed, and waiting for its deletion.
        delete open.data();
        open = nullptr;
    }
    if (open) {
        open->raise();
        open->activateWindow();
        return open;
    }
    Session().FileName = fileName;
    auto* window = new WorkbookViewWindow(level, parent);
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (!window->Load()) {
        // A window that was never shown gets no close to delete it, and open does not point to it
        // yet.
        delete window;
        return nullptr;
    }
    open = window;
    window->setModal(false);
    window->show();
    return window;
}

}  // namespace corvanel
