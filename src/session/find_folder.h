#pragma once
// FolderPickerWindow: the modal drive and folder picker. On OK, PickedPath and LastFolder hold the
// chosen folder and Picked() is true; Cancel and the close box change nothing.
#include <QDialog>

#include <string>

class QLabel;
class QPushButton;

namespace corvanel {

class DriveList;
class FolderList;

// What the folder is for: it gives the caption ("Find Folder" for any other folder).
enum class FolderPickerMode { Find, Backup, Restore };

class FolderPickerWindow : public QDialog {
    Q_OBJECT
public:
    // Opens on `start` when that folder exists (the folder the caller's box names), else on
    // the root folder.
    explicit FolderPickerWindow(QWidget* parent = nullptr, FolderPickerMode mode = FolderPickerMode::Find,
                                const std::string& start = "");

    QLabel* driveLabel_ = nullptr;
    QLabel* folderLabel_ = nullptr;
    DriveList* driveList_ = nullptr;
    FolderList* folderList_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;

    // True once a folder was handed back, here or by the picker a drive error reopened.
    bool Picked() const { return picked_; }

private:
    void Load(FolderPickerMode mode, const std::string& start);
    void OnDriveChanged();
    void OnOkClicked();

    bool picked_ = false;
};

}  // namespace corvanel
