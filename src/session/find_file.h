#pragma once
// FilePickerWindow: the modal file picker (drive, folder and file lists). Its mode chooses the
// caption and the files listed; the caller shows it through TheDialogs().ShowModal, then reads
// PickedPath and PickedFileName when Picked().
#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

namespace corvanel {

class DriveList;
class FolderList;

// What the picker is for: its caption and the files it lists.
enum class FilePickerMode {
    AnyFile,                  // every file, titled by FindFileCaption
    Upgrade,                  // the programs of a folder; OK starts one and ends this program
    ImportHeadings,
    ImportMapping,
    ImportMappingAmendments,
    ImportScheduleHistory,
    ImportBudgetsFromExcel,
    ImportCurrentYearHistory,
    ImportLastYearHistory,
    ImportPrev1YearHistory,
    ImportPrev2YearHistory,
};

class FilePickerWindow : public QDialog {
    Q_OBJECT
public:
    FilePickerWindow(QWidget* parent, FilePickerMode mode);

    // The file patterns of the mode ("*" when every file is listed; empty in the upgrade
    // mode, which lists the programs of a folder).
    QStringList Patterns() const { return patterns_; }

    // True once OK took a file (a retry after a drive error counts its own OK); false after
    // Cancel, the close box or a drive error left unretried.
    bool Picked() const { return picked_; }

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

    FilePickerMode mode_;
    QStringList patterns_;
    bool picked_ = false;
};

// Shows the picker in `mode` modally; true when a file was picked and a path handed back.
bool FilePicked(QWidget* parent, FilePickerMode mode);

}  // namespace corvanel
