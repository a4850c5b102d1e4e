// The main() of every test program: a QApplication on the offscreen platform, so that
// windows can be created and driven without a display.
#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/register_commands.h"
#include "platform/window_size.h"

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    // As the application starts: its interface font, commands registered, windows fitting
    // their captions. The windows are tested in the font a fresh installation draws them in.
    corvanel::UseInterfaceFont(app);
    corvanel::FitCaptionsOfEveryWindow(app);
    corvanel::RegisterAllCommands();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
