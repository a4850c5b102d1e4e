/*
 * Handles two jobs that need no import: recording a mapping file's name for the current site, and
 * emptying the nominal records. Each rereads its workbook from disk, changes it in memory and
 * writes it back whole, so the write must come last. Tell shows the messages and keeps the answer
 * in the session.
 */
#include "mapping/mapping_registration.h"

#include <QApplication>

#include <exception>
#include <string>

#include "mapping/mapping_records.h"
#include "platform/book.h"
#include "platform/dialogs.h"
#include "session/busy.h"
#include "session/find_file.h"
#include "session/session_state.h"
#include "workbooks/dealer_system.h"
#include "workbooks/madbase.h"

namespace corvanel {

namespace {

int Tell(const std::string& text, const std::string& title, Buttons buttons, Icon icon,
         int defaultButton = 1) {
    const int answer = TheDialogs().Msg(text, title, buttons, icon, defaultButton);
    Session().Answer = AsAnswer(answer);
    return answer;
}

}  // namespace

void RegisterMappingCommand(Book& maParam) {
    SessionState& s = Session();
    const std::string title = "Register Mapping File";
    const std::string path = s.CompanyFolder + "maparam.vts";
    // The settings are read before the picker opens, and SaveRegisteredFile later writes this same
    // book back, so it must hold the current file and not older contents.
    try {
        maParam.ReadFile(path);
    } catch (const std::exception& e) {
        Tell(std::string("The company settings could not be read - ") + e.what(), title,
             Buttons::OK, Icon::Critical);
        return;
    }

    // OK on an empty file list gives a folder and no name: there is nothing to register.
    if (!FilePicked(QApplication::activeWindow(), FilePickerMode::ImportMapping) ||
        s.PickedFileName.empty())
        return;

    if (dealer::RegisteredMapping(s.SystemCode)) {
        try {
            mapping::SaveRegisteredFile(maParam, s.PickedFileName);
        } catch (const std::exception& e) {
            Tell(std::string("The mapping file was not registered - ") + e.what() +
                     "\nThe company settings are as they were.",
                 title, Buttons::OK, Icon::Critical);
            return;
        }
    }
    Tell("Mapping file - " + s.PickedFileName + " - successfully registered!", title, Buttons::OK,
         Icon::Information);
}

void PurgeDatabaseCommand(Book& maDbase) {
    SessionState& s = Session();
    const std::string title = "Purge Database";
    // The 2 makes No the default button, so pressing Enter by reflex does not purge.
    if (Tell("Are you really sure you want to purge the nominal database?", title, Buttons::YesNo,
             Icon::Critical, 2) != AnswerYes)
        return;

    const std::string path = s.SiteFolder + "madbase.vts";
    std::string failure;
    BeginBusy();
    // Remembered outside the try so that the setting is put back after success and failure alike.
    const bool autoRecalc = maDbase.AutoRecalc();
    try {
        SetBusyText("   Purging database - please wait...   ");
        SetBusyProgress(10);
        maDbase.ReadFile(path);
        // One recalculation after the clear, not one per emptied cell.
        maDbase.SetAutoRecalc(false);
        maDbase.SetActiveSheet(madbase::kRecords);
        // Clearing starts at the first record row, so the formula template in row 2 survives for
        // FinishRecords to copy at the next import.
        maDbase.ClearRange(madbase::kFirstRecordRow, madbase::rec::Code, madbase::kLastRecordRow,
                           madbase::rec::Check, ClearKind::Contents);
        // The count is a stored entry, not something the clear resets, so it has to be set to
        // agree with the emptied rows.
        SetCellEntry(maDbase, madbase::RecordCount, "0");
        maDbase.Recalc();
        SetBusyProgress(90);
        // Nothing is written before this point: a failed read, clear or recalculation leaves the
        // file on disk untouched.
        maDbase.WriteFile(path, FileType::Workbook);
    } catch (const std::exception& e) {
        // Only the text is kept here; the message waits until EndBusy has run, so it does not open
        // during the busy display.
        failure = e.what();
    }
    maDbase.SetAutoRecalc(autoRecalc);
    EndBusy();
    if (!failure.empty())
        Tell("The nominal database was not purged - " + failure + "\nThe file is as it was before.",
             title, Buttons::OK, Icon::Critical);
}

}  // namespace corvanel
