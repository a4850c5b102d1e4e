// The menu tree, the toolbar and the status bar of the main window, and the dispatch of
// their commands.
#include <QAction>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include <cstring>
#include <set>

#include "platform/printers.h"
#include "session/command_table.h"
#include "session/main_window.h"
#include "session/windows.h"

namespace corvanel {

namespace {

// One row of the menu table. Nothing in a row says whether it is a submenu or a command: it is a
// submenu when some other row names it as parent. Giving a command its first child therefore turns
// it into a menu, and its own click is no longer connected. A top-level row must have a child,
// because only submenu rows may have an empty parent.
struct MenuDef {
    const char* parent;    // "" for the menu bar
    // Becomes the action's object name, its key in items_ and the name its command runs under. It
    // must be unique, since items_ keeps one action per name and ReadOnlyRefusedItem climbs the
    // tree by it.
    const char* name;
    const char* caption;
    const char* shortcut;  // "" for none
};

// Top to bottom, each parent before its children.
const MenuDef kMenus[] = {
    {"", "mnuFile", "&File", ""},
    {"mnuFile", "mnuChangeCo", "&Company Selection...", "Ctrl+C"},
    {"mnuFile", "mnuChangeSite", "&Site Selection...", "Ctrl+S"},
    {"mnuFile", "mnuSiteID", "Site I&D", "Ctrl+I"},
    {"mnuFile", "mnuRegMap", "&Register New Mapping File...", ""},
    {"mnuFile", "mnuMapVersion", "&Mapping Version", ""},
    {"mnuFile", "mnuUserName", "Current &User", ""},
    {"mnuFile", "mnuExportAccounts", "Export &Accounts", ""},
    {"mnuExportAccounts", "mnuExportText", "As &Text File...", ""},
    {"mnuExportAccounts", "mnuExportExcelFormatted", "As &Excel File...", ""},
    {"mnuExportAccounts", "mnuExportCorvanel", "As &Corvanel Consolidation File...", ""},
    {"mnuExportAccounts", "mnuExportExcelCons", "As Excel &Consolidation File...", ""},
    {"mnuFile", "mnuImportFiles", "&Import Files", ""},
    {"mnuImportFiles", "mnuImportHeads", "&Headings...", ""},
    {"mnuImportFiles", "mnuImportSingleMap", "&Mapping", ""},
    {"mnuImportSingleMap", "mnuMapAmend", "&Amendments...", ""},
    {"mnuImportSingleMap", "mnuMapNewDept", "&New Department...", ""},
    {"mnuImportFiles", "mnuImportBudgets", "&Budgets...", ""},
    {"mnuImportFiles", "mnuImportForecast", "&Forecast", ""},
    {"mnuImportFiles", "mnuImportHistory", "&History", ""},
    {"mnuImportHistory", "mnuImportCur", "&Current Year...", ""},
    {"mnuImportHistory", "mnuImportLyr", "&Last Year...", ""},
    {"mnuImportHistory", "mnuImportPrev1", "&Prev1 Year...", ""},
    {"mnuImportHistory", "mnuImportPrev2", "&Prev2 Year...", ""},
    {"mnuFile", "mnuExportFiles", "Export &Files", ""},
    {"mnuExportFiles", "mnuExportHeadings", "&Headings...", ""},
    {"mnuExportFiles", "mnuExportDatabase", "&Mapping...", ""},
    {"mnuExportFiles", "mnuExportHistory", "H&istory", ""},
    {"mnuExportHistory", "mnuExportCur", "&Current Year...", ""},
    {"mnuExportHistory", "mnuExportLyr", "&Last Year...", ""},
    {"mnuExportHistory", "mnuExportPrev1", "Previous Year &1...", ""},
    {"mnuExportHistory", "mnuExportPrev2", "Previous Year &2...", ""},
    {"mnuExportHistory", "mnuExportBudgets", "&Budgets...", ""},
    {"mnuExportFiles", "mnuCompExtract", "C&omposite Extract...", ""},
    {"mnuFile", "mnuExit", "E&xit", ""},

    {"", "mnuProcess", "&Process", ""},
    {"mnuProcess", "mnuGenerate", "&Generate Accounts", "Ctrl+G"},
    {"mnuProcess", "mnuStatistics", "Enter &Statistics...", "Ctrl+Q"},
    {"mnuProcess", "mnuSchedules", "Sc&hedules...", "Ctrl+H"},
    {"mnuProcess", "mnuAccountAnal", "&Account Analysis...", "Ctrl+A"},
    {"mnuProcess", "mnuViewAccounts", "&View Accounts", "Ctrl+V"},
    {"mnuProcess", "mnuPrint", "&Print", ""},
    {"mnuPrint", "mnuPrintAccounts", "&Accounts...", "Ctrl+P"},
    {"mnuPrint", "mnuPrintSchedules", "&Schedules...", ""},
    {"mnuPrint", "mnuPrintAnal", "A&ccount Analysis...", ""},
    {"mnuProcess", "mnuValidation", "&Data Validation", ""},
    {"mnuProcess", "mnuWeekControls", "&Weekly Controls...", ""},
    {"mnuProcess", "mnuMonthEnd", "&Month End", "Ctrl+M"},
    {"mnuProcess", "mnuYearEnd", "&Year End", ""},

    {"", "mnuChart", "&Charts", ""},
    {"mnuChart", "mnuViewChart", "&View Charts...", ""},
    {"mnuChart", "mnuPrintChart", "&Print Charts...", ""},

    {"", "mnuNominal", "&Nominal", ""},
    {"mnuNominal", "mnuRecords", "&Records...", ""},
    {"mnuNominal", "mnuNomPrint", "&Print...", "Ctrl+N"},
    {"mnuNominal", "mnuSchedMap", "&Schedule Mapping...", ""},
    {"mnuNominal", "mnuJournals", "&Journals...", ""},

    {"", "mnuConsolidation", "Consoli&dation", ""},
    {"mnuConsolidation", "mnuSiteCons", "&Consolidate Sites", ""},
    {"mnuSiteCons", "mnuConsAccounts", "Print &Accounts...", ""},
    {"mnuSiteCons", "mnuConsSched", "Print &Schedules...", ""},
    {"mnuConsolidation", "mnuViewCons", "&View Consolidation", ""},
    {"mnuConsolidation", "mnuExportConsolidation", "&Export Consolidation", ""},
    {"mnuExportConsolidation", "mnuExcelExportCons", "&As Excel File...", ""},
    {"mnuExportConsolidation", "mnuCorvanelExportCons", "As &Corvanel Consolidation File...", ""},
    {"mnuConsolidation", "mnuConsSet", "Consolidation &Settings...", ""},
    {"mnuConsolidation", "mnuUtilConsHeads", "Co&nsolidation Headings...", ""},
    {"mnuConsolidation", "mnuImportConsHeads", "&Import Consolidation Headings...", ""},
    {"mnuConsolidation", "mnuExportConsHeads", "Export Consolidation &Headings...", ""},

    {"", "mnuTrends", "&Trends", ""},
    {"mnuTrends", "mnuPrintReports", "&Print Reports", ""},
    {"mnuPrintReports", "mnuCurRep", "&Current Year...", ""},
    {"mnuPrintReports", "mnuLyrRep", "&Last Year...", ""},
    {"mnuPrintReports", "mnuPrev1Rep", "Previous Year &1...", ""},
    {"mnuPrintReports", "mnuPrev2Rep", "Previous Year &2...", ""},
    {"mnuPrintReports", "mnuBudRep", "&Budget...", ""},
    {"mnuTrends", "mnuTrendReps", "&Trend Profiles...", ""},
    {"mnuTrends", "mnuCustomReps", "&Chart Profiles...", ""},
    {"mnuTrends", "mnuChartData", "Chart &Data...", ""},

    {"", "mnuComposites", "C&omposites", ""},
    {"mnuComposites", "mnuCompRecords", "&Records...", ""},
    {"mnuComposites", "mnuCompPrint", "&Print Balances", ""},
    {"mnuComposites", "mnuCompExport", "&Export Balances...", ""},

    {"", "mnuUtilities", "&Utilities", ""},
    {"mnuUtilities", "mnuBackup", "&Backup...", "Ctrl+B"},
    {"mnuUtilities", "mnuRestore", "&Restore Options...", ""},
    {"mnuUtilities", "mnuPrintMapping", "Print &Mapping", ""},
    {"mnuPrintMapping", "mnuPrintAccountMap", "&Accounts...", ""},
    {"mnuPrintMapping", "mnuPrintStatisticMap", "&Statistics", ""},
    {"mnuPrintMapping", "mnuPrintSheduleMap", "Sc&hedules", ""},
    {"mnuPrintMapping", "mnuPrintAnalMap", "A&ccount Analysis", ""},
    {"mnuUtilities", "mnuPrintValControls", "Print &Validation Controls", ""},
    {"mnuUtilities", "mnuUtilHeads", "Change &Headings", ""},
    {"mnuUtilHeads", "mnuUtilHeadsAccts", "&Accounts...", ""},
    {"mnuUtilHeads", "mnuUtilHeadsSched", "&Schedules...", ""},
    {"mnuUtilHeads", "mnuUtilHeadsAcctAnal", "A&ccount Analysis...", ""},
    {"mnuUtilities", "mnuUtilPass", "Change &Password...", ""},
    {"mnuUtilities", "mnuSettings", "&Settings...", ""},
    {"mnuUtilities", "mnuAnalSet", "A&ccount Analysis Settings...", ""},
    {"mnuUtilities", "mnuRePrintAccts", "Reprint &Accounts...", ""},
    {"mnuUtilities", "mnuRebuild", "R&ebuild System", ""},

    {"", "mnuSystem", "&System", ""},
    {"mnuSystem", "mnuConfigure", "&Configuration...", ""},
    {"mnuSystem", "mnuNewSite", "&New Site...", ""},
    {"mnuSystem", "mnuNomRecords", "Nominal &Records...", ""},
    {"mnuSystem", "mnuSysHeads", "&Change Headings", ""},
    {"mnuSysHeads", "mnuSysHeadsAccounts", "&Accounts...", ""},
    {"mnuSysHeads", "mnuSysHeadsSched", "&Schedules...", ""},
    {"mnuSystem", "mnuSysConsHeads", "Co&nsoldation Headings...", ""},
    {"mnuSystem", "mnuSysAnalSet", "&Account Analysis Settings...", ""},
    {"mnuSystem", "mnuChangeData", "Change &Data", ""},
    {"mnuChangeData", "mnuChangeDataCur", "&Current Year...", ""},
    {"mnuChangeData", "mnuChangeDataLyr", "&Last Year...", ""},
    {"mnuChangeData", "mnuChangeDataBud", "&Budgets...", ""},
    {"mnuChangeData", "mnuChangeSchedHist", "&Schedule History...", ""},
    {"mnuSystem", "mnuFileMaintenenace", "&File Maintenance...", ""},
    {"mnuSystem", "mnuPrintSumCodes", "&Print Summary Codes", ""},
    {"mnuSystem", "mnuRebuildReport", "Re&build Report File", ""},
    {"mnuSystem", "mnuChangeYearEnd", "Change &Year End...", ""},
    {"mnuSystem", "mnuImportDatabase", "Import &Mapping...", ""},
    {"mnuSystem", "mnuPurgeDatabase", "P&urge Database", ""},
    {"mnuSystem", "mnuVehSchedDatabase", "&Create Veh Schedule Database", ""},
    {"mnuSystem", "mnuImportSchedHist", "Import &Schedule History", ""},
    {"mnuImportSchedHist", "mnuSchedHistCur", "&Current Year", ""},
    {"mnuImportSchedHist", "mnuSchedHistLyr", "&Last Year", ""},
    {"mnuSystem", "mnuExpSchedHist", "&Export Schedule History", ""},
    {"mnuExpSchedHist", "mnuExportSchedCurYear", "&Current Year", ""},
    {"mnuExpSchedHist", "mnuExportSchedLastYear", "&Last Year", ""},

    {"", "mnuHelp", "&Help", ""},
    {"mnuHelp", "mnuVavuVovo", "&Corvanel Help...", ""},
    {"mnuHelp", "mnuAbout", "&About Corvanel...", ""},
};

// What a read-only user may not run: the menus and items that the read-only rule hides or
// disables (with everything inside them), and the two other commands that change the
// company's data.
const std::set<std::string>& ReadOnlyRefused() {
    // Naming a menu covers what lies beneath it at any depth, so an item added under
    // "mnuUtilities" is refused without a change here. The toolbar does not read this set: its
    // buttons carry their own readOnlyRefused flag, so a command with both a menu item and a
    // button needs the two kept in step.
    static const std::set<std::string> names = {
        "mnuNominal", "mnuUtilities", "mnuSystem", "mnuGenerate", "mnuStatistics",
        "mnuSchedules", "mnuAccountAnal", "mnuMonthEnd", "mnuYearEnd", "mnuImportFiles",
        "mnuExportFiles", "mnuConsSet", "mnuUtilConsHeads", "mnuCustomReps", "mnuCompRecords",
        "mnuImportConsHeads", "mnuRegMap"};
    return names;
}

// An item is refused when it, or a menu that holds it, is in the set.
bool ReadOnlyRefusedItem(std::string name) {
    // Climbs from the item towards the menu bar, testing each level. "mnuImportCur" leads to
    // "mnuImportHistory" and then to "mnuImportFiles", which is in the set, so the answer is true;
    // "mnuExit" leads to "mnuFile" and then to "", so it is false. A name with no row gets an
    // empty parent and ends the loop too. The climb relies on no row being its own ancestor.
    while (!name.empty()) {
        if (ReadOnlyRefused().count(name)) return true;
        std::string parent;
        for (const MenuDef& def : kMenus)
            if (name == def.name) parent = def.parent;
        name = parent;
    }
    return false;
}

// One toolbar button or separator. A separator row has nullptr in its text fields, twin included,
// so code must test key before it reads *twin.
struct ButtonDef {
    const char* key;      // nullptr for a separator
    const char* tooltip;
    // With a twin the button runs the same command as that menu item: "Company" runs
    // "mnuChangeCo". With "" the key itself is the command name, so "Statistics" needs a command
    // registered as "Statistics", apart from "mnuStatistics".
    const char* twin;     // the menu item whose handler the button runs, "" when its own
    const char* glyph;    // the letters drawn on its image
    unsigned colour;
    bool readOnlyRefused;
};

const ButtonDef kButtons[] = {
    {"Exit", "Exit Corvanel", "mnuExit", "X", 0x9b2c2c, false},
    {"Company", "Select Company", "mnuChangeCo", "Co", 0x2c5a9b, false},
    {"Site", "Select Site", "mnuChangeSite", "Si", 0x2c5a9b, false},
    {nullptr, nullptr, nullptr, nullptr, 0, false},
    {"Generate", "Generate Accounts", "mnuGenerate", "G", 0x2c7a3c, true},
    {"Statistics", "Enter Statistics", "", "St", 0x2c7a3c, true},
    {"Schedules", "Enter Schedules", "", "Sc", 0x2c7a3c, true},
    {"ViewAccounts", "View Accounts", "", "V", 0x5a3c8c, false},
    {"NominalRecords", "Nominal Records", "", "N", 0x5a3c8c, true},
    {nullptr, nullptr, nullptr, nullptr, 0, false},
    {"PrintAccts", "Print Accounts", "mnuPrintAccounts", "PA", 0x4a4a4a, false},
    {"PrintSched", "Print Schedules", "mnuPrintSchedules", "PS", 0x4a4a4a, false},
    {nullptr, nullptr, nullptr, nullptr, 0, false},
    {"MonthEnd", "Close Month End", "mnuMonthEnd", "ME", 0xa0601c, true},
    {nullptr, nullptr, nullptr, nullptr, 0, false},
    {"ExportText", "Export Text File", "mnuExportText", "T", 0x1c7a8a, false},
    {"ExportExcel", "Export Excel File", "mnuExportExcelFormatted", "XL", 0x1c7a8a, false},
    {"ExportCorvanel", "Export Corvanel Consolidation File", "mnuExportCorvanel", "CV",
     0x1c7a8a, false},
};

// Draws a rounded tile in the button's colour with white letters centred on it. The transparent
// fill comes first because a new pixmap's contents are undefined, and the tile leaves the corners
// and a one-pixel edge uncovered.
QIcon DrawIcon(const char* glyph, unsigned colour) {
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // fromRgb ignores the alpha byte, so a plain 0xRRGGBB value, whose top byte is 0, still paints
    // opaque.
    painter.setBrush(QColor::fromRgb(colour));
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(1, 1, 22, 22), 4, 4);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(std::strlen(glyph) > 1 ? 10 : 13);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, 24, 24), Qt::AlignCenter, QString::fromLatin1(glyph));
    return QIcon(pixmap);
}

