#pragma once
// The Dialogs service of a user who goes on with what each message offers: Yes to a
// question, OK to a notice, Cancel where the only other choice is Retry (so nothing is tried
// forever), no answer to an input box. Keeps the title and text of every message shown.
// For runs whose messages a test reads afterwards rather than states beforehand, as
// ScriptedDialogs wants.
#include <optional>
#include <string>
#include <vector>

#include "platform/dialogs.h"

namespace corvanel::test {

class AnswerFirst : public Dialogs {
public:
    // acceptWindows: a modal window is shown and accepted as offered (a restore's options
    // take every archive listed, then OK is pressed); otherwise it is not shown and gives 0.
    explicit AnswerFirst(bool acceptWindows = false) : acceptWindows_(acceptWindows) {}

    std::vector<std::string> shown;  // "title: text", in order

    int Message(const MessageInfo& info) override;
    std::optional<std::string> Input(const std::string& prompt, const std::string& title,
                                     const std::string& defaultText) override;
    int ShowModal(QDialog& window) override;

    // Whether a message shown holds text.
    bool Saw(const std::string& text) const;
    // Every message shown, a line each.
    std::string All() const;
    // The titles of the messages shown: "title; title; ".
    std::string Titles() const;

private:
    bool acceptWindows_;
};

}  // namespace corvanel::test
