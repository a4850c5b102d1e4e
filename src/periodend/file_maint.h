#pragma once
// FileMaintenanceWindow: the file maintenance window (modeless), for system-level logons only. The
// user picks a category of the file catalogue (system, company or site files) and one of its files,
// and runs a maintenance option on it. The chosen category is the window's own, so that what runs
// from the main window meanwhile cannot change what its next OK acts on.
#include <QDialog>

#include <string>

#include "periodend/file_maint_actions.h"
#include "platform/book.h"

class QCheckBox;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace corvanel {

class FileMaintenanceWindow : public QDialog {
    Q_OBJECT
public:
    explicit FileMaintenanceWindow(QWidget* parent = nullptr);

    QListWidget* fileList_ = nullptr;
    QPushButton* systemFilesButton_ = nullptr;
    QPushButton* companyFilesButton_ = nullptr;
    QPushButton* siteFilesButton_ = nullptr;
    QRadioButton* openFileOption_ = nullptr;
    QRadioButton* recoverFromBackupOption_ = nullptr;
    QRadioButton* copyFromRootOption_ = nullptr;
    QRadioButton* checkCorruptOption_ = nullptr;
    QRadioButton* recoverImportOption_ = nullptr;
    QRadioButton* rebuildMadbaseOption_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QCheckBox* errorTrappingOffCheck_ = nullptr;
    QPushButton* cancelButton_ = nullptr;

    Book MaFiles, Temp, MaDbase;

    const FileCategory& Category() const { return category_; }

private:
    void Load();
    void OnListButtonClicked(FileLevel level);
    void OnRecoverFromBackupClicked();
    void OnOkClicked();
    void OnCancelClicked();
    void ApplyErrorTrappingChoice();

    FileCategory category_;
};

// Opens the window modeless, or refuses a logon that is not system-level.
void ShowFileMaintenance(QWidget* parent);

}  // namespace corvanel
