#pragma once
// Settings: the company's and the current site's options of maparam.vts on five tabs
// (company, site, departments printed with their two-page choice, schedules printed, print
// order). The window reads maparam.vts once when it opens; Save checks and writes
// everything (settings_save.h), under the company lock and only when maparam.vts is as the
// window read it; Cancel writes nothing (a default backup code shown is stored by Save).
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
struct SettingsEntries;

class Settings : public QDialog {
    Q_OBJECT
public:
    explicit Settings(QWidget* parent = nullptr);
    ~Settings() override;

    // The opening. False, after a message naming the file, when maparam.vts cannot be read;
    // the window must not be shown then.
    bool Load();

private:
    void BuildCompanyTab();
    void BuildSiteTab();
    void BuildDepartmentTab();
    void BuildScheduleTab();
    void BuildPrintOrderTab();

    void DefaultCode_Click();
    void Find_Click();
    void FindBackup_Click();
    void FindExport_Click();
    void Option1_Click(int index);
    void ReSet_Click();
    void OK_Click();
    void Cancel_Click();

    SettingsEntries Entries() const;

    std::unique_ptr<Book> MaParam;
    ReadStamps read_;  // maparam.vts as read, for the save's check

    QTabWidget* SSTab1 = nullptr;
    QLineEdit* Text1[4] = {};  // 1 group, 2 company, 3 site name
    QLineEdit *Text2 = nullptr, *Text3 = nullptr, *Text5 = nullptr;
    QLineEdit *ImportFile = nullptr, *BackFolder = nullptr, *NomLength = nullptr,
              *TBCode = nullptr, *Rounding = nullptr, *ExportFile = nullptr, *TextFile = nullptr;
    QComboBox *Combo1 = nullptr, *Combo2 = nullptr;
    QRadioButton* Option1[2] = {};
    QLabel* Label20 = nullptr;
    QCheckBox* Check[26] = {};
    QCheckBox* Check2[26] = {};
    QCheckBox* Check1[13] = {};
    QLabel* Label2[26] = {};
    QLineEdit* Text11[26] = {};
    QLabel* TwoPageHeading[2] = {};
    QLabel* TwoPageNote = nullptr;
    QPushButton *OK = nullptr, *Cancel = nullptr;
};

// Utilities > Settings: shows the window modally when it could open.
void ShowSettings(QWidget* parent);

}  // namespace corvanel
