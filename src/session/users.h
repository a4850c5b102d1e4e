#pragma once
// UsersWindow: the users window, in which a supervisor keeps the users of the installation
// (name, ID, password, level) and their access letter for every company. It edits its own
// copy of the company register and writes the register only on Save.
#include <QDialog>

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

class UsersWindow : public QDialog {
    Q_OBJECT
public:
    explicit UsersWindow(QWidget* parent = nullptr);
    ~UsersWindow() override;

    // The window's load: reads macomp.vts and shows the first user. False, after a message,
    // when the register cannot be read; the window is then not shown.
    bool Load();

    // Shows the user of the current user column and rebuilds both company lists.
    void DisplayRecord();

    // The window's copy of the register.
    Book Temp;

    // New User is asking for the name: an access level chosen meanwhile is not written.
    bool AddingUser() const { return addingUser_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;  // the close box and Escape cancel

private:
    void OnUserChosen(int index);
    bool OnUserIdKeyPress(QKeyEvent* event);
    void OnAccessLevelLostFocus();
    void OnAvailableCompanyChosen(int index);
    void OnAllowedCompanyChosen(int index);
    void OnCompanyAccessLostFocus();
    void OnAddClicked();
    void OnRemoveClicked();
    void OnNewUserClicked();
    void OnDeleteClicked();
    void OnSaveClicked();
    void OnCancelClicked();

    void Build();
    void FillUserList();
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
    bool addingUser_ = false;

    QListWidget* userList_ = nullptr;
    QLineEdit* userIdEdit_ = nullptr;
    QLineEdit* passwordEdit_ = nullptr;
    QComboBox* accessLevelCombo_ = nullptr;
    QListWidget* allowedCompanyList_ = nullptr;
    QListWidget* availableCompanyList_ = nullptr;
    QComboBox* companyAccessCombo_ = nullptr;
    QPushButton* addButton_ = nullptr;
    QPushButton* removeButton_ = nullptr;
    QPushButton* newUserButton_ = nullptr;
    QPushButton* deleteButton_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
};

// Opens the users window, modeless, or brings it forward when it is open already.
void OpenUsersWindow();

}  // namespace corvanel
