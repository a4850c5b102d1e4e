#pragma once
// Every message box and input box of the program goes through one Dialogs service: Qt's
// in the application, a scripted one in tests (tests/support) that records each message
// and answers from a queue.
#include <functional>
#include <optional>
#include <string>

class QWidget;
class QDialog;
class QInputDialog;
class QMessageBox;

namespace corvanel {

// Answers of a message box, as the program stores them in Answer.
enum Answer : int { AnswerOK = 1, AnswerCancel = 2, AnswerAbort = 3, AnswerRetry = 4,
                    AnswerIgnore = 5, AnswerYes = 6, AnswerNo = 7 };
// The answer of a code that Message returned.
inline Answer AsAnswer(int code) { return static_cast<Answer>(code); }

enum class Buttons { OK, OKCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
enum class Icon { None, Critical, Question, Exclamation, Information };

struct MessageInfo {
    std::string text;
    std::string title;
    Buttons buttons = Buttons::OK;
    Icon icon = Icon::None;
    int defaultButton = 1;  // 1 first button, 2 second, 3 third
};

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // Shows a message box; returns the Answer code of the button pressed.
    virtual int Message(const MessageInfo& info) = 0;
    // Shows an input box; nullopt when cancelled (the program then sees "").
    virtual std::optional<std::string> Input(const std::string& prompt, const std::string& title,
                                             const std::string& defaultText) = 0;
    // Shows a modal window and returns its result code. Tests intercept it to drive the
    // window as a user would before it closes.
    virtual int ShowModal(QDialog& window) = 0;

    // Shorthand for a message.
    int Msg(const std::string& text, const std::string& title, Buttons b = Buttons::OK,
            Icon i = Icon::None, int defaultButton = 1) {
        return Message(MessageInfo{text, title, b, i, defaultButton});
    }
};

// The Qt implementation, parented to the active window.
class QtDialogs : public Dialogs {
public:
    int Message(const MessageInfo& info) override;
    std::optional<std::string> Input(const std::string& prompt, const std::string& title,
                                     const std::string& defaultText) override;
    int ShowModal(QDialog& window) override;
};

// The boxes as QtDialogs shows them, made ready but not shown: the tests look at them as drawn.
void SetUpMessageBox(QMessageBox& box, const MessageInfo& info);
void SetUpInputBox(QInputDialog& box, const std::string& prompt, const std::string& title,
                   const std::string& defaultText);

// The service in force for the run (QtDialogs unless a test installed its own).
Dialogs& TheDialogs();
void SetDialogs(Dialogs* d);  // nullptr restores the Qt one

}  // namespace corvanel
