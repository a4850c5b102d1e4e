#pragma once
// RestoreOptions: the restore window. It lists the archives ("corv*.zip*") of a folder, lets
// the user put them in the order of the company's active sites and choose which of this
// PC's folder settings to keep, and runs the restore (restore_run.h). Cancel, a refused
// archive and an abandoned failure hand back FormMode "AbortBackup".
#include <QDialog>

#include "periodend/restore_run.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace corvanel {

class RestoreOptions : public QDialog {
    Q_OBJECT
public:
    RestoreOptions(const RestoreBooks& books, QWidget* parent = nullptr);

    QLineEdit* Text1 = nullptr;
    QPushButton* Find = nullptr;
    QListWidget* File1 = nullptr;
    QPushButton* Add = nullptr;
    QPushButton* Remove = nullptr;
    QListWidget* List1 = nullptr;
    QCheckBox* Check1 = nullptr;
    QCheckBox* Check2 = nullptr;
    QCheckBox* Check3 = nullptr;
    QPushButton* OK = nullptr;
    QPushButton* Cancel = nullptr;

    void reject() override;  // the close box cancels too

    // The archives of folder (a stored or native folder text), in name order; nullopt when
    // the folder cannot be listed.
    static std::optional<std::vector<std::string>> Archives(const std::string& folder);

private:
    void Load();
    void Text1_Change();
    void Find_Click();
    void Add_Click();
    void Remove_Click();
    void OK_Click();
    void Cancel_Click();
    bool Floppy() const;

    RestoreBooks books_;
};

}  // namespace corvanel
