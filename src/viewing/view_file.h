#pragma once
// WorkbookViewWindow: one workbook in a grid. What it shows is its WorkbookView:
//   Accounts, AccountsAtSchedules  the current site's accounts, built like the print (modal,
//                   locked; the second opens at the site's first schedule);
//   Sample1, Sample2  sheet 1 or 2 of masample.vts (modal, locked);
//   File            FileName in the root, company or site folder (its FileLevel), editable,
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

enum class WorkbookView { Accounts, AccountsAtSchedules, Sample1, Sample2, File };

// The folder a workbook opened by name lies in: the root, the company's or the site's.
enum class FileLevel { System, Company, Site };

class WorkbookViewWindow : public QDialog {
    Q_OBJECT
public:
    explicit WorkbookViewWindow(WorkbookView view, QWidget* parent = nullptr);
    // A workbook of the level's folder, named by FileName.
    explicit WorkbookViewWindow(FileLevel level, QWidget* parent = nullptr);
    ~WorkbookViewWindow() override;

    // The load: reads the workbooks the view needs. False, after a message, when a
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
    bool LoadSample(int sheet);
    void LoadWorkbook(const std::string& fileName);
    void OpenAtSchedule();
    void OnDrillClicked();
    void OnSaveClicked();
    void OnCloseClicked();

    WorkbookView view_;
    FileLevel level_ = FileLevel::System;  // the File view's folder
    std::string savePath_;
    std::string lockFolder_;  // the company of a company or site file, whose lock Save takes
    ReadStamps read_;           // the file as read, for the save's check
};

// View Accounts (menu item, toolbar key, schedule entry with schedules): the modal window,
// at the first schedule when asked.
void ShowAccountsView(QWidget* parent, bool schedules = false);

// The "Sample..." buttons of the report-style choice and the configuration: style 1 or 2.
void ShowReportSample(int style, QWidget* parent);

// File maintenance's "Open File": the workbook fileName (a bare file name, "madata.vts") of
// the root, company or site folder, modeless and editable.
// The window exists once: while it is open, this brings it to the front and loads nothing.
// Gives the window, or nullptr when it could not be loaded (the message has been shown).
WorkbookViewWindow* OpenWorkbookView(FileLevel level, const std::string& fileName, QWidget* parent);

}  // namespace corvanel
