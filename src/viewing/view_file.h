#pragma once
// WorkbookViewWindow: one workbook in a grid. Its mode comes from FormMode (and SubMode, FileName) as
// the caller sets them:
//   "ViewAccounts"  the current site's accounts, built like the print (modal, locked; SubMode
//                   "Schedules" opens at the site's first schedule);
//   "Sample"        sheet 1 ("Sample1") or 2 ("Sample2") of masample.vts (modal, locked);
//   "System", "Company", "Site"  FileName in the root, company or site folder, editable,
//                   written back by Save (modeless, from file maintenance).
// A double-click on a line, or Drill-down, opens the drill-down of the line's MA code.
#include <QDialog>

#include <string>

#include "platform/book.h"
#include "platform/read_stamps.h"

class QLabel;
class QPushButton;

namespace corvanel {

class GridView;

class WorkbookViewWindow : public QDialog {
    Q_OBJECT
public:
    explicit WorkbookViewWindow(QWidget* parent = nullptr);
    ~WorkbookViewWindow() override;

    // The load: reads the mode words and the workbooks. False, after a message, when a
    // workbook cannot be read; the window must not be shown then.
    bool Load();

    GridView* grid_ = nullptr;
    QPushButton* drillButton_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    QPushButton* closeButton_ = nullptr;
    QLabel* cautionLabel_ = nullptr;
    QLabel* warningLabel_ = nullptr;

    Book params_, workCopy_, siteData_, history_, dates_;
    Book shownBook_;  // the workbook in the grid

    // The file Save writes (workbook modes), fixed when the window was loaded.
    const std::string& SavePath() const { return savePath_; }

private:
    bool LoadSample(const std::string& subMode);
    void LoadWorkbook(const std::string& mode, const std::string& fileName);
    void OpenAtSchedule();
    void OnDrillClicked();
    void OnSaveClicked();
    void OnCloseClicked();

    std::string savePath_;
    std::string lockFolder_;  // the company of a company or site file, whose lock Save takes
    ReadStamps read_;           // the file as read, for the save's check
};

// View Accounts (menu item, toolbar key, schedule entry with schedules): FormMode
// "ViewAccounts" (SubMode "Schedules" when asked) and the modal window.
void ShowAccountsView(QWidget* parent, bool schedules = false);

// The "Sample..." buttons of the report-style choice and the configuration: style 1 or 2.
void ShowReportSample(int style, QWidget* parent);

// File maintenance's "Open File": the workbook fileName (a bare file name, "madata.vts") of
// the root ("System"), company ("Company") or site ("Site") folder, modeless and editable.
// The window exists once: while it is open, this brings it to the front and loads nothing.
// Gives the window, or nullptr when it could not be loaded (the message has been shown).
WorkbookViewWindow* OpenWorkbookView(const std::string& mode, const std::string& fileName, QWidget* parent);

}  // namespace corvanel
