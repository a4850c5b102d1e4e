/*
 * Replaces one history year of the current site with the month figures of a workbook the user
 * picks. After the confirmation, the file choice and the company lock, ImportHistory checks the
 * picked file, pastes its block onto the year's sheet in memory and writes mahist.vts back as the
 * last step. An error before that write is reported and leaves the stored file as it was.
 */
#include "exports/hist_import.h"

#include <QString>

#include <exception>
#include <stdexcept>
#include <string>

#include "exports/hist_transfer.h"
#include "mapping/import_check.h"
#include "platform/book.h"
#include "platform/company_lock.h"
#include "platform/wait_pointer.h"
#include "session/find_file.h"
#include "session/session_state.h"
#include "workbooks/mahist.h"

namespace corvanel::exports {

namespace {

std::string Lower(const std::string& text) {
    return QString::fromStdString(text).toLower().toStdString();
}

// The picker titled by the year; none for the budget, which is imported another way.
FilePickerMode PickerFor(HistoryYearName name) {
    switch (name) {
    case HistoryYearName::Current: return FilePickerMode::ImportCurrentYearHistory;
    case HistoryYearName::LastYear: return FilePickerMode::ImportLastYearHistory;
    case HistoryYearName::Prev1: return FilePickerMode::ImportPrev1YearHistory;
    case HistoryYearName::Prev2: return FilePickerMode::ImportPrev2YearHistory;
    case HistoryYearName::Budget: break;
    }
    throw std::logic_error("No history year to import for the budget");
}

}  // namespace

void ImportHistory(HistoryYearName name, Book& temp, Book& hist, QWidget* parent) {
    SessionState& s = Session();
    // Comes first so that the budget throws before a session field is changed or a question is
    // asked.
    const FilePickerMode picker = PickerFor(name);
    const HistoryYear* year = &FindHistoryYear(name);
    s.SheetNumber = year->sheet;
    s.HistoryLabel = year->importLabel;

    const std::string label = year->importLabel;
    if (!Confirmed("This will overwrite your " + Lower(label) + " data - do you want to continue?",
                   "Import " + label + " History"))
        return;
    if (!FilePicked(parent, picker)) return;
    // Lives to the end of the function, so reading, pasting and writing mahist.vts all fall within
    // its lifetime.
    CompanyLock lock;
    if (!TakeCompanyLock(lock, s.CompanyFolder, "Import History", "Import History")) return;

    {
        WaitPointer wait;
        try {
            const std::string picked = LocalPath(s.PickedPath);
            temp.ReadFile(picked);
            // Checks the same block that is pasted below, before the site's own workbook is even
            // read.
            CheckImportFile(temp, picked,
                            {"history", 1, mahist::kFirstRow, mahist::kFirstMonthCol, mahist::kLastMaRow,
                             mahist::kLastMonthCol});
            hist.ReadFile(s.SiteFolder + "mahist.vts");
            // The block keeps its position and only the sheet differs: sheet 1 of the picked file
            // goes to sheet 2 for the last year.
            PasteFigures(temp, 1, mahist::kFirstRow, mahist::kFirstMonthCol, mahist::kLastMaRow,
                         mahist::kLastMonthCol, hist, s.SheetNumber, mahist::kFirstRow,
                         mahist::kFirstMonthCol);
            // The file is replaced whole or not at all.
            hist.WriteFile(s.SiteFolder + "mahist.vts", FileType::Workbook);
        } catch (const ImportRefused& e) {
            // A refusal is shown in its own words, without the prefix that the next handler adds.
            Tell(e.what(), "Import History", true);
            return;
        } catch (const std::exception& e) {
            Tell(std::string("The history could not be imported - nothing has been changed: ") +
                     e.what(),
                 "Import History", true);
            return;
        }
        Tell(label + " History has been successfully imported.  You must take the [Rebuild "
                     "System] option within [Utilities] to activate these changes",
             "Import History", false);
    }
}

}  // namespace corvanel::exports
