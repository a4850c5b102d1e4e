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

namespace corvanel::test {

inline constexpr int kVehSheet = 4;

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
    std::string code, desc, sh, shDesc;
    bool operator==(const VehRecord&) const = default;
};
inline void PrintTo(const VehRecord& r, std::ostream* os) {
    *os << "{" << r.code << " | " << r.desc << " | " << r.sh << " | " << r.shDesc << "}";
}

// Records in rows 5 on: codes and descriptions as the build writes them (text), SH codes
// as typed. S1 follows through its formula.
inline void PutVehicleRecords(Book& b, const std::vector<VehRecord>& records, int firstRow = 5) {
    int row = firstRow;
    for (const VehRecord& r : records) {
        if (!r.code.empty()) b.SetCellText(kVehSheet, row, 5, r.code);
        if (!r.desc.empty()) b.SetCellText(kVehSheet, row, 6, r.desc);
        if (!r.sh.empty()) b.SetCellEntry(kVehSheet, row, 7, r.sh);
        if (!r.shDesc.empty()) b.SetCellText(kVehSheet, row, 8, r.shDesc);
        ++row;
    }
}

// Rows 5 to `last` of sheet 4 of a workbook on disk.
inline std::vector<VehRecord> VehicleRows(const std::string& path, int last) {
    Book b;
    b.ReadFile(path);
    std::vector<VehRecord> out;
    for (int r = 5; r <= last; ++r)
        out.push_back({b.CellText(kVehSheet, r, 5), b.CellText(kVehSheet, r, 6),
                       b.CellText(kVehSheet, r, 7), b.CellText(kVehSheet, r, 8)});
    return out;
}

}  // namespace corvanel::test
