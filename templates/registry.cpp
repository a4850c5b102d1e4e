/*
 * Pairs each template's file name with the function that fills a book for it, and writes the set
 * into a folder. BuildAll takes the table from All in order, giving every entry a fresh Book and
 * saving it before the next is built, and ends with the help page. WriteHelpFile also works by
 * itself, since it completes the folder path and creates the help folder.
 */
#include <filesystem>
#include <stdexcept>

#include "platform/book.h"
#include "platform/fileio.h"
#include "templates/session_templates.h"
#include "templates/templates.h"

#include "templates/maanal.h"
#include "templates/macomp.h"
#include "templates/mafiles.h"
#include "templates/machart.h"
#include "templates/maimport.h"
#include "templates/maprochart.h"
#include "templates/maplan.h"
#include "templates/maprofile.h"
#include "templates/matext.h"
#include "templates/matrend.h"

namespace corvanel::templates {

// Built on the first call and kept until the program ends, so callers may hold the reference.
const std::vector<TemplateDef>& All() {
    static const std::vector<TemplateDef> defs = {
        {"macomp.vts", BuildMacomp},
        {"mafiles.vts", BuildMafiles},
        {"maparam.vts", BuildMaparam},
        {"madate.vts", BuildMadate},
        {"madbase.vts", BuildMadbase},
        {"mahead.vts", BuildMahead},
        {"mahead95.vts", BuildMahead95},
        {"madata.vts", BuildMadata},
        {"mahist.vts", BuildMahist},
        {"macons.vts", BuildMacons},
        {"mareport.vts", BuildMareport},
        {"mareport1.vts", BuildMareport1},
        {"mareport2.vts", BuildMareport2},
        {"masample.vts", BuildMasample},
        {"maweek.vts", BuildMaweek},
        {"maimport.vts", BuildMaimport},
        {"maanal.vts", BuildMaanal},
        {"matrend.vts", BuildMatrend},
        {"matrend26.vts", BuildMatrendDravel},
        {"matrendp.vts", BuildTrendTemplate},
        {"matrendp26.vts", BuildTrendTemplateDravel},
        {"maplan.vts", BuildMaplan},
        {"maprofile.vts", BuildMaprofile},
        {"machart.vts", BuildMachart},
        {"maprochart.vts", BuildMaprochart},
        {"matext.vts", BuildMatext},
    };
    return defs;
}

// "out" becomes "out/" and gives "out/macomp.vts". An empty folder stays empty, which means the
// current directory; a slash added there would point at the root directory.
void BuildAll(const std::string& folder) {
    std::string base = folder;
    if (!base.empty() && base.back() != '/') base += '/';
    for (const TemplateDef& def : All()) {
        Book book;
        def.build(book);
        book.WriteFile(base + def.fileName, FileType::Workbook);
    }
    WriteHelpFile(base);
}

void WriteHelpFile(const std::string& folder) {
    std::string base = folder;
    if (!base.empty() && base.back() != '/') base += '/';
    std::filesystem::create_directories(base + "help");
    fileio::AtomicWriteFile(base + "help/corvanel.html", kHelpHtml);
}

}  // namespace corvanel::templates
