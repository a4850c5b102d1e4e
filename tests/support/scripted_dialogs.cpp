/*
 * Plays back a script of dialogs. The Expect methods append to one queue, and the overrides of the
 * Dialogs interface record what they are shown, then have Take pull the front expectation and
 * compare it. A difference is reported with ADD_FAILURE, which does not stop the test, so each
 * override still returns an answer and the code under test runs on. Order matters: expectations
 * must be queued before the code that shows the dialogs runs, and whatever is left is reported by
 * Verify, which the destructor also calls.
 */
#include "support/scripted_dialogs.h"

#include <QDialog>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace corvanel::test {

namespace {

const char* ButtonsName(Buttons b) {
    switch (b) {
    case Buttons::OK: return "OK";
    case Buttons::OKCancel: return "OKCancel";
    case Buttons::AbortRetryIgnore: return "AbortRetryIgnore";
    case Buttons::YesNoCancel: return "YesNoCancel";
    case Buttons::YesNo: return "YesNo";
    case Buttons::RetryCancel: return "RetryCancel";
    }
    return "?";
}

const char* IconName(Icon i) {
    switch (i) {
    case Icon::None: return "None";
    case Icon::Critical: return "Critical";
    case Icon::Question: return "Question";
    case Icon::Exclamation: return "Exclamation";
    case Icon::Information: return "Information";
    }
    return "?";
}

// The answer of the box's default button.
int DefaultAnswer(const MessageInfo& m) {
    std::vector<int> answers;
    switch (m.buttons) {
    case Buttons::OK: answers = {AnswerOK}; break;
    case Buttons::OKCancel: answers = {AnswerOK, AnswerCancel}; break;
    case Buttons::AbortRetryIgnore: answers = {AnswerAbort, AnswerRetry, AnswerIgnore}; break;
    case Buttons::YesNoCancel: answers = {AnswerYes, AnswerNo, AnswerCancel}; break;
    case Buttons::YesNo: answers = {AnswerYes, AnswerNo}; break;
    case Buttons::RetryCancel: answers = {AnswerRetry, AnswerCancel}; break;
    }
    // defaultButton counts from 1: 2 with YesNoCancel gives index 1, AnswerNo. Zero or less counts
    // as the first button, and so does a number past the last one, such as 3 with OKCancel.
    const size_t i = m.defaultButton >= 1 ? static_cast<size_t>(m.defaultButton - 1) : 0;
    return i < answers.size() ? answers[i] : answers.front();
}

}  // namespace

std::string Describe(const MessageInfo& m) {
    return "message \"" + m.text + "\" title \"" + m.title + "\" buttons " +
           ButtonsName(m.buttons) + " icon " + IconName(m.icon) + " default " +
           std::to_string(m.defaultButton);
}

std::string Describe(const InputInfo& i) {
    return "input box \"" + i.prompt + "\" title \"" + i.title + "\" default \"" +
           i.defaultText + "\"";
}

bool SameMessage(const MessageInfo& a, const MessageInfo& b) {
    return a.text == b.text && a.title == b.title && a.buttons == b.buttons &&
           a.icon == b.icon && a.defaultButton == b.defaultButton;
}

ScriptedDialogs::ScriptedDialogs() { SetDialogs(this); }

ScriptedDialogs::~ScriptedDialogs() {
    Verify();
    SetDialogs(nullptr);
}

void ScriptedDialogs::ExpectMessage(const MessageInfo& info, int answer) {
    // The values follow the order of Expectation's fields: kind, message, partialText, answer,
    // input, inputAnswer, windowName, drive. A field added to the struct has to be fitted in here
    // and in the other Expect methods.
    Expectation e{Kind::Message, info, false, answer, {}, std::nullopt, {}, {}};
    queue_.push_back(std::move(e));
}

void ScriptedDialogs::ExpectMessageContaining(const MessageInfo& info, int answer) {
    Expectation e{Kind::Message, info, true, answer, {}, std::nullopt, {}, {}};
    queue_.push_back(std::move(e));
}

void ScriptedDialogs::ExpectInput(const InputInfo& info, std::optional<std::string> answer) {
    Expectation e{Kind::Input, {}, false, 0, info, std::move(answer), {}, {}};
    queue_.push_back(std::move(e));
}

void ScriptedDialogs::ExpectModal(std::string windowName, std::function<int(QDialog&)> drive) {
    Expectation e{Kind::Modal, {}, false, 0, {}, std::nullopt, std::move(windowName), std::move(drive)};
    queue_.push_back(std::move(e));
}

