#pragma once
// LogonWindow: the first window of the run. Its load fixes RootFolder and reads the company
// register macomp.vts; okButton_ identifies the user (a user of the register or one of the two
// built-in IDs), checks the password against the user's own, the system and the master
// password, sets the user variables of the session and hands over to what comes next.
#include <QDialog>

#include <functional>
#include <string>

#include "platform/book.h"
#include "platform/dialogs.h"

class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

namespace corvanel {

class LogonWindow : public QDialog {
    Q_OBJECT
public:
    // onSuccess runs after a successful logon, once the window has closed.
    explicit LogonWindow(std::function<void()> onSuccess, QWidget* parent = nullptr);
    ~LogonWindow() override;

    // The window's load: sets RootFolder from the current directory, reads macomp.vts and
    // shows the window. False when the register cannot be read: the message has been shown
    // and the program cannot go on.
    bool Load();

    // The register as the window holds it.
    Book Temp;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void OnOkClicked();
    void OnCancelClicked();
    bool OnUserIdKeyPress(QKeyEvent* event);
    bool OnPasswordKeyPress(QKeyEvent* event);

    void Build();
    void RunOK();
    // Shows a message through the dialogs service; the answer goes to Session().Answer.
    int Ask(const MessageInfo& info);
    // Writes the register back whole; false (message shown, program ended) on failure.
    // The register read afresh into Temp, changed and written, under its lock.
    bool SaveRegister(const std::function<void(Book&)>& change);
    void RegisterFailure(const std::string& what, const std::string& reason);
    bool SetLastLogonToday();
    void EndRun(int exitCode);
    void Succeed();
    std::string RegisterPath() const;

    std::function<void()> onSuccess_;
    bool finished_ = false;

    QFrame* bannerFrame_ = nullptr;
    QLabel* supportLineLabel_ = nullptr;
    QLabel* userIdLabel_ = nullptr;
    QLineEdit* userIdEdit_ = nullptr;
    QLabel* passwordLabel_ = nullptr;
    QLineEdit* passwordEdit_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
};

}  // namespace corvanel
