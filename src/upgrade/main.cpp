// corvanel-upgrade: brings the data set in the current directory from revision 3.28 to
// 3.29. It takes no arguments; the main program starts it in its root folder.
#include <QApplication>

#include "platform/paths.h"
#include "platform/window_size.h"
#include "upgrade/open_form.h"
#include "upgrade/revision_check.h"
#include "upgrade/upgrade_state.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    corvanel::UseInterfaceFont(app);
    using namespace corvanel::upgrade;
    PrepareState(State(), corvanel::CurrentFolder());
    auto* form = new StartWindow;
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->Load();
    form->show();
    return app.exec();
}