void ScriptedDialogs::Verify() {
    for (const Expectation& e : queue_)
        ADD_FAILURE() << "Expected but never shown: " << DescribeExpectation(e);
    // Emptied so that a test which calls Verify itself does not get the same failures again from
    // the destructor.
    queue_.clear();
}

std::string ScriptedDialogs::DescribeExpectation(const Expectation& e) {
    switch (e.kind) {
    case Kind::Message:
        return (e.partialText ? "(part of) " : "") + Describe(e.message);
    case Kind::Input: return Describe(e.input);
    case Kind::Modal:
        return "modal window \"" + (e.windowName.empty() ? std::string("(any)") : e.windowName) +
               "\"";
    }
    return "?";
}

std::optional<ScriptedDialogs::Expectation> ScriptedDialogs::Take(Kind kind,
                                                                  const std::string& shown) {
    if (queue_.empty()) {
        ADD_FAILURE() << "Shown but not expected: " << shown;
        return std::nullopt;
    }
    if (queue_.front().kind != kind) {
        // Consumed as the mismatch, so that what follows is still compared in step.
        ADD_FAILURE() << "Shown: " << shown << "\nExpected: " << DescribeExpectation(queue_.front());
        queue_.pop_front();
        return std::nullopt;
    }
    // Taken off the queue before the caller acts on it: a box shown while a modal's drive runs
    // then meets the next expectation, not the modal's own. Such a box is therefore queued after
    // its modal.
    Expectation e = std::move(queue_.front());
    queue_.pop_front();
    return e;
}

int ScriptedDialogs::Message(const MessageInfo& info) {
    messages_.push_back(info);
    std::optional<Expectation> e = Take(Kind::Message, Describe(info));
    if (!e) return DefaultAnswer(info);  // unexpected: as if Enter was pressed
    MessageInfo wanted = e->message;
    // Once the part is found, the full shown text stands in for it, so SameMessage still compares
    // title, buttons, icon and default button exactly. With "Cannot open" expected and "Cannot
    // open a.vts" shown, wanted.text becomes the latter. A part that is not found stays as it is
    // and fails the comparison.
    if (e->partialText && info.text.find(wanted.text) != std::string::npos) wanted.text = info.text;
    if (!SameMessage(wanted, info))
        ADD_FAILURE() << "Shown:    " << Describe(info) << "\nExpected: " << DescribeExpectation(*e);
    // The scripted answer is given even after a mismatch, which keeps the code under test on the
    // path the later expectations were written for.
    return e->answer;
}

std::optional<std::string> ScriptedDialogs::Input(const std::string& prompt,
                                                  const std::string& title,
                                                  const std::string& defaultText) {
    const InputInfo info{prompt, title, defaultText};
    inputs_.push_back(info);
    std::optional<Expectation> e = Take(Kind::Input, Describe(info));
    // An unexpected input box is answered as Cancel; the caller sees the same nullopt as for a
    // scripted Cancel, and only the recorded failure tells them apart.
    if (!e) return std::nullopt;
    if (e->input.prompt != prompt || e->input.title != title ||
        e->input.defaultText != defaultText)
        ADD_FAILURE() << "Shown:    " << Describe(info) << "\nExpected: " << Describe(e->input);
    return e->inputAnswer;
}

int ScriptedDialogs::ShowModal(QDialog& window) {
    const std::string name = window.objectName().toStdString();
    modals_.push_back(name);
    std::optional<Expectation> e = Take(Kind::Modal, "modal window \"" + name + "\"");
    if (!e) return QDialog::Rejected;  // never shown: nothing would close it
    if (!e->windowName.empty() && e->windowName != name)
        ADD_FAILURE() << "Modal window shown: \"" << name << "\"\nExpected: \""
                      << e->windowName << "\"";
    window.setModal(true);
    // show() returns at once, unlike exec(), so no nested event loop waits for a user. The drive
    // then works on the visible window in this same call.
    window.show();
    // The result is what the drive returns, not window.result(); a drive that wants the latter has
    // to return it. Without a drive the window counts as rejected.
    const int result = e->drive ? e->drive(window) : QDialog::Rejected;
    // A drive that pressed a closing button has hidden the window already; one that only looked at
    // it has not.
    if (window.isVisible()) window.hide();
    return result;
}

}  // namespace corvanel::test

namespace corvanel {
// Stands in the namespace of MessageInfo, not in test, because gtest finds PrintTo by
// argument-dependent lookup.
void PrintTo(const MessageInfo& m, std::ostream* os) { *os << test::Describe(m); }
}  // namespace corvanel
