#include "exports/export_dest.h"

#include "platform/book.h"
#include "platform/dialogs.h"
#include "session/busy.h"
#include "session/session_state.h"

namespace corvanel::exports {

namespace {

void ReadParam(Book& param) {
    param.ReadFile(Session().CompanyFolder + "maparam.vts");
}

}  // namespace

bool NameExport(Book& param, Book& date, const ExportNaming& naming) {
    ReadParam(param);
    return DefaultExportName(param, date, naming);
}

void NameFixedExport(Book& param, const std::string& name) {
    ReadParam(param);
    DefaultExportFolder(param);
    Session().DefaultFileName = name;
}

void BeginExportBusy(const std::string& busyText) {
    BeginBusy();
    SetBusyText(busyText);
    SetBusyProgress(10);
}

bool BuildExport(const std::function<void()>& build, bool busy, const std::string& what) {
    try {
        build();
        return true;
    } catch (const std::exception& e) {
        if (busy) EndBusy();
        Session().Answer = std::to_string(TheDialogs().Msg("The " + what + " could not be exported: " + e.what(),
                                                           kExportTitle, Buttons::OK, Icon::Exclamation));
        return false;
    }
}

bool FinishExport(const ExportFile& target, const std::function<void(const std::string&)>& write,
                  const std::string& closing, bool busy, int finalProgress) {
    try {
        write(target.path);
    } catch (const std::exception&) {
        if (busy) EndBusy();
        TellExportFailed();
        return false;
    }
    if (busy) {
        SetBusyProgress(finalProgress);
        EndBusy();
    }
    TellExported(closing, target.picked);
    return true;
}

}  // namespace corvanel::exports
