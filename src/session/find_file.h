#pragma once
// FindFile: the modal file picker (drive, folder and file lists). The caller sets FormMode
// (and SubMode, FindFileCaption as the mode needs), shows it through TheDialogs().ShowModal,
// then reads PickedPath and PickedFileName unless FormMode came back "Abort".
#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

namespace corvanel {

class DriveList;
class FolderList;

class FindFile : public QDialog {
    Q_OBJECT
public:
    explicit FindFile(QWidget* parent = nullptr);

    // The file patterns of the mode in force ("*" when every file is listed; empty in
    // "Upgrade" mode, which lists the programs of a folder).
    QStringList Patterns() const { return patterns_; }

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    DriveList* Drive1 = nullptr;
    FolderList* Dir1 = nullptr;
    QListWidget* File1 = nullptr;
    QPushButton* OK = nullptr;
    QPushButton* Cancel = nullptr;

    void reject() override;  // the close box and Escape cancel

private:
    void Load();
    void Drive1_Change();
    void Dir1_Change(const QString& folder);
    void OK_Click();
    void Cancel_Click();
    void StartUpgrade(const QString& program, const QString& name);

    QStringList patterns_;
    bool upgrade_ = false;
};

}  // namespace corvanel