const ButtonDef* FindButton(const std::string& key) {
    for (const ButtonDef& def : kButtons)
        if (def.key && key == def.key) return &def;
    return nullptr;
}

}  // namespace

// Builds the whole tree in one pass over kMenus. Each submenu is stored in menus as it is made,
// and its children find it there by name, which is why a parent's row must come first; otherwise
// menus.at throws std::out_of_range. Submenus and commands both end up in items_, so other methods
// can reach either by name.
void Corvanel::BuildMenus() {
    std::map<std::string, QMenu*> menus;
    std::set<std::string> parents;
    for (const MenuDef& def : kMenus) parents.insert(def.parent);

    for (const MenuDef& def : kMenus) {
        const std::string parent = def.parent;
        QAction* action = nullptr;
        if (parents.count(def.name)) {
            QMenu* menu = parent.empty() ? menuBar()->addMenu(def.caption)
                                         : menus.at(parent)->addMenu(def.caption);
            menu->setObjectName(def.name);
            menus[def.name] = menu;
            // A submenu's entry in its parent is an action too; keeping it in items_ lets a whole
            // submenu be hidden or disabled like a single item.
            action = menu->menuAction();
        } else {
            action = menus.at(parent)->addAction(def.caption);
            if (*def.shortcut) action->setShortcut(QKeySequence(def.shortcut));
            // The pointer is captured by value because the variable ends with this turn of the
            // loop. RunMenuItem learns which command to run from the object name set just below.
            connect(action, &QAction::triggered, this, [this, action] { RunMenuItem(action); });
        }
        action->setObjectName(def.name);
        items_[def.name] = action;
    }
    // The one item that is never offered.
    items_.at("mnuImportForecast")->setVisible(false);
    items_.at("mnuImportForecast")->setEnabled(false);

    // F1 opens the help from anywhere in the main window.
    auto* helpKey = new QAction(this);
    helpKey->setShortcut(QKeySequence(Qt::Key_F1));
    helpKey->setShortcutContext(Qt::ApplicationShortcut);
    // A shortcut works only once its action is on a widget; this one is in no menu, so the window
    // itself carries it.
    addAction(helpKey);
    connect(helpKey, &QAction::triggered, this, [this] { RunGuarded(false, [this] { ShowHelp(); }); });
}

