/*
 * Carries a budget from a picked workbook into the budget sheet of the site's mahist.vts.
 * ImportBudgets reads the company settings, lets the user pick the file and takes the company
 * lock; Build then changes the books in memory and stages them in a FileSet, which is committed
 * only after Build has returned. Build relies on the MaParam book that ImportBudgets has already
 * loaded and on the session's PickedPath, so the steps cannot be reordered.
 */
#include "exports/budget_import.h"

#include <QString>

#include <exception>
#include <string>

#include "exports/hist_transfer.h"
#include "mapping/import_check.h"
#include "platform/book.h"
#include "platform/company_lock.h"
#include "platform/dialogs.h"
#include "platform/file_set.h"
#include "session/busy.h"
#include "session/find_path.h"
#include "session/session_state.h"
#include "workbooks/madate.h"
#include "workbooks/mahist.h"
#include "workbooks/maparam.h"
#include "workbooks/maplan.h"

namespace corvanel::exports {

namespace {

namespace mh = corvanel::mahist;

// The product's parameter workbook: sheet 22, MA rows 5-3160 in twelve month columns, H:S
// or, for the wide layouts, J:U; row 2950 J:U holds the Dravel period values.
constexpr int kPelSheet = 22;
// Columns count from 1: 8 is H and 10 is J. Adding 11 gives the twelfth month, column 19 (S) or 21
// (U).
constexpr int kPelFirstCol = 8, kPelWideFirstCol = 10;
constexpr int kPelPeriodRow = 2950;

std::string ReplaceAll(std::string text, const std::string& what, const std::string& with) {
    // The search goes on behind the inserted text, so a replacement that contains the searched
    // word is not replaced again. The searched word must not be empty, or the loop would never
    // end.
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

// Rows 2285-2396 hold balances: from month 2 on the budget keeps each month's change.
void MonthDifferences(Book& hist) {
    const int s = mh::kBudget;
    const bool automatic = hist.AutoRecalc();
    hist.SetAutoRecalc(false);
    // Months run from 12 down to 2 so that each subtraction still finds the earlier month's
    // balance. Balances of 100, 150, 180 become 100, 50, 30; counting upwards would take 50 from
    // 180 and give 130 for month 3.
    for (int r = mh::kFirstBalanceRow; r <= mh::kLastTrialBalanceRow; ++r)
        for (int m = 12; m >= 2; --m)
            hist.SetCellNumber(s, r, mh::MonthCol(m),
                               hist.CellNumber(s, r, mh::MonthCol(m)) - hist.CellNumber(s, r, mh::MonthCol(m - 1)));
    hist.SetAutoRecalc(automatic);
}

// ClearRange is given no sheet, so the budget sheet must be made active first.
void ClearMonths(Book& hist, int row) {
    hist.SetActiveSheet(mh::kBudget);
    hist.ClearRange(row, mh::kFirstMonthCol, row, mh::kLastMonthCol, ClearKind::Contents);
}

// The Dravel period values of the chosen file (sheet 22, J2950:U2950): a Pelgrave file
// carries them; an ordinary Excel budget does not, and then madate.vts keeps its own.
bool HasPeriodValues(const Book& file) {
    if (file.SheetCount() < kPelSheet) return false;
    // One filled cell is enough: a file with a value for a single period counts as carrying them,
    // and Build then pastes from the whole row of twelve.
    for (int c = kPelWideFirstCol; c <= kPelWideFirstCol + 11; ++c)
        if (!file.CellIsEmpty(kPelSheet, kPelPeriodRow, c)) return true;
    return false;
}

// Everything the import changes, in memory; the files are staged for writing together.
// True when the Dravel period values were taken.
bool Build(const BudgetBooks& b, FileSet& files) {
    SessionState& s = Session();
    const std::string chosen = LocalPath(s.PickedPath);
    b.Temp.ReadFile(chosen);
    SetBusyProgress(20);
    const bool standAlone = CellText(b.MaParam, maparam::StandAlone) == "Y";
    const std::string customer = CellText(b.MaParam, maparam::CustomerWord);
    const bool wide = s.LayoutGroup == Layout::Dravel || s.LayoutGroup == Layout::Tolverin || customer == "Ovik" ||
                      customer == "Quenmor";
    const int first = wide ? kPelWideFirstCol : kPelFirstCol;
    // The file is checked before mahist.vts is loaded. A stand-alone workbook must have the budget
    // on sheet 1 in the same cells as mahist.vts; a Pelgrave file has it on sheet 22, from the
    // column chosen above.
    if (standAlone)
        CheckImportFile(b.Temp, chosen, {"budget", 1, mh::kFirstRow, mh::kFirstMonthCol, mh::kLastMaRow, mh::kLastMonthCol});
    else
        CheckImportFile(b.Temp, chosen, {"Pelgrave budget values", kPelSheet, mh::kFirstRow, first, mh::kLastMaRow, first + 11});
    // For Dravel a Pelgrave file is taken to carry the period values without a look at the cells;
    // only a stand-alone workbook is examined for them.
    const bool periodValues = s.LayoutGroup == Layout::Dravel && (!standAlone || HasPeriodValues(b.Temp));
    b.MaHist.ReadFile(s.SiteFolder + "mahist.vts");
    if (!standAlone) {
        PasteFigures(b.Temp, kPelSheet, mh::kFirstRow, first, mh::kLastMaRow, first + 11, b.MaHist,
                     mh::kBudget, mh::kFirstRow, mh::kFirstMonthCol);
        // Runs after the paste, since it works on the pasted balances. The balancing and gap rows
        // are cleared last, so that nothing the file had in them stays in the budget.
        MonthDifferences(b.MaHist);
        ClearMonths(b.MaHist, mh::kBudgetBalancingRow);
        for (int i = 1; i <= mh::kBudgetGapRows; ++i) ClearMonths(b.MaHist, mh::BudgetGapRow(i));
    } else {
        // Stand-alone figures are kept as entered: no month differences are formed and no rows are
        // cleared.
        PasteFigures(b.Temp, 1, mh::kFirstRow, mh::kFirstMonthCol, mh::kLastMaRow, mh::kLastMonthCol,
                     b.MaHist, mh::kBudget, mh::kFirstRow, mh::kFirstMonthCol);
    }
    b.MaHist.SetActiveSheet(mh::kBudget);
    b.MaHist.SetSelection(1, 1, 1, 1);

    if (periodValues) {
        b.MaDate.ReadFile(s.CompanyFolder + "madate.vts");
        PasteFigures(b.Temp, kPelSheet, kPelPeriodRow, kPelWideFirstCol, kPelPeriodRow,
                     kPelWideFirstCol + 11, b.MaDate, madate::kSheet, madate::BudgetValue(1).row,
                     madate::BudgetValue(1).col);
        b.MaDate.Recalc();
    }

    if (customer == "Quenmor" && !standAlone) {
        // The second file is found from the first one's name: pelvalues.vts becomes pelextra.vts
        // in the same folder. Temp is reused for it, so everything needed from the first file must
        // have been pasted by now.
        s.PickedPath = ReplaceAll(s.PickedPath, "pelvalues", "pelextra");
        b.Temp.ReadFile(LocalPath(s.PickedPath));
        b.MaPlan.ReadFile(s.RootFolder + "maplan.vts");
        namespace mp = corvanel::maplan;
        for (int sheet = mp::kFirstBlockSheet; sheet <= mp::kLastBlockSheet; ++sheet) {
            // Throwing halfway through the sheets leaves nothing behind on disk: MaPlan only does
            // the calculation and is not staged, and mahist.vts is staged further down.
            if (sheet > b.Temp.SheetCount())
                throw ImportRefused("The file " + LocalPath(s.PickedPath) + " has no sheet " + std::to_string(sheet) +
                                    ", so it is not Pelgrave's extra budget file - nothing has been imported");
            b.MaPlan.CopyValuesFrom(sheet, mp::kBlockFirstRow, mp::kBlockFirstCol, b.Temp, sheet, mp::kBlockFirstRow,
                                    mp::kBlockFirstCol, mp::kBlockLastRow, mp::kBlockLastCol);
            FiguresFromText(b.MaPlan, sheet, mp::kBlockFirstRow, mp::kBlockFirstCol, mp::kBlockLastRow,
                            mp::kBlockLastCol);
        }
        // The result sheet has to be recalculated from the blocks just copied before its figures
        // go to last year's sheet.
        b.MaPlan.Recalc();
        PasteFigures(b.MaPlan, mp::kResultSheet, mp::kFirstResultRow, mp::kResultFirstCol,
                     mp::kLastResultRow, mp::kResultLastCol, b.MaHist, mh::kLastYear,
                     mp::kFirstResultRow, mh::kFirstScheduleMonthCol);
    }
    SetBusyProgress(40);
    b.MaHist.SetActiveSheet(1);
    files.StageBook(b.MaHist, s.SiteFolder + "mahist.vts");
    // Staged under the same condition that loaded it, so a madate book that was not read is not
    // written.
    if (periodValues) files.StageBook(b.MaDate, s.CompanyFolder + "madate.vts");
    return periodValues;
}

// Closes the busy display on each path after BeginBusy; the error branches call it after their
// message.
void Finish() {
    SetBusyProgress(100);
    EndBusy();
}

}  // namespace

std::string PelgraveFolder(const std::string& siteFolder) {
    return ReplaceAll(QString::fromStdString(siteFolder).toLower().toStdString(), "corvanel", "pelgrave");
}

void ImportBudgets(const BudgetBooks& b, QWidget* parent) {
    SessionState& s = Session();
    try {
        b.MaParam.ReadFile(s.CompanyFolder + "maparam.vts");
    } catch (const std::exception& e) {
        Tell(std::string("The company settings could not be read - ") + e.what(), "Import Budgets", true);
        return;
    }
    const bool standAlone = CellText(b.MaParam, maparam::StandAlone) == "Y";
    if (standAlone) {
        s.DefaultFolder = "C:\\";
    } else {
        s.DefaultFolder = PelgraveFolder(s.SiteFolder);
        s.DefaultFileName = "pelvalues.vts";
    }
    {
        PathPickerWindow picker(parent, standAlone ? PathPickerMode::ImportBudgetsFromExcel
                                                   : PathPickerMode::ImportBudgetsFromPelgrave);
        TheDialogs().ShowModal(picker);
        // Leaving the dialog without a choice ends the command before the lock is taken or a
        // budget book is read.
        if (!picker.Picked()) return;
    }

    // Taken only after the dialog, so that a user who is still choosing a file does not hold up
    // the company.
    CompanyLock lock;
    if (!TakeCompanyLock(lock, s.CompanyFolder, "Import Budgets", "Import Budgets")) return;
    BeginBusy();
    SetBusyText("   Importing budgets - please wait...   ");
    SetBusyProgress(10);
    bool periodValues = false;
    try {
        FileSet files;
        periodValues = Build(b, files);
        files.Commit();
    } catch (const ImportRefused& e) {
        // A refusal brings its own explanation for the user; other exceptions get the general
        // message. In both cases Commit was not reached or did not complete.
        Tell(e.what(), "Import Error", true);
        return Finish();
    } catch (const std::exception&) {
        Tell("Import was unsuccessful - check the path and try again", "Import Error", true);
        return Finish();
    }
    SetBusyProgress(80);
    // With Dravel this can only be a stand-alone workbook whose period row is empty, since a
    // Pelgrave file sets periodValues in any case.
    if (s.LayoutGroup == Layout::Dravel && !periodValues)
        Tell("The file " + LocalPath(s.PickedPath) +
                 " holds no Dravel budget period values (sheet 22, J2950:U2950): the period values in "
                 "madate.vts are unchanged",
             "Import Budgets", false);
    Tell("You must take the [Rebuild System] option within [Utilities] to activate these budget "
         "figures - Do not rebuild the system, however, if you are about to run the Year End "
         "procedure",
         "Import Budgets", false);
    Finish();
}

}  // namespace corvanel::exports
