#include "exports/export_dest.h"

#include <QString>

#include "platform/book.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "session/busy.h"
#include "session/find_path.h"
#include "session/session_state.h"
#include "viewing/export_paths.h"
#include "workbooks/madate.h"
#include "workbooks/maparam.h"

namespace corvanel::exports {

namespace {

void ReadParam(Book& param) {
    SessionState& s = Session();
    param.ReadFile(s.CompanyFolder + "maparam.vts");
    // The stored folder is a Windows path ("c:\exports\"); the dialog adds its own separator.
    // An empty one offers the root, as the stored "\" would.
    std::string folder = NativePath(CellEntry(param, maparam::SiteExportFolder.Of(s.SiteNumber)));
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    s.DefaultFolder = folder.empty() ? "/" : folder;
}

// The name comes from stored settings: a separator in it would send the file elsewhere.
std::string FileNameOnly(std::string name) {
    for (char& ch : name)
        if (ch == '/' || ch == '\\') ch = '-';
    return name;
}

}  // namespace

bool NameExport(Book& param, Book& date, const ExportNaming& naming) {
    SessionState& s = Session();
    ReadParam(param);
    const int site = s.SiteNumber;
    if (CellEntry(param, maparam::SiteExportFormat.Of(site)) != "Y") {
        s.DefaultFileName =
            FileNameOnly(CellEntry(param, maparam::SiteExportName.Of(site)) + naming.standardSuffix);
        return true;
    }
    date.ReadFile(s.CompanyFolder + "madate.vts");
    s.MonthName = CellText(date, madate::MonthWord);
    const std::string caption = CellText(date, madate::PeriodCaption);
    s.YearText = caption.size() >= 2 ? caption.substr(caption.size() - 2) : caption;
    const std::string siteNo = CellEntry(param, maparam::SiteId.Of(site));
    s.DefaultFileName = FileNameOnly(naming.nnnName ? naming.nnnName(siteNo)
                                                    : siteNo + s.MonthName + s.YearText + naming.nnnSuffix);
    if (siteNo.empty()) {
        s.Answer = std::to_string(TheDialogs().Msg(naming.refusal, "", Buttons::OK, Icon::Information));
        return false;
    }
    return true;
}

void NameFixedExport(Book& param, const std::string& name) {
    ReadParam(param);
    Session().DefaultFileName = name;
}

std::optional<ExportFile> PickExportPath(const std::string& mode, QWidget* parent) {
    SessionState& s = Session();
    s.FormMode = mode;
    {
        FindPath picker(parent);
        TheDialogs().ShowModal(picker);
    }
    if (s.FormMode == "Abort" || s.FormMode == "Abort Mend") return std::nullopt;
    ExportFile target{s.PickedPath, corvanel::ExportTarget(s.PickedPath)};
    if (!ExportPathAllowed(target.path, kExportTitle)) return std::nullopt;
    return target;
}

void BeginExportBusy(const std::string& busyText) {
    BeginBusy();
    SetBusyText(busyText);
    SetBusyProgress(10);
}

void TellExported(const std::string& closing, const std::string& picked) {
    const std::string lower = QString::fromStdString(picked).toLower().toStdString();
    Session().Answer = std::to_string(
        TheDialogs().Msg(closing + lower, kExportTitle, Buttons::OK, Icon::Information));
}

void TellExportFailed() {
    Session().Answer =
        std::to_string(TheDialogs().Msg(kExportFailed, kExportTitle, Buttons::OK, Icon::Exclamation));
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