// Adds the kButtons rows from left to right. A button's key becomes its object name, which is how
// OnToolBarButtonClicked gets back to its row, and its key in buttons_. Separators get no entry
// there.
void Corvanel::BuildToolbar() {
    toolBar_ = addToolBar("Toolbar1");
    toolBar_->setObjectName("Toolbar1");
    toolBar_->setMovable(false);
    for (const ButtonDef& def : kButtons) {
        if (!def.key) {
            toolBar_->addSeparator();
            continue;
        }
        QAction* button = toolBar_->addAction(DrawIcon(def.glyph, def.colour), def.tooltip);
        button->setObjectName(def.key);
        button->setToolTip(def.tooltip);
        buttons_[def.key] = button;
        connect(button, &QAction::triggered, this,
                [this, button] { OnToolBarButtonClicked(button); });
    }
}

// Creates the three text panels, the progress bar and the PDF notice, and hides those that show
// only at times. ArrangeStatusBar uses the panels, the notice and the timer without a null check,
// so it must not run before this.
void Corvanel::BuildStatusBar() {
    statusBar_ = statusBar();
    statusBar_->setObjectName("StatusBar1");
    statusBar_->setSizeGripEnabled(false);
    const char* const tips[3] = {"Currently selected site", "Current processing period", ""};
    for (int i = 0; i < 3; ++i) {
        panels_[i] = new QLabel(statusBar_);
        panels_[i]->setObjectName(QString("Panel%1").arg(i + 1));
        if (*tips[i]) panels_[i]->setToolTip(tips[i]);
        statusBar_->addWidget(panels_[i], 1);
    }
    panels_[2]->hide();  // the busy text shows only while busy

    progressBar_ = new QProgressBar(this);
    progressBar_->setObjectName("ProgressBar1");
    progressBar_->setRange(0, 100);
    progressBar_->setValue(0);
    progressBar_->hide();

    PdfNotice = new QLabel(statusBar_);
    PdfNotice->setObjectName("PdfNotice");
    statusBar_->addWidget(PdfNotice, 1);
    PdfNotice->hide();
    pdfTimer_ = new QTimer(this);
    // Each start gives one timeout, which forgets the paths and lets ArrangeStatusBar bring the
    // usual panels back.
    pdfTimer_->setSingleShot(true);
    connect(pdfTimer_, &QTimer::timeout, this, [this] {
        pdfPaths_.clear();
        ArrangeStatusBar(busy_);
    });
    // Every print to the PDF printer says where its file went, also those with no message of their own.
    SetPdfWrittenNotice([](const std::string& path) {
        // The window is looked up at each call, so the callback holds no pointer to this object
        // and does nothing when MainWindow() gives null.
        if (Corvanel* main = MainWindow()) main->NotePdfWritten(path);
    });
}

