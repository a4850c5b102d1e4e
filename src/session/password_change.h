#pragma once
// PasswordChangeWindow: the modal window in which the logged-on user changes the password of the
// user column of the logon. The current password first (the user's own, the system or the master
// password), then the new one, stored as a salted hash in macomp.vts.
#include <QDialog>

#include <string>

#include "platform/book.h"
#include "platform/dialogs.h"

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

namespace corvanel {

class PasswordChangeWindow : public QDialog {
    Q_OBJECT
public:
    explicit PasswordChangeWindow(QWidget* parent = nullptr);
    ~PasswordChangeWindow() override;

    // The window's copy of the register, read when the current password is checked.
    Book Param;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnCheckCurrentClicked();
    void OnStoreNewClicked();
    void OnCancelClicked();
    bool OnCurrentPasswordKeyPress(QKeyEvent* event);
    bool OnNewPasswordKeyPress(QKeyEvent* event);

    void Build();
    void CheckCurrentPassword();
    void StoreNewPassword();
    // Reads the register into book; false after a message when it cannot be read.
    bool ReadRegister(Book& book);
    // False after a message when the logon's user column now holds another user.
    bool ColumnIsTheUsers(const Book& book);
    int Ask(const MessageInfo& info);
    std::string RegisterPath() const;

    QLabel* currentPasswordLabel_ = nullptr;
    QLineEdit* currentPasswordEdit_ = nullptr;
    QLabel* newPasswordLabel_ = nullptr;
    QLineEdit* newPasswordEdit_ = nullptr;
    QPushButton* checkCurrentButton_ = nullptr;
    QPushButton* storeNewButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
};

// Shows the password change modally (Utilities > Change Password...).
void ShowPasswordChange(QWidget* parent);

}  // namespace corvanel
