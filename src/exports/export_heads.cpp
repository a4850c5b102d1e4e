#include "exports/export_heads.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "exports/export_dest.h"
#include "platform/book.h"
#include "platform/fileio.h"
#include "session/main_window.h"
#include "session/session_state.h"
#include "workbooks/macons.h"
#include "workbooks/madbase.h"
#include "workbooks/maparam.h"

namespace corvanel::exports {

namespace {

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("Cannot read " + path);
    std::ostringstream s;
    s << in.rdbuf();
    if (!in.good() && !in.eof()) throw std::runtime_error("Cannot read " + path);
    return s.str();
}

}  // namespace

void ExportHeadings(Corvanel& w) {
    // Scratch books of this export alone: the main window's stay as they are.
    Book MaParam;
    NameFixedExport(MaParam, "mahead.vts");
    const auto file = PickExportPath(PathPickerMode::ExportHeadings, &w);
    if (!file) return;
    const std::string source = Session().SiteFolder + "mahead.vts";
    FinishExport(*file, [&](const std::string& path) { fileio::AtomicWriteFile(path, ReadBytes(source)); },
                 "The Corvanel headings file has been saved as - ", false);
}

void ExportMapping(Corvanel& w) {
    // Scratch books of this export alone: the main window's stay as they are.
    Book MaDbase, MaParam, Temp;
    SessionState& s = Session();
    NameFixedExport(MaParam, "");
    // The site's own name leads the file name; a separator in it must not pick the folder.
    OfferExportName(CellEntry(MaParam, maparam::SiteName.Of(s.SiteNumber)) + " Mapping.xlsx");
    const auto file = PickExportPath(PathPickerMode::ExportMapping, &w);
    if (!file) return;

    Book& db = MaDbase;
    db.ReadFile(s.SiteFolder + "madbase.vts");
    db.SetActiveSheet(madbase::kRecords);
    Temp.NewBook();
    Temp.CopyValuesFrom(1, 1, 1, db, madbase::kRecords, madbase::kFirstRecordRow, madbase::rec::Code,
                          madbase::kLastRecordRow, madbase::rec::BmCode);
    Temp.SetActiveCell(1, 1);
    FinishExport(*file, [&](const std::string& path) { Temp.WriteFile(path, FileType::Excel); },
                 "The Corvanel mapping file has been saved as - ", false);
}

void ExportConsHeadings(Corvanel& w) {
    // Scratch books of this export alone: the main window's stay as they are.
    Book MaCons, MaParam;
    NameFixedExport(MaParam, "conshead.vts");
    const auto file = PickExportPath(PathPickerMode::ExportHeadings, &w);
    if (!file) return;
    FinishExport(*file,
                 [&](const std::string& path) {
                     MaCons.ReadFile(Session().CompanyFolder + "macons.vts");
                     MaCons.DeleteSheets(1, macons::kHeadings - 1);
                     MaCons.WriteFile(path, FileType::Workbook);
                 },
                 "The Corvanel consolidation headings file has been saved as - ", false);
}

}  // namespace corvanel::exports