// Adds the path to the list, rebuilds the text from the whole list and starts the timer again at
// 20 seconds, so a second file keeps the first one on show. While the program is busy, the closing
// ArrangeStatusBar call stops that timer at once, and the notice waits until the busy state ends.
void Corvanel::NotePdfWritten(const std::string& path) {
    // A command's prints are told together (month end writes two), a line each so that every
    // folder shows; beyond three the oldest go.
    if (pdfPaths_.size() >= 3) pdfPaths_.erase(pdfPaths_.begin());
    // The list never grows past three: with A, B and C in it, D pushes out A and leaves B, C and
    // D.
    pdfPaths_.push_back(path);
    std::string text;
    for (const std::string& p : pdfPaths_) text += (text.empty() ? "" : "\n") + ("   The PDF file has been written to " + p + "   ");
    PdfNotice->setText(QString::fromStdString(text));
    pdfTimer_->start(20000);
    ArrangeStatusBar(busy_);
}

// Picks one of three layouts. Busy shows only the third panel; idle with PDF paths waiting shows
// only the notice; otherwise the site and period panels show. The state is kept in busy_, so
// NotePdfWritten and the timer can lay the bar out again without knowing whether a command is
// running.
void Corvanel::ArrangeStatusBar(bool busy) {
    busy_ = busy;
    const bool notice = !busy && !pdfPaths_.empty();
    panels_[0]->setVisible(!busy && !notice);
    panels_[1]->setVisible(!busy && !notice);
    panels_[2]->setVisible(busy);
    PdfNotice->setVisible(notice);
    // The notice's 20 seconds start when it can be seen.
    if (busy && pdfTimer_->isActive()) pdfTimer_->stop();
    // Starting here gives the notice its full time after a command, however long that ran on after
    // the print. A timer already running is left alone, so a repeated idle call does not lengthen
    // the notice.
    if (notice && !pdfTimer_->isActive()) pdfTimer_->start(20000);
}

