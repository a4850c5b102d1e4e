#pragma once
// FileMaint: the file maintenance window (modeless), for system-level logons only. The user
// picks a category of the file catalogue (system, company or site files) and one of its
// files, and runs a maintenance option on it. The chosen category is the window's own, so
// that what runs from the main window meanwhile cannot change what its next OK acts on.
#include <QDialog>

#include <string>

#include "periodend/file_maint_actions.h"
#include "platform/book.h"

class QCheckBox;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace corvanel {

class FileMaint : public QDialog {
    Q_OBJECT
public:
    explicit FileMaint(QWidget* parent = nullptr);

    QListWidget* FileList = nullptr;
    QPushButton* SysFiles = nullptr;
    QPushButton* CoFiles = nullptr;
    QPushButton* SiteFiles = nullptr;
    QRadioButton* Option2 = nullptr;
    QRadioButton* Option3 = nullptr;
    QRadioButton* Option4 = nullptr;
    QRadioButton* Option5 = nullptr;
    QRadioButton* Option6 = nullptr;
    QRadioButton* Option7 = nullptr;
    QPushButton* OK = nullptr;
    QCheckBox* Check1 = nullptr;
    QPushButton* Cancel = nullptr;

    Book MaFiles, Temp, MaDbase;

    const FileCategory& Category() const { return category_; }

private:
    void Load();
    void ListButton_Click(const std::string& mode);
    void Option3_Click();
    void OK_Click();
    void Cancel_Click();
    void ApplyCheck();

    FileCategory category_;
};

// Opens the window modeless, or refuses a logon that is not system-level.
void ShowFileMaintenance(QWidget* parent);

}  // namespace corvanel
