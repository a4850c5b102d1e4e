// The scripted dialogs must catch what a test did not expect, or every window test built on
// them could pass while showing the wrong message.
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/scripted_dialogs.h"
#include "support/widgets.h"

namespace corvanel::test {
namespace {

// The failures that fn reports, kept from the running test.
std::vector<std::string> FailuresOf(const std::function<void()>& fn) {
    ::testing::TestPartResultArray results;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        // Failures are caught only while the reporter lives and only on this thread. A
        // ScriptedDialogs that fn creates is destroyed before fn returns, so what its destructor
        // reports is caught too.
        fn();
    }
    // The reporter is gone by now, so checks the caller makes on the returned list count as real
    // failures again.
    std::vector<std::string> out;
    for (int i = 0; i < results.size(); ++i) out.push_back(results.GetTestPartResult(i).message());
    return out;
}

// The final 1 is the default button, the field that the "other default" case sets to 2. The
// mismatch cases change one field of a copy of this message, so each failure has a single cause.
const MessageInfo kRetry{"Incorrect password entered!", "Password Error", Buttons::RetryCancel,
                         Icon::Exclamation, 1};

TEST(ScriptedDialogs, AnswersExpectedMessagesInOrderAndRecordsThem) {
    ScriptedDialogs d;
    d.ExpectMessage(kRetry, AnswerCancel);
    d.ExpectInput({"Enter the new user name", "New User Name", ""}, std::string("Ann"));
    d.ExpectInput({"Prompt", "Title", "x"}, std::nullopt);
    // Constructing d is enough to make TheDialogs() return it, so code that asks for the service
    // reaches the script without being handed it.
    EXPECT_EQ(&TheDialogs(), &d);
    EXPECT_EQ(TheDialogs().Message(kRetry), AnswerCancel);
    EXPECT_EQ(TheDialogs().Input("Enter the new user name", "New User Name", ""), "Ann");
    // A scripted nullopt must come back as no value at all; an empty string would fail this check.
    EXPECT_EQ(TheDialogs().Input("Prompt", "Title", "x"), std::nullopt);
    // ASSERT, because the next check indexes the first element. Three dialogs were answered but
    // the size is 1: input boxes are not recorded among the messages.
    ASSERT_EQ(d.Messages().size(), 1u);
    EXPECT_EQ(d.Messages()[0].text, kRetry.text);
    EXPECT_EQ(d.PendingCount(), 0u);
}

TEST(ScriptedDialogs, PartOfTheTextIsEnoughWhenAskedSo) {
    ScriptedDialogs d;
    // Only the text may be a fragment here; title, buttons and icon are given as they will be
    // shown. Msg is called without a default button and still has to meet the expected 1.
    d.ExpectMessageContaining({"/r/macomp.vts", "Logon", Buttons::OK, Icon::Critical, 1},
                              AnswerOK);
    EXPECT_EQ(TheDialogs().Msg("Unable to open /r/macomp.vts: damaged", "Logon", Buttons::OK,
                               Icon::Critical),
              AnswerOK);
}

TEST(ScriptedDialogs, FailsOnWhatNobodyExpected) {
    // Each case gets a fresh script and provokes one mismatch. inFailure is a piece of the failure
    // text that names what differed, so a failure for some other reason does not satisfy the case.
    const struct {
        const char* label;
        std::function<void(ScriptedDialogs&)> run;
        const char* inFailure;
    } cases[] = {
        {"unexpected message",
         [](ScriptedDialogs&) { TheDialogs().Message(kRetry); }, "Shown but not expected"},
        {"other text",
         [](ScriptedDialogs& d) {
             // One failure is allowed per case, so this expectation, once met by the wrong
             // message, must not be reported a second time as unused when d is destroyed.
             d.ExpectMessage(kRetry, AnswerRetry);
             MessageInfo m = kRetry;
             m.text = "Incorrect User ID entered!";
             TheDialogs().Message(m);
         },
         "Incorrect User ID entered!"},
        {"other title",
         [](ScriptedDialogs& d) {
             d.ExpectMessage(kRetry, AnswerRetry);
             MessageInfo m = kRetry;
             m.title = "User ID Error";
             TheDialogs().Message(m);
         },
         "User ID Error"},
        {"other icon",
         [](ScriptedDialogs& d) {
             d.ExpectMessage(kRetry, AnswerRetry);
             MessageInfo m = kRetry;
             m.icon = Icon::Critical;
             TheDialogs().Message(m);
         },
         "icon Critical"},
        {"other buttons",
         [](ScriptedDialogs& d) {
             d.ExpectMessage(kRetry, AnswerRetry);
             MessageInfo m = kRetry;
             m.buttons = Buttons::OKCancel;
             TheDialogs().Message(m);
         },
         "buttons OKCancel"},
        {"other default",
         [](ScriptedDialogs& d) {
             d.ExpectMessage(kRetry, AnswerRetry);
             MessageInfo m = kRetry;
             m.defaultButton = 2;
             TheDialogs().Message(m);
         },
         "default 2"},
        {"input where a message was expected",
         [](ScriptedDialogs& d) {
             d.ExpectMessage(kRetry, AnswerRetry);
             TheDialogs().Input("p", "t", "");
             // Verify runs here and d is destroyed right after, yet the case allows one failure in
             // all: neither step may repeat the mismatch already reported by Input.
             d.Verify();
         },
         "Expected: message"},
        {"unexpected modal",
         [](ScriptedDialogs&) {
             QDialog w;
             w.setObjectName("CoSelect");
             // This check runs inside the capture as well. If ShowModal returned anything but
             // Rejected, its failure would be a second entry and the count check in the loop below
             // would fail.
             EXPECT_EQ(TheDialogs().ShowModal(w), QDialog::Rejected);
         },
         "modal window \"CoSelect\""},
        {"other modal",
         [](ScriptedDialogs& d) {
             // Modal windows are told apart by object name: "CoSelect" is shown while "NewPass" is
             // next in the script.
             d.ExpectModal("NewPass", [](QDialog&) { return 1; });
             QDialog w;
             w.setObjectName("CoSelect");
             TheDialogs().ShowModal(w);
         },
         "Expected: \"NewPass\""},
        {"part of the text missing",
         [](ScriptedDialogs& d) {
             d.ExpectMessageContaining({"/r/macomp.vts", "Logon", Buttons::OK, Icon::Critical, 1},
                                       AnswerOK);
             // Directory and extension agree with the expected fragment, but "mafiles" is not
             // "macomp"; the fragment has to occur whole.
             TheDialogs().Msg("Unable to open /r/mafiles.vts", "Logon", Buttons::OK,
                              Icon::Critical);
         },
         "(part of) message \"/r/macomp.vts\""},
        {"left unused",
         [](ScriptedDialogs& d) { d.ExpectMessage(kRetry, AnswerRetry); d.Verify(); },
         "never shown"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The script is created inside the captured function, so failures from its destructor are
        // counted with those from the calls.
        const std::vector<std::string> failures = FailuresOf([&] {
            ScriptedDialogs d;
            c.run(d);
        });
        // Guards the index below. A wrong count ends the whole test, so the cases after it do not
        // run.
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_NE(failures[0].find(c.inFailure), std::string::npos) << failures[0];
    }
}

TEST(ScriptedDialogs, UnusedExpectationFailsWhenTheServiceGoesAway) {
    // Nothing calls Verify here; the failure has to come from the destructor at the end of the
    // lambda.
    const std::vector<std::string> failures = FailuresOf([] {
        ScriptedDialogs d;
        d.ExpectInput({"p", "t", ""}, std::string("x"));
    });
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("input box \"p\""), std::string::npos) << failures[0];
}

TEST(ScriptedDialogs, ModalWindowIsShownToItsDriverWhichClosesIt) {
    QDialog w;
    w.setObjectName("Sample");
    auto* edit = new QLineEdit(&w);
    edit->setObjectName("Text1");
    auto* ok = new QPushButton("OK", &w);
    ok->setObjectName("OK");
    auto* layout = new QVBoxLayout(&w);
    layout->addWidget(edit);
    layout->addWidget(ok);
    std::string typed;
    // The text is read at the moment of the click, so the final check on typed also proves that
    // the driver filled the box before pressing OK.
    QObject::connect(ok, &QPushButton::clicked, &w, [&] {
        typed = edit->text().toStdString();
        w.accept();
    });

    ScriptedDialogs d;
    bool visibleWhileDriven = false;
    // The driver stands in for the user: it runs while ShowModal has the window on screen, and
    // what it returns becomes the result of ShowModal.
    d.ExpectModal("Sample", [&](QDialog& window) {
        visibleWhileDriven = window.isVisible();
        SetText(window, "Text1", "abc");
        Click(window, "OK");
        // Returning the window's own result, not a constant, ties the Accepted checked below to
        // the click that reached accept().
        return window.result();
    });
    EXPECT_EQ(TheDialogs().ShowModal(w), QDialog::Accepted);
    EXPECT_TRUE(visibleWhileDriven);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(typed, "abc");
    ASSERT_EQ(d.Modals().size(), 1u);
    EXPECT_EQ(d.Modals()[0], "Sample");
}

TEST(WidgetDrivers, RefuseWhatAUserCouldNotDo) {
    QDialog w;
    auto* ok = new QPushButton("OK", &w);
    ok->setObjectName("OK");
    ok->setEnabled(false);
    auto* hidden = new QPushButton("Hidden", &w);
    hidden->setObjectName("Hidden");
    // An explicit hide() survives the parent's show(), so this button stays invisible when the
    // window appears.
    hidden->hide();
    int clicks = 0;
    // The counters catch a driver that reports the failure but lets the click through all the
    // same.
    QObject::connect(ok, &QPushButton::clicked, [&] { ++clicks; });
    QObject::connect(hidden, &QPushButton::clicked, [&] { ++clicks; });
    // Without this, no child would be visible, and "OK" could be refused for that reason instead
    // of for being disabled.
    w.show();
    EXPECT_EQ(FailuresOf([&] { Click(w, "OK"); }).size(), 1u);
    EXPECT_EQ(FailuresOf([&] { Click(w, "Hidden"); }).size(), 1u);
    // A name that no widget has must give one reported failure, not a crash on a null pointer.
    EXPECT_EQ(FailuresOf([&] { Click(w, "Missing"); }).size(), 1u);
    EXPECT_EQ(clicks, 0);
}

}  // namespace
}  // namespace corvanel::test
