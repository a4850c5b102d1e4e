// The application: the logon window first; what follows a successful logon is one call.
#include <QApplication>

#include <iostream>

#include "session/logon.h"
#include "session/program_end.h"
#include "session/session_state.h"

namespace {

void AfterLogon() {
    std::cout << "Logon succeeded: " << corvanel::Session().UserDisplayName
              << "; company selection is not built yet." << std::endl;
    corvanel::EndProgram(0);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Corvanel");
    corvanel::Logon logon(&AfterLogon);
    if (!logon.Load()) return 1;
    return QApplication::exec();
}
