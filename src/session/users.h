#pragma once
// UserSec: the users window, in which a supervisor keeps the users of the installation
// (name, ID, password, level) and their access letter for every company. It edits its own
// copy of the company register and writes the register only on Save.
#include <QDialog>

#include <array>
#include <memory>
#include <string>

#include "platform/book.h"
#include "platform/dialogs.h"

class QComboBox;
class QKeyEvent;
class QListWidget;
class QLineEdit;
class QPushButton;

namespace corvanel {

namespace users {
class UserEdits;
}

class UserSec : public QDialog {
    Q_OBJECT
public:
    explicit UserSec(QWidget* parent = nullptr);
    ~UserSec() override;

    // The window's load: reads macomp.vts and shows the first user. False, after a message,
    // when the register cannot be read; the window is then not shown.
    bool Load();

    // Shows the user of the current user column and rebuilds both company lists.
    void DisplayRecord();

    // The window's copy of the register.
    Book Temp;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;  // the close box and Escape cancel

private:
    void Record_Click(int index);
    bool Text1_KeyPress(QKeyEvent* event);
    void Text1_LostFocus(int index);
    void Combo1_LostFocus();
    void Company_Click(int index);
    void UserCompany_Click(int index);
    void Combo2_LostFocus();
    void Add_Click();
    void Remove_Click();
    void NewRec_Click();
    void Delete_Click();
    void Save_Click();
    void Cancel_Click();

    void Build();
    void FillRecord();
    void SetButtonsEnabled(bool on);
    void SelectCompany(int row);
    void WriteAccessLetter(const char* letter);
    void WriteUserId();
    void WritePassword();
    bool SaveRegister();
    // Shows a message; the answer goes to Session().Answer.
    int Ask(const std::string& text, const std::string& title, Buttons buttons, Icon icon,
            int defaultButton = 1);
    // Runs a handler; an error it raises is shown, never passed on to the event loop.
    template <class F>
    void Guarded(F&& handler);
    int LastUserColumn() const { return 7 + userCount_; }
    std::string RegisterPath() const;

    std::unique_ptr<users::UserEdits> edits_;
    int userCount_ = 0;
    int currentColumn_ = 8;
    int selectedRow_ = 0;  // the company row last clicked; 0 none

    QListWidget* Record = nullptr;
    std::array<QLineEdit*, 3> Text1{};  // as numbered: 1 user ID, 2 password
    QComboBox* Combo1 = nullptr;
    QListWidget* UserCompany = nullptr;
    QListWidget* Company = nullptr;
    QComboBox* Combo2 = nullptr;
    QPushButton* Add = nullptr;
    QPushButton* Remove = nullptr;
    QPushButton* NewRec = nullptr;
    QPushButton* Delete = nullptr;
    QPushButton* Save = nullptr;
    QPushButton* Cancel = nullptr;
};

// Opens the users window, modeless, or brings it forward when it is open already.
void OpenUserSec();

}  // namespace corvanel
