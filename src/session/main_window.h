#pragma once
// Corvanel: the main window. Its load copies the open company's settings into the session,
// shows the menus and toolbar buttons that the settings and the user's access allow, fills
// the status bar and opens the first site's nominal database. It holds the hidden books
// that the procedures living on the main window use, and the status bar and progress bar
// of the busy state.
#include <QMainWindow>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/book.h"
#include "workbooks/mahead.h"

class QAction;
class QLabel;
class QMenu;
class QProgressBar;
class QStatusBar;
class QTimer;
class QToolBar;

namespace corvanel {

class Corvanel : public QMainWindow {
    Q_OBJECT
public:
    explicit Corvanel(QWidget* parent = nullptr);
    ~Corvanel() override;

    // The load. False when the program must end (a workbook other than madbase.vts could
    // not be read); the "File Error" message has been shown by then.
    bool Load();

    // Hidden books, each named after the workbook it holds; Temp is scratch. After the load
    // Temp holds maparam.vts, MaDate madate.vts and MaDbase the first site's madbase.vts.
    Book MaParam, MaDate, MaDbase, MaData, MaHead, MaHist, MaReport, MaReport2, MaCons, MaText,
        MaPlan, MaImport, MaMap, Temp;

    QToolBar* toolBar_ = nullptr;
    QStatusBar* statusBar_ = nullptr;
    QProgressBar* progressBar_ = nullptr;

    // Status panels 1 to 3.
    QLabel* Panel(int index) const;
    // Where the PDF prints of the last 20 seconds went: shown in place of panels 1 and 2, held
    // back while the window is busy.
    QLabel* PdfNotice = nullptr;
    void NotePdfWritten(const std::string& path);
    // The busy panel and bar, the PDF notice or panels 1 and 2: one set at a time, so that
    // no two texts are drawn in one place.
    void ArrangeStatusBar(bool busy);
    // Panel 1 from CompanyName and SiteName.
    void ShowActiveCompany();
    // Panel 2 from PeriodText, or "RUN YEAR END" while the year end is due.
    void ShowPeriod(bool yearEndDue);

    // A menu item (or submenu) by its control name; nullptr when there is none.
    QAction* Item(const std::string& name) const;
    // A toolbar button by its key; nullptr when there is none.
    QAction* Button(const std::string& key) const;
    // Every menu item (submenus too) by control name, every toolbar button by key.
    const std::map<std::string, QAction*>& Items() const { return items_; }
    const std::map<std::string, QAction*>& Buttons() const { return buttons_; }
    // The command a toolbar button runs: its menu twin's name, or its own key.
    static std::string ButtonCommand(const std::string& key);

    // Set-up checks: each reads its workbook afresh and, when nothing is set up, shows its
    // "Setup Error" message and gives false. The departments' check counts the flags of
    // departments 1 to flags (H5 down).
    bool CheckDepartments(int flags = mahead::kDepartments);
    bool CheckSchedules();
    bool CheckAnalysisReports();
    bool CheckConsolidationDepartments();

    // Help: shows the help file in the guide window, or says where it was looked for.
    void ShowHelp();

    // Runs the handler registered for a menu item or toolbar key under the main window's
    // guard (read-only refusal, every failure caught and shown). False when the name has no
    // handler.
    bool RunCommand(const std::string& name, bool restricted);

private:
    // main_window_menus.cpp
    void BuildMenus();
    void BuildToolbar();
    void BuildStatusBar();
    // Items and buttons without a handler are disabled, never silent.
    void DisableUnhandled();

    // main_window_load.cpp
    void ApplyMenuRules();
    void SetShown(const char* name, bool shown);
    void SetEnabled(const char* name, bool enabled);
    void SetButtonShown(const char* key, bool shown);
    void SetButtonEnabled(const char* key, bool enabled);
    void ShowFileError();
    void CheckRecordCount();

    // main_window.cpp: every command starts here, so that a read-only user is refused a
    // command that changes data however it was reached.
    void RunMenuItem(QAction* item);
    void OnToolBarButtonClicked(QAction* button);
    void RunGuarded(bool restricted, const std::function<void()>& body);
    bool RefuseReadOnly() const;

    std::map<std::string, QAction*> items_;
    std::map<std::string, QAction*> buttons_;
    QLabel* panels_[3] = {nullptr, nullptr, nullptr};
    bool busy_ = false;
    std::vector<std::string> pdfPaths_;
    QTimer* pdfTimer_ = nullptr;
};

}  // namespace corvanel