// "Exit" gives its twin "mnuExit", "Statistics" has no twin and gives "Statistics", and an unknown
// key gives "".
std::string Corvanel::ButtonCommand(const std::string& key) {
    const ButtonDef* def = FindButton(key);
    if (!def) return "";
    return *def->twin ? def->twin : def->key;
}

// Needs BuildMenus and BuildToolbar done first, as at() throws for a missing entry. The commands
// must be registered by then too, since this only disables and does not enable an item again.
void Corvanel::DisableUnhandled() {
    for (const MenuDef& def : kMenus) {
        QAction* item = items_.at(def.name);
        // A submenu has no command of its own; without this test it would be looked up as one and
        // could be disabled with everything in it.
        if (item->menu()) continue;
        if (!Commands().Has(def.name)) item->setEnabled(false);
    }
    for (const ButtonDef& def : kButtons)
        if (def.key && !Commands().Has(*def.twin ? def.twin : def.key))
            buttons_.at(def.key)->setEnabled(false);
}

// The read-only answer is worked out from the table at each click and handed to RunCommand as its
// second argument. When RunCommand returns false the item is disabled and cannot be picked until
// other code enables it.
void Corvanel::RunMenuItem(QAction* item) {
    const std::string name = item->objectName().toStdString();
    if (!RunCommand(name, ReadOnlyRefusedItem(name))) item->setEnabled(false);
}

// Makes the same choice between twin and key as ButtonCommand, but takes the read-only answer from
// the row's flag: "Generate" runs "mnuGenerate" with true. When RunCommand returns false only this
// button is disabled; the menu item for the same command keeps its state.
void Corvanel::OnToolBarButtonClicked(QAction* button) {
    const ButtonDef* def = FindButton(button->objectName().toStdString());
    if (!def) return;
    if (!RunCommand(*def->twin ? def->twin : def->key, def->readOnlyRefused))
        button->setEnabled(false);
}

}  // namespace corvanel
