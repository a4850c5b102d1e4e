#pragma once
// Changes to a site's nominal mapping after its first import: an amendment list applied
// to the records (File > Import Files > Mapping > Amendments...), the records of newly
// chosen departments added from a department workbook (New Department...), and the name
// of the site's mapping file (File > Mapping Version). No widgets: the commands
// (mapping_commands.h) ask the questions and pick the files; these do the work and show
// their own messages through TheDialogs(). No exception leaves them.
#include <string>

#include "mapping/mapping_import.h"

namespace corvanel {

class Book;

class MappingAmend {
public:
    // The main window's books. maParam holds maparam.vts as the command loaded it.
    MappingAmend(Book& maParam, Book& maDbase, Book& temp);

    // Applies the list: a code already in the records gets the list's description and MA
    // code, any other code is added. "D", "C" and "P" compare whole codes; every other
    // system code compares the site number and the code, department by department.
    MappingOutcome AmendFile(const std::string& path, const std::string& fileName);

    // Adds the records of the departments marked "New" in the import department table
    // from their sheets of the workbook, then clears the marks.
    MappingOutcome AddDepartments(const std::string& path, const std::string& fileName);

private:
    void SaveDatabase(int count);
    MappingOutcome Fail(const std::string& text, bool databaseSaved);

    Book& maParam_;
    Book& maDbase_;
    Book& temp_;
};

// New Department abandoned: maparam.vts is read into maParam, every "New" mark goes with
// the site's flag of its row, and the file is written back. False (after the failure
// message) when it could not be read or written.
bool WithdrawNewMarks(Book& maParam);

// File > Mapping Version: "Current mapping file for this site - " and the registered name.
void ShowMappingVersion(Book& maParam);

}  // namespace corvanel
