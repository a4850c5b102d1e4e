#pragma once
// FindFolder: the modal drive and folder picker. On OK, PickedPath and LastFolder hold the
// chosen folder and FormMode is emptied (except in mode "Backup"); Cancel sets "Abort".
#include <QDialog>

#include <string>

class QLabel;
class QPushButton;

namespace corvanel {

class DriveList;
class FolderList;

class FindFolder : public QDialog {
    Q_OBJECT
public:
    // Opens on `start` when that folder exists (the folder the caller's box names), else on
    // the root folder.
    explicit FindFolder(QWidget* parent = nullptr, const std::string& start = "");

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    DriveList* Drive1 = nullptr;
    FolderList* Dir1 = nullptr;
    QPushButton* OK = nullptr;
    QPushButton* Cancel = nullptr;

    void reject() override;  // the close box and Escape cancel

private:
    void Load(const std::string& start);
    void Drive1_Change();
    void OK_Click();
    void Cancel_Click();
};

}  // namespace corvanel
