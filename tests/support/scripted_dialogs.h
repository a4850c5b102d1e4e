#pragma once
// The Dialogs service of the tests. A test states, in order, every message box, input box
// and modal window the code under test will show, with the answer to give; the service
// checks each one as it comes, records it, and fails the test on anything unexpected, on
// anything that differs, and on expectations left unused when it goes away.
//
//   ScriptedDialogs dialogs;   // installed until the end of the scope
//   dialogs.ExpectMessage({"Incorrect password entered!", "Password Error",
//                          Buttons::RetryCancel, Icon::Exclamation, 1}, AnswerRetry);
//   dialogs.ExpectModal("CoSelect", [](QDialog& w) { Click(w, "OK"); return w.result(); });
#include <deque>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/dialogs.h"

namespace corvanel::test {

struct InputInfo {
    std::string prompt;
    std::string title;
    std::string defaultText;
};

std::string Describe(const MessageInfo& m);
std::string Describe(const InputInfo& i);
bool SameMessage(const MessageInfo& a, const MessageInfo& b);

class ScriptedDialogs : public Dialogs {
public:
    ScriptedDialogs();            // installs itself with SetDialogs
    ~ScriptedDialogs() override;  // Verify(), then puts the Qt service back
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    // The next thing shown must be this message; it is answered with `answer`.
    void ExpectMessage(const MessageInfo& info, int answer);
    // Like ExpectMessage, for a text that carries a path or a reason: info.text need only be
    // part of the text shown.
    void ExpectMessageContaining(const MessageInfo& info, int answer);
    // The next thing shown must be this input box; nullopt answers Cancel.
    void ExpectInput(const InputInfo& info, std::optional<std::string> answer);
    // The next thing shown must be a modal window (whose objectName is `windowName`, unless
    // that is empty). The window is shown, `drive` fills its controls and presses its
    // buttons, and what drive returns is the window's result.
    void ExpectModal(std::string windowName, std::function<int(QDialog&)> drive);

    // Fails the test for every expectation not yet used, and forgets them.
    void Verify();
    size_t PendingCount() const { return queue_.size(); }

    // Everything shown so far, expected or not.
    const std::vector<MessageInfo>& Messages() const { return messages_; }
    const std::vector<InputInfo>& Inputs() const { return inputs_; }
    const std::vector<std::string>& Modals() const { return modals_; }

    int Message(const MessageInfo& info) override;
    std::optional<std::string> Input(const std::string& prompt, const std::string& title,
                                     const std::string& defaultText) override;
    int ShowModal(QDialog& window) override;

private:
    enum class Kind { Message, Input, Modal };
    struct Expectation {
        Kind kind;
        MessageInfo message;
        bool partialText = false;
        int answer = 0;
        InputInfo input;
        std::optional<std::string> inputAnswer;
        std::string windowName;
        std::function<int(QDialog&)> drive;
    };
    static std::string DescribeExpectation(const Expectation& e);
    // The front expectation when it is of `kind`; otherwise reports `shown` and returns nullopt.
    std::optional<Expectation> Take(Kind kind, const std::string& shown);

    std::deque<Expectation> queue_;
    std::vector<MessageInfo> messages_;
    std::vector<InputInfo> inputs_;
    std::vector<std::string> modals_;
};

}  // namespace corvanel::test

namespace corvanel {
// So that gtest prints messages readably in EXPECT_EQ and friends.
void PrintTo(const MessageInfo& m, std::ostream* os);
}  // namespace corvanel
