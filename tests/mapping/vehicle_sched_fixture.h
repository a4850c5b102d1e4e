#pragma once
// Vehicle schedule records on madbase.vts sheet 4 for the tests: writing them, reading them
// back, and the messages the build shows.
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/book.h"
#include "platform/dialogs.h"
#include "workbooks/madbase.h"

namespace corvanel::test {

inline std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline MessageInfo Caution(const std::string& text, const std::string& title) {
    return {text, title, Buttons::OK, Icon::Exclamation, 1};
}
inline const MessageInfo kCreated{"Vehicle schedule database successfully created!",
                                  "Create Database", Buttons::OK, Icon::Information, 1};

// One vehicle schedule record as sheet 4 holds it; "" leaves a cell empty.
struct VehRecord {
    std::string code, desc, sh = {}, shDesc = {};
    bool operator==(const VehRecord&) const = default;
};
inline void PrintTo(const VehRecord& r, std::ostream* os) {
    *os << "{" << r.code << " | " << r.desc << " | " << r.sh << " | " << r.shDesc << "}";
}

// Records in rows 5 on: codes and descriptions as the build writes them (text), SH codes
// as typed. S1 follows through its formula.
inline void PutVehicleRecords(Book& b, const std::vector<VehRecord>& records,
                              int firstRow = madbase::kFirstVehicleRow) {
    namespace veh = madbase::veh;
    int row = firstRow;
    for (const VehRecord& r : records) {
        if (!r.code.empty()) SetCellText(b, madbase::Vehicle(row, veh::Code), r.code);
        if (!r.desc.empty()) SetCellText(b, madbase::Vehicle(row, veh::Description), r.desc);
        if (!r.sh.empty()) SetCellEntry(b, madbase::Vehicle(row, veh::ShCode), r.sh);
        if (!r.shDesc.empty()) SetCellText(b, madbase::Vehicle(row, veh::ShDescription), r.shDesc);
        ++row;
    }
}

// Rows 5 to `last` of sheet 4 of a workbook on disk.
inline std::vector<VehRecord> VehicleRows(const std::string& path, int last) {
    namespace veh = madbase::veh;
    Book b;
    b.ReadFile(path);
    std::vector<VehRecord> out;
    for (int r = madbase::kFirstVehicleRow; r <= last; ++r) {
        auto text = [&](int col) { return CellText(b, madbase::Vehicle(r, col)); };
        out.push_back(
            {text(veh::Code), text(veh::Description), text(veh::ShCode), text(veh::ShDescription)});
    }
    return out;
}

}  // namespace corvanel::test
