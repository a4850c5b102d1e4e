/*
 * Covers the opening steps that exports share: loading the parameter workbook, settling the
 * default folder and name, and entering the busy state. The workbook is read first because the
 * naming calls work from the filled book.
 */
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
    OfferExportName(name);
}

void BeginExportBusy(const std::string& busyText) {
    BeginBusy();
    SetBusyText(busyText);
    SetBusyProgress(10);
}

}  // namespace corvanel::exports
