#pragma once
// Two commands that look after a site's mapping outside an import: registering the name of
// a new mapping matrix for the site (File > Register New Mapping File...) and emptying the
// site's nominal records (System > Purge Database). Both work on the main window's books.
namespace corvanel {

class Book;

// Picks a mapping file and, for system "IR", records its name for the current site in
// maparam.vts (read afresh into maParam and written back whole).
void RegisterMappingCommand(Book& maParam);
// After a confirmation, empties the nominal records of the site's madbase.vts (read into
// maDbase) and writes it back whole; the busy state ends however it finishes.
void PurgeDatabaseCommand(Book& maDbase);

}  // namespace corvanel
