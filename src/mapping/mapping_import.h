#pragma once
// The mapping import: replaces the current site's nominal records (madbase.vts sheet 2)
// with the mapping read from a file of the dealer's accounting system. The source layout
// follows SystemCode: "I" a workbook with one sheet per department, "IR" a mapping matrix,
// any other code a mapping list. No widgets: the command (mapping_commands.h) asks the
// questions and picks the file, this does the work and shows its own messages through
// TheDialogs().
#include <string>

namespace corvanel {

class Book;

enum class MappingOutcome { Done, Cancelled, Failed };

class MappingImport {
public:
    // The main window's books: maParam holds maparam.vts with the site's department
    // selection ("I" and "IR"); maDbase receives madbase.vts; temp the source file.
    MappingImport(Book& maParam, Book& maDbase, Book& temp);

    // From the chosen file on: busy state, the records, madbase.vts written once, for "I"
    // and "IR" the file name registered in maparam.vts, and the closing message. A
    // department the user declines to skip ends it with nothing saved (Cancelled); any
    // failure ends it with one message (Failed). No exception leaves it.
    MappingOutcome ImportFile(const std::string& path, const std::string& fileName);

private:
    bool ReadDepartmentWorkbook(int& count);  // false: the user cancelled
    bool ReadMatrix(int& count);
    void ReadList(int& count);
    void RefreshMatrixDepartments();
    bool DepartmentMissing(const std::string& code);  // true: go on without it
    void AddTbErrorRecord(int row);
    void Abandon();

    Book& maParam_;
    Book& maDbase_;
    Book& temp_;
    std::string path_;  // the chosen file, named by the refusals
};

}  // namespace corvanel
