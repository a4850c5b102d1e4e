/*
 * Puts every question, selection and file choice in front of the mapping procedures, so that
 * MappingImport and MappingAmend start only when the user has agreed to everything. Session()
 * carries the data between the steps: the texts for the picker and the busy display go in
 * beforehand, and PickedPath and PickedFileName come out after FilePicked. Where departments are
 * chosen, the selection window comes before the read of maparam.vts, because the procedures take
 * the selection from maParam in memory. Backing out at a step ends the command there, and the
 * new-department command then also withdraws its marks.
 */
#include "mapping/mapping_commands.h"

#include <QApplication>

#include <exception>
#include <string>

#include "mapping/import_map.h"
#include "mapping/mapping_amend.h"
#include "mapping/mapping_import.h"
#include "platform/book.h"
#include "platform/dialogs.h"
#include "session/find_file.h"
#include "session/session_state.h"
#include "workbooks/dealer_system.h"

namespace corvanel {

namespace {

// A Yes/No question that must be answered Yes (critical icon, No the default).
bool Confirmed(const std::string& text, const std::string& title) {
    const int answer = TheDialogs().Msg(text, title, Buttons::YesNo, Icon::Critical, 2);
    Session().Answer = AsAnswer(answer);
    // Any answer other than Yes counts as a refusal, so callers need a single test.
    return answer == AnswerYes;
}

// Unreadable is kept apart from Cancelled because MapNewDeptCommand withdraws marks after the
// second but not after the first.
enum class Selection { Saved, Cancelled, Unreadable };

// The department selection in `mode`.
Selection ChooseDepartments(ImportDepartmentsMode mode) {
    // Loaded() is asked before the window is shown, so a window that could not load its data never
    // appears.
    ImportDepartmentsWindow window(QApplication::activeWindow(), mode);
    if (!window.Loaded()) return Selection::Unreadable;
    TheDialogs().ShowModal(window);
    return window.Saved() ? Selection::Saved : Selection::Cancelled;
}

// maparam.vts into maParam; false after saying why it could not be read.
bool ParametersRead(Book& maParam, const std::string& title) {
    try {
        maParam.ReadFile(Session().CompanyFolder + "maparam.vts");
        return true;
    } catch (const std::exception& e) {
        Session().Answer = AsAnswer(TheDialogs().Msg(
            std::string("The company settings could not be read - ") + e.what(), title,
            Buttons::OK, Icon::Exclamation));
        return false;
    }
}

}  // namespace

void ImportMappingCommand(Book& maParam, Book& maDbase, Book& temp) {
    SessionState& s = Session();
    if (!Confirmed("Are you sure you want to import the nominal mapping? - This will overwrite "
                   "any existing database",
                   "Import Mapping"))
        return;
    if (dealer::MapsByDepartment(s.SystemCode)) {
        // Cancelled and Unreadable end the import alike: at this point neither the database nor
        // maParam has been touched by this command.
        if (ChooseDepartments(ImportDepartmentsMode::AllDepartments) != Selection::Saved) return;
        // Has to follow the selection: ImportFile reads the "Y" flags from maParam, and a copy
        // read earlier would lack the choice just made.
        if (!ParametersRead(maParam, "Import Mapping")) return;
    }
    s.BusyText = "  Importing database - please wait...   ";
    if (!FilePicked(QApplication::activeWindow(), FilePickerMode::ImportMapping)) return;
    if (!Confirmed("Are you really sure you want to import the nominal mapping from this file? - " +
                       s.PickedPath,
                   "Import Mapping"))
        return;
    MappingImport(maParam, maDbase, temp).ImportFile(s.PickedPath, s.PickedFileName);
}

void MapAmendCommand(Book& maParam, Book& maDbase, Book& temp) {
    SessionState& s = Session();
    const std::string title = "Import Mapping Amendments";
    if (!Confirmed("This option will add the imported nominal code(s) and/or amendments to the "
                   "existing database - do you want to continue?",
                   title))
        return;
    // MappingAmend expects maparam.vts to be loaded already; it is read before the picker, so
    // unreadable settings stop the command before a file is chosen.
    if (!ParametersRead(maParam, title)) return;
    s.FindFileCaption = "Find Database File";
    s.BusyText = "  Updating database - please wait...   ";
    if (!FilePicked(QApplication::activeWindow(), FilePickerMode::ImportMappingAmendments)) return;
    if (!Confirmed("Are you really sure you want to import the nominal mapping amendments from "
                   "this file? - " + s.PickedPath,
                   title))
        return;
    MappingAmend(maParam, maDbase, temp).AmendFile(s.PickedPath, s.PickedFileName);
}

void MapNewDeptCommand(Book& maParam, Book& maDbase, Book& temp) {
    SessionState& s = Session();
    switch (ChooseDepartments(ImportDepartmentsMode::NewDepartments)) {
    case Selection::Saved: break;
    case Selection::Cancelled: WithdrawNewMarks(maParam); return;
    case Selection::Unreadable: return;  // said so; there is nothing it could withdraw
    }
    if (!ParametersRead(maParam, "Import Mapping")) return;
    s.FindFileCaption = "Find Database File";
    s.BusyText = "  Importing new departments - please wait...   ";
    // Without a picked file the question is skipped, as there is no path to show. Either refusal
    // leads to the same withdrawal, because the saved selection would otherwise leave its "New"
    // marks in maparam.vts for a later run.
    if (!FilePicked(QApplication::activeWindow(), FilePickerMode::ImportMapping) ||
        !Confirmed("Are you really sure you want to import the nominal mapping from this file? - " +
                       s.PickedPath,
                   "Import Mapping")) {
        WithdrawNewMarks(maParam);
        return;
    }
    MappingAmend(maParam, maDbase, temp).AddDepartments(s.PickedPath, s.PickedFileName);
}

void MapVersionCommand(Book& maParam) { ShowMappingVersion(maParam); }

}  // namespace corvanel
