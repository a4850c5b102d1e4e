#pragma once
// A run's own set of books, for a run away from the main window (tools, tests): the nominal
// database reports its find hits into the session as the main window's does.
#include "generate/generate_phases.h"
#include "platform/book.h"

namespace corvanel {

struct GenerateBooks {
    GenerateBooks();
    Book MaParam, MaDate, Temp, MaImport, MaDbase, MaMap, MaData, MaReport, MaHist;
    GenerateContext run{MaParam, MaDate, Temp,     MaImport, MaDbase,
                        MaMap,   MaData, MaReport, MaHist,   {},      {}};
};

}  // namespace corvanel
