#pragma once
// RestoreWindow: the restore window. It lists the archives ("corv*.zip*") of a folder, lets
// the user put them in the order of the company's active sites and choose which of this
// PC's folder settings to keep, and runs the restore (restore_run.h). Result() says how it
// ended: Restored only when the run committed every file.
#include <QDialog>

#include "periodend/restore_run.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace corvanel {

class RestoreWindow : public QDialog {
    Q_OBJECT
public:
    RestoreWindow(const RestoreBooks& books, QWidget* parent = nullptr);

    QLineEdit* folderEdit_ = nullptr;
    QPushButton* browseButton_ = nullptr;
    QListWidget* availableList_ = nullptr;
    QPushButton* addButton_ = nullptr;
    QPushButton* removeButton_ = nullptr;
    QListWidget* toRestoreList_ = nullptr;
    QCheckBox* restoreImportFolderCheck_ = nullptr;
    QCheckBox* restoreBackupFolderCheck_ = nullptr;
    QCheckBox* restoreExportFolderCheck_ = nullptr;
    QPushButton* restoreButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;

    void reject() override;  // the close box cancels too

    // The last run's outcome; Cancelled when the window was closed without a restore.
    RestoreResult Result() const { return result_; }

    // The archives of folder (a stored or native folder text), in name order; nullopt when
    // the folder cannot be listed.
    static std::optional<std::vector<std::string>> Archives(const std::string& folder);

private:
    void Load();
    void OnFolderChanged();
    void OnBrowseClicked();
    void OnAddClicked();
    void OnRemoveClicked();
    void OnRestoreClicked();
    void OnCancelClicked();
    bool Floppy() const;

    RestoreBooks books_;
    RestoreResult result_ = RestoreResult::Cancelled;
};

}  // namespace corvanel
