#pragma once
// A run's own set of books, for a run away from the main window (tools, tests).
#include "generate/generate_phases.h"
#include "platform/book.h"

namespace corvanel {

struct GenerateBooks {
    Book MaParam, MaDate, Temp, MaImport, MaDbase, MaMap, MaData, MaReport, MaHist;
    GenerateContext run{MaParam, MaDate, Temp,     MaImport, MaDbase,
                        MaMap,   MaData, MaReport, MaHist,   {},      {}};
};

}  // namespace corvanel
