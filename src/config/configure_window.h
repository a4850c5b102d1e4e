#pragma once
// Configure: the system configuration of the open company and its current site on eight
// tabs (operating mode, department names, first period and year, switch codes, department
// and schedule print areas, accounts presentation, vehicle schedules). It reads maparam.vts,
// madate.vts, madbase.vts and mahead.vts when it opens; Save checks every tab and writes
// everything with the rebuild of the derived workbooks (configure_save.h); Cancel writes
// nothing.
#include <QDialog>

#include <memory>

#include "platform/read_stamps.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace corvanel {

class Book;
struct ConfigureEntries;
namespace workbooks {
struct Cell;
}

class ConfigureWindow : public QDialog {
    Q_OBJECT
public:
    explicit ConfigureWindow(QWidget* parent = nullptr);
    ~ConfigureWindow() override;

    // The opening. False, after a message naming the workbook, when one of the four cannot
    // be read; the window must not be shown then.
    bool Load();

private:
    // configure_tabs.cpp
    void BuildOperatingTab();
    void BuildDepartmentNamesTab();
    void BuildPeriodsTab();
    void BuildSwitchCodesTab();
    void BuildDepartmentAreasTab();
    void BuildScheduleAreasTab();
    void BuildPresentationTab();
    void BuildVehicleTab();

    bool ReadBooks();
    void Fill();
    void PeriodCheck(QLineEdit* box, const workbooks::Cell& stored);
    void OnNamedSectionsToggled();
    void OnSectionUsedToggled(int i);
    void OnSaveClicked();
    ConfigureEntries Entries() const;

    std::unique_ptr<Book> MaParam, MaDate, MaDbase, MaHead;
    ReadStamps read_;  // the files as read, for the save's check
    bool restoringPeriod_ = false;

    QTabWidget* tabs_ = nullptr;
    // Tab 0
    QComboBox* systemCombo_ = nullptr;
    QLineEdit* interSiteCodeEdit_ = nullptr;
    QCheckBox* headingsOnSystemMenuCheck_ = nullptr;
    QCheckBox* printWithDifferenceCheck_ = nullptr;
    QCheckBox* recordsOnSystemMenuCheck_ = nullptr;
    QCheckBox* backupToHardDiskCheck_ = nullptr;
    QCheckBox* standAloneCheck_ = nullptr;
    QCheckBox* accountAnalysisCheck_ = nullptr;
    QCheckBox* noMonthEndBackupCheck_ = nullptr;
    QCheckBox* nonUkNumbersCheck_ = nullptr;
    QCheckBox* compositeReportingCheck_ = nullptr;
    QCheckBox* twoPagePrintingCheck_ = nullptr;
    QCheckBox* disablePrinterSelectionCheck_ = nullptr;
    // 1 journal processing on tab 0, 2 to 6 the "Show ..." options on tab 6
    QCheckBox* optionChecks_[7] = {};
    // Tab 1
    QLabel* departmentNamesHeading_ = nullptr;
    QLabel* departmentCaptions_[26] = {};
    QLineEdit* departmentNameEdits_[26] = {};
    // Tab 2
    QLineEdit* firstPeriodEdit_ = nullptr;
    QLineEdit* processingPeriodEdit_ = nullptr;
    QLineEdit* processingYearEdit_ = nullptr;
    // Tab 3, the switch code pairs
    QLineEdit* debitCodeEdits_[13] = {};
    QLineEdit* creditCodeEdits_[13] = {};
    // Tabs 4 and 5
    QLabel* departmentAreaCaptions_[26] = {};
    QLineEdit* departmentAreaEdits_[26] = {};
    QLabel* scheduleAreaCaptions_[13] = {};
    QLineEdit* scheduleAreaEdits_[13] = {};
    // Tab 6
    QRadioButton *style1Option_ = nullptr, *style2Option_ = nullptr;
    QPushButton *style1SampleButton_ = nullptr, *style2SampleButton_ = nullptr;
    QCheckBox *hideZeroRowsCheck_ = nullptr, *showMaCodeCheck_ = nullptr,
              *showLineNoCheck_ = nullptr;
    QCheckBox *hidePartsSplCheck_ = nullptr, *hideFastFitSphCheck_ = nullptr;
    QLineEdit* columnWidthEdits_[14] = {};
    QLabel* columnWidthLabels_[14] = {};
    // Tab 7
    QCheckBox* namedSectionsCheck_ = nullptr;
    QLabel* sectionLabels_[7] = {};
    QCheckBox* sectionUsedChecks_[7] = {};
    QLineEdit* sectionNameEdits_[7] = {};

    QPushButton *saveButton_ = nullptr, *cancelButton_ = nullptr;
};

// System > Configuration: shows the window modally when it could open.
void ShowConfigure(QWidget* parent);

}  // namespace corvanel
