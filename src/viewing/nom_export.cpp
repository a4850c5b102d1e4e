// The nominal balances window's Export: the report built as for the print, its block copied
// as values with its formats into an empty workbook under the database's heading rows, and
// saved as an Excel workbook where the user confirms.
#include <QLineEdit>
#include <QCheckBox>
#include <QRadioButton>
#include <QString>

#include "platform/book.h"
#include "platform/dialogs.h"
#include "session/busy.h"
#include "session/find_path.h"
#include "session/session_state.h"
#include "session/export_path.h"
#include "viewing/nom_print.h"
#include "viewing/nominal_report.h"
#include "workbooks/madbase.h"
#include "workbooks/maparam.h"

namespace corvanel {

namespace {

constexpr const char* kCaption = "Print Nominal Balances";

int Say(const std::string& text, const std::string& title, Buttons b, Icon i) {
    const int answer = TheDialogs().Msg(text, title, b, i);
    Session().Answer = AsAnswer(answer);
    return answer;
}

}  // namespace

// Asks where to save, checks the path and the codes, then hands over to ExportReport. The window
// is hidden first, and each early return here leaves staysLoaded_ set, so ShowNomPrint can bring
// it back with its options and codes as they were.
void NominalBalancesWindow::OnExportClicked() {
    SessionState& s = Session();
    hide();
    staysLoaded_ = true;  // until something is written, the window stays as it is
    try {
        read_.Read(params_, s.CompanyFolder + "maparam.vts");
        if (!DefaultExportName(params_, dates_, "NomBal.xlsx")) return;
    } catch (const std::exception& e) {
        Say(std::string("The export could not be prepared: ") + e.what(), kCaption, Buttons::OK,
            Icon::Exclamation);
        return;
    }
    {
        PathPickerWindow picker(this, PathPickerMode::ExportNominalBalances);
        TheDialogs().ShowModal(picker);
        if (!picker.Picked()) return;
    }
    const std::string picked = s.PickedPath;
    const std::string path = ExportTarget(picked);
    if (!ExportPathAllowed(path, "File Export")) return;
    BeginBusy();
    SetBusyText(" Exporting nominal balances as Excel file - please wait...   ");
    SetBusyProgress(10);
    std::string start, finish;
    // The busy state is on by now, so a stopped run has to end it; staysLoaded_ stays set and the
    // window can be reopened for other codes.
    if (!CheckCodes("exported", start, finish)) {
        EndBusy();
        return;
    }
    ExportReport(path, picked, start, finish);
}

// Builds the report in database_, carries it to exportBook_ through the clipboard and writes that
// book. From here each way out goes through Finish, directly or by way of FailEntry, so the window
// is unloaded even when nothing was saved.
void NominalBalancesWindow::ExportReport(const std::string& path, const std::string& picked, const std::string& start,
                                         const std::string& finish) {
    const bool byMa = byMaCodeOption_->isChecked();
    const bool month = monthBalancesCheck_->isChecked();
    int lastRow = 0;
    try {
        lastRow = LoadBalances();
    } catch (const std::exception& e) {
        TellNotExported("nominal balances", e.what());
        return Finish();
    }
    SetBusyText("  Sorting nominal records - please wait...  ");
    SetBusyProgress(20);

    Book& db = database_;
    const int c = nomreport::LastCol(month);
    nomreport::Block block;
    int exportLast = 0;  // last record row of the export sheet
    try {
        if (byMa) {
            block = nomreport::MaOrder(db, lastRow, start, finish, month, false, true);
            // The block is pasted from row 5 on, whatever its rows were: records 12 to 40 land on
            // rows 5 to 33, as 5 + 40 - 12 = 33. In nominal order they start at row 5 already, so
            // lastRow serves unchanged.
            exportLast = 5 + block.lastRecord - block.firstRow;
        } else {
            block = nomreport::NominalOrder(db, lastRow, month, true);
            SetBusyProgress(40);
            exportLast = lastRow;
        }
        SetBusyProgress(80);
        SetBusyText("  Exporting nominal records - please wait...  ");
        db.SetColWidth(madbase::rec::Description, madbase::rec::Description, 5632);
        db.SetFontName("Arial Narrow");
        const double size = CellNumber(params_, maparam::NominalFontSize);
        if (size > 0) db.SetFontSize(size);

        Clipboard::Instance().Clear();
        Clipboard::Wait(100);
        // Copies the selection MaOrder or NominalOrder left on the block, totals included;
        // selecting anything else in db before this would change what is exported.
        db.CopySelection();
        Clipboard::Wait(100);
        exportBook_.NewBook();
        exportBook_.SetActiveSheet(1);
        exportBook_.SetSelection(5, 1, 5, 1);
        exportBook_.PasteWithFormats();
        // Pasted second, so that totals such as =SUM(J12:J40) end as figures, not as formulas on
        // rows of the record sheet.
        exportBook_.PasteValues();

        SetCellText(db, madbase::TitleSpare, "");
        // The export sheet starts at the nominal code: record column E is its column A.
        const int shift = nomreport::kFirstCol - 1;
        exportBook_.CopyRangeFrom(1, 1, 1, 4, c - shift, db, madbase::kRecords, 1, nomreport::kFirstCol, 4, c);
        for (int k = 1; k <= 11; ++k) exportBook_.SetColWidth(k, k, db.ColWidth(k + shift));
        // Columns 6 to 10 are record columns J to N. A row is hidden only if all five are zero,
        // and the loop ends at the last record, so the totals row stays in view.
        if (!zeroBalancesCheck_->isChecked())
            for (int r = 5; r <= exportLast; ++r) {
                bool zero = true;
                for (int col = 6; col <= 10 && zero; ++col) zero = exportBook_.CellNumber(1, r, col) == 0;
                if (zero) exportBook_.SetRowsHidden(r, r, true);
            }
        SetBusyProgress(90);
        if (byMa) {
            // The mark read here sits in record column M, which is column 9; the column
            // MonthColumns inserts at J moves it on to 10. The lines are drawn here because
            // MaOrder was told not to draw them.
            const int flagCol = month ? 10 : 9;
            for (int r = 5; r <= exportLast; ++r)
                if (exportBook_.CellNumber(1, r, flagCol) != 0) {
                    exportBook_.SetSelection(r, 1, r, flagCol);
                    exportBook_.SetBorder(BorderSide::Bottom, 7);
                }
        }
        if (CellText(params_, maparam::CompositeReporting) == "N") exportBook_.SetColsHidden(5, 5, true);
        exportBook_.ReplaceInRange("$G", "$C", 1, 10, 16384, 10);
        PrintSettings& p = exportBook_.Print();
        p.leftMargin = p.rightMargin = p.topMargin = p.bottomMargin = 0.5;
        p.header.clear();
        p.footer.clear();
        p.gridLines = false;
        p.landscape = landscapeCheck_->isChecked();
        exportBook_.SetViewScale(70);
        exportBook_.SetSelection(1, 1, 1, 1);
    } catch (const std::exception& e) {
        if (byMa) return FailEntry();
        TellNotExported("nominal balances", e.what());
        return Finish();
    }

    try {
        exportBook_.WriteFile(path, FileType::Excel);
    } catch (const std::exception&) {
        Say("The Excel file " + picked + " may be open -  if so please close it and try  again",
            "Entry Error", Buttons::OK, Icon::Exclamation);
        // The options are saved though the export was not; a failure here brings no second
        // message, and Finish still runs.
        try {
            SaveOptions();
        } catch (const std::exception&) {
        }
        return Finish();
    }
    SetBusyProgress(100);
    EndBusy();
    Say("The Excel file has been saved as - " + picked,
        "File Export", Buttons::OK, Icon::Information);
    try {
        SaveOptions();
    } catch (const std::exception& e) {
        Say(std::string("The settings could not be saved: ") + e.what(), kCaption, Buttons::OK,
            Icon::Exclamation);
    }
    Finish();
}

}  // namespace corvanel
