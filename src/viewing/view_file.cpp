#include "viewing/view_file.h"

#include <QApplication>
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
QPointer<ViewFile>& OpenWorkbookWindow() {
    static QPointer<ViewFile> window;
    return window;
}

struct CursorWait {
    CursorWait() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CursorWait() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

ViewFile::ViewFile(QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint) {
    setObjectName("ViewFile");
    setWindowTitle(kTitle);
    View = Named(new GridView(this), "View");
    Drill = Named(new QPushButton("Drill-down", this), "Drill");
    Save = Named(new QPushButton("Save", this), "Save");
    Cancel = Named(new QPushButton("Close", this), "Cancel");
    Label8 = Named(new QLabel("CAUTION:", this), "Label8");
    Label9 = Named(new QLabel("Saving changes to this worksheet may adversely affect the "
                              "operation of this application",
                              this),
                   "Label9");
    QFont bold = Label8->font();
    bold.setBold(true);
    Label8->setFont(bold);
    Label9->setFont(bold);
    for (QPushButton* b : {Drill, Save, Cancel}) b->setFixedSize(1095 / 15, 375 / 15);

    auto* labels = new QVBoxLayout;
    labels->addWidget(Label8);
    labels->addWidget(Label9);
    auto* bottom = new QHBoxLayout;
    bottom->addLayout(labels, 1);
    bottom->addWidget(Drill);
    bottom->addWidget(Save);
    bottom->addWidget(Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(View, 1);
    layout->addLayout(bottom);
    OpenLarge(*this);

    View->OnDoubleClick = [this](int, int) { Drill_Click(); };
    connect(Drill, &QPushButton::clicked, this, &ViewFile::Drill_Click);
    connect(Save, &QPushButton::clicked, this, &ViewFile::Save_Click);
    connect(Cancel, &QPushButton::clicked, this, &ViewFile::Cancel_Click);
}

ViewFile::~ViewFile() { View->SetBook(nullptr); }

bool ViewFile::Load() {
    SessionState& s = Session();
    if (s.FormMode == "Sample") return LoadSample(s.SubMode);
    const std::string mode = s.FormMode;
    if (mode == "ViewAccounts") {
        BeginBusy();
        SetBusyText("   Loading file - please wait...   ");
        Save->hide();
        Label8->clear();
        Label9->clear();
        setWindowTitle("View Accounts Worksheet");
        s.FileName = "mareport.vts";
    } else {
        setWindowTitle(Q("View Worksheet - " + s.FileName));
    }
    try {
        if (mode == "ViewAccounts") {
            BuildAccountsView(Shown, Temp, MaParam);
            // The working copy has served its purpose; the view holds what is shown.
            Temp.NewBook();
        } else {
            LoadWorkbook(mode, s.FileName);
        }
    } catch (const std::exception& e) {
        EndBusy();
        s.SubMode.clear();
        TheDialogs().Msg(std::string("The workbook could not be opened: ") + e.what(), kTitle,
                         Buttons::OK, Icon::Exclamation);
        return false;
    }
    if (s.SubMode == "Schedules") OpenAtSchedule();
    else Shown.SetActiveSheet(1);
    Shown.SetShowTabs(true);
    s.SubMode.clear();
    View->SetBook(&Shown);
    EndBusy();
    return true;
}

bool ViewFile::LoadSample(const std::string& subMode) {
    const int sheet = subMode == "Sample2" ? 2 : 1;
    try {
        Shown.ReadFile(Session().RootFolder + "masample.vts");
        if (Shown.SheetCount() < sheet)
            throw std::runtime_error("masample.vts holds no sample of report style " +
                                     std::to_string(sheet));
    } catch (const std::exception& e) {
        TheDialogs().Msg(std::string("The report sample could not be opened: ") + e.what(),
                         kTitle, Buttons::OK, Icon::Exclamation);
        return false;
    }
    Shown.SetActiveSheet(sheet);
    setWindowTitle(Q("View Accounts Sample - Report " + std::to_string(sheet)));
    Save->hide();
    Label8->clear();
    Label9->clear();
    Shown.SetSelection(1, 1, 1, 1);
    Shown.ScrollToTopLeft();
    Shown.SetLockView(true);
    Shown.SetShowTabs(false);
    Shown.SetViewScale(70);
    View->SetBook(&Shown);
    return true;
}

void ViewFile::LoadWorkbook(const std::string& mode, const std::string& fileName) {
    const SessionState& s = Session();
    const std::string folder = mode == "System" ? s.RootFolder
                               : mode == "Company" ? s.CompanyFolder : s.SiteFolder;
    if (mode != "System" && mode != "Company" && mode != "Site")
        throw std::runtime_error("no workbook mode \"" + mode + "\"");
    // The file name comes from a list, but it is joined as a bare name only: no other folder.
    if (fileName.find_first_of("/\\") != std::string::npos)
        throw std::runtime_error("\"" + fileName + "\" is not a file name");
    const std::string path = JoinStored(folder, fileName);
    read_.Read(Shown, path);
    savePath_ = path;
    lockFolder_ = mode == "System" ? std::string() : s.CompanyFolder;
    if (mode == "System" && fileName == "machart.vts") {
        MaDate.ReadFile(s.CompanyFolder + "madate.vts");
        MaHist.ReadFile(s.SiteFolder + "mahist.vts");
        Shown.BindExternal("madate.vts", &MaDate);
        Shown.BindExternal("mahist.vts", &MaHist);
        Shown.Recalc();
    } else if (mode == "Site" && fileName == "mareport.vts") {
        MaData.ReadFile(s.SiteFolder + "madata.vts");
        Shown.BindExternal("madata.vts", &MaData);
        Shown.Recalc();
    }
    Shown.SetLockView(false);
    Shown.SetSelection(1, 1, 1, 1);
    Shown.ScrollToTopLeft();
    Drill->hide();
}

// The sheet of the first schedule the site uses; sheet 1 when there is none.
void ViewFile::OpenAtSchedule() {
    SessionState& s = Session();
    Shown.SetActiveSheet(1);
    for (int k = 1; k <= maparam::kSchedules; ++k) {
        if (CellText(MaParam, maparam::ScheduleTable.Site(k, s.SiteNumber)) != "Y") continue;
        s.ListText = CellText(MaParam, maparam::ScheduleTable.Name(k));
        for (int sheet = 1; sheet <= Shown.SheetCount(); ++sheet)
            if (Shown.SheetName(sheet) == s.ListText) {
                Shown.SetActiveSheet(sheet);
                Shown.ScrollToTopLeft();
                return;
            }
        return;
    }
}

void ViewFile::Drill_Click() {
    SessionState& s = Session();
    int row = 1, col = 1;
    Shown.GetActiveCell(row, col);
    const int drillCol = mareport::MaCodeColumn(s.LayoutGroup == "Standard", s.LayoutGroup == "Dravel");
    const Value v = Shown.CellValue(Shown.ActiveSheet(), row, drillCol);
    // A line's MA code is a whole number from 1; anything else has nothing to drill into.
    const double n = v.IsNumber() ? v.number : 0;
    s.DrillLine = n >= 1 && n <= 16384 && n == static_cast<int>(n) ? static_cast<int>(n) : 0;
    if (s.DrillLine == 0) {
        s.Answer = std::to_string(TheDialogs().Msg("Drill-down is not available for this line",
                                                   "Invalid selection", Buttons::OK,
                                                   Icon::Information));
        return;
    }
    ShowDrillDown(this);
}

// Writes the workbook back to the file it was loaded from, unless that file has changed
// on disk since: the user's edits must not wipe out someone else's save.
void ViewFile::Save_Click() {
    if (savePath_.empty()) return;
    CompanyLock lock;
    if (!lockFolder_.empty() && !TakeCompanyLock(lock, lockFolder_, "Save", kTitle)) return;
    CursorWait wait;
    if (!read_.FirstChanged().empty()) {
        TheDialogs().Msg("The file " + savePath_ +
                             " has been changed since it was opened here - it has not been "
                             "saved. Close this window and open the file again to change it.",
                         kTitle, Buttons::OK, Icon::Exclamation);
        return;
    }
    try {
        Shown.WriteFile(savePath_, FileType::Workbook);
    } catch (const std::exception& e) {
        TheDialogs().Msg(std::string("The file could not be saved: ") + e.what(), kTitle,
                         Buttons::OK, Icon::Exclamation);
        return;
    }
    close();
}

void ViewFile::Cancel_Click() { close(); }

void ShowAccountsView(QWidget* parent, bool schedules) {
    SessionState& s = Session();
    s.FormMode = "ViewAccounts";
    s.SubMode = schedules ? "Schedules" : "";
    ViewFile window(parent);
    if (!window.Load()) return;
    TheDialogs().ShowModal(window);
}

void ShowReportSample(int style, QWidget* parent) {
    SessionState& s = Session();
    s.FormMode = "Sample";
    s.SubMode = style == 2 ? "Sample2" : "Sample1";
    ViewFile window(parent);
    if (!window.Load()) return;
    TheDialogs().ShowModal(window);
}

ViewFile* OpenWorkbookView(const std::string& mode, const std::string& fileName,
                           QWidget* parent) {
    QPointer<ViewFile>& open = OpenWorkbookWindow();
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
    SessionState& s = Session();
    s.FormMode = mode;
    s.FileName = fileName;
    auto* window = new ViewFile(parent);
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (!window->Load()) {
        delete window;
        return nullptr;
    }
    open = window;
    window->setModal(false);
    window->show();
    return window;
}

}  // namespace corvanel
