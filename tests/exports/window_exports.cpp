/*
 * Drives three exports through their own windows and offers them as one table, so a test can loop
 * over them. Whatever a click brings up has to be queued before the click, because the dialogs run
 * to their end inside it: each runner queues the path dialog, lets the caller queue what follows,
 * and clicks the export button last. The closing message is queued separately, as its wording
 * differs for chart data.
 */
#include "exports/window_exports.h"

#include <QDialog>
#include <QRadioButton>

#include <iterator>

#include "charts/chart_data_window.h"
#include "platform/book.h"
#include "session/session_state.h"
#include "support/generated_demo.h"
#include "support/harness.h"
#include "viewing/nom_print.h"
#include "viewing/week_control.h"
#include "workbooks/mahead.h"
#include "workbooks/maprofile.h"

namespace corvanel::test {
namespace {

// The path is captured by copy because the handler runs later, when the dialog opens.
std::function<int(QDialog&)> TypePath(const std::string& path) {
    return [path](QDialog& p) {
        SetText(p, "Text1", path);
        Click(p, "OK");
        return p.result();
    };
}

void NominalBalances(ScriptedDialogs& dialogs, const std::string& path, const std::function<void()>& after) {
    // The references captured here stay valid because ShowNomPrint runs the handler before this
    // function returns.
    dialogs.ExpectModal("NomPrint", [&](QDialog& w) {
        dialogs.ExpectModal("FindPath", TypePath(path));
        after();
        Click(w, "ExportBal");
        return 0;
    });
    ShowNomPrint(nullptr);
}

void WeekControls(ScriptedDialogs& dialogs, const std::string& path, const std::function<void()>& after) {
    dialogs.ExpectModal("WeekControl", [&](QDialog& w) {
        SetText(w, "Text1", "20");
        SetText(w, "Text2", "5");
        dialogs.ExpectModal("FindPath", TypePath(path));
        after();
        Click(w, "ExportWeek");
        return w.result();
    });
    ShowWeekControls(nullptr);
}

// Writes a profile only when the count is below 1, so a second run adds no duplicate and existing
// profiles stay.
void ServiceProfile() {
    WithBook(Session().RootFolder + "maprofile.vts", [](Book& b) {
        if (CellNumber(b, maprofile::ProfileCount(maprofile::kChartSheet)) < 1) WriteServiceChartProfile(b);
    });
}

void ChartData(ScriptedDialogs& dialogs, const std::string& path, const std::function<void()>& after) {
    ServiceProfile();
    Session().ListChoice = 0;
    ChartDataWindow w(ChartDataOpening::ProfileEditor);
    w.Load();
    w.show();
    Find<QRadioButton>(w, "Option1")->setChecked(true);
    dialogs.ExpectModal("FindPath", TypePath(path));
    after();
    Click(w, "Export");
}

void SavedAsExcel(ScriptedDialogs& dialogs, const std::string& path) {
    dialogs.ExpectMessage({"The Excel file has been saved as - " + path, "File Export", Buttons::OK,
                           Icon::Information, 1},
                          AnswerOK);
}

void ChartSaved(ScriptedDialogs& dialogs, const std::string& path) {
    dialogs.ExpectMessage({"Chart data has been exported to - " + path, "Data Export", Buttons::OK,
                           Icon::Information, 1},
                          AnswerOK);
}

const WindowExport kExports[] = {
    {"nominal balances", "NomBal.xlsx", NominalBalances, SavedAsExcel},
    {"weekly controls", "WeekControls.xlsx", WeekControls, SavedAsExcel},
    {"chart data", "Service Chart Data.xlsx", ChartData, ChartSaved},
};

}  // namespace

const WindowExport* WindowExports(int& count) {
    count = static_cast<int>(std::size(kExports));
    return kExports;
}

}  // namespace corvanel::test
