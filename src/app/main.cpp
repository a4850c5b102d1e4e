// The application: the logon window first; what follows a successful logon is one call.
#include <QApplication>

#include "app/register_commands.h"
#include "mapping/fill_and_clear.h"
#include "platform/memory.h"
#include "platform/paths.h"
#include "platform/window_size.h"
#include "session/logon.h"
#include "session/windows.h"

namespace {

void AfterLogon() { corvanel::OpenCompanySelection(); }

}  // namespace

int main(int argc, char** argv) {
    corvanel::TuneAllocator();
    // While the logon window waits for the user.
    corvanel::WarmAllocator();
    // The program runs in its root folder, beside the templates every site is made from.
    corvanel::KeepTemplates(corvanel::CurrentFolder());
    QApplication app(argc, argv);
    QApplication::setApplicationName("Corvanel");
    corvanel::UseInterfaceFont(app);
    corvanel::FitCaptionsOfEveryWindow(app);
    corvanel::RegisterAllCommands();
    corvanel::LogonWindow logon(&AfterLogon);
    if (!logon.Load()) return 1;
    return QApplication::exec();
}
