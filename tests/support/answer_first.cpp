/*
 * Answers dialogs without a person: each message is recorded in shown and answered from its button
 * set alone, and the reading helpers search or join that record. Input boxes and modal windows
 * leave no entry in it.
 */
#include "support/answer_first.h"

#include <QDialog>
#include <QListWidget>
#include <QPushButton>

namespace corvanel::test {

int AnswerFirst::Message(const MessageInfo& info) {
    shown.push_back(info.title + ": " + info.text);
    if (info.buttons == Buttons::YesNo || info.buttons == Buttons::YesNoCancel) return AnswerYes;
    if (info.buttons == Buttons::RetryCancel) return AnswerCancel;
    return AnswerOK;
}

std::optional<std::string> AnswerFirst::Input(const std::string&, const std::string&,
                                              const std::string&) {
    return std::nullopt;
}

int AnswerFirst::ShowModal(QDialog& window) {
    if (!acceptWindows_) return 0;
    if (window.objectName() == "RestoreOptions") {
        window.findChild<QListWidget*>("File1")->selectAll();
        window.findChild<QPushButton*>("Add")->click();
    }
    // click() emits its signals at once, with no event loop running, so result() already holds the
    // outcome.
    if (auto* ok = window.findChild<QPushButton*>("OK")) ok->click();
    return window.result();
}

bool AnswerFirst::Saw(const std::string& text) const {
    for (const std::string& m : shown)
        if (m.find(text) != std::string::npos) return true;
    return false;
}

std::string AnswerFirst::All() const {
    std::string all;
    for (const std::string& m : shown) all += m + "\n";
    return all;
}

std::string AnswerFirst::Titles() const {
    std::string out;
    // The title ends at the first colon: "Save: Disk full" gives "Save; ".
    for (const std::string& m : shown) out += m.substr(0, m.find(':')) + "; ";
    return out;
}

}  // namespace corvanel::test
