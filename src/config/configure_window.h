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

class Configure : public QDialog {
    Q_OBJECT
public:
    explicit Configure(QWidget* parent = nullptr);
    ~Configure() override;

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
    void Check15_Click();
    void Check16_Click(int i);
    void OK_Click();
    ConfigureEntries Entries() const;

    std::unique_ptr<Book> MaParam, MaDate, MaDbase, MaHead;
    ReadStamps read_;  // the files as read, for the save's check
    bool restoringPeriod_ = false;

    QTabWidget* SSTab1 = nullptr;
    // Tab 0
    QComboBox* Combo1 = nullptr;
    QLineEdit* Text7 = nullptr;
    QCheckBox *Check1 = nullptr, *Check2 = nullptr, *Check3 = nullptr, *Check4 = nullptr,
              *Check5 = nullptr, *Check6 = nullptr, *Check8 = nullptr, *Check9 = nullptr,
              *Check12 = nullptr, *Check13 = nullptr, *Check18 = nullptr;
    QCheckBox* Check[7] = {};  // 1 on tab 0, 2 to 6 on tab 6
    // Tab 1
    QLabel* Label16 = nullptr;
    QLabel* Label1[26] = {};
    QLineEdit* Text1[26] = {};
    // Tab 2
    QLineEdit *Text2 = nullptr, *Text3 = nullptr, *Text4 = nullptr;
    // Tab 3
    QLineEdit* Text5[13] = {};
    QLineEdit* Text6[13] = {};
    // Tabs 4 and 5
    QLabel* Label24[26] = {};
    QLineEdit* Text8[26] = {};
    QLabel* Label26[13] = {};
    QLineEdit* Text9[13] = {};
    // Tab 6
    QRadioButton *Option1 = nullptr, *Option2 = nullptr;
    QPushButton *Sample1 = nullptr, *Sample2 = nullptr;
    QCheckBox *Check7 = nullptr, *Check10 = nullptr, *Check11 = nullptr, *Check14 = nullptr,
              *Check17 = nullptr;
    QLineEdit* Text10[14] = {};
    QLabel* WidthLabel[14] = {};
    // Tab 7
    QCheckBox* Check15 = nullptr;
    QLabel* Label3[7] = {};
    QCheckBox* Check16[7] = {};
    QLineEdit* Text11[7] = {};

    QPushButton *OK = nullptr, *Cancel = nullptr;
};

// System > Configuration: shows the window modally when it could open.
void ShowConfigure(QWidget* parent);

}  // namespace corvanel
