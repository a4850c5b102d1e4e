#pragma once
// The mapping commands of the main window's menus: each asks its questions, opens the
// department selection and the file picker, then runs its procedure on the main window's
// hidden books (which is why Temp no longer holds maparam.vts afterwards).
namespace corvanel {

class Book;

// System > Import Mapping...
void ImportMappingCommand(Book& maParam, Book& maDbase, Book& temp);
// File > Import Files > Mapping > Amendments...
void MapAmendCommand(Book& maParam, Book& maDbase, Book& temp);
// File > Import Files > Mapping > New Department...
void MapNewDeptCommand(Book& maParam, Book& maDbase, Book& temp);
// File > Mapping Version
void MapVersionCommand(Book& maParam);

}  // namespace corvanel
