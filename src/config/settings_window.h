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

class SettingsWindow : public QDialog {
    Q_OBJECT
public:
    explicit SettingsWindow(QWidget* parent = nullptr);
    ~SettingsWindow() override;

    // The opening. False, after a message naming the file, when maparam.vts cannot be read;
    // the window must not be shown then.
    bool Load();

private:
    void BuildCompanyTab();
    void BuildSiteTab();
    void BuildDepartmentTab();
    void BuildScheduleTab();
    void BuildPrintOrderTab();

    void OnDefaultCodeClicked();
    void OnFindImportClicked();
    void OnFindBackupClicked();
    void OnFindExportClicked();
    void OnExportNameOptionClicked(int index);
    void OnResetOrderClicked();
    void OnSaveClicked();
    void OnCancelClicked();

    SettingsEntries Entries() const;

    std::unique_ptr<Book> MaParam;
    ReadStamps read_;  // maparam.vts as read, for the save's check

    QTabWidget* tabs_ = nullptr;
    QLineEdit* nameEdits_[4] = {};  // 1 group, 2 company, 3 site name
    QLineEdit *siteIdEdit_ = nullptr, *backupCodeEdit_ = nullptr, *exportNameEdit_ = nullptr;
    QLineEdit *importPathEdit_ = nullptr, *backupFolderEdit_ = nullptr;
    QLineEdit *nominalLengthEdit_ = nullptr, *balancingCodeEdit_ = nullptr,
              *roundingCodeEdit_ = nullptr;
    QLineEdit *exportFolderEdit_ = nullptr, *customerTextFileEdit_ = nullptr;
    QComboBox *accountsFontCombo_ = nullptr, *nominalFontCombo_ = nullptr;
    QRadioButton* exportNameOptions_[2] = {};  // 0 the standard name, 1 site ID and month
    QLabel* exportNameLabel_ = nullptr;
    QCheckBox* departmentChecks_[26] = {};
    QCheckBox* twoPageChecks_[26] = {};
    QCheckBox* scheduleChecks_[13] = {};
    QLabel* departmentLabels_[26] = {};
    QLineEdit* printOrderEdits_[26] = {};
    QLabel* twoPageHeadings_[2] = {};
    QLabel* twoPageNote_ = nullptr;
    QPushButton *saveButton_ = nullptr, *cancelButton_ = nullptr;
};

// Utilities > Settings: shows the window modally when it could open.
void ShowSettings(QWidget* parent);

}  // namespace corvanel
