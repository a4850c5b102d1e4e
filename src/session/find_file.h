#pragma once
// FilePickerWindow: the modal file picker (drive, folder and file lists). The caller sets FormMode
// (and SubMode, FindFileCaption as the mode needs), shows it through TheDialogs().ShowModal,
// then reads PickedPath and PickedFileName unless FormMode came back "Abort".
#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

namespace corvanel {

class DriveList;
class FolderList;

class FilePickerWindow : public QDialog {
    Q_OBJECT
public:
    explicit FilePickerWindow(QWidget* parent = nullptr);

    // The file patterns of the mode in force ("*" when every file is listed; empty in
    // "Upgrade" mode, which lists the programs of a folder).
    QStringList Patterns() const { return patterns_; }

    QLabel* driveLabel_ = nullptr;
    QLabel* folderLabel_ = nullptr;
    QLabel* fileLabel_ = nullptr;
    DriveList* driveList_ = nullptr;
    FolderList* folderList_ = nullptr;
    QListWidget* fileList_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;

    void reject() override;  // the close box and Escape cancel

private:
    void Load();
    void OnDriveChanged();
    void OnFolderOpened(const QString& folder);
    void OnOkClicked();
    void OnCancelClicked();
    void StartUpgrade(const QString& program, const QString& name);

    QStringList patterns_;
    bool upgrade_ = false;
};

}  // namespace corvanel
