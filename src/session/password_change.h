#pragma once
// NewPass: the modal window in which the logged-on user changes the password of the user
// column of the logon. The current password first (the user's own, the system or the
// master password), then the new one, stored as a salted hash in macomp.vts.
#include <QDialog>

#include <string>

#include "platform/book.h"
#include "platform/dialogs.h"

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

namespace corvanel {

class NewPass : public QDialog {
    Q_OBJECT
public:
    explicit NewPass(QWidget* parent = nullptr);
    ~NewPass() override;

    // The window's copy of the register, read when the current password is checked.
    Book Param;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OK_Click();
    void OK2_Click();
    void Cancel_Click();
    bool Text1_KeyPress(QKeyEvent* event);
    bool Text2_KeyPress(QKeyEvent* event);

    void Build();
    void CheckCurrentPassword();
    void StoreNewPassword();
    // Reads the register into book; false after a message when it cannot be read.
    bool ReadRegister(Book& book);
    // False after a message when the logon's user column now holds another user.
    bool ColumnIsTheUsers(const Book& book);
    int Ask(const MessageInfo& info);
    std::string RegisterPath() const;

    QLabel* Label1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* Text2 = nullptr;
    QPushButton* OK = nullptr;
    QPushButton* OK2 = nullptr;
    QPushButton* Cancel = nullptr;
};

// Shows the password change modally (Utilities > Change Password...).
void ShowNewPass(QWidget* parent);

}  // namespace corvanel
