#pragma once
// FolderPickerWindow: the modal drive and folder picker. On OK, PickedPath and LastFolder hold the
// chosen folder and FormMode is emptied (except in mode "Backup"); Cancel sets "Abort".
#include <QDialog>

#include <string>

class QLabel;
class QPushButton;

namespace corvanel {

class DriveList;
class FolderList;

class FolderPickerWindow : public QDialog {
    Q_OBJECT
public:
    // Opens on `start` when that folder exists (the folder the caller's box names), else on
    // the root folder.
    explicit FolderPickerWindow(QWidget* parent = nullptr, const std::string& start = "");

    QLabel* driveLabel_ = nullptr;
    QLabel* folderLabel_ = nullptr;
    DriveList* driveList_ = nullptr;
    FolderList* folderList_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;

    void reject() override;  // the close box and Escape cancel

private:
    void Load(const std::string& start);
    void OnDriveChanged();
    void OnOkClicked();
    void OnCancelClicked();
};

}  // namespace corvanel
